#include "sim/hook_driver.h"

#include "sim/game.h"

#include <cstdio>
#include <memory>

namespace {

// The driver's game: the one the hook functions answer to while it exists.
std::unique_ptr<sim::Game>& driverGame() {
    static std::unique_ptr<sim::Game> game;
    return game;
}

sim::Game* game() {
    return driverGame().get();
}

} // namespace

int simCreateGame(std::uint32_t frameMs, int echoTrace) {
    if (sim::Game::current() != nullptr) return 0;
    sim::GameOptions options;
    if (frameMs != 0) options.frameMs = frameMs;
    options.echoTrace = echoTrace != 0;
    driverGame() = std::make_unique<sim::Game>(options);
    return 1;
}

void simDestroyGame() {
    driverGame().reset();
}

void simRunFrames(int count) {
    if (game()) game()->runFrames(count);
}

void simRunFor(std::uint32_t ms) {
    if (game()) game()->runFor(ms);
}

std::uint32_t simClockMs() {
    return game() ? game()->clockMs() : 0;
}

std::uint32_t simFrameNumber() {
    return game() ? game()->frameNumber() : 0;
}

void simKeyDown(std::uint32_t vk) {
    if (game()) game()->keyDown(vk);
}

void simKeyUp(std::uint32_t vk) {
    if (game()) game()->keyUp(vk);
}

void simTapKey(std::uint32_t vk) {
    if (game()) game()->tapKey(vk);
}

int simScriptRegistered() {
    return game() && game()->scriptRegistered() ? 1 : 0;
}

int simScriptFinished() {
    return game() && game()->scriptFinished() ? 1 : 0;
}

int simViolationCount() {
    return game() ? static_cast<int>(game()->violations().size()) : 0;
}

const char* simViolation(int index) {
    if (!game() || index < 0 || index >= simViolationCount()) return nullptr;
    return game()->violations()[static_cast<std::size_t>(index)].c_str();
}

void simPrintTrace(int lastCount) {
    if (!game() || lastCount <= 0) return;
    std::fputs(game()->traceText(static_cast<std::size_t>(lastCount)).c_str(), stdout);
    std::fflush(stdout);
}
