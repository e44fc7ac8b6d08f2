// The simulated game keeps every host call's outcome for tests to read back: message lines,
// feed notifications, item changes, host strings, views of the prompts. A soak of a million
// frames reads each once, so it drops what is old from time to time and runs in little memory.
#pragma once

namespace sim {
class Game;
}

namespace tool {

class SoakWatch;

class SoakHistory {
  public:
    // Between frames, after the watch has read what is new.
    void trim(sim::Game& game, SoakWatch& watch);
};

} // namespace tool
