// What a soak reached: how often each interaction entered each of its states, and how often the
// plug-in logged each kind of line (its branches: a line with its numbers taken out is one kind).
// Printed with the soak's counts, so a long run shows what it never played.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tool {

class SoakCoverage {
  public:
    // An interaction by name, how to read its state number, and the names of all its states.
    void watch(std::string name, std::function<std::int32_t()> state,
               std::map<std::int32_t, std::string> names);
    // After a frame.
    void step();
    // Log text appended since the last call.
    void readLog(const std::string& appended);

    // "    Interaction State   count" lines, every state listed (0 for those never entered),
    // then "    log: kind   count" lines.
    std::string format() const;

  private:
    struct Watched {
        std::string name;
        std::function<std::int32_t()> state;
        std::map<std::int32_t, std::string> names;
        std::map<std::int32_t, std::uint64_t> entered;
        std::int32_t last = -1000;
    };
    std::vector<Watched> watched_;
    std::map<std::string, std::uint64_t> lines_;
    std::string partial_;
};

} // namespace tool
