// Runs test bodies on the plug-in's script fibre in a fresh simulated game, without the
// plug-in's start-up: for facade code that makes host calls and waits.
#pragma once

#include "support/game_fixture.h"

#include <cstdint>
#include <functional>

namespace testing_support {

class ScriptTest : public GameTest {
  protected:
    ScriptTest();
    ~ScriptTest() override;

    // Creates the game (once) with a script entry that runs the bodies handed to it. Each body
    // starts with `rs::process().playerPed` refreshed from the host, as a frame of the plug-in does.
    void startScriptGame(sim::GameOptions options = {});

    // Starts body on the script fibre and runs frames until it returns or maxMs of game time
    // pass. Returns true when it returned; a body that throws fails the test. Starts the game
    // with default options when none was started.
    bool runScript(std::function<void()> body, std::uint32_t maxMs = 60000);

    // For tests that drive the frames themselves: hands body over without running a frame.
    void startScript(std::function<void()> body);
    bool scriptDone() const;

    // Game time (ms) the last body spent waiting: the clock when it returned minus the clock
    // when it started.
    std::uint32_t lastScriptMs() const { return lastScriptMs_; }

  private:
    std::uint32_t lastScriptMs_ = 0;
};

} // namespace testing_support
