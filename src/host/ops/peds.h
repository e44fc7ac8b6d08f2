// Peds: creation and set-up, weapons, what they hold, their state in a fight, groups.
#pragma once

#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// Heading, then four flags (0, 0, 0, 0).
inline constexpr host::Operation<std::int32_t(std::uint32_t model, Position at, float heading, std::int32_t a,
                                              std::int32_t b, std::int32_t c, std::int32_t d)>
    createPedAt{0xD49F9B0955C367DE};
// A numbered ped setting switched on (1) or off (0): 130 off for every new ped, 6 on for robbers.
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t setting, std::int32_t value)>
    setPedSetting{0x1913FE4CBF41C463};
// The second set-up call on a new ped, with 1.
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t value)> finishPedSetUp{
    0x283978A15512B2FE};
// A ped setting named by hash, with a value and a float (-1.0): "RobPed" for the bandit leader.
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t setting, std::int32_t value,
                                      float amount)>
    setNamedPedSetting{0x8ACC0506743A8A5C};
inline constexpr host::Operation<void(std::int32_t ped, const char* outfit)> applyNamedOutfit{
    0x6C8065A3B780185B};
// On (true) while a robber is set up, off before the getaway.
inline constexpr host::Operation<void(std::int32_t ped, bool on)> setRobberFlag{0x9F8AA94D6D97DBF4};
// A named float the host measures at the ped: "WaterDepth".
inline constexpr host::Operation<float(std::int32_t ped, const char* name)> pedNamedValue{0x56E58D4D118FB45E};
// Applied with 1.4 on every frame the player carries the bucket.
inline constexpr host::Operation<void(std::int32_t ped, float value)> setCarrySetting{0x433083750C5E064A};

// Writes the held weapon's hash through the pointer, and nothing when it cannot read it;
// (ped, &weapon, 0, extra, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t* weapon, std::int32_t a,
                                      std::int32_t extra, std::int32_t b)>
    readHeldWeapon{0x3A87E44BB9A01D54};
inline constexpr host::Operation<bool(std::int32_t ped, std::uint32_t weapon, std::int32_t a, std::int32_t b)>
    pedHasWeapon{0x8DECB02F88F428BC};
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t weapon, std::int32_t ammunition,
                                      std::int32_t a, std::int32_t b)>
    giveWeaponToPed{0xB282DC6EBD803C75};
// (ped, weapon, 1, 0, 0, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t weapon, std::int32_t a, std::int32_t b,
                                      std::int32_t c, std::int32_t d)>
    putWeaponInHand{0xADF692B254977C0C};
// The object in the ped's hand; (ped, 0).
inline constexpr host::Operation<std::int32_t(std::int32_t ped, std::int32_t hand)> objectInHand{
    0x3B390A939AF0B5FC};

inline constexpr host::Operation<bool(std::int32_t ped)> isPedDead{0x7D5B1F88E7504BBA};
inline constexpr host::Operation<bool(std::int32_t ped, std::int32_t target)> isPedFighting{
    0x4859F1FC66A6278E};
// The robber counts as out of the fight.
inline constexpr host::Operation<bool(std::int32_t ped)> isOutOfFight{0xBBCCE00B381F8482};
// The player has looted the ped's body.
inline constexpr host::Operation<bool(std::int32_t ped)> hasBeenLooted{0x8DE41E9902E85756};
// Hands the ped back to the host.
inline constexpr host::Operation<void(std::int32_t* ped)> releasePed{0x4971D2F8162B9674};

// Groups: made with 0; the leader is added with 1.
inline constexpr host::Operation<std::int32_t(std::int32_t a)> createPedGroup{0x90370EBE0FEE1A3D};
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t group, std::int32_t a)> setGroupLeader{
    0x2A7819605465FBCE};
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t group)> addPedToGroup{
    0x9F3480FE65DB31B5};
inline constexpr host::Operation<void(std::int32_t group)> removePedGroup{0x8EB2F69076AF7053};

} // namespace rs::ops
