/*
 * Compares the slots each find holds in the built reward table with the share its weight asks for.
 * It first gathers one row per known reward, then writes the rows as text, and last adds warnings:
 * those the plug-in's log gives away, then the shares that are off. The text is the return value,
 * while the warnings go into the findings passed in.
 */
#include "tools/check_steps.h"

#include <cmath>
#include <cstdio>

namespace tool {

namespace {

const RewardItem* itemOf(std::uint32_t hash) {
    // Keys are signed decimals, so the hash is cast before the comparison: 4294967295 is looked up
    // as "-1".
    for (const RewardItem& item : rewardItems())
        if (rewardKey(item.name) == std::to_string(static_cast<std::int32_t>(hash))) return &item;
    return nullptr;
}

// The log line of the plug-in that holds text, empty when none.
std::string logged(const std::vector<std::string>& log, std::string_view text) {
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos) return line;
    return {};
}

} // namespace

std::string checkRewardOdds(Findings& findings, const CheckedFile& file, const TracedDataFile& table,
                            const rs::RewardsGenerator& rewards, const std::vector<std::string>& log) {
    struct Odds {
        const RewardItem* item;
        std::string key;
        std::int32_t weight;
        std::size_t slots;
    };
    std::vector<Odds> odds; // in the table's order: by signed hash
    std::int64_t total = 0;
    for (const auto& [key, item] : rewards.items()) {
        const RewardItem* known = itemOf(item->itemHash);
        if (known == nullptr) continue;
        const std::string name = std::to_string(key);
        const std::int32_t weight = table.getInt(name, 1);
        std::size_t slots = 0;
        // A slot points at the item object itself, so comparing addresses counts the slots this
        // reward holds.
        for (const rs::LootItem* slot : rewards.slots())
            slots += slot == item.get() ? 1 : 0;
        odds.push_back({known, name, weight, slots});
        // A negative weight adds nothing: 5, -2 and 3 make 8.
        total += std::max(weight, 0);
    }

    std::string out = "reward odds (slots out of 100, in the order they fill the table):\n";
    for (const Odds& o : odds) {
        char row[160];
        // The bar has one mark for every two slots, rounded up: 5 slots draw 3 marks.
        std::snprintf(row, sizeof row, "  %-22s weight %-6d %3zu/100  %s%s\n", o.item->name, o.weight,
                      o.slots, std::string((o.slots + 1) / 2, '#').c_str(),
                      lineOf(file, o.key) == 0 ? "  (no line: weight 1)" : "");
        out += row;
    }

    for (const Odds& o : odds) {
        // The search text holds both weight and key, so a row matches only the log line about
        // itself.
        const std::string negative =
            logged(log, "weight " + std::to_string(o.weight) + " of reward " + o.key);
        if (!negative.empty()) {
            findings
                .warning(file.name, lineOf(file, o.key),
                         "the weight of " + std::string(o.item->name) +
                             " is negative: the plug-in counts it as 0")
                .notes.push_back("the plug-in logs: " + negative);
        }
    }
    const std::string allZero = logged(log, "no reward has a weight above 0");
    if (!allZero.empty()) {
        findings
            .warning(file.name, 0,
                     "no find has a weight above 0: the plug-in repairs the table by giving every find the "
                     "weight 1")
            .notes.push_back("the plug-in logs: " + allZero);
        // Every find now counts with weight 1, so shares worked out from the file's weights would
        // not describe this table.
        return out;
    }
    const std::string leftOver = logged(log, "empty slots given to reward");
    if (!leftOver.empty())
        findings
            .warning(file.name, 0,
                     "the weights leave slots of the table empty: the plug-in gives them to the last find")
            .notes.push_back("the plug-in logs: " + leftOver);
    // The total is the divisor below, so it has to be above 0.
    if (total <= 0) return out;
    for (const Odds& o : odds) {
        const double share = 100.0 * std::max(o.weight, 0) / static_cast<double>(total);
        // Rounding to whole slots is no finding: weights 1 and 2 ask for 33.3 and 66.7, and 34 and
        // 66 slots are both within 1.
        if (std::fabs(share - static_cast<double>(o.slots)) < 1.0) continue;
        char message[240];
        std::snprintf(
            message, sizeof message,
            "%s gets %zu of the 100 slots for a share of %.1f%% (the weights add up to %lld): %s",
            o.item->name, o.slots, share, static_cast<long long>(total),
            static_cast<double>(o.slots) > share
                ? "each share is rounded up to whole slots"
                : "the finds before it in the table take their shares rounded up and leave it less");
        findings.warning(file.name, lineOf(file, o.key), message);
    }
    return out;
}

} // namespace tool
