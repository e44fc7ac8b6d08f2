/*
 * Turns a data file problem into text: problemText puts path and line before a message, and
 * whyLineIsInvalid finds the message for a line already rejected.
 */
#include "data/data_problem.h"

#include <algorithm>

namespace rs {

namespace {
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
} // namespace

std::string problemText(const DataProblem& problem) {
    std::string text = problem.path;
    if (problem.line > 0) {
        text += ':';
        text += std::to_string(problem.line);
    }
    text += ": error: ";
    text += problem.message;
    return text;
}

// Each test relies on the ones before it, and the last answer is reached by elimination. A valid
// line such as "a=b" would wrongly get that answer, so pass rejected lines only.
std::string whyLineIsInvalid(std::string_view line) {
    if (line.substr(0, byteOrderMark.size()) == byteOrderMark)
        return "the file starts with a byte-order mark, which the plug-in reads as part of this line: save "
               "it as UTF-8 without a byte-order mark";
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return "a line of spaces only: leave it empty";
    const std::size_t first = line.find_first_not_of(" \t");
    if (line[first] == ';' || line[first] == '/')
        return "a comment must start with ; or / in the very first column";
    const std::size_t equals = static_cast<std::size_t>(std::count(line.begin(), line.end(), '='));
    if (equals == 0) return "no \"=\" between key and value";
    if (line.back() == '=' && equals == 1) return "nothing after the \"=\": write a value";
    return "more than one \"=\": a value may not contain \"=\"";
}

} // namespace rs
