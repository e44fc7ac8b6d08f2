// A find whose object the game cannot make (its model never loads, the host answers 0): the batch
// ends, the find is paid with its feed line, nothing is left in the world, and panning goes on.
#include "activity/gold_pan_interaction.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "plugin/process_objects.h"
#include "sim/faults.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "sim/player_record.h"
#include "support/activity_fixture.h"
#include "support/host_call_fixture.h"

using testing_support::ActivityTest;
using testing_support::CaseName;

namespace {

constexpr std::uint64_t createObjectOp = 0x509D5878EB39E842;
constexpr std::uint64_t holdUpOp = 0x72F52AA2D2B172CC;

// Each row switches on one fault: either the model is never ready, or the host answers the
// creation with handle 0.
struct NoObjectCase {
    const char* name;
    bool modelNeverLoads;
    bool hostAnswersZero;
};

class FindWithoutObjectTest : public ActivityTest, public ::testing::WithParamInterface<NoObjectCase> {
  protected:
    void SetUp() override {
        start();
        readyToPan(11);
    }
    std::int32_t panState() { return manager().panInteraction()->state(); }
};

// Plays one batch up to the find with one of the faults in place, checks that the player is paid
// and nothing is left behind, then waits for the next batch to prove that panning is not stuck.
TEST_P(FindWithoutObjectTest, IsPaidAndPanningGoesOn) {
    const std::uint32_t nugget = sim::joaat("provision_gold_nugget");
    // Fixes the find in advance, so that the test knows which item to count and which model to
    // withhold.
    rs::processObjects().rewards->setNextReward(nugget);
    if (GetParam().modelNeverLoads)
        world().assets.configure(sim::AssetKind::Model, "p_goldnugget01x", sim::AssetRule::never());
    ASSERT_TRUE(complete(testing_support::pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_TRUE(runUntil([&] { return logHas("GoldPanInteraction: pan object attached to player"); }));
    // Set only once the pan is attached. Set earlier, the zero could hit the pan's own object
    // instead of the find's.
    if (GetParam().hostAnswersZero) sim::faults(*game).force(sim::FaultKind::ZeroHandle, 1);
    // Taken with the pan already in the world. The later check allows fewer entities, since the
    // pan may be gone by then, but not one more.
    const std::size_t objectsBefore = world().entities.size();
    auto& input = game->state<sim::Input>();
    input.hold(std::string_view("INPUT_CONTEXT_A"));
    ASSERT_TRUE(runUntil([&] { return logHas("GoldPanInteraction: sweep complete"); }, 30000));
    input.release(std::string_view("INPUT_CONTEXT_A"));
    ASSERT_TRUE(runUntil([&] { return logHas("GoldPanInteraction: find shown without its object"); }, 10000));

    // Paid once, with its feed line, without the player confirming anything.
    const auto& inventory = game->state<sim::InventoryState>();
    ASSERT_TRUE(runUntil([&] { return inventory.playerCount(nugget) == 1; }, 3000));
    // The log prints the hash as a signed number, so a hash of 0x80000000 or more appears
    // negative. The cast gives the same text.
    EXPECT_EQ(logCount("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: " +
                       std::to_string(static_cast<std::int32_t>(nugget))),
              1);
    EXPECT_FALSE(inventory.feed.empty());
    EXPECT_TRUE(game->callsTo(holdUpOp).empty()) << "nothing to hold up";
    EXPECT_LE(world().entities.size(), objectsBefore) << "no object made or left";

    // The next batch comes as after any find.
    ASSERT_TRUE(
        runUntil([&] { return logCount("GoldPanInteraction: pan object attached to player") == 2; }, 30000));
    EXPECT_EQ(panState(), rs::GoldPanInteraction::Sweeping);
    // Runs on into the next batch, where a late second payment for the same find would raise the
    // count to 2.
    game->runFor(3000);
    EXPECT_EQ(inventory.playerCount(nugget), 1) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Faults, FindWithoutObjectTest,
                         ::testing::Values(NoObjectCase{"ModelNeverLoads", true, false},
                                           NoObjectCase{"HostAnswersZero", false, true}),
                         CaseName{});

} // namespace
