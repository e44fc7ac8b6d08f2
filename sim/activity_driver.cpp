/*
 * Turns plain function calls into reads and changes of the current simulated game. Each call looks
 * the game up afresh and passes the request to the state object concerned, such as the player's
 * motion, the rivers, the input or the prompts. Without a game, actions do nothing and queries
 * give a neutral answer; simSpotStand alone can still answer then, from the built-in spots.
 * Nothing is kept here between calls except the text buffer behind simPlayerRecord.
 */
#include "sim/activity_driver.h"

#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/player_conditions.h"
#include "sim/player_motion.h"
#include "sim/player_record.h"
#include "sim/prompt_state.h"
#include "sim/task_state.h"
#include "sim/water_state.h"

#include <string>

namespace {

// The driver's game is the current one while it exists.
sim::Game* game() {
    return sim::Game::current();
}

// One buffer for all callers: the next successful simPlayerRecord overwrites the text an earlier
// one returned.
std::string& recordText() {
    static std::string text;
    return text;
}

// With three entries, 0 to 2 give an entry and anything else null. The pointer leads into the
// record's own list, so use it at once and don't keep it.
const sim::PlayerRecord::Entry* recordEntry(int index) {
    if (!game() || index < 0) return nullptr;
    const auto& entries = game()->state<sim::PlayerRecord>().entries;
    return static_cast<std::size_t>(index) < entries.size() ? &entries[static_cast<std::size_t>(index)]
                                                            : nullptr;
}

} // namespace

void simWalkPlayer(float speed, float heading) {
    if (game()) game()->state<sim::PlayerMotion>().walk(speed, heading);
}

void simWalkPlayerTo(float x, float y, float speed) {
    if (game()) game()->state<sim::PlayerMotion>().walkTo(x, y, speed);
}

void simStopPlayer() {
    if (game()) game()->state<sim::PlayerMotion>().stop();
}

int simPlayerWalking() {
    return game() && game()->state<sim::PlayerMotion>().moving() ? 1 : 0;
}

// With a game its own rivers answer, so placed and removed spots count; without one only 1 to 14
// are known. On 0, xyz is left untouched.
int simSpotStand(int spot, float* xyz) {
    if (xyz == nullptr) return 0;
    std::optional<Position> stand;
    if (game())
        stand = game()->state<sim::Rivers>().standOf(spot);
    else if (spot >= 1 && spot <= 14)
        stand = sim::Rivers::spotStand(spot);
    if (!stand) return 0;
    const Position p = *stand;
    xyz[0] = p.x;
    xyz[1] = p.y;
    xyz[2] = p.z;
    return 1;
}

// Reads values[0] to values[6], so the caller must supply seven floats. Only the lower bound of
// the number is checked: 15 and above pass on as new spots.
int simPlaceSpot(int spot, const float* values) {
    if (!game() || values == nullptr || spot < 1) return 0;
    sim::placeSpot(*game(), spot, Position{values[0], values[1], values[2]}, values[3],
                   Position{values[4], values[5], values[6]});
    return 1;
}

// 1 means that the request was passed on, not that such a spot existed.
int simRemoveSpot(int spot) {
    if (!game() || spot < 1) return 0;
    sim::removeSpot(*game(), spot);
    return 1;
}

float simWaterDepthAt(float x, float y) {
    return game() ? sim::waterDepthAt(*game(), x, y) : 0.0f;
}

// The search starts at height 0, as the caller gives only a plane position; xy is written only on
// success.
int simGoodWaterNear(float x, float y, float* xy) {
    if (!game() || xy == nullptr) return 0;
    const auto point = game()->state<sim::Rivers>().goodWaterNear(Position{x, y, 0.0f});
    if (!point) return 0;
    xy[0] = point->x;
    xy[1] = point->y;
    return 1;
}

void simPressControl(const char* control) {
    if (game() && control) game()->state<sim::Input>().press(std::string_view(control));
}

void simHoldControl(const char* control, std::uint32_t ms) {
    if (game() && control)
        game()->state<sim::Input>().hold(std::string_view(control), ms == 0 ? sim::Input::untilReleased : ms);
}

void simReleaseControl(const char* control) {
    if (game() && control) game()->state<sim::Input>().release(std::string_view(control));
}

// The enabled state is asked first, so 2 wins over 1. A prompt that is found but not on screen
// still counts as 0.
int simPromptOnScreen(const char* label) {
    if (!game() || label == nullptr) return 0;
    const auto& view = game()->state<sim::Prompts>().lastFrame();
    if (view.showsEnabled(label)) return 2;
    const auto* shown = view.prompt(label);
    return shown != nullptr && shown->onScreen ? 1 : 0;
}

std::uint32_t simPlayerWeapon() {
    return game() ? sim::entities(*game()).player().weapon : 0;
}

std::uint32_t simPlayerScenario() {
    return game() ? game()->state<sim::TaskState>().scenarioOf(sim::entities(*game()).playerHandle) : 0;
}

// The fallback is -1, since 0 would read as a step in progress.
std::int32_t simPlayerTaskProgress() {
    return game() ? game()->state<sim::TaskState>().progressOf(sim::entities(*game()).playerHandle) : -1;
}

int simPlayerHoldingFind() {
    return game() && game()->state<sim::TaskState>().holding(sim::entities(*game()).playerHandle) ? 1 : 0;
}

int simPlayerRecordCount() {
    return game() ? static_cast<int>(game()->state<sim::PlayerRecord>().entries.size()) : 0;
}

// The text is copied so that the returned pointer does not depend on the record's list, which may
// grow.
const char* simPlayerRecord(int index) {
    const sim::PlayerRecord::Entry* e = recordEntry(index);
    if (e == nullptr) return nullptr;
    recordText() = e->text;
    return recordText().c_str();
}

// 0 also stands for an index out of range; compare with simPlayerRecordCount to tell the two
// apart.
std::uint32_t simPlayerRecordClockMs(int index) {
    const sim::PlayerRecord::Entry* e = recordEntry(index);
    return e ? e->clockMs : 0;
}

int simKnockBucketOutOfHand() {
    return game() && sim::knockBucketOutOfHand(*game()) ? 1 : 0;
}

// Both conditions are replaced at each call, so passing 0, 0 lifts an earlier block.
void simSetStartBlocks(std::int32_t busyLevel, int indexBlocked) {
    if (!game()) return;
    auto& conditions = game()->state<sim::PlayerConditions>();
    conditions.busyLevel = busyLevel;
    conditions.indexBlocked = indexBlocked != 0;
}
