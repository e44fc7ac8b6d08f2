// The activity manager in the simulated game: building the station on its event, the spot
// blips, paying out finds, and removing an abandoned station.
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "data/dict_data_file.h"
#include "facade/world.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/event_state.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/screen_state.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <set>

namespace {

// Tells the blips of the spots from others on the map, such as those that belong to a built
// station.
constexpr std::uint32_t spotBlipStyle = 0xB04092F8;
using rs::makePosition;

// Drives the manager from outside: a test posts script events or moves the player, runs frames,
// and reads the outcome from the log and the simulated state.
class ManagerTest : public testing_support::GameTest {
  protected:
    // The package is copied first, so that the files written next replace the shipped ones. The
    // empty tutorial flags make each tutorial count as not yet seen.
    void start(const std::string& settings = "DevTools=0\nBlipsMode=1\n") {
        folder.copyPackage();
        folder.write("Settings.ini", settings);
        folder.write("TutorialFlags.dat", "");
        startGame();
        ASSERT_FALSE(game->scriptFinished());
    }

    // The event carries the hash of its name as the sender and one number as its value: a spot id
    // or an item hash.
    void post(const char* name, std::uint32_t value) {
        game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"), sim::joaat(name),
                                                value);
    }

    void placePlayer(const Position& p) { game->state<sim::EntityState>().placePlayer(p, 0.0f); }

    // The result of the lookup is used unchecked, so the id must be in the table and the game must
    // have been started.
    Position spotPosition(std::int32_t id) { return rs::findGoldStandLocation(id)->standPosition; }

    // The ids of the spots that have a blip on the map now.
    std::set<std::int32_t> spotsWithBlips() {
        // Filtering by style keeps a station's own blips, which may stand close to the spot, from
        // counting as the spot's.
        std::set<std::int32_t> out;
        const auto& map = game->state<sim::MapState>();
        for (const std::int32_t id : rs::goldStandLocationIds())
            for (const auto* blip : map.blipsNear(spotPosition(id)))
                if (blip->style == spotBlipStyle) out.insert(id);
        return out;
    }

    // Stays true after the first station, because the log only grows. Tests that wait for a second
    // build count the message instead.
    bool stationBuilt() { return logHas("GoldStandInterface: station creation successfully"); }

    std::set<std::int32_t> allSpots() {
        const auto& ids = rs::goldStandLocationIds();
        return {ids.begin(), ids.end()};
    }
};

TEST_F(ManagerTest, CreateStationEventBuildsItAtTheSpotOneFrameLater) {
    start();
    // The player has to stand near the spot, or the manager would clean the new station up as
    // abandoned.
    placePlayer(spotPosition(5));
    game->runFrames(2);
    EXPECT_EQ(spotsWithBlips(), allSpots());

    // Taken before the event is posted, so the read can be pinned to exactly one frame later.
    const std::uint32_t postedFrame = game->frameNumber();
    post("RILLSTONE_CREATE_STATION", 5);
    ASSERT_TRUE(game->runUntil([&] { return stationBuilt(); }, 20000));
    EXPECT_TRUE(logHas("RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: 5"));

    // Read in the next frame's update.
    const auto reads = game->callsTo(0x57EC5FA4D4D6AFCA);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front()->frame, postedFrame + 1);

    // Faded out, 700 ms, the rebuild (1000 ms and the station's own waits), 700 ms, faded in.
    game->runFrames(2);
    const auto& transitions = game->state<sim::Transitions>().made;
    ASSERT_EQ(transitions.size(), 2u);
    EXPECT_TRUE(transitions[0].fadeOut);
    EXPECT_FALSE(transitions[1].fadeOut);
    EXPECT_EQ(transitions[0].durationMs, 500);
    // The parts add up to 2900 ms. This is a lower bound and not an exact time.
    EXPECT_GE(transitions[1].clockMs - transitions[0].clockMs, 700u + 1000u + 500u + 700u);

    const auto& propsets = game->state<sim::EntityState>().propsets;
    ASSERT_EQ(propsets.size(), 1u);
    const Position at = propsets.begin()->second.position;
    EXPECT_FLOAT_EQ(at.x, spotPosition(5).x);
    EXPECT_FLOAT_EQ(at.y, spotPosition(5).y);
    // The location gives the id the event asked for, which ties the prop set checked above to spot
    // 5.
    EXPECT_EQ(rs::processObjects().station->location()->id, 5);

    // The first tutorial, shown at the next frame's flush.
    const auto& helps = game->state<sim::Screen>().helps;
    ASSERT_EQ(helps.size(), 1u);
    EXPECT_EQ(helps[0].durationMs, 10000);
    EXPECT_TRUE(logHas("Tutorials: triggered: how_to_1"));

    // Only the station's spot keeps its blip, until the station is gone.
    EXPECT_EQ(spotsWithBlips(), std::set<std::int32_t>{5});
    // This point is far beyond the allowed distance from spot 5. The first frame logs the clean-up
    // and the second brings back the other blips, so the frames are run in two steps.
    placePlayer(makePosition(0, 0, 0));
    game->runFrames(1);
    EXPECT_TRUE(logHas("RillstoneManager: gold stand abandoned, cleaning up"));
    game->runFrames(1);
    EXPECT_EQ(spotsWithBlips(), allSpots());
}

TEST_F(ManagerTest, TwoCreateEventsInOneFrameBuildTwice) {
    start();
    placePlayer(spotPosition(3));
    game->runFrames(1);
    // Both events are posted before a frame runs, so the manager finds them together and has to
    // handle them one after the other.
    post("RILLSTONE_CREATE_STATION", 3);
    post("RILLSTONE_CREATE_STATION", 4);
    // Waits for the count to reach 2, since the message of the first build alone would end the
    // wait too early.
    game->runUntil([&] { return logCount("GoldStandInterface: station creation successfully") == 2; }, 30000);
    EXPECT_EQ(logCount("GoldStandInterface: station creation successfully"), 2);
    // The later event decides where the station ends up.
    EXPECT_EQ(rs::processObjects().station->location()->id, 4);
    EXPECT_EQ(game->state<sim::EntityState>().propsets.size(), 1u) << "the second removed the first";
}

TEST_F(ManagerTest, UnknownSpotKeepsTheOldStationAndStillRunsTheTransition) {
    start();
    placePlayer(spotPosition(2));
    game->runFrames(1);
    post("RILLSTONE_CREATE_STATION", 2);
    game->runUntil([&] { return stationBuilt(); }, 20000);
    game->runFrames(2);
    // The tutorial was already shown by the first build, so showing it again depends on a random
    // draw. Scripting that draw makes the count of 2 below certain.
    game->state<sim::CoreState>().scriptedRandom = {5}; // the seen tutorial's draw: shown again
    post("RILLSTONE_CREATE_STATION", 99);
    game->runFor(3000);
    EXPECT_TRUE(logHas("RillstoneManager: location not found: 99"));
    // Each event makes one fade out and one fade in, so two events give 4, even though the second
    // named no known spot.
    EXPECT_EQ(game->state<sim::Transitions>().made.size(), 4u);
    EXPECT_EQ(logCount("Tutorials: triggered: how_to_1"), 2);
    // The spot is looked up before the old station is touched, so a wrong id leaves station and
    // props as they were.
    EXPECT_EQ(rs::processObjects().station->location()->id, 2);
    EXPECT_EQ(game->state<sim::EntityState>().propsets.size(), 1u);
}

TEST_F(ManagerTest, BlipsModeTwoShowsOnlyTheSpotsOfThePlayersZone) {
    start("BlipsMode=2\n");
    for (const std::int32_t id : {1, 4, 7, 14}) { // spots 4 and 5 share a zone
        SCOPED_TRACE(id);
        placePlayer(spotPosition(id));
        game->runFrames(1);
        // The expected ids are worked out from the simulation's zones and not written down. For
        // spot 4 this gives 4 and 5, as the two share a zone.
        std::set<std::int32_t> expected;
        const std::uint32_t zone = sim::zoneAt(spotPosition(id));
        for (const std::int32_t other : rs::goldStandLocationIds())
            if (sim::zoneAt(spotPosition(other)) == zone) expected.insert(other);
        // Guards the comparison below: the set holds at least the spot where the player stands, so
        // two empty sets cannot pass as equal.
        EXPECT_TRUE(expected.count(id));
        EXPECT_EQ(spotsWithBlips(), expected);
    }
    // In Valentine, a zone without spots, no spot has a blip.
    const Position valentine = makePosition(-231.3357f, 703.2683f, 113.7415f);
    // Checks the premise first. If a spot shared this zone, an empty map would be the wrong thing
    // to expect.
    for (const std::int32_t id : rs::goldStandLocationIds())
        ASSERT_NE(sim::zoneAt(spotPosition(id)), sim::zoneAt(valentine)) << id;
    placePlayer(valentine);
    game->runFrames(1);
    EXPECT_TRUE(spotsWithBlips().empty());
}

// Mode 0 does not switch the blips off; it gives the same result as mode 1.
TEST_F(ManagerTest, BlipsModeZeroStillShowsEverySpot) {
    start("BlipsMode=0\n");
    placePlayer(spotPosition(1));
    game->runFrames(1);
    EXPECT_EQ(spotsWithBlips(), allSpots());
}

TEST_F(ManagerTest, AbandonedJustBeyond250Metres) {
    start();
    // Spot 11 stands at x = 1201: 250 m along x is exact in single precision.
    const Position stand = spotPosition(11);
    placePlayer(stand);
    game->runFrames(1);
    post("RILLSTONE_CREATE_STATION", 11);
    game->runUntil([&] { return stationBuilt(); }, 20000);

    // 1201 + 250 = 1451, which puts the player at exactly 250 m. The station must survive this, so
    // the limit itself is still inside.
    placePlayer(makePosition(stand.x + 250.0f, stand.y, stand.z));
    game->runFrames(5);
    EXPECT_FALSE(logHas("RillstoneManager: gold stand abandoned, cleaning up"));
    EXPECT_EQ(game->state<sim::EntityState>().propsets.size(), 1u);

    // 1451.1 has no exact float, but near this value floats lie about 0.0001 apart, so the rounded
    // position is still beyond 250 m.
    placePlayer(makePosition(stand.x + 250.1f, stand.y, stand.z));
    game->runFrames(5);
    // Five frames pass beyond the limit and the message appears once, so the clean-up does not
    // repeat while the player stays away.
    EXPECT_EQ(logCount("RillstoneManager: gold stand abandoned, cleaning up"), 1);
    EXPECT_TRUE(game->state<sim::EntityState>().propsets.empty());
    // The station object is still there after the clean-up; a null location is what marks it as
    // not built.
    EXPECT_EQ(rs::processObjects().station->location(), nullptr);
}

TEST_F(ManagerTest, AStationWhosePropSetTheGameRemovedIsCleanedUp) {
    start();
    placePlayer(spotPosition(11));
    game->runFrames(1);
    post("RILLSTONE_CREATE_STATION", 11);
    ASSERT_TRUE(game->runUntil([&] { return stationBuilt(); }, 20000));
    game->runFrames(5);
    // A reference and not a copy, so the checks further down see the map as it is then.
    const auto& map = game->state<sim::MapState>();
    ASSERT_EQ(map.scenarioPoints.size(), 1u) << "the bucket's point";

    auto& world = game->state<sim::EntityState>();
    // The props vanish without the plug-in's doing while the player still stands at the spot, so
    // distance cannot be the reason for the clean-up.
    world.removePropset(world.propsets.begin()->first);
    game->runFrames(2);
    EXPECT_EQ(logCount("RillstoneManager: gold stand lost, cleaning up"), 1);
    // The bucket's scenario point must go as well, although only the prop set was taken away.
    EXPECT_TRUE(map.scenarioPoints.empty());
    EXPECT_EQ(rs::processObjects().station->location(), nullptr);
    game->runFrames(2);
    EXPECT_EQ(spotsWithBlips(), allSpots()) << "the spots' blips are back";
    for (const auto& [handle, blip] : map.blips)
        EXPECT_EQ(blip.style, spotBlipStyle) << "blip " << blip.name << " outlived the station";
    // Counted again after two more frames, to show that a station already cleaned up is not found
    // lost a second time.
    EXPECT_EQ(logCount("RillstoneManager: gold stand lost, cleaning up"), 1) << "once";
}

// Starts the game before each test, so that the tests only post a find and look at the satchel,
// the feed and the log.
class RewardEventTest : public ManagerTest {
  protected:
    void SetUp() override {
        start();
        game->runFrames(1);
    }
    std::uint32_t item(const char* name) { return sim::joaat(name); }
    // A draw is seen only through its log line. Tests compare with the count taken before the
    // event, so earlier draws do not matter.
    int draws() { return countPrefix("RewardsGenerator: setting next reward: "); }
    int countPrefix(const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the text, which makes
        // this a prefix test; its result adds 0 or 1.
        for (const auto& m : folder.logMessages())
            n += m.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(RewardEventTest, AFindIsPaidWithAFeedNotification) {
    const int before = draws();
    post("RILLSTONE_REWARD_FOUND", item("provision_gold_nugget"));
    game->runFrames(2);
    const auto& inventory = game->state<sim::InventoryState>();
    EXPECT_EQ(inventory.playerCount(item("provision_gold_nugget")), 1);
    ASSERT_EQ(inventory.feed.size(), 1u);
    EXPECT_EQ(inventory.feed[0].text, "Gold Nugget");
    EXPECT_TRUE(inventory.feed[0].gain);
    EXPECT_EQ(draws(), before + 1);
    // The id is logged as a signed number, so a hash with its top bit set appears with a minus
    // sign.
    EXPECT_TRUE(logHas("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: " +
                       std::to_string(static_cast<std::int32_t>(item("provision_gold_nugget")))));
}

TEST_F(RewardEventTest, APebbleGivesNothingButStillDraws) {
    const int before = draws();
    post("RILLSTONE_REWARD_FOUND", item("provision_pebble"));
    game->runFrames(2);
    const auto& inventory = game->state<sim::InventoryState>();
    EXPECT_EQ(inventory.playerCount(item("provision_pebble")), 0);
    EXPECT_TRUE(inventory.feed.empty());
    // The next find must be drawn even when this one pays nothing, or the following find would
    // have no new reward.
    EXPECT_EQ(draws(), before + 1);
    EXPECT_TRUE(logHas("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: " +
                       std::to_string(static_cast<std::int32_t>(item("provision_pebble")))));
}

TEST_F(RewardEventTest, AnUnknownRewardIsLoggedAndNothingIsGiven) {
    const int before = draws();
    // 12345 is not the hash of an item in the rewards, so the lookup fails after the draw.
    post("RILLSTONE_REWARD_FOUND", 12345);
    game->runFrames(2);
    EXPECT_TRUE(logHas("RillstoneManager: reward not found: 12345"));
    EXPECT_EQ(draws(), before + 1) << "the next find is drawn first";
    EXPECT_TRUE(game->state<sim::InventoryState>().feed.empty());
}

TEST_F(RewardEventTest, ARefusedFindShowsTheNoticeWithTheItemName) {
    // Only %s is replaced. In the second case the lone percent sign, %d and %n come out as plain
    // text. In the third, 250 letters are cut to 199, so the placeholder is beyond the cut and the
    // item name does not appear.
    const struct {
        std::string format;
        std::string shown;
    } cases[] = {
        {"No room for %s in your satchel.", "No room for Gold Nugget in your satchel."},
        {"100% full: %s won't fit %d %n", "100% full: Gold Nugget won't fit %d %n"},
        {std::string(250, 'x') + "%s", std::string(199, 'x')},
        {"", ""},
    };
    // With room for none of this item, each find in the loop is refused.
    game->state<sim::InventoryState>().capacity[item("provision_gold_nugget")] = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Changes the text in memory, so one running game can go through all the formats without
        // loading a file again.
        rs::processObjects().langFile->setString("tutorial.inventory_item_could_not_be_added", c.format);
        // The list of help messages grows from case to case, so only its growth is compared.
        const std::size_t helpsBefore = game->state<sim::Screen>().helps.size();
        post("RILLSTONE_REWARD_FOUND", item("provision_gold_nugget"));
        game->runFrames(3);
        const auto& helps = game->state<sim::Screen>().helps;
        if (c.shown.empty()) {
            EXPECT_EQ(helps.size(), helpsBefore) << "an empty notice shows nothing";
            continue;
        }
        ASSERT_EQ(helps.size(), helpsBefore + 1);
        EXPECT_EQ(helps.back().text, c.shown);
        EXPECT_EQ(helps.back().durationMs, 5000);
    }
    // None of the four refused finds may leave a gain in the feed.
    EXPECT_TRUE(game->state<sim::InventoryState>().feed.empty());
}

TEST_F(RewardEventTest, EventsOfOtherSendersAreIgnored) {
    auto& events = game->state<sim::ScriptEvents>();
    // The first event has the right type but an unknown sender; the second has a known name under
    // the wrong type. Both parts have to match before the manager reacts.
    events.inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"), 0xDEADBEEF, 5);
    events.inject(sim::joaat("EVENT_PLAYER_COLLECTED_AMBIENT_PICKUP"), sim::joaat("RILLSTONE_CREATE_STATION"),
                  5);
    // Comparing the size of the log shows that the events are dropped without a message.
    const std::size_t before = folder.logMessages().size();
    game->runFrames(3);
    EXPECT_EQ(folder.logMessages().size(), before);
    EXPECT_TRUE(game->state<sim::Transitions>().made.empty());
}

} // namespace
