// A player who plays the prospecting activity in the simulated game. Stepped once per frame, before
// the frame runs, it looks only at what a player could see or know: the prompts on screen (label,
// control, enabled), the help messages, the map's blips, where the spots and the station's
// objects stand, where the player is, what is in the hand and what the player is doing, and the
// water (a player reads the depth tutorial and wades about; the autopilot asks the river for
// water of good depth). It acts only as a player does: walking, pressing, holding and releasing
// controls. From anywhere it walks to the nearest spot, sets up the station, fetches water, pours
// it into the cradle, puts the bucket down, pans until the cradle is washed out, keeps every
// find, then fetches water again `refills` times and finally walks more than 250 m away.
// When bandits hold the player up (armed strangers come near, or the surrender prompt shows) the
// player either surrenders, then runs after the one who took the goods, shoots him down and loots
// him; or draws a revolver, shoots down whoever fights back and loots them all. Then back to the
// pan. With the developer mode allowed the player can call the bandits: F2 once the map shows the
// spots, Z while sweeping the first batch.
// Reaction times and the way out are drawn from the seed, so a session is the same every run.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Game;

// The texts the player recognises, as Lang.dat gives them (the shipped ones by default).
struct AutopilotTexts {
    std::string spotBlip = "Prospecting Spot"; // blips.rillstone
    std::string bucketBlip = "Bucket";         // prompts.bucket
    std::string cradleBlip = "Gold Pan";       // prompts.gold_pan
    std::string createStation = "Set Up Prospecting Station";
    std::string pickUp = "Pick Up";
    std::string drop = "Set Down";
    std::string fill = "Fill";
    std::string pour = "Pour";
    std::string sweep = "Sweep";
    std::string leave = "Stop Panning";
    std::string surrender = "Surrender";
    std::string outOfMaterial =
        "The cradle is washed out. Fill the bucket again and pour it into the cradle to "
        "keep panning."; // tutorial.out_of_material

    // The shipped texts replaced by those of a Lang.dat file where it has them; false when the
    // file cannot be read.
    bool readLangFile(const std::string& path);
};

// What the player does when bandits hold them up.
enum class RobberyChoice : int {
    Surrender = 0, // hands up, then after the one who took the goods
    Fight = 1,     // a revolver drawn before the countdown runs out
    Resist = 2,    // no surrender: aims at the leader bare-handed, then fights back once shot at
    RunOff = 3,    // runs far from the robbers, then back to the pan
};

struct AutopilotOptions {
    std::uint32_t seed = 1;
    int refills = 0; // times the bucket is fetched again once the cradle is washed out
    RobberyChoice robbery = RobberyChoice::Surrender;
    bool summonBandits = false; // F2, then Z in the first batch (needs "DevTools" 1)
    // Each hold-up's choice drawn afresh: surrender, fight, resist or run off, in these shares
    // (out of their sum); a robber down is looted lootPercent times in 100.
    bool robberyByChance = false;
    int robberyShares[4] = {50, 20, 15, 15};
    int lootPercent = 100;
    // The washed-out cradle read from the map: its blip is shown only while the pan is offered
    // (the out-of-material tutorial shows only the first time).
    bool readsCradleBlip = false;
    AutopilotTexts texts;
};

class Autopilot {
  public:
    // The phases, in the order a session goes through them; from HeldUp on, those of a hold-up,
    // which may interrupt any phase before WalkingAway.
    enum Phase : int {
        FindingSpot = 0,     // picks the nearest spot blip and walks to it
        WalkingToSpot = 1,   // until the set-up prompt is offered
        SettingUp = 2,       // holds the set-up prompt's control
        AwaitingStation = 3, // until the bucket's blip shows where the bucket is
        WalkingToBucket = 4,
        PickingUpBucket = 5, // presses the pick-up control; until the bucket is in hand
        WalkingToWater = 6,  // into water of good depth
        Filling = 7,         // holds the fill control; until the fill has ended
        WalkingToCradle = 8,
        Pouring = 9,            // holds the pour control; until the pour has ended
        SteppingAside = 10,     // a few metres from the cradle, where the bucket can be set down
        SettingDownBucket = 11, // presses the set-down control; until the bucket is out of hand
        WalkingToPan = 12,
        PickingUpPan = 13,      // presses the pick-up control; until the sweep prompt is offered
        Sweeping = 14,          // holds the sweep control; until a find is held up
        KeepingFind = 15,       // presses the leave control once the find has been looked at
        AwaitingNextBatch = 16, // the next batch's sweep prompt, or the cradle washed out
        Deciding = 17,          // fetches water again or leaves
        WalkingAway = 18,
        Done = 19,
        HeldUp = 20,         // lets go of everything; surrenders or draws once the pan is out of hand
        Surrendering = 21,   // holds the surrender prompt's control until the prompt goes
        BeingRobbed = 22,    // hands up; until the one who came closest runs off
        FightingBack = 23,   // shoots down, nearest first, each robber who fights the player
        ChasingLeader = 24,  // runs after him, and shoots him down once within range
        LootingRobbers = 25, // walks up to each robber shot down and loots him
        ReturningToPan = 26, // back to the station's pan, or on to deciding when it is not offered
        RunningOff = 27,     // away from the robbers, then back to the pan
    };

    explicit Autopilot(AutopilotOptions options = {});

    void step(Game& game);
    Phase phase() const { return phase_; }
    static const char* phaseName(Phase phase);
    bool done() const { return phase_ == Done; }
    // Finds held up so far.
    int findsSeen() const { return findsSeen_; }
    int refillsLeft() const { return refillsLeft_; }
    // Hold-ups the player has met so far.
    int holdUpsMet() const { return holdUpsMet_; }
    // The choice for the next hold-up, and whether the player calls the bandits (before the first
    // step).
    void setRobbery(RobberyChoice choice, bool summon) {
        options_.robbery = choice;
        options_.summonBandits = summon;
    }
    // After the player was taken off the task (a walk elsewhere, the bucket knocked away, a
    // fault): picks the task up again from what the player sees, as a player coming back does.
    // A hold-up under way goes on as it was.
    void resume(Game& game);

  private:
    void enter(Phase next);
    // A pause before the next action, as a player takes to react: min..max ms.
    void react(Game& game, std::uint32_t minMs, std::uint32_t maxMs);
    std::uint32_t draw(std::uint32_t minValue, std::uint32_t maxValue);
    Position player(Game& game) const;
    bool walking(Game& game) const;
    // Armed strangers within sight not yet dealt with; true when any stands within reach of a
    // hold-up.
    bool noteRobbers(Game& game, const Position& me);
    // What the player does about bandits, if anything: the hold-up phases.
    void stepHoldUp(Game& game, const Position& me, bool entering);
    bool aimAndShoot(Game& game, std::int32_t ped);
    // The cradle's blip has been off the map for a few seconds: the pan is not offered.
    bool panNotOffered(Game& game, std::uint32_t now);
    bool panHeld(Game& game) const;
    // Where a bucket stands within sight, or null.
    const Position* bucketInSight(Game& game, const Position& me) const;

    AutopilotOptions options_;
    std::mt19937 random_;
    Phase phase_ = FindingSpot;
    std::uint32_t phaseStartMs_ = 0;
    bool phaseBegun_ = false;
    std::uint32_t readyAtMs_ = 0;
    Position stand_;      // of the spot the station stands at
    Position bucketHome_; // where the bucket was last seen on the map
    Position cradle_;
    std::uint32_t heldControl_ = 0; // a control held down, 0 for none
    std::uint32_t leaveControl_ = 0;
    bool sawActivity_ = false;    // the fill or the pour has begun
    std::size_t helpsBefore_ = 0; // help messages shown before the last find was kept
    int findsSeen_ = 0;
    int refillsLeft_ = 0;

    // The bandits.
    bool devKeyTapped_ = false;        // F2
    bool summoned_ = false;            // Z
    std::uint32_t summonAtMs_ = 0;     // when to press Z, 0 not yet drawn
    std::set<std::int32_t> robbers_;   // of the hold-up under way
    std::set<std::int32_t> dealtWith_; // of earlier hold-ups: no longer a threat
    std::int32_t leader_ = 0;          // the one who came closest
    std::int32_t aimedAt_ = 0;
    std::vector<std::int32_t> toLoot_; // nearest first
    int holdUpsMet_ = 0;
    bool bucketFull_ = false; // filled and not poured yet
    std::uint32_t cradleBlipGoneMs_ = 0, lastPanLookMs_ = 0;
};

} // namespace sim
