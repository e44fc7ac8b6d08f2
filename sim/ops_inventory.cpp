// Inventories and the player's cash.
#include "sim/core_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/screen_state.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace sim {

// Keeps item counts per inventory and the player's cash, and answers the calls that look up an
// inventory, ask for its GUIDs, add or remove items and change the balance. A caller first gets an
// inventory number for a character, then the character's GUID, then an item GUID with that one as
// parent, and passes both to the item add, which computes them again and compares. Malformed
// arguments end a call as a violation before any count or balance changes, while a well-formed
// item call that is refused still leaves an entry in itemChanges.
std::int32_t InventoryState::inventoryOf(std::int32_t character, std::int32_t playerPed) {
    if (character == 0) return 0;
    if (character == playerPed) return playerInventory;
    auto it = inventoryOfCharacter.find(character);
    // A number is handed out once and kept, so asking again for the same character gives the same
    // inventory. knownInventory searches this table to tell handed-out numbers from made-up ones.
    if (it == inventoryOfCharacter.end()) it = inventoryOfCharacter.emplace(character, nextInventory++).first;
    return it->second;
}

// An unknown inventory or item counts as 0, and find leaves no empty entry behind as operator[]
// would.
std::int32_t InventoryState::count(std::int32_t inventory, std::uint32_t itemHash) const {
    auto inv = items.find(inventory);
    if (inv == items.end()) return 0;
    auto item = inv->second.find(itemHash);
    return item == inv->second.end() ? 0 : item->second;
}

// The limit holds for one item in one inventory, because addItems compares it with that single
// count.
std::int32_t InventoryState::capacityOf(std::uint32_t itemHash) const {
    auto it = capacity.find(itemHash);
    return it == capacity.end() ? defaultCapacity : it->second;
}

// The inventory number fills the low 32 bits under a fixed upper part: inventory 5 gives
// 0xC4A2000000000005. The cast to unsigned is needed because a negative number would otherwise be
// sign-extended over the upper bits.
InventoryState::Guid InventoryState::characterGuid(std::int32_t inventory) {
    return {0xC4A2000000000000ull | static_cast<std::uint32_t>(inventory), joaat("CHARACTER"), 0, 0};
}

// The last slot repeats the first slot of the character's GUID, so the same item in two
// inventories differs in both its first and its last slot. Nothing is stored: lookUpGuid hands the
// value out and addItems computes it again here to compare.
InventoryState::Guid InventoryState::satchelItemGuid(std::int32_t inventory, std::uint32_t itemHash) {
    return {0x17E3000000000000ull | static_cast<std::uint32_t>(inventory), itemHash, joaat("SLOTID_SATCHEL"),
            characterGuid(inventory)[0]};
}

namespace {

constexpr std::uint32_t addItemSlot = 0x409F50CB;   // "SLOTID_SATCHEL"
constexpr std::uint32_t addItemReason = 0x2CD419DC; // "ADD_REASON_DEFAULT"

// Reads through the pointer without a test, so callers rule out null first.
InventoryState::Guid readGuid(const std::uint64_t* slots) {
    InventoryState::Guid g{};
    for (std::size_t k = 0; k < g.size(); ++k)
        g[k] = slots[k];
    return g;
}

// Four numbers of up to 16 digits, three spaces and two braces make at most 69 characters, which
// fit in the buffer with their terminator.
std::string guidText(const InventoryState::Guid& g) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{%llX %llX %llX %llX}", static_cast<unsigned long long>(g[0]),
                  static_cast<unsigned long long>(g[1]), static_cast<unsigned long long>(g[2]),
                  static_cast<unsigned long long>(g[3]));
    return buf;
}

// The player's inventory is tested apart because inventoryOf returns it without making an entry.
// Callers let 0 pass before asking here: it is the answer for no character, and is refused rather
// than reported as a violation.
bool knownInventory(const InventoryState& inv, std::int32_t inventory) {
    if (inventory == InventoryState::playerInventory) return true;
    for (const auto& [character, id] : inv.inventoryOfCharacter)
        if (id == inventory) return true;
    return false;
}

std::string itemLabel(std::uint32_t itemHash) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", itemHash);
    return std::string(itemDisplayName(itemHash)) + " (" + buf + ")";
}

// The player's ped is read at each call, so after a change of playerPed the new ped is the one
// that gets playerInventory.
void inventoryOfCharacter(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    c.ret(inv.inventoryOf(c.i(0), c.game.state<CoreState>().playerPed));
}

// (inventory, parent GUID, item, slot, GUID out) -> found. The character's GUID has no parent
// and is asked for as "CHARACTER" in "SLOTID_NONE"; an item's in the satchel has the character's
// as parent. Anything else is not found and nothing is written.
void lookUpGuid(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    const std::int32_t inventory = c.i(0);
    const auto* parent = c.ptr<std::uint64_t>(1);
    const std::uint32_t item = c.u(2);
    const std::uint32_t slot = c.u(3);
    auto* out = c.ptr<std::uint64_t>(4);
    if (parent == nullptr || out == nullptr) return c.game.violation("GUID look-up without its two GUIDs");
    if (inventory != 0 && !knownInventory(inv, inventory))
        return c.game.violation("GUID look-up in an inventory the game never gave out: " +
                                std::to_string(inventory));
    // Copied before out is written, so the result is the same even if both pointers lead to the
    // same memory.
    const InventoryState::Guid from = readGuid(parent);
    std::optional<InventoryState::Guid> found;
    // Refusal comes before matching: with refuseGuidLookUps set, even a correct request is
    // answered with false.
    if (inventory == 0 || inv.refuseGuidLookUps)
        c.note(inventory == 0 ? "no inventory" : "refused");
    else if (item == joaat("CHARACTER") && slot == joaat("SLOTID_NONE") && from == InventoryState::Guid{})
        found = InventoryState::characterGuid(inventory);
    else if (slot == joaat("SLOTID_SATCHEL") && item != 0 && from == InventoryState::characterGuid(inventory))
        found = InventoryState::satchelItemGuid(inventory, item);
    else
        c.note("not found: parent " + guidText(from));
    if (found) {
        for (std::size_t k = 0; k < found->size(); ++k)
            out[k] = (*found)[k];
        c.note(guidText(*found));
    }
    c.ret(found.has_value());
}

// (inventory, item GUID, character GUID, item, slot, count, reason). A violation returns early,
// with no answer set and nothing recorded; a refusal runs to the end, where it is recorded and
// answered like a success but with done false.
void addItems(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    const std::int32_t inventory = c.i(0);
    const auto* itemGuid = c.ptr<std::uint64_t>(1);
    const auto* characterGuid = c.ptr<std::uint64_t>(2);
    const std::uint32_t itemHash = c.u(3);
    const std::int32_t count = c.i(5);
    if (itemGuid == nullptr || characterGuid == nullptr)
        return c.game.violation("item add without its two GUIDs");
    if (c.u(4) != addItemSlot) return c.game.violation("item add to a slot other than SLOTID_SATCHEL");
    if (c.u(6) != addItemReason)
        return c.game.violation("item add with a reason other than ADD_REASON_DEFAULT");
    if (count <= 0) return c.game.violation("item add of " + std::to_string(count) + " items");
    if (inventory != 0 && !knownInventory(inv, inventory))
        return c.game.violation("item add to an inventory the game never gave out: " +
                                std::to_string(inventory));
    // Either the GUIDs the game gave for this item and inventory, or none at all.
    const InventoryState::Guid givenItem = readGuid(itemGuid);
    const InventoryState::Guid givenCharacter = readGuid(characterGuid);
    // Both GUIDs must be zero to count as none. With only one of them zero the comparison below
    // runs and fails, since a computed GUID has a nonzero first slot.
    const bool none = givenItem == InventoryState::Guid{} && givenCharacter == InventoryState::Guid{};
    if (!none && (givenItem != InventoryState::satchelItemGuid(inventory, itemHash) ||
                  givenCharacter != InventoryState::characterGuid(inventory)))
        return c.game.violation(
            "item add with GUIDs the game did not give for this item and inventory: item " +
            guidText(givenItem) + ", character " + guidText(givenCharacter));
    if (none) c.note("without GUIDs");

    // Starts with done false; only the branch that stores the new count sets it.
    InventoryState::ItemChange change{
        c.game.frameNumber(), c.game.clockMs(), inventory, itemHash, count, false, givenItem, givenCharacter};
    const std::int32_t held = inv.count(inventory, itemHash);
    // The first match decides. The fault is asked only once inventory and item are usable, but
    // ahead of the capacity test, so an add that would not fit asks it too.
    if (inventory == 0) {
        c.note("refused: no inventory");
    } else if (itemHash == 0) {
        c.note("refused: no such item");
    } else if (inventoryRefusalStrikes(c.game)) {
        c.note("refused: fault");
    } else if (static_cast<std::int64_t>(held) + count > inv.capacityOf(itemHash)) {
        // There is no partial add: with 8 held, a capacity of 10 and 3 more asked for, 11 is over
        // the limit and 8 stay. The sum is tested in 64 bits because two large counts could
        // overflow 32.
        c.note("refused: " + itemLabel(itemHash) + " holds at most " +
               std::to_string(inv.capacityOf(itemHash)));
    } else {
        // The capacity test has bounded this sum, so it fits in 32 bits here.
        inv.items[inventory][itemHash] = held + count;
        change.done = true;
        c.note("added " + std::to_string(count) + " " + itemLabel(itemHash) + ", now " +
               std::to_string(held + count));
    }
    inv.itemChanges.push_back(change);
    // Only the low half tells the outcome: with an upper half of 7, success is 0x0000000700000001
    // and refusal 0x0000000700000000. The widening must come before the shift by 32.
    c.ret64(std::uint64_t{inv.addAnswerUpperHalf} << 32 | (change.done ? 1u : 0u));
}

// (inventory, item, count, reason). All or nothing: with 3 held and 5 asked for, the 3 stay.
void removeItems(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    const std::int32_t inventory = c.i(0);
    const std::uint32_t itemHash = c.u(1);
    const std::int32_t count = c.i(2);
    if (c.u(3) != joaat("REMOVE_REASON_DEFAULT"))
        return c.game.violation("item removal with an unknown reason hash");
    if (count <= 0) return c.game.violation("item removal of " + std::to_string(count) + " items");
    if (inventory != 0 && !knownInventory(inv, inventory))
        return c.game.violation("item removal from an inventory the game never gave out: " +
                                std::to_string(inventory));

    InventoryState::ItemChange change{
        c.game.frameNumber(), c.game.clockMs(), inventory, itemHash, -count, false};
    const std::int32_t held = inv.count(inventory, itemHash);
    // The fault is asked last, only when the inventory is real and holds enough. An item never
    // added counts as 0 and is refused, count being at least 1.
    if (inventory == 0 || held < count || inventoryRefusalStrikes(c.game)) {
        c.note("refused: " + std::to_string(held) + " " + itemLabel(itemHash) + " held");
    } else {
        // An item brought down to 0 keeps its entry, which count answers just like a missing one.
        inv.items[inventory][itemHash] = held - count;
        change.done = true;
        c.note("removed " + std::to_string(count) + " " + itemLabel(itemHash) + ", now " +
               std::to_string(held - count));
    }
    inv.itemChanges.push_back(change);
    c.ret(change.done);
}

void addCash(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    const std::int32_t cents = c.i(0);
    if (c.u(1) != joaat("ADD_REASON_DEFAULT"))
        return c.game.violation("cash add with an unknown reason hash");
    if (cents < 0) return c.game.violation("cash add of a negative amount " + std::to_string(cents));
    // Summed in 64 bits so that the balance stops at the 32-bit limit instead of overflowing:
    // 2147483600 plus 100 ends at 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(inv.cashCents) + cents;
    const std::int32_t before = inv.cashCents;
    inv.cashCents =
        static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    // Keeps the amount asked for beside the real change; in the capped case above these are 100
    // and 47.
    inv.cashChanges.push_back(
        {c.game.frameNumber(), c.game.clockMs(), cents, inv.cashCents - before, c.u(1)});
    c.note("cash +" + std::to_string(cents) + " cents, now " + std::to_string(inv.cashCents));
}

void takeCash(Call& c) {
    auto& inv = c.game.state<InventoryState>();
    const std::int32_t cents = c.i(0);
    if (cents < 0) return c.game.violation("cash take of a negative amount " + std::to_string(cents));
    // The game never lets the balance go below 0: a larger take empties the purse.
    const std::int32_t taken = std::min(cents, inv.cashCents);
    inv.cashCents -= taken;
    // With 300 held and 500 asked for, the entry says -500 asked and -300 done. A take has no
    // reason argument, hence the 0.
    inv.cashChanges.push_back({c.game.frameNumber(), c.game.clockMs(), -cents, -taken, 0});
    std::string note = "cash -" + std::to_string(taken) + " cents, now " + std::to_string(inv.cashCents);
    if (taken != cents) note += " (asked for " + std::to_string(cents) + ": more than the balance)";
    c.note(note);
}

// The letters follow the way each handler reads its arguments, i with c.i, u with c.u and p with
// c.ptr, so a changed handler needs its string changed too.
const Register inventoryId{0x13D234A2A3F66E63, "inventory of character", {"i"}, 'i', inventoryOfCharacter};
const Register inventoryGuid{0x886DFD3E185C8A89, "inventory GUID", {"ipuup"}, 'b', lookUpGuid};
const Register addItem{0xCB5D11F9508A928D, "add inventory items", {"ippuuiu"}, 'v', addItems};
const Register removeItem{0xB4158C8C9A3B5DCE, "remove inventory items", {"iuiu"}, 'b', removeItems};
const Register addMoney{0xBC3422DC91667621, "add player cash", {"iu"}, '-', addCash};
const Register balance{0x0C02DABFA3B98176, "player cash", {""}, 'i', [](Call& c) {
                           c.ret(c.game.state<InventoryState>().cashCents);
                       }};
const Register takeMoney{0x466BC8769CF26A7A, "take player cash", {"i"}, '-', takeCash};

} // namespace
} // namespace sim
