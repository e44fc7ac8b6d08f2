// Conversations advanced one step per frame: how many frames lines and pauses take, and that a
// finished conversation leaves the list and is freed.
#include "support/host_call_fixture.h"
#include "support/script_fixture.h"

#include "plugin/process_objects.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/screen_state.h"
#include "speech/playables.h"

#include <limits>
#include <string>
#include <vector>

namespace {

// Advances conversations and pauses inside a scripted game and compares the frames, remaining
// counts and spoken lines with worked-out values. A conversation made by rs::createConversation
// sits in the process's list; play() starts it, and rs::advancePlayables moves it one step until
// it finishes and leaves the list. The loops therefore pair one advance with one scriptWait(0),
// which lets the simulated clock and the speaker's speech move on. The later cases force a speaker
// who never falls silent and timing values that are zero, negative or not a number.
constexpr const char* lineA = "AMBUSH_PLAYER_SURRENDER";
constexpr const char* lineB = "AMBUSH_ROR_V1_PLYFINAL";

struct Item {
    const char* line;
    // Passed on to addLine as the pause after the line; 0 adds no pause at all.
    std::int32_t delay;
};

struct ConversationCase {
    const char* name;
    std::vector<Item> items;
    std::uint32_t lineMs;       // how long each line is heard
    std::uint32_t busyBeforeMs; // the speaker is still speaking when the conversation starts
    int frames;                 // advances until the conversation has left the list
};

class ConversationFramesTest : public testing_support::ScriptTest,
                               public ::testing::WithParamInterface<ConversationCase> {
  protected:
    void SetUp() override { startScriptGame(); } // 20 ms frames
};

// Frames at 20 ms: a line takes one frame to start, one to find the speaker silent, one to speak,
// ten of countdown, and one to find the speaker silent again; the conversation finishes in the
// frame after its last item ended.
TEST_P(ConversationFramesTest, AdvancesOneStepPerFrame) {
    const ConversationCase& c = GetParam();
    sim::EntityState& world = sim::entities(*game);
    world.speechMs = c.lineMs;
    int frames = 0;
    ASSERT_TRUE(runScript([&] {
        const std::int32_t speaker = rs::process().playerPed;
        // Set inside the script, just before the conversation starts, because the clock has
        // already moved on since the game began.
        if (c.busyBeforeMs > 0) world.player().speakingUntilMs = game->clockMs() + c.busyBeforeMs;
        rs::AsyncConversation* conversation = rs::createConversation();
        for (const Item& item : c.items)
            conversation->addLine(speaker, item.line, item.delay);
        conversation->play();
        // The cap of 1000 turns a conversation that never ends into a wrong frame count instead of
        // an endless loop. The conversation pointer must not be used after this loop, since
        // leaving the list frees the object.
        while (rs::playableCount() > 0 && frames < 1000) {
            rs::advancePlayables();
            ++frames;
            rs::scriptWait(0);
        }
    }));
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(rs::playableCount(), 0u);
    std::vector<std::string> spoken;
    for (const auto& line : world.lines)
        spoken.push_back(line.line);
    std::vector<std::string> expected;
    for (const Item& item : c.items)
        expected.push_back(item.line);
    EXPECT_EQ(spoken, expected);
}

// One short line is 1 + 1 + 1 + 10 + 1 frames plus the finishing one, 15. A line of 1000 ms spoken
// in frame 3 is silent 50 frames later, in 53, which gives 54. A speaker busy for 100 ms is found
// silent in frame 6 instead of 2, so 19. A pause of 500 goes down by 50 a frame after a first play
// that takes nothing off, adding 11 for 26; two such lines make 25 + 25 + 1 = 51.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationFramesTest,
    ::testing::Values(ConversationCase{"EmptyFinishesOnItsSecondPlay", {}, 100, 0, 1},
                      ConversationCase{"OneShortLine", {{lineA, 0}}, 100, 0, 15},
                      ConversationCase{"LineHeardUntilTheCountdownEnds", {{lineA, 0}}, 220, 0, 15},
                      ConversationCase{"LongLineWaitsForSilence", {{lineA, 0}}, 1000, 0, 54},
                      ConversationCase{"SpeakerBusyAtTheStart", {{lineA, 0}}, 100, 100, 19},
                      ConversationCase{"LineThenPauseOf500", {{lineA, 500}}, 100, 0, 26},
                      ConversationCase{"TheDeveloperConversation", {{lineA, 500}, {lineB, 500}}, 100, 0, 51}),
    testing_support::CaseName{});

struct DelayCase {
    const char* name;
    std::int32_t duration;
    std::uint32_t frameMs; // the host's timing value is the frame's length in seconds
    std::vector<std::int32_t> remaining;
};

class DelayTest : public testing_support::ScriptTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, CountsDownByTheInverseOfTheTimingValue) {
    const DelayCase& c = GetParam();
    sim::GameOptions options;
    options.frameMs = c.frameMs;
    startScriptGame(options);
    std::vector<std::int32_t> seen;
    ASSERT_TRUE(runScript([&] {
        rs::AsyncConversationDelay delay(c.duration);
        EXPECT_FALSE(delay.isPlaying());
        // Played before the first test, because a pause that was never played is not yet playing.
        // No wait is needed between steps, as the frame length stays fixed.
        do {
            delay.play();
            seen.push_back(delay.remaining());
        } while (delay.isPlaying() && seen.size() < 100);
    }));
    EXPECT_EQ(seen, c.remaining);
}

// The step is 1 divided by the frame length in seconds. At 500 ms it is 2, so 5 goes to 3, 1 and
// then 0 rather than -1. At 30 ms it is 33.3, so 100 becomes 66.7, kept as 66, then 32, then 0.
// The first entry is the full length, since the first play takes nothing off.
INSTANTIATE_TEST_SUITE_P(Cases, DelayTest,
                         ::testing::Values(DelayCase{"HalfSecondFramesTakeTwoPerFrame", 5, 500, {5, 3, 1, 0}},
                                           DelayCase{"FractionalStepsTruncate", 100, 30, {100, 66, 32, 0}},
                                           DelayCase{"StepBelowOneStillTakesOne", 3, 3000, {3, 2, 1, 0}},
                                           DelayCase{"ZeroLengthNeverPlays", 0, 20, {0}}),
                         testing_support::CaseName{});

class PlayablesTest : public testing_support::ScriptTest {
  protected:
    void SetUp() override { startScriptGame(); }
};

TEST_F(PlayablesTest, AZeroDelayAddsNoPause) {
    rs::AsyncConversation conversation;
    conversation.addLine(0, lineA, 0);
    conversation.addLine(0, lineB, 1);
    // Two lines and one pause: the delay of 0 adds nothing, the delay of 1 adds an item.
    EXPECT_EQ(conversation.itemCount(), 3u);
}

TEST_F(PlayablesTest, AnUnstartedConversationStaysUnplayedWhileOthersFinish) {
    ASSERT_TRUE(runScript([&] {
        rs::createConversation(); // never started
        rs::AsyncConversation* started = rs::createConversation();
        started->play();
        rs::createConversation()->play();
        // A fixed number of turns, because the unstarted conversation keeps the list from ever
        // becoming empty.
        for (int k = 0; k < 3; ++k) {
            rs::advancePlayables();
            rs::scriptWait(0);
        }
    }));
    ASSERT_EQ(rs::playableCount(), 1u);
    // The survivor is neither playing nor finished, which identifies it as the one that was never
    // started.
    EXPECT_FALSE(rs::processObjects().playables.front()->isPlaying());
    EXPECT_FALSE(rs::processObjects().playables.front()->isFinished());
}

TEST_F(PlayablesTest, TheDeveloperModeShowsEachLineAsItIsSpoken) {
    rs::process().devToolsEnabled = true;
    ASSERT_TRUE(runScript([&] {
        rs::AsyncConversation* conversation = rs::createConversation();
        conversation->addLine(rs::process().playerPed, lineA, 0);
        conversation->play();
        while (rs::playableCount() > 0) {
            rs::advancePlayables();
            rs::scriptWait(0);
        }
    }));
    const auto& messages = game->state<sim::Screen>().messages;
    // The line is handled over many frames, yet the message must appear once and not once per
    // frame.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, lineA);
}

// A speaker who never falls silent, before or after the line: the conversation ends 30 s after
// the line began, and leaves the list.
struct SilenceCase {
    const char* name;
    bool busyFromTheStart;
    // Zero when the speaker is already busy, as the line waits for silence and is never spoken.
    // Otherwise one: the second line must not follow after the limit.
    std::size_t linesSpoken;
};

class NeverSilentTest : public testing_support::ScriptTest,
                        public ::testing::WithParamInterface<SilenceCase> {
  protected:
    void SetUp() override { startScriptGame(); }
};

TEST_P(NeverSilentTest, EndsTheConversationAtItsLimit) {
    sim::EntityState& world = sim::entities(*game);
    sim::faults(*game).force(sim::FaultKind::SpeakerNeverSilent, 1);
    std::uint32_t began = 0;
    ASSERT_TRUE(runScript(
        [&] {
            // Adds about 24.8 days in milliseconds, far beyond the 30 s limit, so the speaker
            // cannot fall silent by the clock.
            if (GetParam().busyFromTheStart) world.player().speakingUntilMs = game->clockMs() + 0x7FFFFFFFu;
            rs::AsyncConversation* conversation = rs::createConversation();
            conversation->addLine(rs::process().playerPed, lineA, 500);
            conversation->addLine(rs::process().playerPed, lineB, 0);
            conversation->play();
            began = game->clockMs();
            while (rs::playableCount() > 0) {
                rs::advancePlayables();
                rs::scriptWait(0);
            }
        },
        40000));
    // At least the full 30 s must pass, and at most 400 ms more, which is 20 frames of 20 ms for
    // starting and winding up. The script's own bound of 40000 leaves room for that.
    EXPECT_GE(game->clockMs() - began, 30000u);
    EXPECT_LE(game->clockMs() - began, 30400u);
    EXPECT_EQ(world.lines.size(), GetParam().linesSpoken);
}

INSTANTIATE_TEST_SUITE_P(Cases, NeverSilentTest,
                         ::testing::Values(SilenceCase{"AfterItsLine", false, 1},
                                           SilenceCase{"BeforeItsLine", true, 0}),
                         testing_support::CaseName{});

// A timing value that is not positive still ends a pause, one step a frame.
struct OddTimingCase {
    const char* name;
    float timing;
};

class OddTimingTest : public testing_support::ScriptTest,
                      public ::testing::WithParamInterface<OddTimingCase> {};

TEST_P(OddTimingTest, StillEndsThePause) {
    startScriptGame();
    // Replaces the timing value the pause reads. Taking 1 / -0.02 = -50 as the step would make the
    // pause grow, and a step that is not a number would spoil the count.
    sim::faults(*game).frameTimeAnswer = GetParam().timing;
    std::vector<std::int32_t> seen;
    ASSERT_TRUE(runScript([&] {
        rs::AsyncConversationDelay delay(3);
        do {
            delay.play();
            seen.push_back(delay.remaining());
        } while (delay.isPlaying() && seen.size() < 100);
    }));
    // Same sequence for the three values: the first play keeps 3, then one is taken off per play.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{3, 2, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Values, OddTimingTest,
                         ::testing::Values(OddTimingCase{"Negative", -0.02f}, OddTimingCase{"Zero", 0.0f},
                                           OddTimingCase{"NotANumber",
                                                         std::numeric_limits<float>::quiet_NaN()}),
                         testing_support::CaseName{});

} // namespace
