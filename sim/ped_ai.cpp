// Peds carrying out their orders frame by frame, the player's fights and loot, and released peds
// leaving the world.
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/ped_state.h"
#include "sim/player_record.h"

#include <algorithm>
#include <cmath>

namespace sim {

// Moves peds according to their current orders once per frame, and applies what the player does to
// them. Orders, health and release times live in PedWorld's minds, while positions and headings
// live in EntityState. orderPed changes a mind, and the next advancePeds acts on it through
// stepPed and moveTowards. Each move leaves its length in lastStepMetres, which group members and
// followers read to match the pace of whoever they follow. A blow from the player can lower
// health, stop a ped from moving, or order it into combat.
const char* pedOrderName(PedOrder order) {
    switch (order) {
    case PedOrder::None:
        return "none";
    case PedOrder::Approach:
        return "approach";
    case PedOrder::HoldUp:
        return "hold up";
    case PedOrder::RobHoldUp:
        return "rob hold-up";
    case PedOrder::Combat:
        return "combat";
    case PedOrder::Follow:
        return "follow";
    case PedOrder::Flee:
        return "flee";
    }
    return "?";
}

// Unlike mind(), this never creates an entry. Null means nothing has touched the ped's state yet,
// which callers treat as healthy and without orders.
const PedMind* PedWorld::findMind(std::int32_t ped) const {
    auto it = minds.find(ped);
    return it == minds.end() ? nullptr : &it->second;
}

// Removed groups stay in the map with a flag, so both an unknown handle and a removed group give
// null.
PedGroup* PedWorld::findGroup(std::int32_t group) {
    auto it = groups.find(group);
    return it == groups.end() || it->second.removed ? nullptr : &it->second;
}

int PedWorld::liveGroups() const {
    return static_cast<int>(
        std::count_if(groups.begin(), groups.end(), [](auto& g) { return !g.second.removed; }));
}

PedWorld& peds(Game& game) {
    return game.state<PedWorld>();
}

namespace {

// Radians in one degree; dividing by it turns radians into degrees.
constexpr double degrees = 0.017453292519943295;

// A ped without a mind counts as living, since health is only tracked once a mind exists. Wounded
// peds count too, but entities of other kinds give null.
const Entity* livingPed(Game& game, std::int32_t ped) {
    const Entity* e = entities(game).find(ped);
    if (e == nullptr || e->kind != EntityKind::Ped) return nullptr;
    const PedMind* m = peds(game).findMind(ped);
    return m != nullptr && m->health <= 0 ? nullptr : e;
}

float distance(const Position& a, const Position& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void face(Entity& e, const Position& from, const Position& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    // Directly above or below there is no direction to take, so the old heading stays instead of
    // snapping to 0.
    if (dx == 0.0 && dy == 0.0) return;
    // Heading 0 faces +y, 90 faces -x.
    e.heading = normaliseHeading(static_cast<float>(std::atan2(-dx, dy) / degrees));
}

// Moves e towards goal by at most speed for one frame, stopping stopAt short of it. True once
// within stopAt.
bool moveTowards(Game& game, Entity& e, PedMind& m, const Position& goal, float speed, float stopAt) {
    const Position from = e.position;
    const float d = distance(from, goal);
    face(e, from, goal);
    // Leaving here also keeps the division by d below away from zero, as long as stopAt is not
    // negative.
    if (d <= stopAt) return true;
    // The step is capped so that the ped does not overshoot. At 1.4 m/s a 50 ms frame allows 0.07
    // m, but from 1.52 m away with stopAt 1.5 it moves only 0.02 m.
    const float step = std::min(speed * static_cast<float>(game.frameMs()) / 1000.0f, d - stopAt);
    const float k = step / d;
    e.position = Position{from.x + (goal.x - from.x) * k, from.y + (goal.y - from.y) * k,
                          from.z + (goal.z - from.z) * k};
    m.lastStepMetres = step;
    return d - step <= stopAt;
}

// Speed of a move blend ratio: 1 walks, 2 and above run.
float blendSpeed(const PedWorld& w, float ratio) {
    const float t = std::clamp(ratio - 1.0f, 0.0f, 1.0f);
    // A ratio of 1.5 gives 1.4 + 3.6 * 0.5 = 3.2 m/s with the default speeds. Ratios below 1 still
    // walk.
    return w.walkSpeed + (w.runSpeed - w.walkSpeed) * t;
}

float speedOfLastFrame(const Game& game, const PedMind* m) {
    // Turns a step back into metres per second: 0.25 m in a 50 ms frame is 5 m/s.
    return m == nullptr ? 0.0f : m->lastStepMetres * 1000.0f / static_cast<float>(game.frameMs());
}

void stepPed(Game& game, Entity& e, PedMind& m) {
    PedWorld& w = peds(game);
    EntityState& s = entities(game);
    const Entity* target = m.target != 0 ? s.find(m.target) : nullptr;
    switch (m.order) {
    case PedOrder::None: {
        const PedGroup* g = m.group != 0 ? w.findGroup(m.group) : nullptr;
        // The leader itself and peds without a live group just stand.
        if (g == nullptr || g->leader == e.handle) return;
        const Entity* leader = livingPed(game, g->leader);
        if (leader == nullptr) return;
        // A running leader is matched, and a member that has fallen behind a standing leader still
        // walks up.
        const float speed = std::max(w.walkSpeed, speedOfLastFrame(game, w.findMind(g->leader)));
        moveTowards(game, e, m, s.positionOf(*leader), speed, w.groupKeepUpDistance);
        return;
    }
    case PedOrder::Approach:
        if (target != nullptr)
            m.arrived = moveTowards(game, e, m, s.positionOf(*target), w.walkSpeed, w.approachStopDistance);
        return;
    case PedOrder::HoldUp:
    case PedOrder::RobHoldUp:
        if (target != nullptr) face(e, e.position, s.positionOf(*target));
        return;
    case PedOrder::Combat: {
        // A target that is gone, dead or not a ped ends the fight. The order falls back to None,
        // so a group member returns to its leader from the next frame.
        if (target == nullptr || livingPed(game, m.target) == nullptr) {
            m.order = PedOrder::None;
            return;
        }
        const Position there = s.positionOf(*target);
        if (distance(e.position, there) > w.combatLostDistance) {
            m.order = PedOrder::None;
            return;
        }
        // Combat here is only closing in to combatRange; no damage is dealt.
        moveTowards(game, e, m, there, w.runSpeed, w.combatRange);
        return;
    }
    case PedOrder::Follow: {
        if (target == nullptr) return;
        const Position base = s.positionOf(*target);
        // The offset is turned with the target's heading, so the goal swings round as the target
        // turns.
        const Position off = rotateByHeading(m.followOffset, target->heading);
        const Position goal{base.x + off.x, base.y + off.y, base.z + off.z};
        // The ordered speed is a minimum, raised to the target's pace. A target with a higher
        // handle has not moved yet in this pass, so its step is still that of the frame before.
        const float speed =
            std::max(blendSpeed(w, m.followSpeed), speedOfLastFrame(game, w.findMind(m.target)));
        m.arrived = moveTowards(game, e, m, goal, speed, m.followRange);
        return;
    }
    case PedOrder::Flee:
        m.arrived = moveTowards(game, e, m, m.fleePoint, w.runSpeed, 1.0f);
        return;
    }
}

void advancePeds(Game& game) {
    PedWorld& w = peds(game);
    if (w.minds.empty()) return;
    EntityState& s = entities(game);
    std::vector<std::int32_t> leaving;
    // Handles are issued in order, so a leader spawned first moves before those following it.
    for (auto& [handle, m] : w.minds) {
        // Cleared before any of the skips below, so a ped that does not move this frame reports
        // speed 0 to its followers.
        m.lastStepMetres = 0.0f;
        Entity* e = s.find(handle);
        if (e == nullptr || e->kind != EntityKind::Ped || handle == s.playerHandle) continue;
        // Checked before health, so dead and wounded peds also leave once released. They are
        // collected first and removed after the loop, so the world does not change during the
        // walk.
        if (m.releasedAtMs && game.clockMs() - *m.releasedAtMs >= w.releasedLingerMs) {
            leaving.push_back(handle);
            continue;
        }
        // A downed ped keeps its order but no longer acts on it, which is why pedFighting checks
        // health as well as the order.
        if (m.health <= w.woundedHealth) continue;
        stepPed(game, *e, m);
    }
    for (std::int32_t handle : leaving) {
        s.remove(handle);
        ++w.despawnedPeds;
    }
}

const FrameSystem movePeds{FramePhase::Advance, 60, advancePeds};

// What the player did, for the record of what the player saw.
void record(Game& game, const std::string& text) {
    game.state<PlayerRecord>().add(game.frameNumber(), game.clockMs(), text);
}

std::string pedName(Game& game, const Entity& e) {
    return entities(game).names.describe(e.model);
}

} // namespace

// The ped must still exist: a body that has left the world is no longer reported as dead.
bool pedDead(Game& game, std::int32_t ped) {
    const PedMind* m = peds(game).findMind(ped);
    return entities(game).exists(ped) && m != nullptr && m->health <= 0;
}

bool pedWounded(Game& game, std::int32_t ped) {
    const PedMind* m = peds(game).findMind(ped);
    return entities(game).exists(ped) && m != nullptr && m->health > 0 &&
           m->health <= peds(game).woundedHealth;
}

// Judged from the mind alone, without asking whether the ped exists. No mind means not out of the
// fight.
bool pedOutOfFight(Game& game, std::int32_t ped) {
    const PedMind* m = peds(game).findMind(ped);
    if (m == nullptr) return false;
    return m->health <= peds(game).woundedHealth || m->order == PedOrder::Flee;
}

bool pedFighting(Game& game, std::int32_t ped, std::int32_t target) {
    const PedMind* m = peds(game).findMind(ped);
    return livingPed(game, ped) != nullptr && m != nullptr && m->order == PedOrder::Combat &&
           m->target == target && !pedOutOfFight(game, ped);
}

bool playerRagdoll(Game& game) {
    const PedWorld& w = peds(game);
    // The difference is read as signed because the unsigned one would wrap after the end: with an
    // end at 5000 and the clock at 5200 it is -200, so no longer limp.
    return w.playerLimpUntilMs && static_cast<std::int32_t>(*w.playerLimpUntilMs - game.clockMs()) > 0;
}

bool playerFighting(Game& game) {
    const PedWorld& w = peds(game);
    return w.playerLastBlowMs && game.clockMs() - *w.playerLastBlowMs < w.fightingLastsMs;
}

// Sets only what all orders share. Details such as followOffset or fleePoint keep their old values
// until the caller fills them in through the returned mind, which is created if the ped had none.
PedMind& orderPed(Game& game, std::int32_t ped, PedOrder order, std::int32_t target,
                  std::vector<float> floats) {
    PedWorld& w = peds(game);
    PedMind& m = w.mind(ped);
    m.order = order;
    m.orderedAtMs = game.clockMs();
    m.target = target;
    m.arrived = false;
    w.orders.push_back(
        PedOrderRecord{game.frameNumber(), game.clockMs(), ped, order, target, std::move(floats)});
    return m;
}

void clearPedOrder(Game& game, std::int32_t ped) {
    PedWorld& w = peds(game);
    auto it = w.minds.find(ped);
    // Looked up without creating a mind. Health and group stay, so a cleared group member goes
    // back to keeping up with its leader.
    if (it == w.minds.end()) return;
    it->second.order = PedOrder::None;
    it->second.target = 0;
    it->second.arrived = false;
}

std::int32_t playerHitPed(Game& game, std::int32_t ped, std::int32_t damage) {
    EntityState& s = entities(game);
    const Entity* e = s.find(ped);
    if (e == nullptr || e->kind != EntityKind::Ped || ped == s.playerHandle) return 0;
    PedWorld& w = peds(game);
    PedMind& m = w.mind(ped);
    // Set before the health check, so striking a dead ped still counts as fighting for
    // playerFighting.
    w.playerLastBlowMs = game.clockMs();
    if (m.health <= 0) return 0;
    const bool wasDown = m.health <= w.woundedHealth;
    // Negative damage counts as 0, and health stops at 0. With the default limit of 30, a blow of
    // 15 takes 100 to 85 and provokes a fight, but takes 40 to 25 and puts the ped down.
    m.health = std::max(0, m.health - std::max(0, damage));
    if (m.health <= 0) {
        m.diedAtMs = game.clockMs();
        record(game, "kills " + pedName(game, *e));
        return 0;
    }
    record(game, (!wasDown && m.health <= w.woundedHealth ? "strikes down " : "hits ") + pedName(game, *e));
    const bool busy = m.order == PedOrder::Flee || m.order == PedOrder::Follow || m.order == PedOrder::Combat;
    // A ped that is fleeing, following or already fighting keeps its order and target; one holding
    // up or approaching drops that for combat.
    if (m.health > w.woundedHealth && !busy) orderPed(game, ped, PedOrder::Combat, s.playerHandle, {});
    return m.health;
}

bool playerLootPed(Game& game, std::int32_t ped) {
    EntityState& s = entities(game);
    const Entity* e = s.find(ped);
    if (e == nullptr || e->kind != EntityKind::Ped || ped == s.playerHandle) return false;
    PedWorld& w = peds(game);
    PedMind& m = w.mind(ped);
    // A ped never hurt gets a fresh mind with health 100 and is refused here.
    if (m.looted || m.health > w.woundedHealth) return false;
    if (distance(s.positionOf(*e), s.positionOf(s.player())) > w.lootRange) return false;
    m.looted = true;
    record(game, "loots " + pedName(game, *e));
    return true;
}

void playerDrawWeapon(Game& game, std::uint32_t weapon) {
    Entity& p = entities(game).player();
    p.weapons.insert(weapon);
    p.weapon = weapon;
    record(game, "draws " + entities(game).names.describe(weapon));
}

void playerKnockDown(Game& game, std::uint32_t ms) {
    // A new knock-down replaces the old end time, even when that makes it earlier.
    peds(game).playerLimpUntilMs = game.clockMs() + ms;
    record(game, "is knocked down for " + std::to_string(ms) + " ms");
}

void playerHolster(Game& game) {
    PedWorld& w = peds(game);
    Entity& p = entities(game).player();
    // Recorded while p.weapon still names the weapon. With empty hands nothing is recorded, but
    // aiming is still ended below.
    if (p.weapon != weaponUnarmed) record(game, "holsters " + entities(game).names.describe(p.weapon));
    p.weapon = weaponUnarmed;
    w.playerAiming = false;
    w.playerAimedAt = 0;
}

std::vector<std::int32_t> scriptPeds(Game& game) {
    EntityState& s = entities(game);
    const PedWorld& w = peds(game);
    std::vector<std::int32_t> out;
    for (const auto& [handle, e] : s.entities) {
        if (e.kind != EntityKind::Ped || handle == s.playerHandle) continue;
        const PedMind* m = w.findMind(handle);
        // A ped without a mind was never released, so it counts. Dead peds count too until they
        // are released or removed.
        if (m == nullptr || !m->releasedAtMs) out.push_back(handle);
    }
    return out;
}

} // namespace sim
