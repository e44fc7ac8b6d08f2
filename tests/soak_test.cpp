// The soak replays a run from its seed alone: what a failing seed showed is seen again.
#include "plugin/process_objects.h"
#include "tools/soak_run.h"

#include <gtest/gtest.h>

namespace {

TEST(SoakTest, TheSameSeedPlaysTheSameRun) {
    tool::SoakOptions options;
    options.seed = 5;
    options.frames = 8000;
    const tool::SoakResult first = tool::runSoak(options);
    const tool::SoakResult second = tool::runSoak(options);
    rs::resetProcess();
    ASSERT_TRUE(first.passed) << first.failure;
    EXPECT_EQ(first.gameMs, second.gameMs);
    EXPECT_EQ(first.settings, second.settings);
    EXPECT_EQ(first.counts.stations, second.counts.stations);
    EXPECT_EQ(first.counts.batches, second.counts.batches);
    EXPECT_EQ(first.faults, second.faults);
    EXPECT_EQ(first.inputs, second.inputs);
    EXPECT_GT(first.counts.stations, 0u) << "a run that plays something";
}

} // namespace
