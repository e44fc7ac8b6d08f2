/*
 * Holds a file of key=value lines as a map of texts and turns them into numbers on demand. Loading
 * passes each line to parseLine, which stores the text and its line number; the getters read the
 * map, the numeric ones through a small cache of parsed results. Changes to the texts must empty
 * that cache. Saving writes the map out through a replacement file, so comments and blank lines
 * that were loaded are not written back.
 */
#include "data/dict_data_file.h"

#include "core/log_file.h"

#include "core/text_file.h"
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace rs {

namespace {
// getString returns a reference, so a missing key needs an empty string that outlives the call.
const std::string emptyText;
// When one more number is needed than fits, the whole cache is emptied and filled anew.
constexpr std::size_t maxParsedNumbers = 16;
} // namespace

// "a=b" and "a=b=" both give a and b, and "a==" gives a with an empty value. "a=", "a=b=c" and a
// line without "=" give nothing. Spaces are kept, and "=b" passes with an empty key.
std::optional<std::pair<std::string_view, std::string_view>> splitKeyValue(std::string_view line) {
    // Fields are cut at every "="; a last, empty field after a final "=" does not count.
    const std::size_t first = line.find('=');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, first);
    std::string_view rest = line.substr(first + 1);
    const std::size_t second = rest.find('=');
    if (second == std::string_view::npos) {
        if (rest.empty()) return std::nullopt; // "a=" and "=" have one field
        return std::make_pair(key, rest);
    }
    // For "a=b=" the rest is "b=", with second 1 and size 2, so the "=" is the last character. For
    // "a=b=c" the size is 3 and the line is refused.
    if (second + 1 != rest.size()) return std::nullopt; // three fields
    return std::make_pair(key, rest.substr(0, second));
}

// The standard library's own messages differ between runtimes; players see these ones.
std::int32_t parseInt(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    // Reading stops at the first character that is no digit: "12abc" gives 12, and only a text
    // with no number at its start leaves end at begin.
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) throw std::invalid_argument("invalid stoi argument");
    // Both tests are needed because long has 32 bits on Windows, where overflow shows only in
    // errno, and may have 64 elsewhere, where 3000000000 fits and only the limits catch it.
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("stoi argument out of range");
    return static_cast<std::int32_t>(value);
}

float parseFloat(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin) throw std::invalid_argument("invalid stof argument");
    if (errno == ERANGE) throw std::out_of_range("stof argument out of range");
    return value;
}

const std::string& DictDataFile::getString(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? emptyText : it->second;
}

// Parses a key once and remembers failures as well as values. The type is part of the match, so
// one key read as int and as float takes two entries. The returned reference lasts only until the
// cache next changes, so callers use it at once.
const DictDataFile::ParsedNumber& DictDataFile::parsedNumber(std::string_view key, bool isFloat) const {
    for (const ParsedNumber& n : numbers_)
        if (n.isFloat == isFloat && n.key.size() == key.size() && n.key == key) return n;
    ParsedNumber n{std::string(key), isFloat};
    const std::string& text = getString(key);
    if (!text.empty()) {
        try {
            if (isFloat)
                n.floatValue = parseFloat(text);
            else
                n.intValue = parseInt(text);
            n.kind = ParsedNumber::Kind::Value;
        } catch (const std::out_of_range&) {
            n.kind = ParsedNumber::Kind::OutOfRange;
        } catch (const std::invalid_argument&) {
            n.kind = ParsedNumber::Kind::Invalid;
        }
    }
    // A handful are read every frame; a file read key by key once (a rewards table) must not
    // make every later look-up walk all of them.
    if (numbers_.size() == maxParsedNumbers) numbers_.clear();
    numbers_.push_back(std::move(n));
    return numbers_.back();
}

// The default covers a missing or empty text only. A text that is no number throws on each call,
// from the remembered kind and without parsing again.
std::int32_t DictDataFile::getInt(std::string_view key, std::int32_t defaultValue) const {
    const ParsedNumber& n = parsedNumber(key, false);
    switch (n.kind) {
    case ParsedNumber::Kind::Empty:
        return defaultValue;
    case ParsedNumber::Kind::Invalid:
        throw std::invalid_argument("invalid stoi argument");
    case ParsedNumber::Kind::OutOfRange:
        throw std::out_of_range("stoi argument out of range");
    case ParsedNumber::Kind::Value:
        break;
    }
    return n.intValue;
}

float DictDataFile::getFloat(std::string_view key, float defaultValue) const {
    const ParsedNumber& n = parsedNumber(key, true);
    switch (n.kind) {
    case ParsedNumber::Kind::Empty:
        return defaultValue;
    case ParsedNumber::Kind::Invalid:
        throw std::invalid_argument("invalid stof argument");
    case ParsedNumber::Kind::OutOfRange:
        throw std::out_of_range("stof argument out of range");
    case ParsedNumber::Kind::Value:
        break;
    }
    return n.floatValue;
}

bool DictDataFile::getBool(std::string_view key) const {
    // -999 marks a missing entry, so a stored -999 reads as false as well. Text that is no number
    // throws here too.
    const std::int32_t v = getInt(key, -999);
    return v != -999 && v != 0;
}

void DictDataFile::setString(std::string_view key, std::string_view value) {
    // Must happen on each change, or the numeric getters would go on returning the old value.
    forgetNumbers();
    // An empty value removes the entry, since getString reads a missing key as empty anyway. The
    // file becomes dirty only if there was something to remove.
    if (value.empty()) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        entries_.erase(it);
        markDirty();
        return;
    }
    auto it = entries_.find(key);
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
    markDirty();
}

void DictDataFile::setInt(std::string_view key, std::int32_t value) {
    setString(key, std::to_string(value));
}

// Returning true for a skipped line lets the load go on; false ends it. Nothing is marked dirty
// here, because what was just read needs no saving.
bool DictDataFile::parseLine(std::string_view line) {
    if (line.empty() || line.front() == '/' || line.front() == ';') return true;
    const auto field = splitKeyValue(line);
    if (!field) {
        std::string message = "cannot parse line: ";
        message += line;
        message +=
            ", please make sure it is assembled of the correct format (<setting_name>=<settings_value>).";
        LogFile::write(message);
        return false;
    }
    forgetNumbers();
    // A key that occurs twice keeps its last value, and below its last line number.
    auto it = entries_.find(field->first);
    if (it == entries_.end())
        entries_.emplace(std::string(field->first), std::string(field->second));
    else
        it->second.assign(field->second);
    auto known = lines_.find(field->first);
    if (known == lines_.end())
        lines_.emplace(std::string(field->first), currentLine());
    else
        known->second = currentLine();
    return true;
}

// Gives 0 for a key that no loaded line held, such as one added by setString; DataProblem uses the
// same 0 for the file as a whole.
int DictDataFile::lineOf(std::string_view key) const {
    auto it = lines_.find(key);
    return it == lines_.end() ? 0 : it->second;
}

bool DictDataFile::writeAll() {
    TextFileReplacement file(path());
    if (!file.isOpen()) {
        LogFile::write("unable to open file, please make sure it exists.");
        return false;
    }
    std::string line;
    for (const auto& [key, value] : entries_) {
        line.assign(key);
        line += '=';
        line += value;
        // "key=" alone would not load again (one field), and a final carriage return would be
        // taken for a line end: such values take the closing "=" the line rule allows.
        if (value.empty() || value.back() == '\r') line += '=';
        line += '\n';
        file.write(line);
    }
    // Single writes are not checked above: commit sees the stream's error flag and returns false
    // if one of them failed.
    return file.commit();
}

} // namespace rs
