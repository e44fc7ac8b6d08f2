#include "data/settings.h"

#include "core/log_file.h"
#include "data/dict_data_file.h"

#include "core/text_file.h"

namespace rs {

namespace {
const std::string emptyText;

bool isSkipped(std::string_view line) {
    if (line.empty()) return true;
    const char first = line.front();
    return first == '/' || first == ';' || first == '[' || first == '\\';
}
} // namespace

void Settings::load(const std::string& path, const Values& defaults) {
    values_ = defaults;
    TextFile file(path.c_str(), TextFile::Mode::Read);
    if (!file.isOpen()) {
        LogFile::write("Unable to load from data file, please make sure it exists.");
        return;
    }
    LogFile::write("loading settings file: " + path);
    std::string line;
    while (!file.atEnd()) {
        file.readLine(line);
        // Text mode drops the CR of a CR LF on Windows; do the same everywhere.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (file.failed()) break; // a read error never reaches the end
        if (isSkipped(line)) continue;
        const auto field = splitKeyValue(line);
        if (!field) {
            LogFile::write("cannot parse line: " + line +
                           ", please make sure it is assembled of the correct format "
                           "(<setting_name>=<settings_value>).");
            continue;
        }
        auto it = values_.find(field->first);
        if (it == values_.end())
            values_.emplace(std::string(field->first), std::string(field->second));
        else
            it->second.assign(field->second);
    }
    LogFile::write("settings file loaded");
}

const std::string& Settings::getString(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? emptyText : it->second;
}

bool Settings::getBool(std::string_view name) const {
    const std::string& value = getString(name);
    if (value.empty()) return false;
    const std::int32_t v = parseInt(value);
    return v != 0 && v != -1;
}

std::int32_t Settings::getInt(std::string_view name) const {
    const std::string& value = getString(name);
    return value.empty() ? -1 : parseInt(value);
}

} // namespace rs
