// The robbery scenario runner.exe plays under Wine, played natively through the same driver
// calls at the same game times: the log and the cash the Wine test expects.
#include "plugin/script_main.h"
#include "sim/activity_driver.h"
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "support/game_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class RobberyRunnerTest : public testing_support::GameTest {
  protected:
    void TearDown() override {
        if (sim::Game::current() != nullptr) {
            EXPECT_EQ(simViolationCount(), 0);
            simDestroyGame();
        }
    }
};

void lootFirstScriptPed() {
    const std::int32_t ped = simScriptPed(0);
    float at[3];
    ASSERT_TRUE(simPedPosition(ped, at));
    simPlacePlayer(at[0] + 1.0f, at[1], at[2], 270.0f);
    const std::int32_t health = simPedHealth(ped);
    if (health > 20) simPlayerHitPed(ped, health - 20);
    EXPECT_EQ(simPlayerLootPed(ped), 1);
}

TEST_F(RobberyRunnerTest, SurrenderAndLootAsUnderWine) {
    folder.copyPackage();
    folder.write("Settings.ini", "DevTools=1\r\nBlipsMode=1\r\n");
    folder.write("TutorialFlags.dat", "");
    ASSERT_EQ(simCreateGame(0, 0), 1);
    sim::Game::current()->attach(rs::libraryEntry);
    const std::uint32_t nugget = simHashName("provision_gold_nugget");
    const std::uint32_t scriptEvent = simHashName("EVENT_NETWORK_SCRIPT_EVENT");
    // runner.exe --scenario robbery
    const std::vector<std::pair<std::uint32_t, std::function<void()>>> commands = {
        {2000, [] { simPlacePlayer(-56.5f, 1574.6f, 113.0f, 0.0f); }},
        {2500, [] { simSetPlayerCashCents(5000); }},
        {3000, [&] { simInjectEvent(scriptEvent, simHashName("RILLSTONE_CREATE_STATION"), 10); }},
        {12000, [&] { simInjectEvent(scriptEvent, simHashName("RILLSTONE_REWARD_FOUND"), nugget); }},
        {13000, [] { simTapKey(113); }},
        {14000, [] { EXPECT_EQ(simPlayerTakeStationPan(), 1); }},
        {14500, [] { simTapKey(90); }},
        {20000, [] { EXPECT_EQ(simPlayerPutPanDown(), 1); }},
        {26000, [] { simHoldControl("INPUT_CONTEXT_B", 300); }},
        {32000, [] { lootFirstScriptPed(); }},
    };
    const std::uint32_t start = simClockMs();
    std::size_t next = 0;
    while (simClockMs() - start < 35000 && simViolationCount() == 0 && !simScriptFinished()) {
        for (; next < commands.size() && simClockMs() - start >= commands[next].first; ++next)
            commands[next].second();
        simRunFrames(1);
    }
    EXPECT_EQ(next, commands.size());
    EXPECT_EQ(simPlayerCashCents(), 5000);
    EXPECT_EQ(simPlayerItemCount(nugget), 1);

    const std::string item = std::to_string(static_cast<std::int32_t>(nugget));
    std::vector<std::string> robbery;
    for (const std::string& m : folder.logMessages())
        if (m.rfind("Robbery", 0) == 0 || m.rfind("RobPlayerTask", 0) == 0 || m.rfind("item ", 0) == 0)
            robbery.push_back(m);
    EXPECT_EQ(
        robbery,
        (std::vector<std::string>{
            "RobberyInteraction: initiated. creating enemies", "RobberyInteraction: enemies created",
            "RobberyInteraction: waiting for player to put down the gold pan",
            "RobberyInteraction: waiting for player to surrender", "RobberyInteraction: player surrendered",
            "RobPlayerTask: money robbed: 1.000000", "item removed from inventory: " + item + ", count: 1",
            "RobPlayerTask: item robbed: " + item, "RobberyInteraction: combat has ended",
            "RobberyInteraction: bandit laeders looted, terminating",
            "RobberyInteraction: clean up finished"}));
    EXPECT_EQ(simReleasedPedCount(), 3);
    EXPECT_EQ(simLiveGroupCount(), 0);
}

} // namespace
