// Whole game frames in the simulated game with the shipped data and the plug-in attached: one
// resume of the script runs one pass of the plug-in's frame loop up to its scriptWait(0), then
// the world advances one frame. The thread handoff of the native script fibre is part of it.
#include "bench_support.h"

#include "activity/gold_stand_locations.h"
#include "host/script_hook.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/game.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

enum class Scene { Idle, NearSpot, Station };

std::string logText() {
    std::ifstream in("Rillstone/Log.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool logHas(const char* text) {
    return logText().find(text) != std::string::npos;
}

// A started game showing the scene, ready for frames to be measured.
class FrameScene {
  public:
    explicit FrameScene(Scene scene) {
        rs::resetProcess();
        sim::GameOptions options;
        // The trace would grow with every measured frame; RILLSTONE_BENCH_TRACE=1 prints the
        // calls of one frame instead (the timings then mean nothing).
        showFrame = std::getenv("RILLSTONE_BENCH_TRACE") != nullptr;
        options.traceLimit = showFrame ? 100000 : 0;
        game = std::make_unique<sim::Game>(options);
        game->attach(rs::libraryEntry);
        if (!game->runUntil([] { return logHas("initialization completed, took: "); }, 60000)) {
            error = "start-up did not complete";
            return;
        }
        constexpr std::int32_t spot = 5;
        if (scene != Scene::Idle) {
            // Where the start-prospecting prompt is offered.
            game->state<sim::EntityState>().placePlayer(rs::findGoldStandLocation(spot)->standPosition, 0.0f);
        }
        if (scene == Scene::Station) {
            game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                                    sim::joaat("RILLSTONE_CREATE_STATION"), spot);
            if (!game->runUntil([] { return logHas("GoldStandInterface: station creation successfully"); },
                                20000)) {
                error = "the station was not built";
                return;
            }
        }
        game->runFor(2000); // transitions, the first tutorial and the prompts settle
        if (game->scriptFinished() || !game->violations().empty()) error = "the script stopped";
        if (showFrame) {
            game->clearTrace();
            game->runFrame();
            std::fprintf(stderr, "one frame:\n%s", game->traceText(1000).c_str());
            game->clearTrace();
        }
    }

    ~FrameScene() {
        game.reset();
        rs::resetProcess();
    }

    tool::ScratchFolder folder{RILLSTONE_PACKAGE_DIR}; // the shipped data, as the current folder
    std::unique_ptr<sim::Game> game;
    std::string error;
    bool showFrame = false;
};

void frames(benchmark::State& state, Scene scene) {
    FrameScene s(scene);
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const bench::Counts before = bench::counts();
    bench::armAllocationSites();
    for (auto _ : state)
        s.game->runFrame();
    bench::disarmAllocationSites();
    bench::reportCounts(state, before, true);
    if (!s.game->violations().empty() || s.game->scriptFinished())
        state.SkipWithError("the script stopped while measured");
}

void BM_FrameIdle(benchmark::State& state) {
    frames(state, Scene::Idle);
}
void BM_FrameNearSpot(benchmark::State& state) {
    frames(state, Scene::NearSpot);
}
void BM_FrameStation(benchmark::State& state) {
    frames(state, Scene::Station);
}

// The same frame with a script that only waits: what the simulated game and the thread
// handoff cost without the plug-in.
void waitingScript() {
    for (;;)
        scriptWait(0);
}

void BM_FrameBaseline(benchmark::State& state) {
    rs::resetProcess();
    sim::GameOptions options;
    options.traceLimit = 0;
    auto game = std::make_unique<sim::Game>(options);
    game->hookScriptRegister(nullptr, waitingScript);
    game->runFrames(10);
    const bench::Counts before = bench::counts();
    for (auto _ : state)
        game->runFrame();
    bench::reportCounts(state, before, true);
    game.reset();
    rs::resetProcess();
}

} // namespace

BENCHMARK(BM_FrameBaseline);
BENCHMARK(BM_FrameIdle);
BENCHMARK(BM_FrameNearSpot);
BENCHMARK(BM_FrameStation);
