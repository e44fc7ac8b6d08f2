// Every wait for the host ends: a model that never loads, a clock that stands still, a creation
// the host answers with 0. The caller gets 0 and nothing is made or set up.
#include "support/host_call_fixture.h"
#include "support/robbery_fixture.h"

#include "facade/world.h"
#include "sim/faults.h"

#include <functional>
#include <string>

using testing_support::CaseName;

namespace {

constexpr std::uint64_t createPedOp = 0xD49F9B0955C367DE;
constexpr std::uint64_t createObjectOp = 0x509D5878EB39E842;
constexpr std::uint64_t pedSettingOp = 0x1913FE4CBF41C463;
constexpr std::uint64_t objectHeadingOp = 0xCF2B9C0645C4651B;
constexpr std::uint64_t playClipOp = 0xEA47FE3719165B94;

const char* const robber = "G_M_M_UniCriminals_01";
const char* const dictionary = "script_re@gold_panner@gold_success";

class HostWaitTest : public testing_support::ScriptTest {
  protected:
    void SetUp() override { startScriptGame(); }
    sim::EntityState& world() { return sim::entities(*game); }
    sim::Faults& faults() { return sim::faults(*game); }
    std::string signedHash(const char* name) {
        return std::to_string(static_cast<std::int32_t>(sim::joaat(name)));
    }
};

TEST_F(HostWaitTest, AnObjectWhoseModelNeverLoadsIsNotMadeAfterFiveSeconds) {
    world().assets.configure(sim::AssetKind::Model, "s_inv_goldtooth01x", sim::AssetRule::never());
    std::int32_t object = -1;
    ASSERT_TRUE(runScript([&] {
        object =
            rs::createObject(sim::joaat("s_inv_goldtooth01x"), rs::makePosition(0, 0, 0), 0.0f, false, true);
    }));
    EXPECT_EQ(object, 0);
    EXPECT_GT(lastScriptMs(), 5000u);
    EXPECT_LE(lastScriptMs(), 5040u);
    EXPECT_TRUE(game->callsTo(createObjectOp).empty());
    EXPECT_TRUE(game->callsTo(objectHeadingOp).empty());
    EXPECT_TRUE(logHas("failed to load model: " + signedHash("s_inv_goldtooth01x")));
}

TEST_F(HostWaitTest, APedTheHostAnswersWithZeroIsNotSetUp) {
    faults().force(sim::FaultKind::ZeroPed, 1);
    std::int32_t ped = -1;
    ASSERT_TRUE(runScript([&] { ped = rs::spawnPed(robber, rs::makePosition(0, 0, 0)); }));
    EXPECT_EQ(ped, 0);
    EXPECT_EQ(game->callsTo(createPedOp).size(), 1u);
    EXPECT_TRUE(game->callsTo(pedSettingOp).empty());
}

struct StillClockCase {
    std::string name;
    std::function<void()> wait; // on the script fibre, against an asset that never loads
    std::uint32_t mostMs;       // game time it may take at 20 ms a frame
};

class StillClockTest : public HostWaitTest, public ::testing::WithParamInterface<StillClockCase> {};

// The host's clock stands still (the world's goes on): the wait ends by its count of yields.
TEST_P(StillClockTest, TheWaitEndsAllTheSame) {
    world().assets.configure(sim::AssetKind::Model, robber, sim::AssetRule::never());
    world().assets.configure(sim::AssetKind::Model, "s_inv_goldtooth01x", sim::AssetRule::never());
    world().assets.configure(sim::AssetKind::Propset, "pg_goldpanner01x", sim::AssetRule::never());
    world().assets.configure(sim::AssetKind::AnimDictionary, dictionary, sim::AssetRule::never());
    faults().clockStandsAtMs = game->clockMs();
    EXPECT_TRUE(runScript(GetParam().wait, GetParam().mostMs + 1000)) << "waits for good";
    EXPECT_LE(lastScriptMs(), GetParam().mostMs);
    EXPECT_TRUE(game->callsTo(createPedOp).empty());
    EXPECT_TRUE(game->callsTo(createObjectOp).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, StillClockTest,
    ::testing::Values(
        // 1250 yields of a frame each.
        StillClockCase{"Model", [] { rs::spawnPed(robber, rs::makePosition(0, 0, 0)); }, 25100},
        StillClockCase{"Object",
                       [] {
                           rs::createObject(sim::joaat("s_inv_goldtooth01x"), rs::makePosition(0, 0, 0), 0.0f,
                                            false, true);
                       },
                       25100},
        // 500 yields of a frame each.
        StillClockCase{
            "Propset",
            [] { rs::spawnPropset(rs::makePosition(0, 0, 100), sim::joaat("pg_goldpanner01x"), 0.0f); },
            10100},
        // The dictionary's stopwatch counts the calendar, which goes on: one to two seconds.
        StillClockCase{"Dictionary", [] { rs::playAnimation(0, "search02", dictionary, -1, 1.0f, -1.0f, 0); },
                       2100}),
    CaseName{});

// The station's own wait for its prop set to finish loading ends too, by its count of frames.
class StationWaitTest : public testing_support::RobberyTest {};

TEST_F(StationWaitTest, APropSetThatNeverFinishesLoadingUnderAStillClockStillGivesAStation) {
    start(false);
    sim::AssetRule rule = sim::AssetRule::afterFrames(2);
    rule.readyDelayMs = 0xFFFFFFF0u;
    sim::entities(*game).assets.configure(sim::AssetKind::Propset, "pg_goldpanner01x", rule);
    sim::faults(*game).clockStandsAtMs = game->clockMs();
    buildStation();
    EXPECT_TRUE(logHas("GoldStandInterface: propset loaded. took: 0"));
}

} // namespace
