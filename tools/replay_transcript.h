// What the player saw, worked out from the plug-in's host calls alone while a recording is
// replayed: help messages, message lines, prompts on screen and map blips, in the words of
// `rillstone play` (the player's own doings and the inventory's counts are the game's, not the
// plug-in's, and are not in a recording).
#pragma once

#include "tools/replay_host.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tool {

class ReplayTranscript {
  public:
    struct Line {
        std::uint64_t frame = 0;
        std::string text;
    };

    void onCall(const ReplayHost::CallSeen& call);
    // At the end of each of the plug-in's frames: the wait's length, for the game frames it spans.
    void onFrameEnd(std::uint64_t frame, std::uint32_t waitMs);

    std::vector<Line> lines;

  private:
    struct Prompt {
        std::int32_t group = 0;
        std::uint32_t control = 0;
        std::string label;
        bool finished = false, visible = true, enabled = true;
    };
    using PromptKey = std::pair<std::string, std::uint32_t>;
    struct Blip {
        std::string name;
        std::string at;
    };
    std::string text(std::uint64_t handle) const;
    void present(std::uint64_t frame, bool groupsShown);

    std::map<std::uint64_t, std::string> strings_; // host strings by handle, resolved when made
    std::map<std::int32_t, Prompt> prompts_;
    std::vector<std::pair<std::int32_t, std::uint64_t>> groupsThisFrame_;
    std::map<PromptKey, bool> onScreen_;
    std::map<std::int32_t, Blip> blips_;
    std::map<std::int32_t, Blip> blipsShown_;
    std::vector<std::string> messages_, helps_; // of the frame under way
    std::string pendingMessage_;
};

} // namespace tool
