// rillstone_replay_bench: the plug-in's frame in each recorded steady state against the null host,
// the floor of the same recorded calls issued bare to the same null host, and start-up's work
// without its waits. Recordings are read from $RILLSTONE_RECORDINGS, else the build's
// bench-recordings/ (made by rillstone_record). Exits 1 when a replay diverged or a steady frame
// allocated.
#include "null_host.h"

#include "common/allocation_counts.h"
#include "common/host_recording.h"
#include "common/steady_states.h"
#include "host/script_hook.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "tools/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// SkipWithError alone does not set the exit code; main takes it from this list.
std::vector<std::string> failures;

std::filesystem::path recordingsDir() {
    const char* dir = std::getenv("RILLSTONE_RECORDINGS");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(RILLSTONE_RECORDINGS_DIR);
}

const bench::Recording* recordingOf(const std::string& state, std::string& error) {
    // Entries are not erased and a map's elements keep their address, so the pointers handed out,
    // one of which the null host holds, stay valid as more states are loaded. A failed read is not
    // stored and is tried again next time.
    static std::map<std::string, bench::Recording> loaded;
    auto it = loaded.find(state);
    if (it != loaded.end()) return &it->second;
    bench::Recording r;
    if (!bench::readRecording(recordingsDir() / (state + ".rec"), r, error)) return nullptr;
    return &loaded.emplace(state, std::move(r)).first->second;
}

// A state the recorder could not reach yet is skipped, not failed.
bool skipUnrecorded(benchmark::State& s, const std::string& state) {
    if (std::filesystem::exists(recordingsDir() / (state + ".rec"))) return false;
    // Not added to failures, so a missing recording leaves the exit code alone.
    s.SkipWithError("not recorded");
    return true;
}

void fail(benchmark::State& s, const std::string& what) {
    failures.push_back(what);
    s.SkipWithError(what.c_str());
}

std::size_t hostCallsIn(const bench::Recording& r) {
    // Counts from lastFrameBegin to the end and leaves out waits: a frame of 12 entries that ends
    // in its one wait has 11 host calls.
    std::size_t n = 0;
    for (std::size_t k = r.lastFrameBegin; k < r.calls.size(); ++k)
        n += r.calls[k].isWait ? 0 : 1;
    return n;
}

void perFrame(benchmark::State& s, const char* name, double total) {
    // The library divides by the iteration count, so total must cover the whole run: 40 calls over
    // 1000 iterations are passed as 40000 and shown as 40.
    s.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

// The plug-in brought into the recorded state: start-up, then passes of the frame loop up to the
// recorded steady frame. Empty when it got there, else why not.
std::string replayUpToSteadyFrame(const std::string& state, const bench::Recording& r) {
    // Loaded before start-up, because start-up already makes host calls and must find the cursor
    // at entry 0.
    bench::null_host::load(&r);
    if (!rs::startUp()) return state + ": start-up failed in the replay";
    // Each pass moves the cursor by the entries it uses up. A divergence has to end the loop,
    // since the cursor then stands still.
    while (!bench::null_host::diverged() && bench::null_host::cursor() < r.lastFrameBegin)
        rs::runFrame();
    if (bench::null_host::diverged())
        return state + ": the replay up to the steady frame diverged: " + bench::null_host::divergence();
    // The passes can step over the mark: with the steady frame at 500 and passes ending at 480 and
    // 520, the loop stops at 520 and this reports it.
    if (bench::null_host::cursor() != r.lastFrameBegin)
        return state + ": the steady frame does not begin a pass of the frame loop";
    return {};
}

bool replayUpToSteadyFrame(benchmark::State& s, const std::string& state, const bench::Recording& r) {
    const std::string why = replayUpToSteadyFrame(state, r);
    // Same replay as above, with the reason also entered as a benchmark failure.
    if (!why.empty()) fail(s, why);
    return why.empty();
}

// The steady frame played `frames` times: the only code a callgrind run with
// --toggle-collect=*measuredFrames* counts.
__attribute__((noinline)) bool measuredFrames(const bench::Recording& r, int frames) {
    // The divergence is tested before each seek, because seek clears it.
    for (int n = 0; n < frames && !bench::null_host::diverged(); ++n) {
        // Rewinds the host's cursor and clocks only. The plug-in's own objects carry on from the
        // frame before, which works because a steady frame repeats the same calls.
        bench::null_host::seek(r.lastFrameBegin);
        rs::runFrame();
    }
    return !bench::null_host::diverged();
}

// --instructions STATE FRAMES: no benchmark, only the state's steady frame played FRAMES times.
int playForInstructions(const std::string& state, int frames) {
    std::string error;
    const bench::Recording* r = recordingOf(state, error);
    if (r == nullptr) {
        std::fprintf(stderr, "%s: %s\n", state.c_str(), error.c_str());
        return 1;
    }
    // Reset here and at the end, so the replay begins with no objects left from earlier and leaves
    // none behind.
    rs::resetProcess();
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR);
    error = replayUpToSteadyFrame(state, *r);
    // Frames are played only when the replay reached the steady frame; otherwise the earlier
    // reason is kept.
    if (error.empty() && !measuredFrames(*r, frames)) error = bench::null_host::divergence();
    rs::resetProcess();
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return error.empty() ? 0 : 1;
}

// Brings the plug-in into the state once, then times its steady frame over and over. The library
// may call this several times while it settles on an iteration count, so the setup must be
// repeatable and the same failure can be listed more than once.
void BM_Frame(benchmark::State& s, std::string state) {
    if (skipUnrecorded(s, state)) return;
    std::string error;
    const bench::Recording* r = recordingOf(state, error);
    if (r == nullptr) return fail(s, state + ": " + error);
    rs::resetProcess();
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR);
    if (!replayUpToSteadyFrame(s, state, *r)) return rs::resetProcess();
    // Taken after the replay and again right after the loop, so the allocations of start-up and of
    // the reports below are left out.
    const bench::Counts before = bench::counts();
    for (auto _ : s) {
        bench::null_host::seek(r->lastFrameBegin);
        rs::runFrame();
        // Leaves before the next seek would clear the divergence and its text.
        if (bench::null_host::diverged()) break;
    }
    const bench::Counts after = bench::counts();
    // Extra calls show up as a divergence, as the recording has nothing more to answer with.
    // Missing calls do not, so the cursor is also checked against the end.
    if (bench::null_host::diverged())
        fail(s, state + ": the steady frame diverged: " + bench::null_host::divergence());
    else if (bench::null_host::cursor() != r->calls.size())
        fail(s, state + ": the steady frame ended before the recording's");
    const double iterations = static_cast<double>(s.iterations());
    const auto allocations = after.allocations - before.allocations;
    const auto fileOperations = after.fileOperations - before.fileOperations;
    perFrame(s, "host_calls", static_cast<double>(hostCallsIn(*r)) * iterations);
    perFrame(s, "allocs", static_cast<double>(allocations));
    perFrame(s, "file_ops", static_cast<double>(fileOperations));
    // Tests the total, not the average: one allocation in 10000 frames fails the run although the
    // counter shows only 0.0001.
    if (allocations > 0) failures.push_back(state + ": the steady frame allocates");
    if (fileOperations > 0) failures.push_back(state + ": the steady frame opens, writes or closes files");
    rs::resetProcess();
}

// The recorded frame's calls as a bare loop issues them: the arguments the game writes through
// point at a scratch buffer here.
struct FloorCall {
    bool isWait;
    std::uint64_t hash;
    std::uint32_t waitMs;
    std::vector<std::uint64_t> args;
};

// Issues the recorded frame's calls with no plug-in code between them. What BM_Frame takes beyond
// this is the plug-in's own share.
void BM_Floor(benchmark::State& s, std::string state) {
    if (skipUnrecorded(s, state)) return;
    std::string error;
    const bench::Recording* r = recordingOf(state, error);
    if (r == nullptr) return fail(s, state + ": " + error);
    // 65536 bytes shared by all outputs. They overwrite one another, which does no harm, as
    // nothing reads them back.
    alignas(16) static std::uint8_t scratch[1 << 16];
    std::vector<FloorCall> program;
    for (std::size_t k = r->lastFrameBegin; k < r->calls.size(); ++k) {
        const bench::RecordedCall& c = r->calls[k];
        FloorCall f{c.isWait, c.hash, c.waitMs, c.args};
        for (const bench::OutWrite& out : c.outs) {
            if (out.bytes.size() > sizeof scratch)
                return fail(s, state + ": an output larger than the scratch");
            // The recorded argument is an address from the recording process, and the null host
            // would write through it.
            f.args[out.argIndex] = reinterpret_cast<std::uintptr_t>(scratch);
        }
        program.push_back(std::move(f));
    }
    bench::null_host::load(r);
    for (auto _ : s) {
        // The list was built before the loop, so the timing covers the seek and the calls but not
        // the copying of arguments.
        bench::null_host::seek(r->lastFrameBegin);
        for (const FloorCall& c : program) {
            if (c.isWait) {
                scriptWait(c.waitMs);
                continue;
            }
            nativeInit(c.hash);
            for (std::uint64_t a : c.args)
                nativePush64(a);
            benchmark::DoNotOptimize(nativeCall());
        }
    }
    // Shows the last pass only, since seek clears earlier ones. Every pass issues the same list,
    // so a mismatch comes back in the last one too.
    if (bench::null_host::diverged())
        fail(s, state + ": the floor diverged: " + bench::null_host::divergence());
    perFrame(s, "host_calls", static_cast<double>(hostCallsIn(*r)) * static_cast<double>(s.iterations()));
}

// Start-up without its waits: the data folder loaded, the spots, towns, rewards and manager built.
void BM_StartUp(benchmark::State& s) {
    // Any recording begins with start-up; the first state's is used, and only its leading entries
    // are consumed.
    const std::string state = bench::steadyStateNames[0];
    std::string error;
    const bench::Recording* r = recordingOf(state, error);
    // skipUnrecorded is not asked here, so a recording that cannot be read counts as a failure,
    // unlike in the two benchmarks above.
    if (r == nullptr) return fail(s, "start-up: " + error);
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR);
    bench::null_host::load(r);
    std::uint64_t allocations = 0;
    std::uint64_t fileOperations = 0;
    for (auto _ : s) {
        // The reset, the rewind and the counting are kept out of the measured time; each pass must
        // start with no plug-in objects.
        s.PauseTiming();
        rs::resetProcess();
        bench::null_host::seek(0);
        const bench::Counts before = bench::counts();
        s.ResumeTiming();
        const bool started = rs::startUp();
        s.PauseTiming();
        // Added up pass by pass, so what the reset itself allocates or frees between passes is not
        // counted.
        allocations += bench::counts().allocations - before.allocations;
        fileOperations += bench::counts().fileOperations - before.fileOperations;
        if (!started || bench::null_host::diverged()) {
            s.ResumeTiming();
            break;
        }
        s.ResumeTiming();
    }
    if (bench::null_host::diverged())
        fail(s, "start-up diverged: " + std::string(bench::null_host::divergence()));
    perFrame(s, "allocs", static_cast<double>(allocations));
    perFrame(s, "file_ops", static_cast<double>(fileOperations));
    rs::resetProcess();
}

} // namespace

int main(int argc, char** argv) {
    // Handled before any benchmark is registered, so this mode runs without the library. It needs
    // exactly the flag, a state and a frame count.
    if (argc == 4 && std::string(argv[1]) == "--instructions")
        return playForInstructions(argv[2], std::atoi(argv[3]));
    for (const char* state : bench::steadyStateNames) {
        // The state is passed as a string of its own, since the benchmarks run only after this
        // loop has ended.
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + state).c_str(), BM_Frame,
                                     std::string(state));
        benchmark::RegisterBenchmark((std::string("BM_Floor/") + state).c_str(), BM_Floor,
                                     std::string(state));
    }
    benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left over is a usage error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after all benchmarks have run, so one failed state does not keep the others from
    // being measured.
    for (const std::string& f : failures)
        std::fprintf(stderr, "FAILED %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
