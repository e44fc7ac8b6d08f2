#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rs {

// Settings.ini: the player's options, read once over built-in defaults, never written.
class Settings {
  public:
    using Values = std::map<std::string, std::string, std::less<>>;

    void load(const std::string& path, const Values& defaults);

    const std::string& getString(std::string_view name) const;
    bool getBool(std::string_view name) const;
    std::int32_t getInt(std::string_view name) const;

  private:
    Values values_;
};

} // namespace rs
