// Showing a find in the simulated game, driven as the pan interaction drives it: the find held up
// and how the holding ends, the two edge queries of the leave control, and the start prompt's two
// blocking queries.
#include "support/host_call_fixture.h"

#include "sim/activity_driver.h"
#include "sim/input_state.h"
#include "sim/player_conditions.h"
#include "sim/task_state.h"

#include <string>

using testing_support::CaseName;
using testing_support::HostCallTest;

namespace {

// Holds a nugget up through host calls, lets time or input pass, and checks that the holding ends
// when it should and leaves the object in the world. FindTest gives the tests a player at the
// origin and a nugget, and two parameterised fixtures build on it for the ways a holding ends and
// for the start queries. Host calls read what a script would see, while some waits and settings go
// straight to the game's state. Times are in simulated milliseconds, so results depend on frames
// run and not on the real clock.
constexpr std::uint64_t holdUpOp = 0x72F52AA2D2B172CC;
constexpr std::uint64_t holdingOp = 0xEC7E480FF8BD0BED;
constexpr std::uint64_t endActivityOp = 0xE1EF3C1216AFF2CD;
constexpr std::uint64_t justPressedOp = 0x91AEF906BCA88877;
constexpr std::uint64_t justReleasedOp = 0x580417101DDB492F;
constexpr std::uint64_t objectInHandOp = 0x3B390A939AF0B5FC;
constexpr std::uint64_t busyLevelOp = 0x5407B7288D0478B7;
constexpr std::uint64_t playerIndexOp = 0x217E9DC48139933D;
constexpr std::uint64_t indexBlockedOp = 0xAD401C63158ACBAA;
constexpr std::uint64_t settingOp = 0x433083750C5E064A;

class FindTest : public HostCallTest {
  protected:
    void SetUp() override {
        HostCallTest::SetUp();
        world().terrain.setFlat(100.0f);
        world().placePlayer(Position{0.0f, 0.0f, 100.0f}, 0.0f);
        // Where the nugget starts does not matter, because holding it up attaches it to the
        // player.
        nugget = world().addObject(sim::joaat("p_goldnugget01x"), Position{}, 0.0f).handle;
    }

    void holdUp() {
        call(holdUpOp, player(), sim::joaat("provision_gold_nugget"), nugget, sim::joaat("PrimaryItem"),
             sim::joaat("hold_state"), 1, 0, -1.0f);
    }
    bool holding() { return call<bool>(holdingOp, player()); }
    sim::Input& input() { return game->state<sim::Input>(); }
    // Read from the game, so the tests that wait a share of this time still fit if the default
    // changes.
    std::uint32_t holdMs() { return game->state<sim::TaskState>().holdFindMs; }

    std::int32_t nugget = 0;
};

struct EndCase {
    // ByItself has no branch in the test: nothing is pressed or called, and the holding time runs
    // out.
    enum class How { ByItself, LeaveControlPressed, ActivityEnded };
    const char* name;
    How how;
    std::uint32_t withinMs; // the holding has ended this long after it began
};

TEST_F(FindTest, WithAPutAwayTimeEndingTheActivityLeavesTheFindHeldThatLong) {
    // Set before the activity is ended. The end below then starts a 400 ms wait in place of
    // dropping the find at once.
    game->state<sim::TaskState>().putAwayMs = 400;
    holdUp();
    call(endActivityOp, player(), 1, 1);
    EXPECT_TRUE(holding()) << "putting it away";
    game->runFor(200);
    // The second end comes about 200 ms into the wait. At 300 ms the find is still held, so it was
    // not cut short; at 500 ms it is down, so the wait was not started again either, as that would
    // have lasted until about 600 ms.
    call(endActivityOp, player(), 1, 1);
    input().press("INPUT_CONTEXT_B");
    game->runFor(100);
    EXPECT_TRUE(holding()) << "neither a second end nor the leave control hurries it";
    game->runFor(200);
    EXPECT_FALSE(holding());
}

class HoldingEndsTest : public FindTest, public testing::WithParamInterface<EndCase> {};

TEST_P(HoldingEndsTest, TheFindIsPutDownInFrontOfThePlayer) {
    holdUp();
    EXPECT_TRUE(holding());
    EXPECT_EQ(call<std::int32_t>(objectInHandOp, player(), 0), nugget);
    // Checked in the world as well as through the host call, so that the hand and the entity
    // agree.
    EXPECT_EQ(world().find(nugget)->attachedTo, player());
    if (GetParam().how == EndCase::How::LeaveControlPressed)
        input().press(std::string_view("INPUT_CONTEXT_B"));
    if (GetParam().how == EndCase::How::ActivityEnded) call(endActivityOp, player(), 1, 1);
    // The condition reads the task state directly and not through holding(), which is a host call
    // and needs a script to run it.
    ASSERT_TRUE(game->runUntil([&] { return !game->state<sim::TaskState>().holding(player()); },
                               GetParam().withinMs));
    EXPECT_FALSE(holding());
    const sim::Entity* find = world().find(nugget);
    ASSERT_NE(find, nullptr) << "the find stays in the world until the script deletes it";
    EXPECT_EQ(find->attachedTo, 0);
    // The player stands at the origin with heading 0, facing along +y, so 0.8 m in front is y =
    // 0.8.
    EXPECT_NEAR(find->position.y, 0.8f, 1e-5) << "in front of the player";
    EXPECT_EQ(call<std::int32_t>(objectInHandOp, player(), 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Holding, HoldingEndsTest,
    testing::Values(EndCase{"ByItself", EndCase::How::ByItself, sim::TaskState{}.holdFindMs + 40},
                    EndCase{"LeaveControlPressed", EndCase::How::LeaveControlPressed, 60},
                    EndCase{"ActivityEnded", EndCase::How::ActivityEnded, 20}),
    CaseName{});

TEST_F(FindTest, ALeaveControlHeldBeforeTheFindWasShownDoesNotEndIt) {
    input().hold(std::string_view("INPUT_CONTEXT_B"));
    // Lets the frame in which the control went down pass before the find is shown; otherwise that
    // press could end the holding.
    game->runFrames(2);
    holdUp();
    game->runFor(holdMs() / 2);
    EXPECT_TRUE(holding());
    input().release(std::string_view("INPUT_CONTEXT_B"));
    // A half and a quarter make three quarters of the holding time, so the find is still due to be
    // held. The press that follows therefore ends it, with a quarter of the time left.
    game->runFor(holdMs() / 4);
    EXPECT_TRUE(holding()) << "letting go is not using it";
    input().press(std::string_view("INPUT_CONTEXT_B"));
    game->runFrames(2);
    EXPECT_FALSE(holding());
}

// Each query reads true in one frame only: the frame the control went down, the frame it came up.
TEST_F(FindTest, LeaveControlEdgesAreSeenInTheirFrameOnly) {
    const std::uint32_t leave = sim::joaat("INPUT_CONTEXT_B");
    std::pair<bool, bool> seen[4];
    std::pair<bool, bool> otherPad;
    // 60 ms spans three frames here: the control goes down in the first, stays down in the next
    // two and comes up in the fourth, giving the four pairs of pressed and released below.
    input().hold(leave, 60);
    // Both read in one script frame, four frames in a row.
    for (auto& s : seen)
        ASSERT_TRUE(runScript([&] {
            // Both queries run in the same script, since a second script would read the release
            // one frame later than the press.
            s = {rs::host::invoke<bool>(justPressedOp, 0, leave),
                 rs::host::invoke<bool>(justReleasedOp, 0, leave)};
        }));
    ASSERT_TRUE(runScript([&] {
        otherPad = {rs::host::invoke<bool>(justPressedOp, 1, leave),
                    rs::host::invoke<bool>(justReleasedOp, 1, leave)};
    }));
    EXPECT_EQ(seen[0], std::pair(true, false));
    EXPECT_EQ(seen[1], std::pair(false, false));
    EXPECT_EQ(seen[2], std::pair(false, false));
    EXPECT_EQ(seen[3], std::pair(false, true));
    EXPECT_EQ(otherPad, std::pair(false, false));
}

struct BlockCase {
    const char* name;
    std::int32_t busyLevel;
    bool indexBlocked;
};

class StartBlocksTest : public FindTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(StartBlocksTest, QueriesAnswerWhatTheTestSet) {
    simSetStartBlocks(GetParam().busyLevel, GetParam().indexBlocked ? 1 : 0);
    // Both variables start with a value the case doesn't expect, -99 and the opposite flag, so a
    // query that wrote nothing back would fail.
    std::int32_t level = -99;
    bool blocked = !GetParam().indexBlocked;
    ASSERT_TRUE(runScript([&] {
        level = rs::host::invoke<std::int32_t>(busyLevelOp, player(), 0);
        // This query takes the player's index, fetched first, whereas the busy level is asked with
        // the ped's handle.
        blocked = rs::host::invoke<bool>(indexBlockedOp, rs::host::invoke<std::int32_t>(playerIndexOp));
    }));
    EXPECT_EQ(level, GetParam().busyLevel);
    EXPECT_EQ(blocked, GetParam().indexBlocked);
}

INSTANTIATE_TEST_SUITE_P(Start, StartBlocksTest,
                         testing::Values(BlockCase{"Free", 0, false}, BlockCase{"Busy", 2, false},
                                         BlockCase{"NegativeLevel", -1, false},
                                         BlockCase{"IndexBlocked", 0, true}),
                         CaseName{});

TEST_F(FindTest, CarryingSettingIsRecorded) {
    // The id is the one named playerCharacterOp in tests/sim_faults_test.cpp. The float is stored
    // unchanged, so it can be compared exactly.
    call(settingOp, call<std::int32_t>(0x096275889B8E0EE0), 1.4f);
    const auto& conditions = game->state<sim::PlayerConditions>();
    EXPECT_EQ(conditions.setting, 1.4f);
    EXPECT_EQ(conditions.settingCalls, 1u);
}

} // namespace
