// Inventories, the player's cash and the feed notifications of both.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<std::int32_t(std::int32_t character)> inventoryOfCharacter{
    0x13D234A2A3F66E63};
// The host writes the added item's records into the two cleared buffers. Its answer is a 32-bit
// boolean: the upper half of the slot is not its to set.
inline constexpr host::Operation<bool(std::int32_t inventory, std::uint64_t* itemRecord,
                                      std::uint64_t* slotRecord, std::uint32_t item, std::uint32_t kind,
                                      std::int32_t count, std::uint32_t slot)>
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
