// One possible find of the gold pan: the inventory item, the object shown in the pan and the
// clip the player holds it with.
#pragma once

#include <cstdint>

namespace rs {

class LootItem {
  public:
    // A feed texture of 0 means the item's own hash.
    LootItem(std::uint32_t item, std::uint32_t modelHash, std::uint32_t hold, std::uint32_t texture = 0);
    virtual ~LootItem() = default;
    LootItem(const LootItem&) = delete;
    LootItem& operator=(const LootItem&) = delete;

    // Adds count of the item to the player's inventory with a feed notification. 0 when it was
    // added or nothing was attempted (no item, count <= 0); hashName("ERROR_ITEM_CANNOT_BE_ADDED")
    // when the inventory refused it.
    virtual std::uint32_t give(std::int32_t count) const;
    // Item, hold clip and model are all known.
    virtual bool isComplete() const;

    std::uint32_t itemHash;
    std::uint32_t model;
    std::uint32_t holdState;
    std::uint32_t feedTexture;
};

} // namespace rs
