// The bucket's world in the simulated game, driven as the bucket interaction drives it: water of
// varying depth past every spot, the pick-up and put-down scenario points, filling in place, the
// bucket knocked out of hand and its object released and deleted; and the player walking.
#include "support/host_call_fixture.h"

#include "sim/activity_driver.h"
#include "sim/map_state.h"
#include "sim/player_motion.h"
#include "sim/player_record.h"
#include "sim/task_state.h"
#include "sim/water_state.h"

#include <cmath>
#include <string>
#include <vector>

using testing_support::CaseName;
using testing_support::HostCallTest;

namespace {

// The host's operations are selected by number, through call() or rs::host::invoke().
constexpr std::uint64_t waterOp = 0x56E58D4D118FB45E;
constexpr std::uint64_t createPointOp = 0x94B745CE41DB58A1;
constexpr std::uint64_t pointExistsOp = 0x841475AC96E794D1;
constexpr std::uint64_t usePointOp = 0xCCDAE6324B6A821C;
constexpr std::uint64_t objectInHandOp = 0x3B390A939AF0B5FC;
constexpr std::uint64_t currentWeaponOp = 0x3A87E44BB9A01D54;
constexpr std::uint64_t fillOp = 0x524B54361229154F;
constexpr std::uint64_t scenarioOfOp = 0x2D0571BB55879DA2;
constexpr std::uint64_t entityExistsOp = 0xD42BD6EB2E0F1677;
constexpr std::uint64_t releaseOp = 0xF66F820909453B8C;
constexpr std::uint64_t deleteOp = 0x4CD38C78BD19A497;
constexpr std::uint64_t openOp = 0xE8854A4326B9E12B;
constexpr std::uint64_t walkOp = 0x15D3A79D4E44B913;
constexpr std::uint64_t closeOp = 0x39E72BC99E6360CB;
constexpr std::uint64_t performOp = 0x5ABA3986D90D8A3B;
constexpr std::uint64_t clearOp = 0x3841422E9C488D8C;

constexpr std::uint32_t unarmed = 0xA2719263;

class BucketWorldTest : public HostCallTest {
  protected:
    // Moves the player to the place and asks the host for the depth there, so the player stays at
    // the last place measured. The depthAt() of sim::Rivers answers for a place without moving
    // anyone.
    float depthAt(float x, float y) {
        world().placePlayerOnGround(x, y, 0.0f);
        return call<float>(waterOp, player(), "WaterDepth");
    }
    std::uint32_t weapon() {
        // The host writes the weapon through the pointer, so the result is in w and not in the
        // call's return value.
        std::uint32_t w = 0;
        EXPECT_TRUE(runScript([&] { rs::host::invoke<bool>(currentWeaponOp, player(), &w, 0, 0, 0); }));
        return w;
    }
    std::int32_t point(const char* scenario, const Position& p) {
        return call<std::int32_t>(createPointOp, sim::joaat(scenario), p.x, p.y, p.z, 0.0f, 0, 0, 0);
    }
    void use(std::int32_t p) { call(usePointOp, player(), p, 0, 1000, 1, 0, 0, 0, -1.0f, 0); }
    // Gives the handle of the held object, or 0 with empty hands.
    std::int32_t inHand() { return call<std::int32_t>(objectInHandOp, player(), 0); }
    sim::TaskState& tasks() { return game->state<sim::TaskState>(); }

    // Picks the bucket up at p and waits until it is in hand.
    std::int32_t pickUpAt(const Position& p) {
        world().placePlayer(p, 0.0f);
        use(point("WORLD_HUMAN_BUCKET_PICKUP_EMPTY", p));
        // A timeout is recorded but doesn't stop the test, and inHand() then returns 0. Callers
        // that go on to use the bucket must check the handle.
        EXPECT_TRUE(game->runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 3000));
        return inHand();
    }
};

// The parameter is the number of the spot.
class SpotWaterTest : public BucketWorldTest, public testing::WithParamInterface<int> {};

// Walking from the stand straight to the good water and on across the river meets dry land, too
// shallow, right and too deep water in that order up to the middle of the river.
TEST_P(SpotWaterTest, DepthBandsFromTheStandAcrossTheRiver) {
    const int spot = GetParam();
    const Position stand = sim::Rivers::spotStand(spot);
    const auto good = game->state<sim::Rivers>().goodWaterNear(stand);
    ASSERT_TRUE(good.has_value());
    const double dx = good->x - stand.x, dy = good->y - stand.y;
    // Dividing dx and dy by this distance gives the direction of the walk sampled below, so t
    // counts metres from the stand.
    const double reach = std::hypot(dx, dy);
    EXPECT_GT(reach, 3.0) << "the stand and the bucket are on dry land";
    EXPECT_LT(reach, 12.0) << "good water is a short walk away";

    EXPECT_EQ(depthAt(stand.x, stand.y), 0.0f);
    const float atGood = depthAt(good->x, good->y);
    EXPECT_GE(atGood, 0.08f);
    EXPECT_LE(atGood, 0.6f);

    std::vector<int> bands;                             // 0 dry, 1 too shallow, 2 right, 3 too deep
    // Samples every 0.25 m to 2.5 m beyond the good water. With a reach of 6 m, t runs from 0 to
    // 8.5, which is 35 samples.
    for (double t = 0.0; t <= reach + 2.5; t += 0.25) { // not past the centre line
        const float d = game->state<sim::Rivers>().depthAt(static_cast<float>(stand.x + dx / reach * t),
                                                           static_cast<float>(stand.y + dy / reach * t));
        // Both ends of the right band belong to it: 0.08 and 0.6 give 2, while 0.07 gives 1 and
        // 0.7 gives 3.
        const int band = d <= 0.0f ? 0 : d < 0.08f ? 1 : d <= 0.6f ? 2 : 3;
        // Only changes of band are kept. Depths 0, 0, 0.05, 0.3, 0.7 give {0, 1, 2, 3}, and any
        // step back to shallower water would add a fifth entry and fail the comparison.
        if (bands.empty() || bands.back() != band) bands.push_back(band);
    }
    EXPECT_EQ(bands, (std::vector<int>{0, 1, 2, 3}));

    EXPECT_EQ(depthAt(stand.x + 300.0f, stand.y + 300.0f), 0.0f) << "dry land away from the river";
}

// The end of Range is exclusive, so the spots are 1 to 14.
INSTANTIATE_TEST_SUITE_P(Spots, SpotWaterTest, testing::Range(1, 15),
                         [](const testing::TestParamInfo<int>& spot) {
                             return "Spot" + std::to_string(spot.param);
                         });

TEST_F(BucketWorldTest, APoolOfTheTerrainGivesAnExactDepthOverTheRiver) {
    const auto good = game->state<sim::Rivers>().goodWaterNear(sim::Rivers::spotStand(10));
    ASSERT_TRUE(good.has_value());
    // This is the float nearest to 0.08, the lower edge of the right band. The pool's depth
    // replaces the river's and comes back unrounded through both the host call and
    // simWaterDepthAt(), so exact comparison works.
    world().terrain.addWater(good->x, good->y, 1.0f, 0.0799999982f);
    EXPECT_EQ(depthAt(good->x, good->y), 0.0799999982f);
    EXPECT_EQ(simWaterDepthAt(good->x, good->y), 0.0799999982f);
    // With the pool gone the river's own depth shows again, so the pool had only covered it.
    world().terrain.water.clear();
    EXPECT_EQ(depthAt(good->x, good->y), game->state<sim::Rivers>().depthAt(good->x, good->y));
}

TEST_F(BucketWorldTest, PickUpPutsTheBucketInHandAfterAWhileAndThePutDownLeavesItAtThePoint) {
    const Position at{10.0f, 10.0f, 100.0f};
    world().terrain.setFlat(100.0f);
    const std::int32_t pickUp = point("WORLD_HUMAN_BUCKET_PICKUP_EMPTY", at);
    EXPECT_TRUE(call<bool>(pointExistsOp, pickUp));
    // A handle that was never given out, to show that the check doesn't simply say yes.
    EXPECT_FALSE(call<bool>(pointExistsOp, pickUp + 1000));
    world().placePlayer(at, 0.0f);
    use(pickUp);
    EXPECT_EQ(weapon(), unarmed) << "not at once";
    EXPECT_EQ(inHand(), 0);
    // The bucket reaches the hand only when the pick-up time has run out.
    game->runFor(tasks().pickUpMs);
    EXPECT_EQ(weapon(), sim::weaponBucket);
    // Kept to the end of the test, to show that carrying, putting down and picking up again all
    // concern one object and not copies.
    const std::int32_t bucket = inHand();
    ASSERT_NE(bucket, 0);
    EXPECT_EQ(world().find(bucket)->attachedTo, player());
    EXPECT_EQ(world().find(bucket)->model, sim::joaat(sim::bucketModel));

    // Carried away and put down there.
    const Position away{14.0f, 10.0f, 100.0f};
    // Four metres from the first point, so the position check below can tell the put-down place
    // from the pick-up place.
    world().placePlayer(away, 90.0f);
    use(point("WORLD_HUMAN_BUCKET_PUT_DOWN_EMPTY", away));
    EXPECT_EQ(weapon(), sim::weaponBucket) << "still in hand while putting it down";
    game->runFor(tasks().putDownMs);
    EXPECT_EQ(weapon(), unarmed);
    EXPECT_EQ(inHand(), 0);
    const sim::Entity* lying = world().find(bucket);
    ASSERT_NE(lying, nullptr) << "the bucket is in the world";
    EXPECT_EQ(lying->attachedTo, 0);
    EXPECT_EQ(lying->position.x, away.x);

    // A pick-up point there takes that same bucket.
    EXPECT_EQ(pickUpAt(away), bucket);
    EXPECT_TRUE(game->state<sim::PlayerRecord>().has("the bucket is put down"));
}

// A performed sequence replaces the pick-up under way, so the bucket that would have arrived at
// its end never does.
TEST_F(BucketWorldTest, PerformingASequenceCutsAPickUpShort) {
    const Position at{0.0f, 0.0f, 100.0f};
    world().terrain.setFlat(100.0f);
    world().placePlayer(at, 0.0f);
    use(point("WORLD_HUMAN_BUCKET_PICKUP_EMPTY", at));
    std::int32_t seq = 0;
    // The order matters: opening writes the handle into seq, the walk given to 0 instead of the
    // player is collected into the open sequence, and it must be closed before it is performed.
    // Clearing afterwards doesn't stop the player, who still carries the walk out.
    ASSERT_TRUE(runScript([&] {
        rs::host::invoke(openOp, &seq);
        rs::host::invoke(walkOp, 0, 3.0f, 0.0f, 100.0f, 1.0f, 10000, 0.1f, 0, 0.0f);
        rs::host::invoke(closeOp, seq);
        rs::host::invoke(performOp, player(), seq);
        rs::host::invoke(clearOp, &seq);
    }));
    // Three times the pick-up time, so a pick-up that was merely delayed would show as well.
    game->runFor(tasks().pickUpMs * 3);
    EXPECT_EQ(weapon(), unarmed) << "the bucket never reaches the hand";
}

TEST_F(BucketWorldTest, FillRunsForAWhileAsThePlayersScenario) {
    world().terrain.setFlat(100.0f);
    pickUpAt(Position{0.0f, 0.0f, 100.0f});
    const std::uint32_t fill = sim::joaat("WORLD_HUMAN_BUCKET_FILL");
    call(fillOp, player(), fill, 2000, 1, fill, -1.0f, 0);
    EXPECT_EQ(call<std::uint32_t>(scenarioOfOp, player()), fill);
    // Together with the 100 ms below this pins the end of the filling to the last 100 ms before
    // fillMs. A scenario of 0 then means that none is running.
    game->runFor(tasks().fillMs - 100);
    EXPECT_EQ(call<std::uint32_t>(scenarioOfOp, player()), fill);
    game->runFor(100);
    EXPECT_EQ(call<std::uint32_t>(scenarioOfOp, player()), 0u);
    EXPECT_EQ(weapon(), sim::weaponBucket) << "the bucket stays in hand";
}

TEST_F(BucketWorldTest, KnockedOutOfHandTheBucketLiesInFrontUntilTheScriptDeletesIt) {
    world().terrain.setFlat(100.0f);
    EXPECT_EQ(simKnockBucketOutOfHand(), 0) << "nothing in hand";
    std::int32_t bucket = pickUpAt(Position{0.0f, 0.0f, 100.0f});
    ASSERT_NE(bucket, 0);
    EXPECT_EQ(simKnockBucketOutOfHand(), 1);
    EXPECT_EQ(weapon(), unarmed);
    EXPECT_EQ(inHand(), 0);
    const sim::Entity* lying = world().find(bucket);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->attachedTo, 0);
    // pickUpAt() set the player at the origin with heading 0, so 0.8 m ahead is y = 0.8.
    EXPECT_NEAR(lying->position.y, 0.8f, 1e-5) << "in front of the player, who faces +y";
    EXPECT_EQ(lying->position.z, 100.0f);

    // Releasing gives up the script's hold on the object but doesn't remove it; only the delete
    // call does.
    call(releaseOp, bucket, 0, 0);
    EXPECT_TRUE(call<bool>(entityExistsOp, bucket)) << "released, still there";
    // The delete call zeroes the variable it is given, so a copy is needed to ask about the old
    // handle afterwards.
    const std::int32_t handle = bucket;
    call(deleteOp, &bucket);
    EXPECT_EQ(bucket, 0) << "the handle is set to 0";
    EXPECT_FALSE(call<bool>(entityExistsOp, handle));
    EXPECT_EQ(tasks().releasedObjects, (std::vector<std::int32_t>{handle}));
    EXPECT_EQ(tasks().deletedObjects, (std::vector<std::int32_t>{handle}));
}

struct WalkCase {
    const char* name;
    float toX, toY;
    float speed;
};

class WalkTest : public BucketWorldTest, public testing::WithParamInterface<WalkCase> {};

// Brackets the arrival time from both sides. For the third case the distance is 25 m at 5 m/s, so
// 5000 ms: still walking at 4900 ms, stopped at 5100 ms.
TEST_P(WalkTest, PlayerWalksToThePointAtItsSpeedAndStops) {
    const WalkCase& w = GetParam();
    world().placePlayerOnGround(0.0f, 0.0f, 0.0f);
    simWalkPlayerTo(w.toX, w.toY, w.speed);
    const double metres = std::hypot(w.toX, w.toY);
    const auto expectedMs = static_cast<std::uint32_t>(metres / w.speed * 1000.0);
    // The times are unsigned, so a walk shorter than 100 ms would wrap to a huge number without
    // this guard.
    game->runFor(expectedMs > 100 ? expectedMs - 100 : 0);
    EXPECT_EQ(simPlayerWalking(), 1) << "not there yet";
    game->runFor(200);
    EXPECT_EQ(simPlayerWalking(), 0);
    const Position p = playerPed().position;
    EXPECT_NEAR(p.x, w.toX, 0.06);
    EXPECT_NEAR(p.y, w.toY, 0.06);
    // Compared with the ground under the place actually reached, which may be up to 0.06 m off the
    // target on each axis.
    EXPECT_EQ(p.z, world().terrain.groundHeight(p.x, p.y).value()) << "on the ground";
    EXPECT_NEAR(playerPed().heading, sim::headingTowards(Position{}, w.toX, w.toY), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkTest,
                         testing::Values(WalkCase{"North", 0.0f, 10.0f, 1.5f},
                                         WalkCase{"East", 8.0f, 0.0f, 1.5f},
                                         WalkCase{"SouthWestRunning", -20.0f, -15.0f, 5.0f}),
                         CaseName{});

// The steady walk set by simWalkPlayer() pauses while a sequence runs and resumes by itself when
// it is done.
TEST_F(BucketWorldTest, WalkingWaitsWhilePerformingASequence) {
    world().terrain.setFlat(100.0f);
    world().placePlayer(Position{0.0f, 0.0f, 100.0f}, 0.0f);
    simWalkPlayer(1.5f, 90.0f); // west
    game->runFor(1000);
    EXPECT_NEAR(playerPed().position.x, -1.5f, 0.05f);
    std::int32_t seq = 0;
    ASSERT_TRUE(runScript([&] {
        rs::host::invoke(openOp, &seq);
        // The target keeps the x reached so far and changes only y, so any westward drift from the
        // steady walk would show in x.
        rs::host::invoke(walkOp, 0, -1.5f, 3.0f, 100.0f, 1.0f, 10000, 0.1f, 0, 0.0f);
        rs::host::invoke(closeOp, seq);
        rs::host::invoke(performOp, player(), seq);
        rs::host::invoke(clearOp, &seq);
    }));
    // A progress of -1 means that the player is performing no sequence any more.
    ASSERT_TRUE(game->runUntil([&] { return tasks().progressOf(player()) == -1; }, 5000));
    EXPECT_NEAR(playerPed().position.x, -1.5f, 0.11f) << "the task, not the stick, moved the player";
    EXPECT_NEAR(playerPed().position.y, 3.0f, 0.11f);
    game->runFor(1000);
    // One more second at 1.5 m/s leads from -1.5 to -3.0. The tolerance is wider than in the first
    // check because the sequence may already have ended up to 0.11 m off.
    EXPECT_NEAR(playerPed().position.x, -3.0f, 0.2f) << "walking on afterwards";
}

} // namespace
