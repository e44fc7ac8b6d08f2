// Host UI prompts as the player meets them: what each prompt is, what was on screen in every
// frame, and how the player's input completes them.
//
// Creation: begin, then control, label, group, completion mode and attributes, then end. A
// prompt is visible and enabled once created, until the plug-in says otherwise. Handles are
// never reused: any call naming a deleted or unknown handle is a violation, as is a second
// begin before the first prompt's creation ended, a second completion mode, a mode set after
// creation, or showing or asking a prompt whose creation has not ended.
//
// On screen: a visible prompt of group 0 always; one of another group only in frames in which
// that group is shown (0xC65A45D4453C2627); a group shown twice in one frame keeps the last title.
//
// Completion needs the prompt visible and enabled ("active"); queries on an inactive prompt
// read 0, and while inactive nothing of its progress moves except that a break in being active
// ends the current press. Each frame a prompt's state is settled once, at the first query of
// the frame or when the frame is presented, so a prompt shown and asked in the same frame
// counts that frame. Press, hold and mash modes count only a press the player made in reaction
// to the prompt: one that began in a later frame than the first frame of the prompt's current
// active spell. A control already down then does not count; it must be let go and pressed
// again. Modes, by the operation that set them:
//   0xCC6656799977741B (h, onRelease)  Press: a counted press completes when it is let go
//       (onRelease 1) or when it goes down (0); 0xC92AC953F0A982AE reads non-zero in that frame.
//   0x94073D5CA3F16B7B (h, ms)         Hold: 0xE0F65F0640EF0617 reads non-zero once a counted
//       press has lasted `ms` (1: at once), counting the frame it is seen in, and stays non-zero
//       while it is held.
//   0x74C7D7B72ED0D3CF (h, holdType)   Hold of a named length: SHORT_TIMED_EVENT (and _MP) 500 ms,
//       MEDIUM_ 1000 ms, LONG_ 1500 ms; any other value is a violation.
//   0x3CE932E737C145D6 (h, fillMs, drainMs) Timed: progress grows by the frame's length in every
//       active frame with the control down, and drains from full to empty in drainMs while it is
//       up; once full it stays complete and 0xE0F65F0640EF0617 reads non-zero. Only deleting the
//       prompt starts it again.
//   0x32DF729D8BD3C1C6 (h, ...) Mash: ten presses; 0x6C39587D7CC66801 (h, ms, presses) the given
//       number. Complete from the press that reaches it.
//   0x7ABE7095FB3D2581 (h, ...)        Display only: never completes.
// 0x845CE958416DC473 (h, 0) reads non-zero only in the frame in which the mode completed (the
// hold reached its length, the progress filled, the last mash press, the press completed).
// 0xE0F65F0640EF0617 takes (h) or (h, 0); the missing second argument is read as 0.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Game;

struct Prompts {
    enum class Mode { None, Press, Hold, Timed, Mash, Display };
    static constexpr std::uint32_t standardHoldMs = 500;
    static constexpr std::uint32_t defaultMashPresses = 10;

    struct Prompt {
        std::int32_t handle = 0;
        std::uint32_t control = 0;
        std::uint64_t labelString = 0;
        std::string label; // resolved when set and in every presented frame it is visible
        Mode mode = Mode::None;
        std::uint64_t modeOperation = 0;
        bool onRelease = false;                      // Press
        std::uint32_t holdMs = 0;                    // Hold
        std::uint32_t fillMs = 0;                    // Timed
        std::uint32_t drainMs = 0;                   // Timed
        std::uint32_t mashPresses = 0;               // Mash
        std::map<std::uint64_t, float> modeSettings; // further mode calls (mash decay), by hash
        std::int32_t group = 0;
        std::map<std::int32_t, std::int32_t> attributes;
        bool visible = true;
        bool enabled = true;
        bool finished = false;
        bool deleted = false;
        std::uint32_t createdFrame = 0;
        std::uint32_t finishedFrame = 0;
        std::uint32_t deletedFrame = 0;

        // The player's progress, settled once per frame.
        std::optional<std::uint32_t> settledFrame;
        std::optional<std::uint32_t> activeFromMs; // clock of the first frame of the active spell
        bool pressCounts = false;                  // the control's press began while active
        std::uint32_t pressSinceMs = 0;            // when the counted press began
        std::uint32_t heldMs = 0;
        std::uint32_t lastPress = 0; // the control's press count last seen
        std::uint32_t mashCount = 0;
        double progressMs = 0;
        bool complete = false; // Timed, Mash: reached; stays
        std::optional<std::uint32_t> completedFrame;

        bool active() const { return finished && !deleted && visible && enabled; }
        const char* modeName() const;
    };

    // A visible prompt in one presented frame.
    struct Shown {
        std::int32_t handle = 0;
        std::string label;
        std::uint32_t control = 0;
        std::int32_t group = 0;
        bool enabled = false;
        bool onScreen = false; // group 0, or its group was shown in this frame
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    struct Title {
        std::int32_t group = 0;
        std::string title;
        friend bool operator==(const Title&, const Title&) = default;
    };
    // What the player saw, from `frame` until the next view.
    struct FrameView {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::vector<Shown> prompts; // every visible prompt, in creation order
        std::vector<Title> groups;  // every group shown, one title each

        // The on-screen prompt with this label (the newest when several), or null.
        const Shown* prompt(std::string_view label) const;
        bool shows(std::string_view label) const { return prompt(label) != nullptr; }
        bool showsEnabled(std::string_view label) const;
        const std::string* title(std::int32_t group) const;
        bool sameAs(const FrameView& other) const {
            return prompts == other.prompts && groups == other.groups;
        }
    };

    std::map<std::int32_t, Prompt> prompts; // every prompt ever made, deleted ones too
    std::int32_t nextHandle = 0x40;
    std::int32_t building = 0; // begun, creation not yet ended
    std::vector<std::pair<std::int32_t, std::uint64_t>> groupsThisFrame;
    std::deque<FrameView> views; // one per change of what was on screen
    static constexpr std::size_t viewLimit = 100000;

    const Prompt* find(std::int32_t handle) const;
    // The newest prompt not deleted with this label text, or null.
    const Prompt* withLabel(std::string_view label) const;
    std::size_t liveCount() const;

    // The view in force at frame n (null before the first presented frame).
    const FrameView* frame(std::uint32_t n) const;
    // The last presented frame (empty before any).
    const FrameView& lastFrame() const;
    // Whether a prompt with this label was on screen in any frame from `fromFrame` on.
    bool shownSince(std::string_view label, std::uint32_t fromFrame) const;

    // Settles the prompt for the current frame (see above).
    static void settle(Game& game, Prompt& prompt);
};

} // namespace sim
