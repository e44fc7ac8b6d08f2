#pragma once

#include <string>
#include <string_view>

namespace rs {

// "Rillstone/Log.log": one time-stamped line per message, opened and closed per message so
// that nothing written is lost if the game dies. Every failure is silent.
class LogFile {
  public:
    static constexpr const char* path = "Rillstone/Log.log";

    static void clear();
    static void write(std::string_view text);
    static void write(const std::string& text) { write(std::string_view(text)); }
    static void write(const char* text) { write(std::string_view(text ? text : "")); }
};

} // namespace rs
