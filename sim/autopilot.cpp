/*
 * Plays the activity like a person: it looks at blips, prompts and the player's state, then walks
 * and presses controls. step() drives a state machine in which a phase's first step usually starts
 * an action and later steps watch for its result, then enter() the next phase, often after a
 * random pause set by react(). The normal round runs from finding a spot through water, pouring
 * and sweeping until the refills are spent. Robbers break into it and hand control to
 * stepHoldUp(), while resume() picks a phase from what the player holds. Labels are matched by
 * text, so AutopilotTexts must agree with the game's language.
 */
#include "sim/autopilot.h"

#include "sim/autopilot_sight.h"

#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/map_state.h"
#include "sim/player_motion.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"
#include "sim/task_state.h"
#include "sim/water_state.h"

#include <cmath>
#include <fstream>

namespace sim {

using namespace autopilot;

namespace {

// The nearest blip of that name on the map, or null.
const MapState::Blip* nearestBlip(Game& game, const std::string& name, const Position& from) {
    // At equal distance the blip met first stays. The pointer leads into the game's own blip
    // table, so callers copy the position if they need it later.
    const MapState::Blip* best = nullptr;
    for (const auto& [handle, blip] : game.state<MapState>().blips)
        if (blip.name == name &&
            (best == nullptr || planeDistance(blip.position, from) < planeDistance(best->position, from)))
            best = &blip;
    return best;
}

} // namespace

// False means only that the file could not be opened, and the texts then stay as they were. Keys
// absent from the file keep their text too, and of a repeated key the last line wins.
bool AutopilotTexts::readLangFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Pairs each key with the member it fills, so a further text needs only a further row.
    const struct {
        const char* key;
        std::string AutopilotTexts::*text;
    } keys[] = {
        {"blips.rillstone", &AutopilotTexts::spotBlip},
        {"prompts.bucket", &AutopilotTexts::bucketBlip},
        {"prompts.gold_pan", &AutopilotTexts::cradleBlip},
        {"prompts.create_station", &AutopilotTexts::createStation},
        {"prompts.pick_up", &AutopilotTexts::pickUp},
        {"prompts.drop", &AutopilotTexts::drop},
        {"prompts.fill", &AutopilotTexts::fill},
        {"prompts.pour", &AutopilotTexts::pour},
        {"prompts.sweep", &AutopilotTexts::sweep},
        {"prompts.leave", &AutopilotTexts::leave},
        {"prompts.surrender", &AutopilotTexts::surrender},
        {"tutorial.out_of_material", &AutopilotTexts::outOfMaterial},
    };
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the '\r' of Windows line ends; left in, it would become part of the
        // label and no prompt would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first '=' splits the line, so "prompts.fill=A=B" stores "A=B".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The whole key must match: neither "prompts.filled" nor "prompts.fill " with a space
        // before the '=' sets the fill text.
        for (const auto& k : keys)
            if (line.compare(0, eq, k.key) == 0 && eq == std::char_traits<char>::length(k.key))
                this->*k.text = line.substr(eq + 1);
    }
    return true;
}

// Seed and refills are read from options_, because the parameter has been moved from by then.
// Members are initialised in order of declaration, so options_ must be declared before the other
// two.
Autopilot::Autopilot(AutopilotOptions options)
    : options_(std::move(options)), random_(options_.seed), refillsLeft_(options_.refills) {}

// Indexed by the phase's number, so the names must keep the order of the Phase values. That order
// matters elsewhere too: step() and resume() compare phases with < and >=.
const char* Autopilot::phaseName(Phase phase) {
    static const char* const names[] = {
        "finding a spot",
        "walking to the spot",
        "setting up the station",
        "waiting for the station",
        "walking to the bucket",
        "picking up the bucket",
        "walking into the water",
        "filling the bucket",
        "walking to the cradle",
        "pouring",
        "stepping aside",
        "setting the bucket down",
        "walking to the pan",
        "picking up the pan",
        "sweeping",
        "keeping the find",
        "waiting for the next batch",
        "deciding",
        "walking away",
        "done",
        "held up",
        "surrendering",
        "being robbed",
        "fighting back",
        "chasing the leader",
        "looting the robbers",
        "returning to the pan",
        "running off",
    };
    return phase >= FindingSpot && phase <= RunningOff ? names[phase] : "?";
}

// Both ends are included: draw(300, 900) takes the remainder by 601, 0 to 600, and adds 300.
// minValue must not exceed maxValue, and the span must stay below the full 32 bits, or the divisor
// wraps to 0. Each call advances the generator, so an added or reordered draw changes the rest of
// a run with the same seed.
std::uint32_t Autopilot::draw(std::uint32_t minValue, std::uint32_t maxValue) {
    // The generator's raw output is the same on every platform; a distribution's need not be.
    return minValue + static_cast<std::uint32_t>(random_() % (maxValue - minValue + 1));
}

// Doesn't wait itself: it sets the time before which step() returns at once.
void Autopilot::react(Game& game, std::uint32_t minMs, std::uint32_t maxMs) {
    readyAtMs_ = game.clockMs() + draw(minMs, maxMs);
}

// Only marks the change; the next step() that runs treats the phase as newly entered. Entering the
// current phase again therefore restarts it, which is how retries work.
void Autopilot::enter(Phase next) {
    phase_ = next;
    phaseBegun_ = false;
}

Position Autopilot::player(Game& game) const {
    EntityState& world = entities(game);
    return world.positionOf(world.player());
}

bool Autopilot::walking(Game& game) const {
    return game.state<PlayerMotion>().moving();
}

void Autopilot::step(Game& game) {
    const std::uint32_t now = game.clockMs();
    // During a reaction pause nothing at all is looked at, robbers included.
    if (!reached(now, readyAtMs_)) return;
    // The start time is taken at the first step after the pause, so reaction time does not count
    // towards the retry limit.
    const bool entering = !phaseBegun_;
    if (entering) {
        phaseBegun_ = true;
        phaseStartMs_ = now;
    }
    const bool stale = reached(now, phaseStartMs_ + retryMs);
    Input& input = game.state<Input>();
    EntityState& world = entities(game);
    TaskState& tasks = game.state<TaskState>();
    const Position me = player(game);
    const AutopilotTexts& texts = options_.texts;

    // heldControl_ is 0 while nothing is held, which makes a repeated call harmless.
    const auto letGo = [&] {
        if (heldControl_ != 0) input.release(heldControl_);
        heldControl_ = 0;
    };
    // Meant to be called at each step: a control already held is left alone, and a different one
    // is released first, so only one is held this way at a time.
    const auto holdDown = [&](std::uint32_t control) {
        if (heldControl_ == control) return;
        letGo();
        input.hold(control);
        heldControl_ = control;
    };
    // Aims at a point short of the target, on the player's side of it. Running or walking is
    // decided once, from the distance at the start.
    const auto walkNear = [&](const Position& to, float within) {
        const Position goal = along(to, me, within);
        game.state<PlayerMotion>().walkTo(goal.x, goal.y,
                                          planeDistance(me, goal) > runBeyond ? runSpeed : walkSpeed);
    };

    // Comes before the switch so that a robbery interrupts whichever phase of the normal round is
    // running. The held control is released and the walk stopped first, or both would carry on
    // into the hold-up.
    if (phase_ < WalkingAway && noteRobbers(game, me)) {
        letGo();
        game.state<PlayerMotion>().stop();
        ++holdUpsMet_;
        if (options_.robberyByChance) {
            const int* shares = options_.robberyShares;
            const int total = shares[0] + shares[1] + shares[2] + shares[3];
            int pick = total > 0 ? static_cast<int>(draw(0, static_cast<std::uint32_t>(total - 1))) : 0;
            int choice = 0;
            // Picks by weight. With shares 50, 30, 15, 5 and a draw of 85: 85 - 50 = 35, 35 - 30 =
            // 5, and 5 is below 15, so the choice is 2. If all shares are 0, the loop runs on to
            // choice 3.
            while (choice < 3 && pick >= shares[choice])
                pick -= shares[choice++];
            options_.robbery = static_cast<RobberyChoice>(choice);
        }
        react(game, 300, 900);
        return enter(HeldUp);
    }

    switch (phase_) {
    case FindingSpot: {
        const MapState::Blip* spot = nearestBlip(game, texts.spotBlip, me);
        if (spot == nullptr) return; // the map has no spots yet
        // This phase is entered again after a failed walk or set-up; the flag keeps the key to a
        // single tap.
        if (options_.summonBandits && !devKeyTapped_) {
            game.tapKey(keyF2); // the developer mode, now that the game is up
            devKeyTapped_ = true;
        }
        // Kept beyond this walk, because WalkingAway measures its distance from here.
        stand_ = spot->position;
        walkNear(stand_, 1.0f);
        enter(WalkingToSpot);
        return;
    }
    case WalkingToSpot:
        // The prompt may appear before the walk ends, so it is tested first and ends the walk.
        // Standing still without it for the retry time means choosing a spot anew.
        if (enabledOnScreen(game, texts.createStation)) {
            game.state<PlayerMotion>().stop();
            react(game, 300, 800);
            enter(SettingUp);
        } else if (!walking(game) && stale) {
            enter(FindingSpot);
        }
        return;
    case SettingUp: {
        const Prompts::Shown* setUp = enabledOnScreen(game, texts.createStation);
        // The control stays down until the prompt goes away, which is taken as the set-up having
        // begun. If it is still offered after the retry time, the control is released and the
        // phase restarted.
        if (setUp != nullptr && !stale) return holdDown(setUp->control);
        letGo();
        react(game, 400, 900);
        enter(setUp != nullptr ? SettingUp : AwaitingStation); // held too long: press it again
        return;
    }
    case AwaitingStation:
        // The bucket's blip is the sign that the station stands; after 20 seconds without it the
        // search for a spot starts over.
        if (nearestBlip(game, texts.bucketBlip, me) != nullptr) {
            react(game, 500, 1500);
            enter(WalkingToBucket);
        } else if (reached(now, phaseStartMs_ + 20000)) {
            enter(FindingSpot);
        }
        return;
    case WalkingToBucket: {
        if (entering) {
            const MapState::Blip* bucket = nearestBlip(game, texts.bucketBlip, me);
            // The map shows the bucket only while it is wanted; one standing in sight is seen.
            const Position* seen = bucket != nullptr          ? &bucket->position
                                   : options_.readsCradleBlip ? bucketInSight(game, me)
                                                              : nullptr;
            if (seen == nullptr) {
                // Makes the next step count as entering again, so the search repeats and the retry
                // time starts afresh.
                phaseBegun_ = false; // not on the map yet
                return;
            }
            // Remembered for SteppingAside, which uses it as the direction away from the cradle.
            bucketHome_ = *seen;
            walkNear(bucketHome_, 0.3f);
            return;
        }
        if (walking(game)) return;
        if (enabledOnScreen(game, texts.pickUp)) {
            react(game, 200, 600);
            enter(PickingUpBucket);
        } else if (stale) {
            enter(WalkingToBucket);
        }
        return;
    }
    case PickingUpBucket:
        if (entering) {
            // Pressed once, on entry. If the prompt has vanished meanwhile nothing is pressed, and
            // the retry below leads back to the walk.
            if (const Prompts::Shown* pickUp = enabledOnScreen(game, texts.pickUp))
                input.hold(pickUp->control, pressMs);
            return;
        }
        // The bucket in hand proves success, not the prompt's disappearance. A retry waits until
        // the player has no activity running, so that a pick-up under way is not broken off.
        if (world.player().weapon == weaponBucket) {
            react(game, 300, 900);
            enter(WalkingToWater);
        } else if (stale && tasks.activityOf(world.playerHandle) == nullptr) {
            enter(WalkingToBucket);
        }
        return;
    case WalkingToWater: {
        if (entering) {
            // Looked up again at each entry, so a retry heads for the water nearest to where the
            // player now stands.
            const auto water = game.state<Rivers>().goodWaterNear(me);
            if (!water) return enter(Done); // no river to be found: nothing to play
            game.state<PlayerMotion>().walkTo(water->x, water->y, walkSpeed);
            return;
        }
        if (walking(game)) return;
        if (enabledOnScreen(game, texts.fill)) {
            react(game, 200, 700);
            enter(Filling);
        } else if (stale) {
            enter(WalkingToWater);
        }
        return;
    }
    case Filling: {
        const std::uint32_t fillScenario = joaat("WORLD_HUMAN_BUCKET_FILL");
        const bool inFill = tasks.scenarioOf(world.playerHandle) == fillScenario;
        // The flag tells "not begun yet" from "finished", since the scenario is absent in both.
        // Cleared on entry, set once the scenario is seen; its absence after that means the bucket
        // is full.
        if (entering) sawActivity_ = false;
        if (inFill) {
            sawActivity_ = true;
            letGo();
        } else if (sawActivity_) {
            bucketFull_ = true;
            react(game, 300, 800);
            enter(WalkingToCradle);
        } else if (const Prompts::Shown* fill = enabledOnScreen(game, texts.fill); fill && !stale) {
            holdDown(fill->control);
        } else {
            // The prompt went away, or was held too long, before filling began: let go and find
            // the water again.
            letGo();
            react(game, 300, 600);
            enter(WalkingToWater);
        }
        return;
    }
    case WalkingToCradle: {
        if (entering) {
            const Entity* cradle = nearestObject(game, "p_goldcradlestand01x", me);
            if (cradle == nullptr) return enter(Done); // the station is gone
            // Copied, since SteppingAside still needs the place after this walk.
            cradle_ = cradle->position;
            walkNear(cradle_, 1.0f);
            return;
        }
        if (walking(game)) return;
        if (enabledOnScreen(game, texts.pour)) {
            react(game, 200, 600);
            enter(Pouring);
        } else if (stale) {
            enter(WalkingToCradle);
        }
        return;
    }
    case Pouring: {
        // Progress is -1 without a task sequence, so step 0 already counts as pouring.
        // sawActivity_ works as in Filling: only a sequence seen and then gone empties the bucket.
        const bool pouring = tasks.progressOf(world.playerHandle) >= 0;
        if (entering) sawActivity_ = false;
        if (pouring) {
            sawActivity_ = true;
            letGo();
        } else if (sawActivity_) {
            bucketFull_ = false;
            react(game, 300, 800);
            enter(SteppingAside);
        } else if (const Prompts::Shown* pour = enabledOnScreen(game, texts.pour); pour && !stale) {
            holdDown(pour->control);
        } else {
            letGo();
            enter(WalkingToCradle);
        }
        return;
    }
    case SteppingAside:
        if (entering) {
            // Back towards where the bucket stood: dry land, and clear of the pan.
            const Position aside = along(cradle_, bucketHome_, 3.5f);
            game.state<PlayerMotion>().walkTo(aside.x, aside.y, walkSpeed);
            return;
        }
        if (walking(game)) return;
        if (enabledOnScreen(game, texts.drop)) {
            react(game, 200, 600);
            enter(SettingDownBucket);
        } else if (stale) {
            enter(SteppingAside);
        }
        return;
    case SettingDownBucket:
        if (entering) {
            if (const Prompts::Shown* drop = enabledOnScreen(game, texts.drop))
                input.hold(drop->control, pressMs);
            return;
        }
        // Mirrors the pick-up: the bucket must have left the hand, and a retry waits for a running
        // activity to end.
        if (world.player().weapon != weaponBucket) {
            react(game, 700, 1300);
            enter(WalkingToPan);
        } else if (stale && tasks.activityOf(world.playerHandle) == nullptr) {
            enter(SteppingAside);
        }
        return;
    case WalkingToPan: {
        if (entering) {
            const Entity* pan = nearestObject(game, "p_cs_miningpan01x", me);
            // When the cradle's blip is read, a missing pan leads to Deciding, which may fetch
            // more water; otherwise the game is over for the autopilot.
            if (pan == nullptr && options_.readsCradleBlip) return enter(Deciding); // fetch water
            if (pan == nullptr) return enter(Done);
            walkNear(pan->position, 0.8f);
            return;
        }
        if (walking(game)) return;
        // The order matters: an offered pan is taken, a blip missing for long enough means water
        // first, and only then does a plain retry apply.
        if (enabledOnScreen(game, texts.pickUp)) {
            react(game, 200, 600);
            enter(PickingUpPan);
        } else if (options_.readsCradleBlip && panNotOffered(game, now)) {
            enter(Deciding); // washed out: water first
        } else if (stale) {
            enter(WalkingToPan);
        }
        return;
    }
    case PickingUpPan:
        if (entering) {
            if (const Prompts::Shown* pickUp = enabledOnScreen(game, texts.pickUp))
                input.hold(pickUp->control, pressMs);
            return;
        }
        // The sweep prompt shows that the pan is ready in hand; without it the walk is tried again
        // after 15 seconds.
        if (enabledOnScreen(game, texts.sweep)) {
            react(game, 300, 700);
            enter(Sweeping);
        } else if (reached(now, phaseStartMs_ + 15000)) {
            enter(WalkingToPan);
        }
        return;
    case Sweeping: {
        // Remembered while the prompt is on screen, because KeepingFind presses this control
        // without looking for the prompt itself.
        if (const Prompts::Shown* leave = onScreen(game, texts.leave)) leaveControl_ = leave->control;
        if (options_.summonBandits && !summoned_) {
            // 0 means no time drawn yet, so the delay of 600 to 1500 ms is drawn once and not at
            // each step.
            if (summonAtMs_ == 0) summonAtMs_ = now + draw(600, 1500);
            if (reached(now, summonAtMs_) && enabledOnScreen(game, texts.sweep)) {
                game.tapKey(keyZ); // the robbery, at once, while the pan is in hand
                summoned_ = true;
            }
        }
        if (tasks.holding(world.playerHandle)) {
            letGo();
            ++findsSeen_;
            // Marks where the help messages stand now, so that AwaitingNextBatch reads only those
            // added from here on, including one shown while the find is still held up.
            helpsBefore_ = game.state<Screen>().helps.size();
            enter(KeepingFind);
            return;
        }
        if (const Prompts::Shown* sweep = enabledOnScreen(game, texts.sweep)) {
            holdDown(sweep->control);
        } else {
            letGo(); // the pan is searched
            // ...or gone from the hand without a find: the batch was cut short; or held with
            // nothing to sweep: put back.
            if (options_.readsCradleBlip && stale && !panHeld(game)) {
                resume(game);
            } else if (options_.readsCradleBlip && reached(now, phaseStartMs_ + 45000) &&
                       !tasks.holding(world.playerHandle)) {
                if (const Prompts::Shown* leave = onScreen(game, texts.leave))
                    input.hold(leave->control, pressMs);
                enter(AwaitingNextBatch);
            }
        }
        return;
    }
    case KeepingFind:
        if (entering) {
            react(game, 900, 1800); // a look at what was found
            return;
        }
        // Falls back to a fixed control if no leave prompt was seen during sweeping.
        input.hold(leaveControl_ != 0 ? leaveControl_ : joaat("INPUT_CONTEXT_B"), pressMs);
        enter(AwaitingNextBatch);
        return;
    case AwaitingNextBatch: {
        const auto& helps = game.state<Screen>().helps;
        // Checked before the prompts: once the material has run out, the next step is to decide
        // about water, not to sweep.
        for (std::size_t k = helpsBefore_; k < helps.size(); ++k)
            if (helps[k].text == texts.outOfMaterial) {
                react(game, 800, 1600);
                return enter(Deciding);
            }
        // A new sweep prompt wins over a find that still seems to be held, and the lost blip is
        // consulted last.
        if (enabledOnScreen(game, texts.sweep)) {
            react(game, 300, 700);
            enter(Sweeping);
        } else if (tasks.holding(world.playerHandle) && stale) {
            enter(KeepingFind); // the find is still in hand: the press went unseen
        } else if (options_.readsCradleBlip && panNotOffered(game, now)) {
            react(game, 800, 1600);
            enter(Deciding);
        }
        return;
    }
    case Deciding:
        // A full bucket still in hand is poured without spending a refill. Otherwise refillsLeft_
        // limits the trips: with 2 left, the bucket is fetched twice more before walking away.
        if (bucketFull_ && world.player().weapon == weaponBucket) {
            enter(WalkingToCradle);
        } else if (refillsLeft_ > 0) {
            --refillsLeft_;
            enter(WalkingToBucket);
        } else {
            enter(WalkingAway);
        }
        return;
    case WalkingAway:
        if (entering) {
            // A random direction, 0 to 359 degrees, measured from the spot and not from the
            // player, so the end point lies leaveDistance from the stand.
            const float heading = static_cast<float>(draw(0, 359));
            const Position way = rotateByHeading(Position{0.0f, leaveDistance, 0.0f}, heading);
            game.state<PlayerMotion>().walkTo(stand_.x + way.x, stand_.y + way.y, runSpeed);
            return;
        }
        if (!walking(game)) enter(Done);
        return;
    case Done:
        return;
    case HeldUp:
    case Surrendering:
    case BeingRobbed:
    case FightingBack:
    case ChasingLeader:
    case LootingRobbers:
    case ReturningToPan:
    case RunningOff:
        // entering is passed along because phaseBegun_ has already been set above and can no
        // longer tell.
        return stepHoldUp(game, me, entering);
    }
}

// The model alone is not enough, since a pan resting on its cradle has the same one; it must be
// attached to the player.
bool Autopilot::panHeld(Game& game) const {
    EntityState& world = entities(game);
    const std::uint32_t pan = joaat("p_cs_miningpan01x");
    for (const auto& [handle, e] : world.entities)
        if (e.model == pan && e.attachedTo == world.playerHandle) return true;
    return false;
}

// Finds a bucket standing in the world by its pick-up scenario point, empty or full, nearer than
// 60. The pointer leads into the map's table; WalkingToBucket copies the position at once.
const Position* Autopilot::bucketInSight(Game& game, const Position& me) const {
    const std::uint32_t types[] = {joaat("WORLD_HUMAN_BUCKET_PICKUP_EMPTY"),
                                   joaat("WORLD_HUMAN_BUCKET_PICKUP_FULL")};
    const Position* best = nullptr;
    for (const auto& [handle, point] : game.state<MapState>().scenarioPoints)
        if ((point.type == types[0] || point.type == types[1]) && planeDistance(point.position, me) < 60.0f &&
            (best == nullptr || planeDistance(point.position, me) < planeDistance(*best, me)))
            best = &point.position;
    return best;
}

// True once the cradle's blip has been missing for 3 seconds of continuous looking. First missed
// at 10000, it gives true from 13000, provided that looks are at most 500 ms apart. A longer gap,
// as when other phases ran in between, starts the count again, and seeing the blip clears it.
bool Autopilot::panNotOffered(Game& game, std::uint32_t now) {
    if (nearestBlip(game, options_.texts.cradleBlip, player(game)) != nullptr) {
        cradleBlipGoneMs_ = 0;
        return false;
    }
    // Counted from the first look without it, in this spell of looking.
    if (cradleBlipGoneMs_ == 0 || !reached(lastPanLookMs_ + 500, now)) cradleBlipGoneMs_ = now;
    lastPanLookMs_ = now;
    return reached(now, cradleBlipGoneMs_ + 3000);
}

// Picks up the round after an interruption. What the player holds decides first, in the order
// find, pan, bucket, because it shows how far the round had got; only with empty hands is the
// station examined. Does nothing in WalkingAway, Done or the hold-up phases.
void Autopilot::resume(Game& game) {
    if (phase_ >= HeldUp || phase_ == Done || phase_ == WalkingAway) return;
    Input& input = game.state<Input>();
    if (heldControl_ != 0) input.release(heldControl_);
    heldControl_ = 0;
    // Drops a pause still pending from the interrupted phase.
    readyAtMs_ = game.clockMs();
    EntityState& world = entities(game);
    const Position me = player(game);
    if (game.state<TaskState>().holding(world.playerHandle)) return enter(KeepingFind);
    if (panHeld(game)) return enter(Sweeping);
    if (world.player().weapon == weaponBucket) return enter(bucketFull_ ? WalkingToCradle : WalkingToWater);
    const Entity* cradle = nearestObject(game, "p_goldcradlestand01x", me);
    // A cradle more than 200 away is treated as no station at all, and the search for a spot
    // begins anew.
    if (cradle == nullptr || planeDistance(cradle->position, me) > 200.0f) return enter(FindingSpot);
    cradle_ = cradle->position;
    // The pan back on its cradle: offered, or washed out (WalkingToPan tells); else water first.
    const Entity* panObject = nearestObject(game, "p_cs_miningpan01x", cradle_);
    // Either sign is enough: the blip, or a pan lying within 5 of the cradle. The second covers a
    // washed-out pan, which has no blip.
    if (nearestBlip(game, options_.texts.cradleBlip, me) != nullptr ||
        (panObject != nullptr && planeDistance(panObject->position, cradle_) < 5.0f))
        return enter(WalkingToPan);
    enter(WalkingToBucket);
}

} // namespace sim
