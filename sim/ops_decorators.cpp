// Writing and reading integer decorators. A name neither the game nor the script registered is a
// fault of the script: the game would drop the value.
#include "sim/core_state.h"
#include "sim/decorators.h"
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/game.h"

#include <string>

namespace sim {

namespace {

// Decorators of the game's own scripts that a plug-in may use without registering them.
constexpr std::string_view gameDecorators[] = {"honor_override", "loot_money"};

// The decorator's name if the call may use it, otherwise null after a violation.
const char* usableName(Call& c) {
    const char* name = c.s(1);
    if (name == nullptr) {
        c.game.violation("decorator without a name");
        return nullptr;
    }
    if (!decoratorKnown(c.game, name)) {
        c.game.violation(std::string("decorator \"") + name + "\" was never registered");
        return nullptr;
    }
    return name;
}

// (entity, name, value) -> written
const Register setInt{0xE88F4D7F52A6090F, "set decorator int", {"isi"}, 'b', [](Call& c) {
                          const char* name = usableName(c);
                          if (name == nullptr) return;
                          EntityState& s = entities(c.game);
                          if (!s.exists(c.i(0))) {
                              c.note("no entity " + std::to_string(c.i(0)));
                              return c.ret(false);
                          }
                          CoreState& core = c.game.state<CoreState>();
                          if (core.refusedDecoratorWrites.count(name) != 0) {
                              c.note("refused");
                              return c.ret(false);
                          }
                          core.decoratorValues[{c.i(0), name}] = c.i(2);
                          c.note(describeEntity(s, c.i(0)));
                          c.ret(true);
                      }};

// (entity, name) -> value, 0 when never written
const Register getInt{0x44DB62727762FD9B, "get decorator int", {"is"}, 'i', [](Call& c) {
                          const char* name = usableName(c);
                          if (name == nullptr) return;
                          const std::optional<std::int32_t> v = decoratorValue(c.game, c.i(0), name);
                          if (!v) c.note("never written");
                          c.ret(v.value_or(0));
                      }};

} // namespace

bool decoratorKnown(Game& game, std::string_view name) {
    for (std::string_view known : gameDecorators)
        if (known == name) return true;
    const auto& registered = game.state<CoreState>().decorators;
    return registered.find(std::string(name)) != registered.end();
}

std::optional<std::int32_t> decoratorValue(Game& game, std::int32_t entity, std::string_view name) {
    const auto& values = game.state<CoreState>().decoratorValues;
    auto it = values.find({entity, std::string(name)});
    if (it == values.end()) return std::nullopt;
    return it->second;
}

} // namespace sim
