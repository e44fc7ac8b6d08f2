// Host UI prompts, their groups, and the controls read directly.
#pragma once

#include "host/host_value.h"
#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// Creation: begin, set control, label, group and attributes, then end.
inline constexpr host::Operation<std::int32_t()> beginPrompt{0x04F97DE45A519419};
inline constexpr host::Operation<void(std::int32_t prompt, std::uint32_t control)> setPromptControl{
    0xB5352B7494A08258};
inline constexpr host::Operation<void(std::int32_t prompt, host::HostValue label)> setPromptLabel{
    0x5DD02A8318420DD7};
// (prompt, group, 0); group 0 while the prompt is created.
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t group, std::int32_t a)>
    setPromptGroup{0x2F11D3A254169EA4};
// (prompt, attribute, 1): 18 at creation, 10 for a display-only prompt.
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t attribute, std::int32_t value)>
    setPromptAttribute{0x560E76D5E2E1803F};
inline constexpr host::Operation<void(std::int32_t prompt)> endPromptCreation{0xF7AA2696A22AD8B9};
inline constexpr host::Operation<void(std::int32_t prompt)> deletePrompt{0x00EDE88D4D13CF59};

// Completion modes, one chosen at creation.
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t on)> usePressMode{0xCC6656799977741B};
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t on)> useHoldMode{0x94073D5CA3F16B7B};
// (prompt, hold type): the hash of one of the game's hold lengths, "SHORT_TIMED_EVENT" and its kin.
inline constexpr host::Operation<void(std::int32_t prompt, std::uint32_t holdType)> useStandardHoldMode{
    0x74C7D7B72ED0D3CF};
// (prompt, 20000, 5000).
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t a, std::int32_t b)> useTimedMode{
    0x3CE932E737C145D6};
// (prompt, 1, 0, 0, 0), then its two rates of 0.05.
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t a, std::int32_t b, std::int32_t c,
                                      std::int32_t d)>
    useManualMashMode{0x32DF729D8BD3C1C6};
inline constexpr host::Operation<void(std::int32_t prompt, float rate)> setMashRateA{0xA0D1D79C6036A855};
inline constexpr host::Operation<void(std::int32_t prompt, float rate)> setMashRateB{0x7D393C247FB9B431};
// (prompt, 22000, 20).
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t a, std::int32_t b)>
    useCountedMashMode{0x6C39587D7CC66801};
// (prompt, 0, 0).
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t a, std::int32_t b)>
    useDisplayOnlyMode{0x7ABE7095FB3D2581};

// Shown state.
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t enabled)> setPromptEnabled{
    0x8A0FB4D03A630D21};
inline constexpr host::Operation<void(std::int32_t prompt, std::int32_t visible)> setPromptVisible{
    0x71215ACCFDE075EE};
// (group, title, 1, 0, 0, 0), for this frame.
inline constexpr host::Operation<void(std::int32_t group, host::HostValue title, std::int32_t a,
                                      std::int32_t b, std::int32_t c, std::int32_t d)>
    showPromptGroupTitle{0xC65A45D4453C2627};

// Completion queries, each with (prompt, 0). The hold query may also be asked with the prompt
// alone; the plug-in always passes the 0 rather than leave that slot to chance.
inline constexpr host::Operation<bool(std::int32_t prompt, std::int32_t a)> isPressCompleted{
    0xC92AC953F0A982AE};
inline constexpr host::Operation<bool(std::int32_t prompt, std::int32_t a)> isHoldCompleted{
    0xE0F65F0640EF0617};
inline constexpr host::Operation<bool(std::int32_t prompt, std::int32_t a)> isMashCompleted{
    0x845CE958416DC473};

// Controls of pad 0, by control hash.
inline constexpr host::Operation<bool(std::int32_t pad, std::uint32_t control)> isControlPressed{
    0xE2587F8CBBD87B1D};
// The pressed and the released query the pan reads to confirm a find.
inline constexpr host::Operation<bool(std::int32_t pad, std::uint32_t control)> controlPressedQuery{
    0x91AEF906BCA88877};
inline constexpr host::Operation<bool(std::int32_t pad, std::uint32_t control)> controlReleasedQuery{
    0x580417101DDB492F};

} // namespace rs::ops
