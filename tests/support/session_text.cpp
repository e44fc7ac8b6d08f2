/*
 * Turns a session's raw text into lists of lines without their time prefixes, and searches those
 * lists. A search that finds nothing gives list.size(), which can be passed on as the next `from`
 * and again finds nothing, so ordered look-ups can be chained.
 */
#include "support/session_text.h"

#include <algorithm>
#include <sstream>

namespace testing_support {

// A closing newline adds no empty line, but empty lines between others are kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Lines that lack the bracketed stamp are dropped. The cut is at the first "] ", so later brackets
// stay in the message.
std::vector<std::string> messages(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& line : lines(log))
        if (!line.empty() && line[0] == '[' && line.find("] ") != std::string::npos)
            out.push_back(line.substr(line.find("] ") + 2));
    return out;
}

// Relies on two spaces between the time and the text in each line.
std::vector<std::string> seen(const tool::SessionResult& r) {
    std::vector<std::string> out;
    for (const std::string& line : lines(r.seen))
        out.push_back(line.substr(line.find("  ") + 2));
    return out;
}

std::size_t indexOf(const std::vector<std::string>& list, const std::string& text, std::size_t from) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (list[k] == text) return k;
    return list.size();
}

std::size_t indexStarting(const std::vector<std::string>& list, const std::string& prefix, std::size_t from) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (list[k].rfind(prefix, 0) == 0) return k;
    return list.size();
}

std::size_t count(const std::vector<std::string>& list, const std::string& text) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), text));
}

// A `from` beyond the end is clamped to the size, which gives 0 and keeps the iterator in range.
std::size_t countStarting(const std::vector<std::string>& list, const std::string& prefix, std::size_t from) {
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size()));
    return static_cast<std::size_t>(
        std::count_if(first, list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

} // namespace testing_support
