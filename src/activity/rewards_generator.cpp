#include "activity/rewards_generator.h"

#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rs {

std::vector<std::size_t> rewardSlotCounts(const std::vector<std::int32_t>& weights) {
    std::int64_t total = 0; // four 32-bit weights may not fit a 32-bit sum
    for (const std::int32_t w : weights)
        total += std::max(w, 0);
    if (total <= 0) return std::vector<std::size_t>(weights.size(), 0);
    std::vector<std::size_t> counts;
    counts.reserve(weights.size());
    std::size_t start = 0;
    for (const std::int32_t weight : weights) {
        // Single precision on purpose: existing tables were tuned to its rounding (30 of 100
        // takes 31 slots).
        const float share = static_cast<float>(std::max(weight, 0)) / static_cast<float>(total);
        const float x = share * 100.0f;
        const auto count = static_cast<std::size_t>(std::ceil(x));
        const std::size_t end = std::min(start + count, RewardsGenerator::slotCount);
        counts.push_back(end > start ? end - start : 0);
        start += count;
    }
    return counts;
}

RewardsGenerator::RewardsGenerator() {
    for (const RewardItemNames& names : rewardItems)
        addItem(names.item, names.model, names.holdState);
    buildSlots();
    rollNextReward();
}

void RewardsGenerator::addItem(const char* itemName, const char* modelName, const char* holdStateName) {
    auto item = std::make_unique<LootItem>(hashName(itemName), hashName(modelName), hashName(holdStateName));
    const auto key = static_cast<std::int32_t>(item->itemHash);
    items_.insert_or_assign(key, std::move(item)); // an equal hash replaces the earlier item
}

void RewardsGenerator::buildSlots() {
    std::vector<const LootItem*> order;
    std::vector<std::int32_t> weights;
    std::int64_t total = 0;
    for (const auto& [key, item] : items_) {
        const std::string name = std::to_string(key);
        std::int32_t w = rewardsTableFile().getInt(name, 1);
        if (w < 0) {
            LogFile::write("RewardsGenerator: weight " + std::to_string(w) + " of reward " + name +
                           " is negative, counted as 0");
            w = 0;
        }
        order.push_back(item.get());
        weights.push_back(w);
        total += w;
    }
    // Every draw must find an item: a table without any weight falls back to the defaults.
    if (total == 0) {
        LogFile::write("RewardsGenerator: no reward has a weight above 0, every reward gets the weight 1");
        std::fill(weights.begin(), weights.end(), 1);
    }

    const std::vector<std::size_t> counts = rewardSlotCounts(weights);
    std::size_t next = 0;
    for (std::size_t n = 0; n < order.size(); ++n)
        for (std::size_t k = 0; k < counts[n]; ++k)
            slots_[next++] = order[n];

    // Rounding up covers the table whenever the total is above 0; should it ever fall short,
    // the last item with a slot takes the rest rather than leave a draw without an item.
    if (next > 0 && next < slotCount) {
        const LootItem* last = slots_[next - 1];
        LogFile::write("RewardsGenerator: " + std::to_string(slotCount - next) +
                       " empty slots given to reward " +
                       std::to_string(static_cast<std::int32_t>(last->itemHash)));
        std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(next), slots_.end(), last);
    }
}

const LootItem* RewardsGenerator::findItem(std::uint32_t itemHash) const {
    const auto it = items_.find(static_cast<std::int32_t>(itemHash));
    return it == items_.end() ? nullptr : it->second.get();
}

std::uint32_t RewardsGenerator::rollNextReward() {
    // The host's range excludes its upper end; a value outside the table is kept inside anyway.
    const std::int32_t drawn = randomInt(0, 100);
    const std::int32_t index = std::clamp(drawn, 0, static_cast<std::int32_t>(slotCount) - 1);
    setNextReward(slots_[static_cast<std::size_t>(index)]->itemHash);
    return nextReward_;
}

bool RewardsGenerator::setNextReward(std::uint32_t itemHash) {
    const LootItem* item = findItem(itemHash);
    if (item == nullptr) return false;
    nextReward_ = itemHash;
    LogFile::write("RewardsGenerator: setting next reward: " +
                   std::to_string(static_cast<std::int32_t>(itemHash)));
    return true;
}

} // namespace rs
