// The player's belongings as the game keeps them: item counts per inventory, cash in cents,
// and the feed notifications the player saw.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class Game;

struct InventoryState {
    // The player's character always has inventory 1; other characters get their own on first ask.
    static constexpr std::int32_t playerInventory = 1;
    std::map<std::int32_t, std::int32_t> inventoryOfCharacter;
    std::int32_t nextInventory = 2;

    // Counts per inventory, then per item hash.
    std::map<std::int32_t, std::map<std::uint32_t, std::int32_t>> items;
    // The most of one item an inventory holds; an add that would pass it is refused.
    std::map<std::uint32_t, std::int32_t> capacity;
    std::int32_t defaultCapacity = 99;
    // An item add answers with a 32-bit boolean; the game need not write the upper half of the
    // result slot, and a test may leave this there.
    std::uint32_t addAnswerUpperHalf = 0;
    // GUIDs: four 8-byte slots. The character's of an inventory, and an item's in its satchel.
    using Guid = std::array<std::uint64_t, 4>;
    static Guid characterGuid(std::int32_t inventory);
    static Guid satchelItemGuid(std::int32_t inventory, std::uint32_t itemHash);
    // The look-up (0x886DFD3E185C8A89) answers false for everything while set.
    bool refuseGuidLookUps = false;

    std::int32_t cashCents = 0;

    struct ItemChange {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::int32_t inventory = 0;
        std::uint32_t itemHash = 0;
        std::int32_t count = 0; // negative for a removal
        bool done = false;      // false: refused (capacity, not enough, no such item)
        // An add: the item and character GUIDs it was given (zero when the plug-in had none).
        Guid itemGuid{};
        Guid characterGuid{};
    };
    std::vector<ItemChange> itemChanges;

    struct CashChange {
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::int32_t requestedCents = 0; // negative for a take
        std::int32_t appliedCents = 0;   // a take beyond the balance stops at 0
        std::uint32_t reason = 0;        // add reason hash; 0 for a take
    };
    std::vector<CashChange> cashChanges;

    struct Notification {
        enum class Kind { Cash, Item };
        Kind kind = Kind::Cash;
        std::uint32_t frame = 0;
        std::uint32_t clockMs = 0;
        std::string text;       // as the player reads it: "$12.34", "Gold Nugget"
        std::int32_t cents = 0; // cash: the amount, negative when shown as a loss
        std::uint32_t itemHash = 0;
        bool gain = true;
        std::uint32_t colour = 0;
        std::string colourName; // "gain colour", "red", "white", "greymid"
        std::string soundSet;   // item notifications only
        std::string sound;
        std::int32_t durationMs = 0;
        std::string textureDictionary;
        std::uint32_t textureHash = 0;

        // What the player saw: "+$12.34 (gain colour)", "Gold Nugget (white, Transaction_Positive)".
        std::string describe() const;
    };
    std::vector<Notification> feed;

    std::int32_t inventoryOf(std::int32_t character, std::int32_t playerPed);
    std::int32_t count(std::int32_t inventory, std::uint32_t itemHash) const;
    std::int32_t capacityOf(std::uint32_t itemHash) const;
    // How many of an item the player holds.
    std::int32_t playerCount(std::uint32_t itemHash) const { return count(playerInventory, itemHash); }
};

} // namespace sim
