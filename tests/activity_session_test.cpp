// A whole prospecting session in the simulated game, played through the plug-in's own prompts and
// judged only by what the player saw, the log and the inventory: a station set up, the bucket
// filled and poured, five batches panned and confirmed, the finds paid (pebbles excepted) with
// their feed lines, the cradle washed out, and the station removed once the player has walked off.
#include "sim/core_state.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "sim/player_motion.h"
#include "sim/player_record.h"
#include "sim/water_state.h"
#include "support/activity_fixture.h"

#include <map>
#include <string>

using namespace testing_support;

namespace {

class ActivitySessionTest : public ActivityTest {
  protected:
    void SetUp() override { start(); }

    void press(const char* control) { game->state<sim::Input>().press(std::string_view(control)); }
    void hold(const char* control, std::uint32_t ms) {
        game->state<sim::Input>().hold(std::string_view(control), ms);
    }
    int records(const std::string& text) {
        int n = 0;
        for (const auto& e : game->state<sim::PlayerRecord>().entries)
            n += e.text == text;
        return n;
    }
    int recordsStartingWith(const std::string& prefix) {
        int n = 0;
        for (const auto& e : game->state<sim::PlayerRecord>().entries)
            n += e.text.rfind(prefix, 0) == 0;
        return n;
    }
    // The reward ids of the paid events, in order.
    std::vector<std::int32_t> rewardIds() {
        const std::string prefix = "RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: ";
        std::vector<std::int32_t> ids;
        for (const std::string& line : folder.logMessages())
            if (line.rfind(prefix, 0) == 0) ids.push_back(std::stoi(line.substr(prefix.size())));
        return ids;
    }
    std::uint32_t inHandWeapon() { return playerPed().weapon; }
    // The nearest scenario point: where the bucket can be picked up.
    Position bucketPointNear(const Position& p) {
        Position best{};
        float bestD = 1e9f;
        for (const auto& [handle, point] : map().scenarioPoints) {
            const float dx = point.position.x - p.x, dy = point.position.y - p.y;
            if (dx * dx + dy * dy < bestD) {
                bestD = dx * dx + dy * dy;
                best = point.position;
            }
        }
        return best;
    }
    Position propsetObject(const char* model) {
        for (const auto& [handle, set] : world().propsets)
            for (std::int32_t e : world().propsetObjects(handle, sim::joaat(model)))
                return world().positionOf(*world().find(e));
        return Position{};
    }
};

TEST_F(ActivitySessionTest, FromSetUpToWashedOutAndWalkingAway) {
    const Position stand = standOf(10);
    world().terrain.setFlat(stand.z);

    // The start prompt at the spot.
    world().placePlayerOnGround(stand.x + 1.0f, stand.y, 0.0f);
    ASSERT_TRUE(runUntil([&] { return onScreen(createStationLabel) == 2; }, 3000));
    hold("INPUT_CONTEXT_X", 700);
    ASSERT_TRUE(runUntil([&] { return logHas("GoldStandInterface: station creation successfully"); }, 15000));
    ASSERT_TRUE(runUntil([&] { return logHas("Tutorials: triggered: how_to_1"); }, 3000));

    // The bucket: picked up, filled in good water, carried back and poured.
    placePlayer(bucketPointNear(stand));
    ASSERT_TRUE(runUntil([&] { return onScreen(pickUpLabel) == 2; }, 3000));
    game->runFrames(1);
    press("INPUT_CONTEXT_X");
    ASSERT_TRUE(runUntil([&] { return records("the bucket is in hand") == 1; }, 5000));
    const auto good = game->state<sim::Rivers>().goodWaterNear(stand);
    ASSERT_TRUE(good.has_value());
    world().placePlayerOnGround(good->x, good->y, 0.0f);
    ASSERT_TRUE(runUntil([&] { return onScreen(fillLabel) == 2; }, 3000));
    hold("INPUT_CONTEXT_ACTION", 700);
    ASSERT_TRUE(runUntil([&] { return records("ends WORLD_HUMAN_BUCKET_FILL") == 1; }, 10000));
    const Position cradle = propsetObject("p_goldcradlestand01x");
    placePlayer(Position{cradle.x + 1.0f, cradle.y, cradle.z});
    ASSERT_TRUE(runUntil([&] { return onScreen(pourLabel) == 2; }, 3000));
    hold("INPUT_CONTEXT_ACTION", 700);
    ASSERT_TRUE(runUntil([&] { return records("finishes the task sequence") == 1; }, 15000));
    ASSERT_TRUE(runUntil([&] { return logHas("Tutorials: triggered: how_to_3"); }, 3000));

    // Set down away from the cradle, then the pan.
    placePlayer(Position{cradle.x + 3.0f, cradle.y, cradle.z});
    ASSERT_TRUE(runUntil([&] { return onScreen(dropLabel) == 2; }, 3000));
    game->runFrames(1);
    press("INPUT_CONTEXT_B");
    ASSERT_TRUE(runUntil([&] { return records("the bucket is put down") == 1; }, 5000));
    const Position pan = propsetObject("p_cs_miningpan01x");
    placePlayer(Position{pan.x + 1.0f, pan.y, stand.z});
    ASSERT_TRUE(runUntil([&] { return onScreen(pickUpLabel) == 2; }, 3000));
    game->runFrames(1);
    press("INPUT_CONTEXT_X");

    const auto& inventory = game->state<sim::InventoryState>();
    for (int batch = 1; batch <= 5; ++batch) {
        SCOPED_TRACE(batch);
        ASSERT_TRUE(runUntil([&] { return onScreen(sweepLabel) == 2; }, 20000));
        hold("INPUT_CONTEXT_A", 21000);
        ASSERT_TRUE(runUntil([&] { return recordsStartingWith("holds up ") == batch; }, 30000));
        game->runFrames(2);
        press("INPUT_CONTEXT_B");
        ASSERT_TRUE(runUntil([&] { return static_cast<int>(rewardIds().size()) == batch; }, 3000));
    }
    ASSERT_TRUE(runUntil([&] { return logHas("Tutorials: triggered: out_of_material"); }, 5000));
    game->runFor(3000);
    EXPECT_EQ(logCount("GoldPanInteraction: sweep complete"), 5);
    EXPECT_EQ(rewardIds().size(), 5u) << "each find paid once";

    // Every find but a pebble is in the inventory with its feed line.
    std::map<std::uint32_t, int> paid;
    for (const std::int32_t id : rewardIds())
        if (static_cast<std::uint32_t>(id) != sim::joaat("provision_pebble"))
            ++paid[static_cast<std::uint32_t>(id)];
    int itemFeeds = 0;
    for (const auto& n : inventory.feed)
        itemFeeds += n.kind == sim::InventoryState::Notification::Kind::Item;
    int paidCount = 0;
    for (const auto& [item, count] : paid) {
        EXPECT_EQ(inventory.playerCount(item), count) << item;
        paidCount += count;
    }
    EXPECT_EQ(itemFeeds, paidCount);
    EXPECT_GT(paidCount, 0) << "the session pays something";
    EXPECT_EQ(records("puts the find away (activity ended)"), 5) << "each confirmed with the leave control";

    // Walking away: beyond 250 m the station is removed.
    world().placePlayerOnGround(stand.x, stand.y + 260.0f, 0.0f);
    game->runFrames(3);
    EXPECT_EQ(logCount("RillstoneManager: gold stand abandoned, cleaning up"), 1);
    EXPECT_TRUE(world().propsets.empty());
}

} // namespace
