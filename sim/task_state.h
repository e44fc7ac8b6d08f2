// What peds do over time: task sequences built by a script and performed, scenarios (the bucket's
// pick-up, put-down and fill), a find held up in the hand, and what each ped has in its hand.
//
// A ped does one thing at a time: starting a scenario, performing a sequence, holding something
// up or playing a clip on the ped itself replaces what it was doing, and 0xE1EF3C1216AFF2CD ends
// it. A sequence is copied into the ped when it is performed, so clearing it afterwards (as the
// game's scripts do) does not stop the ped.
//
// The host has a small pool of sequences: opening one takes a slot until it is cleared with
// 0x3841422E9C488D8C. With every slot taken, an open hands out no sequence (handle 0), its steps
// go nowhere and performing it does nothing. Handles are never reused.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class Game;

// The value the host reports as the current weapon while the player has the bucket in hand.
inline constexpr std::uint32_t weaponBucket = 0x5C54EFD4;
// The bucket object the pick-up scenarios hand over.
inline constexpr const char* bucketModel = "p_bucket03x";

struct TaskStep {
    enum class Kind { WalkTo, TurnTo, Clip, ScenarioAt };
    Kind kind = Kind::WalkTo;
    Position target;      // WalkTo, ScenarioAt
    float heading = 0.0f; // WalkTo, ScenarioAt: faced on arrival
    float within = 0.1f;  // WalkTo: arrival radius
    std::uint32_t timeMs = 0;
    std::int32_t entity = 0; // TurnTo
    std::string dictionary, clip;
    bool dictionaryLoaded = false;
    std::int32_t duration = -1, flags = 0; // Clip
    std::uint32_t scenario = 0;            // ScenarioAt

    std::string describe() const;
};

struct TaskSequence {
    std::int32_t handle = 0;
    bool closed = false;
    std::vector<TaskStep> steps;
};

struct Activity {
    enum class Kind { None, Scenario, Sequence, Holding };
    enum class Outcome { None, PickUpBucket, PutDownBucket };
    Kind kind = Kind::None;
    std::uint32_t startedMs = 0;

    // Scenario: runs until untilMs, then has its outcome.
    std::uint32_t scenario = 0;
    std::uint32_t untilMs = 0;
    Outcome outcome = Outcome::None;
    Position at; // the point used

    // Sequence: the steps in order; step is the one running.
    std::int32_t sequence = 0;
    std::vector<TaskStep> steps;
    std::size_t step = 0;
    std::uint32_t stepStartedMs = 0;
    bool stepBegun = false;
    bool inScenario = false; // a ScenarioAt step has arrived and runs its scenario until untilMs
    bool neverEnds = false;  // a fault: the last step (or the scenario) runs on for ever

    // Holding: the object held up, until untilMs or the leave control.
    std::int32_t object = 0;
    std::uint32_t item = 0;
    bool puttingAway = false; // ended, still held until untilMs (TaskState::putAwayMs)
};

struct TaskState {
    static constexpr std::size_t defaultPoolSize = 32;
    std::size_t poolSize = defaultPoolSize;

    // Timings (game ms) and speeds of the simulated peds.
    float walkSpeed = 1.5f; // m/s, a walking ped
    float turnDegreesPerSecond = 360.0f;
    std::uint32_t pickUpMs = 1600;
    std::uint32_t putDownMs = 1400;
    std::uint32_t fillMs = 3000;
    std::uint32_t otherScenarioMs = 2500; // a scenario at a position (the pour) and any other
    std::uint32_t holdFindMs = 8000;      // holding a find up ends by itself after this
    std::uint32_t kneelSettleMs = 600;    // a looped clip counts as settled after this
    // Ending a ped's activity while it holds a find up leaves it held this long (0: put away at
    // once), as the game's put-away takes a moment; ending it again meanwhile changes nothing.
    std::uint32_t putAwayMs = 0;
    std::uint32_t leaveControl; // ends holding a find up: "INPUT_CONTEXT_B"

    TaskState();

    std::map<std::int32_t, TaskSequence> sequences; // taken slots: open or closed, not cleared
    std::int32_t building = 0;                      // the sequence steps are added to
    std::int32_t nextSequence = 1;
    std::size_t opened = 0, cleared = 0, refused = 0;

    std::map<std::int32_t, Activity> activities; // by ped; absent: doing nothing
    std::map<std::int32_t, std::int32_t> inHand; // by ped: the bucket or the find in its hand

    // Objects the script let go of (0xF66F820909453B8C) and deleted (0x4CD38C78BD19A497).
    std::vector<std::int32_t> releasedObjects, deletedObjects;

    const Activity* activityOf(std::int32_t ped) const;
    // The step running (0-based), -1 when the ped performs no sequence.
    std::int32_t progressOf(std::int32_t ped) const;
    // The scenario the ped is in, 0 for none.
    std::uint32_t scenarioOf(std::int32_t ped) const;
    bool holding(std::int32_t ped) const;
    std::int32_t objectInHand(std::int32_t ped) const;
};

// Replaces what the ped was doing.
void startActivity(Game& game, std::int32_t ped, Activity activity);
// Ends what the ped is doing (a find held up is dropped at its feet); its clip stops too.
void endActivity(Game& game, std::int32_t ped, const std::string& why);
// A step for ped 0: added to the sequence being built; false when none is (the step goes nowhere).
bool addStep(Game& game, const TaskStep& step);
// The player drops the bucket without the put-down (knocked over): it lies on the ground in front
// of them. False when the player had no bucket in hand.
bool knockBucketOutOfHand(Game& game);

} // namespace sim
