// Host strings, drawn text, help messages and message lines.
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/screen_state.h"

#include <cstring>

namespace sim {

// Makes host strings, keeps them under handles, and turns them into text for drawn text, help
// messages and message lines. makeString stores an entry in HostStrings, and resolve later turns a
// handle back into plain text. Help and message operations resolve at once, whereas drawn text
// keeps the handle until the frame is presented. Colour, scale and centring sit in Screen as the
// current style, so they must be set before the draw call they are meant for. A message line needs
// its text, step and show operations in that order.
const char* itemDisplayName(std::uint32_t itemHash) {
    struct Item {
        const char* name;
        const char* display;
    };
    static const Item items[] = {
        {"provision_gold_nugget", "Gold Nugget"},
        {"provision_goldtooth", "Gold Tooth"},
        {"provision_silvertooth", "Silver Tooth"},
        {"provision_pebble", "Pebble"},
    };
    // Names are hashed with joaat at each lookup and compared with the wanted hash. A hash that
    // matches none still gives real text, so callers need no null check.
    for (const Item& item : items)
        if (joaat(item.name) == itemHash) return item.display;
    return "Unknown Item";
}

std::string HostStrings::resolve(Game& game, std::uint64_t handle) const {
    auto it = entries.find(handle);
    if (it == entries.end()) {
        game.violation("unknown host string handle");
        return {};
    }
    // The text is worked out on each call, so a literal's pointer must still be valid when its
    // handle is resolved, not just when it was made.
    const Entry& e = it->second;
    switch (e.kind) {
    case Kind::Literal:
        return e.pointer ? std::string(e.pointer) : std::string();
    case Kind::Colour:
        // A colour string gives just the text of the string it wraps, with no mark of the colour.
        // That string may itself be a colour string, so this can recurse.
        return resolve(game, e.inner);
    case Kind::Cash: {
        // The sign is dropped before the split: -1234 becomes 1234 and prints as $12.34. The
        // two-digit padding makes 5 cents $0.05.
        const std::int32_t cents = e.cents < 0 ? -e.cents : e.cents;
        char buf[32];
        std::snprintf(buf, sizeof buf, "$%d.%02d", cents / 100, cents % 100);
        return buf;
    }
    case Kind::ItemName:
        return itemDisplayName(e.itemHash);
    }
    return {};
}

namespace {

// One operation makes every kind of host string; its first argument says which.
void makeString(Call& c) {
    auto& strings = c.game.state<HostStrings>();
    const std::int32_t kind = c.i(0);
    HostStrings::Entry e;
    // The count includes the kind itself, and both must match a form. Kind 0 needs this most: with
    // three arguments it stores an entry, with two it answers a text pointer.
    if (kind == 10 && c.count == 3) {
        if (c.s(1) == nullptr || std::strcmp(c.s(1), "LITERAL_STRING") != 0)
            return c.game.violation("literal string without \"LITERAL_STRING\"");
        e.kind = HostStrings::Kind::Literal;
        // Just the pointer is kept. A null one is accepted here and resolves to empty text.
        e.pointer = c.s(2);
        c.note(std::string("literal \"") + (e.pointer ? e.pointer : "(null)") + "\"");
    } else if (kind == 42 && c.count == 4) {
        if (c.s(1) == nullptr || std::strcmp(c.s(1), "COLOR_STRING") != 0)
            return c.game.violation("colour string without \"COLOR_STRING\"");
        // The inner handle has to be known already, so strings are built from the inside out:
        // first the literal, then the colour string around it.
        if (strings.entries.count(c.raw(3)) == 0)
            return c.game.violation("colour string around an unknown string");
        e.kind = HostStrings::Kind::Colour;
        e.inner = c.raw(3);
        c.note("colour string");
    } else if (kind == 2 && c.count == 3) {
        if (c.s(1) == nullptr || std::strcmp(c.s(1), "CASH_STRING") != 0)
            return c.game.violation("cash string without \"CASH_STRING\"");
        e.kind = HostStrings::Kind::Cash;
        e.cents = c.i(2);
        c.note("cash " + std::to_string(e.cents) + " cents");
    } else if (kind == 0 && c.count == 3) {
        if (c.i(2) != 30) c.game.violation("item name text with a third argument other than 30");
        e.kind = HostStrings::Kind::ItemName;
        e.itemHash = c.u(1);
        c.note(std::string("item name ") + itemDisplayName(e.itemHash));
    } else if (kind == 0 && c.count == 2) {
        // This form answers the display name itself, as a text pointer.
        const char* name = itemDisplayName(c.u(1));
        c.note(std::string("item display name ") + name);
        // The result is the address of static text, not a handle: nothing is added to the entries.
        // It stays valid for the whole run, so it can serve as the text of a literal string.
        return c.ret64(reinterpret_cast<std::uintptr_t>(name));
    } else {
        return c.game.violation("host string of an unknown kind " + std::to_string(kind));
    }
    // Only the forms that filled in an entry get here; the script receives the handle under which
    // resolve will find it.
    c.ret64(strings.add(e));
}

const Register hostString{0xFA925AC00EB830B9, "make host string", {"iv", "ivv", "ivvv"}, 'v', makeString};

const Register textColour{0x16FA5CE47F184F1E, "text colour", {"iiii"}, '-', [](Call& c) {
                              Screen& s = c.game.state<Screen>();
                              s.red = c.i(0), s.green = c.i(1), s.blue = c.i(2), s.alpha = c.i(3);
                          }};

const Register textScale{0xA1253A3C870B6843, "text scale", {"ff"}, '-', [](Call& c) {
                             Screen& s = c.game.state<Screen>();
                             s.scaleX = c.f(0), s.scaleY = c.f(1);
                         }};

const Register textCentre{
    0xBE5261939FBECB8C, "text centre", {"b"}, '-', [](Call& c) { c.game.state<Screen>().centred = c.b(0); }};

const Register drawText{0x16794E044C9EFB58, "draw text", {"vff"}, '-', [](Call& c) {
                            Screen& s = c.game.state<Screen>();
                            Screen::Drawn d;
                            // The style is copied into the record, so changing colour or scale
                            // after this call leaves texts already queued as they were.
                            d.frame = c.game.frameNumber();
                            d.handle = c.raw(0);
                            d.x = c.f(1), d.y = c.f(2);
                            d.red = s.red, d.green = s.green, d.blue = s.blue, d.alpha = s.alpha;
                            d.centred = s.centred;
                            d.scaleX = s.scaleX, d.scaleY = s.scaleY;
                            // An unknown handle is caught at the call that used it, and the text
                            // is not queued for presentText.
                            if (c.game.state<HostStrings>().entries.count(d.handle) == 0)
                                return c.game.violation("draw text with an unknown host string");
                            s.drawnThisFrame.push_back(d);
                        }};

const Register showHelp{0x049D5C615BD38BAD, "show help message", {"ppi"}, '-', [](Call& c) {
                            const auto* durationBlock = c.ptr<const std::uint8_t>(0);
                            const auto* textBlock = c.ptr<const std::uint8_t>(1);
                            if (!durationBlock || !textBlock)
                                return c.game.violation("help message without blocks");
                            Screen::Help h;
                            // The blocks are raw bytes, so fields are copied out with memcpy
                            // rather than read through a cast pointer, which avoids alignment and
                            // aliasing trouble.
                            std::memcpy(&h.durationMs, durationBlock, sizeof h.durationMs);
                            std::uint32_t first = 0;
                            std::memcpy(&first, textBlock, sizeof first);
                            std::uint64_t handle = 0;
                            // The handle takes bytes 8 to 15 of the text block, so the block must
                            // be at least 16 bytes long.
                            std::memcpy(&handle, textBlock + 8, sizeof handle);
                            h.text = c.game.state<HostStrings>().resolve(c.game, handle);
                            h.frame = c.game.frameNumber();
                            h.clockMs = c.game.clockMs();
                            c.note("help \"" + h.text + "\" for " + std::to_string(h.durationMs) + " ms");
                            c.game.state<Screen>().helps.push_back(std::move(h));
                        }};

const Register messageText{0xFA233F8FE190514C, "message text", {"v"}, '-', [](Call& c) {
                               Screen& s = c.game.state<Screen>();
                               s.pendingMessage = c.game.state<HostStrings>().resolve(c.game, c.raw(0));
                               // messageStep goes 0, 1, 2 and back to 0. Setting a text restarts
                               // at 1 from any state, replacing a pending message that was never
                               // shown.
                               s.messageStep = 1;
                           }};

const Register messageStep{0xE9990552DEC71600, "message step", {""}, '-', [](Call& c) {
                               Screen& s = c.game.state<Screen>();
                               if (s.messageStep != 1)
                                   return c.game.violation("message step without its text");
                               s.messageStep = 2;
                           }};

const Register messageShow{
    0xDFF0D417277B41F8, "message show", {""}, '-', [](Call& c) {
        Screen& s = c.game.state<Screen>();
        if (s.messageStep != 2) return c.game.violation("message shown out of order");
        // Back to 0, so showing again needs a new text and step first.
        s.messageStep = 0;
        c.note("message \"" + s.pendingMessage + "\"");
        s.messages.push_back({c.game.frameNumber(), c.game.clockMs(), s.pendingMessage});
    }};

// Presenting a frame: the drawn texts are read now, when the game draws them.
const FrameSystem presentText{FramePhase::Present, 10, [](Game& g) {
                                  // Handles are resolved before the swap, so drawnLastFrame holds
                                  // finished text. The swap hands the older list back to
                                  // drawnThisFrame, and clearing it leaves an empty queue for the
                                  // next frame.
                                  Screen& s = g.state<Screen>();
                                  auto& strings = g.state<HostStrings>();
                                  for (Screen::Drawn& d : s.drawnThisFrame)
                                      d.text = strings.resolve(g, d.handle);
                                  s.drawnTotal += s.drawnThisFrame.size();
                                  s.drawnLastFrame.swap(s.drawnThisFrame);
                                  s.drawnThisFrame.clear();
                              }};

} // namespace
} // namespace sim
