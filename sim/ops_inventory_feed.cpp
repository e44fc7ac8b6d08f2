// Feed notifications: the cash change and the item transaction, read from the plug-in's two
// slot blocks and checked as strictly as the game's feed would need them.
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/screen_state.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace sim {

// Turns a post made of two memory blocks into a checked Notification and appends it to the feed.
// postFeed looks at one slot of each block to tell cash from item, passes both blocks to readCash
// or readItem, and stores the result only if the reader returned true. The helpers report a
// violation themselves, so a false or null coming back means it has been reported and the caller
// has only to return. Each reader finishes its checks before it writes to the notification.
std::string InventoryState::Notification::describe() const {
    if (kind == Kind::Cash) return std::string(gain ? "+" : "-") + text + " (" + colourName + ")";
    return text + " (" + colourName + ", " + sound + ")";
}

namespace {

constexpr std::uint32_t gainColour = 0x067FA8F3;
constexpr std::uint64_t cashTexture = 0x6D31416E;

// Blocks may sit anywhere in the plug-in's memory: read slots bytewise.
struct Block {
    // Points into the caller's memory and knows no length. The readers go up to slot 3 of the
    // duration block, and in the data block up to slot 8 for cash and slot 6 for an item.
    const unsigned char* base;
    std::uint64_t operator[](std::size_t k) const {
        std::uint64_t v = 0;
        // Slot k starts at byte 8 * k, so slot 3 is bytes 24 to 31. memcpy needs no alignment,
        // which a load through a 64-bit pointer would.
        std::memcpy(&v, base + 8 * k, sizeof v);
        return v;
    }
    // Drops the upper half: 0x00000001FFFFFFFF reads as -1. Where the upper half has to be 0, is32
    // must be asked as well.
    std::int32_t low(std::size_t k) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>((*this)[k]));
    }
    bool is32(std::size_t k) const { return ((*this)[k] >> 32) == 0; }
    // No string lives in the lowest 64 KiB on either platform: a small number there is no pointer.
    const char* text(std::size_t k) const {
        const std::uint64_t v = (*this)[k];
        return v < 0x10000 ? nullptr : reinterpret_cast<const char*>(static_cast<std::uintptr_t>(v));
    }
    // Null counts as different, since strcmp must not be given one.
    bool textIs(std::size_t k, const char* expected) const {
        const char* t = text(k);
        return t != nullptr && std::strcmp(t, expected) == 0;
    }
};

// Returns false so that a check can report and give up in a single return statement.
bool fail(Call& c, std::string why) {
    c.game.violation(std::move(why));
    return false;
}

// Null means a colour the feed does not know. The whole 64-bit slot is compared, so a known hash
// with stray upper bits is unknown too, and the readers lose nothing when they later narrow the
// slot to 32 bits.
const char* colourName(std::uint64_t slot) {
    if (slot == gainColour) return "gain colour";
    if (slot == joaat("COLOR_RED")) return "red";
    if (slot == joaat("COLOR_WHITE")) return "white";
    if (slot == joaat("COLOR_GREYMID")) return "greymid";
    return nullptr;
}

// The slots a block must leave at 0; the first that does not names the fault.
bool zeroSlots(Call& c, const Block& b, std::initializer_list<std::size_t> slots, const char* block) {
    for (std::size_t k : slots) {
        if (b[k] != 0) return fail(c, std::string(block) + " slot " + std::to_string(k) + " is not 0");
    }
    return true;
}

// Data slot 1 is a key into the host's strings, and the kind must match as well, so an amount text
// cannot pass for an item name. The result points into that table and is valid only while its
// entry stays there.
const HostStrings::Entry* textOf(Call& c, const Block& data, HostStrings::Kind kind, const char* what) {
    const auto& strings = c.game.state<HostStrings>().entries;
    auto it = strings.find(data[1]);
    if (it == strings.end() || it->second.kind != kind) {
        c.game.violation(std::string(what) + " notification whose data slot 1 is not " + what + " text");
        return nullptr;
    }
    return &it->second;
}

// Both tests are needed: 0x80000000 fits in 32 bits but reads as a negative time and fails the
// second.
bool durationOk(Call& c, const Block& duration, const char* what) {
    if (!duration.is32(0) || duration.low(0) <= 0)
        return fail(c, std::string(what) + " notification without a display time");
    return true;
}

// Slot 2 is not tested here, because postFeed chose this reader by its text.
bool readCash(Call& c, const Block& duration, const Block& data, InventoryState::Notification& n) {
    if (!durationOk(c, duration, "cash") || !zeroSlots(c, duration, {1, 2, 3}, "cash duration block") ||
        !zeroSlots(c, data, {0, 4, 6, 7}, "cash data block"))
        return false;
    const HostStrings::Entry* text = textOf(c, data, HostStrings::Kind::Cash, "cash");
    if (text == nullptr) return false;
    if (text->cents < 0) return fail(c, "cash notification with a negative amount text");
    if (data[8] != data[1]) return fail(c, "cash data slot 8 is not the amount text of slot 1");
    if (data[3] != cashTexture) return fail(c, "cash data slot 3 is not the texture 0x6D31416E");
    const char* colour = colourName(data[5]);
    // colourName also knows white and greymid, which belong to items, so the second test narrows
    // the choice to the two cash colours.
    if (colour == nullptr || (data[5] != gainColour && data[5] != joaat("COLOR_RED")))
        return fail(c, "cash notification in a colour other than the gain colour or red");
    n.kind = InventoryState::Notification::Kind::Cash;
    n.gain = data[5] == gainColour;
    // The amount text is never negative at this point, so the colour alone gives the direction:
    // 250 in red becomes -250.
    n.cents = n.gain ? text->cents : -text->cents;
    n.colour = static_cast<std::uint32_t>(data[5]);
    n.colourName = colour;
    n.durationMs = duration.low(0);
    n.textureDictionary = data.text(2);
    n.textureHash = static_cast<std::uint32_t>(data[3]);
    n.text = c.game.state<HostStrings>().resolve(c.game, data[1]);
    return true;
}

bool readItem(Call& c, const Block& duration, const Block& data, InventoryState::Notification& n) {
    if (!durationOk(c, duration, "item") || !zeroSlots(c, duration, {3}, "item duration block") ||
        !zeroSlots(c, data, {0, 6}, "item data block"))
        return false;
    // The sound decides between gain and loss, and the colour further down must agree with it:
    // white with the positive sound, greymid with the negative one.
    const bool positive = duration.textIs(2, "Transaction_Positive");
    if (!positive && !duration.textIs(2, "Transaction_Negative"))
        return fail(c, "item notification without a transaction sound");
    const HostStrings::Entry* text = textOf(c, data, HostStrings::Kind::ItemName, "item name");
    if (text == nullptr) return false;
    if (data.text(2) == nullptr) return fail(c, "item notification without a texture dictionary");
    if (!data.is32(3) || data[3] == 0) return fail(c, "item notification without a texture hash");
    if (data[4] != 1) return fail(c, "item data slot 4 is not 1");
    const std::uint64_t expectedColour = joaat(positive ? "COLOR_WHITE" : "COLOR_GREYMID");
    if (data[5] != expectedColour)
        return fail(c, std::string("item notification with ") + (positive ? "the gain" : "the loss") +
                           " sound in a colour other than " + (positive ? "white" : "greymid"));
    n.kind = InventoryState::Notification::Kind::Item;
    n.gain = positive;
    n.itemHash = text->itemHash;
    n.colour = static_cast<std::uint32_t>(data[5]);
    n.colourName = colourName(data[5]);
    // Neither text is null: postFeed matched slot 1 and the sound test above matched slot 2.
    n.soundSet = duration.text(1);
    n.sound = duration.text(2);
    n.durationMs = duration.low(0);
    n.textureDictionary = data.text(2);
    n.textureHash = static_cast<std::uint32_t>(data[3]);
    n.text = c.game.state<HostStrings>().resolve(c.game, data[1]);
    return true;
}

void postFeed(Call& c) {
    const auto* durationBase = c.ptr<const unsigned char>(0);
    const auto* dataBase = c.ptr<const unsigned char>(1);
    if (durationBase == nullptr || dataBase == nullptr)
        return c.game.violation("feed notification without blocks");
    if (c.i(2) != 1) return c.game.violation("feed notification with a last argument other than 1");
    const Block duration{durationBase};
    const Block data{dataBase};

    InventoryState::Notification n;
    n.frame = c.game.frameNumber();
    n.clockMs = c.game.clockMs();
    // Both kinds use the same post: the cash one names its texture dictionary, the item one its
    // sound set (read only when the slot is not one the cash notification leaves at 0).
    const bool cash = data.textIs(2, "ITEMTYPE_TEXTURES");
    if (!cash && !duration.textIs(1, "Transaction_Feed_Sounds"))
        return c.game.violation("feed notification that is neither a cash nor an item notification");
    // The reader has reported the reason already, so a rejected post is dropped here without
    // another word.
    if (!(cash ? readCash(c, duration, data, n) : readItem(c, duration, data, n))) return;
    c.note("feed: " + n.describe() + " for " + std::to_string(n.durationMs) + " ms");
    // Moved from last, after the note has used it.
    c.game.state<InventoryState>().feed.push_back(std::move(n));
}

const Register postNotification{0xB249EBCB30DD88E0, "post feed notification", {"ppi"}, '-', postFeed};

} // namespace
} // namespace sim
