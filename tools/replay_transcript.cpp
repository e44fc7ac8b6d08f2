/*
 * Rebuilds what was on the player's screen from the host calls of a replay. onCall keeps tables of
 * strings, prompts and blips by handle and gathers the frame's messages and shown prompt groups.
 * onFrameEnd then has present compare those tables with what was shown before and append a line
 * for each difference. A string must have been made before a call uses its handle, and the calls
 * of a frame must come before its end.
 */
#include "tools/replay_transcript.h"

#include "host/seam.h"
#include "sim/core_state.h"
#include "sim/screen_state.h"

#include <cstdio>
#include <cstring>

namespace tool {

namespace {

// The operations whose calls show something, as the simulated game's table names them.
constexpr std::uint64_t makeHostString = 0xFA925AC00EB830B9;
constexpr std::uint64_t showHelp = 0x049D5C615BD38BAD;
constexpr std::uint64_t messageText = 0xFA233F8FE190514C;
constexpr std::uint64_t messageShow = 0xDFF0D417277B41F8;
constexpr std::uint64_t promptBegin = 0x04F97DE45A519419;
constexpr std::uint64_t promptControl = 0xB5352B7494A08258;
constexpr std::uint64_t promptLabel = 0x5DD02A8318420DD7;
constexpr std::uint64_t promptGroup = 0x2F11D3A254169EA4;
constexpr std::uint64_t promptEnd = 0xF7AA2696A22AD8B9;
constexpr std::uint64_t promptEnabled = 0x8A0FB4D03A630D21;
constexpr std::uint64_t promptVisible = 0x71215ACCFDE075EE;
constexpr std::uint64_t promptDelete = 0x00EDE88D4D13CF59;
constexpr std::uint64_t promptGroupShown = 0xC65A45D4453C2627;
constexpr std::uint64_t blipAtCoords = 0x554D9D53F696D002;
constexpr std::uint64_t blipOnEntity = 0x23F74C2FDA6E7C61;
constexpr std::uint64_t blipName = 0x9CB1A1623062F402;
constexpr std::uint64_t removeBlip = 0xF2C3C9DA47AAA54A;
// The simulated game's frame: a longer wait spans frames in which no prompt group is shown.
constexpr std::uint32_t gameFrameMs = 20;

// Finds the name by hashing each candidate and comparing. A control outside the table is shown as
// its hash in eight hex digits.
std::string controlName(std::uint32_t control) {
    static const char* const names[] = {
        "INPUT_CONTEXT_X",      "INPUT_CONTEXT_A",  "INPUT_CONTEXT_B",  "INPUT_CONTEXT_Y",
        "INPUT_CONTEXT_ACTION", "INPUT_CONTEXT_LT", "INPUT_CONTEXT_RT", "INPUT_INTERACT_OPTION1",
    };
    for (const char* name : names)
        if (sim::joaat(name) == control) return name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", control);
    return buf;
}

// Null when the call has no such argument or the slot is not text. The pointer leads into the
// caller's memory, so callers copy the text during the call.
const char* textArg(const ReplayHost::CallSeen& c, std::size_t k) {
    if (k >= c.shape->argCount || c.shape->kinds[k] != rs::host::SlotKind::Text) return nullptr;
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(c.slots[k]));
}

// Reads the low 32 bits as a signed number, so 0xFFFFFFFF gives -1. An argument the call does not
// have reads as 0.
std::int32_t intArg(const ReplayHost::CallSeen& c, std::size_t k) {
    return k < c.shape->argCount ? static_cast<std::int32_t>(static_cast<std::uint32_t>(c.slots[k])) : 0;
}

// The slot holds the float's bit pattern, so it is copied and not converted: 0x3F800000 gives 1.0.
float floatArg(const ReplayHost::CallSeen& c, std::size_t k) {
    float f = 0.0f;
    if (k >= c.shape->argCount) return f;
    const std::uint32_t bits = static_cast<std::uint32_t>(c.slots[k]);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint64_t answer(const ReplayHost::CallSeen& c) {
    return c.answer->result.empty() ? 0 : c.answer->result[0];
}

} // namespace

std::string ReplayTranscript::text(std::uint64_t handle) const {
    auto it = strings_.find(handle);
    return it == strings_.end() ? std::string() : it->second;
}

// Handles of new strings, prompts and blips come from the call's answer, while later calls name
// them in their arguments. `handle` is therefore the prompt, blip or group for those later calls
// and has no meaning for the others.
void ReplayTranscript::onCall(const ReplayHost::CallSeen& c) {
    const std::uint64_t h = c.hash;
    const std::int32_t handle = intArg(c, 0);
    if (h == makeHostString && c.shape->argCount >= 2) {
        const std::int32_t form = intArg(c, 0);
        std::string resolved;
        // The form decides which slot holds the text. Form 10 takes it from the third slot, and
        // form 42 copies that of a string made earlier. Forms without a case here store nothing,
        // and text() later gives an empty string for their handle.
        if (form == 10 && c.shape->argCount == 3) {
            if (const char* t = textArg(c, 2)) resolved = t;
        } else if (form == 42 && c.shape->argCount == 4) {
            resolved = text(c.slots[3]);
        } else if (form == 2 && c.shape->argCount == 3) {
            // The amount is shown without its sign: 1205 and -1205 both give "$12.05".
            const std::int32_t cents = intArg(c, 2) < 0 ? -intArg(c, 2) : intArg(c, 2);
            char buf[32];
            std::snprintf(buf, sizeof buf, "$%d.%02d", cents / 100, cents % 100);
            resolved = buf;
        } else if (form == 0 && c.shape->argCount == 3) {
            resolved = sim::itemDisplayName(static_cast<std::uint32_t>(c.slots[1]));
        } else {
            return;
        }
        strings_[answer(c)] = resolved;
    } else if (h == showHelp && c.shape->argCount >= 2) {
        const auto* block = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(c.slots[1]));
        if (block == nullptr) return;
        std::uint64_t string = 0;
        // The string's handle lies 8 bytes into the block; memcpy reads it without asking for
        // alignment.
        std::memcpy(&string, block + 8, sizeof string);
        helps_.push_back("help      " + text(string));
    } else if (h == messageText) {
        // Text and display are two calls, so the text waits here until a show call turns it into a
        // message.
        pendingMessage_ = text(c.slots[0]);
    } else if (h == messageShow) {
        messages_.push_back("message   " + pendingMessage_);
    } else if (h == promptBegin) {
        prompts_[static_cast<std::int32_t>(answer(c))] = Prompt{};
    } else if (auto it = prompts_.find(handle); it != prompts_.end()) {
        // The hash decides what changes, so an unrelated call whose first slot happens to equal a
        // prompt's handle alters nothing. Deleting erases the entry `p` refers to, so nothing may
        // use `p` after it.
        Prompt& p = it->second;
        if (h == promptControl)
            p.control = static_cast<std::uint32_t>(c.slots[1]);
        else if (h == promptLabel)
            p.label = text(c.slots[1]);
        else if (h == promptGroup)
            p.group = intArg(c, 1);
        else if (h == promptEnd)
            p.finished = true;
        else if (h == promptEnabled)
            p.enabled = (c.slots[1] & 0xFFFFFFFFu) != 0;
        else if (h == promptVisible)
            p.visible = (c.slots[1] & 0xFFFFFFFFu) != 0;
        else if (h == promptDelete)
            prompts_.erase(it);
    }
    // A fresh `if`, not another branch of the chain above: a group or blip can have the same
    // number as a prompt, and the prompt branch would then swallow the call.
    if (h == promptGroupShown) {
        groupsThisFrame_.emplace_back(handle, c.slots[1]);
    } else if (h == blipAtCoords && c.shape->argCount == 4) {
        char at[64];
        std::snprintf(at, sizeof at, " at %.1f, %.1f", static_cast<double>(floatArg(c, 1)),
                      static_cast<double>(floatArg(c, 2)));
        blips_[static_cast<std::int32_t>(answer(c))] = {"", at};
    } else if (h == blipOnEntity) {
        blips_[static_cast<std::int32_t>(answer(c))] = {"", " on an entity"};
    } else if (h == blipName) {
        if (auto it = blips_.find(handle); it != blips_.end()) it->second.name = text(c.slots[1]);
    } else if (h == removeBlip && c.slots[0] != 0) {
        std::int32_t blip = 0;
        // This call passes the address of the blip's handle, not the handle itself, so the number
        // is read through the pointer.
        std::memcpy(&blip, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.slots[0])),
                    sizeof blip);
        blips_.erase(blip);
    }
}

// With `groupsShown` false, prompts that belong to a group count as off the screen. Messages and
// helps are emptied at once, so a second pass for the same frame does not repeat them.
void ReplayTranscript::present(std::uint64_t frame, bool groupsShown) {
    const auto add = [&](std::string t) { lines.push_back({frame, std::move(t)}); };
    for (std::string& m : messages_)
        add(std::move(m));
    for (std::string& m : helps_)
        add(std::move(m));
    messages_.clear();
    helps_.clear();
    std::map<std::int32_t, std::string> titles;
    if (groupsShown)
        for (const auto& [group, title] : groupsThisFrame_)
            titles[group] = text(title);
    const auto onScreen = [&](const Prompt& p) {
        return p.finished && p.visible && (p.group == 0 || titles.count(p.group) != 0);
    };
    std::map<PromptKey, bool> seen;
    // Prompts with the same label and control count as one, enabled if at least one of them is.
    // Even a disabled one makes an entry, since the map starts it at false.
    for (const auto& [handle, p] : prompts_)
        if (onScreen(p)) seen[{p.label, p.control}] |= p.enabled;
    const auto name = [](const PromptKey& key) { return key.first + " [" + controlName(key.second) + "]"; };
    for (const auto& [key, enabled] : onScreen_)
        if (seen.find(key) == seen.end()) add("prompt    " + name(key) + " gone");
    // A working copy, updated as lines are added, so that two prompts sharing a key give one line
    // and not two.
    std::map<PromptKey, bool> before = onScreen_;
    for (const auto& [handle, p] : prompts_) {
        if (!onScreen(p)) continue;
        const PromptKey key{p.label, p.control};
        const bool enabled = seen[key];
        auto was = before.find(key);
        if (was == before.end()) {
            std::string line = "prompt    ";
            if (p.group != 0 && !titles[p.group].empty()) line += titles[p.group] + ": ";
            add(line + p.label + " [" + controlName(p.control) + "]" + (enabled ? "" : " (disabled)"));
            before[key] = enabled;
        } else if (was->second != enabled) {
            add("prompt    " + name(key) + (enabled ? " enabled" : " disabled"));
            was->second = enabled;
        }
    }
    onScreen_ = std::move(seen);
    // Compares names alone: a new position under the same handle is stored without a line. A blip
    // made and removed within one frame leaves no trace.
    for (const auto& [handle, blip] : blips_) {
        auto was = blipsShown_.find(handle);
        if (was == blipsShown_.end() || was->second.name != blip.name) {
            const std::string shown = blip.name.empty() ? "(no name)" : "\"" + blip.name + "\"";
            add("blip      " + shown + (was == blipsShown_.end() ? " appears" : " renamed") + blip.at);
        }
        blipsShown_[handle] = blip;
    }
    for (auto it = blipsShown_.begin(); it != blipsShown_.end();) {
        if (blips_.count(it->first) != 0) {
            ++it;
            continue;
        }
        add("blip      \"" + it->second.name + "\" removed" + it->second.at);
        it = blipsShown_.erase(it);
    }
}

// A wait of 20 ms is one pass. At 100 ms a second pass without groups follows, so grouped prompts
// are reported gone under the same frame number and appear again when their group is next shown.
// The groups are cleared after both passes and have to be shown anew each frame.
void ReplayTranscript::onFrameEnd(std::uint64_t frame, std::uint32_t waitMs) {
    present(frame, true);
    if (waitMs > gameFrameMs) present(frame, false);
    groupsThisFrame_.clear();
}

} // namespace tool
