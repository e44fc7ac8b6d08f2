/*
 * Checks key release tracking, timers, the stopwatch and named states against a simulated clock.
 * The clock tests share a fixture whose game advances in 1 ms frames, so an age can be set to the
 * exact millisecond. The test for named states needs no game: it derives a recorder from the
 * executable type and looks at what the change hook received.
 */
#include "core/executable.h"
#include "core/keyboard_state.h"
#include "core/named_timer.h"
#include "plugin/process_objects.h"
#include "sim/game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ClockTest : public ::testing::Test {
  protected:
    // Members are built before this body runs and destroyed after the destructor body, so both
    // resets happen while the simulated game exists.
    ClockTest() { rs::resetProcess(); }
    ~ClockTest() override { rs::resetProcess(); }

    // Only the last two arguments tell a release from a press: both 1 here, both 0 in press().
    void release(std::uint32_t key) { keys.onKey(key, 1, 0, 0, 0, 1, 1); }
    void press(std::uint32_t key) { keys.onKey(key, 1, 0, 0, 0, 0, 0); }
    // The plug-in sees the clock move only across its own waits; these tests call it from
    // outside the script, so they let it know time has passed.
    void runFor(std::uint32_t ms) {
        game.runFor(ms);
        rs::process().clockMs.forget();
    }

    sim::Game game{sim::GameOptions{.frameMs = 1}};
    rs::KeyboardState keys;
};

TEST_F(ClockTest, AReleaseIsFreshFor100Ms) {
    // The window is half open: 99 ms is still fresh, exactly 100 ms is not.
    const struct {
        std::uint32_t ageMs;
        bool released;
    } cases[] = {{0, true}, {99, true}, {100, false}, {5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageMs);
        release(113);
        game.runFor(c.ageMs);
        EXPECT_EQ(keys.wasReleased(113, false), c.released);
        // The query above leaves the event in place, so it is consumed before the next case.
        keys.wasReleased(113, true);
    }
}

TEST_F(ClockTest, ConsumingAndPressingClearTheRelease) {
    release(90);
    EXPECT_TRUE(keys.wasReleased(90, false)) << "a non-consuming query leaves the event";
    EXPECT_TRUE(keys.wasReleased(90, true));
    EXPECT_FALSE(keys.wasReleased(90, true)) << "consumed";

    release(88);
    press(88);
    EXPECT_FALSE(keys.wasReleased(88, true)) << "a new press overwrites the release";

    // 254 is the last key that is tracked; 255 and 1000 read as not released, even after an event
    // for 255.
    release(254);
    EXPECT_TRUE(keys.wasReleased(254, true));
    release(255);
    EXPECT_FALSE(keys.wasReleased(255, true));
    EXPECT_FALSE(keys.wasReleased(1000, true));
}

TEST_F(ClockTest, TimersRunOnTheGameClock) {
    rs::NamedTimer local;
    runFor(1999);
    EXPECT_EQ(local.elapsedMs(), 1999);
    // Seconds are truncated, not rounded: 1999 ms gives 1.
    EXPECT_EQ(local.elapsedSeconds(), 1);
    local.restart();
    EXPECT_EQ(local.elapsedMs(), 0);

    rs::NamedTimer& robbery = rs::NamedTimer::get("robbery_interaction");
    runFor(500);
    rs::NamedTimer& again = rs::NamedTimer::get("robbery_interaction");
    EXPECT_EQ(&robbery, &again);
    EXPECT_EQ(again.elapsedMs(), 500) << "a second lookup does not restart it";
    EXPECT_NE(rs::NamedTimer::get("water_depth_tutorial").id(), again.id());
}

TEST_F(ClockTest, StopwatchCountsWholeCalendarSeconds) {
    rs::Stopwatch watch;
    // A stopwatch that was not started reads -1.
    EXPECT_EQ(watch.elapsed(), -1.0);
    game.runFor(300); // somewhere inside a calendar second
    watch.start();
    std::vector<double> seen;
    // Index n holds the reading after (n + 1) * 100 ms, so seen[9] is taken at 1000 ms and
    // seen[19] at 2000 ms. One second crosses one calendar boundary and reads 1; two seconds cross
    // two and read 2.
    for (int n = 0; n < 25; ++n) {
        game.runFor(100);
        seen.push_back(watch.elapsed());
    }
    // Whole seconds only, and "above 1" turns true between one and two seconds after the start.
    for (double s : seen)
        EXPECT_EQ(s, static_cast<double>(static_cast<int>(s)));
    EXPECT_LE(seen[9], 1.0);
    EXPECT_GT(seen[19], 1.0);
}

struct Recorder : rs::Executable {
    void update() override {}
    void onStateChanged(std::string_view name, std::int32_t value) override {
        changes.emplace_back(std::string(name), value);
        // Reading the state from inside the hook shows whether the new value was stored before the
        // call.
        seenWhenCalled = getState(name);
    }
    std::vector<std::pair<std::string, std::int32_t>> changes;
    std::int32_t seenWhenCalled = -1;
};

TEST(ExecutableTest, NamedStates) {
    Recorder r;
    EXPECT_EQ(r.getState("robber_warn"), 0);
    // An absent name reads as 0, so storing 0 compares equal and the hook stays silent.
    r.setState("robber_warn", 0);
    EXPECT_TRUE(r.changes.empty()) << "0 over an absent name is no change";
    r.setState("robber_warn", 1);
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.seenWhenCalled, 1) << "the hook runs after the store";
    r.setState("robber_warn", 1);
    EXPECT_EQ(r.changes.size(), 1u);
    r.setState("robber_warn", 0);
    EXPECT_EQ(r.changes.size(), 2u);
}

} // namespace
