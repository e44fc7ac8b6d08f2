// The driver interface runner.exe plays the plug-in through, checked natively against the game's
// own state so that a miswired call shows without Wine.
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "sim/inventory_state.h"
#include "sim/ped_state.h"
#include "sim/screen_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a simulated game through the plain functions runner.exe uses and compares the result with
// the state objects behind them, or sets that state and reads it back through the functions. The
// functions take no game argument: they act on the one current game, which the fixture creates
// before each test and destroys after it, keeping a pointer for direct looks at its state. A call
// wired to the wrong field or argument thus shows as a mismatch.
class HookDriverTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(simCreateGame(0, 0), 1);
        game = sim::Game::current();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override { simDestroyGame(); }

    sim::Game* game = nullptr;
};

TEST_F(HookDriverTest, OneGameAtATime) {
    // A second create is refused with 0 while a game is alive. Once that game is destroyed, the
    // clock and the counts answer 0 and need no game.
    EXPECT_EQ(simCreateGame(0, 0), 0);
    simDestroyGame();
    EXPECT_EQ(sim::Game::current(), nullptr);
    EXPECT_EQ(simClockMs(), 0u);
    EXPECT_EQ(simShownCount(simShownMessage), 0);
    // TearDown destroys a game after every test, so one is put back here. The fixture's pointer
    // still holds the address taken in SetUp and must not be used past the destroy above.
    ASSERT_EQ(simCreateGame(0, 0), 1);
}

TEST_F(HookDriverTest, PlacesThePlayer) {
    auto& world = sim::entities(*game);
    float p[3] = {};
    simPlacePlayer(-56.5f, 1574.6f, 113.0f, 90.0f);
    simPlayerPosition(p);
    EXPECT_EQ(p[0], -56.5f);
    EXPECT_EQ(p[1], 1574.6f);
    EXPECT_EQ(p[2], 113.0f);
    EXPECT_EQ(world.player().heading, 90.0f);

    // No height is passed here: z must come from the terrain, or be 0 where the terrain has none
    // at that point.
    simPlacePlayerOnGround(-56.5f, 1574.6f, 180.0f);
    simPlayerPosition(p);
    EXPECT_EQ(p[2], world.terrain.groundHeight(-56.5f, 1574.6f).value_or(0.0f));
    EXPECT_EQ(world.player().heading, 180.0f);
}

TEST_F(HookDriverTest, InjectsEventsAsAnotherScriptWould) {
    // The two names differ in case only: the hash ignores case.
    EXPECT_EQ(simHashName("RILLSTONE_CREATE_STATION"), sim::joaat("rillstone_create_station"));
    simInjectEvent(simHashName("EVENT_NETWORK_SCRIPT_EVENT"), simHashName("RILLSTONE_CREATE_STATION"), 10);
    const auto& posted = game->state<sim::ScriptEvents>().posted;
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"));
    EXPECT_EQ(posted[0].words[0], sim::joaat("RILLSTONE_CREATE_STATION"));
    EXPECT_EQ(posted[0].words[1], 10u);
}

TEST_F(HookDriverTest, ReportsWhatThePlayerWasShown) {
    auto& screen = game->state<sim::Screen>();
    // Written straight into the state, so that only the reading functions are under test.
    screen.messages.push_back({1, 0, "a message"});
    screen.helps.push_back({2, 0, "first help", 10000});
    screen.helps.push_back({3, 0, "second help", 10000});
    auto& inventory = game->state<sim::InventoryState>();
    sim::InventoryState::Notification n;
    n.kind = sim::InventoryState::Notification::Kind::Item;
    n.text = "Gold Nugget";
    n.colourName = "white";
    n.sound = "Transaction_Positive";
    inventory.feed.push_back(n);
    inventory.items[sim::InventoryState::playerInventory][sim::joaat("provision_gold_nugget")] = 2;

    EXPECT_EQ(simShownCount(simShownMessage), 1);
    EXPECT_EQ(simShownCount(simShownHelp), 2);
    EXPECT_EQ(simShownCount(simShownFeed), 1);
    EXPECT_STREQ(simShown(simShownMessage, 0), "a message");
    EXPECT_STREQ(simShown(simShownHelp, 1), "second help");
    EXPECT_EQ(std::string(simShown(simShownFeed, 0)), n.describe());
    // Index 2 is one past the last of the two helps; a negative index and an unknown kind give
    // null as well.
    EXPECT_EQ(simShown(simShownHelp, 2), nullptr);
    EXPECT_EQ(simShown(simShownMessage, -1), nullptr);
    EXPECT_EQ(simShown(7, 0), nullptr);
    EXPECT_EQ(simPlayerItemCount(simHashName("provision_gold_nugget")), 2);
    EXPECT_EQ(simPlayerItemCount(simHashName("provision_pebble")), 0);
}

TEST_F(HookDriverTest, ArmsAimsFightsAndLootsAsThePlayer) {
    auto& world = sim::entities(*game);
    auto& peds = sim::peds(*game);
    simPlacePlayer(0.0f, 0.0f, 100.0f, 0.0f);
    const std::int32_t leader =
        world.addPed(sim::joaat("G_M_M_UniCriminals_01"), Position{0, -2, 100}, 0).handle;
    const std::int32_t other =
        world.addPed(sim::joaat("G_M_M_UniCriminals_01"), Position{0, -9, 100}, 0).handle;
    EXPECT_EQ(simScriptPedCount(), 2);
    EXPECT_EQ(simScriptPed(0), leader);
    EXPECT_EQ(simScriptPed(2), 0);

    simPlayerDrawWeapon(0);
    EXPECT_EQ(world.player().weapon, simHashName("WEAPON_REVOLVER_CATTLEMAN"));
    simPlayerAim(1, leader);
    simPlayerTarget(other);
    EXPECT_TRUE(peds.playerAiming);
    EXPECT_EQ(peds.playerAimedAt, leader);
    EXPECT_EQ(peds.playerTarget, other);
    simSetCameraHeading(270.0f);
    EXPECT_EQ(peds.cameraHeading, 270.0f);
    simPlayerHolster();
    EXPECT_EQ(world.player().weapon, sim::weaponUnarmed);
    EXPECT_FALSE(peds.playerAiming);

    // A hit returns the health left: 100 less 30 is 70, and 70 more brings it to 0. The leader can
    // be looted only after that second hit, so the order of these calls matters.
    EXPECT_EQ(simPlayerHitPed(leader, 30), 70);
    EXPECT_EQ(simPedHealth(leader), 70);
    EXPECT_EQ(simPlayerLootPed(leader), 0) << "still standing";
    EXPECT_EQ(simPlayerHitPed(leader, 70), 0);
    EXPECT_EQ(simPlayerLootPed(leader), 1);
    EXPECT_EQ(simPlayerLootPed(other), 0);
    // An unknown handle gives 0, the same answer as a killed ped, so 0 alone does not prove a
    // kill.
    EXPECT_EQ(simPlayerHitPed(12345, 10), 0) << "no such ped";

    float p[3] = {};
    EXPECT_EQ(simPedPosition(other, p), 1);
    EXPECT_EQ(p[1], -9.0f);
    EXPECT_EQ(simPedPosition(12345, p), 0);

    game->state<sim::CoreState>().decoratorValues[{leader, "SH_Rillstone_loot_money"}] = 1501;
    EXPECT_EQ(simDecorator(leader, "SH_Rillstone_loot_money"), 1501);
    // A decorator that was not set on this ped reads as 0.
    EXPECT_EQ(simDecorator(other, "SH_Rillstone_loot_money"), 0);
    game->state<sim::InventoryState>().cashCents = 1999;
    EXPECT_EQ(simPlayerCashCents(), 1999);
    EXPECT_EQ(simReleasedPedCount(), 0);
    EXPECT_EQ(simLiveGroupCount(), 0);
}

} // namespace
