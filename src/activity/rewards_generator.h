// Decides every find of the gold pan in advance: four built-in items, drawn through a table of
// 100 slots weighted by RewardsTable.dat.
#pragma once

#include "activity/loot_item.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace rs {

// The slots each weight takes, in order: ceil(weight / total * 100) in single precision, the
// later ones cut where the table ends. Negative weights count as 0; no slots when the total is 0.
std::vector<std::size_t> rewardSlotCounts(const std::vector<std::int32_t>& weights);

// The built-in items: the inventory item, the model shown in the hand and its hold state.
struct RewardItemNames {
    const char* item;
    const char* model;
    const char* holdState;
};
inline constexpr RewardItemNames rewardItems[] = {
    {"provision_gold_nugget", "p_goldnugget01x", "PINCH_ROD@D3_H25_InspectZ_HOLD"},
    {"provision_goldtooth", "s_inv_goldtooth01x", "PINCH_ROD@D2-5_H19_InspectZ_HOLD"},
    {"provision_silvertooth", "s_inv_silvertooth01x", "PINCH_ROD@D2-5_H19_InspectZ_HOLD"},
    {"provision_pebble", "P_PEBBLE01X", "PINCH_ROD@D3_H25_InspectZ_HOLD"},
};

class RewardsGenerator {
  public:
    static constexpr std::size_t slotCount = 100;
    // Keyed by the item hash read as signed: that order decides which slots each item gets.
    using Items = std::map<std::int32_t, std::unique_ptr<LootItem>>;
    using Slots = std::array<const LootItem*, slotCount>;

    // Builds the items and the slot table and draws the first reward. Host calls: run on the
    // script fibre, after the data files have loaded. A non-numeric weight throws.
    RewardsGenerator();
    RewardsGenerator(const RewardsGenerator&) = delete;
    RewardsGenerator& operator=(const RewardsGenerator&) = delete;
    // The slots point at the items, which stay where they are when the map moves.
    RewardsGenerator(RewardsGenerator&&) = default;
    RewardsGenerator& operator=(RewardsGenerator&&) = default;

    // The item hash of the next find.
    std::uint32_t nextReward() const { return nextReward_; }
    // nullptr when no item has that hash.
    const LootItem* findItem(std::uint32_t itemHash) const;
    // Draws a slot, makes its item the next reward and returns it.
    std::uint32_t rollNextReward();
    // False, and nothing changes, when no item has that hash.
    bool setNextReward(std::uint32_t itemHash);

    const Items& items() const { return items_; }
    const Slots& slots() const { return slots_; }

  private:
    void addItem(const char* itemName, const char* modelName, const char* holdStateName);
    void buildSlots();

    Items items_;
    Slots slots_{};
    std::uint32_t nextReward_ = 0;
};

} // namespace rs
