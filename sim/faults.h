// A hostile host on demand: faults the simulated game injects into its answers, each kind with a
// probability per opportunity, drawn from a generator of its own so that a run is reproduced by
// its seed alone. Every probability is 0 until a driver sets one, so nothing else changes.
//
// Opportunities, by kind:
//   EntityVanishes      each world frame: a random entity of the script's (object or ped) is gone
//   PropsetVanishes     each world frame with a prop set standing: one goes, with its objects
//   PropsetNeverLoads   each first request of a prop set asset: it does not load for stallMs, far
//                       beyond any wait of the plug-in's (released and asked again, it starts anew)
//   AnimNeverLoads      each first request of an animation dictionary: likewise
//   ModelSlowToLoad     each first request of a model: it takes slowLoadMs longer
//   InventoryRefuses    each item add or removal: refused as if the inventory were full
//   EventDropped        each script event delivered: lost
//   EventTwice          each script event delivered: readable again in the next frame too
//   ZeroHandle          each creation of an object, ped, prop set, blip, scenario point or group:
//                       the host makes nothing and answers 0
//   SequenceNeverEnds   each task sequence performed: its last step never finishes
//   RobberKilled        each world frame with peds of the script's alive: one of them dies
//   PlayerKilled        each world frame with the player alive: the player dies, and respawns
//                       respawnMs later under a new handle somewhere else
//   ScenarioNeverEnds   each scenario a ped starts in place (the bucket's fill): it never ends
//   ModelNeverLoads     each first request of a model: it does not load for stallMs
//   ZeroPed             each creation of a ped: the host makes nothing and answers 0 (ZeroHandle
//                       strikes every kind of creation alike)
//   SpeakerNeverSilent  each line spoken: its speaker never falls silent again
//   PedRemoved          each world frame with peds of the script's: one is removed from the
//                       world (not killed: it is simply gone)
//   CreationsFail       each world frame: for creationsFailMs every creation answers 0
//   PlayerTeleported    each world frame with the player alive: the player is put down 20 to
//                       320 m from a random spot, under the same handle
//
// Besides the probabilities, force(kind, n) makes the next n opportunities of a kind strike
// whatever its probability: a test or a scenario's way of placing one fault exactly.
// The same misdeeds on demand, at a moment a test or the soak chooses: removeEntityNow and
// removePropsetNow below.
#pragma once

#include "sim/entity_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

class Game;

enum class FaultKind {
    EntityVanishes,
    PropsetVanishes,
    PropsetNeverLoads,
    AnimNeverLoads,
    ModelSlowToLoad,
    InventoryRefuses,
    EventDropped,
    EventTwice,
    ZeroHandle,
    SequenceNeverEnds,
    RobberKilled,
    PlayerKilled,
    ScenarioNeverEnds,
    ModelNeverLoads,
    ZeroPed,
    SpeakerNeverSilent,
    PedRemoved,
    CreationsFail,
    PlayerTeleported,
};
inline constexpr std::size_t faultKindCount = 19;

const char* faultName(FaultKind kind);
// The kind of that name (as faultName gives it); false for none.
bool faultNamed(std::string_view name, FaultKind& kind);

struct Faults {
    std::array<double, faultKindCount> probability{};
    std::array<std::uint64_t, faultKindCount> injected{};
    std::array<std::uint32_t, faultKindCount> forced{};
    std::uint64_t generator = 0x853C49E6748FEA9Bull;

    std::uint32_t slowLoadMs = 3000; // within the plug-in's 5 s for a model
    std::uint32_t stallMs = 60000;
    std::uint32_t respawnMs = 6000;
    std::uint32_t creationsFailMs = 10000;
    std::uint32_t creationsFailUntilMs = 0; // while CreationsFail lasts

    // While set, the host's game clock answers this and stands still (the world's own clock
    // goes on): a paused or broken clock, which no wait of the plug-in's may rely on.
    std::optional<std::uint32_t> clockStandsAtMs;
    // While set, the host's frame timing value answers this (0, negative, not a number).
    std::optional<float> frameTimeAnswer;

    // The player's death, while it lasts.
    bool playerDead = false;
    std::uint32_t respawnAtMs = 0;
    std::int32_t nextPlayerHandle = 0x3E9;

    void seed(std::uint64_t value);
    void set(FaultKind kind, double p) { probability[static_cast<std::size_t>(kind)] = p; }
    void force(FaultKind kind, std::uint32_t n) { forced[static_cast<std::size_t>(kind)] += n; }
    double chance(FaultKind kind) const { return probability[static_cast<std::size_t>(kind)]; }
    std::uint64_t count(FaultKind kind) const { return injected[static_cast<std::size_t>(kind)]; }
    std::uint64_t total() const;
    bool any() const { return probability != decltype(probability){} || forced != decltype(forced){}; }

    // One opportunity: true (and counted) when the fault strikes. A forced strike draws nothing;
    // nor does a kind that is off, so enabling one kind does not shift the others' draws in a run
    // without it.
    bool strikes(FaultKind kind);
    // A uniform integer in [0, n).
    std::uint32_t below(std::uint32_t n);
};

Faults& faults(Game& game);

// Hooks for the handlers. Each is one opportunity of its kind.
// A creation call answers 0 and makes nothing.
bool zeroHandleStrikes(Game& game);
// A ped's creation answers 0 and makes nothing.
bool zeroPedStrikes(Game& game);
// A ped that has just begun a line will not fall silent.
bool speakerNeverSilentStrikes(Game& game);
// An item add or removal is refused.
bool inventoryRefusalStrikes(Game& game);
// An asset's loading has just started (its first request since it was released): a prop set or
// dictionary may stall, a model may be slow.
void loadingStarted(Game& game, AssetKind kind, std::uint32_t hash);
// A task sequence is performed: its last step may never finish.
bool sequenceNeverEndsStrikes(Game& game);
// A scenario is started in place: it may never finish.
bool scenarioNeverEndsStrikes(Game& game);

// The host removes an entity of the script's now (an object or a ped, never the player): whatever
// held it lets go, an activity of its own ends. False when there is no such entity.
bool removeEntityNow(Game& game, std::int32_t handle);
// The host removes a prop set now, with its objects. False when there is no such prop set.
bool removePropsetNow(Game& game, std::int32_t handle);

} // namespace sim
