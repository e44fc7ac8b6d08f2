#include "support/script_fixture.h"

#include "host/invoke.h"
#include "plugin/process_objects.h"

#include <exception>
#include <string>

namespace testing_support {

namespace {

// The script entry is a plain function, so the body it runs is handed over here; there is only
// ever one game at a time.
struct Runner {
    std::function<void()> pending;
    bool running = false;
    bool done = true;
    std::string error;
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;
};
Runner* runner = nullptr;

void scriptEntry() {
    for (;;) {
        if (runner != nullptr && runner->pending) {
            auto body = std::move(runner->pending);
            runner->pending = nullptr;
            runner->running = true;
            runner->startMs = sim::Game::current()->clockMs();
            rs::process().playerPed = rs::host::invoke<std::int32_t>(0x096275889B8E0EE0);
            try {
                body();
            } catch (const std::exception& e) {
                runner->error = e.what();
            }
            runner->endMs = sim::Game::current()->clockMs();
            runner->running = false;
            runner->done = true;
        }
        rs::scriptWait(0);
    }
}

} // namespace

ScriptTest::ScriptTest() {
    static Runner instance;
    instance = Runner{};
    runner = &instance;
}

ScriptTest::~ScriptTest() {
    // The game (and with it the fibre) goes first, in GameTest's destructor; the runner outlives it.
}

void ScriptTest::startScriptGame(sim::GameOptions options) {
    if (game) return;
    game = std::make_unique<sim::Game>(options);
    game->hookScriptRegister(nullptr, scriptEntry);
}

void ScriptTest::startScript(std::function<void()> body) {
    if (!game) startScriptGame();
    runner->error.clear();
    runner->done = false;
    runner->pending = std::move(body);
}

bool ScriptTest::scriptDone() const {
    return runner->done;
}

bool ScriptTest::runScript(std::function<void()> body, std::uint32_t maxMs) {
    startScript(std::move(body));
    const bool finished = game->runUntil([&] { return runner->done || game->scriptFinished(); }, maxMs);
    lastScriptMs_ = runner->endMs - runner->startMs;
    if (!runner->error.empty()) ADD_FAILURE() << "script body threw: " << runner->error;
    if (game->scriptFinished() && !runner->done) ADD_FAILURE() << "script ended (protocol violation?)";
    return finished && runner->done;
}

} // namespace testing_support
