// rillstone_record DIR [--show]: brings the simulated game into each steady state of the activity with the
// shipped data, and writes DIR/<state>.rec: every hook call of the plug-in from its first to the
// end of one steady frame, with the game's answers, for the null host of rillstone_replay_bench.
// --show lists the calls of each steady frame.
#include "session_recorder.h"
#include "steady_states.h"

#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/game.h"
#include "sim/operations.h"
#include "tools/scratch_folder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Hash and argument count of each entry of a frame: what the null host checks.
bool sameCalls(const std::vector<bench::RecordedCall>& calls, std::size_t a, std::size_t b,
               std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
        const bench::RecordedCall& x = calls[a + k];
        const bench::RecordedCall& y = calls[b + k];
        if (x.isWait != y.isWait || x.hash != y.hash || x.args.size() != y.args.size() ||
            x.waitMs != y.waitMs)
            return false;
    }
    return true;
}

// What the two steady frames (from entry `from` on) asked that they need not have.
std::string steadyFrameFaults(const bench::CallChecks& checks, std::size_t from) {
    std::string why;
    for (const bench::CallChecks::Fault& fault : checks.faults()) {
        if (fault.entry < from) continue;
        why += why.empty() ? "a steady frame asks what it need not: " : "; ";
        why += fault.what;
    }
    return why;
}

// Runs frames until two in a row make the same calls, then keeps the calls up to the end of the
// second one. Empty on success, else why not.
std::string recordSteadyFrame(sim::Game& game, bench::SessionRecorder& recorder) {
    constexpr int maxFrames = 200;
    auto& calls = recorder.recording().calls;
    for (int n = 0; n < maxFrames; ++n) {
        game.runFrame();
        if (!recorder.error().empty()) return recorder.error();
        if (!game.violations().empty()) return "protocol violation: " + game.violations().front();
        std::vector<std::size_t> waits;
        for (std::size_t k = 0; k < calls.size(); ++k)
            if (calls[k].isWait) waits.push_back(k);
        if (waits.size() < 3) continue;
        const std::size_t end = waits[waits.size() - 1];
        const std::size_t mid = waits[waits.size() - 2];
        const std::size_t begin = waits[waits.size() - 3];
        if (end - mid == mid - begin && sameCalls(calls, begin + 1, mid + 1, end - mid)) {
            calls.resize(end + 1);
            recorder.recording().lastFrameBegin = mid + 1;
            return steadyFrameFaults(recorder.checks(), begin + 1);
        }
    }
    return "no two frames in a row made the same calls";
}

void showFrame(const bench::Recording& r) {
    for (std::size_t k = r.lastFrameBegin; k < r.calls.size(); ++k) {
        const bench::RecordedCall& c = r.calls[k];
        if (c.isWait) {
            std::printf("    scriptWait(%u)\n", c.waitMs);
            continue;
        }
        const sim::Operation* op = sim::findOperation(c.hash);
        std::printf("    0x%016llX %s, %zu argument(s)\n", static_cast<unsigned long long>(c.hash),
                    op ? op->name : "?", c.args.size());
    }
}

std::string recordState(const bench::SteadyState& state, const std::filesystem::path& file, bool show) {
    rs::resetProcess();
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR);
    sim::GameOptions options;
    options.traceLimit = 0;
    std::string why;
    {
        sim::Game game(options);
        bench::SessionRecorder recorder(game);
        recorder.recording().state = state.name;
        game.attach(rs::libraryEntry);
        why = state.reach(game);
        if (why.empty() && (game.scriptFinished() || !game.violations().empty()))
            why = game.violations().empty() ? "the script stopped"
                                            : "protocol violation: " + game.violations().front();
        if (why.empty()) why = recordSteadyFrame(game, recorder);
        if (why.empty() && !bench::writeRecording(recorder.recording(), file))
            why = "cannot write " + file.string();
        if (why.empty())
            std::printf("%-18s recorded: %zu entries, the steady frame %zu\n", state.name,
                        recorder.recording().calls.size(),
                        recorder.recording().calls.size() - recorder.recording().lastFrameBegin);
        if (why.empty() && show) showFrame(recorder.recording());
    }
    rs::resetProcess();
    return why;
}

} // namespace

int main(int argc, char** argv) {
    const bool show = argc == 3 && std::string(argv[2]) == "--show";
    if (argc != 2 && !show) {
        std::fprintf(stderr, "usage: rillstone_record DIR [--show]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(dir);
    int failures = 0;
    for (const bench::SteadyState& state : bench::steadyStates()) {
        const std::filesystem::path file = dir / (std::string(state.name) + ".rec");
        std::filesystem::remove(file);
        if (state.reach == nullptr) {
            std::printf("%-18s not recorded: the plug-in does not reach it yet\n", state.name);
            continue;
        }
        const std::string why = recordState(state, file, show);
        if (!why.empty()) {
            std::printf("%-18s not recorded: %s\n", state.name, why.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
