/*
 * Changes inventory items and player cash through the host's operations and posts the matching
 * feed notifications. changeMoney and changeMoneyCents both end in giveCents or takeCents, which
 * expect an amount that is not negative and post the cash feed on request. Item changes post the
 * transaction feed only when the host call succeeded, the character is the player's and the caller
 * asked for it. The feeds are written into the process-wide blocks of facadeObjects, one pair for
 * cash and one for items, so a new notification overwrites the last of its kind.
 */
#include "facade/inventory.h"

#include "core/log_file.h"
#include "core/process.h"
#include "facade/facade_objects.h"
#include "facade/feed_blocks.h"
#include "facade/world.h"
#include "host/ops/inventory.h"
#include "host/ops/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace rs {

namespace {

constexpr std::uint32_t satchelSlot = 0x409F50CB; // "SLOTID_SATCHEL"
constexpr std::uint32_t addReason = 0x2CD419DC;   // "ADD_REASON_DEFAULT"
constexpr std::size_t guidSlots = 4;              // a GUID of the inventory
constexpr std::size_t addBlockSlots = 12;         // room the add's blocks have always had
constexpr std::uint32_t cashTexture = 0x6D31416E;
constexpr std::uint32_t gainColour = 0x067FA8F3;
constexpr std::int32_t itemFeedMs = 450;
constexpr std::int32_t cashFeedMs = 1000;

std::uint64_t slotOf(std::uint32_t value) {
    return value;
}
std::uint64_t slotOf(std::int32_t value) {
    // Going through the unsigned type keeps the upper half zero: -1 becomes 0x00000000FFFFFFFF
    // instead of eight bytes of FF.
    return static_cast<std::uint32_t>(value);
}
std::uint64_t slotOf(const char* text) {
    // The slot holds the address, not the characters, so the text has to stay alive for as long as
    // the host reads the block.
    return reinterpret_cast<std::uintptr_t>(text);
}

// Truncation toward zero that stays defined for NaN and for amounts beyond 32 bits.
std::int32_t truncateCents(float cents) {
    // This power of two is exact in a float, while 2147483647 is not. The upper test therefore
    // uses >=, and the lower one uses < because -2147483648 itself still fits.
    constexpr float twoTo31 = 2147483648.0f;
    if (std::isnan(cents)) return 0;
    if (cents >= twoTo31) return std::numeric_limits<std::int32_t>::max();
    if (cents < -twoTo31) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(cents);
}

// The item's GUID in the character's satchel and the character's own, as the game's scripts look
// them up before an add. False, with both blocks cleared, when the game knows either not.
bool lookUpSatchelGuids(std::int32_t inventory, std::uint32_t itemHash, std::uint64_t* itemGuid,
                        std::uint64_t* characterGuid) {
    const std::uint64_t noParent[guidSlots] = {};
    // The order matters: the first lookup fills characterGuid, which the second one uses as its
    // parent. If the first fails, the second is not made.
    const bool found =
        ops::inventoryGuid(inventory, noParent, hashName("CHARACTER"), hashName("SLOTID_NONE"),
                           characterGuid) &&
        ops::inventoryGuid(inventory, characterGuid, itemHash, hashName("SLOTID_SATCHEL"), itemGuid);
    if (!found) {
        // Clears the full twelve slots, not just the four of a GUID, so both pointers must lead to
        // blocks of addBlockSlots. Clearing both also keeps a character GUID found without its
        // item from reaching the add.
        std::memset(itemGuid, 0, addBlockSlots * sizeof *itemGuid);
        std::memset(characterGuid, 0, addBlockSlots * sizeof *characterGuid);
    }
    return found;
}

} // namespace

bool addInventoryItem(std::int32_t character, std::uint32_t itemHash, std::int32_t count,
                      const char* textureDictionary, std::uint32_t textureHash, bool showFeed) {
    const std::int32_t inventory = ops::inventoryOfCharacter(character);
    // Both blocks live on the stack and serve this one add only.
    alignas(8) std::uint64_t itemGuid[addBlockSlots] = {};
    alignas(8) std::uint64_t characterGuid[addBlockSlots] = {};
    // Without the GUIDs the add goes ahead with zero blocks, which the game may still take.
    if (!lookUpSatchelGuids(inventory, itemHash, itemGuid, characterGuid))
        LogFile::write("no inventory GUID for item " + std::to_string(static_cast<std::int32_t>(itemHash)) +
                       ", adding without");
    const bool added =
        ops::addItemsToInventory(inventory, itemGuid, characterGuid, itemHash, satchelSlot, count, addReason);
    if (!added)
        LogFile::write(
            "failed to add item to inventory: " + std::to_string(static_cast<std::int32_t>(itemHash)) +
            ", count: " + std::to_string(count));
    else if (character == process().playerPed && showFeed)
        showTransactionFeed(true, itemHash, textureDictionary, textureHash);
    return added;
}

bool removeInventoryItem(std::int32_t character, std::uint32_t itemHash, std::int32_t count,
                         const char* textureDictionary, std::uint32_t textureHash, bool showFeed) {
    const std::int32_t inventory = ops::inventoryOfCharacter(character);
    const bool removed =
        ops::removeItemsFromInventory(inventory, itemHash, count, hashName("REMOVE_REASON_DEFAULT")) != 0;
    // The hash is logged as a signed number, as addInventoryItem does, so an item shows the same
    // number in both messages; 0x80000000 appears as -2147483648.
    const std::string details =
        std::to_string(static_cast<std::int32_t>(itemHash)) + ", count: " + std::to_string(count);
    if (removed) {
        LogFile::write("item removed from inventory: " + details);
        if (character == process().playerPed && showFeed)
            showTransactionFeed(false, itemHash, textureDictionary, textureHash);
    } else {
        LogFile::write("failed to remove item from inventory: " + details);
    }
    return removed;
}

namespace {

void giveCents(std::int32_t cents, bool showFeed) {
    ops::addPlayerCash(cents, hashName("ADD_REASON_DEFAULT"));
    if (showFeed) showCashFeed(cents, cashFeedMs);
}

void takeCents(std::int32_t cents, bool showFeed) {
    // A negative balance counts as zero, so nothing is taken from it.
    const std::int32_t balance = std::max(ops::playerCashCents(), 0);
    // No more than the balance is taken: asked for 500 cents with 300 there, it takes 300 and the
    // feed shows 300 as the loss.
    const std::int32_t taken = std::min(cents, balance);
    ops::takePlayerCash(taken);
    // The feed shows what was taken: going back through dollars in single precision loses a
    // cent on many amounts.
    if (showFeed) showCashFeed(-taken, cashFeedMs);
}

} // namespace

void changeMoney(float dollars, bool showFeed) {
    // A NaN is neither a gain nor a loss.
    if (dollars == 0.0f || std::isnan(dollars)) return;
    // Fractions of a cent are cut off, not rounded: 1.239 dollars is about 123.9 cents and gives
    // 123. Callers that already hold whole cents avoid this with changeMoneyCents.
    const float cents = dollars * 100.0f;
    if (dollars > 0.0f)
        giveCents(truncateCents(cents), showFeed);
    else
        takeCents(truncateCents(-cents), showFeed);
}

void changeMoneyCents(std::int32_t cents, bool showFeed) {
    // Zero does nothing. The smallest 32-bit value has no positive counterpart, and negating it
    // would overflow, so it becomes 2147483647, one cent less.
    if (cents > 0)
        giveCents(cents, showFeed);
    else if (cents < 0)
        takeCents(cents == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                    : -cents,
                  showFeed);
}

void showCashFeed(std::int32_t cents, std::int32_t durationMs) {
    const bool loss = cents < 0;
    // The text is made from the amount without its sign, and the colour chosen below marks a loss.
    // The smallest value is capped as in changeMoneyCents, since other callers can pass it
    // directly.
    const std::int32_t amount = !loss ? cents
                                : cents == std::numeric_limits<std::int32_t>::min()
                                    ? std::numeric_limits<std::int32_t>::max()
                                    : -cents;
    const host::HostValue text = ops::cashAmountText(2, "CASH_STRING", amount);
    const std::uint32_t colour = loss ? hashName("COLOR_RED") : gainColour;

    FeedBlocks& blocks = *facadeObjects().feedBlocks;
    // Slots not set below have to be zero, and the blocks still hold the previous notification.
    std::memset(blocks.cashDuration, 0, sizeof blocks.cashDuration);
    std::memset(blocks.cashData, 0, sizeof blocks.cashData);
    blocks.cashDuration[0] = slotOf(durationMs);
    // The handle fills the whole slot, so it is stored as it is, without slotOf.
    blocks.cashData[1] = text.raw;
    blocks.cashData[2] = slotOf("ITEMTYPE_TEXTURES");
    blocks.cashData[3] = slotOf(cashTexture);
    blocks.cashData[5] = slotOf(colour);
    blocks.cashData[8] = text.raw;
    ops::postFeedNotification(blocks.cashDuration, blocks.cashData, 1);
}

// Posts the notice for one item; gain selects both the sound and the text colour. The
// textureDictionary pointer goes into a shared block that outlives this call, so the caller's text
// must not be a short-lived buffer.
void showTransactionFeed(bool gain, std::uint32_t itemHash, const char* textureDictionary,
                         std::uint32_t textureHash) {
    const host::HostValue text = ops::itemNameText(0, itemHash, 30);
    const std::uint32_t colour = hashName(gain ? "COLOR_WHITE" : "COLOR_GREYMID");

    FeedBlocks& blocks = *facadeObjects().feedBlocks;
    std::memset(blocks.itemDuration, 0, sizeof blocks.itemDuration);
    std::memset(blocks.itemData, 0, sizeof blocks.itemData);
    blocks.itemDuration[0] = slotOf(itemFeedMs);
    blocks.itemDuration[1] = slotOf("Transaction_Feed_Sounds");
    blocks.itemDuration[2] = slotOf(gain ? "Transaction_Positive" : "Transaction_Negative");
    blocks.itemData[1] = text.raw;
    blocks.itemData[2] = slotOf(textureDictionary);
    // A texture hash of 0 means that the texture goes by the item's own hash.
    blocks.itemData[3] = slotOf(textureHash != 0 ? textureHash : itemHash);
    blocks.itemData[4] = slotOf(std::int32_t{1});
    blocks.itemData[5] = slotOf(colour);
    ops::postFeedNotification(blocks.itemDuration, blocks.itemData, 1);
}

} // namespace rs
