// The plug-in started in the simulated game with the shipped data, a station standing at spot 10
// and a player who can hold its pan, surrender, fight and loot: for playing robberies end to end.
#pragma once

#include "robbery/robbery_interaction.h"
#include "support/game_fixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class RobberyTest : public GameTest {
  protected:
    using State = rs::RobberyInteraction::State;

    // Starts with the shipped data folder; meta replaces values of GeneralMeta.dat.
    void start(bool devTools = false, const std::map<std::string, std::string>& meta = {});
    // The player at the spot's stand, the create-station event, until the station stands.
    void buildStation(std::int32_t spot = 10);
    // With the developer mode on: F3.
    void removeStation();
    // The player's purse and gold nuggets.
    void givePlayer(std::int32_t cents, std::int32_t nuggets);
    std::int32_t cash();
    std::int32_t nuggets();

    // The pan of the standing station (the test prop set has one too).
    std::int32_t stationPan();
    void holdPan();
    void putPanDown();
    // The next trigger delay drawn: minutes (3 to 15).
    void nextDelayMinutes(std::int32_t minutes);
    // With the developer mode on and the pan in hand: the Z key.
    void startRobberyNow();

    // The developer mode on, a station at spot 10, $50.00 and a nugget, the pan in hand.
    void readyWithPanInHand();
    // Z, the pan put down when told: until the surrender prompt's countdown runs.
    void holdUp();
    // Until the robbery is over and its robbers let go.
    bool runUntilIdleAgain(std::uint32_t maxMs = 30000);

    rs::RobberyInteraction& robbery();
    std::int32_t state() { return robbery().state(); }
    bool runUntilState(State state, std::uint32_t maxMs = 60000);
    // Until the surrender prompt is on screen, then the player holds the surrender control.
    void surrender();
    // The player steps up to the ped, strikes it down and loots it.
    bool strikeDownAndLoot(std::int32_t ped);
    // Strikes every living robber down (wounded), or kills them.
    void strikeDownRobbers(bool kill);
    void drawWeapon();
    // The player stands this far in front of where they are.
    void stepForward(float metres);

    bool promptOnScreen(const std::string& label);
    std::vector<std::string> feedSeen();
    std::vector<std::string> linesSpokenBy(std::int32_t ped);
    // Every robbery log line, in order.
    std::vector<std::string> robberyLog();
    int releasedPeds();
    int liveGroups();
    std::int32_t player();
};

} // namespace testing_support
