// Inventories, the player's cash and the feed notifications of both.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<std::int32_t(std::int32_t character)> inventoryOfCharacter{
    0x13D234A2A3F66E63};
// A GUID of the inventory is four 8-byte slots. (inventory, parent GUID, item hash, slot hash,
// GUID filled) -> found: the character's with a zero parent, "CHARACTER" and "SLOTID_NONE"; an
// item's in the satchel with the character's as parent and "SLOTID_SATCHEL".
inline constexpr host::Operation<bool(std::int32_t inventory, const std::uint64_t* parentGuid,
                                      std::uint32_t item, std::uint32_t slot, std::uint64_t* guid)>
    inventoryGuid{0x886DFD3E185C8A89};
// (inventory, item GUID, character GUID, item, slot, count, reason), the GUIDs looked up before, or
// two zero blocks. Its answer is a 32-bit boolean: the upper half of the slot is not its to set.
inline constexpr host::Operation<bool(std::int32_t inventory, const std::uint64_t* itemGuid,
                                      const std::uint64_t* characterGuid, std::uint32_t item,
                                      std::uint32_t slot, std::int32_t count, std::uint32_t reason)>
    addItemsToInventory{0xCB5D11F9508A928D};
// The answer is in the low byte.
inline constexpr host::Operation<std::uint8_t(std::int32_t inventory, std::uint32_t item, std::int32_t count,
                                              std::uint32_t reason)>
    removeItemsFromInventory{0xB4158C8C9A3B5DCE};

inline constexpr host::Operation<void(std::int32_t cents, std::uint32_t reason)> addPlayerCash{
    0xBC3422DC91667621};
inline constexpr host::Operation<std::int32_t()> playerCashCents{0x0C02DABFA3B98176};
inline constexpr host::Operation<void(std::int32_t cents)> takePlayerCash{0x466BC8769CF26A7A};

// From a duration block and a data block of 8-byte slots, with 1.
inline constexpr host::Operation<void(const std::uint64_t* duration, const std::uint64_t* data,
                                      std::int32_t a)>
    postFeedNotification{0xB249EBCB30DD88E0};

} // namespace rs::ops
