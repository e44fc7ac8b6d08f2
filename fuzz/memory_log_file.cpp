// rs::LogFile for the data-folder target: the same lines, kept in memory.
#include "memory_log_file.h"

#include "core/log_file.h"

namespace {

std::string& logText() {
    static std::string text;
    return text;
}

} // namespace

namespace rs {

void LogFile::clear() {
    logText().clear();
}

void LogFile::write(std::string_view text) {
    logText() += text;
    logText() += '\n';
}

} // namespace rs

namespace fuzz {

std::vector<std::string> memoryLogMessages() {
    std::vector<std::string> out;
    const std::string& text = logText();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace fuzz
