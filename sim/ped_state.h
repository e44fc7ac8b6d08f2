// What the world's peds are doing besides standing there: the order each was given last, its
// health, groups, the player's aim and fights, and what the script let go of. Peds move once per
// world frame (sim/ped_ai.cpp) in straight lines, at walking or running speed.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Game;

enum class PedOrder {
    None,      // stands, or keeps up with its group's leader
    Approach,  // walks up to an entity while aiming at another (0x2D532EAA142CF83F)
    HoldUp,    // stands and aims at an entity (0xCF7569BD0FB480A0)
    RobHoldUp, // holds the entity up to rob it (0x7BB967F85D8CCBDB)
    Combat,    // fights an entity (0xF166E48407BAC484)
    Follow,    // keeps to an offset of an entity (0x304AE42E357B8C7E)
    Flee,      // runs to a point (0xE054346CA3A0F315)
};

const char* pedOrderName(PedOrder order);

struct PedMind {
    PedOrder order = PedOrder::None;
    std::uint32_t orderedAtMs = 0;
    std::int32_t target = 0;    // whom the order is about
    std::int32_t aimTarget = 0; // Approach: whom it aims at on the way
    // Approach: the order's sixth and seventh arguments, read as the game reads them (floats).
    float approachA = 0.0f, approachB = 0.0f;
    // Follow: offset in the leader's frame, speed (move blend ratio) and stopping range.
    Position followOffset;
    float followSpeed = 0.0f, followRange = 0.0f;
    // Flee: the point and the three floats after it.
    Position fleePoint;
    float fleeArgs[3] = {};
    bool arrived = false; // Approach, Follow or Flee: at its goal in the last frame

    std::int32_t health = 100;
    std::optional<std::uint32_t> diedAtMs;
    bool looted = false;
    float lastStepMetres = 0.0f; // how far it moved in the last world frame

    // Settings the script gave it.
    std::optional<bool> robberFlag; // 0x9F8AA94D6D97DBF4
    std::string outfit;             // named outfit, 0x6C8065A3B780185B
    struct Setting {
        std::int32_t value = 0;
        float extra = 0.0f;
    };
    std::map<std::uint32_t, Setting> settings; // by setting name hash, 0x8ACC0506743A8A5C

    std::int32_t group = 0;
    std::optional<std::uint32_t> releasedAtMs; // let go by the script
};

struct PedGroup {
    std::int32_t handle = 0;
    std::int32_t leader = 0;
    std::vector<std::int32_t> members; // the leader not included
    bool removed = false;
};

// One order as the host received it, for tests and the trace.
struct PedOrderRecord {
    std::uint32_t frame = 0;
    std::uint32_t clockMs = 0;
    std::int32_t ped = 0;
    PedOrder order = PedOrder::None;
    std::int32_t target = 0;
    std::vector<float> floats; // the order's float arguments, in order
};

struct PedWorld {
    // Movement, metres per second.
    float walkSpeed = 1.4f;
    float runSpeed = 5.0f;
    float approachStopDistance = 1.5f; // how close an approaching ped comes
    float groupKeepUpDistance = 3.0f;  // group members without an order stay this close to the leader
    float combatRange = 8.0f;          // a fighting ped closes in to this distance...
    float combatLostDistance = 100.0f; // ...and gives up beyond this one
    std::int32_t woundedHealth = 30;   // at or below: down, out of the fight, lootable
    float lootRange = 3.0f;
    std::uint32_t fightingLastsMs = 1000;   // the player counts as fighting this long after a blow
    std::uint32_t releasedLingerMs = 30000; // a released ped leaves the world after this

    // The player.
    float cameraHeading = 0.0f; // relative heading of the view (0xC4ABF536048998AA)
    bool playerAiming = false;
    std::int32_t playerAimedAt = 0; // while aiming; 0 for nothing
    std::int32_t playerTarget = 0;  // locked-on target, 0 for none
    std::optional<std::uint32_t> playerLastBlowMs;
    std::int32_t playerMount = 0; // the player's other entity (0xB48050D326E9A2F3)
    // Knocked down: limp (ragdoll) until this clock. Nothing else makes the player limp: a hold-up
    // and a surrender leave him standing.
    std::optional<std::uint32_t> playerLimpUntilMs;

    std::map<std::int32_t, PedMind> minds;
    std::map<std::int32_t, PedGroup> groups;
    std::int32_t nextGroup = 0x51;
    std::vector<PedOrderRecord> orders;

    // What the script let go of.
    int releasedPeds = 0;
    int despawnedPeds = 0;
    int groupsCreated = 0;
    int groupsRemoved = 0;

    PedMind& mind(std::int32_t ped) { return minds[ped]; }
    const PedMind* findMind(std::int32_t ped) const;
    PedGroup* findGroup(std::int32_t group);
    int liveGroups() const;
};

PedWorld& peds(Game& game);

bool pedDead(Game& game, std::int32_t ped);
bool pedWounded(Game& game, std::int32_t ped); // alive but down
// Dead, down, or running off: no longer fighting anyone.
bool pedOutOfFight(Game& game, std::int32_t ped);
bool pedFighting(Game& game, std::int32_t ped, std::int32_t target);
// The player lies limp (0x47E4E977581C5B55): only while knocked down.
bool playerRagdoll(Game& game);
bool playerFighting(Game& game);

// Gives a ped an order (and records it).
PedMind& orderPed(Game& game, std::int32_t ped, PedOrder order, std::int32_t target,
                  std::vector<float> floats);
// The ped stops what it was ordered to do.
void clearPedOrder(Game& game, std::int32_t ped);

// Driver actions of the player. A blow takes health; at 0 the ped dies. A ped still able to
// turns on the player. Returns the health left (0 when there is no such ped).
std::int32_t playerHitPed(Game& game, std::int32_t ped, std::int32_t damage);
// Loots a dead or wounded ped within reach, once. False when the ped cannot be looted.
bool playerLootPed(Game& game, std::int32_t ped);
void playerDrawWeapon(Game& game, std::uint32_t weapon);
// The player is knocked down and lies limp for `ms`.
void playerKnockDown(Game& game, std::uint32_t ms);
void playerHolster(Game& game);

// Peds (the player not counted) that exist and that the script has not let go of.
std::vector<std::int32_t> scriptPeds(Game& game);

} // namespace sim
