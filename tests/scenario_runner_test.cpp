// Scenarios played in the simulated game with the shipped data folder: what a failed expectation
// reports, how long expectations wait, the session's length in frames and the random seed.
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/activity_driver.h"
#include "sim/game.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"
#include "sim/scenario_runner.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* startUp = "expect log \"initialization completed, took: \" within 30000\n";

// The driver's game with the plug-in attached, in a game folder holding the shipped data.
class ScenarioRun {
  public:
    // The order matters: the folder must hold its data before the plug-in is attached, and the
    // seed must be set by then because the first find is drawn at start-up. A seed of 0 leaves the
    // game's own random numbers alone.
    explicit ScenarioRun(std::uint64_t seed = 0) {
        rs::resetProcess();
        folder_.copyPackage();
        made_ = simCreateGame(0, 0) != 0;
        if (seed != 0) simSeedRandom(seed);
        if (made_) sim::Game::current()->attach(rs::libraryEntry);
    }
    // The game is destroyed before the process objects are reset, and folder_ is still there for
    // both, as members are destroyed after this body.
    ~ScenarioRun() {
        if (made_) simDestroyGame();
        rs::resetProcess();
    }
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    sim::ScenarioOutcome play(const std::string& text, std::uint32_t frameLimit = 0) {
        sim::Scenario scenario;
        const auto problems = sim::parseScenario(text, "t.txt", scenario);
        // GoogleTest evaluates the streamed part only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        sim::ScenarioRunOptions options;
        options.frameLimit = frameLimit;
        return sim::runScenario(scenario, options);
    }
    std::string log() const { return folder_.log(); }
    std::string settings() const { return folder_.read("Settings.ini"); }

  private:
    testing_support::GameFolder folder_;
    bool made_ = false;
};

struct FailureCase {
    const char* name;
    const char* steps; // after start-up, which is line 1
    int line;
    const char* message; // the whole message after "t.txt:LINE: "
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.steps;
}

class ScenarioFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScenarioFailureTest, NamesTheLineWhatWasExpectedAndWhatWasThere) {
    const FailureCase& c = GetParam();
    ScenarioRun run;
    const sim::ScenarioOutcome outcome = run.play(std::string(startUp) + c.steps);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(outcome.message, "t.txt:" + std::to_string(c.line) + ": " + c.message);
}

// The messages are compared whole, with clock times, coordinates and the first find in them, so a
// change in the simulated game's timing or random numbers changes these rows too. WalkTooFar can
// be worked out: 2000 ms at the default 1.4 m/s is 2.8 m, and 1574.6 + 2.8 is the 1577.4 reported.
INSTANTIATE_TEST_SUITE_P(
    Expectations, ScenarioFailureTest,
    ::testing::Values(
        FailureCase{
            "ItemCount", "# the player holds nothing yet\nexpect item provision_gold_nugget 1\n", 3,
            "expect item provision_gold_nugget 1: expected the player to hold 1 provision_gold_nugget, "
            "they hold 0"},
        FailureCase{
            "Cash", "expect cash 0\nexpect cash $2.05 within 100\n", 3,
            "expect cash $2.05 within 100: expected the player to have $2.05 within 100 ms, they have "
            "$0.00"},
        FailureCase{
            "HelpNeverShown", "expect help \"bucket\"\n", 2,
            "expect help \"bucket\": expected a help text with \"bucket\", but no help text was shown"},
        FailureCase{
            "PromptNotOnScreen", "expect prompt \"Set up\" shown within 200\n", 2,
            "expect prompt \"Set up\" shown within 200: expected the prompt \"Set up\" shown within 200 "
            "ms; on screen: no prompts"},
        FailureCase{"LogLineThatIsThere", "expect no log \"initialization completed\"\n", 2,
                    "expect no log \"initialization completed\": expected no log line with \"initialization "
                    "completed\", but there is:\n    [5/3/2025 9:7:3] initialization completed, took: 700ms"},
        FailureCase{
            "LogLineNotYetThere",
            "event RILLSTONE_CREATE_STATION 10\n"
            "expect log \"station creation successfully\" within 500\n",
            3,
            "expect log \"station creation successfully\" within 500: expected a log line with \"station "
            "creation successfully\" within 500 ms; the last ones are:\n"
            "    [5/3/2025 9:7:3] data file found: Rillstone/TutorialFlags.dat\n"
            "    [5/3/2025 9:7:3] data file 'Rillstone/TutorialFlags.dat' loaded, lines red: 4\n"
            "    [5/3/2025 9:7:3] RewardsGenerator: setting next reward: -282727409\n"
            "    [5/3/2025 9:7:3] initialization completed, took: 700ms\n"
            "    [5/3/2025 9:7:3] RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: 10"},
        FailureCase{"SeenNotThere", "place spot 10\nexpect seen \"Surrender\" within 100\n", 3,
                    "expect seen \"Surrender\" within 100: expected a line of what the player saw with "
                    "\"Surrender\" within 100 ms; the last ones are:\n"
                    "    00:00.72  blip      \"Prospecting Spot\" appears at 483.9, -719.4\n"
                    "    00:00.72  blip      \"Prospecting Spot\" appears at 925.6, -2106.6\n"
                    "    00:00.74  prompt    Set Up Prospecting Station [INPUT_CONTEXT_X]"},
        FailureCase{"SeenThatIsThere", "place spot 10\nwait 100\nexpect no seen \"Set Up\"\n", 4,
                    "expect no seen \"Set Up\": expected no line of what the player saw with \"Set Up\", but "
                    "there is:\n    00:00.74  prompt    Set Up Prospecting Station [INPUT_CONTEXT_X]"},
        FailureCase{"LootWithoutPeds", "loot ped 1\n", 2, "loot ped 1: the plug-in holds 0 peds"},
        FailureCase{"NoWaterNearby", "place ground 0 0\nwalk to water\n", 3,
                    "walk to water: there is no water of good depth within 150 m"},
        FailureCase{
            "WalkTooFar", "place ground -58.5 1574.6\nwalk to -58.5 1674.6 within 2000\n", 3,
            "walk to -58.5 1674.6 within 2000: the player did not get there within 2000 ms; they are at "
            "-58.5 1577.4"}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

TEST(ScenarioRunnerTest, PlaysAStationsLife) {
    ScenarioRun run;
    // The station gets up to 15 seconds to be made before the pan is taken. The last line finds
    // the purse still at 50, so the reward came as an item and not as money.
    const sim::ScenarioOutcome outcome =
        run.play(std::string(startUp) + "place spot 10 90\n"
                                        "cash 50\n"
                                        "event RILLSTONE_CREATE_STATION 10\n"
                                        "expect log \"station creation successfully\" within 15000\n"
                                        "pan take\n"
                                        "wait 200\n"
                                        "pan down\n"
                                        "event RILLSTONE_REWARD_FOUND provision_gold_nugget\n"
                                        "expect item provision_gold_nugget 1 within 1000\n"
                                        "expect feed \"Gold Nugget\"\n"
                                        "expect cash 50\n");
    EXPECT_TRUE(outcome.passed) << outcome.message;
}

// Settings.ini as the plug-in reads it at start-up: the key's line replaced, the rest kept.
TEST(ScenarioRunnerTest, SetWritesASettingTheStartUpReads) {
    ScenarioRun run;
    // The settings stand before start-up, as the parser demands, so the file is changed by the
    // time the plug-in reads it.
    const sim::ScenarioOutcome outcome = run.play("set DevTools 1\nset Volume 3\n" + std::string(startUp) +
                                                  "key F2\nexpect message \"Debug tools ON\" within 1000\n");
    EXPECT_TRUE(outcome.passed) << outcome.message;
    const std::string settings = run.settings();
    // The line breaks on both sides make this match a whole line and not part of a longer key or
    // value.
    EXPECT_NE(settings.find("\nDevTools=1\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("DevTools=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nBlipsMode=1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("; BlipsMode - which prospecting spots"), std::string::npos) << "comments kept";
    // "Volume=3\n" is nine characters long, so this checks that the setting is the very end of the
    // file, line break included.
    EXPECT_EQ(settings.substr(settings.size() - 9), "Volume=3\n");
}

TEST(ScenarioRunnerTest, WithoutTheSettingTheDeveloperKeyDoesNothing) {
    ScenarioRun run;
    // The wait gives the key 500 ms to take effect; without it a missing message would prove
    // little.
    const sim::ScenarioOutcome outcome =
        run.play(std::string(startUp) + "key F2\nwait 500\nexpect no message \"Debug tools\"\n");
    EXPECT_TRUE(outcome.passed) << outcome.message;
}

TEST(ScenarioRunnerTest, WalksIntoWaterOfGoodDepth) {
    ScenarioRun run;
    const sim::ScenarioOutcome outcome = run.play(std::string(startUp) + "place spot 10\nwalk to water\n");
    ASSERT_TRUE(outcome.passed) << outcome.message;
    float at[3] = {};
    simPlayerPosition(at);
    // The position and depth are read from the running game, so run must still be alive here. A
    // depth between 0.29 and 0.39 passes.
    EXPECT_NEAR(simWaterDepthAt(at[0], at[1]), 0.34f, 0.05f);
}

// The file's seed replaces the one the game was started with.
TEST(ScenarioRunnerTest, TheFilesSeedDrawsTheFirstFind) {
    ScenarioRun run(7);
    ASSERT_TRUE(run.play("seed 21\n" + std::string(startUp)).passed);
    EXPECT_NE(run.log().find("setting next reward: -1682377294"), std::string::npos);
}

TEST(ScenarioRunnerTest, AnExpectationWithoutWithinLooksOnlyAtNow) {
    ScenarioRun run;
    // There is no start-up line here, so the text is not in the log yet. Without "within" the
    // check is made before a frame has run, hence 0 frames.
    const sim::ScenarioOutcome outcome = run.play("expect log \"initialization completed\"\n");
    EXPECT_EQ(outcome.line, 1);
    EXPECT_EQ(outcome.frames, 0u);
}

TEST(ScenarioRunnerTest, FramesMakeTheSessionThatLong) {
    {
        // The braces end this run, and with it its game, before the second run makes another.
        ScenarioRun run;
        // The steps are done before frame 200, and the session then goes on to that frame and
        // still passes.
        const sim::ScenarioOutcome outcome = run.play(std::string(startUp) + "wait 100\n", 200);
        EXPECT_TRUE(outcome.passed) << outcome.message;
        EXPECT_EQ(outcome.frames, 200u);
    }
    {
        ScenarioRun run;
        const sim::ScenarioOutcome outcome =
            run.play(std::string(startUp) + "wait 100\nwait 5000\nwait 20\n", 200);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.line, 3);
        EXPECT_EQ(
            outcome.message,
            "t.txt:3: wait 5000: the session reached its 200 frames (--frames) before this step was done");
        EXPECT_EQ(outcome.frames, 200u);
    }
}

// The find drawn in advance at start-up comes from the game's random numbers.
std::string firstDrawnReward(std::uint64_t seed) {
    ScenarioRun run(seed);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(run.play(startUp).passed);
    const std::string log = run.log();
    const std::string marker = "setting next reward: ";
    const auto at = log.find(marker);
    // Takes what stands between the marker and the line's end. With the marker at 100 and the line
    // break at 131, 131 - 100 - 21 gives the 10 characters of "-282727409". An empty string means
    // that no draw was logged.
    return at == std::string::npos ? ""
                                   : log.substr(at + marker.size(), log.find('\n', at) - at - marker.size());
}

TEST(ScenarioRunnerTest, TheSameSeedDrawsTheSameRewards) {
    const std::string first = firstDrawnReward(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(firstDrawnReward(7), first);
    bool anotherDiffers = false;
    // One other seed could draw the same reward by chance, so up to six are tried and the loop
    // stops at the first that differs. The seeds start at 1 since ScenarioRun treats 0 as no seed.
    for (std::uint64_t seed = 1; seed <= 6 && !anotherDiffers; ++seed)
        anotherDiffers = firstDrawnReward(seed) != first;
    EXPECT_TRUE(anotherDiffers) << "six other seeds all drew " << first;
}

} // namespace
