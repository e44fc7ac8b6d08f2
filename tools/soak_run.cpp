/*
 * Plays one seeded run of the activity against the simulated game and puts its outcome into a
 * printable account. runSoak prepares a scratch data folder, attaches the plug-in and then works
 * from afterFrame, which runs between script frames: it waits for start-up, then checks the frame
 * just ended and only after that gives the player's input for the next. mix splits the seed into
 * separate streams, so drawing more numbers for one purpose leaves the others as they were.
 */
#include "tools/soak_run.h"

#include "tools/scenario_play.h"

#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/inventory_state.h"
#include "sim/water_state.h"
#include "tools/commands.h"
#include "tools/scratch_folder.h"
#include "tools/soak_history.h"
#include "tools/soak_player.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

namespace tool {

namespace {

// Old history the checks have read is dropped this often, so a long soak runs in little memory.
constexpr std::uint64_t trimEvery = 5000;

// Scrambles seed and stream with the finishing steps of splitmix64. Each step can be undone (an
// xor with a shifted copy, a product with an odd number modulo 2^64), so two streams of one seed
// never give the same number. Renumbering a stream changes what known seeds replay.
std::uint64_t mix(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + stream;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The two low bits pick one of four settings: bits ending in binary 10 give DevTools=0 and
// BlipsMode=2. The seed alone decides, so runSoak can call this twice, for the result and for the
// file, and get the same text.
std::string settingsFor(std::uint64_t seed) {
    const std::uint64_t bits = mix(seed, 1);
    return "DevTools=" + std::to_string(bits & 1) + "\nBlipsMode=" + std::to_string(1 + ((bits >> 1) & 1)) +
           "\n";
}

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// With count 2 and the lines a, b and c, each ended by a newline, the three searches stop at the
// newlines after c, b and a, and what follows the last of them is b and c. That is why the loop
// makes count + 1 steps.
std::string lastLines(const std::string& text, int count) {
    std::size_t at = text.size();
    for (int n = 0; n <= count && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// The log is read for its kinds of lines now and then, from where the last read stopped.
constexpr std::uint64_t logReadEvery = 500;

class AppendedText {
  public:
    explicit AppendedText(std::string path) : path_(std::move(path)) {}
    // Returns what was added since the last call and moves offset_ to the present end. A file that
    // cannot be opened gives an empty string and leaves offset_ alone, so nothing is skipped once
    // it can be read.
    std::string appended() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return {};
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // Emptied since (start-up clears it): from the start again.
        if (size < offset_) offset_ = 0;
        in.seekg(offset_);
        std::string text(static_cast<std::size_t>(size - offset_), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        offset_ = size;
        return text;
    }

  private:
    std::string path_;
    std::streamoff offset_ = 0;
};

} // namespace

void setSoakFaults(sim::Faults& f) {
    using K = sim::FaultKind;
    // Per world frame of 20 ms.
    f.set(K::EntityVanishes, 1.0 / 30000);
    f.set(K::PropsetVanishes, 1.0 / 60000);
    // 1500 frames of 20 ms make this about once in 30 s of game time on average; the player's
    // death below, at 1 in 90000, comes to about 30 minutes.
    f.set(K::RobberKilled, 1.0 / 1500);
    f.set(K::PlayerKilled, 1.0 / 90000);
    f.set(K::PedRemoved, 1.0 / 3000);
    f.set(K::CreationsFail, 1.0 / 100000);
    f.set(K::PlayerTeleported, 1.0 / 150000);
    // Per call.
    f.set(K::PropsetNeverLoads, 0.1);
    f.set(K::AnimNeverLoads, 0.1);
    f.set(K::ModelSlowToLoad, 0.2);
    f.set(K::ModelNeverLoads, 0.05);
    f.set(K::InventoryRefuses, 0.1);
    f.set(K::EventDropped, 0.1);
    f.set(K::EventTwice, 0.1);
    f.set(K::ZeroHandle, 0.03);
    f.set(K::ZeroPed, 0.1);
    f.set(K::SequenceNeverEnds, 0.05);
    f.set(K::ScenarioNeverEnds, 0.05);
    f.set(K::SpeakerNeverSilent, 0.1);
}

SoakResult runSoak(const SoakOptions& options) {
    SoakResult result;
    result.settings = oneLine(settingsFor(options.seed));
    ScratchFolder folder(options.data.empty() ? defaultDataFolder() : options.data);
    std::ofstream(folder.root() / "Rillstone" / "Settings.ini", std::ios::binary)
        << settingsFor(options.seed);

    rs::resetProcess();
    sim::GameOptions gameOptions;
    gameOptions.traceLimit = 0;
    sim::Game game(gameOptions);
    // mix can return 0; setting the lowest bit keeps this seed from ever being zero.
    game.state<sim::CoreState>().randomSeed = mix(options.seed, 2) | 1;
    game.state<sim::InventoryState>().cashCents = 5000;
    sim::Faults& faults = sim::faults(game);
    faults.seed(mix(options.seed, 3));

    // Somewhere near a spot.
    std::mt19937_64 place(mix(options.seed, 4));
    const Position spot = sim::Rivers::spotStand(1 + static_cast<int>(place() % 14));
    const float away = 5.0f + static_cast<float>(place() % 80);
    const float heading = static_cast<float>(place() % 360);
    const Position off = sim::rotateByHeading(Position{0.0f, away, 0.0f}, heading);
    sim::entities(game).placePlayerOnGround(spot.x + off.x, spot.y + off.y, heading);

    game.attach(rs::libraryEntry);
    const auto fail = [&](std::uint64_t frame, const std::string& what) {
        result.failure =
            "seed " + std::to_string(options.seed) + " frame " + std::to_string(frame) + ": " + what;
    };

    // The script runs straight on this stack, and everything a driver does between two frames
    // happens in afterFrame: no script thread to hand each frame to and back.
    const std::uint32_t startedAtMs = game.clockMs();
    std::unique_ptr<SoakWatch> watch;
    std::unique_ptr<SoakPlayer> player;
    SoakHistory history;
    std::uint64_t frame = 0;
    AppendedText logReader((folder.root() / "Rillstone" / "Log.log").string());
    const auto afterFrame = [&]() -> bool {
        // No watch yet means start-up is still under way. The frame in which its closing log line
        // turns up only creates the watch and the player, because SoakWatch's constructor reads
        // settings and interactions that must exist by then; counting and checking begin one frame
        // later. Without that line the run gives up after 60 s of game time.
        if (!watch) {
            if (folder.log().find("initialization completed, took: ") == std::string::npos)
                return game.clockMs() - startedAtMs < 60000;
            // Faults from here on: start-up is not what is soaked.
            if (options.faults) setSoakFaults(faults);
            watch = std::make_unique<SoakWatch>(game);
            player = std::make_unique<SoakPlayer>(
                mix(options.seed, 5), (folder.root() / "Rillstone" / "Lang.dat").string(), options.restless);
        } else {
            ++frame;
            if (auto failure = watch->check()) {
                fail(frame, *failure);
                result.logTail = lastLines(folder.log(), 40);
                return false;
            }
            if (frame % logReadEvery == 0) watch->coverage().readLog(logReader.appended());
            if (frame % trimEvery == 0) history.trim(game, *watch);
            if (options.progressEvery != 0 && frame % options.progressEvery == 0)
                std::fprintf(stderr, "soak seed %llu: %llu frames\n",
                             static_cast<unsigned long long>(options.seed),
                             static_cast<unsigned long long>(frame));
            if (frame >= options.frames) return false;
        }
        player->step(game);
        return true;
    };
    game.runScriptDirect(0x7FFFFFFF, afterFrame);
    // The watch and the player are made together, so without a watch both are null and the code
    // below, which reads their results, must not be reached.
    if (!watch) {
        fail(0, "start-up did not complete");
        return result;
    }
    // The script's end, or a protocol violation inside a host call, ends the run before the
    // frame's checks.
    if (result.failure.empty() && frame < options.frames) {
        // afterFrame ends a run either with a failure set or with frame at options.frames, so
        // getting here means that the script stopped by itself. The frame it broke off was not
        // counted yet; adding it makes the failure name that one, for example 1201 after 1200
        // checked frames.
        ++frame;
        fail(frame, game.violations().empty() ? std::string("protocol: the script returned from its entry")
                                              : "protocol: " + game.violations().front());
        result.logTail = lastLines(folder.log(), 40);
    }
    if (options.printLog) std::fputs(folder.log().c_str(), stderr);
    if (!options.reportPath.empty()) writeSessionReport(folder.log(), options.reportPath);
    result.passed = result.failure.empty();
    // Picks up the log lines written since the last multiple of logReadEvery, which must be in
    // before format() makes the coverage text.
    watch->coverage().readLog(logReader.appended());
    result.coverage = watch->coverage().format();
    result.counts = watch->counts();
    result.counts.frames = frame;
    result.faults = faults.injected;
    result.inputs = player->inputs();
    result.gameMs = game.clockMs() - gameOptions.startClockMs;
    return result;
}

std::string formatSoakResult(const SoakOptions& options, const SoakResult& r) {
    // snprintf cuts a line to 159 characters, its newline with it, so the coverage and the failure
    // text, which may run long, are appended to out directly.
    char line[160];
    std::string out;
    std::snprintf(line, sizeof line, "soak seed %llu (%s): %llu frames, %u s of game time\n",
                  static_cast<unsigned long long>(options.seed), r.settings.c_str(),
                  static_cast<unsigned long long>(r.counts.frames), r.gameMs / 1000);
    out += line;
    std::snprintf(
        line, sizeof line, "  stations %llu, batches %llu, finds %llu, robberies %llu\n",
        static_cast<unsigned long long>(r.counts.stations), static_cast<unsigned long long>(r.counts.batches),
        static_cast<unsigned long long>(r.counts.finds), static_cast<unsigned long long>(r.counts.robberies));
    out += line;
    std::uint64_t total = 0;
    for (std::uint64_t n : r.faults)
        total += n;
    out += "  faults survived: " + std::to_string(total) + "\n";
    for (std::size_t k = 0; k < sim::faultKindCount; ++k) {
        std::snprintf(line, sizeof line, "    %-34s %llu\n", sim::faultName(static_cast<sim::FaultKind>(k)),
                      static_cast<unsigned long long>(r.faults[k]));
        out += line;
    }
    out += "  restless input:\n";
    for (const auto& [what, n] : r.inputs) {
        std::snprintf(line, sizeof line, "    %-34s %llu\n", what.c_str(),
                      static_cast<unsigned long long>(n));
        out += line;
    }
    out += "  coverage:\n" + r.coverage;
    out += r.passed ? "  passed\n" : "  FAILED: " + r.failure + "\n";
    return out;
}

} // namespace tool
