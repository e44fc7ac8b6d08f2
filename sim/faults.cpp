/*
 * Decides from a seeded generator when the simulated host misbehaves, and carries the misbehaviour
 * out. Faults::strikes is the gate for chance and forced faults alike. The world faults run once
 * per world frame through strikeWorld, while the small hooks further down are asked at single
 * opportunities. Asking can use up a forced strike or a random draw, so callers first make sure
 * there is something to hit. The order of draws is part of what a seed reproduces: moving a check
 * or a below() call changes every later outcome of a run.
 */
#include "sim/faults.h"

#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/ped_state.h"
#include "sim/player_motion.h"
#include "sim/player_record.h"
#include "sim/task_state.h"
#include "sim/water_state.h"

#include <vector>

namespace sim {

namespace {

// The SplitMix64 generator: the state only moves on by a fixed odd step, and the mixing works on a
// copy, so it never feeds back into the state.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void record(Game& game, const std::string& text) {
    game.state<PlayerRecord>().add(game.frameNumber(), game.clockMs(), "fault: " + text);
}

// What held an entity lets go of it: a hand, a held-up find.
void forgetHeld(Game& game, std::int32_t handle) {
    EntityState& world = entities(game);
    TaskState& tasks = game.state<TaskState>();
    // The map goes from holder to held handle, so the entries are searched by value. erase returns
    // the next iterator, which is why only the skipping branch advances it.
    for (auto it = tasks.inHand.begin(); it != tasks.inHand.end();) {
        if (it->second != handle) {
            ++it;
            continue;
        }
        Entity* holder = world.find(it->first);
        // The holder itself may already be gone. One that carried the bucket as its weapon is set
        // back to unarmed, or it would go on holding what no longer exists.
        if (holder != nullptr && holder->weapon == weaponBucket) holder->weapon = weaponUnarmed;
        it = tasks.inHand.erase(it);
    }
}

void vanishEntity(Game& game) {
    EntityState& world = entities(game);
    std::vector<std::int32_t> candidates;
    for (const auto& [handle, e] : world.entities)
        if (handle != world.playerHandle) candidates.push_back(handle);
    // The empty check comes first, so a forced strike is kept for a frame that has something to
    // remove.
    if (candidates.empty() || !faults(game).strikes(FaultKind::EntityVanishes)) return;
    removeEntityNow(game, candidates[faults(game).below(static_cast<std::uint32_t>(candidates.size()))]);
}

void vanishPropset(Game& game) {
    EntityState& world = entities(game);
    if (world.propsets.empty() || !faults(game).strikes(FaultKind::PropsetVanishes)) return;
    auto it = world.propsets.begin();
    // below() stays under the size, so the iterator cannot reach end().
    std::advance(it, faults(game).below(static_cast<std::uint32_t>(world.propsets.size())));
    removePropsetNow(game, it->first);
}

void killRobber(Game& game) {
    PedWorld& w = peds(game);
    std::vector<std::int32_t> alive;
    // Peds at zero health are left out, so a dead one is not killed again and its time of death
    // stays as it was.
    for (std::int32_t ped : scriptPeds(game))
        if (w.mind(ped).health > 0) alive.push_back(ped);
    if (alive.empty() || !faults(game).strikes(FaultKind::RobberKilled)) return;
    const std::int32_t ped = alive[faults(game).below(static_cast<std::uint32_t>(alive.size()))];
    PedMind& m = w.mind(ped);
    m.health = 0;
    m.diedAtMs = game.clockMs();
    clearPedOrder(game, ped);
    if (game.state<TaskState>().activityOf(ped) != nullptr) endActivity(game, ped, "killed");
    record(game, "ped " + std::to_string(ped) + " is killed");
}

void killPlayer(Game& game) {
    Faults& f = faults(game);
    // While the player is dead strikes() is not asked, so a second forced kill waits until after
    // the respawn.
    if (f.playerDead || !f.strikes(FaultKind::PlayerKilled)) return;
    EntityState& world = entities(game);
    const std::int32_t player = world.playerHandle;
    knockBucketOutOfHand(game);
    if (game.state<TaskState>().activityOf(player) != nullptr) endActivity(game, player, "killed");
    playerHolster(game);
    PedMind& m = peds(game).mind(player);
    m.health = 0;
    m.diedAtMs = game.clockMs();
    f.playerDead = true;
    f.respawnAtMs = game.clockMs() + f.respawnMs;
    game.state<PlayerMotion>().stop();
    record(game, "the player is killed");
}

// Back under a new handle, some way from where the player fell, near a random spot.
void respawnPlayer(Game& game) {
    Faults& f = faults(game);
    if (!f.playerDead) return;
    // Repeated in each frame of the death, so movement started in the meantime is stopped as well.
    game.state<PlayerMotion>().stop();
    // The signed difference keeps working when the 32-bit clock wraps: with a respawn due at 0x10
    // and the clock at 0xFFFFFFF0 it is -32, so the player still waits.
    if (static_cast<std::int32_t>(game.clockMs() - f.respawnAtMs) < 0) return;
    // The dead player's mind is dropped under the old handle before the next line gives out a new
    // one.
    peds(game).minds.erase(entities(game).playerHandle);
    game.state<CoreState>().playerPed = f.nextPlayerHandle++;
    EntityState& world = entities(game);
    const Position spot = Rivers::spotStand(1 + static_cast<int>(f.below(14)));
    // A distance of 20 to 319 from one of the spots 1 to 14. The same heading serves for the
    // direction of the offset and for the way the player faces.
    const float away = 20.0f + static_cast<float>(f.below(300));
    const float heading = static_cast<float>(f.below(360));
    const Position off = rotateByHeading(Position{0.0f, away, 0.0f}, heading);
    world.placePlayerOnGround(spot.x + off.x, spot.y + off.y, heading);
    world.player().weapon = weaponUnarmed;
    f.playerDead = false;
    record(game, "the player respawns as " + std::to_string(world.playerHandle));
}

void removePed(Game& game) {
    const std::vector<std::int32_t> script = scriptPeds(game);
    if (script.empty() || !faults(game).strikes(FaultKind::PedRemoved)) return;
    const std::int32_t ped = script[faults(game).below(static_cast<std::uint32_t>(script.size()))];
    record(game, "ped " + std::to_string(ped) + " is removed");
    forgetHeld(game, ped);
    if (game.state<TaskState>().activityOf(ped) != nullptr) endActivity(game, ped, "removed");
    // Removal comes last, so that the log line, the release from hands and the end of the activity
    // are done while the ped still exists.
    entities(game).remove(ped);
}

void failCreations(Game& game) {
    Faults& f = faults(game);
    // A window that is still open is neither extended nor does it use up a strike. Struck at 5000
    // ms with the default length, it lasts until 15000 ms, and the next strike can only come from
    // then on.
    if (static_cast<std::int32_t>(game.clockMs() - f.creationsFailUntilMs) < 0) return;
    if (!f.strikes(FaultKind::CreationsFail)) return;
    f.creationsFailUntilMs = game.clockMs() + f.creationsFailMs;
    record(game, "every creation fails for " + std::to_string(f.creationsFailMs) + " ms");
}

void teleportPlayer(Game& game) {
    Faults& f = faults(game);
    if (f.playerDead || !f.strikes(FaultKind::PlayerTeleported)) return;
    game.state<PlayerMotion>().stop();
    const Position spot = Rivers::spotStand(1 + static_cast<int>(f.below(14)));
    const float away = 20.0f + static_cast<float>(f.below(300));
    // Unlike in the respawn, the direction of the offset and the heading on arrival are two
    // separate draws.
    const Position off = rotateByHeading(Position{0.0f, away, 0.0f}, static_cast<float>(f.below(360)));
    entities(game).placePlayerOnGround(spot.x + off.x, spot.y + off.y, static_cast<float>(f.below(360)));
    record(game, "the player is teleported");
}

void strikeWorld(Game& game) {
    // A single forced kill leaves any() false once it is used up. The playerDead test keeps the
    // frames coming to respawnPlayer, without which the player would stay dead.
    if (!faults(game).any() && !faults(game).playerDead) return;
    vanishEntity(game);
    removePed(game);
    failCreations(game);
    teleportPlayer(game);
    vanishPropset(game);
    killRobber(game);
    killPlayer(game);
    respawnPlayer(game);
}

// After the peds have moved (60) and the tasks run (10).
const FrameSystem worldFaults{FramePhase::Advance, 90, strikeWorld};

} // namespace

// These texts are also the keys that faultNamed compares with, so changing one changes what
// simForceFault accepts.
const char* faultName(FaultKind kind) {
    switch (kind) {
    case FaultKind::EntityVanishes:
        return "entity vanishes";
    case FaultKind::PropsetVanishes:
        return "prop set vanishes";
    case FaultKind::PropsetNeverLoads:
        return "prop set never loads";
    case FaultKind::AnimNeverLoads:
        return "animation dictionary never loads";
    case FaultKind::ModelSlowToLoad:
        return "model slow to load";
    case FaultKind::InventoryRefuses:
        return "inventory refuses";
    case FaultKind::EventDropped:
        return "script event dropped";
    case FaultKind::EventTwice:
        return "script event delivered twice";
    case FaultKind::ZeroHandle:
        return "zero handle";
    case FaultKind::SequenceNeverEnds:
        return "sequence never ends";
    case FaultKind::RobberKilled:
        return "robber killed";
    case FaultKind::PlayerKilled:
        return "player killed";
    case FaultKind::ScenarioNeverEnds:
        return "scenario never ends";
    case FaultKind::ModelNeverLoads:
        return "model never loads";
    case FaultKind::ZeroPed:
        return "zero ped";
    case FaultKind::SpeakerNeverSilent:
        return "speaker never silent";
    case FaultKind::PedRemoved:
        return "ped removed";
    case FaultKind::CreationsFail:
        return "every creation fails (for a while)";
    case FaultKind::PlayerTeleported:
        return "player teleported";
    }
    return "?";
}

// Needs an exact match with faultName's text, and leaves kind untouched when there is none. The
// loop relies on the enum running from 0 without gaps and on faultKindCount matching it.
bool faultNamed(std::string_view name, FaultKind& kind) {
    for (std::size_t k = 0; k < faultKindCount; ++k) {
        if (name != faultName(static_cast<FaultKind>(k))) continue;
        kind = static_cast<FaultKind>(k);
        return true;
    }
    return false;
}

void Faults::seed(std::uint64_t value) {
    // Seed 0 gives the same state as a generator that was never seeded.
    generator = value ^ 0x853C49E6748FEA9Bull;
}

std::uint64_t Faults::total() const {
    std::uint64_t sum = 0;
    for (std::uint64_t n : injected)
        sum += n;
    return sum;
}

bool Faults::strikes(FaultKind kind) {
    // Forced strikes come before the probability and are used up one by one. They count in
    // injected just like drawn ones.
    std::uint32_t& pending = forced[static_cast<std::size_t>(kind)];
    if (pending > 0) {
        --pending;
        ++injected[static_cast<std::size_t>(kind)];
        return true;
    }
    const double p = chance(kind);
    if (p <= 0.0) return false;
    // The top 53 bits divided by 2^53 give a draw in [0, 1). A probability of 1 therefore strikes
    // every time, and with 0.25 a draw of exactly 0.25 misses.
    const double draw = static_cast<double>(splitMix(generator) >> 11) * (1.0 / 9007199254740992.0);
    if (draw >= p) return false;
    ++injected[static_cast<std::size_t>(kind)];
    return true;
}

std::uint32_t Faults::below(std::uint32_t n) {
    // For n of 0 no number is drawn and the generator stays where it is.
    return n == 0 ? 0 : static_cast<std::uint32_t>(splitMix(generator) % n);
}

Faults& faults(Game& game) {
    return game.state<Faults>();
}

bool zeroHandleStrikes(Game& game) {
    Faults& f = faults(game);
    // During a CreationsFail window each creation fails without a draw, without using a forced
    // ZeroHandle and without being counted as one. An end time of 0 means no window was ever
    // opened.
    if (f.creationsFailUntilMs != 0 && static_cast<std::int32_t>(game.clockMs() - f.creationsFailUntilMs) < 0)
        return true;
    return f.strikes(FaultKind::ZeroHandle);
}

bool inventoryRefusalStrikes(Game& game) {
    return faults(game).strikes(FaultKind::InventoryRefuses);
}

void loadingStarted(Game& game, AssetKind kind, std::uint32_t hash) {
    Faults& f = faults(game);
    EntityState& world = entities(game);
    // An asset that does not exist is no opportunity, so a forced strike is not spent on it.
    if (!world.assets.exists(kind, hash)) return;
    Assets::Loading& loading = world.assets.loading[{kind, hash}];
    switch (kind) {
    case AssetKind::Propset:
        if (f.strikes(FaultKind::PropsetNeverLoads)) loading.extraDelayMs = f.stallMs;
        break;
    case AssetKind::AnimDictionary:
        if (f.strikes(FaultKind::AnimNeverLoads)) loading.extraDelayMs = f.stallMs;
        break;
    case AssetKind::Model:
        // The stall is asked first. When it strikes, the slow load is not asked at all and keeps
        // its forced strikes for a later model.
        if (f.strikes(FaultKind::ModelNeverLoads))
            loading.extraDelayMs = f.stallMs;
        else if (f.strikes(FaultKind::ModelSlowToLoad))
            loading.extraDelayMs = f.slowLoadMs;
        break;
    }
}

bool sequenceNeverEndsStrikes(Game& game) {
    return faults(game).strikes(FaultKind::SequenceNeverEnds);
}

bool scenarioNeverEndsStrikes(Game& game) {
    return faults(game).strikes(FaultKind::ScenarioNeverEnds);
}

bool zeroPedStrikes(Game& game) {
    return faults(game).strikes(FaultKind::ZeroPed);
}

bool speakerNeverSilentStrikes(Game& game) {
    return faults(game).strikes(FaultKind::SpeakerNeverSilent);
}

bool removeEntityNow(Game& game, std::int32_t handle) {
    EntityState& world = entities(game);
    const Entity* e = world.find(handle);
    // The player is refused here because death and respawn have their own path.
    if (e == nullptr || handle == world.playerHandle) return false;
    // The model is read for the log line now, since e points into the world and must not be used
    // after the removal below.
    record(game, world.names.describe(e->model) + " " + std::to_string(handle) + " vanishes");
    forgetHeld(game, handle);
    if (game.state<TaskState>().activityOf(handle) != nullptr) endActivity(game, handle, "vanished");
    world.remove(handle);
    return true;
}

bool removePropsetNow(Game& game, std::int32_t handle) {
    EntityState& world = entities(game);
    const auto it = world.propsets.find(handle);
    if (it == world.propsets.end()) return false;
    record(game, "prop set " + std::to_string(handle) + " vanishes");
    // The objects are let go of while the set still lists them; after removePropset the iterator
    // is no longer valid.
    for (std::int32_t child : it->second.children)
        forgetHeld(game, child);
    world.removePropset(handle);
    return true;
}

} // namespace sim
