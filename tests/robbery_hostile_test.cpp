// Robberies against a host that lets the plug-in down: robbers that cannot be made, a leader the
// game removes, a return the inventory refuses, a trigger whose station goes. Each robbery ends,
// leaves nothing behind and keeps what the player had.
#include "station/gold_stand_interface.h"
#include "plugin/process_objects.h"
#include "robbery/rob_player_task.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/ped_state.h"
#include "sim/screen_state.h"
#include "support/host_call_fixture.h"
#include "support/robbery_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using testing_support::CaseName;
using testing_support::RobberyTest;

namespace {

using State = rs::RobberyInteraction::State;

constexpr std::uint64_t releasePedOp = 0x4971D2F8162B9674;
const char* const robberModel = "G_M_M_UniCriminals_01";

class HostileRobberyTest : public RobberyTest {
  protected:
    void SetUp() override {
        start(true);
        buildStation();
        givePlayer(5000, 1);
        holdPan();
        game->runFrames(1);
    }
    sim::Faults& faults() { return sim::faults(*game); }
    bool robberyFlag() { return rs::processObjects().station->robberyInProgress(); }
    bool runUntilIdleAgain(std::uint32_t maxMs = 30000) {
        return game->runUntil([&] { return state() == State::Idle && robbery().robbers().empty(); }, maxMs);
    }
    // Every release the plug-in asked for was of a ped that existed then.
    void expectOnlyLivingPedsReleased() {
        for (const sim::TraceEntry* e : game->callsTo(releasePedOp))
            EXPECT_EQ(e->note.find("no ped"), std::string::npos) << e->note;
    }
    void expectNothingLeftBehind() {
        EXPECT_EQ(liveGroups(), 0);
        EXPECT_EQ(robbery().robTask(), nullptr);
        EXPECT_TRUE(robbery().robbers().empty());
        EXPECT_EQ(robbery().leader(), 0);
        EXPECT_FALSE(robberyFlag());
        EXPECT_TRUE(sim::scriptPeds(*game).empty()) << "every robber let go of";
        expectOnlyLivingPedsReleased();
    }
};

// Robbers whose model never loads, or whom the host does not make: no robbery, nothing left, and
// the station may still have its robbery later.
struct NoRobbersCase {
    const char* name;
    bool modelNeverLoads;
    std::uint32_t zeroPeds;
};

class NoRobbersTest : public HostileRobberyTest, public ::testing::WithParamInterface<NoRobbersCase> {};

TEST_P(NoRobbersTest, GiveNoRobbery) {
    if (GetParam().modelNeverLoads)
        sim::entities(*game).assets.configure(sim::AssetKind::Model, robberModel, sim::AssetRule::never());
    faults().force(sim::FaultKind::ZeroPed, GetParam().zeroPeds);
    const std::uint32_t started = game->clockMs();
    game->tapKey(90);
    ASSERT_TRUE(
        game->runUntil([&] { return logHas("RobberyInteraction: robbers could not be created"); }, 20000));
    // One model wait of five seconds, not one per robber.
    EXPECT_LT(game->clockMs() - started, 5500u);
    game->runFrames(2);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_FALSE(logHas("RobberyInteraction: enemies created"));
    expectNothingLeftBehind();
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);

    // The station keeps its robbery: with the robbers' model back, Z brings them.
    sim::entities(*game).assets.configure(sim::AssetKind::Model, robberModel, sim::AssetRule::afterFrames(2));
    startRobberyNow();
    EXPECT_EQ(robbery().robbers().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Faults, NoRobbersTest,
                         ::testing::Values(NoRobbersCase{"ModelNeverLoads", true, 0},
                                           NoRobbersCase{"HostMakesNone", false, 3}),
                         CaseName{});

TEST_F(HostileRobberyTest, ALeaderTheHostDidNotMakeLeavesTheOtherTwoToRob) {
    faults().force(sim::FaultKind::ZeroPed, 1);
    startRobberyNow();
    ASSERT_EQ(robbery().robbers().size(), 2u);
    EXPECT_EQ(robbery().leader(), robbery().robbers().front());
    EXPECT_NE(robbery().leader(), 0);
    drawWeapon();
    ASSERT_TRUE(runUntilState(State::Fighting, 5000));
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_EQ(releasedPeds(), 2);
    expectNothingLeftBehind();
}

} // namespace
