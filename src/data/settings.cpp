/*
 * Loads text settings over a set of defaults and answers typed lookups. load fills values_ and
 * then calls parseNumbers, which converts each value once into numbers_; getInt and getBool read
 * only that list, so a change to values_ needs another parseNumbers. A value that is not a valid
 * integer does not stop the load: the failure is stored and numberOf throws it when that setting
 * is read as a number.
 */
#include "data/settings.h"

#include "core/log_file.h"
#include "data/dict_data_file.h"

#include "core/text_file.h"

#include <stdexcept>

namespace rs {

namespace {
// getString returns a reference, so a missing name needs an object that outlives the call.
const std::string emptyText;

// Only the very first character decides: a ';' after a blank does not make the line a comment.
bool isSkipped(std::string_view line) {
    if (line.empty()) return true;
    const char first = line.front();
    return first == '/' || first == ';' || first == '[' || first == '\\';
}
} // namespace

void Settings::load(const std::string& path, const Values& defaults) {
    // This drops what an earlier load left and gives settings absent from the file their default.
    values_ = defaults;
    TextFile file(path.c_str(), TextFile::Mode::Read);
    if (!file.isOpen()) {
        LogFile::write("Unable to load from data file, please make sure it exists.");
        // The defaults need converting too, or every getInt would answer -1.
        parseNumbers();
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
        // When a name occurs twice, the later line wins.
        auto it = values_.find(field->first);
        if (it == values_.end())
            values_.emplace(std::string(field->first), std::string(field->second));
        else
            it->second.assign(field->second);
    }
    parseNumbers();
    LogFile::write("settings file loaded");
}

void Settings::parseNumbers() {
    numbers_.clear();
    numbers_.reserve(values_.size());
    for (const auto& [name, text] : values_) {
        Number n{name};
        if (text.empty()) {
            n.kind = Number::Kind::Empty;
        } else {
            try {
                n.value = parseInt(text);
                n.kind = Number::Kind::Value;
            } catch (const std::out_of_range&) {
                n.kind = Number::Kind::OutOfRange;
            } catch (const std::invalid_argument&) {
                n.kind = Number::Kind::Invalid;
            }
        }
        numbers_.push_back(std::move(n));
    }
}

std::int32_t Settings::numberOf(std::string_view name, std::int32_t whenEmpty) const {
    // A handful of settings: a plain walk beats a tree of string compares.
    for (const Number& n : numbers_) {
        if (n.name.size() != name.size() || n.name != name) continue;
        switch (n.kind) {
        case Number::Kind::Empty:
            return whenEmpty;
        case Number::Kind::Value:
            return n.value;
        case Number::Kind::Invalid:
            throw std::invalid_argument("invalid stoi argument");
        case Number::Kind::OutOfRange:
            throw std::out_of_range("stoi argument out of range");
        }
    }
    // An unknown name gets the same answer as an empty value.
    return whenEmpty;
}

const std::string& Settings::getString(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? emptyText : it->second;
}

bool Settings::getBool(std::string_view name) const {
    // Empty or missing reads as -1, which is false like 0.
    const std::int32_t v = numberOf(name, -1);
    // A written -1 is false as well, 2 is true, and a word such as "true" throws from numberOf.
    return v != 0 && v != -1;
}

std::int32_t Settings::getInt(std::string_view name) const {
    // A result of -1 may also mean that the setting is empty or missing.
    return numberOf(name, -1);
}

} // namespace rs
