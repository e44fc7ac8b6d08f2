#pragma once

#include "data/base_data_file.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rs {

// Splits a key=value line by the dictionary rule: cut at every "=", a last empty field does
// not count, exactly two fields are valid. Shared with Settings.ini.
std::optional<std::pair<std::string_view, std::string_view>> splitKeyValue(std::string_view line);

// The standard decimal conversions with their standard error texts ("invalid stoi argument",
// "stoi argument out of range", "invalid stof argument", "stof argument out of range").
std::int32_t parseInt(const std::string& text);
float parseFloat(const std::string& text);

// A key=value data file read into an ordered map, written back whole.
class DictDataFile : public BaseDataFile {
  public:
    using BaseDataFile::BaseDataFile;

    // Empty when missing; a reference into the map (or to a shared empty text), valid until the
    // entry changes.
    const std::string& getString(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    bool getBool(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, std::int32_t value);

    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    // The line of the file the key's value was loaded from (the last one); 0 when it was not.
    int lineOf(std::string_view key) const;

  protected:
    bool parseLine(std::string_view line) override;
    bool writeAll() override;

  private:
    // A key's number as getInt or getFloat read it, kept with the key: the frame loop reads the
    // same numbers every frame, and a walk over a few of them beats the map's string compares.
    // Forgotten whenever an entry changes.
    struct ParsedNumber {
        enum class Kind { Empty, Value, Invalid, OutOfRange };
        std::string key;
        bool isFloat = false;
        Kind kind = Kind::Empty;
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
    };
    const ParsedNumber& parsedNumber(std::string_view key, bool isFloat) const;
    void forgetNumbers() { numbers_.clear(); }

    std::map<std::string, std::string, std::less<>> entries_;
    std::map<std::string, int, std::less<>> lines_;
    mutable std::vector<ParsedNumber> numbers_;
};

} // namespace rs
