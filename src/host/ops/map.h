// The map: zones, blips, the ground, and the area a station is spawned into.
#pragma once

#include "host/host_value.h"
#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// The identifier of the zone of that type (10: district) at a point.
inline constexpr host::Operation<std::int32_t(Position at, std::int32_t zoneType)> mapZoneAt{
    0x43AD8FC02B429D33};

// Blips, by style hash.
inline constexpr host::Operation<std::int32_t(std::uint32_t style, Position at)> createBlipAt{
    0x554D9D53F696D002};
inline constexpr host::Operation<std::int32_t(std::uint32_t style, std::int32_t entity)> createBlipOnEntity{
    0x23F74C2FDA6E7C61};
// (blip, sprite, 0).
inline constexpr host::Operation<void(std::int32_t blip, std::uint32_t sprite, std::int32_t a)> setBlipSprite{
    0x74F74D3207ED525C};
// The host keeps reading the name's text through the host string.
inline constexpr host::Operation<void(std::int32_t blip, host::HostValue name)> setBlipName{
    0x9CB1A1623062F402};
inline constexpr host::Operation<bool(std::int32_t blip)> blipExists{0xCD82FA174080B3B1};
inline constexpr host::Operation<void(std::int32_t* blip)> removeBlip{0xF2C3C9DA47AAA54A};

// Writes the ground height below the point through the pointer, and nothing without ground;
// (point, &height, 0).
inline constexpr host::Operation<void(Position at, float* height, std::int32_t a)> groundHeightBelow{
    0x24FA4267BB8D2431};
// Made on a spawn point before a prop set is spawned there: (point, 30.0, 0x7FFFFFFF).
inline constexpr host::Operation<void(Position at, float radius, std::int32_t flags)> prepareSpawnArea{
    0x3B882A96EA77D5B1};

} // namespace rs::ops
