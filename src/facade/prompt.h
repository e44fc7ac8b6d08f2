// One host UI prompt: a control hint with a label, a control and a completion kind.
#pragma once

#include "host/invoke.h"

#include <cstdint>
#include <string_view>

namespace rs {

// The group of the station's prompts.
inline constexpr std::int32_t stationPromptGroup = 1323335645;

class Prompt {
public:
    // The label is the Lang.dat text, already looked up; the host reads it through its pointer.
    Prompt(const char* label, std::uint32_t control, std::int32_t kind);

    void show();
    void hide();
    void setEnabled(bool value);
    bool isCompleted();
    bool isControlPressed() const;
    void setGroup(std::int32_t group);
    void release();

    std::int32_t handle() const { return handle_; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }

private:
    void apply();

    std::int32_t handle_ = 0;
    bool enabled_ = true;
    bool visible_ = false;
    std::uint32_t control_ = 0;
    std::int32_t kind_ = 0;
    bool completedLatch_ = false;
};

// Shows a prompt group with its title this frame.
void showPromptGroup(std::int32_t group, const char* title);

} // namespace rs
