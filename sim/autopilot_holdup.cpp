// The autopilot's hold-up: what a player does about bandits, from what a player sees of them
// (armed strangers, where they stand, whether they are down, whether they shoot at the player, the
// surrender prompt) and through what a player does (controls, walking, a revolver drawn, aimed
// and fired, a body looted).
#include "sim/autopilot.h"

#include "sim/autopilot_sight.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/ped_state.h"
#include "sim/player_motion.h"

#include <algorithm>

namespace sim {

using namespace autopilot;

namespace {

constexpr std::uint32_t revolver = 0x169F59F7; // WEAPON_REVOLVER_CATTLEMAN
constexpr float sightRange = 20.0f;            // strangers this close are watched
// Smaller than sightRange on purpose: an armed stranger at 15 m is remembered as a robber but
// raises no hold-up, while one at 10 m does.
constexpr float holdUpRange = 12.0f;           // an armed one this close is a hold-up
constexpr float closeRange = 3.5f;             // the one who comes this close does the robbing
// The gap above closeRange keeps small movements from counting as a getaway: a robber who came to
// 3 m and now stands at 5 m is still robbing, and at 6.5 m he has run off.
constexpr float runningOffRange = 6.0f;        // ...and has run off once this far again
constexpr float shootingRange = 30.0f;
constexpr float lootReach = 2.0f;
constexpr float runOffDistance = 220.0f;    // beyond the getaway's 200 m
constexpr std::uint32_t noPromptMs = 30000; // a hold-up without the surrender prompt this long
constexpr std::uint32_t noFightMs = 15000;  // robbers who hold back this long are shot anyway

// A ped with no mind on record counts as not down.
bool down(Game& game, std::int32_t ped) {
    const PedMind* m = peds(game).findMind(ped);
    return m != nullptr && m->health <= peds(game).woundedHealth;
}

// Needs both a combat order and the player as its target, so a robber fighting someone else does
// not count, and one who is shot down drops out at once.
bool fightsPlayer(Game& game, std::int32_t ped) {
    const PedMind* m = peds(game).findMind(ped);
    return m != nullptr && m->order == PedOrder::Combat && m->target == entities(game).playerHandle &&
           !down(game, ped);
}

// Goes by attachment to the player's ped, so the station's pan lying on the ground does not count.
bool panInHand(Game& game) {
    EntityState& world = entities(game);
    const std::uint32_t pan = joaat("p_cs_miningpan01x");
    for (const auto& [handle, e] : world.entities)
        if (e.kind == EntityKind::Object && e.model == pan && e.attachedTo == world.playerHandle) return true;
    return false;
}

} // namespace

// Adds to robbers_ as a side effect, even when it returns false. An entry stays when the robber
// later walks out of sight or goes down, and is dropped only when ReturningToPan clears the set. A
// robber who is down is still noted, for looting, but is no threat by himself. The surrender
// prompt alone is enough for true, whoever is near.
bool Autopilot::noteRobbers(Game& game, const Position& me) {
    EntityState& world = entities(game);
    bool threat = false;
    for (const auto& [handle, e] : world.entities) {
        if (e.kind != EntityKind::Ped || handle == world.playerHandle || e.weapon == weaponUnarmed) continue;
        if (dealtWith_.count(handle) != 0) continue;
        const float d = planeDistance(world.positionOf(e), me);
        if (d > sightRange) continue;
        robbers_.insert(handle);
        threat |= d <= holdUpRange && !down(game, handle);
    }
    return threat || enabledOnScreen(game, options_.texts.surrender) != nullptr;
}

// Takes two calls per shot: the first aims, starts a reaction pause and returns false, and a later
// call for the same ped fires and returns true. Calling with another ped in between starts the aim
// over. A ped already at or below woundedHealth is not hit again, though the call still returns
// true and lowers the gun.
bool Autopilot::aimAndShoot(Game& game, std::int32_t ped) {
    PedWorld& w = peds(game);
    if (aimedAt_ != ped) {
        // A moment to take aim.
        w.playerAiming = true;
        w.playerAimedAt = ped;
        aimedAt_ = ped;
        react(game, 400, 900);
        return false;
    }
    const std::int32_t health = w.mind(ped).health;
    if (health > w.woundedHealth) playerHitPed(game, ped, health - 20); // down, not dead
    w.playerAiming = false;
    w.playerAimedAt = 0;
    aimedAt_ = 0;
    return true;
}

void Autopilot::stepHoldUp(Game& game, const Position& me, bool entering) {
    const std::uint32_t now = game.clockMs();
    const bool stale = reached(now, phaseStartMs_ + retryMs);
    Input& input = game.state<Input>();
    EntityState& world = entities(game);
    PlayerMotion& motion = game.state<PlayerMotion>();
    // Called for its side effect only: robbers who come into sight during the hold-up join the set
    // that the phases below choose from.
    noteRobbers(game, me);

    const auto armed = [&] { return world.player().weapon != weaponUnarmed; };
    // Returns 0 when nobody matches. Handles whose entity no longer exists are skipped, so a
    // non-zero result can be passed to world.find and dereferenced within the same step.
    const auto nearestOf = [&](const auto& wanted) {
        std::int32_t best = 0;
        float bestDistance = 0.0f;
        for (const std::int32_t ped : robbers_) {
            const Entity* e = world.find(ped);
            if (e == nullptr || !wanted(ped)) continue;
            const float d = planeDistance(world.positionOf(*e), me);
            if (best == 0 || d < bestDistance) {
                best = ped;
                bestDistance = d;
            }
        }
        return best;
    };
    // Lowers the aim first because Resist may have left the player aiming bare-handed.
    const auto fightBack = [&] {
        peds(game).playerAiming = false;
        if (!armed()) playerDrawWeapon(game, revolver);
        react(game, 200, 500);
        enter(FightingBack);
    };
    // One draw decides for the whole group: with lootPercent 30, a draw of 29 loots every body in
    // the list and 30 leaves them all. At 100 the list is never cleared, as the draw stops at 99.
    // An empty list still passes through LootingRobbers, which holsters the revolver and leads
    // back to the pan.
    const auto lootAll = [&] {
        toLoot_.clear();
        for (const std::int32_t ped : robbers_)
            if (world.exists(ped) && down(game, ped)) toLoot_.push_back(ped);
        if (draw(0, 99) >= static_cast<std::uint32_t>(options_.lootPercent)) toLoot_.clear(); // left lying
        // Dereferencing find() relies on the exists() filter above. Distances are taken from where
        // the player stands now and the list is not sorted again between bodies.
        std::sort(toLoot_.begin(), toLoot_.end(), [&](std::int32_t a, std::int32_t b) {
            return planeDistance(world.positionOf(*world.find(a)), me) <
                   planeDistance(world.positionOf(*world.find(b)), me);
        });
        react(game, 600, 1200);
        enter(LootingRobbers);
    };

    // Only the nearest robber sets the direction: with the player at (0, 0) and that robber at
    // (10, 0), the goal is (-220, 0). If no robber exists any more, the station's spot is the
    // point to run from.
    const auto runOff = [&] {
        // Straight away from the robbers, as far as a getaway takes them.
        const std::int32_t nearest = nearestOf([](std::int32_t) { return true; });
        const Position from = nearest != 0 ? world.positionOf(*world.find(nearest)) : stand_;
        const Position away = along(me, from, -runOffDistance);
        motion.walkTo(away.x, away.y, runSpeed);
        enter(RunningOff);
    };

    switch (phase_) {
    case HeldUp:
        if (options_.robbery == RobberyChoice::RunOff) return runOff();
        if (options_.robbery == RobberyChoice::Resist) {
            // Squares up to them bare-handed instead of surrendering; fights once shot at.
            if (nearestOf([&](std::int32_t p) { return fightsPlayer(game, p); }) != 0 ||
                reached(now, phaseStartMs_ + noPromptMs))
                return fightBack();
            if (enabledOnScreen(game, options_.texts.surrender)) {
                PedWorld& w = peds(game);
                w.playerAiming = true;
                w.playerAimedAt = nearestOf([](std::int32_t) { return true; });
            }
            return;
        }
        // The prompt is tested before the shooting, so a player who can still surrender does so
        // even under fire. Without a prompt, 30 seconds of waiting also ends in a fight.
        if (options_.robbery == RobberyChoice::Surrender) {
            if (enabledOnScreen(game, options_.texts.surrender)) {
                react(game, 400, 1000);
                return enter(Surrendering);
            }
            // Shot at before any chance to surrender: fight back.
            if (reached(now, phaseStartMs_ + noPromptMs) ||
                nearestOf([&](std::int32_t p) { return fightsPlayer(game, p); }) != 0)
                fightBack();
            return;
        }
        if (!panInHand(game)) return fightBack();
        // The pan first: the station takes it back.
        if (const Prompts::Shown* leave = enabledOnScreen(game, options_.texts.leave); leave && entering)
            input.hold(leave->control, pressMs);
        return;
    // The hold is started once and kept across steps, with heldControl_ telling that it is already
    // down. The prompt going away counts as the surrender having been taken. If it still shows
    // after retryMs, the control is released and the phase entered again for a fresh hold.
    case Surrendering: {
        const Prompts::Shown* surrender = enabledOnScreen(game, options_.texts.surrender);
        if (surrender != nullptr && !stale) {
            if (heldControl_ != surrender->control) {
                input.hold(surrender->control);
                heldControl_ = surrender->control;
            }
            return;
        }
        if (heldControl_ != 0) input.release(heldControl_);
        heldControl_ = 0;
        if (surrender != nullptr) {
            react(game, 300, 600); // held too long: again
            return enter(Surrendering);
        }
        return enter(BeingRobbed);
    }
    case BeingRobbed: {
        if (nearestOf([&](std::int32_t p) { return fightsPlayer(game, p); }) != 0) return fightBack();
        const std::int32_t nearest = nearestOf([](std::int32_t) { return true; });
        if (nearest == 0) return enter(ReturningToPan);
        const float d = planeDistance(world.positionOf(*world.find(nearest)), me);
        // Set again whenever the nearest robber is within closeRange, so if a second one steps in
        // closer than the first, he becomes the one to chase.
        if (d <= closeRange) leader_ = nearest;
        const Entity* leader = leader_ != 0 ? world.find(leader_) : nullptr;
        if (leader != nullptr && planeDistance(world.positionOf(*leader), me) > runningOffRange) {
            react(game, 500, 1200); // he makes off with the goods
            return enter(ChasingLeader);
        }
        if (reached(now, phaseStartMs_ + 60000)) enter(ReturningToPan);
        return;
    }
    case FightingBack: {
        const std::int32_t shooter = nearestOf([&](std::int32_t p) { return fightsPlayer(game, p); });
        const std::int32_t standing = nearestOf([&](std::int32_t p) { return !down(game, p); });
        if (standing == 0) return lootAll();
        // Whoever shoots at the player comes first. With no shooter, the target stays 0 for the
        // first 15 seconds of the phase, and after that the nearest robber still standing is
        // taken.
        const std::int32_t target = shooter != 0                              ? shooter
                                    : reached(now, phaseStartMs_ + noFightMs) ? standing
                                                                              : 0;
        if (target == 0) return; // a stand-off: they have not opened fire yet
        if (aimAndShoot(game, target)) react(game, 300, 700);
        return;
    }
    case ChasingLeader: {
        const Entity* leader = world.find(leader_);
        if (leader == nullptr) return enter(ReturningToPan); // gone for good
        if (down(game, leader_)) {
            motion.stop();
            toLoot_.assign(1, leader_);
            if (draw(0, 99) >= static_cast<std::uint32_t>(options_.lootPercent)) toLoot_.clear();
            react(game, 600, 1200);
            return enter(LootingRobbers);
        }
        if (!armed()) {
            playerDrawWeapon(game, revolver);
            return react(game, 300, 700);
        }
        const Position at = world.positionOf(*leader);
        if (planeDistance(at, me) > shootingRange) {
            // Dropping the aim here makes aimAndShoot take aim afresh once he is back within
            // range.
            aimedAt_ = 0;
            peds(game).playerAiming = false;
            // Sent anew on each step out of range, since the leader keeps moving and an old goal
            // would fall behind him.
            motion.walkTo(at.x, at.y, runSpeed);
            return;
        }
        motion.stop();
        aimAndShoot(game, leader_);
        return;
    }
    case LootingRobbers: {
        if (armed()) {
            playerHolster(game);
            return react(game, 300, 700);
        }
        // Bodies that vanished since the list was made are dropped, so the find() below cannot
        // return null.
        while (!toLoot_.empty() && !world.exists(toLoot_.front()))
            toLoot_.erase(toLoot_.begin());
        if (toLoot_.empty()) {
            react(game, 800, 1500);
            return enter(ReturningToPan);
        }
        const Position at = world.positionOf(*world.find(toLoot_.front()));
        if (planeDistance(at, me) > lootReach) {
            if (!motion.moving()) {
                // The goal is 1 m short of the body, inside the 2 m lootReach, so arriving is
                // enough to pass the distance test. A new walk is sent only once the last has
                // ended, which also covers one that stopped short.
                const Position goal = along(at, me, 1.0f);
                motion.walkTo(goal.x, goal.y, planeDistance(me, goal) > runBeyond ? runSpeed : walkSpeed);
            }
            return;
        }
        motion.stop();
        playerLootPed(game, toLoot_.front());
        toLoot_.erase(toLoot_.begin());
        react(game, 800, 1500); // a look through his pockets
        return;
    }
    case ReturningToPan: {
        if (entering) {
            if (armed()) playerHolster(game);
            // Must come before the clear: noteRobbers skips handles in dealtWith_, and without
            // this the same armed men standing near the pan would set off another hold-up.
            dealtWith_.insert(robbers_.begin(), robbers_.end());
            robbers_.clear();
            leader_ = 0;
            aimedAt_ = 0;
            const Entity* pan = nearestObject(game, "p_cs_miningpan01x", me);
            if (pan == nullptr) return enter(Deciding);
            const Position goal = along(pan->position, me, 0.8f);
            motion.walkTo(goal.x, goal.y, planeDistance(me, goal) > runBeyond ? runSpeed : walkSpeed);
            return;
        }
        if (motion.moving()) return;
        if (enabledOnScreen(game, options_.texts.pickUp)) {
            react(game, 200, 600);
            return enter(PickingUpPan);
        }
        // No pan offered: the cradle is washed out.
        if (reached(now, phaseStartMs_ + 20000)) enter(Deciding);
        return;
    }
    case RunningOff:
        // The run is not cut short or redirected by what the robbers do; the phase lasts until the
        // walk ends. They are marked as dealt with only on entering ReturningToPan.
        if (motion.moving()) return;
        react(game, 1000, 3000);
        return enter(ReturningToPan);
    // Phases outside a hold-up are left as they are.
    default:
        return;
    }
}

} // namespace sim
