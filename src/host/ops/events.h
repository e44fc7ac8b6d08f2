// The host's event queue: the script events the activity posts and reads back.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// Events of a group (1) waiting this frame.
inline constexpr host::Operation<std::int32_t(std::int32_t group)> pendingEventCount{0x5CE8DE5909565748};
inline constexpr host::Operation<std::uint32_t(std::int32_t group, std::int32_t index)> eventTypeAt{
    0xA85E614430EFF816};
// Copies up to that many 8-byte slots of the event's data into the buffer.
inline constexpr host::Operation<void(std::int32_t group, std::int32_t index, std::int32_t* buffer,
                                      std::int32_t slots)>
    copyEventData{0x57EC5FA4D4D6AFCA};
// (1, payload, 1, 8, pointer to a 32-bit 1); the payload must live until the event is read.
inline constexpr host::Operation<void(std::int32_t a, const void* payload, std::int32_t b, std::int32_t size,
                                      const std::int32_t* one)>
    postScriptEvent{0x5AE99C571D5BBE5D};

} // namespace rs::ops
