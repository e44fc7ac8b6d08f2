/*
 * Wraps one simulated player and the log of what that player saw in plain functions that deal only
 * in numbers and C strings. Both objects sit in the current game's state, so without a game the
 * functions fall back to 0, null or a fixed text. Starting replaces the autopilot and empties the
 * log. Each step lets the log observe before the autopilot acts.
 */
#include "sim/autopilot_driver.h"

#include "sim/autopilot.h"
#include "sim/game.h"
#include "sim/seen_log.h"

#include <memory>
#include <string>

namespace {

// The game's autopilot, made by simAutopilotStart.
struct AutopilotSlot {
    // Null until a start, so a game can exist without an autopilot and callers must test the
    // pointer.
    std::unique_ptr<sim::Autopilot> autopilot;
};

sim::Game* game() {
    return sim::Game::current();
}

sim::Autopilot* autopilot() {
    return game() ? game()->state<AutopilotSlot>().autopilot.get() : nullptr;
}

std::string& lineText() {
    static std::string text;
    return text;
}

} // namespace

int simAutopilotStart(std::uint32_t seed, int refills, const char* langFile) {
    if (!game()) return 0;
    sim::AutopilotOptions options;
    options.seed = seed;
    options.refills = refills;
    if (langFile != nullptr) options.texts.readLangFile(langFile);
    game()->state<AutopilotSlot>().autopilot = std::make_unique<sim::Autopilot>(std::move(options));
    game()->state<sim::SeenLog>() = sim::SeenLog{};
    return 1;
}

int simAutopilotRobbery(int choice, int summon) {
    sim::Autopilot* pilot = autopilot();
    // Only 0 and 1 pass; Resist (2) and RunOff (3) are refused here although the enum has them.
    if (pilot == nullptr || (choice != 0 && choice != 1)) return 0;
    pilot->setRobbery(choice == 1 ? sim::RobberyChoice::Fight : sim::RobberyChoice::Surrender, summon != 0);
    return 1;
}

int simAutopilotHoldUps() {
    const sim::Autopilot* pilot = autopilot();
    return pilot ? pilot->holdUpsMet() : 0;
}

int simAutopilotStep() {
    sim::Autopilot* pilot = autopilot();
    if (pilot == nullptr) return 0;
    game()->state<sim::SeenLog>().observe(*game());
    pilot->step(*game());
    return pilot->done() ? 0 : 1;
}

const char* simAutopilotPhase() {
    const sim::Autopilot* pilot = autopilot();
    return pilot ? sim::Autopilot::phaseName(pilot->phase()) : "no autopilot";
}

int simAutopilotFinds() {
    const sim::Autopilot* pilot = autopilot();
    return pilot ? pilot->findsSeen() : 0;
}

int simSeenLineCount() {
    return game() ? static_cast<int>(game()->state<sim::SeenLog>().lines.size()) : 0;
}

const char* simSeenLine(int index) {
    // Without a game the count is 0, so this check also rules out a null game() below.
    if (index < 0 || index >= simSeenLineCount()) return nullptr;
    lineText() =
        sim::SeenLog::formatLine(game()->state<sim::SeenLog>().lines[static_cast<std::size_t>(index)]);
    return lineText().c_str();
}
