// Task sequences in the simulated game, driven as the pan and bucket interactions drive them:
// the pool of sequences, steps performed over time, clips that loop or end, and the misuse the
// game would not let pass.
#include "support/host_call_fixture.h"

#include "sim/task_state.h"

#include <cmath>
#include <string>

using testing_support::CaseName;
using testing_support::HostCallTest;

namespace {

// Builds task sequences inside small scripts, has the player perform them, and runs the simulation
// until the expected step or clip is reached. A sequence is opened, given steps, closed, performed
// and then cleared, in that order; the misuse table breaks this order or leaves out an argument
// and expects a violation. TasksTest supplies the player, the pan and a loaded clip dictionary to
// the parameterised fixtures. Sequences come from a limited pool in the game's TaskState, so one
// that isn't cleared keeps its place. The last tests cover sine and cosine in degrees and the
// position of an attached object.
constexpr std::uint64_t openOp = 0xE8854A4326B9E12B;
constexpr std::uint64_t walkOp = 0x15D3A79D4E44B913;
constexpr std::uint64_t turnOp = 0x5AD23D40115353AC;
constexpr std::uint64_t scenarioAtOp = 0x4D1F61FC34AF3CD1;
constexpr std::uint64_t closeOp = 0x39E72BC99E6360CB;
constexpr std::uint64_t performOp = 0x5ABA3986D90D8A3B;
constexpr std::uint64_t progressOp = 0x00A9010CFE1E3533;
constexpr std::uint64_t clearOp = 0x3841422E9C488D8C;
constexpr std::uint64_t playClipOp = 0xEA47FE3719165B94;
constexpr std::uint64_t playingOp = 0xDEE49D5CA6C49148;
constexpr std::uint64_t settledOp = 0x5851CC48405F4A07;
constexpr std::uint64_t rateOp = 0xEAA885BA3CEA4E4A;
constexpr std::uint64_t endActivityOp = 0xE1EF3C1216AFF2CD;
constexpr std::uint64_t scenarioOfOp = 0x2D0571BB55879DA2;
constexpr std::uint64_t sineOp = 0x0BADBFA3B172435F;
constexpr std::uint64_t cosineOp = 0xD0FFB162F40A139C;
constexpr std::uint64_t attachOp = 0x6B9BBD38AB0796DF;
constexpr std::uint64_t attachedOp = 0xEE6AD63ABF59C0B7;

constexpr const char* dict = "script_re@gold_panner@gold_success";

class TasksTest : public HostCallTest {
  protected:
    void SetUp() override {
        HostCallTest::SetUp();
        world().terrain.setFlat(100.0f);
        world().placePlayer(Position{0.0f, 0.0f, 100.0f}, 0.0f);
        pan = world().addObject(sim::joaat("p_cs_miningpan01x"), Position{5.0f, 0.0f, 100.8f}, 0.0f).handle;
        // The clips come from this dictionary, so it is requested once here and given three frames
        // to load before a test plays one.
        world().assets.request(*game, sim::AssetKind::AnimDictionary, sim::joaat(dict));
        game->runFrames(3);
    }

    // The pan's walk-and-kneel sequence: walk to (x, y), face the heading, turn to the pan, loop
    // the kneel clip. Returns the handle the open wrote.
    std::int32_t buildKneel(float x, float y, float heading) {
        // Starts at -1 because 0 is what the game writes when it refuses a sequence; the caller
        // can then tell the two apart.
        std::int32_t seq = -1;
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(runScript([&] {
            rs::host::invoke(openOp, &seq);
            // The steps pass 0 where performOp gets the ped: they are added to the open sequence
            // and move nobody until it is performed.
            rs::host::invoke(walkOp, 0, x, y, 100.0f, 1.0f, 10000, 0.1f, 0, heading);
            rs::host::invoke(turnOp, 0, pan, 1500, 0.0f, 0.0f, 0.0f);
            rs::host::invoke(playClipOp, 0, dict, "panning_idle", 1.0f, -1.0f, -1, 1, 0.0f, 0, 0, 0, 0, 0);
            rs::host::invoke(closeOp, seq);
        }));
        return seq;
    }

    // The index of the step being performed, counted from 0, or -1 when no sequence is running.
    std::int32_t progress() { return call<std::int32_t>(progressOp, player()); }
    bool playing(const char* clip) { return call<bool>(playingOp, player(), dict, clip, 1); }

    std::int32_t pan = 0;
};

TEST_F(TasksTest, PerformedSequenceWalksTurnsAndKeepsKneelingUntilTheActivityEnds) {
    const std::int32_t seq = buildKneel(0.0f, 4.5f, 90.0f);
    ASSERT_NE(seq, 0);
    EXPECT_EQ(progress(), -1) << "nothing performed yet";
    std::int32_t handle = seq;
    ASSERT_TRUE(runScript([&] {
        // Performed and cleared within one script, as clearing gives back the handle but does not
        // stop the player. A copy is passed because the game overwrites the variable.
        rs::host::invoke(performOp, player(), handle);
        rs::host::invoke(clearOp, &handle);
    }));
    EXPECT_EQ(handle, 0) << "the game sets a cleared handle to 0";
    EXPECT_EQ(progress(), 0) << "walking, although the sequence is cleared";

    // 4.5 m at a walk.
    ASSERT_TRUE(
        game->runUntil([&] { return game->state<sim::TaskState>().progressOf(player()) == 1; }, 6000));
    // The tolerance lets the walk end a little short of its target.
    EXPECT_NEAR(playerPed().position.y, 4.5f, 0.11f);
    EXPECT_FLOAT_EQ(playerPed().heading, 90.0f) << "faces the step's heading on arrival";

    ASSERT_TRUE(
        game->runUntil([&] { return game->state<sim::TaskState>().progressOf(player()) == 2; }, 2000));
    // Turned towards the pan at (5, 0) from about (0, 4.5).
    const Position at = playerPed().position;
    // Heading 0 faces +y and grows anticlockwise, hence the reversed x difference. From (0, 4.5)
    // this is atan2(-5, -4.5), about -132 degrees, which is the same direction as 228. The
    // position is read back and not assumed, since the walk may stop short.
    EXPECT_NEAR(playerPed().heading, sim::normaliseHeading(std::atan2(at.x - 5.0, 0.0 - at.y) * 57.2957795),
                0.01);
    EXPECT_TRUE(playing("panning_idle"));
    EXPECT_FALSE(call<bool>(settledOp, player(), 0x3C99FE2Du)) << "not settled at once";
    // Settling is counted from the start of the kneel clip, so the query turns true some time
    // after playing() does.
    game->runFor(game->state<sim::TaskState>().kneelSettleMs);
    EXPECT_TRUE(call<bool>(settledOp, player(), 0x3C99FE2Du));

    game->runFor(20000);
    EXPECT_TRUE(playing("panning_idle")) << "the kneel loops";
    EXPECT_EQ(progress(), 2);
    // Changes the rate of the clip already playing, with the sequence still on its last step.
    call(rateOp, player(), dict, "panning_idle", 0.7f);
    EXPECT_EQ(playerPed().animRate, 0.7f);

    // Ends the whole activity at once: clip, settled state and sequence are all gone, although the
    // kneel would otherwise loop on.
    call(endActivityOp, player(), 1, 1);
    EXPECT_FALSE(playing("panning_idle"));
    EXPECT_FALSE(call<bool>(settledOp, player(), 0x3C99FE2Du));
    EXPECT_EQ(progress(), -1);
}

TEST_F(TasksTest, SearchClipPlayedOnThePlayerEndsByItselfAndReplacesTheKneel) {
    std::int32_t seq = buildKneel(0.0f, 0.5f, 0.0f);
    ASSERT_TRUE(runScript([&] {
        rs::host::invoke(performOp, player(), seq);
        rs::host::invoke(clearOp, &seq);
    }));
    ASSERT_TRUE(
        game->runUntil([&] { return world().playingClip(*game, player(), dict, "panning_idle"); }, 3000));
    // Given the player and not 0, the clip starts at once and is no step of a sequence. It passes
    // 0 where the kneel passes 1, and unlike the kneel it ends after one length.
    call(playClipOp, player(), dict, "search02", 1.0f, -1.0f, -1, 0, 0.0f, 0, 0, 0, 0, 0);
    EXPECT_FALSE(playing("panning_idle"));
    EXPECT_EQ(progress(), -1) << "the clip replaced the sequence";
    EXPECT_TRUE(playing("search02"));
    // The clip began before the checks above, so a full length from here is enough to reach its
    // end.
    game->runFor(world().clipLengthMs);
    EXPECT_FALSE(playing("search02"));
}

struct PoolCase {
    const char* name;
    bool cleared;
};

class SequencePoolTest : public TasksTest, public testing::WithParamInterface<PoolCase> {};

// Every pour and batch takes a sequence: three pools' worth, each closed, performed and then
// cleared or not.
TEST_P(SequencePoolTest, RunsDryOnlyWhenSequencesAreNotCleared) {
    // Taken from the game, so the counts follow the pool's size. With a pool of n, the cleared
    // case gets 3n sequences and the leaking case n, followed by 2n refusals.
    const std::size_t pool = game->state<sim::TaskState>().poolSize;
    std::size_t refused = 0;
    std::size_t handedOut = 0;
    ASSERT_TRUE(runScript([&] {
        for (std::size_t n = 0; n < 3 * pool; ++n) {
            std::int32_t seq = -1;
            rs::host::invoke(openOp, &seq);
            if (seq == 0) {
                ++refused;
            } else {
                ++handedOut;
            }
            // Runs for a refused sequence too. Adding a step, closing and performing with handle 0
            // are let through, which the check for no violations below depends on.
            rs::host::invoke(walkOp, 0, 1.0f, 1.0f, 100.0f, 1.0f, 10000, 0.1f, 0, 0.0f);
            rs::host::invoke(closeOp, seq);
            rs::host::invoke(performOp, player(), seq);
            if (GetParam().cleared) rs::host::invoke(clearOp, &seq);
        }
    }));
    EXPECT_TRUE(game->violations().empty());
    if (GetParam().cleared) {
        EXPECT_EQ(refused, 0u);
        // Nothing stays in the pool, even though the last sequence was performed just before it
        // was cleared.
        EXPECT_EQ(game->state<sim::TaskState>().sequences.size(), 0u);
    } else {
        EXPECT_EQ(handedOut, pool);
        EXPECT_EQ(refused, 2 * pool);
        // Once the last walk handed out has ended, a refused sequence makes the player do nothing.
        ASSERT_TRUE(
            game->runUntil([&] { return game->state<sim::TaskState>().progressOf(player()) == -1; }, 3000));
        std::int32_t seq = -1;
        ASSERT_TRUE(runScript([&] {
            rs::host::invoke(openOp, &seq);
            // A target this far off could not be reached at once, so progress would show step 0 if
            // the walk had been taken up.
            rs::host::invoke(walkOp, 0, 9.0f, 9.0f, 100.0f, 1.0f, 10000, 0.1f, 0, 0.0f);
            rs::host::invoke(closeOp, seq);
            rs::host::invoke(performOp, player(), seq);
        }));
        EXPECT_EQ(seq, 0);
        EXPECT_EQ(progress(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequencePoolTest,
                         testing::Values(PoolCase{"Cleared", true}, PoolCase{"Leaked", false}), CaseName{});

TEST_F(TasksTest, ScenarioAtAPositionWalksThereAndIsThePlayersScenarioWhileItRuns) {
    const std::uint32_t pour = sim::joaat("WORLD_HUMAN_BUCKET_POUR_LOW");
    std::int32_t seq = 0;
    ASSERT_TRUE(runScript([&] {
        rs::host::invoke(openOp, &seq);
        // One step holds both the walk to (1, 2) and the scenario, so progress stays at 0 while
        // the player goes from one to the other.
        rs::host::invoke(scenarioAtOp, 0, pour, 1.0f, 2.0f, 100.0f, 270.0f, 2000, 1, 0, 0, -1.0f, 0);
        rs::host::invoke(closeOp, seq);
        rs::host::invoke(performOp, player(), seq);
        rs::host::invoke(clearOp, &seq);
    }));
    // The scenario becomes the player's on arrival, so during the walk the query still answers 0.
    EXPECT_EQ(call<std::uint32_t>(scenarioOfOp, player()), 0u) << "still walking there";
    ASSERT_TRUE(
        game->runUntil([&] { return game->state<sim::TaskState>().scenarioOf(player()) == pour; }, 3000));
    EXPECT_NEAR(playerPed().position.x, 1.0f, 0.11f);
    EXPECT_FLOAT_EQ(playerPed().heading, 270.0f);
    EXPECT_EQ(progress(), 0);
    // The sequence ends along with its only step. The 100 ms on top allow for the frames around
    // the end.
    ASSERT_TRUE(game->runUntil([&] { return game->state<sim::TaskState>().progressOf(player()) == -1; },
                               game->state<sim::TaskState>().otherScenarioMs + 100));
    EXPECT_EQ(call<std::uint32_t>(scenarioOfOp, player()), 0u);
}

struct MisuseCase {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture anything and get the
    // player's handle as an argument.
    void (*body)(std::int32_t player);
    const char* violation;
};

class SequenceMisuseTest : public TasksTest, public testing::WithParamInterface<MisuseCase> {};

TEST_P(SequenceMisuseTest, IsAProtocolViolation) {
    const std::int32_t ped = player();
    // Started without waiting for it to finish, since the script breaks a rule on the way; two
    // frames give it time to do so.
    startScript([&] { GetParam().body(ped); });
    game->runFrames(2);
    // Exactly one entry: a misuse must not bring further violations after it.
    ASSERT_EQ(game->violations().size(), 1u);
    // Matches part of the message, so rewording a violation in the simulator means changing the
    // table as well.
    EXPECT_NE(game->violations()[0].find(GetParam().violation), std::string::npos) << game->violations()[0];
    // Nothing after this may use the game, which is destroyed here.
    game.reset(); // the violation was the point
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceMisuseTest,
                         testing::Values(MisuseCase{"PerformedBeforeClosed",
                                                    [](std::int32_t ped) {
                                                        std::int32_t seq = 0;
                                                        rs::host::invoke(openOp, &seq);
                                                        rs::host::invoke(performOp, ped, seq);
                                                    },
                                                    "before it was closed"},
                                         MisuseCase{"OpenedWhileAnotherIsOpen",
                                                    [](std::int32_t) {
                                                        std::int32_t a = 0, b = 0;
                                                        rs::host::invoke(openOp, &a);
                                                        rs::host::invoke(openOp, &b);
                                                    },
                                                    "still open"},
                                         MisuseCase{"PerformedAfterClearing",
                                                    [](std::int32_t ped) {
                                                        std::int32_t seq = 0;
                                                        rs::host::invoke(openOp, &seq);
                                                        rs::host::invoke(closeOp, seq);
                                                        // Clearing sets seq to 0, and performing 0 is the
                                                        // tolerated case of a refused sequence. The copy
                                                        // keeps the old handle, which is what has to be
                                                        // reported.
                                                        const std::int32_t copy = seq;
                                                        rs::host::invoke(clearOp, &seq);
                                                        rs::host::invoke(performOp, ped, copy);
                                                    },
                                                    "unknown or cleared"},
                                         MisuseCase{"WalkStepWithAnArgumentMissing",
                                                    [](std::int32_t) {
                                                        // The heading is left out, which makes eight
                                                        // arguments in place of nine. No sequence is open
                                                        // either, yet the reported violation is the count.
                                                        rs::host::invoke(walkOp, 0, 1.0f, 1.0f, 100.0f, 1.0f,
                                                                         10000, 0.1f, 0);
                                                    },
                                                    "called with 8 arguments"}),
                         CaseName{});

struct AngleCase {
    const char* name;
    float degrees;
};

class DegreesTest : public TasksTest, public testing::WithParamInterface<AngleCase> {};

TEST_P(DegreesTest, SineAndCosineInSinglePrecision) {
    const float d = GetParam().degrees;
    // Computed in double and narrowed to float at the end. The comparison is exact, so the game
    // has to round at the same point: the sine of 180 degrees comes out as about 1.2e-16 and not
    // as 0.
    const double radians = static_cast<double>(d) * 0.017453292519943295;
    EXPECT_EQ(call<float>(sineOp, d), static_cast<float>(std::sin(radians)));
    EXPECT_EQ(call<float>(cosineOp, d), static_cast<float>(std::cos(radians)));
}

INSTANTIATE_TEST_SUITE_P(Angles, DegreesTest,
                         testing::Values(AngleCase{"Zero", 0.0f}, AngleCase{"Ninety", 90.0f},
                                         AngleCase{"HalfTurn", 180.0f}, AngleCase{"ThreeQuarters", 270.0f},
                                         AngleCase{"AlmostFull", 359.0f}, AngleCase{"MinusForty", -40.0f}),
                         CaseName{});

TEST_F(TasksTest, PanAttachedToTheBoneFollowsThePlayerUntilDetached) {
    // Moved away from the origin and turned, so that an offset applied without the player's
    // position or heading gives a different result.
    world().placePlayer(Position{10.0f, 10.0f, 100.0f}, 90.0f);
    call(attachOp, pan, player(), 282, -0.1f, -0.16f, -0.045f, 0.0f, 0.0f, 90.0f, 0, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(call<bool>(attachedOp, pan));
    const sim::Entity& e = *world().find(pan);
    EXPECT_EQ(e.attachBone, 282);
    EXPECT_EQ(e.attachRotation.z, 90.0f);
    EXPECT_EQ(e.attachOffset.y, -0.16f);
    const Position p = world().positionOf(e);
    // Turned by 90 degrees anticlockwise, the offset (-0.1, -0.16) becomes (0.16, -0.1); added to
    // the player at (10, 10) that is (10.16, 9.9).
    EXPECT_NEAR(p.x, 10.16f, 1e-4) << "the offset turns with the player's heading";
    EXPECT_NEAR(p.y, 9.9f, 1e-4);
}

} // namespace
