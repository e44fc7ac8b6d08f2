// The keyboard callback may run on a thread of the host's while the script reads and consumes
// key releases: built with ThreadSanitizer (preset tsan), any access to the key table that is
// not atomic is reported as a race and fails the run.
#include "core/keyboard_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

constexpr std::uint32_t releasedKey = 113; // F2: released and pressed again
constexpr std::uint32_t heldKey = 90;      // only ever pressed
constexpr std::uint32_t outOfRangeKey = 255;

TEST(KeyboardRace, CallbackThreadAgainstConsumingQueries) {
    rs::KeyboardState keys;
    std::atomic<bool> stop{false};
    std::atomic<long> events{0};

    // The host's keyboard thread: presses and releases as fast as it can.
    std::thread keyboard([&] {
        for (std::uint16_t n = 0; !stop.load(std::memory_order_relaxed); ++n) {
            keys.onKey(releasedKey, 1, 0x3C, 0, 0, 1, 1);
            keys.onKey(heldKey, n, 0x2C, 0, n & 1, 1, 0);
            keys.onKey(outOfRangeKey, 1, 0, 0, 0, 1, 1);
            if ((n & 7) == 0) keys.onKey(releasedKey, 1, 0x3C, 0, 0, 0, 0);
            events.fetch_add(1, std::memory_order_relaxed);
        }
    });

    // The script: queries every key as its frames do, until enough events have gone by.
    long releases = 0;
    long heldReleases = 0;
    long outOfRange = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (events.load(std::memory_order_relaxed) < 200000 && std::chrono::steady_clock::now() < deadline) {
        if (keys.wasReleased(releasedKey, false)) ++releases;
        if (keys.wasReleased(releasedKey, true)) ++releases;
        if (keys.wasReleased(heldKey, true)) ++heldReleases;
        if (keys.wasReleased(outOfRangeKey, true)) ++outOfRange;
    }
    stop = true;
    keyboard.join();

    EXPECT_GE(events.load(), 200000) << "the keyboard thread was starved";
    EXPECT_GT(releases, 0) << "the releases were never seen";
    // A torn record may mix two events of one key, never a release into a key never released.
    EXPECT_EQ(heldReleases, 0);
    EXPECT_EQ(outOfRange, 0);
}

} // namespace
