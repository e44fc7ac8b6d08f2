#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // A handful of names each, read every frame: a plain walk beats a tree of string compares.
    using State = std::pair<std::string, std::int32_t>;
    const State* find(std::string_view name) const;

    std::vector<State> states_;
};

} // namespace rs
