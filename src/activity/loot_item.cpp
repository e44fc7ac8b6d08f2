/*
 * Describes an item by its hashes and hands it to the player, with the item hash standing in when
 * no feed texture is given.
 */
#include "activity/loot_item.h"

#include "core/process.h"
#include "facade/inventory.h"
#include "facade/world.h"

namespace rs {

LootItem::LootItem(std::uint32_t item, std::uint32_t modelHash, std::uint32_t hold, std::uint32_t texture)
    : itemHash(item), model(modelHash), holdState(hold), feedTexture(texture != 0 ? texture : item) {}

// Returns 0 on success and also when there is nothing to give.
std::uint32_t LootItem::give(std::int32_t count) const {
    if (itemHash == 0 || count <= 0) return 0;
    if (addInventoryItem(process().playerPed, itemHash, count, "inventory_items", feedTexture, true))
        return 0;
    return hashName("ERROR_ITEM_CANNOT_BE_ADDED");
}

bool LootItem::isComplete() const {
    return itemHash != 0 && holdState != 0 && model != 0;
}

} // namespace rs
