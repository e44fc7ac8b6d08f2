#include "tools/traced_data_file.h"

namespace tool {

int TracedDataFile::lineOf(std::string_view key) const {
    for (auto it = entryLines_.rbegin(); it != entryLines_.rend(); ++it)
        if (it->key == key) return it->line;
    return 0;
}

bool TracedDataFile::parseLine(std::string_view line) {
    // The loader hands over every line in order, so the calls count the lines.
    ++lineNumber_;
    if (!rs::DictDataFile::parseLine(line)) {
        badLine_ = lineNumber_;
        badLineText_ = line;
        return false;
    }
    const auto field = rs::splitKeyValue(line);
    const bool comment = line.empty() || line.front() == '/' || line.front() == ';';
    if (field && !comment)
        entryLines_.push_back({lineNumber_, std::string(field->first), std::string(field->second)});
    return true;
}

} // namespace tool
