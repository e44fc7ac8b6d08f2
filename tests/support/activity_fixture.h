// The plug-in started on the shipped data folder in the simulated game, and a player who plays the
// activity through its prompts: placed, walking, pressing the prompts' controls.
#pragma once

#include "support/game_fixture.h"

#include "host/position.h"
#include "sim/entity_state.h"
#include "sim/map_state.h"
#include "sim/prompt_state.h"
#include "sim/task_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rs {
class GoldStandInterface;
class RillstoneManager;
class GoldPanInteraction;
class BucketInteraction;
} // namespace rs

namespace testing_support {

// The shipped labels.
inline constexpr const char* createStationLabel = "Set Up Prospecting Station";
inline constexpr const char* pickUpLabel = "Pick Up";
inline constexpr const char* dropLabel = "Set Down";
inline constexpr const char* fillLabel = "Fill";
inline constexpr const char* pourLabel = "Pour";
inline constexpr const char* sweepLabel = "Sweep";
inline constexpr const char* leaveLabel = "Stop Panning";

class ActivityTest : public GameTest {
  protected:
    // The shipped data folder with no tutorial seen yet.
    void start(const std::string& settings = "DevTools=0\nBlipsMode=1\n");

    sim::EntityState& world() { return sim::entities(*game); }
    sim::TaskState& tasks() { return game->state<sim::TaskState>(); }
    sim::MapState& map() { return game->state<sim::MapState>(); }
    sim::Entity& playerPed() { return world().player(); }
    rs::GoldStandInterface& station();
    rs::RillstoneManager& manager();

    Position standOf(std::int32_t spot) const;
    void placePlayer(const Position& p, float heading = 0.0f);
    Position playerAt() { return playerPed().position; }

    // 0 not on screen, 1 shown disabled, 2 shown and enabled (in the last presented frame).
    int onScreen(const char* label);
    // Waits until the prompt is on screen and enabled, then completes it: a one-frame press, or a
    // hold of holdMs.
    bool complete(const char* label, const char* control, std::uint32_t holdMs = 0);
    bool runUntil(const std::function<bool()>& done, std::uint32_t maxMs = 20000) {
        return game->runUntil(done, maxMs);
    }
    bool recordHas(const std::string& text) const;
    int helpCount(const std::string& tutorialKey) const;
    int logPrefixCount(const std::string& prefix) const;

    // The player completes the start prompt at the spot's stand and the station is built.
    void buildStation(std::int32_t spot);
    // The bucket's pick-up point and where it stands.
    Position bucketPointAt();
    // Read from the simulated world (the station's own queries call the host: script fibre only).
    bool stationStands();
    bool panAttached();
    // The station's object of that model, found in the simulated world.
    std::int32_t stationObject(const char* model);
    Position cradleAt();
    Position panAt();
    // Stood on good water near the station.
    void placeInGoodWater();
    // From the bucket standing at its point: picked up, filled, carried back and poured.
    void fetchAndPourWater();
    // The player puts the bucket down with the drop prompt, away from the cradle.
    void setBucketDown();
    // Stood a metre from the pan, with empty hands.
    void standByPan();
    // A station at the spot with its cradle loaded, the bucket put down and the player by the pan.
    void readyToPan(std::int32_t spot);
    // The pan picked up (first batch) or walked to again (later ones), swept with the sweep control
    // held, until the find is held up; false when it never is.
    bool panUntilFind(bool pickUp);
    // The leave control confirms the find held up; waits until it is put away.
    void confirmFind();
    bool holdingFind();
};

} // namespace testing_support
