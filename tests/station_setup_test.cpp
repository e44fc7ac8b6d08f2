// Setting up a station: the start prompt near a spot, its reach, what blocks it and the tutorial
// shown then, and the create event the manager acts on in its next update.
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "sim/core_state.h"
#include "sim/player_conditions.h"
#include "support/activity_fixture.h"
#include "support/host_call_fixture.h"

#include <cmath>

using testing_support::ActivityTest;
using testing_support::CaseName;
using testing_support::createStationLabel;

namespace {

constexpr std::uint64_t postEventOp = 0x5AE99C571D5BBE5D;
constexpr std::uint64_t eventDataOp = 0x57EC5FA4D4D6AFCA;

class StartProspectingTest : public ActivityTest {
  protected:
    void SetUp() override { start(); }
};

struct ReachCase {
    const char* name;
    float offsetX; // from spot 11's stand, whose x (1201) makes 3.0 exact
    bool offered;
};

class StartPromptReachTest : public StartProspectingTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(StartPromptReachTest, OfferedWithinThreeMetresOfTheStand) {
    const Position stand = standOf(11);
    ASSERT_EQ(stand.x, 1201.0f);
    placePlayer(Position{stand.x + GetParam().offsetX, stand.y, stand.z});
    game->runFrames(3);
    EXPECT_EQ(onScreen(createStationLabel), GetParam().offered ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StartPromptReachTest,
    testing::Values(ReachCase{"AtTheStand", 0.0f, true}, ReachCase{"ExactlyThreeMetres", 3.0f, true},
                    ReachCase{"JustBeyondThreeMetres", std::nextafter(1204.0f, 2000.0f) - 1201.0f, false},
                    ReachCase{"FarAway", 40.0f, false}),
    CaseName{});

TEST_F(StartProspectingTest, CompletingThePromptPostsOneEventTheManagerBuildsOnInItsNextUpdate) {
    placePlayer(standOf(11));
    ASSERT_TRUE(complete(createStationLabel, "INPUT_CONTEXT_X", 700));
    ASSERT_TRUE(runUntil([&] { return logHas("GoldStandInterface: station creation successfully"); }));
    game->runFor(2000);

    const auto posts = game->callsTo(postEventOp);
    ASSERT_EQ(posts.size(), 1u) << "the latched prompt completes once per hold";
    const auto reads = game->callsTo(eventDataOp);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0]->frame, posts[0]->frame + 1);
    EXPECT_EQ(logCount("RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: 11"), 1);
    EXPECT_EQ(station().location()->id, 11);
    EXPECT_EQ(onScreen(createStationLabel), 0) << "hidden while a station stands";
}

TEST_F(StartProspectingTest, WithAStationStandingThePromptStaysHiddenAtAnotherSpot) {
    buildStation(4);
    // Every other spot lies beyond 250 m: the frame that finds the player at spot 5 still has the
    // station when the interaction runs, and removes it only at its end.
    placePlayer(standOf(5));
    game->runFrames(1);
    EXPECT_EQ(onScreen(createStationLabel), 0);
    EXPECT_TRUE(logHas("RillstoneManager: gold stand abandoned, cleaning up"));
    game->runFrames(2);
    EXPECT_EQ(onScreen(createStationLabel), 2);
}

struct BlockCase {
    const char* name;
    std::int32_t busyLevel;
    bool indexBlocked;
};

class StartBlockedTest : public StartProspectingTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(StartBlockedTest, NoPromptAndTheNearbyTutorialOncePerStretchWithoutAStation) {
    auto& conditions = game->state<sim::PlayerConditions>();
    conditions.busyLevel = GetParam().busyLevel;
    conditions.indexBlocked = GetParam().indexBlocked;
    placePlayer(standOf(11));
    game->runFor(2000);
    EXPECT_EQ(onScreen(createStationLabel), 0);
    EXPECT_EQ(logCount("Tutorials: triggered: activity_nearby"), 1) << "first blocked frame only";

    // Unblocked, a station stands a while and goes; blocked again, the tutorial comes back.
    conditions.busyLevel = 0;
    conditions.indexBlocked = false;
    buildStation(11);
    placePlayer(standOf(12)); // walked away: the station goes
    game->runFrames(2);
    ASSERT_FALSE(stationStands());
    placePlayer(standOf(11));
    conditions.busyLevel = GetParam().busyLevel;
    conditions.indexBlocked = GetParam().indexBlocked;
    game->state<sim::CoreState>().scriptedRandom = {5}; // a seen tutorial's draw: shown again
    game->runFor(2000);
    EXPECT_EQ(logCount("Tutorials: triggered: activity_nearby"), 2);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StartBlockedTest,
                         testing::Values(BlockCase{"BusyLevelAboveZero", 1, false},
                                         BlockCase{"PlayerIndexBlocked", 0, true}),
                         CaseName{});

TEST_F(StartProspectingTest, ABusyLevelOfZeroOrBelowDoesNotBlock) {
    game->state<sim::PlayerConditions>().busyLevel = -3;
    placePlayer(standOf(11));
    game->runFrames(3);
    EXPECT_EQ(onScreen(createStationLabel), 2);
    EXPECT_FALSE(logHas("Tutorials: triggered: activity_nearby"));
}

} // namespace
