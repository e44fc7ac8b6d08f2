// Animation dictionaries and the clips played from them.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// Clip playback by dictionary name, where each constant holds just a hash and, when called, pushes
// its arguments into 64-bit slots, texts going as bare pointers.
inline constexpr host::Operation<bool(const char* dictionary)> clipDictionaryExists{0x537F44CB0D7F150D};
inline constexpr host::Operation<bool(const char* dictionary)> isClipDictionaryLoaded{0x27FF6FE8009B40CA};
// Gives no result, so whether the dictionary has arrived has to be asked through
// `isClipDictionaryLoaded`.
inline constexpr host::Operation<void(const char* dictionary)> requestClipDictionary{0xA862A2AD321F94B4};
// After the flags: 0.0 and five zeros.
inline constexpr host::Operation<void(std::int32_t ped, const char* dictionary, const char* clip,
                                      float blendIn, float blendOut, std::int32_t duration,
                                      std::int32_t flags, float a, std::int32_t b, std::int32_t c,
                                      std::int32_t d, std::int32_t e, std::int32_t f)>
    playClip{0xEA47FE3719165B94};
// (ped, dictionary, clip, 1).
inline constexpr host::Operation<bool(std::int32_t ped, const char* dictionary, const char* clip,
                                      std::int32_t a)>
    isPlayingClip{0xDEE49D5CA6C49148};
// The rate travels as its float bit pattern, not as a converted integer: 1.0 fills its slot with
// 0x3F800000.
inline constexpr host::Operation<void(std::int32_t ped, const char* dictionary, const char* clip, float rate)>
    setClipRate{0xEAA885BA3CEA4E4A};

} // namespace rs::ops
