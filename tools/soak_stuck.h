// A stuck interaction: one whose state machine stays in a state that waits on the game (a load, a
// task, a clip, a countdown) for longer than any wait that state makes. States that wait for the
// player (offering a prompt) may last for ever and are not watched.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tool {

class StuckWatch {
  public:
    struct Busy {
        const char* name;
        std::uint32_t limitMs; // longer than the state's longest wait, with room to spare
    };

    // An interaction by name, how to read its state number, its busy states, and whether it runs
    // (one that waits for a station does nothing without one; that time does not count).
    void watch(std::string name, std::function<std::int32_t()> state, std::map<std::int32_t, Busy> busy,
               std::function<bool()> running);

    // After a frame: the first interaction over its limit, as an account, or nothing.
    std::optional<std::string> check(std::uint32_t nowMs);

  private:
    struct Watched {
        std::string name;
        std::function<std::int32_t()> state;
        std::map<std::int32_t, Busy> busy;
        std::function<bool()> running;
        std::int32_t last = -1;
        std::uint32_t sinceMs = 0;
    };
    std::vector<Watched> watched_;
};

} // namespace tool
