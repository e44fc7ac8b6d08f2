// The player's view, aim and fights as the script asks about them, and the frame time.
#include "sim/core_state.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/ped_state.h"

#include <string>

namespace sim {

namespace {

bool isPlayerIndex(Call& c) {
    if (c.i(0) == c.game.state<CoreState>().playerIndex) return true;
    c.note("no player " + std::to_string(c.i(0)));
    return false;
}

// An entity the player has (aim or target), written into the slot when it exists.
void answerEntity(Call& c, std::int32_t entity) {
    std::int32_t* slot = c.ptr<std::int32_t>(1);
    if (slot == nullptr) return c.game.violation("player entity query without a result slot");
    if (!isPlayerIndex(c)) return c.ret(false);
    EntityState& s = entities(c.game);
    if (entity == 0 || !s.exists(entity)) return c.ret(false);
    *slot = entity;
    c.note(describeEntity(s, entity));
    c.ret(true);
}

const Register cameraHeading{0xC4ABF536048998AA, "gameplay camera relative heading", {""}, 'f', [](Call& c) {
                                 c.ret(peds(c.game).cameraHeading);
                             }};

// (player index, pointer to the entity)
const Register aimedAt{0xA6817C110B830EAD, "entity the player aims at", {"ip"}, 'b', [](Call& c) {
                           const PedWorld& w = peds(c.game);
                           answerEntity(c, w.playerAiming ? w.playerAimedAt : 0);
                       }};

// (player index, pointer to the entity)
const Register targeted{0xAE663DDD99C8A670, "entity the player targets", {"ip"}, 'b', [](Call& c) {
                            answerEntity(c, peds(c.game).playerTarget);
                        }};

const Register mount{0xB48050D326E9A2F3, "player's mount", {"i"}, 'i', [](Call& c) {
                         if (!isPlayerIndex(c)) return c.ret(0);
                         const std::int32_t m = peds(c.game).playerMount;
                         if (m == 0) c.note("the player has none");
                         c.ret(m);
                     }};

// The two tests the script makes of a player who might resist a hold-up.
const Register aiming{0xC5286FFC176F28A2, "ped is aiming", {"i"}, 'b', [](Call& c) {
                          const bool player = c.i(0) == entities(c.game).playerHandle;
                          c.ret(player && peds(c.game).playerAiming);
                      }};

const Register meleeing{0x57E457CD2C0FC168, "ped is in melee", {"i"}, 'b', [](Call& c) {
                            const bool player = c.i(0) == entities(c.game).playerHandle;
                            c.ret(player && playerFighting(c.game));
                        }};

// A number the developer readout shows for the aimed entity: a ped's health.
const Register health{0x84A2DD9AC37C35C1, "entity health", {"i"}, 'i', [](Call& c) {
                          EntityState& s = entities(c.game);
                          const Entity* e = s.find(c.i(0));
                          if (e == nullptr) return c.note("no entity " + std::to_string(c.i(0)));
                          if (e->kind != EntityKind::Ped) return c.ret(0);
                          const PedMind* m = peds(c.game).findMind(e->handle);
                          c.ret(m != nullptr ? m->health : PedMind{}.health);
                      }};

// Seconds the last frame took.
const Register frameTime{0x5E72022914CE3C38, "frame time", {""}, 'f', [](Call& c) {
                             const std::optional<float> odd = faults(c.game).frameTimeAnswer;
                             c.ret(odd ? *odd : static_cast<float>(c.game.frameMs()) / 1000.0f);
                         }};

} // namespace
} // namespace sim
