// The host's inventory and cash, and the two feed notifications.
#pragma once

#include <cstdint>

namespace rs {

bool addInventoryItem(std::int32_t character, std::uint32_t itemHash, std::int32_t count,
                      const char* textureDictionary, std::uint32_t textureHash, bool showFeed);
bool removeInventoryItem(std::int32_t character, std::uint32_t itemHash, std::int32_t count,
                         const char* textureDictionary, std::uint32_t textureHash, bool showFeed);
// Dollars: positive gives, negative takes (never more than the player has).
void changeMoney(float dollars, bool showFeed);
// The same in whole cents, for amounts that must come back exactly (what a robber took).
void changeMoneyCents(std::int32_t cents, bool showFeed);
void showCashFeed(std::int32_t cents, std::int32_t durationMs);
void showTransactionFeed(bool gain, std::uint32_t itemHash, const char* textureDictionary,
                         std::uint32_t textureHash);

} // namespace rs
