/*
 * Builds readable text from what the simulated game has recorded: a timeline of events and a list
 * of map blips. The timeline gathers entries from separate lists, each with its clock time, sorts
 * them together and prints the times relative to a computed start.
 */
#include "tools/session_report.h"

#include "sim/event_state.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/screen_state.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tool {

namespace {

std::string clock(std::uint32_t ms, std::uint32_t startMs) {
    char buf[32];
    // With ms 90000 and startMs 6544, t is 83456, which prints as 1:23.456.
    const std::uint32_t t = ms - startMs;
    std::snprintf(buf, sizeof buf, "%4u:%02u.%03u", t / 60000, (t / 1000) % 60, t % 1000);
    return buf;
}

} // namespace

std::string sessionReport(sim::Game& game) {
    struct Line {
        std::uint32_t ms;
        std::string text;
    };
    std::vector<Line> lines;
    for (const auto& m : game.state<sim::Screen>().messages)
        lines.push_back({m.clockMs, "message   " + m.text});
    for (const auto& h : game.state<sim::Screen>().helps)
        lines.push_back({h.clockMs, "help      " + h.text + "  (" + std::to_string(h.durationMs) + " ms)"});
    for (const auto& n : game.state<sim::InventoryState>().feed)
        lines.push_back({n.clockMs, "feed      " + n.describe()});
    for (const auto& t : game.state<sim::Transitions>().made)
        lines.push_back({t.clockMs, std::string("screen    ") + (t.fadeOut ? "fades out" : "fades in")});
    // Stable, so entries with the same time keep the order they were gathered in: messages, helps,
    // feed, screen.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.ms < b.ms; });

    // The start is the clock less the time of the frames played: 50000 ms after 600 frames of 16
    // ms gives 40400. The min holds it at 0 when the frames' time exceeds the clock.
    const std::uint32_t start =
        game.clockMs() - std::min(game.clockMs(), game.frameNumber() * game.frameMs());
    std::string out;
    for (const Line& l : lines)
        out += clock(l.ms, start) + "  " + l.text + '\n';
    return out;
}

std::string blipReport(sim::Game& game) {
    std::string out;
    for (const auto& [handle, blip] : game.state<sim::MapState>().blips) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "  blip %-24s at %.1f, %.1f, %.1f\n",
                      blip.name.empty() ? "(no name)" : ("\"" + blip.name + "\"").c_str(), blip.position.x,
                      blip.position.y, blip.position.z);
        out += buf;
    }
    return out.empty() ? "  (none)\n" : out;
}

} // namespace tool
