// Host UI prompts: creation, completion modes, visibility, queries and deletion.
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/input_state.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"

#include <algorithm>

namespace sim {

// Runs the prompts a script builds and then polls. The script calls begin for a handle, sets
// control, label and at most one completion mode, and calls endCreation; only then may it show,
// enable or query the prompt. Handlers that take a handle find the prompt in the shared Prompts
// state through use, which records a violation for a handle that is unknown, deleted or too early.
// A query first has settle advance the prompt from the control's state, at most once a frame, and
// then reads the result. Only one prompt can be under construction at a time, tracked by building.
const char* Prompts::Prompt::modeName() const {
    switch (mode) {
    case Mode::None:
        return "none";
    case Mode::Press:
        return "press";
    case Mode::Hold:
        return "hold";
    case Mode::Timed:
        return "timed";
    case Mode::Mash:
        return "mash";
    case Mode::Display:
        return "display";
    }
    // Reached only by a mode value the switch does not name.
    return "?";
}

// Follows a single press of the control through pressSinceMs, works out whether it began or ended
// since the last settle, and lets the mode decide what that completes.
void Prompts::settle(Game& game, Prompt& p) {
    const std::uint32_t frame = game.frameNumber();
    // The first settle of a frame does the work and later ones change nothing. Otherwise two
    // queries in one 16 ms frame would add 32 ms to the hold, and the second could miss a press
    // the first had just used up.
    if (p.settledFrame == frame) return;
    p.settledFrame = frame;
    if (!p.active()) {
        // Nothing moves while the player cannot use it, and a press does not survive the break.
        p.activeFromMs.reset();
        // Only the press is dropped. progressMs, mashCount and complete stay, so a timed or mash
        // prompt goes on from where it stood once it is active again.
        p.pressCounts = false;
        p.heldMs = 0;
        return;
    }
    const std::uint32_t now = game.clockMs();
    const std::uint32_t step = game.frameMs();
    // Set at the first active settle, and again after every break, so a prompt that comes back
    // asks for a new press.
    if (!p.activeFromMs) p.activeFromMs = now;
    // A control without an entry counts as not pressed.
    const Input::Control* control = game.state<Input>().find(p.control);
    const bool down = control != nullptr && control->down;

    bool began = false;
    bool ended = false;
    // The press also ends if the control is down but since another time, which means it was
    // released and pressed again between two settles. If it was down since 1000 and now says 1040,
    // the old press ends here and the new one can begin just below, in the same settle. Testing
    // down first also keeps a null control from being read.
    if (p.pressCounts && (!down || control->downSinceMs != p.pressSinceMs)) {
        ended = true;
        p.pressCounts = false;
        p.heldMs = 0;
    }
    // The player reacts to a prompt already on screen: a press counts when it began in a later
    // frame than the one that first showed the prompt.
    if (down && !p.pressCounts && control->downSinceMs > *p.activeFromMs) {
        // With the prompt active from 1000, a press at 1000 does not count and one at 1016 does. A
        // control held since before that time has to be released and pressed again.
        p.pressCounts = true;
        p.pressSinceMs = control->downSinceMs;
        p.heldMs = 0;
        began = true;
    }
    // The frame in which the press begins already counts in full, so after its first 16 ms frame
    // heldMs is 16.
    if (p.pressCounts) p.heldMs += step;

    switch (p.mode) {
    case Mode::Press:
        // A release completes the prompt however long the press lasted. A press cut off by the
        // prompt going inactive does not, because that path returned earlier.
        if (p.onRelease ? ended : began) p.completedFrame = frame;
        break;
    case Mode::Hold:
        // True only in the frame that crosses the limit, as heldMs minus step is the previous
        // value. For 500 ms at 16 ms a frame, heldMs goes 496, 512, 528: 512 passes, being below
        // 516, and 528 does not. Without the upper bound each further frame of holding would count
        // as a new completion.
        if (p.pressCounts && p.heldMs >= p.holdMs && p.heldMs < p.holdMs + step) p.completedFrame = frame;
        break;
    case Mode::Timed:
        // A filled meter stays filled, and completedFrame keeps the frame in which that happened.
        if (p.complete) break;
        // Filling follows down, not pressCounts, so a control already held when the prompt appears
        // fills it too. Once released, a full meter drains in drainMs: with a fill of 1000, a
        // drain of 500 and a 16 ms frame it loses 16 * 1000 / 500 = 32, and stops at 0. A drainMs
        // of 0 empties it at once and is handled apart to keep it out of the division.
        if (down)
            p.progressMs += step;
        else if (p.drainMs == 0)
            p.progressMs = 0;
        else
            p.progressMs = std::max(0.0, p.progressMs - static_cast<double>(step) * p.fillMs / p.drainMs);
        if (p.progressMs >= p.fillMs) {
            p.complete = true;
            p.completedFrame = frame;
        }
        break;
    case Mode::Mash:
        // The count rises only when a press begins and the prompt is not yet complete, so holding
        // the control down counts once. With mashPresses 3, the third press completes it.
        if (began && !p.complete && ++p.mashCount >= p.mashPresses) {
            p.complete = true;
            p.completedFrame = frame;
        }
        break;
    case Mode::None:
    case Mode::Display:
        break;
    }
}

namespace {

std::string handleText(std::int32_t handle) {
    return "prompt " + std::to_string(handle);
}

// The prompt a call names, or null after recording the violation. `created`: the call needs the
// prompt's creation to have ended.
Prompts::Prompt* use(Call& c, bool created) {
    Prompts& ps = c.game.state<Prompts>();
    const std::int32_t handle = c.i(0);
    auto it = ps.prompts.find(handle);
    if (it == ps.prompts.end()) {
        // The message takes the operation's name from the call's own hash, so this one check
        // serves all the handlers.
        c.game.violation(std::string("unknown prompt handle ") + std::to_string(handle) + " in " +
                         findOperation(c.hash)->name);
        return nullptr;
    }
    Prompts::Prompt& p = it->second;
    // Deleted prompts keep their entry in the map, which is how a late use is told apart from a
    // handle that was never given out.
    if (p.deleted) {
        c.game.violation("deleted " + handleText(handle) + " used in " + findOperation(c.hash)->name);
        return nullptr;
    }
    if (created && !p.finished) {
        c.game.violation(handleText(handle) + " used before its creation ended, in " +
                         findOperation(c.hash)->name);
        return nullptr;
    }
    // Points at the entry in the map itself, so what the caller writes through it is kept.
    return &p;
}

// A completion mode is chosen while the prompt is being made, once.
Prompts::Prompt* modeTarget(Call& c) {
    Prompts::Prompt* p = use(c, false);
    if (p == nullptr) return nullptr;
    // use was called with false because a mode belongs before endCreation; this is the opposite
    // test and refuses a finished prompt.
    if (p->finished) {
        c.game.violation("completion mode set on " + handleText(p->handle) + " after its creation ended");
        return nullptr;
    }
    if (p->mode != Prompts::Mode::None) {
        c.game.violation("second completion mode on " + handleText(p->handle));
        return nullptr;
    }
    // Only the operation is recorded here. The caller sets the mode itself, and that is what makes
    // a second mode call fail the check above.
    p->modeOperation = c.hash;
    return p;
}

const Register begin{0x04F97DE45A519419, "prompt begin", {""}, 'i', [](Call& c) {
                         Prompts& ps = c.game.state<Prompts>();
                         // building is 0 when no prompt is being made.
                         if (ps.building != 0)
                             return c.game.violation("prompt begun while " + handleText(ps.building) +
                                                     " is still being made");
                         Prompts::Prompt p;
                         // Handles come from a counter, so the number of a deleted prompt is not
                         // given to a new one.
                         p.handle = ps.nextHandle++;
                         p.createdFrame = c.game.frameNumber();
                         ps.building = p.handle;
                         c.ret(p.handle);
                         ps.prompts.emplace(p.handle, std::move(p));
                     }};

const Register setControl{0xB5352B7494A08258, "prompt control", {"iu"}, '-', [](Call& c) {
                              // settle looks the control up each time, so a change made after
                              // creation also takes effect.
                              if (Prompts::Prompt* p = use(c, false)) p->control = c.u(1);
                          }};

const Register setLabel{0x5DD02A8318420DD7, "prompt label", {"iv"}, '-', [](Call& c) {
                            Prompts::Prompt* p = use(c, false);
                            if (p == nullptr) return;
                            const HostStrings& strings = c.game.state<HostStrings>();
                            // Tested before anything is written, so a bad string leaves the old
                            // label in place.
                            if (strings.entries.count(c.raw(1)) == 0)
                                return c.game.violation("prompt label with an unknown host string");
                            p->labelString = c.raw(1);
                            // The text is resolved now and kept, unlike a group title, which is
                            // stored only as its raw value.
                            p->label = strings.resolve(c.game, p->labelString);
                            c.note("label \"" + p->label + "\"");
                        }};

const Register setGroup{0x2F11D3A254169EA4, "prompt group", {"iii"}, '-', [](Call& c) {
                            if (Prompts::Prompt* p = use(c, false)) p->group = c.i(1);
                        }};

const Register attribute{0x560E76D5E2E1803F, "prompt attribute", {"iii"}, '-', [](Call& c) {
                             if (Prompts::Prompt* p = use(c, false)) p->attributes[c.i(1)] = c.i(2);
                         }};

const Register endCreation{0xF7AA2696A22AD8B9, "prompt end", {"i"}, '-', [](Call& c) {
                               Prompts& ps = c.game.state<Prompts>();
                               Prompts::Prompt* p = use(c, false);
                               if (p == nullptr) return;
                               // Refuses a second end, and any prompt other than the one begin
                               // opened last.
                               if (p->finished || ps.building != p->handle)
                                   return c.game.violation("creation of " + handleText(p->handle) +
                                                           " ended without being under way");
                               // From here on modeTarget refuses the prompt, while the calls that
                               // need a finished one accept it.
                               p->finished = true;
                               p->finishedFrame = c.game.frameNumber();
                               // Frees the slot; until then begin would be a violation.
                               ps.building = 0;
                               c.note(std::string(p->modeName()) + " prompt \"" + p->label + "\"");
                           }};

const Register setEnabled{0x8A0FB4D03A630D21, "prompt enabled", {"ib"}, '-', [](Call& c) {
                              if (Prompts::Prompt* p = use(c, true)) p->enabled = c.b(1);
                          }};

const Register setVisible{0x71215ACCFDE075EE, "prompt visible", {"ib"}, '-', [](Call& c) {
                              if (Prompts::Prompt* p = use(c, true)) p->visible = c.b(1);
                          }};

const Register deletePrompt{0x00EDE88D4D13CF59, "prompt delete", {"i"}, '-', [](Call& c) {
                                Prompts& ps = c.game.state<Prompts>();
                                // A prompt may be deleted before its creation has ended, so use
                                // does not ask for that.
                                Prompts::Prompt* p = use(c, false);
                                if (p == nullptr) return;
                                p->deleted = true;
                                p->deletedFrame = c.game.frameNumber();
                                // Deleting the prompt under construction has to free the slot too,
                                // since endCreation would now reject its handle and begin could
                                // never run again.
                                if (ps.building == p->handle) ps.building = 0;
                            }};

// Settles the prompt a query names; null (query reads 0) when it is not active.
Prompts::Prompt* queried(Call& c) {
    Prompts::Prompt* p = use(c, true);
    if (p == nullptr) return nullptr;
    // Must come before the reads below and in the callers, or they would answer from an earlier
    // frame.
    Prompts::settle(c.game, *p);
    if (!p->visible)
        c.note("hidden");
    else if (!p->enabled)
        c.note("disabled");
    return p->active() ? p : nullptr;
}

const Register holdCompleted{0xE0F65F0640EF0617, "prompt held or filled", {"i", "ii"}, 'b', [](Call& c) {
                                 Prompts::Prompt* p = queried(c);
                                 if (p == nullptr) return c.ret(false);
                                 // Stays true for as long as the press lasts past the limit, where
                                 // justCompleted is true in a single frame. For 500 ms at 16 ms a
                                 // frame it holds from 512 until the release.
                                 const bool held = p->mode == Prompts::Mode::Hold && p->pressCounts &&
                                                   p->heldMs >= p->holdMs;
                                 const bool filled = p->mode == Prompts::Mode::Timed && p->complete;
                                 if (p->mode == Prompts::Mode::Hold)
                                     c.note("held " + std::to_string(p->heldMs) + " ms");
                                 if (p->mode == Prompts::Mode::Timed)
                                     c.note("progress " + std::to_string(static_cast<int>(p->progressMs)) +
                                            "/" + std::to_string(p->fillMs) + " ms");
                                 c.ret(held || filled);
                             }};

const Register justCompleted{0x845CE958416DC473, "prompt just completed", {"ii"}, 'b', [](Call& c) {
                                 Prompts::Prompt* p = queried(c);
                                 // Works for every mode that completes. Repeated queries in the
                                 // same frame agree, because settle does not run twice.
                                 c.ret(p != nullptr && p->completedFrame == c.game.frameNumber());
                             }};

const Register pressCompleted{0xC92AC953F0A982AE, "prompt press completed", {"ii"}, 'b', [](Call& c) {
                                  Prompts::Prompt* p = queried(c);
                                  // A hold, timed or mash prompt that completes in this frame
                                  // still answers false here.
                                  c.ret(p != nullptr && p->mode == Prompts::Mode::Press &&
                                        p->completedFrame == c.game.frameNumber());
                              }};

// Completion modes.

const Register pressMode{0xCC6656799977741B, "prompt press mode", {"ii"}, '-', [](Call& c) {
                             if (Prompts::Prompt* p = modeTarget(c)) {
                                 p->mode = Prompts::Mode::Press;
                                 // Any value but 0 completes on release instead of on the press.
                                 p->onRelease = c.i(1) != 0;
                             }
                         }};

const Register holdMode{0x94073D5CA3F16B7B, "prompt hold mode", {"ii"}, '-', [](Call& c) {
                            if (Prompts::Prompt* p = modeTarget(c)) {
                                p->mode = Prompts::Mode::Hold;
                                // Clamped while still signed: -5 becomes 1, where a direct cast
                                // would give 4294967291 ms.
                                p->holdMs = static_cast<std::uint32_t>(std::max(1, c.i(1)));
                            }
                        }};

// The game's named hold lengths (its timed events), by the hash of the name. The lengths are the
// simulation's: short is the 500 ms every scenario is written against, the others longer.
struct HoldType {
    const char* name;
    std::uint32_t ms;
};
constexpr HoldType holdTypes[] = {
    {"SHORT_TIMED_EVENT", Prompts::standardHoldMs},
    {"SHORT_TIMED_EVENT_MP", Prompts::standardHoldMs},
    {"MEDIUM_TIMED_EVENT", 1000},
    {"MEDIUM_TIMED_EVENT_MP", 1000},
    {"LONG_TIMED_EVENT", 1500},
    {"LONG_TIMED_EVENT_MP", 1500},
};

// (prompt, hold type): anything but one of the game's hold types is a fault of the script, since
// the game's prompt would never complete.
const Register standardHoldMode{
    0x74C7D7B72ED0D3CF, "prompt standard hold mode", {"iu"}, '-', [](Call& c) {
        const HoldType* type = nullptr;
        for (const HoldType& t : holdTypes)
            if (joaat(t.name) == c.u(1)) type = &t;
        // Checked before modeTarget, so an unknown type leaves the prompt without a mode and a
        // later mode call can still succeed.
        if (type == nullptr)
            return c.game.violation("standard hold mode with " + std::to_string(c.u(1)) +
                                    ": not one of the game's hold types, the prompt would never complete");
        if (Prompts::Prompt* p = modeTarget(c)) {
            p->mode = Prompts::Mode::Hold;
            p->holdMs = type->ms;
            c.note(type->name);
        }
    }};

const Register timedMode{0x3CE932E737C145D6, "prompt timed mode", {"iii"}, '-', [](Call& c) {
                             if (Prompts::Prompt* p = modeTarget(c)) {
                                 p->mode = Prompts::Mode::Timed;
                                 // At least 1, because a fill of 0 would be complete in the first
                                 // active frame without any press.
                                 p->fillMs = static_cast<std::uint32_t>(std::max(1, c.i(1)));
                                 // 0 is allowed here and means the meter empties as soon as the
                                 // control is let go.
                                 p->drainMs = static_cast<std::uint32_t>(std::max(0, c.i(2)));
                             }
                         }};

const Register mashMode{0x32DF729D8BD3C1C6, "prompt mash mode", {"iiiii"}, '-', [](Call& c) {
                            if (Prompts::Prompt* p = modeTarget(c)) {
                                p->mode = Prompts::Mode::Mash;
                                // The script's own arguments are not read; the count is the fixed
                                // default.
                                p->mashPresses = Prompts::defaultMashPresses;
                            }
                        }};

const Register autoMashMode{0x6C39587D7CC66801, "prompt counted mash mode", {"iii"}, '-', [](Call& c) {
                                if (Prompts::Prompt* p = modeTarget(c)) {
                                    p->mode = Prompts::Mode::Mash;
                                    // The count is argument 2; argument 1 is not read. At least
                                    // one press is needed.
                                    p->mashPresses = static_cast<std::uint32_t>(std::max(1, c.i(2)));
                                }
                            }};

const Register displayMode{0x7ABE7095FB3D2581, "prompt display mode", {"iii"}, '-', [](Call& c) {
                               if (Prompts::Prompt* p = modeTarget(c)) p->mode = Prompts::Mode::Display;
                           }};

// Tuning of a mash prompt's meter: kept, not simulated.
void mashSetting(Call& c) {
    Prompts::Prompt* p = use(c, false);
    if (p == nullptr) return;
    // The mash mode must therefore be chosen before its settings.
    if (p->mode != Prompts::Mode::Mash) return c.game.violation("mash setting on a prompt without mash mode");
    // Keyed by the calling operation's hash, so the two operations that share this handler keep
    // separate values on the same prompt.
    p->modeSettings[c.hash] = c.f(1);
}
const Register mashDecayA{0xA0D1D79C6036A855, "prompt mash setting", {"if"}, '-', mashSetting};
const Register mashDecayB{0x7D393C247FB9B431, "prompt mash setting", {"if"}, '-', mashSetting};

// Shows a group with its title this frame; the title is read when the frame is presented.
const Register showGroup{0xC65A45D4453C2627, "prompt group shown", {"iviiii"}, '-', [](Call& c) {
                             const HostStrings& strings = c.game.state<HostStrings>();
                             if (strings.entries.count(c.raw(1)) == 0)
                                 return c.game.violation("prompt group title with an unknown host string");
                             // Appended, so several groups can be shown in one frame. A group with
                             // an unknown title never gets this far.
                             c.game.state<Prompts>().groupsThisFrame.emplace_back(c.i(0), c.raw(1));
                             c.note("title \"" + strings.resolve(c.game, c.raw(1)) + "\"");
                         }};

} // namespace
} // namespace sim
