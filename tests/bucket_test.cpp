// The bucket in the simulated game, played through its prompts: the pick-up's reach, the water
// depth that fills it and the tutorials around it, the pour, the set-down, a bucket knocked out of
// hand, a station that goes while the bucket is carried or picked up, and the host's small pools
// of scenario points and task sequences.
#include "activity/bucket_interaction.h"
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rillstone_manager.h"
#include "sim/core_state.h"
#include "sim/event_state.h"
#include "sim/faults.h"
#include "sim/input_state.h"
#include "sim/water_state.h"
#include "support/activity_fixture.h"
#include "support/host_call_fixture.h"

#include <algorithm>

using testing_support::ActivityTest;
using testing_support::CaseName;
using testing_support::dropLabel;
using testing_support::fillLabel;
using testing_support::pickUpLabel;
using testing_support::pourLabel;

namespace {

// Every test starts with a station already standing at spot 11 and an empty hand. The helpers
// bring the player to the usual starting points, the bucket in hand or a pool of known depth, by
// way of the real prompts and the simulated terrain.
class BucketTest : public ActivityTest {
  protected:
    void SetUp() override {
        start();
        buildStation(11);
    }

    // Ends with the bucket in the player's hand and two more frames run. The assertions return
    // from this helper alone, so a failure here is recorded but does not stop the test that called
    // it.
    void pickUpBucket() {
        placePlayer(bucketPointAt());
        ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
        ASSERT_TRUE(runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 5000));
        game->runFrames(2);
    }

    // Stood on a pool of exactly this depth, well away from the cradle.
    void standInWater(float depth) {
        const auto good = game->state<sim::Rivers>().goodWaterNear(station().standPosition());
        ASSERT_TRUE(good.has_value());
        // Pools from an earlier call are dropped first, so a test that calls this twice, with 0.9
        // and then 0.02, has the player stand in the second depth alone.
        world().terrain.water.clear();
        world().terrain.addWater(good->x, good->y, 1.0f, depth);
        world().placePlayerOnGround(good->x, good->y, 0.0f);
        game->runFrames(2);
    }

    std::int32_t bucketState() { return manager().bucketInteraction()->state(); }
    // A count rather than a yes or no, so that a test can tell a tutorial shown once from one
    // shown again.
    int triggered(const std::string& tutorial) { return logCount("Tutorials: triggered: " + tutorial); }
};

struct ReachCase {
    const char* name;
    // 1.5001221 is 1.5 plus 2^-13, which is one float step for coordinates between 1024 and 2048.
    float offsetX; // along x from the point; the spot's x makes 1.5 exact
    bool offered;
};

class BucketReachTest : public BucketTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(BucketReachTest, PickUpOfferedWithinOneAndAHalfMetresOfThePoint) {
    const Position point = bucketPointAt();
    placePlayer(Position{point.x + GetParam().offsetX, point.y, point.z});
    // Adding the offset to a large coordinate may round it. Without this check the edge cases
    // could slip to the other side of 1.5 and the test would judge a distance it did not mean to.
    ASSERT_EQ(playerPed().position.x - point.x, GetParam().offsetX) << "exact in single precision";
    game->runFrames(3);
    EXPECT_EQ(onScreen(pickUpLabel), GetParam().offered ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, BucketReachTest,
                         testing::Values(ReachCase{"AtThePoint", 0.0f, true},
                                         ReachCase{"ExactlyOneAndAHalf", 1.5f, true},
                                         ReachCase{"JustBeyond", 1.5001221f, false}),
                         CaseName{});

struct DepthCase {
    const char* name;
    float depth;
    int fillPrompt; // 0 hidden, 1 shown disabled, 2 shown enabled
};

class WaterDepthTest : public BucketTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(WaterDepthTest, TheFillPromptFollowsTheDepthWidenedToDouble) {
    pickUpBucket();
    standInWater(GetParam().depth);
    EXPECT_EQ(onScreen(fillLabel), GetParam().fillPrompt);
}

INSTANTIATE_TEST_SUITE_P(Bounds, WaterDepthTest,
                         testing::Values(DepthCase{"NearestFloatTo0_08", 0.0799999982f, 1},
                                         DepthCase{"Shallow0_1", 0.1f, 2}, DepthCase{"Deep0_5", 0.5f, 2},
                                         DepthCase{"NearestFloatTo0_6", 0.6000000238f, 1},
                                         DepthCase{"NoWater", 0.0f, 0}),
                         CaseName{});

TEST_F(BucketTest, FillingInGoodWaterFillsTheBucketAndTheFullBucketsFillPromptIsDisabled) {
    pickUpBucket();
    EXPECT_EQ(triggered("how_to_2"), 1) << "an empty bucket, an empty cradle";
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    // The level is already full here. The extra second, still in good water, gives the tutorial
    // time to appear if the fill itself had not marked it as seen.
    game->runFor(1000);
    EXPECT_EQ(onScreen(fillLabel), 1) << "a full bucket";
    EXPECT_EQ(triggered("bucket_is_full"), 0) << "set as seen by the fill itself";
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
}

TEST_F(BucketTest, AFullBucketInGoodWaterTriggersTheFullTutorialOnce) {
    pickUpBucket();
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    // The set-down is what makes the tutorial possible again: in the test above, the bucket that
    // has just been filled stays in hand and nothing is triggered. The second pick-up starts with
    // a full bucket, and two seconds in the water must still give one message, not one per frame.
    setBucketDown();
    pickUpBucket(); // full now, and the tutorial states reset by the set-down
    standInWater(0.34f);
    game->runFor(2000);
    EXPECT_EQ(onScreen(fillLabel), 1);
    EXPECT_EQ(triggered("bucket_is_full"), 1);
}

// The limit is bracketed: 2800 ms is still too short, and 700 ms more makes 3500 ms, past the
// three seconds. Another five seconds must add nothing. The second half uses water that is too
// shallow instead of too deep, so both wrong depths are covered and the count goes from 1 to 2.
TEST_F(BucketTest, TheWaterDepthTutorialAfterMoreThanThreeSecondsInWaterOfTheWrongDepth) {
    pickUpBucket();
    standInWater(0.9f);
    game->runFor(2800);
    EXPECT_EQ(triggered("water_depth"), 0);
    game->runFor(700);
    EXPECT_EQ(triggered("water_depth"), 1);
    game->runFor(5000);
    EXPECT_EQ(triggered("water_depth"), 1) << "once until the next set-down";

    setBucketDown();
    pickUpBucket();
    standInWater(0.02f);
    game->runFor(3500);
    EXPECT_EQ(triggered("water_depth"), 2) << "forced: shown again although seen";
}

TEST_F(BucketTest, FramesOutOfTheWaterNeitherRestartNorStopTheDepthTimer) {
    pickUpBucket();
    standInWater(0.9f);
    // Two seconds wet and 1.5 seconds dry make 3.5 seconds. A timer that restarted or paused on
    // land would have reached two seconds at most, so the message within the few frames after the
    // return shows that the dry time was counted.
    game->runFor(2000);
    placePlayer(standOf(11)); // on dry land
    game->runFor(1500);
    standInWater(0.9f);
    EXPECT_EQ(triggered("water_depth"), 1) << "the dry frames counted on";
}

TEST_F(BucketTest, PouringAFullBucketLoadsTheCradleAndThenNoPourIsOffered) {
    fetchAndPourWater();
    EXPECT_EQ(station().bucketLevel(), 0.0f);
    EXPECT_EQ(station().materialLevel(), 1.0f);
    EXPECT_TRUE(logHas("GoldStandInterface: material level updated: 0.000000 --> 1.000000"));
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
    game->runFor(500);
    EXPECT_EQ(onScreen(pourLabel), 0) << "an empty bucket is not poured";
    EXPECT_EQ(onScreen(dropLabel), 1) << "shown, disabled beside the cradle";
    // The pour's task sequence went back to the host's pool.
    EXPECT_EQ(tasks().opened, 1u);
    // One sequence opened and one cleared, with none left over: a sequence that stayed open would
    // use up a place in the pool with each pour.
    EXPECT_EQ(tasks().cleared, 1u);
    EXPECT_TRUE(tasks().sequences.empty());
}

TEST_F(BucketTest, APourThatNeverEndsIsEndedAfterItsTimeOutAndLoadsTheCradle) {
    pickUpBucket();
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    // Over 27 hours of simulated time, far beyond the time-out, so only the time-out can end this
    // pour.
    tasks().otherScenarioMs = 100000000; // the pour's scenario runs on
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 1.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(pourLabel, "INPUT_CONTEXT_ACTION", 700));
    // Stops one second short of the time-out, and the next run goes one second past it, so the
    // pour must end inside that window. What the player poured still counts: the cradle is loaded
    // and the bucket emptied as after a normal pour.
    game->runFor(rs::BucketInteraction::pourTimeoutMs - 1000);
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Pouring) << "the pour may still end";
    game->runFor(2000);
    EXPECT_EQ(logCount("BucketInteraction: the pour did not end in time, ended"), 1);
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the player is free again";
    EXPECT_EQ(station().materialLevel(), 1.0f);
    EXPECT_EQ(station().bucketLevel(), 0.0f);
}

// With room for a single sequence, one that was not given back after the first pour would have the
// second refused. Three rounds show that the place is freed each time.
TEST_F(BucketTest, PoursGoOnWithAPoolOfOneSequence) {
    tasks().poolSize = 1;
    for (int pour = 0; pour < 3; ++pour) {
        SCOPED_TRACE(pour);
        // The previous round ends with the empty bucket still carried, so it has to be put down
        // before it can be fetched again.
        if (pour > 0) setBucketDown();
        fetchAndPourWater();
    }
    EXPECT_EQ(tasks().refused, 0u);
}

// The drop and pour values are prompt states as in DepthCase: 0 hidden, 1 shown disabled, 2 shown
// enabled. The two prompts trade places at the cradle. At exactly 1.5 the drop is enabled and the
// pour hidden, so this limit excludes its edge, whereas the bucket's pick-up reach includes it.
struct CradleCase {
    const char* name;
    float offsetX; // from the cradle stand
    int drop, pour;
};

class CradleReachTest : public BucketTest, public testing::WithParamInterface<CradleCase> {};

TEST_P(CradleReachTest, AFullBucketIsPouredWithinOneAndAHalfMetresOfTheCradle) {
    pickUpBucket();
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + GetParam().offsetX, cradle.y, cradle.z});
    game->runFrames(3);
    EXPECT_EQ(onScreen(dropLabel), GetParam().drop);
    EXPECT_EQ(onScreen(pourLabel), GetParam().pour);
}

INSTANTIATE_TEST_SUITE_P(Edges, CradleReachTest,
                         testing::Values(CradleCase{"JustInside", 1.4998779f, 1, 2},
                                         CradleCase{"ExactlyOneAndAHalf", 1.5f, 2, 0},
                                         CradleCase{"Away", 4.0f, 2, 0}),
                         CaseName{});

TEST_F(BucketTest, SettingTheBucketDownPlacesItsPointWhereThePlayerStood) {
    pickUpBucket();
    const Position cradle = cradleAt();
    // About 3.2 m from the cradle, beyond the 1.5 m within which the drop prompt is disabled.
    const Position there{cradle.x + 3.0f, cradle.y + 1.0f, cradle.z};
    placePlayer(there, 90.0f);
    ASSERT_TRUE(complete(dropLabel, "INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return bucketState() == rs::BucketInteraction::WaitingForPickUp; }, 5000));
    game->runFrames(2);
    const Position point = bucketPointAt();
    EXPECT_NEAR(point.x, there.x, 0.01f);
    EXPECT_NEAR(point.y, there.y, 0.01f);
    EXPECT_EQ(map().scenarioPoints.size(), 1u) << "the put-down point is gone, the pick-up point stands";
    EXPECT_EQ(onScreen(pickUpLabel), 2);
}

// Each drop press makes a new put-down point, and the interaction remembers only one handle. If
// the first point were not removed before the handle is replaced, nothing could remove it later
// and it would stay in the host's small pool.
TEST_F(BucketTest, ASecondDropPressRemovesTheFirstPutDownPointBeforeMakingAnother) {
    pickUpBucket();
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 3.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(dropLabel, "INPUT_CONTEXT_B"));
    // The second press only matters while the first put-down is under way, so the test makes sure
    // that the bucket has not left the hand yet.
    ASSERT_EQ(playerPed().weapon, sim::weaponBucket) << "still putting it down";
    const std::int32_t first = manager().bucketInteraction()->putDownPoint();
    ASSERT_NE(first, 0);
    game->state<sim::Input>().press("INPUT_CONTEXT_B");
    game->runFrames(3);
    const std::int32_t second = manager().bucketInteraction()->putDownPoint();
    ASSERT_NE(second, first);
    EXPECT_EQ(map().scenarioPoint(first), nullptr) << "removed while the host still knew it";
    ASSERT_TRUE(runUntil([&] { return bucketState() == rs::BucketInteraction::WaitingForPickUp; }, 5000));
    EXPECT_EQ(map().scenarioPoints.size(), 1u) << "no point left behind";
}

TEST_F(BucketTest, ABucketKnockedOutOfHandIsDeletedAndOfferedWhereItFell) {
    pickUpBucket();
    // The handle is taken while the bucket is in hand, as the later checks need it after the hand
    // is empty.
    const std::int32_t bucket = tasks().objectInHand(playerPed().handle);
    ASSERT_NE(bucket, 0);
    ASSERT_TRUE(sim::knockBucketOutOfHand(*game));
    // Read at once, because the fallen object is deleted while the pick-up is being offered again
    // and its position could not be looked up afterwards.
    const Position fell = world().find(bucket)->position;
    ASSERT_TRUE(runUntil([&] { return bucketState() == rs::BucketInteraction::WaitingForPickUp; }, 5000));
    EXPECT_NE(std::find(tasks().releasedObjects.begin(), tasks().releasedObjects.end(), bucket),
              tasks().releasedObjects.end());
    EXPECT_FALSE(world().exists(bucket));
    const Position point = bucketPointAt();
    EXPECT_NEAR(point.x, fell.x, 0.01f);
    EXPECT_NEAR(point.y, fell.y, 0.01f);
    EXPECT_EQ(manager().bucketInteraction()->bucketObject(), 0);
    placePlayer(point);
    pickUpBucket();
    EXPECT_EQ(playerPed().weapon, sim::weaponBucket) << "picked up again where it fell";
}

TEST_F(BucketTest, APutDownPointGoesWithItsStation) {
    pickUpBucket();
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 2.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(dropLabel, "INPUT_CONTEXT_B"));
    // Shows that there is a put-down point to lose; without it the empty list below could pass for
    // the wrong reason.
    ASSERT_NE(manager().bucketInteraction()->putDownPoint(), 0);
    placePlayer(standOf(12)); // beyond 250 m: the station goes before the bucket is down
    game->runFrames(3);
    ASSERT_FALSE(stationStands());
    EXPECT_TRUE(map().scenarioPoints.empty()) << "neither the bucket's point nor the put-down point stays";
    EXPECT_EQ(manager().bucketInteraction()->putDownPoint(), 0);
}

// Losing the station does not take the bucket from the player. The prompts go, as there is no
// cradle or point to act on, but the state stays Carrying, so the next station takes over a bucket
// already in hand and must not ask for a pick-up.
TEST_F(BucketTest, TheStationRemovedWhileCarryingHidesThePromptsAndTheCarryGoesOnAtTheNext) {
    pickUpBucket();
    ASSERT_EQ(onScreen(dropLabel), 2);
    placePlayer(standOf(12)); // beyond 250 m: the station goes
    game->runFrames(3);
    ASSERT_FALSE(stationStands());
    for (const char* label : {pickUpLabel, dropLabel, fillLabel, pourLabel})
        EXPECT_EQ(onScreen(label), 0) << label;
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);

    buildStation(12);
    EXPECT_EQ(onScreen(dropLabel), 1) << "still carrying, beside the new cradle";
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 3.0f, cradle.y, cradle.z});
    game->runFrames(2);
    EXPECT_EQ(onScreen(dropLabel), 2);
}

// How a station goes while the bucket is busy: the host removes its prop set, the player is taken
// far away (the next station is at spot 12), or another script has the station built anew at the
// same spot, so that no frame passes without one.
enum class Loss { PropsetRemoved, Teleport, Replaced };

// One way of losing the station; the tests that take it run the same steps for each way and differ
// only in what loseStation does.
struct LossCase {
    const char* name;
    Loss loss;
};

// Found by GoogleTest through the argument's namespace; a failing case is then reported by its
// name instead of by its raw bytes.
void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

// The tests here start something with the bucket, call loseStation, then nextStation, and check
// that nothing of the old station reaches the new one. The order matters: nextStation builds
// nothing after a replacement, since the new station already stands by then.
class StationLossTest : public BucketTest, public testing::WithParamInterface<LossCase> {
  protected:
    void loseStation() {
        switch (GetParam().loss) {
        case Loss::PropsetRemoved:
            ASSERT_TRUE(sim::removePropsetNow(*game, station().propset()));
            break;
        case Loss::Teleport:
            placePlayer(standOf(12));
            break;
        case Loss::Replaced: {
            // The first station has already logged this line, so the wait has to look for one more
            // than the present count; waiting for the line alone would succeed at once.
            const int built = logCount("GoldStandInterface: station creation successfully");
            game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                                    sim::joaat("RILLSTONE_CREATE_STATION"), 11);
            ASSERT_TRUE(runUntil(
                [&] { return logCount("GoldStandInterface: station creation successfully") > built; }));
            break;
        }
        }
        game->runFrames(3);
        // Only a replacement leaves a station standing after these frames. The other two ways must
        // have none, or the next buildStation would not start from a lost station.
        ASSERT_EQ(stationStands(), GetParam().loss == Loss::Replaced);
    }

    // A replacement is rebuilt at spot 11, where the old station stood; the other losses move on
    // to spot 12.
    std::int32_t nextSpot() const { return GetParam().loss == Loss::Replaced ? 11 : 12; }
    // The next station (already standing when it replaced the old one).
    void nextStation() {
        if (GetParam().loss != Loss::Replaced) buildStation(nextSpot());
    }

    // The bucket's pick-up point at the next station, against that spot's own.
    void expectBucketAtItsOwnPoint(std::int32_t spot) {
        // Taken from the table of spots, not from the station, so a point carried over from where
        // the old bucket was put down or fell is noticed.
        const Position own = rs::findGoldStandLocation(spot)->bucketPosition;
        const Position point = bucketPointAt();
        EXPECT_NEAR(point.x, own.x, 0.01f);
        EXPECT_NEAR(point.y, own.y, 0.01f);
        EXPECT_EQ(bucketState(), rs::BucketInteraction::WaitingForPickUp);
        EXPECT_EQ(map().scenarioPoints.size(), 1u) << "the new station's point only";
        placePlayer(point);
        game->runFrames(3);
        EXPECT_EQ(onScreen(pickUpLabel), 2);
        // Only the teleport takes the player out of range, which logs one clean-up for the old
        // station. A second line would mean that the new station had been cleaned up too.
        EXPECT_EQ(logCount("RillstoneManager: gold stand abandoned, cleaning up"),
                  GetParam().loss == Loss::Teleport ? 1 : 0)
            << "the new station stands";
    }
};

TEST_P(StationLossTest, APutDownUnderWayEndsWithItsStation) {
    pickUpBucket();
    const std::int32_t bucket = tasks().objectInHand(playerPed().handle);
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 2.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(dropLabel, "INPUT_CONTEXT_B"));
    ASSERT_EQ(playerPed().weapon, sim::weaponBucket) << "still putting it down";
    loseStation();
    // Lets the host finish the put-down while the old station is gone, so its end comes at the
    // worst moment: with no station, or with the replacement already standing.
    game->runFor(3000); // the bucket is down where the old station stood
    ASSERT_NE(playerPed().weapon, sim::weaponBucket);
    nextStation();
    game->runFor(1000);
    expectBucketAtItsOwnPoint(nextSpot());
    EXPECT_FALSE(world().exists(bucket)) << "the old station's bucket is not left lying";
}

// The losses that leave frames without a station.
class StationGoneTest : public StationLossTest {};

// With a station standing, a bucket knocked away is offered where it fell. Here there is none when
// it falls, so that place must be forgotten and the next station has to start with its own point.
TEST_P(StationGoneTest, ABucketKnockedOutOfHandWithoutAStationStartsAtTheNextOnesPoint) {
    pickUpBucket();
    loseStation();
    ASSERT_TRUE(sim::knockBucketOutOfHand(*game));
    game->runFor(1000);
    nextStation();
    game->runFor(1000);
    expectBucketAtItsOwnPoint(nextSpot());
}

TEST_P(StationLossTest, APourUnderWayDoesNotLoadTheNextCradle) {
    pickUpBucket();
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 1.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(pourLabel, "INPUT_CONTEXT_ACTION", 700));
    // The station must go during the pour itself; lost any earlier, it would leave no pour to end.
    ASSERT_TRUE(runUntil([&] { return bucketState() == rs::BucketInteraction::Pouring; }, 2000));
    loseStation();
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the pour at a cradle that went ended";
    nextStation();
    // A pour that times out loads the cradle, as shown above. Running past the time-out therefore
    // catches an old pour that was left to run and would load the new cradle late.
    game->runFor(rs::BucketInteraction::pourTimeoutMs + 1000); // beyond any end of the old pour
    EXPECT_EQ(station().materialLevel(), 0.0f) << "nothing poured here";
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
}

TEST_P(StationLossTest, AFillUnderWayDoesNotFillTheBucketAtTheNext) {
    pickUpBucket();
    standInWater(0.34f);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_EQ(bucketState(), rs::BucketInteraction::Filling);
    loseStation();
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the fill ended";
    nextStation();
    // The same reasoning as for the pour: a fill that times out fills the bucket, so the wait goes
    // beyond that moment before the level is judged.
    game->runFor(rs::BucketInteraction::fillTimeoutMs + 1000);
    EXPECT_EQ(station().bucketLevel(), 0.0f) << "nothing filled for this station";
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
}

INSTANTIATE_TEST_SUITE_P(Losses, StationLossTest,
                         testing::Values(LossCase{"PropsetRemoved", Loss::PropsetRemoved},
                                         LossCase{"Teleport", Loss::Teleport},
                                         LossCase{"Replaced", Loss::Replaced}),
                         CaseName{});

// Deriving from StationLossTest brings its helpers, not its tests, so this suite needs its own
// list of cases. Replaced is left out, as it never leaves the bucket without a station.
INSTANTIATE_TEST_SUITE_P(Losses, StationGoneTest,
                         testing::Values(LossCase{"PropsetRemoved", Loss::PropsetRemoved},
                                         LossCase{"Teleport", Loss::Teleport}),
                         CaseName{});

TEST_F(BucketTest, AFillThatNeverEndsIsEndedAfterItsTimeOutAndFillsTheBucket) {
    pickUpBucket();
    standInWater(0.34f);
    // Set once the bucket is in hand, so the pick-up before it runs undisturbed.
    sim::faults(*game).set(sim::FaultKind::ScenarioNeverEnds, 1.0);
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    // The two runs end 1.5 seconds before and half a second after the time-out, counted from the
    // completed prompt.
    game->runFor(rs::BucketInteraction::fillTimeoutMs - 1500);
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Filling) << "the fill may still end";
    game->runFor(2000);
    EXPECT_EQ(logCount("BucketInteraction: the fill did not end in time, ended"), 1);
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the player is free again";
    EXPECT_EQ(station().bucketLevel(), 1.0f);
}

// The pick-up scenario cut short: the bucket never reaches the hand.
void cutShort(sim::Game& game) {
    sim::endActivity(game, sim::entities(game).playerHandle, "cut short by the test");
}

TEST_F(BucketTest, APickUpAtAStationThatWentIsOfferedAgainAtTheNext) {
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_EQ(bucketState(), rs::BucketInteraction::PickingUp);
    // The host's side of the pick-up ends here, but the interaction still waits in PickingUp. That
    // leftover state must not block the next station.
    cutShort(*game);
    placePlayer(standOf(12));
    game->runFrames(3);
    ASSERT_FALSE(stationStands());

    buildStation(12);
    placePlayer(bucketPointAt());
    game->runFrames(3);
    EXPECT_EQ(onScreen(pickUpLabel), 2);
    // A visible prompt alone does not prove that the state has recovered, so the pick-up is
    // carried through to the hand.
    pickUpBucket();
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
}

TEST_F(BucketTest, ABucketThatReachesTheHandAfterItsStationWentIsCarriedAtTheNext) {
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_EQ(bucketState(), rs::BucketInteraction::PickingUp);
    // The prop set is removed instead of moving the player, so the pick-up already under way can
    // still bring the bucket to the hand with no station standing.
    ASSERT_TRUE(sim::removePropsetNow(*game, station().propset()));
    game->runFrames(3);
    ASSERT_FALSE(stationStands());
    ASSERT_TRUE(runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 5000));

    buildStation(12);
    game->runFrames(3);
    EXPECT_EQ(bucketState(), rs::BucketInteraction::Carrying);
    EXPECT_TRUE(map().blipsNear(bucketPointAt()).empty()) << "no bucket to fetch while one is in hand";
    EXPECT_EQ(onScreen(pickUpLabel), 0);
    // Either state will do: whether the drop is enabled depends on how near the cradle the player
    // stands, and what counts is that it is shown at all.
    EXPECT_GE(onScreen(dropLabel), 1);
}

TEST_F(BucketTest, APickUpThatNeverPutsTheBucketInHandIsOfferedAgainAfterItsTimeOut) {
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    cutShort(*game);
    // One second before the time-out nothing is offered yet, and 1500 ms later, half a second past
    // it, the prompt must be back. The final pick-up shows that the second attempt works.
    game->runFor(rs::BucketInteraction::pickUpTimeoutMs - 1000);
    EXPECT_EQ(onScreen(pickUpLabel), 0) << "the pick-up may still come";
    game->runFor(1500);
    EXPECT_EQ(logCount("BucketInteraction: the bucket did not reach the hand, pick-up offered again"), 1);
    EXPECT_EQ(onScreen(pickUpLabel), 2);
    pickUpBucket();
}

} // namespace
