// Prop sets, and the temporary entity lists that find the objects in one.
#pragma once

#include "host/host_value.h"
#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// The asset, by hash.
inline constexpr host::Operation<void(std::uint32_t propset)> requestPropset{0xF3DE57A46D5585E9};
inline constexpr host::Operation<bool(std::uint32_t propset)> isPropsetAssetLoaded{0x48A88FC684C55FDC};
inline constexpr host::Operation<void(std::uint32_t propset)> releasePropsetAsset{0xB1964A83B345B4AB};
// (hash, position, 0, heading, 0.0, 1, 1).
inline constexpr host::Operation<std::int32_t(std::uint32_t propset, Position at, std::int32_t a,
                                              float heading, float b, std::int32_t c, std::int32_t d)>
    createPropsetAt{0x899C97A1CCE7D483};

// A prop set in the world, by handle.
inline constexpr host::Operation<bool(std::int32_t propset)> propsetExists{0x7DDDCF815E650FF5};
inline constexpr host::Operation<bool(std::int32_t propset)> isPropsetReady{0xF42DB680A8B2A4D9};
// (propset, 1, 1).
inline constexpr host::Operation<void(std::int32_t propset, std::int32_t a, std::int32_t b)> removePropset{
    0x58AC173A55D9D7B4};

// Entity lists: made with 0, filled with a prop set's entities of one model (then 0, 0).
inline constexpr host::Operation<std::int32_t(std::int32_t a)> createEntityList{0xA1AF16083320065A};
inline constexpr host::Operation<std::int32_t(std::int32_t propset, std::int32_t list, std::uint32_t model,
                                              std::int32_t a, std::int32_t b)>
    listPropsetEntities{0x738271B660FE0695};
inline constexpr host::Operation<host::HostValue(std::int32_t a, std::int32_t list)> firstListItem{
    0x275A2E2C0FAB7612};
inline constexpr host::Operation<std::int32_t(host::HostValue item)> entityOfListItem{0x18013392501CE5DC};
inline constexpr host::Operation<void(std::int32_t list)> clearEntityList{0x20A4BF0E09BEE146};
inline constexpr host::Operation<void(std::int32_t list)> releaseEntityList{0x712BC69F10549B92};

} // namespace rs::ops
