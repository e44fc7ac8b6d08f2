// Host calls made one at a time on the script fibre, as the plug-in makes them, for tests of what
// the simulated game answers.
#pragma once

#include "support/script_fixture.h"

#include "host/invoke.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace testing_support {

// Names parameterised cases by their `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

class HostCallTest : public ScriptTest {
  protected:
    void SetUp() override { startScriptGame(); }

    // One host call in a script frame of its own; its result.
    template <typename R = void, typename... Args>
    R call(std::uint64_t hash, const Args&... args) {
        if constexpr (std::is_void_v<R>) {
            EXPECT_TRUE(runScript([&] { rs::host::invoke(hash, args...); })) << game->traceText(20);
        } else {
            R result{};
            EXPECT_TRUE(runScript([&] { result = rs::host::invoke<R>(hash, args...); }))
                << game->traceText(20);
            return result;
        }
    }

    sim::EntityState& world() { return sim::entities(*game); }
    std::int32_t player() { return world().playerHandle; }
    sim::Entity& playerPed() { return world().player(); }
};

} // namespace testing_support
