// Robberies against a host that lets the plug-in down: robbers that cannot be made, a leader the
// game removes, a return the inventory refuses, a trigger whose station goes. Each robbery ends,
// leaves nothing behind and keeps what the player had.
#include "activity/gold_stand_interface.h"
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
    void SetUp() override { readyWithPanInHand(); }
    sim::Faults& faults() { return sim::faults(*game); }
    bool robberyFlag() { return rs::processObjects().station->robberyInProgress(); }
    // Every release the plug-in asked for was of a ped that existed then.
    void expectOnlyLivingPedsReleased() {
        for (const sim::TraceEntry* e : game->callsTo(releasePedOp))
            EXPECT_EQ(e->note.find("no ped"), std::string::npos) << e->note;
    }
    void surrenderAndBeRobbed() {
        holdUp();
        surrender();
        ASSERT_TRUE(
            game->runUntil([&] { return logHas("RobPlayerTask: item robbed: " + nuggetHash()); }, 30000));
        ASSERT_EQ(cash(), 4900);
        ASSERT_EQ(nuggets(), 0);
    }
    static std::string nuggetHash() {
        return std::to_string(static_cast<std::int32_t>(sim::joaat("provision_gold_nugget")));
    }
    // Strikes every robber still in the world down for good, the leader too unless spared.
    void killRobbers(bool spareLeader = false) {
        for (const std::int32_t ped : robbery().robbers()) {
            if (spareLeader && ped == robbery().leader()) continue;
            if (!sim::entities(*game).exists(ped)) continue;
            const std::int32_t health = sim::peds(*game).mind(ped).health;
            if (health > 0) sim::playerHitPed(*game, ped, health);
        }
    }
    // A blow at one of the others keeps the fight going.
    void keepFighting() {
        for (const std::int32_t ped : robbery().robbers())
            if (ped != robbery().leader()) sim::playerHitPed(*game, ped, 10);
        ASSERT_TRUE(runUntilState(State::Fighting, 2000));
    }
    void removeLeader() { ASSERT_TRUE(sim::removeEntityNow(*game, robbery().leader())); }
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

// The game removes the leader (gone, not dead) at a step of the robbery: it ends, the others are
// let go, and the player keeps, or gets back, what they had.
enum class Step {
    Approaching,
    WaitingForPanDown,
    RobTaskApproachingThePlayer,
    FightingAfterTheRobbery,
    Getaway
};

struct GoneCase {
    const char* name;
    Step step;
    bool fightOn; // the others fight on and are struck down
};

class GoneLeaderTest : public HostileRobberyTest, public ::testing::WithParamInterface<GoneCase> {
  protected:
    void reach(Step step) {
        switch (step) {
        case Step::Approaching:
            return startRobberyNow();
        case Step::WaitingForPanDown:
            startRobberyNow();
            ASSERT_TRUE(runUntilState(State::WaitingForPanDown, 30000));
            return;
        case Step::RobTaskApproachingThePlayer:
            holdUp();
            surrender();
            ASSERT_TRUE(runUntilState(State::Robbing, 5000));
            stepForward(12.0f);
            ASSERT_TRUE(game->runUntil(
                [&] {
                    return robbery().robTask() &&
                           robbery().robTask()->state() == rs::RobPlayerTask::ApproachPlayer;
                },
                2000));
            return;
        case Step::FightingAfterTheRobbery:
            surrenderAndBeRobbed();
            return keepFighting();
        case Step::Getaway:
            surrenderAndBeRobbed();
            ASSERT_TRUE(runUntilState(State::Getaway, 30000));
            return;
        }
    }
};

TEST_P(GoneLeaderTest, EndsTheRobberyAndKeepsThePlayersGoods) {
    reach(GetParam().step);
    if (HasFatalFailure()) return;
    removeLeader();
    if (GetParam().fightOn) {
        game->runFrames(3);
        killRobbers();
    }
    ASSERT_TRUE(runUntilIdleAgain(10000)) << "state " << state();
    EXPECT_EQ(releasedPeds(), 2) << "the two others, and not the one gone";
    expectNothingLeftBehind();
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GoneLeaderTest,
    ::testing::Values(GoneCase{"Approaching", Step::Approaching, true},
                      GoneCase{"WaitingForPanDown", Step::WaitingForPanDown, true},
                      GoneCase{"RobTaskApproachingThePlayer", Step::RobTaskApproachingThePlayer, true},
                      GoneCase{"FightingAfterTheRobbery", Step::FightingAfterTheRobbery, true},
                      GoneCase{"Getaway", Step::Getaway, false}),
    CaseName{});

// Looted, then far away before the robbery looks: the loot counts, not the distance.
struct LootedFarCase {
    const char* name;
    bool duringTheFight;
};

class LootedThenFarTest : public HostileRobberyTest, public ::testing::WithParamInterface<LootedFarCase> {};

TEST_P(LootedThenFarTest, GetsTheGoodsBack) {
    surrenderAndBeRobbed();
    const std::int32_t leader = robbery().leader();
    if (GetParam().duringTheFight) {
        keepFighting();
        ASSERT_TRUE(strikeDownAndLoot(leader));
        sim::entities(*game).placePlayer(Position{-1000.0f, 1900.0f, 100.0f}, 0.0f);
        killRobbers(true);
    } else {
        ASSERT_TRUE(runUntilState(State::Getaway, 30000));
        ASSERT_TRUE(strikeDownAndLoot(leader));
        sim::entities(*game).placePlayer(Position{-1000.0f, 1900.0f, 100.0f}, 0.0f);
    }
    ASSERT_TRUE(runUntilIdleAgain(10000));
    EXPECT_TRUE(logHas("RobberyInteraction: bandit laeders looted, terminating"));
    EXPECT_FALSE(logHas("RobberyInteraction: robbers got away, cleaning up"));
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

INSTANTIATE_TEST_SUITE_P(When, LootedThenFarTest,
                         ::testing::Values(LootedFarCase{"DuringTheFight", true},
                                           LootedFarCase{"DuringTheGetaway", false}),
                         CaseName{});

TEST_F(HostileRobberyTest, ANuggetRefusedOnItsReturnIsToldAsARefusedFindIs) {
    surrenderAndBeRobbed();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    faults().force(sim::FaultKind::InventoryRefuses, 1);
    ASSERT_TRUE(strikeDownAndLoot(robbery().leader()));
    ASSERT_TRUE(runUntilIdleAgain(5000));
    EXPECT_EQ(cash(), 5000) << "the cash comes back all the same";
    EXPECT_EQ(nuggets(), 0);
    EXPECT_TRUE(logHas("failed to add item to inventory: " + nuggetHash() + ", count: 1"));
    game->runFrames(2);
    const auto& helps = game->state<sim::Screen>().helps;
    ASSERT_FALSE(helps.empty());
    EXPECT_EQ(helps.back().text,
              "Gold Nugget could not be added to your inventory. Make some room and try again.");
    EXPECT_EQ(helps.back().durationMs, 5000);
}

// The trigger goes off and the station is gone before a robber is made: no robbery, then or at
// the next station.
struct CutOffCase {
    const char* name;
    bool f3InTheSameFrame; // otherwise the game removes the prop set in the next frame
};

class CutOffTriggerTest : public HostileRobberyTest, public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(CutOffTriggerTest, EndsWithoutRobbers) {
    game->tapKey(90);
    if (GetParam().f3InTheSameFrame) {
        game->tapKey(114);
        game->runFrames(1);
    } else {
        game->runFrames(1);
        ASSERT_EQ(state(), State::CreatingRobbers);
        sim::entities(*game).removePropset(rs::processObjects().station->propset());
    }
    game->runFrames(5);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_TRUE(logHas("RobberyInteraction: no station to rob, robbery called off"));
    EXPECT_FALSE(logHas("RobberyInteraction: initiated. creating enemies"));
    expectNothingLeftBehind();

    buildStation();
    holdPan();
    game->runFor(10000);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_FALSE(logHas("RobberyInteraction: initiated. creating enemies")) << "no bandits at once";
    EXPECT_EQ(liveGroups(), 0);
}

INSTANTIATE_TEST_SUITE_P(How, CutOffTriggerTest,
                         ::testing::Values(CutOffCase{"ZAndF3InOneFrame", true},
                                           CutOffCase{"PropsetVanishesAfterTheTrigger", false}),
                         CaseName{});

TEST_F(HostileRobberyTest, RobbersMadeAfterTheStationWentAreLetGo) {
    // The model takes three seconds; the prop set goes in the first.
    sim::entities(*game).assets.configure(sim::AssetKind::Model, robberModel, sim::AssetRule::after(3000));
    game->tapKey(90);
    game->runFrames(1);
    ASSERT_EQ(state(), State::CreatingRobbers);
    const std::int32_t propset = rs::processObjects().station->propset();
    game->after(1000, [propset](sim::Game& g) { sim::removePropsetNow(g, propset); });
    ASSERT_TRUE(game->runUntil(
        [&] { return logHas("RobberyInteraction: no station to rob, robbery called off"); }, 10000));
    game->runFrames(2);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_EQ(releasedPeds(), 3);
    expectNothingLeftBehind();
}

} // namespace
