#include "tools/soak_player.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "data/data_files.h"
#include "data/settings.h"
#include "plugin/process_objects.h"
#include "sim/autopilot.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/ped_state.h"
#include "sim/player_conditions.h"
#include "sim/player_motion.h"
#include "sim/task_state.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace tool {

namespace {

// Every control the activity reads.
constexpr const char* controls[] = {"INPUT_CONTEXT_X", "INPUT_CONTEXT_B", "INPUT_CONTEXT_A",
                                    "INPUT_CONTEXT_ACTION"};
// F1, F3, K, X, Z; F2, which switches the mode itself, apart. Not N: the developer mode's test
// ped is never let go of, by design.
constexpr std::uint32_t developerKeys[] = {112, 114, 75, 88, 90};
constexpr std::uint32_t keyF2 = 113;
// A player who makes no headway for this long gives up and starts over: a run to a far spot takes
// a minute or two, a sweep twenty seconds.
std::uint32_t patience(sim::Autopilot::Phase phase) {
    switch (phase) {
    case sim::Autopilot::Sweeping:
    case sim::Autopilot::KeepingFind:
    case sim::Autopilot::AwaitingNextBatch:
        return 60000;
    default:
        return 180000;
    }
}
constexpr float lootWalkRange = 120.0f;
// Beyond the plug-in's 250 m a station is taken down.
constexpr float leaveDistance = 260.0f;

constexpr std::uint32_t keyZ = 90;

bool panInHand(sim::Game& game) {
    sim::EntityState& world = sim::entities(game);
    const std::uint32_t pan = sim::joaat("p_cs_miningpan01x");
    for (const auto& [handle, e] : world.entities)
        if (e.model == pan && e.attachedTo == world.playerHandle) return true;
    return false;
}

float distance(const Position& a, const Position& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

SoakPlayer::SoakPlayer(std::uint64_t seed, const std::string& langFile, bool restless)
    : random_(seed ^ 0x5D0A7C3B1E2F4A69ull), langFile_(langFile), restless_(restless) {
    restartPilot();
}

SoakPlayer::~SoakPlayer() = default;

bool SoakPlayer::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p;
}

std::uint32_t SoakPlayer::between(std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random_);
}

void SoakPlayer::restartPilot() {
    sim::AutopilotOptions options;
    options.seed = static_cast<std::uint32_t>(random_());
    // A player who came to pan: the cradle filled again and again before moving on, each
    // hold-up met as it comes.
    options.refills = static_cast<int>(between(4, 14));
    options.robberyByChance = true;
    options.lootPercent = 75;
    options.readsCradleBlip = true;
    options.texts.readLangFile(langFile_);
    autopilot_ = std::make_unique<sim::Autopilot>(options);
    pilotPhase_ = -1;
    ++pilotRuns_;
}

void SoakPlayer::step(sim::Game& game) {
    // With "DevTools" 1 the developer mode is switched on once the game is up: half the seeds
    // play in it.
    if (!developerModeAsked_) {
        developerModeAsked_ = true;
        if (rs::dataFiles().settings->getBool("DevTools")) game.tapKey(keyF2);
    }
    if (sim::faults(game).playerDead) {
        // Whatever was under way is forgotten; the player starts over once back.
        startOver_ = true;
        walkingOff_ = false;
        lootTarget_ = 0;
        armed_ = false;
        return;
    }
    if (restless_) restless(game);
    fightRobbers(game);
    pilot(game);
}

void SoakPlayer::restless(sim::Game& game) {
    sim::Input& input = game.state<sim::Input>();
    sim::EntityState& world = sim::entities(game);
    const std::uint32_t now = game.clockMs();

    // A control already held down (by the autopilot) cannot be pressed again.
    const auto pick = [&]() -> std::uint32_t {
        const std::uint32_t control = sim::joaat(controls[between(0, std::size(controls) - 1)]);
        return input.isDown(control) ? 0 : control;
    };
    if (chance(1.0 / 4000)) {
        if (const std::uint32_t control = pick()) input.press(control);
        count("presses a control");
    }
    if (chance(1.0 / 8000)) {
        if (const std::uint32_t control = pick()) input.hold(control, between(100, 5000));
        count("holds a control");
    }
    if (!walkingOff_ && lootTarget_ == 0 && chance(1.0 / 15000)) {
        resumeMotion_ = game.state<sim::PlayerMotion>();
        game.state<sim::PlayerMotion>().walk(1.5f + static_cast<float>(between(0, 25)) / 10.0f,
                                             static_cast<float>(between(0, 359)));
        walkingOff_ = true;
        walkingOffUntilMs_ = now + between(2000, 25000);
        count("walks off");
    }
    if (walkingOff_ && static_cast<std::int32_t>(now - walkingOffUntilMs_) >= 0) {
        // Back to the task, from what the player finds on coming back.
        game.state<sim::PlayerMotion>().stop();
        autopilot_->resume(game);
        walkingOff_ = false;
        count("comes back and resumes");
    }
    // Something of the game's keeps the player from starting the activity for a while.
    if (blockedUntilMs_ == 0 && chance(1.0 / 30000)) {
        sim::PlayerConditions& conditions = game.state<sim::PlayerConditions>();
        if (chance(0.5))
            conditions.busyLevel = 1;
        else
            conditions.indexBlocked = true;
        blockedUntilMs_ = (now + between(2000, 30000)) | 1;
        count("is kept from starting (busy or blocked)");
    }
    if (blockedUntilMs_ != 0 && static_cast<std::int32_t>(now - blockedUntilMs_) >= 0) {
        game.state<sim::PlayerConditions>() = sim::PlayerConditions{};
        blockedUntilMs_ = 0;
    }
    if (!armed_ && chance(1.0 / 20000)) {
        sim::playerDrawWeapon(game, sim::joaat("WEAPON_REVOLVER_CATTLEMAN"));
        armed_ = true;
        holsterAtMs_ = now + between(1000, 12000);
        count("draws a weapon");
    }
    if (armed_) {
        if (chance(1.0 / 100)) {
            const std::vector<std::int32_t> peds = sim::scriptPeds(game);
            sim::PedWorld& w = sim::peds(game);
            w.playerAiming = true;
            w.playerAimedAt = peds.empty() || chance(0.3) ? 0 : peds[between(0, peds.size() - 1)];
        }
        if (static_cast<std::int32_t>(now - holsterAtMs_) >= 0) {
            sim::playerHolster(game);
            armed_ = false;
        }
    }
    if (world.player().weapon == sim::weaponBucket && chance(1.0 / 6000)) {
        sim::knockBucketOutOfHand(game);
        autopilot_->resume(game);
        count("has the bucket knocked away");
    }
    if (chance(1.0 / 2500)) {
        game.tapKey(developerKeys[between(0, std::size(developerKeys) - 1)]);
        count("taps a developer key");
    }
    if (chance(1.0 / 200000)) {
        game.tapKey(keyF2);
        count("switches the developer mode (F2)");
    }
    // With the developer mode on, Z while holding the pan brings the robbers at once; now and
    // then only: the timed robbery is the one the soak waits for.
    if (rs::process().devToolsEnabled && panInHand(game) && chance(1.0 / 30000)) {
        game.tapKey(keyZ);
        count("calls the robbers (Z with the pan)");
    }
}

void SoakPlayer::fightRobbers(sim::Game& game) {
    const std::vector<std::int32_t> peds = sim::scriptPeds(game);
    sim::EntityState& world = sim::entities(game);
    sim::PedWorld& w = sim::peds(game);
    const Position me = world.positionOf(world.player());
    if (lootTarget_ == 0) {
        for (std::int32_t ped : peds) {
            const sim::PedMind* m = w.findMind(ped);
            const sim::Entity* e = world.find(ped);
            if (m == nullptr || e == nullptr || m->looted || m->health > w.woundedHealth) continue;
            if (unlootable_.count(ped) != 0) continue;
            if (distance(world.positionOf(*e), me) > lootWalkRange || !chance(1.0 / 50)) continue;
            if (!walkingOff_) resumeMotion_ = game.state<sim::PlayerMotion>();
            lootTarget_ = ped;
            walkingOff_ = false;
            count("goes to loot a robber");
            break;
        }
    }
    if (lootTarget_ != 0) {
        const sim::Entity* e = world.find(lootTarget_);
        const sim::PedMind* m = w.findMind(lootTarget_);
        if (e == nullptr || m == nullptr || m->looted) {
            lootTarget_ = 0;
            game.state<sim::PlayerMotion>() = resumeMotion_;
            return;
        }
        const Position there = world.positionOf(*e);
        if (distance(there, me) <= w.lootRange * 0.8f) {
            game.state<sim::PlayerMotion>() = resumeMotion_;
            // Out of reach after all (he lies on a slope above or below): left where he lies.
            if (sim::playerLootPed(game, lootTarget_))
                count("loots a robber");
            else
                unlootable_.insert(lootTarget_);
            lootTarget_ = 0;
        } else {
            game.state<sim::PlayerMotion>().walkTo(there.x, there.y, 3.0f);
        }
        return;
    }
    for (std::int32_t ped : peds) {
        const sim::PedMind* m = w.findMind(ped);
        // One running off with the goods is worth a shot.
        if (m != nullptr && m->health > w.woundedHealth && m->order == sim::PedOrder::Flee &&
            chance(1.0 / 150)) {
            sim::playerHitPed(game, ped, static_cast<std::int32_t>(between(50, 100)));
            count("shoots the one running off");
            break;
        }
        if (m == nullptr || m->health <= 0 || !chance(1.0 / 400)) continue;
        sim::playerHitPed(game, ped, static_cast<std::int32_t>(between(20, 100)));
        count("strikes a robber");
        break;
    }
}

void SoakPlayer::pilot(sim::Game& game) {
    if (walkingOff_ || lootTarget_ != 0) return;
    if (startOver_ && !leaveStation(game)) return;
    autopilot_->step(game);
    const int phase = static_cast<int>(autopilot_->phase());
    if (phase != pilotPhase_) {
        pilotPhase_ = phase;
        pilotPhaseSinceMs_ = game.clockMs();
    }
    if (autopilot_->done()) {
        startOver_ = true;
    } else if (game.clockMs() - pilotPhaseSinceMs_ > patience(autopilot_->phase())) {
        // No headway: the task picked up afresh from what is in sight, and given up only when
        // that did not help either.
        const bool again =
            resumedAtMs_ != 0 && game.clockMs() - resumedAtMs_ < 2 * patience(autopilot_->phase());
        if (!again && autopilot_->phase() < sim::Autopilot::WalkingAway) {
            ++inputs_[std::string("resumes after no headway while ") +
                      sim::Autopilot::phaseName(autopilot_->phase())];
            autopilot_->resume(game);
            resumedAtMs_ = game.clockMs() | 1;
            pilotPhase_ = -1;
            return;
        }
        ++inputs_[std::string("gives up while ") + sim::Autopilot::phaseName(autopilot_->phase())];
        startOver_ = true;
    }
}

// The autopilot starts from finding a spot: a station still standing is left behind first, far
// enough for the plug-in to take it down. True once the new autopilot may start.
bool SoakPlayer::leaveStation(sim::Game& game) {
    const rs::GoldStandInterface* station = rs::processObjects().station.get();
    const rs::GoldStandLocation* spot = station != nullptr ? station->location() : nullptr;
    sim::EntityState& world = sim::entities(game);
    const Position me = world.positionOf(world.player());
    if (spot != nullptr && distance(me, spot->standPosition) < leaveDistance) {
        sim::PlayerMotion& motion = game.state<sim::PlayerMotion>();
        if (!motion.moving()) {
            const float heading = sim::headingTowards(spot->standPosition, me.x, me.y);
            const Position away = sim::rotateByHeading(Position{0.0f, leaveDistance + 20.0f, 0.0f}, heading);
            motion.walkTo(spot->standPosition.x + away.x, spot->standPosition.y + away.y, 5.0f);
            count("leaves a station behind");
        }
        return false;
    }
    game.state<sim::PlayerMotion>().stop();
    startOver_ = false;
    restartPilot();
    return true;
}

} // namespace tool
