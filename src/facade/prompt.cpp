#include "facade/prompt.h"

#include "facade/text.h"

namespace rs {

namespace {

constexpr std::uint64_t holdCompletedQuery = 0xE0F65F0640EF0617;
constexpr std::uint64_t mashCompletedQuery = 0x845CE958416DC473;
constexpr std::uint64_t pressCompletedQuery = 0xC92AC953F0A982AE;

} // namespace

Prompt::Prompt(const char* label, std::uint32_t control, std::int32_t kind) {
    handle_ = host::invoke<std::int32_t>(0x04F97DE45A519419);
    control_ = control;
    host::invoke(0xB5352B7494A08258, handle_, control);
    const host::HostValue text = literalString(label);
    host::invoke(0x5DD02A8318420DD7, handle_, text);
    host::invoke(0x2F11D3A254169EA4, handle_, 0, 0);
    kind_ = kind;
    setMode();
    host::invoke(0x560E76D5E2E1803F, handle_, 18, 1);
    host::invoke(0xF7AA2696A22AD8B9, handle_);
    completedLatch_ = false;
    enabled_ = true;
    visible_ = false;
    apply();
}

void Prompt::setMode() {
    switch (kind_) {
    case 0:
        host::invoke(0xCC6656799977741B, handle_, 1);
        break;
    case 1:
    case 2:
        host::invoke(0x94073D5CA3F16B7B, handle_, 1);
        break;
    case 3:
    case 8:
        host::invoke(0x74C7D7B72ED0D3CF, handle_, 1);
        break;
    case 4:
        host::invoke(0x3CE932E737C145D6, handle_, 20000, 5000);
        break;
    case 5:
        host::invoke(0x32DF729D8BD3C1C6, handle_, 1, 0, 0, 0);
        host::invoke(0xA0D1D79C6036A855, handle_, 0.05f);
        host::invoke(0x7D393C247FB9B431, handle_, 0.05f);
        break;
    case 6:
        host::invoke(0x6C39587D7CC66801, handle_, 22000, 20);
        break;
    case 7:
        host::invoke(0x7ABE7095FB3D2581, handle_, 0, 0);
        host::invoke(0x560E76D5E2E1803F, handle_, 10, 1);
        break;
    default:
        break;
    }
}

void Prompt::apply() {
    if (visible_) {
        host::invoke(0x8A0FB4D03A630D21, handle_, enabled_ ? 1 : 0);
        host::invoke(0x71215ACCFDE075EE, handle_, 1);
    } else {
        host::invoke(0x8A0FB4D03A630D21, handle_, 0);
        host::invoke(0x71215ACCFDE075EE, handle_, 0);
    }
}

void Prompt::show() {
    visible_ = true;
    apply();
}

void Prompt::hide() {
    visible_ = false;
    apply();
}

void Prompt::setEnabled(bool value) {
    enabled_ = value;
    apply();
}

bool Prompt::latchedCompletion() {
    // The second argument is passed as 0 rather than left to whatever the host finds there.
    if (host::invoke<bool>(holdCompletedQuery, handle_, 0)) {
        if (completedLatch_) return false;
        completedLatch_ = true;
        return true;
    }
    completedLatch_ = false;
    return host::invoke<bool>(mashCompletedQuery, handle_, 0);
}

bool Prompt::isCompleted() {
    if (!enabled_ || !visible_) return false;
    switch (kind_) {
    case 0:
        return host::invoke<bool>(pressCompletedQuery, handle_, 0);
    case 1:
    case 4:
        return host::invoke<bool>(holdCompletedQuery, handle_, 0);
    case 2:
    case 3:
    case 8:
        return latchedCompletion();
    case 5:
    case 6:
        return host::invoke<bool>(mashCompletedQuery, handle_, 0);
    default:
        return false;
    }
}

bool Prompt::isControlPressed() const {
    return host::invoke<bool>(0xE2587F8CBBD87B1D, 0, control_);
}

void Prompt::setGroup(std::int32_t group) {
    host::invoke(0x2F11D3A254169EA4, handle_, group, 0);
}

void Prompt::release() {
    if (handle_ == 0) return;
    host::invoke(0x00EDE88D4D13CF59, handle_);
    handle_ = 0;
    visible_ = false;
}

void showPromptGroup(std::int32_t group, const char* title) {
    host::invoke(0xC65A45D4453C2627, group, literalString(title), 1, 0, 0, 0);
}

} // namespace rs
