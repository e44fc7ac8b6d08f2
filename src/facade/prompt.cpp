/*
 * Keeps one host prompt in step with the object's own fields: show, hide and setEnabled change a
 * field, apply compares the result with what was last written, and writeFlags passes on the
 * differences. The constructor picks the host mode by kind_, and isCompleted later picks the query
 * by the same kind, so a new kind needs a case in both switches.
 */
#include "facade/prompt.h"

#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/prompts.h"

namespace rs {

std::int32_t stationPromptGroup() {
    return static_cast<std::int32_t>(hashName("RILLSTONE_PROMPTS"));
}

Prompt::Prompt(const char* label, std::uint32_t control, std::int32_t kind) {
    // The handle comes first, since the calls below name it; mode, group and label are set before
    // endPromptCreation closes the creation.
    handle_ = ops::beginPrompt();
    control_ = control;
    ops::setPromptControl(handle_, control);
    const host::HostValue text = literalString(label);
    ops::setPromptLabel(handle_, text);
    ops::setPromptGroup(handle_, 0, 0);
    kind_ = kind;
    setMode();
    ops::setPromptAttribute(handle_, 18, 1);
    ops::endPromptCreation(handle_);
    completedLatch_ = false;
    enabled_ = true;
    visible_ = false;
    // While this is false, apply writes both flags even though they equal the defaults of
    // hostEnabled_ and hostVisible_, so a new prompt starts out hidden and disabled on the host
    // too.
    flagsWritten_ = false;
    apply();
}

void Prompt::setMode() {
    switch (kind_) {
    case 0:
        ops::usePressMode(handle_, 1);
        break;
    case 1:
    case 2:
        ops::useHoldMode(handle_, 1);
        break;
    case 3:
    case 8:
        // The game knows only its named hold lengths; any other value never completes.
        ops::useStandardHoldMode(handle_, hashName("SHORT_TIMED_EVENT"));
        break;
    case 4:
        ops::useTimedMode(handle_, 20000, 5000);
        break;
    case 5:
        ops::useManualMashMode(handle_, 1, 0, 0, 0);
        ops::setMashRateA(handle_, 0.05f);
        ops::setMashRateB(handle_, 0.05f);
        break;
    case 6:
        ops::useCountedMashMode(handle_, 22000, 20);
        break;
    case 7:
        ops::useDisplayOnlyMode(handle_, 0, 0);
        ops::setPromptAttribute(handle_, 10, 1);
        break;
    default:
        break;
    }
}

void Prompt::writeFlags(bool enabled, bool visible) {
    // Hiding a shown, enabled prompt writes both flags; disabling a shown one writes only the
    // first.
    if (!flagsWritten_ || enabled != hostEnabled_) ops::setPromptEnabled(handle_, enabled ? 1 : 0);
    if (!flagsWritten_ || visible != hostVisible_) ops::setPromptVisible(handle_, visible ? 1 : 0);
    hostEnabled_ = enabled;
    hostVisible_ = visible;
    flagsWritten_ = true;
}

void Prompt::setLabel(const std::string& label) {
    ops::setPromptLabel(handle_, literalString(label.c_str()));
}

void Prompt::setEnabled(bool value) {
    enabled_ = value;
    apply();
}

bool Prompt::latchedCompletion() {
    // The second argument is passed as 0 rather than left to whatever the host finds there.
    if (ops::isHoldCompleted(handle_, 0)) {
        // A hold reported for three frames in a row gives true, false, false.
        if (completedLatch_) return false;
        completedLatch_ = true;
        return true;
    }
    // No hold is reported now, so the latch opens for the next one; a completed mash also counts
    // here, without a latch.
    completedLatch_ = false;
    return ops::isMashCompleted(handle_, 0);
}

bool Prompt::isCompleted() {
    // The latch keeps its state while the prompt is hidden or disabled, so a hold still reported
    // when it comes back is not counted twice.
    if (!enabled_ || !visible_) return false;
    switch (kind_) {
    case 0:
        return ops::isPressCompleted(handle_, 0);
    case 1:
    case 4:
        return ops::isHoldCompleted(handle_, 0);
    case 2:
    case 3:
    case 8:
        return latchedCompletion();
    case 5:
    case 6:
        return ops::isMashCompleted(handle_, 0);
    default:
        return false;
    }
}

bool Prompt::isControlPressed() const {
    return ops::isControlPressed(0, control_);
}

void Prompt::setGroup(std::int32_t group) {
    ops::setPromptGroup(handle_, group, 0);
}

void Prompt::release() {
    if (handle_ == 0) return;
    ops::deletePrompt(handle_);
    handle_ = 0;
    visible_ = false;
}

void showPromptGroup(std::int32_t group, const char* title) {
    ops::showPromptGroupTitle(group, literalString(title), 1, 0, 0, 0);
}

} // namespace rs
