// One host UI prompt: a control hint with a label, a control and a completion kind.
#pragma once

#include <cstdint>
#include <string>

namespace rs {

// The group of the station's prompts: the plug-in's own, hashName("RILLSTONE_PROMPTS"). The game's
// camps and campfires keep their Sleep prompts in a group of theirs and title it every frame; a
// group shared with them would mix both sets of prompts under one title.
std::int32_t stationPromptGroup();

// Kinds, by the host mode chosen at creation and the query that reports completion:
//   0 press mode, press query;  1 hold mode (1 ms), hold query;  2 as 1, latched;
//   3 standard hold, latched;  4 timed progress (20000, 5000), hold query;  5 manual mash and
//   6 counted mash, mash query;  7 display only, never completes;  8 as 3.
// Latched kinds report a completion once, on the first frame the host reports it, and again
// only after the host has read "not completed" in between.
//
// The host keeps the label's text pointer and reads it whenever it draws the prompt: the text
// must outlive the prompt. Pass Lang.dat strings by reference (they live as long as the
// plug-in) or literals; temporaries are refused at compile time.
//
// Not copyable: each object stands for one host prompt. The host prompt is deleted only by
// release(), never by the destructor: prompts live as long as the plug-in.
class Prompt {
  public:
    Prompt(const char* label, std::uint32_t control, std::int32_t kind);
    Prompt(const std::string& label, std::uint32_t control, std::int32_t kind)
        : Prompt(label.c_str(), control, kind) {}
    Prompt(std::string&&, std::uint32_t, std::int32_t) = delete;
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;

    // Inline: every interaction hides or shows each of its prompts every frame, and mostly
    // nothing changes.
    void show() {
        visible_ = true;
        apply();
    }
    void hide() {
        visible_ = false;
        apply();
    }
    // While hidden the value is only kept; it shows when the prompt is shown again.
    void setEnabled(bool value);
    // False without asking the host while hidden or disabled.
    bool isCompleted();
    // The control is pressed now, whether or not the prompt is shown.
    bool isControlPressed() const;
    void setGroup(std::int32_t group);
    // A new label, read from now on (the old text may go once this returns).
    void setLabel(const std::string& label);
    void setLabel(std::string&&) = delete;
    // Deletes the host prompt; the owner then frees the object. A second call does nothing.
    void release();

    std::int32_t handle() const { return handle_; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    std::uint32_t control() const { return control_; }
    std::int32_t kind() const { return kind_; }

  private:
    void setMode();
    // A hidden prompt is also disabled, whatever value it keeps for showing again.
    void apply() {
        const bool enabled = visible_ && enabled_;
        if (flagsWritten_ && enabled == hostEnabled_ && visible_ == hostVisible_) return;
        writeFlags(enabled, visible_);
    }
    void writeFlags(bool enabled, bool visible);
    bool latchedCompletion();

    std::int32_t handle_ = 0;
    bool enabled_ = true;
    bool visible_ = false;
    std::uint32_t control_ = 0;
    std::int32_t kind_ = 0;
    bool completedLatch_ = false;
    // What the host holds: the game never changes a script's prompt flags by itself, so a flag
    // is written only when it changes. Unknown until the first write after creation.
    bool flagsWritten_ = false;
    bool hostEnabled_ = false;
    bool hostVisible_ = false;
};

// Shows a prompt group with its title this frame. The host reads the title when it draws the
// frame: pass a Lang.dat string by reference or a literal.
void showPromptGroup(std::int32_t group, const char* title);
inline void showPromptGroup(std::int32_t group, const std::string& title) {
    showPromptGroup(group, title.c_str());
}
void showPromptGroup(std::int32_t group, std::string&&) = delete;

} // namespace rs
