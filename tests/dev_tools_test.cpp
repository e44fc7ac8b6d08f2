// The developer mode's shortcuts in the simulated game: what each key does with "DevTools" 1 and
// the mode on, what aiming or targeting blocks, and that with "DevTools" 0 none of it acts.
#include "activity/gold_stand_interface.h"
#include "data/data_files.h"
#include "data/settings.h"
#include "plugin/frame_cost.h"
#include "plugin/process_objects.h"
#include "sim/decorators.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/ped_state.h"
#include "sim/screen_state.h"
#include "support/host_call_fixture.h"
#include "support/robbery_fixture.h"

#include <regex>
#include <set>
#include <string>

namespace {

using testing_support::RobberyTest;

// What the player's hands do when the key comes. Aiming needs a drawn weapon and may have nothing
// in its sights; targeting here works without drawing one.
enum class Hands { Empty, AimingAtCradle, AimingAtNothing, TargetingCradle };
enum class Effect {
    GroundLogged,
    StationRemoved,
    PropsetPlaced,
    CradleFilled,
    ConversationPlayed,
    PedSpawned
};

// effects is the complete set expected after the key. An empty set means that the key must do
// nothing observe() can see.
struct KeyCase {
    const char* name;
    bool devTools;
    Hands hands;
    std::uint32_t key;
    std::set<Effect> effects;
};

// Virtual-key codes; a letter's code is that of its capital in ASCII. F2 is 113 and F4 is 115
// where the tests below tap them by number.
constexpr std::uint32_t F1 = 112, F3 = 114, K = 75, N = 78, X = 88, Z = 90;

class DevToolsKeyTest : public RobberyTest, public ::testing::WithParamInterface<KeyCase> {
  protected:
    // Reads the effects out of the simulated world and the whole log since the start. It keeps no
    // earlier state, so the test must find it empty before the key for the later result to belong
    // to that key.
    std::set<Effect> observe() {
        std::set<Effect> seen;
        const std::regex threeNumbers("^-?[0-9.e+]+,-?[0-9.e+]+,-?[0-9.e+]+$");
        int positions = 0;
        for (const std::string& m : folder.logMessages())
            positions += std::regex_match(m, threeNumbers) ? 1 : 0;
        // With the station standing, one prop set is its own and only a second one is the test
        // prop set. After F3 there are 0, and 0 > 1 is false, so a removed station does not count
        // as a placement.
        const bool propset = sim::entities(*game).propsets.size() > (stationUp ? 1u : 0u);
        if (propset) seen.insert(Effect::PropsetPlaced);
        // The Z key logs the prop set's position too.
        if (positions > (propset ? 1 : 0)) seen.insert(Effect::GroundLogged);
        if (rs::processObjects().station->propset() == 0) seen.insert(Effect::StationRemoved);
        if (logHas("GoldStandInterface: material level updated: 0.000000 --> 1.000000"))
            seen.insert(Effect::CradleFilled);
        for (const auto& line : sim::entities(*game).lines)
            if (line.line == "AMBUSH_ROR_V1_PLYFINAL") seen.insert(Effect::ConversationPlayed);
        if (!sim::scriptPeds(*game).empty()) seen.insert(Effect::PedSpawned);
        return seen;
    }
    bool stationUp = true;
};

// Sets the hands, checks that nothing has been seen yet, taps the key and compares the whole set
// of effects. An extra effect therefore fails the test just as a missing one does.
TEST_P(DevToolsKeyTest, EachShortcutDoesItsOneThing) {
    const KeyCase& c = GetParam();
    start(c.devTools);
    buildStation();
    if (!c.devTools) {
        game->tapKey(113); // F2 does nothing with "DevTools" 0
        game->runFrames(2);
    }
    ASSERT_EQ(rs::process().devToolsEnabled, c.devTools);

    sim::PedWorld& hands = sim::peds(*game);
    const std::int32_t cradle = sim::entities(*game).objectOfModel("p_goldcradlestand01x");
    switch (c.hands) {
    case Hands::Empty:
        break;
    case Hands::AimingAtCradle:
        drawWeapon();
        hands.playerAiming = true;
        hands.playerAimedAt = cradle;
        break;
    case Hands::AimingAtNothing:
        drawWeapon();
        hands.playerAiming = true;
        break;
    case Hands::TargetingCradle:
        hands.playerTarget = cradle;
        break;
    }
    // Gives the plugin one frame with the new hands before the key arrives.
    game->runFrames(1);
    const std::set<Effect> before = observe();
    ASSERT_TRUE(before.empty());

    game->tapKey(c.key);
    // observe() looks just once afterwards, so the run must be long enough for effects that take
    // more than a frame, such as a ped or a conversation.
    game->runFor(4000);
    EXPECT_EQ(observe(), c.effects);
}

// The blocked rows show two separate rules. Having something in the sights or targeted stops K and
// Z, and leaves F3 or N working. A weapon aimed at nothing stops F3 but not K. The "Off" rows
// repeat the six keys of the first rows with the mode off.
INSTANTIATE_TEST_SUITE_P(
    Keys, DevToolsKeyTest,
    ::testing::Values(
        KeyCase{"F1LogsTheGroundPosition", true, Hands::Empty, F1, {Effect::GroundLogged}},
        KeyCase{"F3RemovesTheStation", true, Hands::Empty, F3, {Effect::StationRemoved}},
        KeyCase{"ZPlacesTheTestPropset", true, Hands::Empty, Z, {Effect::PropsetPlaced}},
        KeyCase{"XPlaysTheTestConversation", true, Hands::Empty, X, {Effect::ConversationPlayed}},
        KeyCase{"KFillsTheCradle", true, Hands::Empty, K, {Effect::CradleFilled}},
        KeyCase{"NSpawnsAPed", true, Hands::Empty, N, {Effect::PedSpawned}},
        KeyCase{"AimingAtSomethingBlocksK", true, Hands::AimingAtCradle, K, {}},
        KeyCase{"AimingAtSomethingBlocksZ", true, Hands::AimingAtCradle, Z, {}},
        KeyCase{"AimingAtSomethingLeavesF3", true, Hands::AimingAtCradle, F3, {Effect::StationRemoved}},
        KeyCase{"AWeaponAimedAtNothingBlocksF3", true, Hands::AimingAtNothing, F3, {}},
        KeyCase{"AWeaponAimedAtNothingLeavesK", true, Hands::AimingAtNothing, K, {Effect::CradleFilled}},
        KeyCase{"TargetingBlocksK", true, Hands::TargetingCradle, K, {}},
        KeyCase{"TargetingBlocksZ", true, Hands::TargetingCradle, Z, {}},
        KeyCase{"TargetingLeavesN", true, Hands::TargetingCradle, N, {Effect::PedSpawned}},
        KeyCase{"OffF1", false, Hands::Empty, F1, {}}, KeyCase{"OffF3", false, Hands::Empty, F3, {}},
        KeyCase{"OffZ", false, Hands::Empty, Z, {}}, KeyCase{"OffX", false, Hands::Empty, X, {}},
        KeyCase{"OffK", false, Hands::Empty, K, {}}, KeyCase{"OffN", false, Hands::Empty, N, {}}),
    testing_support::CaseName{});

// Starts each test with the mode on and the station built, so its prop set and its log lines are
// already there when the test body begins.
class DevToolsTest : public RobberyTest {
  protected:
    void SetUp() override {
        start(true);
        buildStation();
    }
};

TEST_F(DevToolsTest, F1LogsTheGroundBelowThePlayerAsThreeNumbers) {
    // The player stands at height 300 over ground at 3.25, so a log of the player's own height
    // would not match. The chosen numbers are exact in binary and print without rounding.
    sim::entities(*game).placePlayer(Position{10.5f, -20.25f, 300.0f}, 0.0f);
    sim::entities(*game).terrain.setFlat(3.25f);
    game->tapKey(112);
    game->runFrames(2);
    EXPECT_TRUE(logHas("10.5,-20.25,3.25"));
}

TEST_F(DevToolsTest, F3TwiceRemovesTheStationAndBuildsItAtTheNearestSpot) {
    removeStation();
    game->tapKey(114);
    // The first of the two messages comes from the station built in SetUp, so the count must reach
    // 2 before the new one is there.
    ASSERT_TRUE(game->runUntil(
        [&] { return logCount("GoldStandInterface: station creation successfully") == 2; }, 10000));
    EXPECT_TRUE(
        logHas("GoldStandInterface: propset created. location id: 10, coords: -56.547,1576.23,113.141"));
}

TEST_F(DevToolsTest, ZTwicePlacesTheTestPropsetAheadTurnedNinetyDegreesThenRemovesIt) {
    // Far from the station, which the manager then gives up: only the test prop set stands.
    sim::entities(*game).placePlayer(Position{100.0f, 200.0f, 50.0f}, 30.0f);
    game->tapKey(90);
    game->runFor(4000);
    const sim::Propset* test = sim::entities(*game).findPropset(rs::processObjects().testPropset);
    ASSERT_NE(test, nullptr) << folder.log();
    // The prop set stands 5 units ahead of the player. With a heading of 30 degrees that is -5 *
    // sin 30 = -2.5 in x and 5 * cos 30 = 4.330127 in y. Its own heading is the player's plus 90,
    // hence 120.
    EXPECT_NEAR(test->heading, 120.0f, 0.001f);
    EXPECT_NEAR(test->position.x, 100.0f - 2.5f, 0.001f);
    EXPECT_NEAR(test->position.y, 200.0f + 4.330127f, 0.001f);
    // Positions are logged with about six significant digits, so 204.330127 appears as 204.33.
    EXPECT_TRUE(logHas("97.5,204.33,50"));
    EXPECT_TRUE(logHas("120.000000"));
    game->tapKey(90);
    game->runFrames(2);
    EXPECT_TRUE(sim::entities(*game).propsets.empty());
    // The handle must go back to 0 along with the prop set, or it would still name something that
    // no longer exists.
    EXPECT_EQ(rs::processObjects().testPropset, 0);
}

TEST_F(DevToolsTest, ZWhileHoldingThePanStartsARobberyAtOnce) {
    holdPan();
    game->runFrames(1);
    startRobberyNow();
    // The one prop set is the station's own. Had the pan not changed what the key does, there
    // would be two.
    EXPECT_EQ(sim::entities(*game).propsets.size(), 1u) << "no test prop set";
    EXPECT_TRUE(logHas("RobberyInteraction: initiated. creating enemies"));
}

TEST_F(DevToolsTest, NSpawnsABanditAheadWithHisSettings) {
    game->tapKey(78);
    game->runFor(4000);
    const auto spawned = sim::scriptPeds(*game);
    ASSERT_EQ(spawned.size(), 1u);
    // The lookup gives an optional, so a decorator set to 0 is told apart from one that was never
    // set.
    EXPECT_EQ(sim::decoratorValue(*game, spawned[0], "honor_override"), std::optional<std::int32_t>(0));
}

TEST_F(DevToolsTest, AFaultInTheF2CheckLeavesTheDeveloperFrameWorking) {
    // A "DevTools" that is not a number fails the F2 check in every frame.
    folder.write("Settings.ini", "DevTools=maybe\nBlipsMode=1\n");
    // Loads the bad text into the live settings while the mode is already on. The number parser
    // then throws, and its message is the text expected in the log below.
    rs::processObjects().settings->load(rs::dataFilePath("Settings.ini"), {});
    game->runFrames(2);
    EXPECT_TRUE(logHas("Fatal: invalid stoi argument, check the logs for more info."));
    sim::entities(*game).terrain.setFlat(3.25f);
    sim::entities(*game).placePlayer(Position{10.5f, -20.25f, 300.0f}, 0.0f);
    // F1 must still act: the failing check may not take the rest of the developer frame down with
    // it.
    game->tapKey(112);
    game->runFrames(2);
    EXPECT_TRUE(logHas("10.5,-20.25,3.25"));
}

// F4 in the developer mode: the frames' cost, shown and logged, then hidden again.
TEST_F(DevToolsTest, F4ShowsAndLogsTheFrameCostThenHidesIt) {
    const auto readoutShown = [&] {
        for (const sim::Screen::Drawn& d : game->state<sim::Screen>().drawnLastFrame)
            if (d.text.find("frame cost over ") != std::string::npos) return true;
        return false;
    };
    // Frames are timed from the start of the mode, before the readout is asked for, so the first
    // report already covers at least these 40.
    game->runFrames(40);
    EXPECT_FALSE(readoutShown());
    game->tapKey(115);
    game->runFrames(2);
    const std::regex line("frame cost over ([0-9]+) frames: median [0-9]+\\.[0-9] us, p99 [0-9]+\\.[0-9] us, "
                          "host calls per frame ([0-9]+) \\(at most ([0-9]+)\\)");
    std::smatch m;
    std::string logged;
    for (const std::string& message : folder.logMessages())
        if (std::regex_search(message, m, line)) logged = message;
    ASSERT_FALSE(logged.empty()) << folder.log();
    // The search is repeated because a match result points into the string it was made from. The
    // messages of the loop are gone by now, while logged lives on.
    ASSERT_TRUE(std::regex_search(logged, m, line));
    EXPECT_GE(std::stoi(m[1]), 40);
    EXPECT_GT(std::stoi(m[2]), 0) << "each frame asks the host for the player at least";
    // Group 2 is the host calls per frame and group 3 the highest number, which cannot be lower.
    EXPECT_GE(std::stoi(m[3]), std::stoi(m[2]));
    EXPECT_TRUE(readoutShown());
    game->runFrames(3);
    EXPECT_TRUE(readoutShown()) << "stays up";

    game->tapKey(115);
    game->runFrames(2);
    EXPECT_FALSE(readoutShown());
    int lines = 0;
    for (const std::string& message : folder.logMessages())
        lines += message.rfind("frame cost over ", 0) == 0 ? 1 : 0;
    // Hiding the readout logs nothing, so two taps leave one line.
    EXPECT_EQ(lines, 1);
}

// Without the developer mode nothing is timed, and F4 does nothing.
class DevToolsOffTest : public RobberyTest {};

TEST_F(DevToolsOffTest, F4DoesNothingOffTheDeveloperMode) {
    start(false);
    game->runFrames(5);
    game->tapKey(115);
    game->runFrames(5);
    // With the mode off, the object that gathers the costs is not even made.
    EXPECT_EQ(rs::processObjects().frameCosts, nullptr);
    for (const std::string& message : folder.logMessages())
        EXPECT_EQ(message.find("frame cost"), std::string::npos) << message;
}

// The mode holds at most one test ped. Making the next lets the first go, which is one release,
// and F2 lets the second go, which makes two.
TEST_F(DevToolsTest, TheTestPedIsLetGoWhenTheNextIsMadeAndWhenTheModeGoesOff) {
    game->tapKey(78);
    game->runFor(2000);
    const auto first = sim::scriptPeds(*game);
    ASSERT_EQ(first.size(), 1u);
    game->tapKey(78);
    game->runFor(2000);
    const auto second = sim::scriptPeds(*game);
    ASSERT_EQ(second.size(), 1u) << "one test ped held at a time";
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(releasedPeds(), 1);

    game->tapKey(113); // F2: the mode goes off
    game->runFrames(2);
    ASSERT_FALSE(rs::processObjects().devToolsEnabled);
    EXPECT_TRUE(sim::scriptPeds(*game).empty());
    EXPECT_EQ(releasedPeds(), 2);
}

TEST_F(DevToolsTest, ATestPedTheGameRemovedIsNotReleased) {
    game->tapKey(78);
    game->runFor(2000);
    ASSERT_EQ(sim::scriptPeds(*game).size(), 1u);
    // The ped vanishes without the plugin being told, so its stored handle is stale when the mode
    // goes off. Releasing it then would act on a ped that is gone.
    ASSERT_TRUE(sim::removeEntityNow(*game, sim::scriptPeds(*game).front()));
    game->tapKey(113);
    game->runFrames(2);
    EXPECT_EQ(releasedPeds(), 0);
    EXPECT_TRUE(game->callsTo(0x4971D2F8162B9674).empty());
}

} // namespace
