// The plain driver of a fuzz target, for builds without libFuzzer: runs every seed of the
// corpus, then a fixed series of pseudo-random mutations of them (the same on every run, so a
// failure names an input that can be made again), under a watchdog that ends a hung input.
//
//   <target> [--mutations N] [--seed S] [--timeout SECONDS] <corpus folder or file>...
//
// A failing input is written to fuzz-failure-<target>.bin in the starting folder.
#include "fuzz_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Defined by the target this driver is linked with; libFuzzer would call the same function.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RS_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RS_FUZZ_SANITIZED 1
#endif
#if defined(RS_FUZZ_SANITIZED)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace fs = std::filesystem;

namespace {

// Bounds mutated inputs only; seeds run at their full size.
constexpr std::size_t maxInputSize = 4096;

struct Seed {
    std::string name;
    std::string bytes;
};

// What runs now, for the failure report. Only the main thread changes it, under the mutex, so
// the watchdog can read it while an input runs.
struct Current {
    std::mutex mutex;
    std::string targetName;
    fs::path startFolder;
    std::string description;
    std::string bytes;
    // Steady clock time at which the input began, or -1 while none is running.
    std::atomic<std::int64_t> startedMs{-1};
};
Current current;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void reportCurrentInput() {
    static std::atomic<bool> reported{false};
    // One failure can arrive here twice: fail() calls this as its hook, then abort() raises
    // SIGABRT and onSignal calls it again. Only the first call reports. The mutex is not taken
    // here, because the watchdog already holds it when it calls and a second lock would deadlock.
    if (reported.exchange(true)) return;
    // The starting folder is put in front because a target may have changed the current directory
    // by now.
    const fs::path out = current.startFolder / ("fuzz-failure-" + current.targetName + ".bin");
    std::ofstream(out, std::ios::binary)
        .write(current.bytes.data(), static_cast<std::streamsize>(current.bytes.size()));
    std::fprintf(stderr, "fuzz: failing input: %s, %zu bytes, written to %s\nfuzz: %s\n",
                 current.description.c_str(), current.bytes.size(), out.string().c_str(),
                 fuzz::escape(current.bytes, 400).c_str());
    std::fflush(stderr);
}

[[maybe_unused]] void onSignal(int signal) {
    reportCurrentInput();
    // With the default action back, raising the signal again ends the process with the status of
    // the real crash.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// splitmix64: small, fast and the same everywhere.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 0 it returns 0 without drawing a number, so an empty range does
    // not divide by zero.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

// Bytes and pieces that matter to the data file and number rules.
const char interestingBytes[] = {'=', '\n', '\r', '/', ';', '[', '\\', ' ',  '\t',   '-',    '+',   '.',
                                 'e', 'E',  'x',  '0', '1', '9', 'a',  '\0', '\x7F', '\xEF', '\xFF'};
const char* const tokens[] = {
    "=",        "==",     "\n",         "\r\n",       "\r\r\n",      "a=b\n",       "=\n",
    "==\n",     "-999",   "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999",
    "1e38",     "3.5e38", "1e39",       "1e-38",      "1e-46",       "-0",          "nan",
    "NaN(0x7)", "inf",    "-infinity",  "0x1p-149",   "0X1.8P+3",    " ",           "\xEF\xBB\xBF",
    "//",       ";",      "[Section]",  "\\",         "DevTools=",   "BlipsMode=",  "how_to_1="};

// Applies one to four random edits to a random seed. The seeds must not be empty, which main
// checks. Each draw advances the shared generator, so adding, removing or reordering one changes
// every later mutation of a given --seed.
std::string mutate(const std::vector<Seed>& seeds, Random& rng) {
    std::string bytes = seeds[rng.below(seeds.size())].bytes;
    const std::size_t steps = 1 + rng.below(4);
    for (std::size_t step = 0; step < steps; ++step) {
        // The size itself is a possible position, so inserts can also append. It is drawn for
        // every step, even for edits that do not use it.
        const std::size_t at = rng.below(bytes.size() + 1);
        switch (rng.below(8)) {
        case 0: // flip a bit
            if (!bytes.empty()) bytes[rng.below(bytes.size())] ^= static_cast<char>(1u << rng.below(8));
            break;
        case 1: // any byte
            if (!bytes.empty()) bytes[rng.below(bytes.size())] = static_cast<char>(rng.below(256));
            break;
        case 2: // an interesting byte, replacing or inserted
            if (!bytes.empty() && rng.below(2) == 0)
                bytes[rng.below(bytes.size())] = interestingBytes[rng.below(sizeof interestingBytes)];
            else
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             interestingBytes[rng.below(sizeof interestingBytes)]);
            break;
        case 3: // a token
            bytes.insert(at, tokens[rng.below(std::size(tokens))]);
            break;
        case 4: // drop a range
            // erase() stops at the end of the string, so a count reaching past it is fine;
            // substr() below does the same.
            if (!bytes.empty()) bytes.erase(rng.below(bytes.size()), 1 + rng.below(16));
            break;
        case 5: { // repeat a range
            if (bytes.empty()) break;
            const std::size_t from = rng.below(bytes.size());
            // Copied first, so the insert does not read from the string it is changing.
            const std::string piece = bytes.substr(from, 1 + rng.below(32));
            bytes.insert(at, piece);
            break;
        }
        case 6: { // splice a piece of another seed
            const std::string& other = seeds[rng.below(seeds.size())].bytes;
            if (other.empty()) break;
            const std::size_t from = rng.below(other.size());
            bytes.insert(at, other.substr(from, 1 + rng.below(64)));
            break;
        }
        default: // cut the end
            bytes.resize(at);
            break;
        }
    }
    // Checked once after all steps, since repeats and splices can push a long seed over the cap.
    if (bytes.size() > maxInputSize) bytes.resize(maxInputSize);
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void collect(const fs::path& path, std::vector<Seed>& seeds) {
    if (fs::is_directory(path)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory order is unspecified, and mutate picks seeds by index. Sorting keeps a given
        // --seed producing the same inputs.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            seeds.push_back({file.string(), readFile(file)});
    } else if (fs::is_regular_file(path)) {
        seeds.push_back({path.string(), readFile(path)});
    } else {
        std::fprintf(stderr, "fuzz: no such corpus: %s\n", path.string().c_str());
        std::exit(2);
    }
}

void runOne(const std::string& description, const std::string& bytes, std::int64_t& slowestMs) {
    const std::int64_t start = nowMs();
    {
        // Description, bytes and start time change under one lock, so the watchdog cannot pair a
        // new start time with the previous input.
        std::lock_guard lock(current.mutex);
        current.description = description;
        current.bytes = bytes;
        current.startedMs = start;
    }
    try {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& error) {
        // An exception leaving the target counts as a failure and goes through fail(), so the
        // input gets reported before the abort.
        fuzz::fail(std::string("exception escaped: ") + error.what());
    } catch (...) {
        fuzz::fail("unknown exception escaped");
    }
    {
        std::lock_guard lock(current.mutex);
        // Stops the clock, so the time spent making the next mutation is not charged to an input.
        current.startedMs = -1;
    }
    slowestMs = std::max(slowestMs, nowMs() - start);
}

} // namespace

int main(int argc, char** argv) {
    long mutations = 3000;
    std::uint64_t seed = 1;
    long timeoutSeconds = 20;
    std::vector<Seed> seeds;
    current.startFolder = fs::current_path();
    current.targetName = fs::path(argv[0]).filename().string();
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // An option given last, without a value, falls through to collect() and is taken for a
        // corpus path.
        if ((arg == "--mutations" || arg == "--seed" || arg == "--timeout") && k + 1 < argc) {
            const char* value = argv[++k];
            if (arg == "--mutations") mutations = std::strtol(value, nullptr, 10);
            if (arg == "--seed") seed = std::strtoull(value, nullptr, 10);
            if (arg == "--timeout") timeoutSeconds = std::strtol(value, nullptr, 10);
        } else {
            collect(fs::absolute(arg).lexically_normal(), seeds);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--timeout SECONDS] <corpus>...\n",
                     argv[0]);
        return 2;
    }

    // Set before the first input runs, so a failed check in any seed already names its input.
    fuzz::setFailureHook(reportCurrentInput);
#if defined(RS_FUZZ_SANITIZED)
    // The sanitizers report crashes themselves; they call this before they exit.
    __sanitizer_set_death_callback(reportCurrentInput);
#else
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL})
        std::signal(signal, onSignal);
#endif

    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard lock(current.mutex);
            const std::int64_t started = current.startedMs;
            // With the default of 20, an input is stopped once it passes 20000 ms, noticed at the
            // next 50 ms poll.
            if (started >= 0 && nowMs() - started > timeoutSeconds * 1000) {
                std::fprintf(stderr, "fuzz: an input ran longer than %ld s\n", timeoutSeconds);
                reportCurrentInput();
                // The main thread is still stuck in the input, so the process ends at once,
                // without destructors or exit handlers. Status 3 sets a timeout apart from the 2
                // of a bad command line.
                std::_Exit(3);
            }
        }
    });

    const std::int64_t start = nowMs();
    std::int64_t slowestMs = 0;
    for (const Seed& s : seeds)
        runOne("seed " + s.name, s.bytes, slowestMs);
    // One generator serves the whole series, so mutation n depends on all draws before it.
    // Repeating it takes the same seed and corpus, and at least n + 1 mutations.
    Random rng{seed};
    for (long n = 0; n < mutations; ++n) {
        const std::string bytes = mutate(seeds, rng);
        runOne("mutation " + std::to_string(n) + " (--seed " + std::to_string(seed) + ")", bytes, slowestMs);
    }
    // Must come before the join, or the watchdog would loop forever. The join can take up to one
    // poll interval, which the printed total includes.
    finished = true;
    watchdog.join();
    std::printf("%s: %zu seeds and %ld mutations passed in %lld ms (slowest input %lld ms)\n",
                current.targetName.c_str(), seeds.size(), mutations, static_cast<long long>(nowMs() - start),
                static_cast<long long>(slowestMs));
    return 0;
}
