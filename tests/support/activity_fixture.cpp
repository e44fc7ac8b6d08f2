/*
 * Plays the activity the way a player would. Each step places the ped, waits for a prompt, drives
 * its control, then waits for an effect seen in the log, the simulated world or the station.
 * `start` has to run first, since the other steps use the game and process objects it brings up. A
 * station is then built, water is fetched and poured, the bucket is set down, and panning
 * alternates with confirming the find.
 */
#include "support/activity_fixture.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rillstone_manager.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/input_state.h"
#include "sim/player_record.h"
#include "sim/screen_state.h"
#include "sim/water_state.h"

namespace testing_support {

// The package is copied first because that copy overwrites existing files, so settings written
// before it could be replaced by the shipped ones.
void ActivityTest::start(const std::string& settings) {
    folder.copyPackage();
    folder.write("Settings.ini", settings);
    folder.write("TutorialFlags.dat", "");
    startGame();
    // `startGame` returns on completion, on failure and on timeout alike, so the outcome is
    // checked here.
    ASSERT_FALSE(game->scriptFinished());
    ASSERT_NE(rs::processObjects().manager, nullptr);
}

rs::GoldStandInterface& ActivityTest::station() {
    return *rs::processObjects().station;
}

rs::RillstoneManager& ActivityTest::manager() {
    return *rs::processObjects().manager;
}

// The lookup result is dereferenced directly, so `spot` must be one that the location table knows.
Position ActivityTest::standOf(std::int32_t spot) const {
    return rs::findGoldStandLocation(spot)->standPosition;
}

void ActivityTest::placePlayer(const Position& p, float heading) {
    world().placePlayer(p, heading);
}

int ActivityTest::onScreen(const char* label) {
    const auto& view = game->state<sim::Prompts>().lastFrame();
    if (view.showsEnabled(label)) return 2;
    const auto* shown = view.prompt(label);
    return shown != nullptr && shown->onScreen ? 1 : 0;
}

// False means the prompt was not enabled within 5000 ms. True means only that the control was
// driven, so callers wait for the effect themselves.
bool ActivityTest::complete(const char* label, const char* control, std::uint32_t holdMs) {
    if (!runUntil([&] { return onScreen(label) == 2; }, 5000)) return false;
    game->runFrames(1);
    auto& input = game->state<sim::Input>();
    if (holdMs == 0)
        input.press(std::string_view(control));
    else
        input.hold(std::string_view(control), holdMs);
    // Outlasts the hold by 100 ms: a 700 ms hold runs the game for 800 ms, and a plain press for
    // 100 ms.
    game->runFor(holdMs + 100);
    return true;
}

bool ActivityTest::recordHas(const std::string& text) const {
    return game->state<sim::PlayerRecord>().has(text);
}

// Compares displayed text, not keys, so two keys sharing one text would be counted together.
int ActivityTest::helpCount(const std::string& tutorialKey) const {
    const std::string& text = rs::langFile().getString("tutorial." + tutorialKey);
    int n = 0;
    for (const auto& help : game->state<sim::Screen>().helps)
        n += help.text == text;
    return n;
}

int ActivityTest::logPrefixCount(const std::string& prefix) const {
    int n = 0;
    // `rfind` with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    for (const std::string& line : folder.logMessages())
        n += line.rfind(prefix, 0) == 0;
    return n;
}

void ActivityTest::buildStation(std::int32_t spot) {
    // Counted before acting, because an earlier station leaves the same line in the log. With one
    // already there, the wait below ends when the count reaches two.
    const int built = logCount("GoldStandInterface: station creation successfully");
    // The simulated country rolls around 110 m while the spots keep the game's heights: level
    // it at the stand so that walking keeps the player at the station's height.
    world().terrain.setFlat(standOf(spot).z);
    placePlayer(standOf(spot));
    ASSERT_TRUE(complete(createStationLabel, "INPUT_CONTEXT_X", 700));
    ASSERT_TRUE(
        runUntil([&] { return logCount("GoldStandInterface: station creation successfully") > built; }));
    game->runFrames(2);
}

// Uses EXPECT because gtest's ASSERT macros need a void function. A missing point fails the test
// and yields a default position.
Position ActivityTest::bucketPointAt() {
    const auto* point = map().scenarioPoint(station().bucketPoint());
    EXPECT_NE(point, nullptr);
    return point ? point->position : Position{};
}

// Exactly one match is expected. With none the result is 0, and with several the test fails but
// the first is still returned.
std::int32_t ActivityTest::stationObject(const char* model) {
    const auto objects = world().propsetObjects(station().propset(), sim::joaat(model));
    EXPECT_EQ(objects.size(), 1u) << model;
    return objects.empty() ? 0 : objects.front();
}

bool ActivityTest::stationStands() {
    return station().propset() != 0 && world().findPropset(station().propset()) != nullptr;
}

bool ActivityTest::panAttached() {
    const sim::Entity* pan = world().find(stationObject("p_cs_miningpan01x"));
    return pan != nullptr && pan->attachedTo != 0;
}

Position ActivityTest::cradleAt() {
    const sim::Entity* cradle = world().find(stationObject("p_goldcradlestand01x"));
    return cradle ? cradle->position : Position{};
}

Position ActivityTest::panAt() {
    const sim::Entity* pan = world().find(stationObject("p_cs_miningpan01x"));
    return pan ? world().positionOf(*pan) : Position{};
}

void ActivityTest::placeInGoodWater() {
    const auto good = game->state<sim::Rivers>().goodWaterNear(station().standPosition());
    ASSERT_TRUE(good.has_value());
    world().placePlayerOnGround(good->x, good->y, 0.0f);
}

// Needs a built station with the bucket at its point. The bucket level tracks progress: 1.0 ends
// the filling, and the return to 0.0 ends the pouring.
void ActivityTest::fetchAndPourWater() {
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    // A carried bucket shows up as the ped's weapon, which `setBucketDown` also relies on to see
    // it leave the hands.
    ASSERT_TRUE(runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 5000));
    placeInGoodWater();
    ASSERT_TRUE(complete(fillLabel, "INPUT_CONTEXT_ACTION", 700));
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 1.0f; }, 10000));
    const Position cradle = cradleAt();
    placePlayer(Position{cradle.x + 1.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(pourLabel, "INPUT_CONTEXT_ACTION", 700));
    // Poured once the bucket is empty again.
    ASSERT_TRUE(runUntil([&] { return station().bucketLevel() == 0.0f; }, 15000));
    game->runFrames(2);
}

void ActivityTest::setBucketDown() {
    const Position cradle = cradleAt();
    // Two metres from the cradle, twice the distance used for pouring.
    placePlayer(Position{cradle.x + 2.0f, cradle.y, cradle.z});
    ASSERT_TRUE(complete(dropLabel, "INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return playerPed().weapon != sim::weaponBucket; }, 5000));
    game->runFor(1000);
}

} // namespace testing_support

namespace testing_support {

void ActivityTest::standByPan() {
    const Position pan = panAt();
    // Only x and y follow the pan. The height is the stand's, the level `buildStation` flattened
    // the terrain to.
    placePlayer(Position{pan.x + 1.0f, pan.y, station().standPosition().z});
}

// The order matters: the bucket point exists only with a station, pouring needs a full bucket, and
// the bucket must leave the hands before the pan is picked up.
void ActivityTest::readyToPan(std::int32_t spot) {
    buildStation(spot);
    fetchAndPourWater();
    setBucketDown();
    standByPan();
}

bool ActivityTest::holdingFind() {
    return tasks().holding(playerPed().handle);
}

// Both log counts are taken just before the step they watch, so lines from earlier batches can't
// satisfy the waits. With `pickUp` false no prompt is pressed, and the attachment must still be
// logged after this call begins.
bool ActivityTest::panUntilFind(bool pickUp) {
    const int attached = logCount("GoldPanInteraction: pan object attached to player");
    if (pickUp && !complete(pickUpLabel, "INPUT_CONTEXT_X")) return false;
    if (!runUntil([&] { return logCount("GoldPanInteraction: pan object attached to player") > attached; }))
        return false;
    const int swept = logCount("GoldPanInteraction: sweep complete");
    auto& input = game->state<sim::Input>();
    input.hold(std::string_view("INPUT_CONTEXT_A"));
    const bool done = runUntil([&] { return logCount("GoldPanInteraction: sweep complete") > swept; }, 30000);
    // Released even when the sweep timed out, so the control doesn't stay held into later steps.
    input.release(std::string_view("INPUT_CONTEXT_A"));
    return done && runUntil([&] { return holdingFind(); }, 10000);
}

// Call it only while a find is held up: the control is pressed without waiting for a prompt, and
// with nothing held the wait would pass at once.
void ActivityTest::confirmFind() {
    game->runFrames(2);
    game->state<sim::Input>().press(std::string_view("INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return !holdingFind(); }, 2000));
    game->runFrames(3);
}

} // namespace testing_support
