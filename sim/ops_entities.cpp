// Entities: existence, placement, orientation, visibility, attachment, weapons and speech.
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"

#include <cmath>
#include <cstring>

namespace sim {

namespace {

// Answers calls about single entities by looking the handle up in the shared EntityState and
// reading or changing the Entity in place. A handle that leads nowhere is ordinary: target and
// targetPed leave a note and return null, and a handler that then writes no result leaves the
// zeroed slots as its answer. Violations are kept for malformed calls, such as a null pointer or a
// speech block naming another ped. Speech also has a duration: the speak handler sets when the ped
// falls silent and logs the line, and the speaking query is answered from EntityState.
constexpr double degrees = 0.017453292519943295;

// The entity an operation acts on, or a note saying there is none.
Entity* target(Call& c, std::size_t k = 0) {
    EntityState& s = entities(c.game);
    Entity* e = s.find(c.i(k));
    // A call holds one note, and a later note() replaces it, so a handler that wants to keep this
    // reason must not write its own after a null return.
    if (e == nullptr) c.note("no entity " + std::to_string(c.i(k)));
    return e;
}

// Narrows target() to peds. An entity of another kind comes back as null just like a missing one,
// so callers need a single test, and the note tells the two cases apart.
Entity* targetPed(Call& c, std::size_t k = 0) {
    Entity* e = target(c, k);
    if (e != nullptr && e->kind != EntityKind::Ped) {
        c.note(describeEntity(entities(c.game), e->handle) + " is not a ped");
        return nullptr;
    }
    return e;
}

const Register exists{0xD42BD6EB2E0F1677, "entity exists", {"i"}, 'b', [](Call& c) {
                          EntityState& s = entities(c.game);
                          // A missing entity is a normal answer to this question, so it gets false
                          // without a note.
                          const bool there = s.exists(c.i(0));
                          if (there) c.note(describeEntity(s, c.i(0)));
                          c.ret(there);
                      }};

// (entity, alive, real coordinates): both forms answer the world position.
const Register coords{0xA86D5F069399F44D, "entity coords", {"iii"}, 'P', [](Call& c) {
                          EntityState& s = entities(c.game);
                          if (Entity* e = target(c)) {
                              c.note(describeEntity(s, e->handle));
                              // The position is asked of EntityState instead of being read from
                              // e->position. Without an entity nothing is returned, and the script
                              // reads 0, 0, 0 from the zeroed slots.
                              c.ret(s.positionOf(*e));
                          }
                      }};

const Register heading{0xC230DD956E2F5507, "entity heading", {"i"}, 'f', [](Call& c) {
                           if (Entity* e = target(c)) {
                               c.note(describeEntity(entities(c.game), e->handle));
                               c.ret(e->heading);
                           }
                       }};

const Register setHeading{0xCF2B9C0645C4651B, "set entity heading", {"if"}, '-', [](Call& c) {
                              if (Entity* e = target(c)) {
                                  // Normalised on the way in because the rotation query takes off
                                  // at most one full turn and would give a wrong yaw for a larger
                                  // heading.
                                  e->heading = normaliseHeading(c.f(1));
                                  c.note(describeEntity(entities(c.game), e->handle));
                              }
                          }};

// (entity, x, y, z, x axis, y axis, z axis, clear area)
const Register move{0x06843DA7060A026B, "set entity coords", {"ifffiiii"}, '-', [](Call& c) {
                        if (Entity* e = target(c)) {
                            e->position = c.pos(1);
                            c.note(describeEntity(entities(c.game), e->handle) + " to " +
                                   formatPosition(e->position));
                        }
                    }};

// Heading 0 faces +y.
const Register forward{0x2412D9C05BB09B97, "entity forward vector", {"i"}, 'P', [](Call& c) {
                           if (Entity* e = target(c)) {
                               // Pitch shortens the horizontal part by its cosine and supplies z
                               // by its sine, so the vector keeps length 1. Heading 90 with pitch
                               // 0 gives about (-1, 0, 0); pitch 90 gives about (0, 0, 1) whatever
                               // the heading.
                               const double h = e->heading * degrees, p = e->pitch * degrees;
                               c.ret(Position{static_cast<float>(-std::sin(h) * std::cos(p)),
                                              static_cast<float>(std::cos(h) * std::cos(p)),
                                              static_cast<float>(std::sin(p))});
                           }
                       }};

// (entity, rotation order): pitch, roll, yaw in degrees, yaw within -180..180.
const Register rotation{0xE09CAF86C32CB48F, "entity rotation", {"ii"}, 'P', [](Call& c) {
                            // Another order is only noted; the angles returned are the same as for
                            // order 2. If the entity is missing too, the note from target()
                            // replaces this one.
                            if (c.i(1) != 2) c.note("rotation order " + std::to_string(c.i(1)));
                            if (Entity* e = target(c)) {
                                // A heading of 270 becomes -90, while exactly 180 stays 180.
                                const float yaw = e->heading > 180.0f ? e->heading - 360.0f : e->heading;
                                c.ret(Position{e->pitch, e->roll, yaw});
                            }
                        }};

const Register visible{0x1794B4FCC84D812F, "set entity visible", {"ii"}, '-', [](Call& c) {
                           if (Entity* e = target(c)) {
                               e->visible = c.i(1) != 0;
                               c.note(describeEntity(entities(c.game), e->handle) +
                                      (e->visible ? " shown" : " hidden"));
                           }
                       }};

const Register settingA{0x7D9EFB7AD6B19754, "object setting A", {"ii"}, '-', [](Call& c) {
                            if (Entity* e = target(c)) e->settingA = c.i(1);
                        }};

const Register settingB{0x58A850EAEE20FAA3, "object setting B", {"ii"}, '-', [](Call& c) {
                            if (Entity* e = target(c)) e->settingB = c.i(1);
                        }};

const Register attached{0xEE6AD63ABF59C0B7, "entity is attached", {"i"}, 'b', [](Call& c) {
                            EntityState& s = entities(c.game);
                            Entity* e = target(c);
                            // The parent's handle can outlast the parent, so its existence is
                            // checked as well: an entity whose parent is gone counts as not
                            // attached even though attachedTo is still set.
                            const bool yes = e != nullptr && e->attachedTo != 0 && s.exists(e->attachedTo);
                            if (yes) c.note("to " + describeEntity(s, e->attachedTo));
                            c.ret(yes);
                        }};

// (entity, 0, 0)
const Register detach{0x64CDE9D6BF8ECAD3, "detach entity", {"iii"}, '-', [](Call& c) {
                          if (Entity* e = target(c)) {
                              // Only a remark for the trace; detach runs either way.
                              if (e->attachedTo == 0) c.note("was not attached");
                              entities(c.game).detach(e->handle);
                          }
                      }};

// Weapons.

// (ped, weapon, 0, 0)
const Register hasWeapon{0x8DECB02F88F428BC, "ped has weapon", {"iuii"}, 'b', [](Call& c) {
                             Entity* e = targetPed(c);
                             c.note(entities(c.game).names.describe(c.u(1)));
                             // Asks about possession alone. A ped whose ammunition for the weapon
                             // is 0, or who holds another one, still has it.
                             c.ret(e != nullptr && e->weapons.count(c.u(1)) != 0);
                         }};

// (ped, weapon, ammunition, 0, 0)
const Register giveWeapon{0xB282DC6EBD803C75, "give weapon to ped", {"iuiii"}, '-', [](Call& c) {
                              if (Entity* e = targetPed(c)) {
                                  // Giving does not equip: e->weapon is left alone, and the script
                                  // has to ask for the weapon to be put in hand.
                                  e->weapons.insert(c.u(1));
                                  // Rounds add up over repeated gifts, so 20 and then 30 leave 50.
                                  e->ammunition[c.u(1)] += c.i(2);
                                  c.note(entities(c.game).names.describe(c.u(1)) + ", " +
                                         std::to_string(c.i(2)) + " rounds");
                              }
                          }};

// (ped, weapon, equip now 1, 0, 0, 0): a weapon the ped lacks stays where it is.
const Register equipWeapon{0xADF692B254977C0C, "set current ped weapon", {"iuiiii"}, '-', [](Call& c) {
                               if (Entity* e = targetPed(c)) {
                                   // Checked before the change, so a refused request leaves the
                                   // current weapon in hand. The equip argument and those after it
                                   // are not read.
                                   if (e->weapons.count(c.u(1)) == 0) {
                                       c.note("ped lacks " + entities(c.game).names.describe(c.u(1)));
                                       return;
                                   }
                                   e->weapon = c.u(1);
                                   c.note(entities(c.game).names.describe(c.u(1)) + " in hand");
                               }
                           }};

// (ped, pointer to the weapon, 0, extra, 0): written only for an existing ped.
const Register currentWeapon{0x3A87E44BB9A01D54, "current ped weapon", {"ipiii"}, 'b', [](Call& c) {
                                 std::uint32_t* out = c.ptr<std::uint32_t>(1);
                                 // Tested ahead of the ped, so a null pointer is a violation even
                                 // when the ped does not exist either.
                                 if (out == nullptr)
                                     return c.game.violation("current weapon without a result pointer");
                                 Entity* e = targetPed(c);
                                 // The caller's variable keeps its old value here, so only the
                                 // returned bool tells whether it was filled.
                                 if (e == nullptr) return c.ret(false);
                                 *out = e->weapon;
                                 c.note(entities(c.game).names.describe(e->weapon));
                                 c.ret(true);
                             }};

// Speech.

const Register isSpeaking{0x729072355FA39EC9, "ped is speaking", {"i"}, 'b', [](Call& c) {
                              // The handle goes straight to speaking(), without target(), so a
                              // missing ped leaves no note here.
                              c.ret(entities(c.game).speaking(c.game, c.i(0)));
                          }};

// (ped, pointer to eight 64-bit slots: line, voice, 1, 0x67F3AB43, ped, 1, 1, 0). The host reads
// all eight, the low half of the integer slots.
const Register speak{0x8E04FEDD28D42462, "ped speaks line", {"ip"}, '-', [](Call& c) {
                         const std::uint64_t* block = c.ptr<const std::uint64_t>(1);
                         if (block == nullptr) return c.game.violation("speech without a parameter block");
                         SpokenLine line;
                         // The raw block is kept with the record, because the memory belongs to
                         // the script and may be reused after the call.
                         std::memcpy(line.block, block, sizeof line.block);
                         const char* name =
                             reinterpret_cast<const char*>(static_cast<std::uintptr_t>(block[0]));
                         const char* voice =
                             reinterpret_cast<const char*>(static_cast<std::uintptr_t>(block[1]));
                         if (name == nullptr) return c.game.violation("speech block without a line name");
                         // The speaker is given twice, as the first argument and in slot 4, and
                         // both must agree. Only the low 32 bits are compared, since a handle is
                         // 32 bits wide and the upper half of the slot may hold leftovers.
                         if (static_cast<std::int32_t>(static_cast<std::uint32_t>(block[4])) != c.i(0))
                             return c.game.violation("speech block names another ped than the speaker");
                         std::string warning;
                         // Oddities in slots 3 and 7 become a warning in the trace and do not stop
                         // the line.
                         if (static_cast<std::uint32_t>(block[3]) != 0x67F3AB43u)
                             warning = "; unexpected speech parameter in slot 3";
                         // All 64 bits are tested here, unlike slot 3. A script that built only
                         // seven slots would have unrelated memory in this place.
                         if (block[7] != 0) warning += "; the eighth slot is not 0 (a block of seven?)";
                         EntityState& s = entities(c.game);
                         line.frame = c.game.frameNumber();
                         line.clockMs = c.game.clockMs();
                         line.ped = c.i(0);
                         line.line = name;
                         // A voice is optional; without one the record keeps its initial value.
                         if (voice != nullptr) line.voice = voice;
                         if (Entity* e = targetPed(c)) {
                             // A new line sets the end time afresh instead of queueing: a line of
                             // 2000 ms started at clock 5000 ends at 7000, even if an earlier one
                             // would have run longer.
                             e->speakingUntilMs = c.game.clockMs() + s.lineLength(line.line);
                             // For good: about 24 days of game time, as long as speaking() can count.
                             if (speakerNeverSilentStrikes(c.game))
                                 e->speakingUntilMs = c.game.clockMs() + 0x7FFFFFFFu;
                             e->lastLine = name;
                             c.note(describeEntity(s, e->handle) + " says \"" + line.line + "\"" + warning);
                         } else {
                             // targetPed has already noted why nobody speaks, so the warning is
                             // appended to that text instead of replacing it.
                             c.note(*c.traceNote + warning);
                         }
                         // Logged even when there was no ped to say it, so the list holds attempts
                         // as well as spoken lines. This has to come last, as the move empties the
                         // record that the note above still reads.
                         s.lines.push_back(std::move(line));
                     }};

} // namespace
} // namespace sim
