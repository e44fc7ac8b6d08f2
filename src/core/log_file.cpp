#include "core/log_file.h"

#include "core/platform.h"

#include <fstream>

namespace rs {

void LogFile::clear() {
    std::ofstream file(path, std::ios::out | std::ios::trunc);
}

void LogFile::write(std::string_view text) {
    const std::tm t = platform::localTime(platform::calendarSeconds());
    std::ofstream file(path, std::ios::out | std::ios::app);
    if (!file.is_open()) return;
    std::string line;
    line.reserve(text.size() + 24);
    line += '[';
    line += std::to_string(t.tm_mday);
    line += '/';
    line += std::to_string(t.tm_mon + 1);
    line += '/';
    line += std::to_string(t.tm_year + 1900);
    line += ' ';
    line += std::to_string(t.tm_hour);
    line += ':';
    line += std::to_string(t.tm_min);
    line += ':';
    line += std::to_string(t.tm_sec);
    line += "] ";
    line += text;
    line += '\n';
    file << line;
}

} // namespace rs
