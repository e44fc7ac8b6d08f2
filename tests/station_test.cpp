/*
 * Tests the object that builds one gold panning station in the world, answers questions about it
 * and removes it again. The fixture starts a script in a simulated game, loads the labels and the
 * spots, and gives each test a station that stands nowhere yet. Work that may call the host runs
 * inside a script body, and the results are then read from three sides: the station's own getters,
 * the simulated world, and the trace and log. Most of the tests build a station first, since its
 * objects, blips and bucket point hang on it, and cleaning up must take all of these away again.
 */
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "host/ops/entities.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/map_state.h"
#include "support/host_call_fixture.h"
#include "support/script_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using testing_support::ScriptTest;

namespace {

// Host calls are found in the trace by these hashes, so each must equal the one the plug-in calls
// with.
constexpr std::uint64_t clearAreaHash = 0x3B882A96EA77D5B1;
constexpr std::uint64_t requestPropsetHash = 0xF3DE57A46D5585E9;
constexpr std::uint64_t createPropsetHash = 0x899C97A1CCE7D483;
constexpr std::uint64_t createPointHash = 0x94B745CE41DB58A1;
// This one serves only in checks that expect no call. A mistyped digit would let them pass
// unnoticed, so change it with care.
constexpr std::uint64_t removeEveryAreaHash = 0xD37401D78A929A49;

// The comparison is exact on purpose: these positions are handed on or computed the same way on
// both sides, and even a rounding difference counts as a change.
bool samePosition(const Position& a, const Position& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The trace keeps a float argument as its bit pattern in the low 32 bits, so 30.0f is stored as
// 0x41F00000. Copying the bits gives the number back, while a plain cast would turn the pattern
// itself into a huge value.
float floatArg(const sim::TraceEntry* e, std::size_t k) {
    const std::uint32_t bits = static_cast<std::uint32_t>(e->args[k]);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class StationTest : public ScriptTest {
  protected:
    // The order matters: the labels are written before they are loaded, the spots are built inside
    // a script body, and the log is emptied last, so a test sees none of the lines of its own
    // preparation.
    void SetUp() override {
        startScriptGame();
        // Later tests compare blip names with these texts: "Bucket" for the bucket and "Gold pan"
        // for the cradle.
        folder.write("Lang.dat",
                     "blips.rillstone=Prospecting\nprompts.bucket=Bucket\nprompts.gold_pan=Gold pan\n");
        auto& p = rs::processObjects();
        p.langFile = std::make_unique<rs::DictDataFile>(rs::dataFilePath("Lang.dat"));
        ASSERT_TRUE(p.langFile->load());
        run([] { rs::buildGoldStandLocations(); });
        station = std::make_unique<rs::GoldStandInterface>();
        clearLog();
    }

    // The assertion ends only this helper. When a body does not complete, the test is marked as
    // failed but the caller goes on with its next line.
    void run(std::function<void()> body) { ASSERT_TRUE(runScript(std::move(body))); }
    void clearLog() { folder.write("Log.log", ""); }

    // Host calls the body makes, without the player refresh every body starts with.
    std::size_t hostCallsOf(std::function<void()> body) {
        // The 1 taken off below is the player refresh: a body that calls nothing adds one entry to
        // the trace and gives 0.
        const std::size_t before = game->trace().size();
        run(std::move(body));
        return game->trace().size() - before - 1;
    }

    // Returns what create reported, or false when the body never got that far. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    bool createAt(std::int32_t id) {
        bool built = false;
        EXPECT_TRUE(runScript([&] { built = station->create(rs::findGoldStandLocation(id)); }));
        return built;
    }

    // Keeps the lines the station wrote itself, so that other lines in the log do not shift the
    // indexes the tests use.
    std::vector<std::string> stationLog() const {
        std::vector<std::string> out;
        for (const std::string& line : folder.logMessages())
            if (line.rfind("GoldStandInterface: ", 0) == 0) out.push_back(line);
        return out;
    }

    sim::MapState& map() { return game->state<sim::MapState>(); }
    sim::EntityState& world() { return sim::entities(*game); }
    const sim::Entity* object(std::int32_t handle) { return world().find(handle); }

    std::unique_ptr<rs::GoldStandInterface> station;
};

TEST_F(StationTest, ANewStationStandsNowhere) {
    // The questions that may need the host are asked in a script body; the levels and handles
    // below are plain stored values and can be read outside one.
    run([&] {
        EXPECT_FALSE(station->isActive());
        EXPECT_EQ(station->location(), nullptr);
        EXPECT_TRUE(samePosition(station->standPosition(), Position{}));
        EXPECT_FALSE(station->isPanAttached());
    });
    EXPECT_EQ(station->bucketLevel(), 0.0f);
    EXPECT_EQ(station->materialLevel(), 0.0f);
    EXPECT_EQ(station->bucketPoint(), 0);
    EXPECT_FALSE(station->robberyInProgress());
    EXPECT_TRUE(stationLog().empty());
}

TEST_F(StationTest, CreateBuildsThePropsetWithBucketPointAndPan) {
    const rs::GoldStandLocation* spot = rs::findGoldStandLocation(1);
    ASSERT_TRUE(createAt(1));
    // This has to be read before the next body runs, because it tells the time of the latest one
    // only.
    const std::uint32_t took = lastScriptMs();
    run([&] { EXPECT_TRUE(station->isActive()); });
    EXPECT_EQ(station->location(), spot);
    EXPECT_TRUE(samePosition(station->standPosition(), spot->standPosition));

    // The spawn point is cleared, then half a second passes before the prop set is asked for.
    const auto clears = game->callsTo(clearAreaHash);
    const auto requests = game->callsTo(requestPropsetHash);
    ASSERT_EQ(clears.size(), 1u);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(floatArg(clears[0], 0), spot->standPosition.x);
    EXPECT_EQ(floatArg(clears[0], 3), 30.0f);
    EXPECT_EQ(clears[0]->args[4], 0x7FFFFFFFu);
    // Clearing the area needs time to take effect, so the request must come at least 500 ms later
    // on the game's clock.
    EXPECT_GE(requests[0]->clockMs - clears[0]->clockMs, 500u);
    // The lower bound is the 500 ms after clearing plus the 200 ms the simulated set needs to
    // report itself loaded; the asset's own load comes on top.
    EXPECT_GE(took, 700u) << "500 ms, the asset load and the set's own loading";

    const auto sets = game->callsTo(createPropsetHash);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->args[0], sim::joaat("pg_goldpanner01x"));
    EXPECT_EQ(floatArg(sets[0], 5), spot->heading);

    const auto log = stationLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0],
              "GoldStandInterface: propset created. location id: 1, coords: -1953.83,606.274,115.367");
    std::smatch loaded;
    ASSERT_TRUE(
        std::regex_match(log[1], loaded, std::regex("GoldStandInterface: propset loaded\\. took: (\\d+)")))
        << log[1];
    // The simulated set reports itself loaded 200 ms after creation.
    EXPECT_GE(std::stoi(loaded[1]), 200);
    EXPECT_LT(std::stoi(loaded[1]), 400);
    EXPECT_EQ(log[2], "GoldStandInterface: station creation successfully");

    // The bucket pick-up point, empty, exactly at the spot's bucket position.
    ASSERT_NE(station->bucketPoint(), 0);
    const sim::MapState::ScenarioPoint* point = map().scenarioPoint(station->bucketPoint());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->type, sim::joaat("WORLD_HUMAN_BUCKET_PICKUP_EMPTY"));
    EXPECT_TRUE(samePosition(point->position, spot->bucketPosition));
    EXPECT_EQ(point->heading, 0.0f);
    // Its blocking area, kept by handle.
    const auto areas = map().scriptBlockingAreas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->handle, station->blockingArea());
    EXPECT_FALSE(areas[0]->removed);
    EXPECT_TRUE(samePosition(areas[0]->from, spot->bucketPosition));
    // The area runs from the bucket's position to a corner 2 units further along each axis.
    EXPECT_EQ(areas[0]->to.x, spot->bucketPosition.x + 2.0f);
    EXPECT_EQ(areas[0]->to.z, spot->bucketPosition.z + 2.0f);
    EXPECT_EQ(areas[0]->b, 6);

    // The usable pan is put 0.8 above the pan that came with the set, turned like it.
    std::int32_t pan = 0;
    run([&] { pan = station->pan(); });
    ASSERT_NE(pan, 0);
    const sim::Entity* usable = object(pan);
    ASSERT_NE(usable, nullptr);
    EXPECT_EQ(usable->model, sim::joaat("p_cs_miningpan01x"));
    // The set brings a pan of one model that only marks the place, while the pan the player uses
    // has another model. Mixing up the two names would measure the wrong object.
    const std::int32_t marker =
        world().propsetObjects(station->propset(), sim::joaat("p_miningpan01x")).at(0);
    const sim::Entity* came = object(marker);
    EXPECT_EQ(usable->position.x, came->position.x);
    EXPECT_EQ(usable->position.y, came->position.y);
    // The sum is made in double and narrowed once at the end. Adding 0.8f in float arithmetic
    // could differ in the last bit, and this comparison allows no tolerance.
    EXPECT_EQ(usable->position.z, static_cast<float>(static_cast<double>(came->position.z) + 0.8));
    EXPECT_EQ(usable->heading, came->heading);
    EXPECT_EQ(usable->settingA, 1);
    EXPECT_EQ(usable->settingB, 1);
    // The rest place is what the host reports back.
    EXPECT_TRUE(samePosition(station->panRestPosition(), usable->position));
    EXPECT_EQ(station->panRestHeading(), usable->heading);
    EXPECT_EQ(station->bucketLevel(), 0.0f);
    EXPECT_EQ(station->materialLevel(), 0.0f);
}

// Coordinates are cut to six significant digits, not to a fixed number of decimals: five digits
// stay in front of none, as in 1201 without a point, and -29.9131 keeps four behind it.
TEST_F(StationTest, CreateLogsTheStandPositionWithSixSignificantDigits) {
    const struct {
        std::int32_t id;
        const char* line;
    } cases[] = {
        {6, "GoldStandInterface: propset created. location id: 6, coords: -5971.69,-3791.47,-29.9131"},
        {11, "GoldStandInterface: propset created. location id: 11, coords: 1201,-560.634,68.9005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A standing station makes create refuse, so the one from the previous case has to go
        // first. The log is emptied after that, which leaves the new station's line at index 0.
        run([&] { station->cleanUp(); });
        clearLog();
        ASSERT_TRUE(createAt(c.id));
        EXPECT_EQ(stationLog().at(0), c.line);
    }
}

TEST_F(StationTest, CreateWhileAStationStandsChangesNothing) {
    ASSERT_TRUE(createAt(1));
    const std::int32_t propset = station->propset();
    const std::int32_t point = station->bucketPoint();
    clearLog();
    // Starts as true so that the false checked below can only come from create.
    bool built = true;
    // Only the existence check: no clearing, no waiting, no spawning.
    EXPECT_EQ(hostCallsOf([&] { built = station->create(rs::findGoldStandLocation(2)); }), 1u);
    EXPECT_FALSE(built);
    EXPECT_EQ(station->location(), rs::findGoldStandLocation(1));
    EXPECT_EQ(station->propset(), propset);
    EXPECT_EQ(station->bucketPoint(), point);
    EXPECT_TRUE(stationLog().empty());
    // The single clearing is the one made for the first station.
    EXPECT_EQ(game->callsTo(clearAreaHash).size(), 1u);
}

// A null spot is turned down before anything is asked of the host: 0 calls here, against 1 for a
// station that already stands.
TEST_F(StationTest, CreateWithoutASpotFails) {
    bool built = true;
    EXPECT_EQ(hostCallsOf([&] { built = station->create(nullptr); }), 0u);
    EXPECT_FALSE(built);
    EXPECT_EQ(station->location(), nullptr);
}

// The asset is set up never to load, so create gives up after its half second of clearing and a
// further wait of about two seconds.
TEST_F(StationTest, APropsetThatNeverLoadsLeavesNoStationButKeepsTheSpot) {
    world().assets.configure(sim::AssetKind::Propset, "pg_goldpanner01x", sim::AssetRule::never());
    EXPECT_FALSE(createAt(3));
    EXPECT_GE(lastScriptMs(), 2500u);
    EXPECT_FALSE(station->isActive());
    // The spot is kept although nothing stands there. A non-null location is therefore no proof of
    // a station; isActive is the question to ask.
    EXPECT_EQ(station->location(), rs::findGoldStandLocation(3));
    EXPECT_TRUE(samePosition(station->standPosition(), rs::findGoldStandLocation(3)->standPosition));
    EXPECT_EQ(station->bucketPoint(), 0);
    EXPECT_TRUE(map().scenarioPoints.empty());
    EXPECT_EQ(stationLog(), std::vector<std::string>{"GoldStandInterface: propset could not be spawned"});
    // The model appears in the log as its hash, written as a signed 32-bit number.
    EXPECT_TRUE(logHas("failed to load propset: " +
                       std::to_string(static_cast<std::int32_t>(sim::joaat("pg_goldpanner01x")))));

    // Once the asset loads again the next create goes ahead.
    world().assets.configure(sim::AssetKind::Propset, "pg_goldpanner01x", sim::AssetRule::afterFrames(2));
    // No clean-up is needed in between: what blocks create is a standing prop set, not the spot
    // remembered from the failed attempt.
    EXPECT_TRUE(createAt(4));
    EXPECT_EQ(station->location(), rs::findGoldStandLocation(4));
}

TEST_F(StationTest, APropsetTheHostRemovedCanBeBuiltAgain) {
    ASSERT_TRUE(createAt(7));
    // The host takes the prop set away without telling the station. The next body finds out by
    // asking, while the remembered spot stays.
    world().removePropset(station->propset());
    run([&] { EXPECT_FALSE(station->isActive()); });
    EXPECT_EQ(station->location(), rs::findGoldStandLocation(7));
    EXPECT_TRUE(createAt(8));
    run([&] { EXPECT_TRUE(station->isActive()); });
    // The stale bucket point went; there is one, on the new spot's ground.
    EXPECT_EQ(map().scenarioPoints.size(), 1u);
}

TEST_F(StationTest, ASlowPropsetIsWaitedForAtMostTwoSeconds) {
    sim::AssetRule slow = sim::AssetRule::afterFrames(2);
    // Sixty seconds is far beyond the limit, so the wait ends by its limit and not because the set
    // is ready. Create still succeeds then and logs the time it waited.
    slow.readyDelayMs = 60000;
    world().assets.configure(sim::AssetKind::Propset, "pg_goldpanner01x", slow);
    ASSERT_TRUE(createAt(2));
    const auto log = stationLog();
    ASSERT_EQ(log.size(), 3u);
    std::smatch took;
    ASSERT_TRUE(
        std::regex_match(log[1], took, std::regex("GoldStandInterface: propset loaded\\. took: (\\d+)")));
    EXPECT_GE(std::stoi(took[1]), 2000);
    // The 20 ms allow for the last frame of the wait running past the two seconds.
    EXPECT_LE(std::stoi(took[1]), 2020);
}

TEST_F(StationTest, WithoutTheMarkerPanTheRestPlaceStays) {
    // The parts leave out p_miningpan01x, whose place the rest position is taken from. Create must
    // cope with that: it succeeds, and the rest position and heading keep their zeros.
    world().propsetParts[sim::joaat("pg_goldpanner01x")] = {
        {"p_goldcradlestand01x", Position{}, 0.0f},
        {"p_cs_miningpan01x", Position{0.05f, 0.1f, 0.82f}, 15.0f},
    };
    ASSERT_TRUE(createAt(1));
    EXPECT_TRUE(samePosition(station->panRestPosition(), Position{}));
    EXPECT_EQ(station->panRestHeading(), 0.0f);
    EXPECT_EQ(stationLog().back(), "GoldStandInterface: station creation successfully");
}

TEST_F(StationTest, CleanUpRemovesEverything) {
    ASSERT_TRUE(createAt(5));
    const std::int32_t propset = station->propset();
    const std::int32_t point = station->bucketPoint();
    // Levels, blips and objects are all set to something other than their resting values, so that
    // each check after the clean-up proves a real change.
    run([&] {
        station->setBucketLevel(1.0f);
        station->setMaterialLevel(1.0f);
        station->addBucketBlip();
        station->addCradleBlip();
    });
    ASSERT_EQ(map().blips.size(), 2u);
    clearLog();
    run([&] { station->cleanUp(); });
    run([&] {
        EXPECT_FALSE(station->isActive());
        EXPECT_FALSE(station->isPanAttached());
        EXPECT_EQ(station->pan(), 0);
    });
    EXPECT_EQ(station->location(), nullptr);
    EXPECT_TRUE(samePosition(station->standPosition(), Position{}));
    EXPECT_EQ(station->bucketLevel(), 0.0f);
    EXPECT_EQ(station->materialLevel(), 0.0f);
    EXPECT_EQ(station->bucketPoint(), 0);
    EXPECT_EQ(station->bucketBlip(), 0);
    EXPECT_EQ(station->cradleBlip(), 0);
    EXPECT_TRUE(map().blips.empty());
    EXPECT_TRUE(map().scenarioPoints.empty());
    ASSERT_EQ(map().removedScenarioPoints.size(), 1u);
    // Comparing handles shows that the station removed the very point it had made.
    EXPECT_EQ(map().removedScenarioPoints[0].handle, point);
    EXPECT_EQ(world().findPropset(propset), nullptr);
    EXPECT_TRUE(world().propsetObjects(propset).empty());
    // The material change is logged; a bucket level inside the range is not.
    EXPECT_EQ(stationLog(),
              std::vector<std::string>{"GoldStandInterface: material level updated: 1.000000 --> 0.000000"});
    // Only its own blocking area goes, by handle; every script's areas are never removed.
    EXPECT_TRUE(game->callsTo(removeEveryAreaHash).empty());
    EXPECT_EQ(station->blockingArea(), 0);
    for (const auto* area : map().scriptBlockingAreas())
        EXPECT_TRUE(area->removed) << area->handle;
}

// Neither call logs anything, because a material level that goes from 0 to 0 has not changed.
TEST_F(StationTest, CleanUpWithoutAStationIsHarmless) {
    run([&] {
        station->cleanUp();
        station->cleanUp();
    });
    EXPECT_EQ(station->location(), nullptr);
    EXPECT_TRUE(stationLog().empty());
}

TEST_F(StationTest, ARebuiltStationGetsItsGuidanceBlipsAgain) {
    // The cradle blip goes with the cradle when the prop set is removed; the next station
    // must still be able to show one.
    for (std::int32_t id : {9, 10}) {
        SCOPED_TRACE(id);
        // In the first round nothing stands yet and this does nothing; in the second it removes
        // the station at spot 9, cradle and blips included.
        run([&] { station->cleanUp(); });
        ASSERT_TRUE(createAt(id));
        std::int32_t cradle = 0;
        run([&] {
            station->addCradleBlip();
            station->addBucketBlip();
            cradle = station->cradle();
        });
        game->runFrame();
        // The blip must hang on the new cradle. Together with the bucket's that makes two, so none
        // of the first station's blips may be left over.
        EXPECT_EQ(map().blipsOnEntity(cradle).size(), 1u);
        EXPECT_EQ(map().blips.size(), 2u);
    }
}

// The two levels log by different rules. The bucket logs when clamping altered the request, and
// shows request and result: 1.2 gives "1.200000 --> 1.000000". The material logs when the stored
// value changes, and shows old and new: from 0.2 a request of -0.2 gives "0.200000 --> 0.000000",
// while 1.5 at a level of 1 logs nothing.
TEST_F(StationTest, LevelsAreClampedAndLogged) {
    enum Which { Bucket, Material };
    const struct {
        Which which;
        float start, request, stored;
        const char* line; // nullptr: nothing logged
    } cases[] = {
        {Bucket, 0.0f, 1.2f, 1.0f, "GoldStandInterface: bucket level updated: 1.200000 --> 1.000000"},
        {Bucket, 0.0f, 0.5f, 0.5f, nullptr},
        {Bucket, 1.0f, -0.3f, 0.0f, "GoldStandInterface: bucket level updated: -0.300000 --> 0.000000"},
        {Bucket, 1.0f, 1.0f, 1.0f, nullptr},
        {Material, 1.0f, 0.8f, 0.8f, "GoldStandInterface: material level updated: 1.000000 --> 0.800000"},
        {Material, 0.2f, -0.2f, 0.0f, "GoldStandInterface: material level updated: 0.200000 --> 0.000000"},
        {Material, 0.8f, 0.8f, 0.8f, nullptr},
        {Material, 1.0f, 1.5f, 1.0f, nullptr}, // clamped to what it already was
        {Material, 0.0f, 1.5f, 1.0f, "GoldStandInterface: material level updated: 0.000000 --> 1.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.which == Bucket ? "bucket " : "material ") + std::to_string(c.start) +
                     " -> " + std::to_string(c.request));
        // -1 lies outside the range of both levels, so a body that never ran cannot match an
        // expected value.
        float stored = -1.0f;
        run([&] {
            if (c.which == Bucket) {
                station->setBucketLevel(c.start);
                // The dash separates the lines caused by setting the start value from those of the
                // request under test.
                rs::LogFile::write("-");
                station->setBucketLevel(c.request);
                stored = station->bucketLevel();
            } else {
                station->setMaterialLevel(c.start);
                rs::LogFile::write("-");
                station->setMaterialLevel(c.request);
                stored = station->materialLevel();
            }
        });
        EXPECT_EQ(stored, c.stored);
        const auto messages = folder.logMessages();
        // The log is not emptied between the cases, so the search runs from the end to find this
        // case's own dash.
        const auto mark = std::find(messages.rbegin(), messages.rend(), "-");
        ASSERT_NE(mark, messages.rend());
        // The distance from the reverse begin equals the number of messages after the dash. With
        // ten messages and the dash at index 8 it is 1, and the slice holds just the last one.
        const std::vector<std::string> after(messages.end() - (mark - messages.rbegin()), messages.end());
        EXPECT_EQ(after, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

// The change to the full bucket lies just above one half: 0.5 still gives the empty pick-up and
// 0.51 the full one.
TEST_F(StationTest, TheBucketPointFollowsTheBucketLevel) {
    const struct {
        float level;
        const char* scenario;
    } cases[] = {
        {0.0f, "WORLD_HUMAN_BUCKET_PICKUP_EMPTY"},
        {0.5f, "WORLD_HUMAN_BUCKET_PICKUP_EMPTY"},
        {0.51f, "WORLD_HUMAN_BUCKET_PICKUP_FULL"},
        {1.0f, "WORLD_HUMAN_BUCKET_PICKUP_FULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        run([&] {
            station->setBucketLevel(c.level);
            // A named variable is needed because placeBucket may write the ground height back into
            // the position it is given.
            Position at{10.0f, 20.0f, 30.0f};
            station->placeBucket(at, 45.0f);
        });
        const sim::MapState::ScenarioPoint* point = map().scenarioPoint(station->bucketPoint());
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->type, sim::joaat(c.scenario));
        EXPECT_EQ(point->heading, 45.0f);
    }
    EXPECT_EQ(map().scenarioPoints.size(), 1u) << "each placement replaces the point";
}

TEST_F(StationTest, PlacingTheBucketAgainPutsItOnTheGround) {
    // The ground lies below both positions, at 25.5 against 30 and 26, so a position moved onto it
    // can be told from one left as given.
    world().terrain.setFlat(25.5f);
    Position first{100.0f, 200.0f, 30.0f};
    Position second{101.0f, 201.0f, 26.0f};
    std::int32_t firstPoint = 0;
    run([&] {
        station->placeBucket(first, 0.0f);
        firstPoint = station->bucketPoint();
        station->placeBucket(second, 90.0f);
    });
    // The first placement takes the position as given; the second moves it onto the ground.
    EXPECT_TRUE(samePosition(first, Position{100.0f, 200.0f, 30.0f}));
    // The caller's own variable has changed: z went from 26 to 25.5, while x and y stayed.
    EXPECT_TRUE(samePosition(second, Position{101.0f, 201.0f, 25.5f}));
    EXPECT_EQ(map().scenarioPoint(firstPoint), nullptr);
    const sim::MapState::ScenarioPoint* point = map().scenarioPoint(station->bucketPoint());
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(samePosition(point->position, second));
    // The first point's blocking area is removed before the second point's is made.
    const auto areas = map().scriptBlockingAreas();
    // The simulated map keeps removed areas in its list and marks them, so the old area and the
    // new one are both there to compare.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(areas[0]->removed);
    EXPECT_FALSE(areas[1]->removed);
    EXPECT_EQ(areas[1]->handle, station->blockingArea());
    EXPECT_TRUE(samePosition(areas[1]->from, second));
    // Each coordinate is 2 more than the grounded position: 101, 201 and 25.5 become 103, 203 and
    // 27.5. The area thus follows the corrected height and not the 26 passed in.
    EXPECT_TRUE(samePosition(areas[1]->to, Position{103.0f, 203.0f, 27.5f}));
    EXPECT_TRUE(game->callsTo(removeEveryAreaHash).empty());
}

// The area's handle may be zero, or gone by the time the station removes it: nothing is removed
// then, and another script's area is never touched.
struct AreaCase {
    const char* name;
    bool zeroHandle; // the game makes no area
    bool goneBefore; // the area is gone before the station removes it
};

class BlockingAreaTest : public StationTest, public testing::WithParamInterface<AreaCase> {};

TEST_P(BlockingAreaTest, OnlyTheStationsOwnLiveAreaIsRemoved) {
    const AreaCase& c = GetParam();
    sim::MapState::BlockingArea other;
    // The handle is drawn from the map's own counter, so the area made for the station afterwards
    // cannot receive the same one.
    other.handle = map().nextBlockingArea++;
    other.otherScript = true;
    map().blockingAreas.emplace(other.handle, other);
    // The refusal holds only while the bucket is placed and is lifted again before the clean-up.
    map().refuseBlockingAreas = c.zeroHandle;
    Position at{100.0f, 200.0f, 30.0f};
    run([&] { station->placeBucket(at, 0.0f); });
    map().refuseBlockingAreas = false;
    const std::int32_t own = station->blockingArea();
    EXPECT_EQ(own == 0, c.zeroHandle);
    // Marks the area as removed behind the station's back, so the station still holds a handle
    // that no longer stands for anything.
    if (c.goneBefore && own != 0) map().blockingAreas.at(own).removed = true;
    run([&] { station->cleanUp(); });
    EXPECT_EQ(station->blockingArea(), 0);
    EXPECT_FALSE(map().blockingAreas.at(other.handle).removed) << "another script's area survives";
    const auto removals = game->callsTo(0x31D16B74C6E29D66);
    // One removal is expected only for a live area of the station's own. A zero handle and an area
    // already gone must both lead to no call at all.
    EXPECT_EQ(removals.size(), c.zeroHandle || c.goneBefore ? 0u : 1u);
    if (!removals.empty()) {
        EXPECT_EQ(static_cast<std::int32_t>(removals[0]->args[0]), own);
    }
    // The simulated game also notes host calls that break its rules, and here it must have noted
    // none.
    EXPECT_TRUE(game->violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Handles, BlockingAreaTest,
                         testing::Values(AreaCase{"Live", false, false}, AreaCase{"ZeroHandle", true, false},
                                         AreaCase{"GoneBeforeRemoval", false, true}),
                         testing_support::CaseName{});

TEST_F(StationTest, BucketBlip) {
    // Without a bucket point there is nowhere to put it.
    EXPECT_EQ(hostCallsOf([&] { station->addBucketBlip(); }), 0u);
    // The handle stays zero, so a later call can still add the blip once a bucket point exists.
    EXPECT_EQ(station->bucketBlip(), 0);

    ASSERT_TRUE(createAt(12));
    // Adding twice must leave one blip. A second one would lose the first's handle, and the first
    // could then no longer be removed.
    run([&] {
        station->addBucketBlip();
        station->addBucketBlip();
    });
    game->runFrame();
    ASSERT_EQ(map().blips.size(), 1u);
    const sim::MapState::Blip* blip = map().blip(station->bucketBlip());
    ASSERT_NE(blip, nullptr);
    // The blip sits at a fixed position, the spot's bucket position, and is not tied to an entity
    // as the cradle's is.
    EXPECT_TRUE(samePosition(blip->position, rs::findGoldStandLocation(12)->bucketPosition));
    EXPECT_EQ(blip->style, 0x0C19DA63u);
    EXPECT_EQ(blip->sprite, 0u);
    EXPECT_EQ(blip->name, "Bucket");

    run([&] { station->removeBucketBlip(); });
    EXPECT_EQ(station->bucketBlip(), 0);
    EXPECT_TRUE(map().blips.empty());
}

TEST_F(StationTest, CradleBlip) {
    ASSERT_TRUE(createAt(13));
    std::int32_t cradle = 0;
    // As with the bucket, the second call must add nothing, and the count below stays at one.
    run([&] {
        station->addCradleBlip();
        station->addCradleBlip();
        cradle = station->cradle();
    });
    game->runFrame();
    ASSERT_NE(cradle, 0);
    EXPECT_EQ(object(cradle)->model, sim::joaat("p_goldcradlestand01x"));
    ASSERT_EQ(map().blips.size(), 1u);
    const sim::MapState::Blip* blip = map().blip(station->cradleBlip());
    ASSERT_NE(blip, nullptr);
    // This blip belongs to the cradle object itself, so it is found through the entity, and its
    // position is the cradle's.
    EXPECT_EQ(blip->entity, cradle);
    EXPECT_EQ(blip->style, 0x0C19DA63u);
    EXPECT_EQ(blip->sprite, 0u);
    EXPECT_EQ(blip->name, "Gold pan");
    EXPECT_TRUE(samePosition(blip->position, object(cradle)->position));

    run([&] { station->removeCradleBlip(); });
    EXPECT_EQ(station->cradleBlip(), 0);
    EXPECT_TRUE(map().blips.empty());
}

TEST_F(StationTest, ObjectsAreLookedUpAgainWhenTheyAreGone) {
    ASSERT_TRUE(createAt(14));
    std::int32_t pan = 0;
    // The station has found its pan before the pan is removed, so the next body shows that a
    // remembered handle is not trusted once its object is gone.
    run([&] { pan = station->pan(); });
    ASSERT_NE(pan, 0);
    world().remove(pan);
    run([&] {
        // The set has no other usable pan: nothing to attach, nothing to put back.
        EXPECT_EQ(station->pan(), 0);
        EXPECT_FALSE(station->isPanAttached());
        station->returnPan();
    });
    // This is the hash of the detach call. With no pan there is nothing to detach, so returnPan
    // must stop before it.
    EXPECT_TRUE(game->callsTo(0x64CDE9D6BF8ECAD3).empty());

    std::int32_t cradle = 0;
    run([&] { cradle = station->cradle(); });
    world().remove(cradle);
    run([&] {
        // The same holds for the cradle: a zero handle means no blip is made, and none is left
        // behind.
        EXPECT_EQ(station->cradle(), 0);
        station->addCradleBlip();
    });
    EXPECT_TRUE(map().blips.empty());
    EXPECT_EQ(station->cradleBlip(), 0);
}

TEST_F(StationTest, ReturnPanDetachesItAndPutsItBack) {
    ASSERT_TRUE(createAt(3));
    std::int32_t pan = 0;
    run([&] { pan = station->pan(); });
    const Position rest = station->panRestPosition();
    const float restHeading = station->panRestHeading();

    // The pan is attached through the simulated world and not by the plug-in, so the station can
    // learn of it only by asking the host in the next body.
    world().attach(pan, world().playerHandle, Position{0.1f, 0.3f, 1.0f});
    run([&] { EXPECT_TRUE(station->isPanAttached()); });
    run([&] { station->returnPan(); });
    const sim::Entity* e = object(pan);
    // Both halves of the return are checked: the pan hangs on nothing any more, and it has the
    // position and heading remembered from creation.
    EXPECT_EQ(e->attachedTo, 0);
    EXPECT_TRUE(samePosition(e->position, rest));
    EXPECT_EQ(e->heading, restHeading);
    run([&] { EXPECT_FALSE(station->isPanAttached()); });

    // A pan lying somewhere else is only moved back.
    world().find(pan)->position = Position{1.0f, 2.0f, 3.0f};
    // The count is taken before the second return and must stay the same after it: detaching is
    // only for a pan that is attached.
    const std::size_t detaches = game->callsTo(0x64CDE9D6BF8ECAD3).size();
    run([&] { station->returnPan(); });
    EXPECT_EQ(game->callsTo(0x64CDE9D6BF8ECAD3).size(), detaches);
    EXPECT_TRUE(samePosition(object(pan)->position, rest));
}

// Unlike the levels, the flag outlives the clean-up. Whoever sets it must also clear it, or the
// next station starts with it set.
TEST_F(StationTest, RobberyFlagIsOnlyStored) {
    station->setRobberyInProgress(true);
    EXPECT_TRUE(station->robberyInProgress());
    run([&] { station->cleanUp(); });
    EXPECT_TRUE(station->robberyInProgress());
}

} // namespace

// What the frame's interactions ask of the station is read once until the script waits: the game
// does not move within a stretch of a frame, and may have moved by the end of any wait.
TEST_F(StationTest, TheStationIsReadOnceUntilTheNextWait) {
    constexpr std::uint64_t propsetExistsOp = 0x7DDDCF815E650FF5;
    constexpr std::uint64_t entityExistsOp = 0xD42BD6EB2E0F1677;
    constexpr std::uint64_t attachedOp = 0xEE6AD63ABF59C0B7;
    ASSERT_TRUE(createAt(10));
    // Counts the calls of one kind from a given place in the trace, so that calls made while
    // building the station do not count.
    const auto count = [&](std::uint64_t op, std::size_t from) {
        std::size_t n = 0;
        for (std::size_t k = from; k < game->trace().size(); ++k)
            n += game->trace()[k].hash == op ? 1 : 0;
        return n;
    };
    std::size_t mark = game->trace().size();
    run([&] {
        // Twelve questions in four rounds with no wait between them must cost one host call of
        // each kind.
        for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(station->isActive());
            EXPECT_NE(station->pan(), 0);
            EXPECT_FALSE(station->isPanAttached());
        }
        EXPECT_EQ(count(propsetExistsOp, mark), 1u);
        EXPECT_EQ(count(entityExistsOp, mark), 1u);
        EXPECT_EQ(count(attachedOp, mark), 1u);

        // The plug-in's own attaching is seen at once.
        rs::ops::attachEntityToBone(station->pan(), rs::process().playerPed, 282, Position{}, 0.0f, 0.0f,
                                    0.0f, 0, 1, 0, 0, 0, 0, 0, 0);
        // The answer "not attached" is still remembered from the loop above. Without dropping it
        // here, the station would go on giving it until the next wait.
        station->forgetPanAttachment();
        EXPECT_TRUE(station->isPanAttached());
        EXPECT_TRUE(station->isPanAttached());
        // Two questions since then added one call: the fresh answer is remembered in its turn.
        EXPECT_EQ(count(attachedOp, mark), 2u);

        // The game takes the prop set away; the plug-in learns of it after its next wait.
        sim::entities(*game).removePropset(station->propset());
        // The prop set is already gone, but nothing has waited since it was last looked up, so the
        // remembered answer still holds.
        EXPECT_TRUE(station->isActive());
        // Even a wait of 0 hands control back to the game, and that is enough to end what was
        // remembered.
        rs::scriptWait(0);
        EXPECT_FALSE(station->isActive());
        EXPECT_FALSE(station->isPanAttached());
        // The second look-up is the one after the wait. The question just before it was answered
        // from memory.
        EXPECT_EQ(count(propsetExistsOp, mark), 2u);
    });

    // Cleaned up by the plug-in, the station is gone without asking.
    ASSERT_TRUE(createAt(11));
    run([&] {
        EXPECT_TRUE(station->isActive());
        station->cleanUp();
        // The mark moves past the calls the clean-up made itself, so the count below covers only
        // the question that follows.
        mark = game->trace().size();
        EXPECT_FALSE(station->isActive());
        EXPECT_EQ(count(propsetExistsOp, mark), 0u);
    });
}
