// Robberies played end to end in the simulated game through the real plug-in: what the player
// saw, their cash and inventory, the log, and what the robbery left behind.
#include "activity/gold_stand_interface.h"
#include "plugin/process_objects.h"
#include "robbery/rob_player_task.h"
#include "sim/core_state.h"
#include "sim/decorators.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/inventory_state.h"
#include "sim/ped_state.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"
#include "support/host_call_fixture.h"
#include "support/robbery_fixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using testing_support::RobberyTest;

namespace {

using State = rs::RobberyInteraction::State;

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Each message present, in this order (others may come between).
::testing::AssertionResult inOrder(const std::vector<std::string>& log,
                                   const std::vector<std::string>& wanted) {
    auto at = log.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, log.end(), w);
        if (at == log.end()) return ::testing::AssertionFailure() << "missing or out of order: " << w;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

struct LootCase {
    const char* name;
    std::int32_t demandCents;
    std::int32_t purseCents;
    std::int32_t takenCents;
    const char* takenSeen;
    const char* backSeen;
};

class SurrenderAndLootTest : public RobberyTest, public ::testing::WithParamInterface<LootCase> {};

TEST_P(SurrenderAndLootTest, LootingTheLeaderGivesBackWhatHeTookToTheCent) {
    const LootCase& c = GetParam();
    const std::string demand = std::to_string(c.demandCents);
    start(false, {{"robbery.min_cash_cents", demand}, {"robbery.max_cash_cents", demand}});
    buildStation();
    givePlayer(c.purseCents, 1);
    nextDelayMinutes(3);
    holdPan();
    game->runFrames(1);
    EXPECT_EQ(robbery().waitSeconds(), 180);

    ASSERT_TRUE(runUntilState(State::CreatingRobbers, 182000));
    ASSERT_TRUE(runUntilState(State::WaitingForPanDown, 30000));
    EXPECT_TRUE(rs::processObjects().station->robberyInProgress());
    putPanDown();
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    const std::int32_t leader = robbery().leader();
    EXPECT_EQ(cash(), c.purseCents - c.takenCents);
    EXPECT_EQ(nuggets(), 0);
    EXPECT_EQ(sim::decoratorValue(*game, leader, "SH_Rillstone_loot_money").value_or(-1), c.takenCents);
    EXPECT_FALSE(rs::processObjects().station->robberyInProgress());

    ASSERT_TRUE(strikeDownAndLoot(leader));
    ASSERT_TRUE(runUntilState(State::Idle, 2000));
    EXPECT_EQ(cash(), c.purseCents);
    EXPECT_EQ(nuggets(), 1);
    // Back into the satchel by the GUIDs the game gave.
    const auto& changes = game->state<sim::InventoryState>().itemChanges;
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().itemGuid,
              sim::InventoryState::satchelItemGuid(sim::InventoryState::playerInventory,
                                                   sim::joaat("provision_gold_nugget")));

    const std::vector<std::string> feed = feedSeen();
    ASSERT_EQ(feed.size(), 4u) << ::testing::PrintToString(feed);
    EXPECT_EQ(feed[0], c.takenSeen);
    EXPECT_EQ(feed[2], c.backSeen);
    EXPECT_EQ(feed[3], "Gold Nugget (white, Transaction_Positive)");

    const std::string nugget = std::to_string(static_cast<std::int32_t>(sim::joaat("provision_gold_nugget")));
    char robbed[64];
    std::snprintf(robbed, sizeof robbed, "RobPlayerTask: money robbed: %.6f", c.takenCents / 100.0);
    EXPECT_TRUE(inOrder(
        robberyLog(),
        {"RobberyInteraction: initiated. creating enemies", "RobberyInteraction: enemies created",
         "RobberyInteraction: waiting for player to put down the gold pan",
         "RobberyInteraction: waiting for player to surrender", "RobberyInteraction: player surrendered",
         robbed, "RobPlayerTask: item robbed: " + nugget, "RobberyInteraction: combat has ended",
         "RobberyInteraction: bandit laeders looted, terminating", "RobberyInteraction: clean up finished"}))
        << ::testing::PrintToString(robberyLog());
    EXPECT_EQ(releasedPeds(), 3);
    EXPECT_EQ(liveGroups(), 0);
    EXPECT_EQ(robbery().robTask(), nullptr);
    EXPECT_TRUE(robbery().robbers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, SurrenderAndLootTest,
    ::testing::Values(
        LootCase{"Cents1999", 1999, 5000, 1999, "-$19.99 (red)", "+$19.99 (gain colour)"},
        LootCase{"Cents1501WholePurse", 1501, 1501, 1501, "-$15.01 (red)", "+$15.01 (gain colour)"},
        LootCase{"Cents100", 100, 20000, 100, "-$1.00 (red)", "+$1.00 (gain colour)"},
        LootCase{"PurseSmallerThanDemand", 1550, 901, 901, "-$9.01 (red)", "+$9.01 (gain colour)"}),
    testing_support::CaseName{});

constexpr std::uint64_t addItemOp = 0xCB5D11F9508A928D;

// The developer mode's Z key starts a robbery at once; everything after it is as in play.
class DevRobberyTest : public RobberyTest {
  protected:
    void SetUp() override { readyWithPanInHand(); }
    int ordersOf(sim::PedOrder order) {
        int n = 0;
        for (const auto& o : sim::peds(*game).orders)
            n += o.order == order ? 1 : 0;
        return n;
    }
    void expectNothingLeftBehind() {
        EXPECT_EQ(releasedPeds(), 3);
        EXPECT_EQ(liveGroups(), 0);
        EXPECT_EQ(robbery().robTask(), nullptr);
        EXPECT_TRUE(robbery().robbers().empty());
        EXPECT_EQ(robbery().leader(), 0);
        EXPECT_TRUE(logHas("RobberyInteraction: clean up finished"));
    }
};

TEST_F(DevRobberyTest, TheMoveUpOrdersCarryFloatsAndTheDemandIs100Cents) {
    holdUp();
    EXPECT_TRUE(game->state<sim::Screen>().messages.size() >= 2u);
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    std::vector<std::vector<float>> moveUps;
    for (const auto& o : sim::peds(*game).orders)
        if (o.order == sim::PedOrder::Approach) moveUps.push_back(o.floats);
    ASSERT_EQ(moveUps.size(), 4u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(moveUps[k], (std::vector<float>{2.0f, 1.0f})) << k;
    EXPECT_EQ(moveUps[3], (std::vector<float>{4.0f, 1.0f}));
    EXPECT_EQ(cash(), 4900);
    EXPECT_TRUE(logHas("RobPlayerTask: money robbed: 1.000000"));
}

TEST_F(DevRobberyTest, ArmedOnArrivalAllAttackWithoutAPromptOrATask) {
    startRobberyNow();
    drawWeapon();
    ASSERT_TRUE(runUntilState(State::Fighting, 5000));
    EXPECT_TRUE(logHas("RobberyInteraction: player is armed, entering combat mode"));
    for (const std::int32_t robber : robbery().robbers())
        EXPECT_EQ(sim::peds(*game).mind(robber).order, sim::PedOrder::Combat);
    EXPECT_EQ(robbery().robTask(), nullptr);
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_TRUE(logHas("RobberyInteraction: combat has ended"));
    EXPECT_FALSE(game->state<sim::Prompts>().shownSince("Surrender", 0));
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, AimingDuringTheCountdownIsResistingAndLootingAFighterGivesNothing) {
    holdUp();
    ASSERT_TRUE(game->runUntil([&] { return promptOnScreen("Surrender"); }, 5000));
    sim::peds(*game).playerAiming = true;
    ASSERT_TRUE(runUntilState(State::Fighting, 5000));
    EXPECT_TRUE(logHas("RobberyInteraction: player did not surrender, attacking"));
    EXPECT_TRUE(contains(linesSpokenBy(robbery().leader()), "ARRIVAL_COMBAT_RAID_MALE"));
    sim::peds(*game).playerAiming = false;
    const std::int32_t leader = robbery().leader();
    strikeDownRobbers(false);
    ASSERT_TRUE(runUntilState(State::Getaway, 5000));
    const std::size_t feedBefore = feedSeen().size();
    ASSERT_TRUE(strikeDownAndLoot(leader));
    ASSERT_TRUE(runUntilIdleAgain());
    // Nothing was taken: no cash, no item 0 asked for, no feed line.
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(feedSeen().size(), feedBefore);
    EXPECT_TRUE(game->callsTo(addItemOp).empty());
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, WaitingPastTheCountdownWarnsAtThreeSecondsAndAttacksAtSeven) {
    holdUp();
    const std::uint32_t started = game->clockMs();
    ASSERT_TRUE(game->runUntil([&] { return logHas("RobberyInteraction: robber_warn"); }, 10000));
    EXPECT_GE(game->clockMs() - started, 3000u);
    EXPECT_LT(game->clockMs() - started, 3100u);
    ASSERT_TRUE(game->runUntil(
        [&] { return logHas("RobberyInteraction: player did not surrender, attacking"); }, 10000));
    // Seven whole seconds, then the 500 ms the attack order blocks the script.
    EXPECT_GE(game->clockMs() - started, 7400u);
    EXPECT_LT(game->clockMs() - started, 7600u);
    EXPECT_TRUE(contains(linesSpokenBy(robbery().leader()), "ARRIVAL_SURRENDER_ROB_MALE"));
}

// The game may refuse to write what the leader took on him: the robbery then keeps it, and
// looting him gives back exactly what was taken either way.
struct RefusedWriteCase {
    const char* name;
    std::vector<std::string> refused;
    bool leaderRemoved = false; // the game removes the fleeing leader instead of his being looted
};

class RefusedLootWriteTest : public DevRobberyTest, public testing::WithParamInterface<RefusedWriteCase> {};

TEST_P(RefusedLootWriteTest, LootingTheLeaderGivesBackWhatWasTaken) {
    for (const std::string& name : GetParam().refused)
        game->state<sim::CoreState>().refusedDecoratorWrites.insert(name);
    holdUp();
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    EXPECT_EQ(cash(), 4900);
    EXPECT_EQ(nuggets(), 0);
    const std::int32_t leader = robbery().leader();
    for (const char* name : {"SH_Rillstone_loot_money", "SH_Rillstone_loot_item"}) {
        const bool refused = contains(GetParam().refused, name);
        EXPECT_EQ(sim::decoratorValue(*game, leader, name).has_value(), !refused) << name;
    }
    EXPECT_EQ(logHas("RobPlayerTask: the game refused the money decorator, the robbery keeps it"),
              contains(GetParam().refused, "SH_Rillstone_loot_money"));

    if (GetParam().leaderRemoved) {
        ASSERT_TRUE(sim::removeEntityNow(*game, leader));
        ASSERT_TRUE(game->runUntil([&] { return state() == State::Idle; }, 5000));
        EXPECT_TRUE(logHas("RobberyInteraction: leader gone, cleaning up"));
    } else {
        ASSERT_TRUE(strikeDownAndLoot(leader));
        ASSERT_TRUE(runUntilIdleAgain());
        expectNothingLeftBehind();
    }
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedLootWriteTest,
    testing::Values(RefusedWriteCase{"NoneRefused", {}},
                    RefusedWriteCase{"MoneyRefused", {"SH_Rillstone_loot_money"}},
                    RefusedWriteCase{"ItemRefused", {"SH_Rillstone_loot_item"}},
                    RefusedWriteCase{"BothRefused", {"SH_Rillstone_loot_money", "SH_Rillstone_loot_item"}},
                    RefusedWriteCase{"BothRefusedLeaderRemoved",
                                     {"SH_Rillstone_loot_money", "SH_Rillstone_loot_item"},
                                     true}),
    testing_support::CaseName{});

// The leader takes when the player goes limp, or at the latest 5 s after his rob order: a player
// who surrenders and stands still is never limp, and is robbed all the same.
struct HoldUpEndCase {
    const char* name;
    std::optional<std::uint32_t> knockDownAtMs; // after the rob order; none: never
    std::uint32_t takenFromMs, takenByMs;       // the robbed line, after the rob order
};

class HoldUpEndTest : public DevRobberyTest, public testing::WithParamInterface<HoldUpEndCase> {};

TEST_P(HoldUpEndTest, TheLeaderTakesWhenThePlayerGoesLimpOrAfterFiveSeconds) {
    const HoldUpEndCase& c = GetParam();
    holdUp();
    surrender();
    const auto robOrder = [&]() -> const sim::PedOrderRecord* {
        for (const auto& o : sim::peds(*game).orders)
            if (o.order == sim::PedOrder::RobHoldUp) return &o;
        return nullptr;
    };
    ASSERT_TRUE(game->runUntil([&] { return robOrder() != nullptr; }, 10000));
    const std::uint32_t ordered = robOrder()->clockMs;
    if (c.knockDownAtMs) {
        game->runFor(*c.knockDownAtMs - (game->clockMs() - ordered));
        sim::playerKnockDown(*game, 1000);
    }
    ASSERT_TRUE(game->runUntil([&] { return logHas("RobPlayerTask: money robbed: 1.000000"); }, 10000));
    const std::uint32_t taken = game->clockMs() - ordered;
    EXPECT_GE(taken, c.takenFromMs);
    EXPECT_LE(taken, c.takenByMs);
    EXPECT_EQ(cash(), 4900);
    EXPECT_EQ(nuggets(), 0);
}

// The 500 ms the taking blocks the script come on top.
INSTANTIATE_TEST_SUITE_P(Ends, HoldUpEndTest,
                         testing::Values(HoldUpEndCase{"StandingStill", std::nullopt, 5500, 5600},
                                         HoldUpEndCase{"KnockedDownAfterASecond", 1000u, 1500, 1600},
                                         HoldUpEndCase{"KnockedDownAtOnce", 0u, 500, 600}),
                         testing_support::CaseName{});

TEST_F(DevRobberyTest, AWeaponDrawnWhileTheLeaderWalksUpIsAttackedAndLosesNothing) {
    holdUp();
    surrender();
    ASSERT_TRUE(runUntilState(State::Robbing, 5000));
    stepForward(12.0f);
    ASSERT_TRUE(game->runUntil(
        [&] {
            return robbery().robTask() && robbery().robTask()->state() == rs::RobPlayerTask::ApproachPlayer;
        },
        2000));
    game->runFrames(10);
    ASSERT_EQ(robbery().robTask()->state(), rs::RobPlayerTask::ApproachPlayer);
    drawWeapon();
    ASSERT_TRUE(runUntilState(State::Fighting, 2000));
    EXPECT_TRUE(logHas("RobPlayerTask: player is armed, attacking"));
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, ALeaderKilledOnHisWayToThePlayerEndsTheRobTask) {
    holdUp();
    surrender();
    ASSERT_TRUE(runUntilState(State::Robbing, 5000));
    stepForward(12.0f);
    ASSERT_TRUE(game->runUntil(
        [&] {
            return robbery().robTask() && robbery().robTask()->state() == rs::RobPlayerTask::ApproachPlayer;
        },
        2000));
    // Killed by someone else: the player stays unarmed.
    sim::PedMind& leader = sim::peds(*game).mind(robbery().leader());
    leader.health = 0;
    leader.diedAtMs = game->clockMs();
    ASSERT_TRUE(runUntilState(State::Fighting, 2000));
    EXPECT_EQ(ordersOf(sim::PedOrder::Combat), 3);
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, ALeaderKilledWhileTheRobbersWalkUpEndsTheRobbery) {
    startRobberyNow();
    sim::PedMind& leader = sim::peds(*game).mind(robbery().leader());
    leader.health = 0;
    leader.diedAtMs = game->clockMs();
    ASSERT_TRUE(runUntilState(State::Fighting, 2000));
    EXPECT_TRUE(logHas("RobberyInteraction: leader died on the way"));
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, ALeaderKilledAfterTheRobberyIsLootedForWhatHeTook) {
    holdUp();
    surrender();
    ASSERT_TRUE(game->runUntil(
        [&] {
            return logHas("RobPlayerTask: item robbed: " +
                          std::to_string(static_cast<std::int32_t>(sim::joaat("provision_gold_nugget"))));
        },
        30000));
    ASSERT_EQ(cash(), 4900);
    // A blow keeps the fight going; the leader falls in it.
    const std::vector<std::int32_t> robbers = robbery().robbers();
    const std::int32_t leader = robbery().leader();
    for (const std::int32_t ped : robbers)
        if (ped != leader) sim::playerHitPed(*game, ped, 10);
    ASSERT_TRUE(runUntilState(State::Fighting, 2000));
    sim::playerHitPed(*game, leader, 1000);
    strikeDownRobbers(false);
    ASSERT_TRUE(runUntilState(State::Getaway, 5000)) << "not done with a dead leader who took something";
    ASSERT_TRUE(strikeDownAndLoot(leader));
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_TRUE(logHas("RobberyInteraction: bandit laeders looted, terminating"));
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, RobbersWhoGetAwayKeepWhatTheyTook) {
    holdUp();
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    const auto flees = sim::peds(*game).orders;
    const auto flee =
        std::find_if(flees.begin(), flees.end(), [](auto& o) { return o.order == sim::PedOrder::Flee; });
    ASSERT_NE(flee, flees.end());
    // Spot 10 lies north of Valentine.
    EXPECT_EQ(flee->floats, (std::vector<float>{-231.3357f, 703.2683f, 113.7415f, 200.0f, 10.0f, 10.0f}));
    ASSERT_TRUE(runUntilIdleAgain(120000));
    EXPECT_TRUE(logHas("RobberyInteraction: robbers got away, cleaning up"));
    EXPECT_EQ(cash(), 4900);
    EXPECT_EQ(nuggets(), 0);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, WithoutATownInRangeTheLeaderGetsNoGetawayOrder) {
    startRobberyNow();
    drawWeapon();
    ASSERT_TRUE(runUntilState(State::Fighting, 5000));
    strikeDownRobbers(false);
    sim::entities(*game).placePlayer(Position{30000.0f, 30000.0f, 100.0f}, 0.0f);
    ASSERT_TRUE(runUntilIdleAgain());
    EXPECT_EQ(ordersOf(sim::PedOrder::Flee), 0);
    EXPECT_TRUE(logHas("RobberyInteraction: robbers got away, cleaning up"));
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, ARobberyUnderWayGoesOnWhenThePlayerChasesTheLeaderBeyondTheStation) {
    holdUp();
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    const std::int32_t leader = robbery().leader();
    // The player keeps up with the fleeing leader until the manager gives the station up.
    ASSERT_TRUE(game->runUntil(
        [&] {
            const Position at = sim::entities(*game).positionOf(*sim::entities(*game).find(leader));
            sim::entities(*game).placePlayer(Position{at.x, at.y + 20.0f, at.z}, 180.0f);
            return logHas("RillstoneManager: gold stand abandoned, cleaning up");
        },
        120000));
    game->runFrames(5);
    EXPECT_EQ(state(), State::Getaway);
    ASSERT_TRUE(strikeDownAndLoot(leader));
    ASSERT_TRUE(runUntilIdleAgain(2000));
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(nuggets(), 1);
    expectNothingLeftBehind();
}

TEST_F(DevRobberyTest, TheStationRemovedMidRobberyAndSetUpAgainAllowsTheNextRobbery) {
    holdUp();
    removeStation();
    game->runFrames(2);
    surrender();
    ASSERT_TRUE(runUntilState(State::Getaway, 30000));
    ASSERT_TRUE(strikeDownAndLoot(robbery().leader()));
    ASSERT_TRUE(runUntilIdleAgain(2000));
    EXPECT_EQ(cash(), 5000);
    expectNothingLeftBehind();

    buildStation();
    holdPan();
    game->runFrames(1);
    startRobberyNow();
    EXPECT_EQ(logCount("RobberyInteraction: initiated. creating enemies"), 2);
}

TEST_F(DevRobberyTest, ASecondRobberyNeedsANewStationAndTheWarningComesOncePerRun) {
    holdUp();
    ASSERT_TRUE(runUntilState(State::Fighting, 10000)); // waited past the countdown
    strikeDownRobbers(true);
    ASSERT_TRUE(runUntilIdleAgain());

    sim::entities(*game).player().weapon = sim::weaponUnarmed;
    holdPan();
    game->tapKey(90);
    game->runFor(2000);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_EQ(sim::entities(*game).propsets.size(), 2u) << "Z placed the test prop set instead";
    EXPECT_EQ(logCount("RobberyInteraction: initiated. creating enemies"), 1);

    removeStation();
    buildStation();
    holdPan();
    game->runFrames(1);
    holdUp();
    ASSERT_TRUE(runUntilState(State::Fighting, 10000));
    EXPECT_EQ(logCount("RobberyInteraction: initiated. creating enemies"), 2);
    EXPECT_EQ(logCount("RobberyInteraction: robber_warn"), 1);
    int warnings = 0;
    for (const auto& line : sim::entities(*game).lines)
        warnings += line.line == "ARRIVAL_SURRENDER_ROB_MALE" ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

// The trigger in play: the delay counts the time spent holding the pan at this station, across
// the breaks between batches, and the view must face within 0..90 or 270..359.
class TriggerTest : public RobberyTest {
  protected:
    void SetUp() override {
        start(false);
        buildStation();
        nextDelayMinutes(3);
        game->runFrames(1);
    }
};

TEST_F(TriggerTest, TheTimeHoldingThePanAddsUpAcrossBreaks) {
    holdPan();
    game->runFor(100000);
    putPanDown();
    game->runFor(200000); // not panning: not counted
    holdPan();
    game->runFor(79000);
    EXPECT_EQ(state(), State::Idle);
    EXPECT_EQ(robbery().waitSeconds(), 180);
    game->runFor(2500);
    EXPECT_NE(state(), State::Idle);
}

// A demand that is not a number stops the surrender before it is spoken: nothing of it repeats
// frame after frame, and the error is logged once.
class BadDemandTest : public RobberyTest {
  protected:
    void SetUp() override {
        start(false, {{"robbery.min_cash_cents", "lots"}});
        buildStation();
        nextDelayMinutes(3);
        game->runFrames(1);
    }
};

TEST_F(BadDemandTest, SpeaksNoSurrenderAgainAndAgain) {
    holdPan();
    ASSERT_TRUE(runUntilState(State::WaitingForPanDown, 200000));
    putPanDown();
    ASSERT_TRUE(runUntilState(State::WaitingForSurrender, 10000));
    surrender();
    game->runFor(3000);
    EXPECT_EQ(logCount("RobberyInteraction: player surrendered"), 0);
    EXPECT_TRUE(linesSpokenBy(sim::entities(*game).playerHandle).empty());
    EXPECT_EQ(logCount("Something wrong happened"), 1);
}

TEST_F(TriggerTest, ANewStationStartsTheCountAgain) {
    holdPan();
    game->runFor(150000);
    putPanDown();
    sim::entities(*game).removePropset(rs::processObjects().station->propset());
    ASSERT_TRUE(
        game->runUntil([&] { return logHas("RillstoneManager: gold stand lost, cleaning up"); }, 3000));
    buildStation();
    holdPan();
    game->runFor(150000);
    EXPECT_EQ(state(), State::Idle) << "150 s here, not 300 s";
    game->runFor(32000);
    EXPECT_NE(state(), State::Idle);
}

struct HeadingCase {
    const char* name;
    float heading;
    bool starts;
};

class FacingTest : public TriggerTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(FacingTest, TheViewMustFaceAwayFromTheRobbers) {
    sim::peds(*game).cameraHeading = GetParam().heading;
    holdPan();
    game->runFor(182000);
    EXPECT_EQ(state() != State::Idle, GetParam().starts);
    if (!GetParam().starts) {
        sim::peds(*game).cameraHeading = 0.0f;
        game->runFrames(2);
        EXPECT_NE(state(), State::Idle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headings, FacingTest,
    ::testing::Values(HeadingCase{"Ahead", 0.0f, true}, HeadingCase{"Ninety", 90.9f, true},
                      HeadingCase{"JustPastNinety", 91.0f, false}, HeadingCase{"Behind", 180.0f, false},
                      HeadingCase{"JustBefore270", 269.9f, false}, HeadingCase{"From270", 270.0f, true},
                      HeadingCase{"NegativeLeft", -45.0f, true},
                      HeadingCase{"NegativeBehind", -100.0f, false}),
    testing_support::CaseName{});

} // namespace
