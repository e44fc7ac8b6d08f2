// Records the plug-in's hook calls in the simulated game, with the game's answers.
#pragma once

#include "call_checks.h"
#include "common/hook_observer.h"
#include "common/host_recording.h"

#include <string>

namespace sim {
class Game;
}

namespace bench {

class SessionRecorder : public HookObserver {
  public:
    // Starts with the game's clocks as the script will first read them.
    explicit SessionRecorder(const sim::Game& game);
    ~SessionRecorder() override;

    void onInit(std::uint64_t hash) override;
    void onPush(std::uint64_t value) override;
    void onCall(const std::uint64_t* slots) override;
    void onWaitEnded(HookDword ms) override;

    Recording& recording() { return recording_; }
    std::size_t size() const { return recording_.calls.size(); }
    // A call the recorder cannot keep faithfully (a pointer argument of unknown size).
    const std::string& error() const { return error_; }
    // What the plug-in asked that it need not have (call_checks.h).
    const CallChecks& checks() const { return checks_; }

  private:
    const sim::Game& game_;
    Recording recording_;
    RecordedCall current_;
    std::string error_;
    CallChecks checks_;
};

} // namespace bench
