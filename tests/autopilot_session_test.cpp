// Whole sessions played by the autopilot with the shipped data folder, judged only by what the
// player saw, what the player did, the plug-in's log and the inventory: from the road to the
// nearest spot, a station, the bucket filled and poured, five batches with their finds paid (a
// pebble is not), the cradle washed out, the bucket fetched again as often as asked, and the
// station removed once the player is more than 250 m away.
#include "sim/core_state.h"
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

struct SessionCase {
    const char* name;
    float fromX, fromY;
    int refills;
    const char* spotBlipAt; // where the station's spot keeps its blip
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.name;
}

const SessionCase sessionCases[] = {
    {"FromTheRoadToValentine", -110.0f, 1530.0f, 0, "-56.5, 1576.2"},
    {"FromTheFieldsBySpotTwoWithARefill", -380.0f, 90.0f, 1, "-417.3, 58.5"},
};

// Sessions are played once per case and kept: every test of a case reads the same session.
const tool::SessionResult& session(const SessionCase& c, std::uint32_t seed = 7) {
    static std::map<std::pair<std::string, std::uint32_t>, tool::SessionResult> played;
    const auto key = std::make_pair(std::string(c.name), seed);
    auto it = played.find(key);
    if (it == played.end()) {
        tool::SessionOptions o;
        o.data = RILLSTONE_PACKAGE_DIR;
        o.seed = seed;
        o.refills = c.refills;
        o.fromX = c.fromX;
        o.fromY = c.fromY;
        it = played.emplace(key, tool::playSession(o)).first;
    }
    return it->second;
}

struct Loot {
    const char* item;
    const char* display;
};
const Loot loot[] = {{"provision_gold_nugget", "Gold Nugget"},
                     {"provision_goldtooth", "Gold Tooth"},
                     {"provision_silvertooth", "Silver Tooth"},
                     {"provision_pebble", "Pebble"}};

const Loot* lootOfId(std::int32_t id) {
    for (const Loot& l : loot)
        if (static_cast<std::int32_t>(sim::joaat(l.item)) == id) return &l;
    return nullptr;
}

const std::string rewardEvent = "RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: ";
const std::string abandoned = "RillstoneManager: gold stand abandoned, cleaning up";
const std::string outOfMaterial =
    "help      The cradle is washed out. Fill the bucket again and pour it into the cradle to keep panning.";

class AutopilotSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(AutopilotSessionTest, PlaysCleanlyToTheEnd) {
    const tool::SessionResult& r = session(GetParam());
    ASSERT_TRUE(r.started) << r.log;
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
    EXPECT_TRUE(r.finished) << "stopped " << r.phase << "\n" << r.seen;
    EXPECT_EQ(count(messages(r.log), abandoned), 1u) << r.log;
    for (const std::string& m : messages(r.log))
        EXPECT_EQ(m.find("Something wrong happened"), std::string::npos) << m;
}

TEST_P(AutopilotSessionTest, WalksToTheNearestSpotAndSetsUpTheStation) {
    const tool::SessionResult& r = session(GetParam());
    const auto s = seen(r);
    const std::size_t offered = indexOf(s, "prompt    Set Up Prospecting Station [INPUT_CONTEXT_X]");
    ASSERT_LT(offered, s.size()) << r.seen;
    EXPECT_EQ(countStarting(s, "blip      \"Prospecting Spot\" appears"), 14u + 13u)
        << "fourteen spots, and thirteen back once the station is gone";
    const std::size_t ready =
        indexOf(s,
                "help      Your prospecting station is ready. Pick up the bucket beside "
                "the gold cradle and carry it to the water.",
                offered);
    ASSERT_LT(ready, s.size()) << r.seen;
    // While the station stands only its own spot keeps its blip.
    const std::size_t pickUp = indexOf(s, "prompt    Bucket: Pick Up [INPUT_CONTEXT_X]", offered);
    ASSERT_LT(pickUp, s.size()) << r.seen;
    std::size_t removed = 0;
    for (std::size_t k = offered; k < pickUp; ++k)
        if (s[k].rfind("blip      \"Prospecting Spot\" removed at ", 0) == 0) {
            ++removed;
            EXPECT_EQ(s[k].find(GetParam().spotBlipAt), std::string::npos)
                << "the station's own spot: " << s[k];
        }
    EXPECT_EQ(removed, 13u) << r.seen;
    EXPECT_LT(indexOf(s, std::string("blip      \"Prospecting Spot\" appears at ") + GetParam().spotBlipAt),
              offered)
        << "the station's spot had its blip from the start";
    const auto m = messages(r.log);
    EXPECT_EQ(countStarting(m, "GoldStandInterface: station creation successfully"), 1u);
}

TEST_P(AutopilotSessionTest, FillsPoursAndSetsDownTheBucketEachRound) {
    const tool::SessionResult& r = session(GetParam());
    const std::size_t rounds = 1 + static_cast<std::size_t>(GetParam().refills);
    const std::vector<std::string> round = {
        "the bucket is in hand",
        "begins WORLD_HUMAN_BUCKET_FILL",
        "ends WORLD_HUMAN_BUCKET_FILL",
        "begins WORLD_HUMAN_BUCKET_POUR_LOW",
        "ends WORLD_HUMAN_BUCKET_POUR_LOW",
        "the bucket is put down",
    };
    std::size_t at = 0;
    for (std::size_t n = 0; n < rounds; ++n)
        for (const std::string& step : round) {
            at = indexOf(r.did, step, at);
            ASSERT_LT(at, r.did.size()) << "round " << n + 1 << ": " << step;
        }
    EXPECT_EQ(count(r.did, "ends WORLD_HUMAN_BUCKET_POUR_LOW"), rounds);
    const auto s = seen(r);
    EXPECT_GE(countStarting(s, "prompt    Bucket: Fill [INPUT_CONTEXT_ACTION]"), rounds) << r.seen;
    EXPECT_GE(countStarting(s, "prompt    Bucket: Pour [INPUT_CONTEXT_ACTION]"), rounds) << r.seen;
}

// Five batches a bucket, each find shown, kept and paid (a pebble is not) with its notification,
// and the cradle washed out once a bucket; the inventory holds exactly what the finds paid.
TEST_P(AutopilotSessionTest, FiveBatchesABucketWithTheirFindsPaid) {
    const tool::SessionResult& r = session(GetParam());
    const std::size_t rounds = 1 + static_cast<std::size_t>(GetParam().refills);
    const auto m = messages(r.log);
    const auto s = seen(r);

    std::map<std::string, std::int32_t> expected;
    std::vector<std::string> feeds;
    std::size_t events = 0;
    for (const std::string& line : m) {
        if (line.rfind(rewardEvent, 0) != 0) continue;
        ++events;
        const Loot* l = lootOfId(std::stoi(line.substr(rewardEvent.size())));
        ASSERT_NE(l, nullptr) << line;
        if (std::string(l->item) == "provision_pebble") continue;
        ++expected[l->item];
        feeds.push_back(std::string("feed      ") + l->display + " (white, Transaction_Positive)");
    }
    EXPECT_EQ(events, 5 * rounds);
    EXPECT_EQ(static_cast<std::size_t>(r.finds), 5 * rounds);
    EXPECT_EQ(countStarting(r.did, "holds up "), 5 * rounds) << "every find shown";
    EXPECT_EQ(r.inventory, expected);
    EXPECT_EQ(count(s, outOfMaterial), rounds);

    // Each paid find's notification, in order.
    std::size_t at = 0;
    for (const std::string& feed : feeds) {
        at = indexOf(s, feed, at);
        ASSERT_LT(at, s.size()) << feed << "\n" << r.seen;
        ++at;
    }
    EXPECT_GT(indexOf(m, abandoned), indexOf(m, "Tutorials: triggered: out_of_material"));
}

TEST_P(AutopilotSessionTest, TheSameSeedPlaysTheSameSession) {
    const tool::SessionResult& once = session(GetParam());
    tool::SessionOptions o;
    o.data = RILLSTONE_PACKAGE_DIR;
    o.refills = GetParam().refills;
    o.fromX = GetParam().fromX;
    o.fromY = GetParam().fromY;
    const tool::SessionResult again = tool::playSession(o);
    EXPECT_EQ(again.seen, once.seen);
    EXPECT_EQ(again.inventory, once.inventory);
    EXPECT_EQ(messages(again.log), messages(once.log));
}

INSTANTIATE_TEST_SUITE_P(Sessions, AutopilotSessionTest, testing::ValuesIn(sessionCases),
                         [](const testing::TestParamInfo<SessionCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(AutopilotSeedTest, AnotherSeedPlaysAtItsOwnPace) {
    const tool::SessionResult& seven = session(sessionCases[0]);
    const tool::SessionResult& eight = session(sessionCases[0], 8);
    EXPECT_TRUE(eight.finished) << eight.phase;
    EXPECT_NE(eight.seen, seven.seen);
}

} // namespace
