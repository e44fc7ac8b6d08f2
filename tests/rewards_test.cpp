/*
 * Checks how reward weights turn into a table of 100 slots, how a drawn number picks an item from
 * that table, and how an item is handed to the player's inventory. The weights are written to a
 * file as text and loaded into the process-wide table file, and the generator is then built on the
 * script fibre, where it reads them. Draws come from a queue in the simulated game, so a number
 * has to be queued before the generator is built and again before each roll. Results are read back
 * from the slots, the log and the trace of host calls.
 */
#include "activity/loot_item.h"
#include "activity/rewards_generator.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "support/script_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using testing_support::ScriptTest;

namespace {

// Used to find host calls in the trace: this one for random draws, the next for adding an item.
constexpr std::uint64_t randomIntHash = 0xD53343AA4FB7DD28;
constexpr std::uint64_t addItemHash = 0xCB5D11F9508A928D;

// The four items in the order their signed hashes sort.
const char* const mapOrder[] = {"provision_silvertooth", "provision_gold_nugget", "provision_pebble",
                                "provision_goldtooth"};

std::uint32_t hashOf(const char* name) {
    return sim::joaat(name);
}

// Table keys and log lines write the hash as a signed decimal, so a hash with its top bit set
// comes out negative. The silver tooth is -1831669325, which is why it sorts ahead of the others.
std::string keyOf(const char* name) {
    return std::to_string(static_cast<std::int32_t>(hashOf(name)));
}

// A RewardsTable.dat with the given weight texts, in map order; nullptr leaves the line out.
std::string tableOf(const std::vector<const char*>& weights) {
    std::string text = "; test table\n";
    // Weights are matched to items by position, so the list may hold at most as many entries as
    // mapOrder.
    for (std::size_t n = 0; n < weights.size(); ++n)
        if (weights[n] != nullptr) text += keyOf(mapOrder[n]) + "=" + weights[n] + "\n";
    return text;
}

// Each item's run of slots, in table order: the table is contiguous runs in map order.
std::vector<std::pair<std::uint32_t, std::size_t>> runsOf(const rs::RewardsGenerator& rewards) {
    std::vector<std::pair<std::uint32_t, std::size_t>> runs;
    for (const rs::LootItem* item : rewards.slots()) {
        // An empty slot becomes an entry of its own with hash 0. expectedRuns makes no such entry,
        // so a hole in the table fails the comparison.
        if (item == nullptr) {
            runs.emplace_back(0, 1);
            continue;
        }
        // Only neighbours are merged. An item whose slots are split in two yields two entries,
        // which shows up as a mismatch even when its total is right.
        if (!runs.empty() && runs.back().first == item->itemHash)
            ++runs.back().second;
        else
            runs.emplace_back(item->itemHash, 1);
    }
    return runs;
}

// Items with no slots are left out, because runsOf can't see them: {34, 34, 32, 0} gives three
// pairs.
std::vector<std::pair<std::uint32_t, std::size_t>> expectedRuns(const std::vector<std::size_t>& counts) {
    std::vector<std::pair<std::uint32_t, std::size_t>> runs;
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts[n] > 0) runs.emplace_back(hashOf(mapOrder[n]), counts[n]);
    return runs;
}

class RewardsTest : public ScriptTest {
  protected:
    // Loads RewardsTable.dat from text and builds the generator on the script fibre; the first
    // draw takes firstDraw.
    std::unique_ptr<rs::RewardsGenerator> build(const std::string& table, std::int32_t firstDraw = 0) {
        loadTable(table);
        // The constructor itself draws once, so the number must be queued before it runs.
        random().push_back(firstDraw);
        std::unique_ptr<rs::RewardsGenerator> rewards;
        EXPECT_TRUE(runScript([&] { rewards = std::make_unique<rs::RewardsGenerator>(); }));
        // Null if construction did not finish, hence the ASSERT_TRUE on the result in the tests.
        return rewards;
    }

    void loadTable(const std::string& table) {
        startScriptGame();
        folder.write("RewardsTable.dat", table);
        // The generator takes no table argument; it picks up whatever this shared slot holds, so
        // the file is replaced and loaded before a generator is built.
        auto& file = rs::processObjects().rewardsTableFile;
        file = std::make_unique<rs::DictDataFile>(rs::dataFilePath("RewardsTable.dat"));
        ASSERT_TRUE(file->load());
    }

    std::deque<std::int32_t>& random() {
        startScriptGame();
        return game->state<sim::CoreState>().scriptedRandom;
    }

    // Queues one number and lets one roll use it up. The result stays 0, which is no item's hash
    // here, if the script never assigns it.
    std::uint32_t roll(rs::RewardsGenerator& rewards, std::int32_t draw) {
        random().push_back(draw);
        std::uint32_t result = 0;
        EXPECT_TRUE(runScript([&] { result = rewards.rollNextReward(); }));
        return result;
    }

    std::vector<std::string> generatorLines() const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start, so it works as a prefix test. The
        // "setting next reward" line is dropped because every successful construction writes one.
        for (const auto& m : folder.logMessages())
            if (m.rfind("RewardsGenerator: ", 0) == 0 &&
                m.rfind("RewardsGenerator: setting next reward: ", 0) != 0)
                out.push_back(m);
        return out;
    }
};

TEST_F(RewardsTest, BuildsTheFourItemsFromHostHashes) {
    auto rewards = build("");
    ASSERT_TRUE(rewards);
    struct Expected {
        const char* item;
        const char* model;
        const char* hold;
    };
    const Expected items[] = {
        {"provision_gold_nugget", "p_goldnugget01x", "PINCH_ROD@D3_H25_InspectZ_HOLD"},
        {"provision_goldtooth", "s_inv_goldtooth01x", "PINCH_ROD@D2-5_H19_InspectZ_HOLD"},
        {"provision_silvertooth", "s_inv_silvertooth01x", "PINCH_ROD@D2-5_H19_InspectZ_HOLD"},
        {"provision_pebble", "P_PEBBLE01X", "PINCH_ROD@D3_H25_InspectZ_HOLD"},
    };
    ASSERT_EQ(rewards->items().size(), 4u);
    for (const Expected& e : items) {
        SCOPED_TRACE(e.item);
        const rs::LootItem* item = rewards->findItem(hashOf(e.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemHash, hashOf(e.item));
        EXPECT_EQ(item->model, hashOf(e.model));
        EXPECT_EQ(item->holdState, hashOf(e.hold));
        // With no texture given, the feed shows the item's own hash.
        EXPECT_EQ(item->feedTexture, item->itemHash);
        EXPECT_TRUE(item->isComplete());
    }
    // Ascending signed hash order.
    std::vector<std::uint32_t> order;
    for (const auto& [key, item] : rewards->items())
        order.push_back(item->itemHash);
    // The slot runs and the columns of SlotCase rely on this order.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{hashOf(mapOrder[0]), hashOf(mapOrder[1]),
                                                 hashOf(mapOrder[2]), hashOf(mapOrder[3])}));
    EXPECT_EQ(rewards->findItem(hashOf("provision_gold_bar")), nullptr);
    EXPECT_EQ(rewards->findItem(0), nullptr);
}

struct SlotCase {
    const char* what;
    std::vector<const char*> weights; // map order; nullptr: no line
    std::vector<std::size_t> counts;  // slots per item, map order
    std::vector<std::string> repairs; // RewardsGenerator lines expected besides "setting next reward"
};

// Shares are rounded up in map order and the last ones take what is left: 1,1,1,0 is 33.3 each,
// giving 34, 34 and 32. The case 30,70 pins 31 and 69, so a change to exact integer rounding,
// which gives 30 and 70, would fail it. In 3,-3 a plain sum would be 0 and set off the fallback;
// the negative weight is zeroed first, so the total is 3 and the first item gets all 100 slots.
TEST_F(RewardsTest, SlotTableFollowsTheWeights) {
    const std::string silver = keyOf(mapOrder[0]);
    const std::string nugget = keyOf(mapOrder[1]);
    const std::string allOnes =
        "RewardsGenerator: no reward has a weight above 0, every reward gets the weight 1";
    const SlotCase cases[] = {
        {"no lines", {nullptr, nullptr, nullptr, nullptr}, {25, 25, 25, 25}, {}},
        {"all 1", {"1", "1", "1", "1"}, {25, 25, 25, 25}, {}},
        {"1,1,1,0", {"1", "1", "1", "0"}, {34, 34, 32, 0}, {}},
        {"30,70,0,0 rounds 30 up", {"30", "70", "0", "0"}, {31, 69, 0, 0}, {}},
        {"one item only", {"0", "0", "0", "5"}, {0, 0, 0, 100}, {}},
        {"shipped weights", {"22", "8", "58", "12"}, {22, 8, 58, 12}, {}},
        {"missing line counts 1", {"3", nullptr, "0", "0"}, {75, 25, 0, 0}, {}},
        {"huge weights do not overflow",
         {"2147483647", "2147483647", "2147483647", "2147483647"},
         {25, 25, 25, 25},
         {}},
        {"negative counts as 0",
         {"-5", "1", "1", "1"},
         {0, 34, 34, 32},
         {"RewardsGenerator: weight -5 of reward " + silver + " is negative, counted as 0"}},
        {"all 0 falls back to 1 each", {"0", "0", "0", "0"}, {25, 25, 25, 25}, {allOnes}},
        {"negative and 0 fall back to 1 each",
         {"-1", "0", "0", "0"},
         {25, 25, 25, 25},
         {"RewardsGenerator: weight -1 of reward " + silver + " is negative, counted as 0", allOnes}},
        {"a negative weight that cancels a positive one",
         {"3", "-3", "0", "0"},
         {100, 0, 0, 0},
         {"RewardsGenerator: weight -3 of reward " + nugget + " is negative, counted as 0"}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the log is emptied to keep the lines of earlier cases out
        // of generatorLines.
        folder.write("Log.log", "");
        auto rewards = build(tableOf(c.weights));
        ASSERT_TRUE(rewards);
        EXPECT_EQ(runsOf(*rewards), expectedRuns(c.counts));
        EXPECT_EQ(generatorLines(), c.repairs);
    }
}

TEST_F(RewardsTest, DefaultTableDrawsEachItemInItsQuarter) {
    auto rewards = build("");
    ASSERT_TRUE(rewards);
    // Both edges of each run of 25: 0 and 24 still give the first item, 25 the second.
    const std::pair<std::int32_t, const char*> draws[] = {
        {0, mapOrder[0]},  {24, mapOrder[0]}, {25, mapOrder[1]}, {49, mapOrder[1]},
        {50, mapOrder[2]}, {74, mapOrder[2]}, {75, mapOrder[3]}, {99, mapOrder[3]},
    };
    for (const auto& [draw, name] : draws) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(roll(*rewards, draw), hashOf(name));
        EXPECT_EQ(rewards->nextReward(), hashOf(name));
    }
    // Every draw asked the host for 0..100.
    for (const sim::TraceEntry* call : game->callsTo(randomIntHash))
        EXPECT_EQ(call->args, (std::vector<std::uint64_t>{0, 100}));
}

TEST_F(RewardsTest, ConstructionDrawsTheFirstReward) {
    // Slots 50 to 74 belong to the third item, so 60 lands on the pebble.
    auto rewards = build("", 60);
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->nextReward(), hashOf("provision_pebble"));
    EXPECT_TRUE(logHas("RewardsGenerator: setting next reward: " + keyOf("provision_pebble")));
    EXPECT_EQ(game->callsTo(randomIntHash).size(), 1u);
}

TEST_F(RewardsTest, WeightZeroIsNeverDrawn) {
    auto rewards = build(tableOf({"1", "1", "1", "0"}));
    ASSERT_TRUE(rewards);
    // Goes through all 100 slots, since a single one left to the last item would be enough to hand
    // it out.
    for (std::int32_t draw = 0; draw < 100; ++draw)
        EXPECT_NE(roll(*rewards, draw), hashOf("provision_goldtooth")) << draw;
}

TEST_F(RewardsTest, DrawOutsideTheTableIsKeptInside) {
    auto rewards = build("");
    ASSERT_TRUE(rewards);
    // Draws past either end are clamped to the nearest slot: 100 and 1000 use slot 99, negative
    // ones slot 0.
    EXPECT_EQ(roll(*rewards, 100), hashOf(mapOrder[3]));
    EXPECT_EQ(roll(*rewards, 1000), hashOf(mapOrder[3]));
    EXPECT_EQ(roll(*rewards, -1), hashOf(mapOrder[0]));
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(roll(*rewards, -2147483647 - 1), hashOf(mapOrder[0]));
}

TEST_F(RewardsTest, SetNextRewardAcceptsOnlyKnownItems) {
    auto rewards = build("", 30); // gold nugget
    ASSERT_TRUE(rewards);
    const std::uint32_t nugget = hashOf("provision_gold_nugget");
    ASSERT_EQ(rewards->nextReward(), nugget);
    const int linesBefore = logCount("");

    // A refused item must leave both the pending reward and the log as they were.
    EXPECT_FALSE(rewards->setNextReward(hashOf("provision_gold_bar")));
    EXPECT_FALSE(rewards->setNextReward(0));
    EXPECT_EQ(rewards->nextReward(), nugget);
    EXPECT_EQ(logCount(""), linesBefore);

    const std::uint32_t silver = hashOf("provision_silvertooth");
    EXPECT_TRUE(rewards->setNextReward(silver));
    EXPECT_EQ(rewards->nextReward(), silver);
    EXPECT_EQ(folder.logMessages().back(), "RewardsGenerator: setting next reward: -1831669325");
}

TEST_F(RewardsTest, NonNumericWeightFailsConstruction) {
    loadTable(keyOf("provision_pebble") + "=lots\n");
    std::string error;
    EXPECT_TRUE(runScript([&] {
        // Caught inside the script function, so the exception does not leave the fibre and the
        // text can be compared afterwards.
        try {
            rs::RewardsGenerator rewards;
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
    }));
    // This is the wording of Microsoft's standard library; other libraries word it differently.
    EXPECT_EQ(error, "invalid stoi argument");
}

TEST(RewardSlotCountsTest, PositiveTotalsAlwaysFillTheWholeTable) {
    // Rounding every share up leaves no slot empty; the generator's tail repair is only a safety net.
    for (int a = 0; a <= 12; ++a)
        for (int b = 0; b <= 12; ++b)
            for (int c = 0; c <= 12; ++c)
                for (int d = 0; d <= 12; ++d) {
                    // With no positive weight the counts are all 0 and could not add up to 100;
                    // that case is checked after the loops.
                    if (a + b + c + d == 0) continue;
                    const auto counts = rs::rewardSlotCounts({a, b, c, d});
                    std::size_t total = 0;
                    for (std::size_t n = 0; n < counts.size(); ++n) {
                        total += counts[n];
                        const int w = n == 0 ? a : n == 1 ? b : n == 2 ? c : d;
                        if (w == 0) {
                            ASSERT_EQ(counts[n], 0u);
                        }
                    }
                    ASSERT_EQ(total, 100u) << a << "," << b << "," << c << "," << d;
                }
    // The function leaves an all-zero set at 0. Falling back to 1 each is the generator's part, as
    // the slot table test shows.
    EXPECT_EQ(rs::rewardSlotCounts({0, 0}), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(rs::rewardSlotCounts({-4, 0}), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(rs::rewardSlotCounts({-4, 1}), (std::vector<std::size_t>{0, 100}));
}

class LootItemTest : public ScriptTest {
  protected:
    sim::InventoryState& inventory() {
        // A repeated call keeps the running game, so tests can read the inventory again after a
        // give and see its effect.
        startScriptGame();
        return game->state<sim::InventoryState>();
    }
    std::uint32_t give(const rs::LootItem& item, std::int32_t count) {
        // A start value that is neither success nor an expected error, so a give that never ran is
        // not taken for the 0 of success.
        std::uint32_t result = 12345;
        EXPECT_TRUE(runScript([&] { result = item.give(count); }));
        return result;
    }
};

TEST_F(LootItemTest, GiveAddsToThePlayersInventoryWithAFeed) {
    const std::uint32_t nugget = hashOf("provision_gold_nugget");
    const rs::LootItem item(nugget, hashOf("p_goldnugget01x"), hashOf("PINCH_ROD@D3_H25_InspectZ_HOLD"));
    // Called only to start the game, which give does not do itself.
    inventory();
    EXPECT_EQ(give(item, 2), 0u);
    EXPECT_EQ(inventory().playerCount(nugget), 2);
    ASSERT_EQ(inventory().feed.size(), 1u);
    EXPECT_EQ(inventory().feed[0].itemHash, nugget);
    EXPECT_EQ(inventory().feed[0].textureHash, nugget);
    EXPECT_EQ(inventory().feed[0].textureDictionary, "inventory_items");
}

// A count of 0, a negative count and an item hash of 0 each return before the host is asked. The
// result is 0, the same as for success, so a caller cannot tell the two apart by it.
TEST_F(LootItemTest, GiveWithNothingToAddAttemptsNothing) {
    const std::uint32_t nugget = hashOf("provision_gold_nugget");
    const rs::LootItem item(nugget, 1, 2);
    const rs::LootItem noItem(0, 1, 2);
    inventory();
    EXPECT_EQ(give(item, 0), 0u);
    EXPECT_EQ(give(item, -1), 0u);
    EXPECT_EQ(give(noItem, 1), 0u);
    EXPECT_TRUE(game->callsTo(addItemHash).empty());
    EXPECT_TRUE(inventory().itemChanges.empty());
    EXPECT_TRUE(inventory().feed.empty());
}

TEST_F(LootItemTest, RefusedGiveReturnsTheErrorHash) {
    const std::uint32_t tooth = hashOf("provision_goldtooth");
    const rs::LootItem item(tooth, 1, 2);
    // No room for this item makes the host refuse it, and give passes on the reason as a non-zero
    // hash.
    inventory().capacity[tooth] = 0;
    EXPECT_EQ(give(item, 1), hashOf("ERROR_ITEM_CANNOT_BE_ADDED"));
    EXPECT_EQ(inventory().playerCount(tooth), 0);
}

// The optional fourth argument replaces the item hash as feed texture. An item is complete only
// when its item, model and hold hashes are all non-zero.
TEST(LootItemFieldsTest, FeedTextureAndCompleteness) {
    EXPECT_EQ(rs::LootItem(7, 8, 9).feedTexture, 7u);
    EXPECT_EQ(rs::LootItem(7, 8, 9, 11).feedTexture, 11u);
    EXPECT_TRUE(rs::LootItem(7, 8, 9).isComplete());
    EXPECT_FALSE(rs::LootItem(0, 8, 9).isComplete());
    EXPECT_FALSE(rs::LootItem(7, 0, 9).isComplete());
    EXPECT_FALSE(rs::LootItem(7, 8, 0).isComplete());
}

} // namespace
