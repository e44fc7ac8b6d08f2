#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// Settings.ini: the player's options, read once over built-in defaults, never written.
class Settings {
  public:
    using Values = std::map<std::string, std::string, std::less<>>;

    void load(const std::string& path, const Values& defaults);

    const std::string& getString(std::string_view name) const;
    bool getBool(std::string_view name) const;
    std::int32_t getInt(std::string_view name) const;
    const Values& values() const { return values_; }

  private:
    // Every value as getInt reads it, worked out once at load: the frame loop reads settings
    // every frame, and they never change after load.
    struct Number {
        enum class Kind { Empty, Value, Invalid, OutOfRange };
        std::string name;
        Kind kind = Kind::Empty;
        std::int32_t value = 0;
    };
    void parseNumbers();
    // Throws what parseInt throws for the text.
    std::int32_t numberOf(std::string_view name, std::int32_t whenEmpty) const;

    Values values_;
    std::vector<Number> numbers_;
};

} // namespace rs
