#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rs {

// Base of everything stepped once per frame, with named integer states used as
// once-per-interaction flags.
class Executable {
  public:
    virtual ~Executable() = default;
    virtual void update() = 0;
    virtual void onStateChanged(std::string_view name, std::int32_t value);

    std::int32_t getState(std::string_view name) const;
    void setState(std::string_view name, std::int32_t value);

  private:
    std::map<std::string, std::int32_t, std::less<>> states_;
};

} // namespace rs
