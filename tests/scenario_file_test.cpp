// The scenario format: what each good line means and what each bad line is told.
#include "sim/scenario_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Kind = sim::ScenarioStep::Kind;
using Seen = sim::ScenarioStep::Seen;

// A step in words, only the fields its kind uses.
std::string describe(const sim::ScenarioStep& s) {
    // The snprintf calls below are bounded by sizeof buf, so a description longer than 255
    // characters is cut short and would not match its full expected text.
    char buf[256];
    // The slot a number sits in depends on the kind. A heading is n[3] for place, n[2] for place
    // ground and n[0] for place spot, because the coordinates before it differ in number.
    const float* n = s.numbers;
    // Indexed by the integer value of s.seen, so the words must stand in the order of the values
    // of Seen. A value added in the middle of the enum without a word here would shift the names
    // after it.
    const char* seen[] = {"log", "help", "message", "feed", "did", "seen", "prompt", "item", "cash"};
    // The same rule holds for the prompt states. This table is read only when s.seen is
    // Seen::Prompt; the other expectations print a dash in that place.
    const char* prompt[] = {"shown", "enabled", "disabled", "hidden"};
    // buf is filled nowhere but in these cases, so a new Kind needs a case of its own before a
    // table can describe it.
    switch (s.kind) {
    case Kind::Place:
        std::snprintf(buf, sizeof buf, "place %g %g %g heading %g", n[0], n[1], n[2], n[3]);
        break;
    // No height is printed, since the line gives just X and Y: "place ground -58.5 1874.6 90" puts
    // 90 in n[2], where an exact place has its Z.
    case Kind::PlaceOnGround:
        std::snprintf(buf, sizeof buf, "ground %g %g heading %g", n[0], n[1], n[2]);
        break;
    case Kind::PlaceAtSpot:
        std::snprintf(buf, sizeof buf, "spot %d heading %g", s.count, n[0]);
        break;
    // ms is a time limit here. It is 0 when the line has no "within", and the speed in n[2] is 1.4
    // when the line has no "at".
    case Kind::WalkTo:
        std::snprintf(buf, sizeof buf, "walk to %g %g at %g within %u", n[0], n[1], n[2], s.ms);
        break;
    case Kind::WalkToWater:
        std::snprintf(buf, sizeof buf, "walk to water at %g within %u", n[2], s.ms);
        break;
    // Here ms is how long to walk, not a limit on arriving, and the speed is in n[1] because a
    // single heading comes before it.
    case Kind::WalkTowards:
        std::snprintf(buf, sizeof buf, "walk towards %g at %g for %u", n[0], n[1], s.ms);
        break;
    case Kind::Face:
        std::snprintf(buf, sizeof buf, "face %g", n[0]);
        break;
    case Kind::Press:
    case Kind::Release:
        std::snprintf(buf, sizeof buf, "%s %s", s.kind == Kind::Press ? "press" : "release", s.name.c_str());
        break;
    // A length of 0 stands for holding until a release step. The parser refuses a written 0, as
    // the HoldZero case shows, so the value comes from leaving the time out.
    case Kind::Hold:
        std::snprintf(buf, sizeof buf, "hold %s %u", s.name.c_str(), s.ms);
        break;
    case Kind::Equip:
        std::snprintf(buf, sizeof buf, "equip %s", s.name.c_str());
        break;
    case Kind::Holster:
        std::snprintf(buf, sizeof buf, "holster");
        break;
    case Kind::WaitMs:
        std::snprintf(buf, sizeof buf, "wait %u ms", s.ms);
        break;
    // Frames are kept in count and milliseconds in ms, so the two waits do not share a field. The
    // plural is fixed: "wait 1 frame" is described as "wait 1 frames".
    case Kind::WaitFrames:
        std::snprintf(buf, sizeof buf, "wait %d frames", s.count);
        break;
    // Printed as two hex digits however the key was written: 65 gives 0x41 and a small z gives
    // 0x5A, the code of capital Z. The cast is there because %X takes an unsigned argument.
    case Kind::Key:
        std::snprintf(buf, sizeof buf, "key 0x%02X", static_cast<unsigned>(s.count));
        break;
    case Kind::Event:
        std::snprintf(buf, sizeof buf, "event %s = %s", s.name.c_str(), s.text.c_str());
        break;
    case Kind::SetCash:
        std::snprintf(buf, sizeof buf, "cash %d cents", s.count);
        break;
    case Kind::TakePan:
    case Kind::PutPanDown:
        std::snprintf(buf, sizeof buf, "pan %s", s.kind == Kind::TakePan ? "take" : "down");
        break;
    case Kind::LootPed:
        std::snprintf(buf, sizeof buf, "loot ped %d", s.count);
        break;
    case Kind::RemovePed:
        std::snprintf(buf, sizeof buf, "remove ped %d", s.count);
        break;
    case Kind::RemovePan:
        std::snprintf(buf, sizeof buf, "remove pan");
        break;
    case Kind::RemoveStation:
        std::snprintf(buf, sizeof buf, "remove station");
        break;
    case Kind::Fault:
        std::snprintf(buf, sizeof buf, "fault [%s] %d times", s.text.c_str(), s.count);
        break;
    case Kind::Setting:
        std::snprintf(buf, sizeof buf, "Settings.ini %s=%s", s.name.c_str(), s.text.c_str());
        break;
    case Kind::Seed:
        std::snprintf(buf, sizeof buf, "seed %d", s.count);
        break;
    case Kind::Spot:
        std::snprintf(buf, sizeof buf, "spot %d %s", s.count, s.text.c_str());
        break;
    case Kind::KnockDown:
        std::snprintf(buf, sizeof buf, "knock down %u", s.ms);
        break;
    case Kind::BlockingArea:
        std::snprintf(buf, sizeof buf, "blocking area %g %g %g size %g", n[0], n[1], n[2], n[3]);
        break;
    case Kind::Campfire:
        std::snprintf(buf, sizeof buf, "campfire %g %g", n[0], n[1]);
        break;
    // Expectations print their fields whatever was expected, so a field the line does not use must
    // still have its empty value: no text gives [], no name gives two spaces in a row, no count
    // gives 0. The time comes from withinMs, not from the ms that walks use for their limit.
    case Kind::Expect:
        std::snprintf(buf, sizeof buf, "expect%s %s [%s] %s %d %s within %u", s.negated ? " no" : "",
                      seen[static_cast<int>(s.seen)], s.text.c_str(), s.name.c_str(), s.count,
                      s.seen == Seen::Prompt ? prompt[static_cast<int>(s.prompt)] : "-", s.withinMs);
        break;
    }
    return buf;
}

// One row type for both suites: the good lines put a description in expected, the bad lines a
// message. The pointers refer to string literals, so rows can be copied freely.
struct LineCase {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters, digits and underscores; GoogleTest rejects others.
    const char* name;
    const char* line;
    const char* expected; // the step described, or the problem
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside LineCase.
// Without it a failing case would be printed as the raw bytes of three pointers.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.line;
}

// Empty, yet needed: the parameter tables are tied to a fixture class, and two classes keep the
// good rows from being run by the test for bad ones.
class GoodLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(GoodLineTest, MeansWhatItSays) {
    // A new step for each row, so no field can be left over from an earlier line and hide a
    // default that was not set.
    sim::ScenarioStep step;
    // An empty string is how the parser says the line was good. ASSERT ends the test on a problem,
    // before a step that failed to parse is described.
    ASSERT_EQ(sim::parseScenarioStep(GetParam().line, step), "");
    EXPECT_EQ(describe(step), GetParam().expected);
}

// Several rows write a kind with and without its optional parts, which fixes the defaults: heading
// 0, speed 1.4, one fault, milliseconds for a bare wait. Others fix how a line is split: tabs and
// repeated spaces separate words, and # starts a comment unless it stands in quotes, where spaces
// are kept as written. Numbers are compared as %g prints them, so expect them without trailing
// zeros.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(
        LineCase{"PlaceExactly", "place -56.5 1574.6 113", "place -56.5 1574.6 113 heading 0"},
        LineCase{"PlaceWithHeading", "place 1 2 3 270", "place 1 2 3 heading 270"},
        LineCase{"PlaceOnGround", "place ground -58.5 1874.6 90", "ground -58.5 1874.6 heading 90"},
        LineCase{"PlaceAtSpot", "place spot 14", "spot 14 heading 0"},
        LineCase{"SpotMoved", "spot 10 -40 1500 100.5 90 -42 1500 99.8",
                 "spot 10 -40,1500,100.5,90,-42,1500,99.8"},
        LineCase{"SpotRemoved", "spot 3 none", "spot 3 none"},
        LineCase{"WalkToAtWalkingPace", "walk to -58.5 1574.6", "walk to -58.5 1574.6 at 1.4 within 0"},
        LineCase{"WalkToFastWithTime", "walk to 0 0 at 5 within 9000", "walk to 0 0 at 5 within 9000"},
        LineCase{"WalkToWater", "walk to water", "walk to water at 1.4 within 0"},
        LineCase{"WalkToWaterFast", "walk to water at 3 within 20000", "walk to water at 3 within 20000"},
        LineCase{"WalkTowards", "walk towards 180 for 2500 at 3", "walk towards 180 at 3 for 2500"},
        LineCase{"Face", "face -90", "face -90"},
        LineCase{"Campfire", "campfire -55.5 1578.5", "campfire -55.5 1578.5"},
        LineCase{"KnockDown", "knock down 1500", "knock down 1500"},
        LineCase{"BlockingArea", "blocking area -56 1578 113 2", "blocking area -56 1578 113 size 2"},
        LineCase{"Press", "press INPUT_CONTEXT_X", "press INPUT_CONTEXT_X"},
        LineCase{"HoldUntilReleased", "hold INPUT_CONTEXT_Y", "hold INPUT_CONTEXT_Y 0"},
        LineCase{"HoldForATime", "hold INPUT_CONTEXT_Y 1500", "hold INPUT_CONTEXT_Y 1500"},
        LineCase{"Release", "release INPUT_CONTEXT_Y", "release INPUT_CONTEXT_Y"},
        LineCase{"Equip", "equip WEAPON_REVOLVER_CATTLEMAN", "equip WEAPON_REVOLVER_CATTLEMAN"},
        LineCase{"EquipNothing", "equip nothing", "holster"}, LineCase{"WaitMs", "wait 500", "wait 500 ms"},
        LineCase{"WaitMsSaidSo", "wait 500 ms", "wait 500 ms"},
        LineCase{"WaitFrames", "wait 3 frames", "wait 3 frames"},
        LineCase{"WaitOneFrame", "wait 1 frame", "wait 1 frames"},
        LineCase{"KeyFunction", "key F9", "key 0x78"}, LineCase{"KeyLetterAnyCase", "key z", "key 0x5A"},
        LineCase{"KeyNamed", "key escape", "key 0x1B"}, LineCase{"KeyCode", "key 65", "key 0x41"},
        LineCase{"EventNumber", "event RILLSTONE_CREATE_STATION 10", "event RILLSTONE_CREATE_STATION = 10"},
        LineCase{"EventName", "event RILLSTONE_REWARD_FOUND provision_gold_nugget",
                 "event RILLSTONE_REWARD_FOUND = provision_gold_nugget"},
        LineCase{"SetCash", "cash $50", "cash 5000 cents"}, LineCase{"TakePan", "pan take", "pan take"},
        LineCase{"PutPanDown", "pan down", "pan down"}, LineCase{"LootPed", "loot ped 1", "loot ped 1"},
        LineCase{"RemovePed", "remove ped 2", "remove ped 2"},
        LineCase{"RemovePan", "remove pan", "remove pan"},
        LineCase{"RemoveStation", "remove station", "remove station"},
        LineCase{"FaultOnce", "fault \"model never loads\"", "fault [model never loads] 1 times"},
        LineCase{"FaultTimes", "fault \"zero ped\" 3", "fault [zero ped] 3 times"},
        LineCase{"SetSetting", "set DevTools 1", "Settings.ini DevTools=1"},
        LineCase{"Seed", "seed 21", "seed 21"},
        LineCase{"ExpectSeen", "expect seen \"prompt    Bucket: Pick Up\" within 3000",
                 "expect seen [prompt    Bucket: Pick Up]  0 - within 3000"},
        LineCase{"ExpectNoSeen", "expect no seen \"Surrender\"", "expect no seen [Surrender]  0 - within 0"},
        LineCase{"ExpectLog", "expect log \"station creation successfully\"",
                 "expect log [station creation successfully]  0 - within 0"},
        LineCase{"ExpectLogWithin", "expect log \"took: \" within 30000",
                 "expect log [took: ]  0 - within 30000"},
        LineCase{"ExpectNoLog", "expect no log \"Something wrong\"",
                 "expect no log [Something wrong]  0 - within 0"},
        LineCase{"QuotesEscaped", R"(expect help "a \"quoted\" word \\ here")",
                 "expect help [a \"quoted\" word \\ here]  0 - within 0"},
        LineCase{"HashInsideQuotes", "expect message \"#1 spot\" # a comment",
                 "expect message [#1 spot]  0 - within 0"},
        LineCase{"ExpectFeed", "expect feed \"Gold Nugget\"", "expect feed [Gold Nugget]  0 - within 0"},
        LineCase{"ExpectDid", "expect did \"picks up the bucket\" within 4000",
                 "expect did [picks up the bucket]  0 - within 4000"},
        LineCase{"ExpectPromptShown", "expect prompt \"Set up\" shown",
                 "expect prompt [Set up]  0 shown within 0"},
        LineCase{"ExpectPromptHidden", "expect prompt \"Pan\" hidden within 100",
                 "expect prompt [Pan]  0 hidden within 100"},
        LineCase{"ExpectItem", "expect item provision_gold_nugget 2",
                 "expect item [] provision_gold_nugget 2 - within 0"},
        LineCase{"ExpectCashDollars", "expect cash $12.5", "expect cash []  1250 - within 0"},
        LineCase{"ExpectCashWhole", "expect cash 3 within 10", "expect cash []  300 - within 10"},
        LineCase{"TabsAndTrailingComment", "\twait\t20   # settle", "wait 20 ms"}),
    [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

// A row passes when the line is refused with exactly the message in expected. No row has an empty
// one, as that would mean the line was accepted.
class BadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(BadLineTest, IsToldWhatIsWrong) {
    sim::ScenarioStep step;
    // The whole message is compared, including the usage hint after the colon. Rewording a hint,
    // or adding an action to the list of names, therefore means changing the rows that quote it.
    EXPECT_EQ(sim::parseScenarioStep(GetParam().line, step), GetParam().expected);
}

// Many messages say first what is wrong, then how the action is written, and quote the wrong word:
// in "spot 15 1 2 3 x 5 6 7" it is the x in the heading's place. Spare words are reported once the
// action has taken its own: place uses four numbers of "1 2 3 4 5" and complains of '5'. Several
// rows sit just outside a limit, such as 0 where counting starts at 1 and F25 where the keys end
// at F24.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        LineCase{"UnknownAction", "jump 3",
                 "unknown action 'jump' (seed, set, spot, place, walk, face, press, hold, release, equip, "
                 "wait, key, event, cash, pan, loot, remove, fault, knock, campfire, blocking, expect)"},
        LineCase{"RemoveWithoutPed", "remove 1",
                 "missing 'ped', 'pan' or 'station': remove ped N (the Nth ped the plug-in made, 1 the "
                 "first), remove pan or remove station"},
        LineCase{"RemovePedZero", "remove ped 0",
                 "peds count from 1: remove ped N (the Nth ped the plug-in made, 1 the first), remove pan or "
                 "remove station"},
        LineCase{"FaultUnquoted", "fault zero",
                 "the text goes in quotes: fault \"NAME\" [N], the next N (1) opportunities of a host fault"},
        LineCase{
            "FaultNever", "fault \"zero ped\" 0",
            "a fault that never strikes: fault \"NAME\" [N], the next N (1) opportunities of a host fault"},
        LineCase{"QuotedAction", "\"place\" 1 2 3", "an action starts with its name, not a quoted text"},
        LineCase{
            "PlaceTooFewNumbers", "place 1 2",
            "missing a number: place X Y Z [HEADING], place ground X Y [HEADING] or place spot N [HEADING]"},
        LineCase{"PlaceNotANumber", "place 1 2 up",
                 "'up' is not a number: place X Y Z [HEADING], place ground X Y [HEADING] or place spot N "
                 "[HEADING]"},
        LineCase{"PlaceTooMany", "place 1 2 3 4 5", "unexpected '5' after place"},
        LineCase{"SpotZero", "place spot 0", "spots count from 1: place spot N [HEADING]"},
        LineCase{"SpotLineTooShort", "spot 15 1 2 3",
                 "missing a number: spot N X Y Z HEADING BUCKETX BUCKETY BUCKETZ, or spot N none"},
        LineCase{"SpotLineNotANumber", "spot 15 1 2 3 x 5 6 7",
                 "'x' is not a number: spot N X Y Z HEADING BUCKETX BUCKETY BUCKETZ, or spot N none"},
        LineCase{"WalkWithoutWhere", "walk 90",
                 "walk to X Y [at SPEED] [within MS], walk to water [at SPEED] [within MS], or walk towards "
                 "HEADING for MS [at SPEED]"},
        LineCase{"WalkToOneNumber", "walk to 1", "missing a number: walk to X Y [at SPEED] [within MS]"},
        LineCase{"WalkTowardsWithoutTime", "walk towards 90",
                 "missing 'for MS': walk towards HEADING for MS [at SPEED]"},
        LineCase{"WalkTooFast", "walk to 0 0 at 50",
                 "a speed is 0 to 20 m/s: walk to X Y [at SPEED] [within MS]"},
        LineCase{"WalkNegativeTime", "walk towards 0 for -5",
                 "'-5' is not a whole number: walk towards HEADING for MS [at SPEED]"},
        LineCase{"ControlWithoutPrefix", "press CONTEXT_X",
                 "'CONTEXT_X' is not a control: controls are named INPUT_..., as press INPUT_NAME"},
        LineCase{"ControlMissing", "release", "missing a name: release INPUT_NAME"},
        LineCase{"HoldZero", "hold INPUT_CONTEXT_X 0",
                 "hold for 0 ms: leave the time out to hold until released"},
        LineCase{"PressWithTime", "press INPUT_CONTEXT_X 200", "unexpected '200' after press"},
        LineCase{"EquipQuoted", "equip \"WEAPON_LASSO\"",
                 "'WEAPON_LASSO' is not a name (letters, digits, _): equip WEAPON_NAME or equip nothing"},
        LineCase{"WaitInSeconds", "wait 3 seconds", "unexpected 'seconds' after wait"},
        LineCase{"WaitFraction", "wait 1.5", "'1.5' is not a whole number: wait MS [ms] or wait N frames"},
        LineCase{"KeyUnknown", "key F25", "'F25' is not a key name (F1-F24, A-Z, 0-9, ...)"},
        LineCase{"KeyMissing", "key", "missing the key: key NAME (F1-F24, A-Z, 0-9, ...)"},
        LineCase{"EventWithoutValue", "event RILLSTONE_CREATE_STATION",
                 "missing the event's value: event NAME VALUE"},
        LineCase{"CashNegative", "cash -5", "cash AMOUNT, the player's purse in dollars as 12.50 or $12.50"},
        LineCase{"WalkToWaterTooFast", "walk to water at 30",
                 "a speed is 0 to 20 m/s: walk to water [at SPEED] [within MS]"},
        LineCase{"WalkToWaterSomewhere", "walk to water 3 4", "unexpected '3' after walk"},
        LineCase{"LootWhat", "loot 1",
                 "missing 'ped': loot ped N, the Nth ped the plug-in made (1 the first)"},
        LineCase{"LootPedZero", "loot ped 0",
                 "peds count from 1: loot ped N, the Nth ped the plug-in made (1 the first)"},
        LineCase{"SetWithoutValue", "set DevTools",
                 "missing the value: set KEY VALUE, a line of Settings.ini"},
        LineCase{"SetQuotedKey", "set \"Dev Tools\" 1",
                 "'Dev Tools' is not a name (letters, digits, _): set KEY VALUE, a line of Settings.ini"},
        LineCase{"SeedNegative", "seed -1", "'-1' is not a whole number: seed N"},
        LineCase{"PanWhat", "pan up", "pan take (the station's pan into the player's hand) or pan down"},
        LineCase{"ExpectNothing", "expect",
                 "expect what? expect [no] log|help|message|feed|did|seen \"TEXT\", expect prompt \"LABEL\" "
                 "shown|enabled|disabled|hidden, expect item NAME COUNT, expect cash AMOUNT"},
        LineCase{"ExpectUnknown", "expect smoke \"x\"",
                 "expect what? 'smoke' is none of expect [no] log|help|message|feed|did|seen \"TEXT\", "
                 "expect prompt "
                 "\"LABEL\" shown|enabled|disabled|hidden, expect item NAME COUNT, expect cash AMOUNT"},
        LineCase{"ExpectTextUnquoted", "expect help Pick up",
                 "the text goes in quotes: expect [no] help \"TEXT\" [within MS]"},
        LineCase{"ExpectEmptyText", "expect log \"\"",
                 "an empty text matches anything: expect [no] log \"TEXT\" [within MS]"},
        LineCase{"UnclosedQuote", "expect log \"station", "a quoted text without its closing quote"},
        LineCase{"NoSpaceAfterQuote", "expect log \"a\"b", "no space after the quoted text \"a\""},
        LineCase{
            "PromptWithoutState", "expect prompt \"Set up\"",
            "missing the prompt's state: expect prompt \"LABEL\" shown|enabled|disabled|hidden [within MS]"},
        LineCase{
            "NoPrompt", "expect no prompt \"Set up\" shown",
            "'expect no prompt' has no meaning: expect [no] log|help|message|feed|did|seen \"TEXT\", expect "
            "prompt \"LABEL\" shown|enabled|disabled|hidden, expect item NAME COUNT, expect cash AMOUNT"},
        LineCase{"ItemWithoutCount", "expect item provision_gold_nugget",
                 "missing a whole number: expect item ITEM_NAME COUNT [within MS]"},
        LineCase{"CashThreeDecimals", "expect cash 12.345",
                 "expect cash AMOUNT [within MS], an amount in dollars as 12.50 or $12.50"},
        LineCase{"WithinWithoutTime", "expect log \"x\" within", "missing a whole number: within MS"},
        LineCase{"WithinOnAnAction", "wait 20 within 100", "unexpected 'within' after wait"}),
    [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

TEST(ScenarioFileTest, NamesTheFileAndLineOfEveryBadLineAndKeepsTheGoodOnes) {
    const std::string text = "\xEF\xBB\xBF# a comment\n"
                             "\n"
                             "place spot 10\r\n"
                             "   # indented comment\n"
                             "jump\n"
                             "wait 20\n"
                             "expect log \"x\" within soon\n"
                             "wait 1 frame"; // no line end at the end
    sim::Scenario scenario;
    // The problems come back as a list and the good steps go into scenario, so one bad line does
    // not stop the reading of those after it.
    const auto problems = sim::parseScenario(text, "docs/scenarios/t.txt", scenario);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(
        problems[0],
        "docs/scenarios/t.txt:5: unknown action 'jump' (seed, set, spot, place, walk, face, press, hold, "
        "release, equip, wait, key, event, cash, pan, loot, remove, fault, knock, campfire, blocking, "
        "expect)");
    EXPECT_EQ(problems[1], "docs/scenarios/t.txt:7: 'soon' is not a whole number: within MS");
    ASSERT_EQ(scenario.steps.size(), 3u);
    EXPECT_EQ(scenario.steps[0].line, 3);
    // The line was written with \r\n, so an exact match shows that the carriage return is not kept
    // in source.
    EXPECT_EQ(scenario.steps[0].source, "place spot 10");
    EXPECT_EQ(scenario.steps[1].line, 6);
    EXPECT_EQ(scenario.steps[2].line, 8);
    // The kind tells that the last line was read to its end: without the word "frame" it would be
    // a WaitMs step.
    EXPECT_EQ(scenario.steps[2].kind, Kind::WaitFrames);
}

// The plug-in reads its settings and draws its first find in the first frame: a seed or setting
// after anything else would come too late.
TEST(ScenarioFileTest, SeedAndSettingsComeFirst) {
    sim::Scenario scenario;
    const auto problems = sim::parseScenario("# comment\nset DevTools 1\nseed 3\nset BlipsMode 2\n"
                                             "wait 20\nseed 4\nset DevTools 0\n",
                                             "t.txt", scenario);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "t.txt:6: seed goes before every other action: the plug-in reads its settings "
                           "and draws its first find as it starts");
    EXPECT_EQ(problems[1], "t.txt:7: set goes before every other action: the plug-in reads its settings "
                           "and draws its first find as it starts");
    // The late lines are left out of the steps as well as reported: set, seed, set and wait
    // remain.
    ASSERT_EQ(scenario.steps.size(), 4u);
    EXPECT_EQ(scenario.steps[2].kind, Kind::Setting);
    EXPECT_EQ(scenario.steps[3].kind, Kind::WaitMs);
}

TEST(ScenarioFileTest, AFileThatCannotBeReadIsOneProblem) {
    sim::Scenario scenario;
    // A failure to open the file is returned in the same list that parsing problems use, so a
    // caller has one result to check.
    const auto problems = sim::loadScenario("/nonexistent/scenario.txt", scenario);
    ASSERT_EQ(problems.size(), 1u);
    // No line number follows the path, since no line was read.
    EXPECT_EQ(problems[0], "/nonexistent/scenario.txt: cannot be read");
}

} // namespace
