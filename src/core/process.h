// The process-wide values and objects: created by start-up (or at load), never destroyed
// while the game runs.
#pragma once

#include "core/keyboard_state.h"
#include "core/named_timer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rs {

class Settings;
class DictDataFile;
struct HelpMessageSlot;
struct FeedBlocks;
class ScriptEventOutbox;
class GoldStandLocations;
class WorldKnowledge;
class GoldStandInterface;
class RewardsGenerator;
class RillstoneManager;
class AsyncConversation;

// Texts handed to the host for drawing stay alive until the host has drawn the frame; their
// buffers are reused from frame to frame.
class FrameTexts {
  public:
    void beginFrame() { used_ = 0; }
    std::string& next() {
        if (used_ == texts_.size()) texts_.emplace_back();
        return texts_[used_++];
    }

  private:
    std::deque<std::string> texts_; // a deque: elements never move
    std::size_t used_ = 0;
};

struct ProcessState {
    ProcessState();
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    std::int32_t playerPed = 0;
    bool devToolsEnabled = false;
    KeyboardState keyboard;
    std::map<std::int32_t, NamedTimer> timers;

    std::unique_ptr<Settings> settings;
    std::unique_ptr<DictDataFile> langFile;
    std::unique_ptr<DictDataFile> generalMetaFile;
    std::unique_ptr<DictDataFile> goldStandLocationsFile;
    std::unique_ptr<DictDataFile> rewardsTableFile;
    std::unique_ptr<DictDataFile> tutorialFlagsFile;

    std::unique_ptr<HelpMessageSlot> helpSlot;
    std::unique_ptr<FeedBlocks> feedBlocks;
    // The activity's script events until the manager has handled them.
    std::unique_ptr<ScriptEventOutbox> eventOutbox;

    std::unique_ptr<GoldStandLocations> goldStandLocations;
    std::unique_ptr<WorldKnowledge> worldKnowledge;
    std::unique_ptr<GoldStandInterface> station;
    std::unique_ptr<RewardsGenerator> rewards;
    std::unique_ptr<RillstoneManager> manager;

    FrameTexts frameTexts;
    std::string messageText;

    // The conversations being played, in order of creation; each freed once finished.
    std::vector<std::unique_ptr<AsyncConversation>> playables;

    std::int32_t testPropset = 0;
    // Last error reported outside the guarded frame block, so a recurring one is shown once.
    std::string lastUnguardedError;

    // Problem reports: the calendar second of the last one written, and whether the player was
    // told about them this game.
    std::int64_t lastReportSeconds = 0;
    bool reportHelpShown = false;
};

namespace detail {
// Inline, like process(): the frame reaches the process-wide objects dozens of times.
inline std::unique_ptr<ProcessState>& processSlot() {
    static std::unique_ptr<ProcessState> state = std::make_unique<ProcessState>();
    return state;
}
} // namespace detail

inline ProcessState& process() {
    return *detail::processSlot();
}

// Tests only: throw away every process-wide object and start from load state.
void resetProcess();

} // namespace rs
