/*
 * Builds each log line in memory and appends it with one write, through a TextFile that closes
 * itself at the end of the call.
 */
#include "core/log_file.h"

#include "core/platform.h"
#include "host/seam.h"

#include "core/text_file.h"

namespace rs {

void LogFile::clear() {
    // Opening in Write mode is what empties the file.
    TextFile file(path, TextFile::Mode::Write);
}

void LogFile::write(std::string_view text) {
    const std::tm t =
        host::flight::localTime(platform::localTime(host::flight::calendar(platform::calendarSeconds())));
    TextFile file(path, TextFile::Mode::Append);
    if (!file.isOpen()) return;
    std::string line;
    // The stamp "[31/12/2025 23:59:59] " takes 22 characters and the line feed one more, so 24
    // spares a second allocation.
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
    file.write(line);
}

} // namespace rs
