// Operations only the developer mode uses.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// A per-entity switch, on for the player (and the entity below) while the mode is on.
inline constexpr host::Operation<void(std::int32_t entity, std::int32_t on)> setDevModeSwitch{
    0xA5C38736C426FCB8};
// Made with 5 when the mode goes off.
inline constexpr host::Operation<void(std::int32_t a)> devModeOff{0x28A4BD2CEE236E19};
// An entity of the player that also gets the switch.
inline constexpr host::Operation<std::int32_t(std::int32_t playerIndex)> playerLinkedEntity{
    0xB48050D326E9A2F3};
// True when the player aims at an entity, written through the pointer.
inline constexpr host::Operation<bool(std::int32_t playerIndex, std::int32_t* entity)> aimedEntity{
    0xA6817C110B830EAD};
// True when the player has an entity targeted; the slot is not read.
inline constexpr host::Operation<bool(std::int32_t playerIndex, std::int32_t* entity)> hasTargetedEntity{
    0xAE663DDD99C8A670};
// A number of the aimed entity, drawn for the developer.
inline constexpr host::Operation<std::int32_t(std::int32_t entity)> entityDebugValue{0x84A2DD9AC37C35C1};

} // namespace rs::ops
