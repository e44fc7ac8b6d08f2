// Whole sessions in which the autopilot meets the bandits, through the real pan: the developer
// mode allowed, F2 once the spots show and Z while the first batch is swept. Judged only by the
// log, the player's cash and inventory at the end and what the player saw: a player who
// surrenders, runs after the one who took the goods, shoots him down and loots him gets back
// every cent and the nugget; one who draws, shoots them all down and loots them gets nothing
// back, as nothing was taken; either pans on until the cradle is washed out and walks away.
#include "sim/core_state.h"
#include "support/game_fixture.h"
#include "support/session_text.h"
#include "tools/play_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

using Robbery = tool::SessionOptions::Robbery;

struct RobberyCase {
    const char* name;
    Robbery choice;
    std::vector<std::string> robberyLog; // every robbery line, in order
};

void PrintTo(const RobberyCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::int32_t purseCents = 1999;
const std::string nugget = std::to_string(static_cast<std::int32_t>(sim::joaat("provision_gold_nugget")));

const RobberyCase robberyCases[] = {
    {"SurrenderThenLootTheLeader",
     Robbery::Surrender,
     {"RobberyInteraction: initiated. creating enemies", "RobberyInteraction: enemies created",
      "RobberyInteraction: waiting for player to put down the gold pan",
      "RobberyInteraction: waiting for player to surrender", "RobberyInteraction: player surrendered",
      "RobPlayerTask: money robbed: 1.000000", "item removed from inventory: " + nugget + ", count: 1",
      "RobPlayerTask: item robbed: " + nugget, "RobberyInteraction: combat has ended",
      "RobberyInteraction: bandit laeders looted, terminating", "RobberyInteraction: clean up finished"}},
    {"FightThenLootThem",
     Robbery::Fight,
     {"RobberyInteraction: initiated. creating enemies", "RobberyInteraction: enemies created",
      "RobberyInteraction: waiting for player to put down the gold pan",
      "RobberyInteraction: waiting for player to surrender",
      "RobberyInteraction: player did not surrender, attacking", "RobberyInteraction: combat has ended",
      "RobberyInteraction: bandit laeders looted, terminating", "RobberyInteraction: clean up finished"}},
};

// Played once per case in a data folder with the developer mode allowed, and kept.
const tool::SessionResult& session(const RobberyCase& c) {
    static std::map<std::string, tool::SessionResult> played;
    auto it = played.find(c.name);
    if (it == played.end()) {
        testing_support::GameFolder folder;
        folder.copyPackage();
        folder.write("Settings.ini", "DevTools=1\nBlipsMode=1\n");
        tool::SessionOptions o;
        o.data = folder.dataDir().string();
        o.robbery = c.choice;
        o.cashCents = purseCents;
        o.nuggets = 1;
        it = played.emplace(c.name, tool::playSession(o)).first;
    }
    return it->second;
}

// Gold nuggets the session's finds paid.
std::int32_t nuggetsFound(const tool::SessionResult& r) {
    const std::string event = "RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: ";
    std::int32_t n = 0;
    for (const std::string& m : messages(r.log))
        if (m.rfind(event, 0) == 0 && m.substr(event.size()) == nugget) ++n;
    return n;
}

const std::string robber = "G_M_M_UniCriminals_01";
const std::string outOfMaterial =
    "help      The cradle is washed out. Fill the bucket again and pour it into the cradle to keep panning.";

class AutopilotRobberyTest : public testing::TestWithParam<RobberyCase> {};

TEST_P(AutopilotRobberyTest, MeetsOneHoldUpAndPlaysCleanlyToTheEnd) {
    const tool::SessionResult& r = session(GetParam());
    ASSERT_TRUE(r.started) << r.log;
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
    EXPECT_TRUE(r.finished) << "stopped " << r.phase << "\n" << r.seen;
    EXPECT_EQ(r.holdUps, 1);
    const auto m = messages(r.log);
    EXPECT_EQ(count(m, "RillstoneManager: gold stand abandoned, cleaning up"), 1u) << r.log;
    for (const std::string& line : m)
        EXPECT_EQ(line.find("Something wrong happened"), std::string::npos) << line;
    const auto s = seen(r);
    EXPECT_LT(indexOf(s, "message   Debug tools ON"), indexOf(s, "message   robbery started")) << r.seen;
}

TEST_P(AutopilotRobberyTest, TheRobberyRunsItsCourse) {
    const tool::SessionResult& r = session(GetParam());
    std::vector<std::string> robbery;
    for (const std::string& m : messages(r.log))
        if (m.rfind("Robbery", 0) == 0 || m.rfind("RobPlayerTask", 0) == 0 || m.rfind("item ", 0) == 0)
            robbery.push_back(m);
    EXPECT_EQ(robbery, GetParam().robberyLog);
}

// The robbery came in the first batch, with the pan in the player's hand, and the player went
// back to the pan for the rest of the cradle: four more batches, each with its find.
TEST_P(AutopilotRobberyTest, TheRobberyComesWhilePanningAndThePanningGoesOn) {
    const tool::SessionResult& r = session(GetParam());
    const auto s = seen(r);
    const std::size_t inHand = indexOf(s, "player    takes p_cs_miningpan01x in hand");
    const std::size_t started = indexOf(s, "message   robbery started");
    ASSERT_LT(started, s.size()) << r.seen;
    EXPECT_LT(inHand, started);
    EXPECT_EQ(countStarting(s, "player    holds up "), countStarting(s, "player    holds up ", started))
        << "no find before the robbery";
    const std::size_t looted = indexOf(s, "player    loots " + robber);
    ASSERT_LT(looted, s.size()) << r.seen;
    EXPECT_EQ(countStarting(s, "player    holds up ", looted), 4u) << r.seen;
    EXPECT_EQ(r.finds, 4);
    EXPECT_EQ(count(s, outOfMaterial), 1u);
    EXPECT_LT(looted, indexOf(s, outOfMaterial));
}

TEST(AutopilotRobberyOutcomeTest, SurrenderingAndLootingTheLeaderGivesBackEveryCentAndTheNugget) {
    const tool::SessionResult& r = session(robberyCases[0]);
    EXPECT_EQ(r.cashCents, purseCents);
    EXPECT_EQ(r.inventory.at("provision_gold_nugget"), 1 + nuggetsFound(r));

    const auto s = seen(r);
    const std::size_t prompt = indexOf(s, "prompt    Surrender [INPUT_CONTEXT_B]");
    const std::size_t taken = indexOf(s, "feed      -$1.00 (red)", prompt);
    const std::size_t nuggetTaken = indexOf(s, "inventory -1 Gold Nugget, now 0", taken);
    const std::size_t shot = indexOf(s, "player    strikes down " + robber, nuggetTaken);
    const std::size_t looted = indexOf(s, "player    loots " + robber, shot);
    const std::size_t back = indexOf(s, "feed      +$1.00 (gain colour)", looted);
    const std::size_t nuggetBack = indexOf(s, "inventory +1 Gold Nugget, now 1", back);
    EXPECT_LT(indexOf(s, "prompt    Surrender [INPUT_CONTEXT_B] gone", prompt), taken);
    EXPECT_LT(nuggetBack, s.size()) << r.seen;
    // Only the one who took the goods is shot down and looted.
    EXPECT_EQ(countStarting(s, "player    strikes down "), 1u);
    EXPECT_EQ(countStarting(s, "player    loots "), 1u);
    EXPECT_EQ(countStarting(s, "player    kills "), 0u);
    EXPECT_EQ(countStarting(s, "feed      -$"), 1u);
    EXPECT_EQ(countStarting(s, "feed      +$"), 1u);
}

TEST(AutopilotRobberyOutcomeTest, FightingThemOffKeepsEverythingAndTheirLootGivesNothing) {
    const tool::SessionResult& r = session(robberyCases[1]);
    EXPECT_EQ(r.cashCents, purseCents);
    EXPECT_EQ(r.inventory.at("provision_gold_nugget"), 1 + nuggetsFound(r));

    const auto s = seen(r);
    const std::size_t drawn = indexOf(s, "player    draws WEAPON_REVOLVER_CATTLEMAN");
    ASSERT_LT(drawn, s.size()) << r.seen;
    EXPECT_LT(indexOf(s, "message   robbery started"), drawn);
    EXPECT_EQ(countStarting(s, "player    strikes down " + robber, drawn), 3u) << r.seen;
    EXPECT_EQ(countStarting(s, "player    loots " + robber), 3u) << r.seen;
    EXPECT_EQ(countStarting(s, "player    kills "), 0u);
    // Nothing taken, nothing given back: no money line, no nugget leaving or coming.
    EXPECT_EQ(countStarting(s, "feed      -$"), 0u) << r.seen;
    EXPECT_EQ(countStarting(s, "feed      +$"), 0u) << r.seen;
    EXPECT_EQ(countStarting(s, "inventory -"), 0u) << r.seen;
    std::size_t lastLoot = indexOf(s, "player    loots " + robber);
    for (std::size_t k = lastLoot; k < s.size(); k = indexOf(s, "player    loots " + robber, k + 1))
        lastLoot = k;
    const std::size_t nextFind = indexStarting(s, "player    holds up ", lastLoot);
    for (std::size_t k = lastLoot; k < nextFind; ++k)
        EXPECT_NE(s[k].rfind("feed      ", 0), 0u) << "a feed line from the loot: " << s[k];
}

INSTANTIATE_TEST_SUITE_P(Sessions, AutopilotRobberyTest, testing::ValuesIn(robberyCases),
                         [](const testing::TestParamInfo<RobberyCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
