/*
 * Turns the game's state into timed lines of text by comparing it, on each call of observe, with
 * what the previous call left behind. Lists that grow, such as messages and feed entries, are
 * followed with a cursor into each, while prompts and blips are compared with a stored copy of the
 * last frame. All lines pass through add, which makes their times relative to the first
 * observation. Within one call the lines are grouped by kind, so their order there is not the
 * order in which things happened.
 */
#include "sim/seen_log.h"

#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/player_record.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"

#include <cstdio>

namespace sim {

namespace {

// The controls a prompt may name, as the player reads them off the button symbol.
std::string controlName(std::uint32_t control) {
    // A hash cannot be turned back into its name, so the known names are hashed and compared; any
    // other control is shown as its hexadecimal hash.
    static const char* const names[] = {
        "INPUT_CONTEXT_X",      "INPUT_CONTEXT_A",  "INPUT_CONTEXT_B",  "INPUT_CONTEXT_Y",
        "INPUT_CONTEXT_ACTION", "INPUT_CONTEXT_LT", "INPUT_CONTEXT_RT", "INPUT_INTERACT_OPTION1",
    };
    for (const char* name : names)
        if (joaat(name) == control) return name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", control);
    return buf;
}

std::string promptText(const Prompts::FrameView& view, const Prompts::Shown& p) {
    std::string text = "prompt    ";
    if (const std::string* title = p.group != 0 ? view.title(p.group) : nullptr)
        if (!title->empty()) text += *title + ": ";
    return text + p.label + " [" + controlName(p.control) + "]";
}

} // namespace

std::string SeenLog::formatTime(std::uint32_t ms) {
    char buf[24];
    // Fractions are cut off, not rounded: 83456 ms gives 01:23.45. Minutes run on past 59, so one
    // hour is 60:00.00.
    std::snprintf(buf, sizeof buf, "%02u:%02u.%02u", ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10);
    return buf;
}

std::string SeenLog::formatLine(const Line& line) {
    return formatTime(line.clockMs) + "  " + line.text;
}

std::string SeenLog::text() const {
    std::string out;
    for (const Line& l : lines)
        out += formatLine(l) + '\n';
    return out;
}

void SeenLog::add(std::uint32_t clockMs, std::string text) {
    // Callers pass the raw game clock; the origin is subtracted here and nowhere else.
    lines.push_back({clockMs - originMs_, std::move(text)});
}

void SeenLog::observe(Game& game) {
    const std::uint32_t now = game.clockMs();
    // The origin must be set before the first add, so that the first lines read 00:00.00.
    if (!started_) {
        started_ = true;
        originMs_ = now;
    }
    const auto& records = game.state<PlayerRecord>().entries;
    // The cursor stays at the end of the list between calls, so several entries from one frame are
    // all logged, and none twice.
    for (; records_ < records.size(); ++records_)
        add(now, "player    " + records[records_].text);
    const Screen& screen = game.state<Screen>();
    for (; messages_ < screen.messages.size(); ++messages_)
        add(now, "message   " + screen.messages[messages_].text);
    for (; helps_ < screen.helps.size(); ++helps_)
        add(now, "help      " + screen.helps[helps_].text);
    const InventoryState& inventory = game.state<InventoryState>();
    for (; feed_ < inventory.feed.size(); ++feed_)
        add(now, "feed      " + inventory.feed[feed_].describe());
    for (; itemChanges_ < inventory.itemChanges.size(); ++itemChanges_) {
        const InventoryState::ItemChange& change = inventory.itemChanges[itemChanges_];
        // Changes to other inventories are skipped for good, as the loop still moves the cursor
        // past them.
        if (change.inventory != InventoryState::playerInventory) continue;
        const std::string item = itemDisplayName(change.itemHash);
        // The total is read now, not when the change happened: two changes of +1 from zero within
        // one frame both say "now 2". A negative count brings its own sign.
        if (!change.done)
            add(now, "inventory " + item + " refused");
        else
            add(now, "inventory " + std::string(change.count >= 0 ? "+" : "") + std::to_string(change.count) +
                         " " + item + ", now " + std::to_string(inventory.playerCount(change.itemHash)));
    }
    observePrompts(game, now);
    observeBlips(game, now);
}

void SeenLog::observePrompts(Game& game, std::uint32_t now) {
    const Prompts::FrameView& view = game.state<Prompts>().lastFrame();
    std::map<PromptKey, bool> seen;
    // Prompts sharing label and control merge into one entry, enabled if at least one of them is.
    for (const Prompts::Shown& p : view.prompts)
        if (p.onScreen) seen[{p.label, p.control}] |= p.enabled;
    const auto name = [](const PromptKey& key) { return key.first + " [" + controlName(key.second) + "]"; };
    for (const auto& [key, enabled] : prompts_)
        if (seen.find(key) == seen.end()) add(now, "prompt    " + name(key) + " gone");
    // Walks the frame's prompts rather than the merged map, to keep their order and to have the
    // group at hand for the title.
    for (const Prompts::Shown& p : view.prompts) {
        if (!p.onScreen) continue;
        const PromptKey key{p.label, p.control};
        const bool enabled = seen[key];
        auto before = prompts_.find(key);
        if (before == prompts_.end()) {
            add(now, promptText(view, p) + (enabled ? "" : " (disabled)"));
            prompts_[key] = enabled; // once, however many prompts show it
        } else if (before->second != enabled) {
            add(now, "prompt    " + name(key) + (enabled ? " enabled" : " disabled"));
            before->second = enabled;
        }
    }
    // Prompts no longer on screen drop out here, so one that returns later is logged as new.
    prompts_ = std::move(seen);
}

void SeenLog::observeBlips(Game& game, std::uint32_t now) {
    const MapState& map = game.state<MapState>();
    for (const auto& [handle, blip] : map.blips) {
        char at[64];
        std::snprintf(at, sizeof at, " at %.1f, %.1f", static_cast<double>(blip.position.x),
                      static_cast<double>(blip.position.y));
        auto before = blips_.find(handle);
        // A blip that only moves adds no line, but its stored place is refreshed below, so the
        // removal line tells where it was last.
        if (before == blips_.end() || before->second.name != blip.name) {
            const std::string name = blip.name.empty() ? "(no name)" : "\"" + blip.name + "\"";
            add(now, "blip      " + name + (before == blips_.end() ? " appears" : " renamed") + at);
        }
        blips_[handle] = {blip.name, at};
    }
    for (auto it = blips_.begin(); it != blips_.end();) {
        if (map.blips.find(it->first) != map.blips.end()) {
            ++it;
            continue;
        }
        add(now, "blip      \"" + it->second.name + "\" removed" + it->second.at);
        it = blips_.erase(it);
    }
}

} // namespace sim
