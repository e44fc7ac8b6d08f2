// Models, animation dictionaries, and the peds, objects and clips made from them.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/task_state.h"

namespace sim {

namespace {

// Lets a script request models and animation dictionaries, ask whether they are loaded, create
// peds and objects from them and play clips. Each handler reads its arguments by position from the
// Call, works on the EntityState shared through entities(c.game), and answers with ret while
// leaving remarks with note. Creation depends on order: a model that is not yet loaded makes
// createPed or createObject a violation. A clip is more lenient, since playClip records the call
// even when its dictionary is not loaded but then leaves the ped as it was.
std::string loadNote(EntityState& s, AssetKind kind, std::uint32_t hash, const Game& game) {
    std::string text = s.names.describe(hash);
    if (!s.assets.exists(kind, hash)) return text + " (the game has no such asset)";
    if (s.assets.loaded(game, kind, hash)) return text + " (loaded)";
    return text;
}

// Models.

// (model, 0)
const Register requestModel{0xFA28FE3A6246FC30, "request model", {"ui"}, '-', [](Call& c) {
                                EntityState& s = entities(c.game);
                                // loadingStarted runs only when request returns true. The note
                                // below is written either way, and after the request, so it tells
                                // the state the request left behind.
                                if (s.assets.request(c.game, AssetKind::Model, c.u(0)))
                                    loadingStarted(c.game, AssetKind::Model, c.u(0));
                                c.note(loadNote(s, AssetKind::Model, c.u(0), c.game));
                            }};

const Register modelLoaded{0x1283B8B89DD5D1B6, "model is loaded", {"u"}, 'b', [](Call& c) {
                               EntityState& s = entities(c.game);
                               c.note(s.names.describe(c.u(0)));
                               c.ret(s.assets.loaded(c.game, AssetKind::Model, c.u(0)));
                           }};

// (model, x, y, z, heading, 0, 0, 0, 0)
const Register createPed{0xD49F9B0955C367DE, "create ped", {"uffffiiii"}, 'i', [](Call& c) {
                             EntityState& s = entities(c.game);
                             // Checked before the faults, so an unloaded model is reported as a
                             // violation even when a fault would also have struck.
                             if (!s.assets.loaded(c.game, AssetKind::Model, c.u(0)))
                                 return c.game.violation("ped created from model " +
                                                         s.names.describe(c.u(0)) + " that is not loaded");
                             // zeroPedStrikes is asked only if zeroHandleStrikes said no. Either
                             // one leaves the handler before anything is added or answered.
                             if (zeroHandleStrikes(c.game) || zeroPedStrikes(c.game))
                                 return c.note("fault: no ped");
                             Entity& ped = s.addPed(c.u(0), c.pos(1), c.f(4));
                             ped.byScript = true;
                             c.note(describeEntity(s, ped.handle) + " at " + formatPosition(ped.position));
                             c.ret(ped.handle);
                         }};

// (ped, flag, value)
const Register pedConfigFlag{0x1913FE4CBF41C463, "set ped config flag", {"iii"}, '-', [](Call& c) {
                                 EntityState& s = entities(c.game);
                                 Entity* e = s.find(c.i(0));
                                 // find looks among entities of different kinds, so a handle that
                                 // exists can still belong to an object. Both cases end in the
                                 // same note.
                                 if (e == nullptr || e->kind != EntityKind::Ped)
                                     return c.note("no ped " + std::to_string(c.i(0)));
                                 e->configFlags[c.i(1)] = c.i(2);
                             }};

// (ped, variation)
const Register pedOutfit{0x283978A15512B2FE, "ped outfit variation", {"ii"}, '-', [](Call& c) {
                             EntityState& s = entities(c.game);
                             Entity* e = s.find(c.i(0));
                             if (e == nullptr || e->kind != EntityKind::Ped)
                                 return c.note("no ped " + std::to_string(c.i(0)));
                             e->outfitVariation = c.i(1);
                         }};

// (model, x, y, z, 0, 0, dynamic, 0, 0)
const Register createObject{0x509D5878EB39E842, "create object", {"ufffiiiii"}, 'i', [](Call& c) {
                                EntityState& s = entities(c.game);
                                if (!s.assets.loaded(c.game, AssetKind::Model, c.u(0)))
                                    return c.game.violation("object created from model " +
                                                            s.names.describe(c.u(0)) + " that is not loaded");
                                // Objects ask only zeroHandleStrikes; zeroPedStrikes belongs to
                                // createPed.
                                if (zeroHandleStrikes(c.game)) return c.note("fault: no object");
                                // The call carries no heading, so an object starts at 0.
                                Entity& object = s.addObject(c.u(0), c.pos(1), 0.0f);
                                // Argument 6 follows the model (0), the position (1 to 3) and two
                                // zeros (4 and 5). Any value but 0 makes the object dynamic.
                                object.dynamic = c.i(6) != 0;
                                object.byScript = true;
                                c.note(describeEntity(s, object.handle) + " at " +
                                       formatPosition(object.position));
                                c.ret(object.handle);
                            }};

// Animation dictionaries, named by string.

std::uint32_t dictionaryHash(Call& c) {
    // A missing name is a violation but does not stop the caller, which goes on with hash 0 and
    // still gives its answer.
    if (c.s(0) == nullptr) {
        c.game.violation("animation dictionary without a name");
        return 0;
    }
    // playClip hashes the dictionary name with joaat too, so a dictionary requested here is the
    // same asset that is checked there.
    return joaat(c.s(0));
}

const Register dictionaryExists{0x537F44CB0D7F150D, "anim dict exists", {"s"}, 'b', [](Call& c) {
                                    const std::uint32_t hash = dictionaryHash(c);
                                    c.ret(entities(c.game).assets.exists(AssetKind::AnimDictionary, hash));
                                }};

const Register dictionaryLoaded{
    0x27FF6FE8009B40CA, "anim dict is loaded", {"s"}, 'b', [](Call& c) {
        const std::uint32_t hash = dictionaryHash(c);
        c.ret(entities(c.game).assets.loaded(c.game, AssetKind::AnimDictionary, hash));
    }};

const Register requestDictionary{0xA862A2AD321F94B4, "request anim dict", {"s"}, '-', [](Call& c) {
                                     EntityState& s = entities(c.game);
                                     const std::uint32_t hash = dictionaryHash(c);
                                     if (s.assets.request(c.game, AssetKind::AnimDictionary, hash))
                                         loadingStarted(c.game, AssetKind::AnimDictionary, hash);
                                     if (!s.assets.exists(AssetKind::AnimDictionary, hash))
                                         c.note("the game has no such dictionary");
                                 }};

// (ped, dictionary, clip, blend in, blend out, duration, flags, 0.0, 0, 0, 0, 0, 0). Ped 0 adds
// the clip to the task sequence being built.
const Register playClip{
    0xEA47FE3719165B94, "play ped animation", {"issffiifiiiii"}, '-', [](Call& c) {
        EntityState& s = entities(c.game);
        // Both names are tested before they are copied into strings, because building a
        // std::string from a null pointer is undefined.
        if (c.s(1) == nullptr || c.s(2) == nullptr)
            return c.game.violation("animation without a dictionary or clip name");
        AnimationPlayed played;
        played.frame = c.game.frameNumber();
        played.clockMs = c.game.clockMs();
        played.ped = c.i(0);
        played.dictionary = c.s(1);
        played.clip = c.s(2);
        played.blendIn = c.f(3);
        played.blendOut = c.f(4);
        played.duration = c.i(5);
        played.flags = c.i(6);
        // The loaded state is taken once, at the moment of the call. The sequence step, the ped's
        // fields and the record all use this one answer.
        played.dictionaryLoaded =
            s.assets.loaded(c.game, AssetKind::AnimDictionary, joaat(played.dictionary));
        std::string who = played.ped == 0 ? "sequence step" : describeEntity(s, played.ped);
        if (played.ped == 0) {
            TaskStep step;
            step.kind = TaskStep::Kind::Clip;
            step.dictionary = played.dictionary;
            step.clip = played.clip;
            step.dictionaryLoaded = played.dictionaryLoaded;
            step.duration = played.duration;
            step.flags = played.flags;
            // addStep returns false when no sequence is open. The step is then dropped, but the
            // call is still noted and recorded.
            if (!addStep(c.game, step)) who = "no sequence is open, step goes nowhere";
        } else {
            Entity* e = s.find(played.ped);
            // With an unknown handle, an entity that is not a ped, or an unloaded dictionary, the
            // ped keeps what it was doing.
            if (e != nullptr && e->kind == EntityKind::Ped && played.dictionaryLoaded) {
                // A clip played on the ped itself replaces what it was doing.
                endActivity(c.game, played.ped, "clip " + played.clip);
                // Set after endActivity, so the new clip is what the ped is left with.
                e->animDictionary = played.dictionary;
                e->animClip = played.clip;
                e->animStartedMs = played.clockMs;
                e->animDuration = played.duration;
                // Bit 0 of the flags means looping: flags 1 or 3 loop, flags 2 does not.
                e->animLooped = (played.flags & 1) != 0;
                // Set again for each clip, so a rate left from an earlier one does not carry over.
                e->animRate = 1.0f;
            }
        }
        c.note(who + ": " + played.clip + (played.dictionaryLoaded ? "" : " (dictionary not loaded)"));
        // The move comes last because the note above still reads the clip name, and a moved-from
        // string no longer has a known value.
        s.animations.push_back(std::move(played));
    }};

} // namespace
} // namespace sim
