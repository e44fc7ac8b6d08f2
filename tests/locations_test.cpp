/*
 * Checks the table of gold stand spots, the search for the nearest one and the map blip that a
 * spot owns. The first fixture loads only the language file and runs table and blip code inside a
 * script of the simulated game, then compares the records with the simulated map and the trace of
 * host calls. The second fixture starts the whole plug-in and moves the player to see which blips
 * each BlipsMode leaves on the map. Tests that need a fresh table or other texts must reset the
 * process objects and load the language file again.
 */
#include "activity/gold_stand_locations.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/map_state.h"
#include "support/script_fixture.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using testing_support::GameTest;
using testing_support::ScriptTest;

namespace {

// These hashes are looked up in the game's call trace, so a test can count host calls as well as
// see their effect.
constexpr std::uint64_t blipExistsHash = 0xCD82FA174080B3B1;
constexpr std::uint64_t removeBlipHash = 0xF2C3C9DA47AAA54A;

// Exact comparison is right here, because the positions are stored as given and not computed.
bool samePosition(const Position& a, const Position& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class LocationsTest : public ScriptTest {
  protected:
    void SetUp() override { loadLang("blips.rillstone=Prospecting\n"); }

    // The language file has to be in the process objects before a blip is added, since the blip
    // takes its name from there. It is assigned by hand because the script game runs without the
    // plug-in's own start.
    void loadLang(const std::string& text) {
        startScriptGame();
        folder.write("Lang.dat", text);
        auto& p = rs::processObjects();
        p.langFile = std::make_unique<rs::DictDataFile>(rs::dataFilePath("Lang.dat"));
        ASSERT_TRUE(p.langFile->load());
    }

    // Building asks the host for the zone of each spot, so it has to run inside the script.
    void build() {
        ASSERT_TRUE(runScript([] { rs::buildGoldStandLocations(); }));
    }

    void run(std::function<void()> body) { ASSERT_TRUE(runScript(std::move(body))); }

    sim::MapState& map() { return game->state<sim::MapState>(); }

    // Gives a record with just an id and a position, enough for lookup and distance tests. The
    // caller owns it until it is registered.
    static std::unique_ptr<rs::GoldStandLocation> record(std::int32_t id, Position at) {
        auto r = std::make_unique<rs::GoldStandLocation>();
        r->id = id;
        r->standPosition = at;
        return r;
    }
};

TEST_F(LocationsTest, FourteenBuiltInSpotsInOrder) {
    build();
    const std::vector<std::int32_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(rs::goldStandLocationIds(), expected);
    for (std::int32_t id : expected) {
        const rs::GoldStandLocation* spot = rs::findGoldStandLocation(id);
        ASSERT_NE(spot, nullptr) << id;
        EXPECT_EQ(spot->id, id);
        EXPECT_EQ(spot->blip, 0);
        // The zone is kept as a signed number while the simulation returns an unsigned one; the
        // cast compares the same 32 bits.
        EXPECT_EQ(static_cast<std::uint32_t>(spot->zone), sim::zoneAt(spot->standPosition)) << id;
        // The bucket is placed a few metres from the stand.
        const float dx = spot->bucketPosition.x - spot->standPosition.x;
        const float dy = spot->bucketPosition.y - spot->standPosition.y;
        // The squared distance is compared, so 25 stands for 5 metres, measured without height.
        EXPECT_LT(dx * dx + dy * dy, 25.0f) << id;
    }
    // Samples from the start, middle and end of the table, with three different headings, would
    // show rows that were shifted or swapped.
    const struct {
        std::int32_t id;
        Position stand;
        float heading;
        Position bucket;
    } samples[] = {
        {1, {-1953.83f, 606.274f, 115.367f}, 90.0f, {-1958.1f, 607.196f, 114.411f}},
        {6, {-5971.69f, -3791.47f, -29.9131f}, 90.0f, {-5974.59f, -3793.3f, -30.9875f}},
        {11, {1201.0f, -560.634f, 68.9005f}, 270.0f, {1203.68f, -560.01f, 68.4699f}},
        {14, {925.632f, -2106.58f, 41.1294f}, 0.0f, {925.667f, -2102.65f, 40.9132f}},
    };
    for (const auto& s : samples) {
        const rs::GoldStandLocation* spot = rs::findGoldStandLocation(s.id);
        EXPECT_TRUE(samePosition(spot->standPosition, s.stand)) << s.id;
        EXPECT_EQ(spot->heading, s.heading) << s.id;
        EXPECT_TRUE(samePosition(spot->bucketPosition, s.bucket)) << s.id;
    }
    // One zone lookup per spot, of zone type 10 at the stand position.
    const auto lookups = game->callsTo(0x43AD8FC02B429D33);
    ASSERT_EQ(lookups.size(), 14u);
    EXPECT_EQ(lookups[0]->args[3], 10u);
}

TEST_F(LocationsTest, SeveralSpotsShareAZone) {
    build();
    std::set<std::int32_t> zones;
    for (std::int32_t id : rs::goldStandLocationIds())
        zones.insert(rs::findGoldStandLocation(id)->zone);
    // Fewer zones than spots proves that some are shared; more than three proves that the lookup
    // does not give one answer for everything.
    EXPECT_LT(zones.size(), 14u);
    EXPECT_GT(zones.size(), 3u);
    EXPECT_EQ(rs::findGoldStandLocation(4)->zone, rs::findGoldStandLocation(5)->zone);
    EXPECT_NE(rs::findGoldStandLocation(4)->zone, rs::findGoldStandLocation(1)->zone);
    // Zone ids are the game's hashes of the district names.
    EXPECT_EQ(static_cast<std::uint32_t>(rs::findGoldStandLocation(4)->zone), sim::joaat("talltrees"));
}

TEST_F(LocationsTest, FindByIdAndNoneOutsideTheTable) {
    build();
    // The ids run from 1 to 14, so 0 and 15 are the nearest values outside them.
    for (std::int32_t id : {0, 15, -1})
        EXPECT_EQ(rs::findGoldStandLocation(id), nullptr) << id;
    EXPECT_EQ(rs::findGoldStandLocation(9)->id, 9);
}

TEST_F(LocationsTest, NothingBuiltFindsNothing) {
    // With an empty table both searches give null, so callers have to check the result before they
    // use it.
    run([] {
        EXPECT_EQ(rs::findGoldStandLocation(1), nullptr);
        EXPECT_EQ(rs::nearestGoldStandLocation(Position{}), nullptr);
        EXPECT_TRUE(rs::goldStandLocationIds().empty());
    });
}

TEST_F(LocationsTest, NearestSpot) {
    build();
    // The second case lies about 10 m from spot 1, off by roughly 6, 6 and 5 m on the three axes.
    // The last one is close to the map's middle but two million units down, so it only gives none
    // if height is part of the distance.
    const struct {
        Position at;
        std::int32_t expected; // 0: none
    } cases[] = {
        {{-1953.83f, 606.274f, 115.367f}, 1}, {{-1960.0f, 600.0f, 110.0f}, 1}, {{2494.0f, 1800.0f, 86.0f}, 7},
        {{480.0f, -700.0f, 40.0f}, 13},       {{-231.0f, 703.0f, 113.0f}, 2}, // Valentine
        {{-5600.0f, -3000.0f, 0.0f}, 6},                                      // Tumbleweed
        {{1.0e6f, 1.0e6f, 0.0f}, 0},                                          // off the map
        {{0.0f, 0.0f, -2.0e6f}, 0},                                           // height counts
    };
    for (const auto& c : cases) {
        const rs::GoldStandLocation* found = nullptr;
        // The search runs in the script and hands its result out through the captured pointer,
        // which stays null when no spot is in range.
        run([&] { found = rs::nearestGoldStandLocation(c.at); });
        EXPECT_EQ(found ? found->id : 0, c.expected) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST_F(LocationsTest, NearestTieGoesToTheLowerIdAndTheLimitIsStrict) {
    run([] {
        // Registered out of id order: the id decides, not the order of registration.
        rs::registerGoldStandLocation(record(21, Position{100.0f, 0.0f, 0.0f}));
        rs::registerGoldStandLocation(record(20, Position{-100.0f, 0.0f, 0.0f}));
        // Both spots are 100 units from the origin and 21 was registered first, yet 20 wins.
        EXPECT_EQ(rs::nearestGoldStandLocation(Position{})->id, 20);
        // One unit to the right breaks the tie: 99 units to spot 21 against 101 to spot 20.
        EXPECT_EQ(rs::nearestGoldStandLocation(Position{1.0f, 0.0f, 0.0f})->id, 21);
    });
    // The two spots above would be nearer than the one below, so the second half starts from an
    // empty table and a new game.
    rs::resetProcess();
    loadLang("");
    run([] {
        rs::registerGoldStandLocation(record(1, Position{999999.0f, 0.0f, 0.0f}));
        // From the origin the spot is 999999 units away and is not found; one unit closer, at
        // 999998, it is. A distance has to be below the limit, not equal to it.
        EXPECT_EQ(rs::nearestGoldStandLocation(Position{}), nullptr);
        EXPECT_EQ(rs::nearestGoldStandLocation(Position{1.0f, 0.0f, 0.0f})->id, 1);
    });
}

TEST_F(LocationsTest, RegisteringTheSameIdAgainReplacesItAndListsItTwice) {
    rs::GoldStandLocation* first = nullptr;
    rs::GoldStandLocation* second = nullptr;
    run([&] {
        // Registering null is ignored and adds no id to the list.
        rs::registerGoldStandLocation(nullptr);
        EXPECT_TRUE(rs::goldStandLocationIds().empty());
        auto a = record(3, Position{1.0f, 0.0f, 0.0f});
        // The raw pointers are taken before the move, because registering hands over ownership and
        // leaves the local pointer empty.
        first = a.get();
        rs::registerGoldStandLocation(std::move(a));
        auto b = record(3, Position{2.0f, 0.0f, 0.0f});
        second = b.get();
        rs::registerGoldStandLocation(std::move(b));
    });
    EXPECT_EQ(rs::goldStandLocationIds(), (std::vector<std::int32_t>{3, 3}));
    // Lookup by id gives the record registered last, although the id list keeps one entry for each
    // registration.
    EXPECT_EQ(rs::findGoldStandLocation(3), second);
    // The frame's walk over the spots sees the new record at both places.
    EXPECT_EQ(rs::goldStandLocationsOfIds(), (std::vector<rs::GoldStandLocation*>{second, second}));
    // A station may still point at the replaced record: it stays alive.
    EXPECT_EQ(first->standPosition.x, 1.0f);
}

TEST_F(LocationsTest, AddBlipShowsTheSpotOnTheMap) {
    build();
    rs::GoldStandLocation* spot = rs::findGoldStandLocation(5);
    run([&] { spot->addBlip(); });
    ASSERT_NE(spot->blip, 0);
    // The script body has ended by now, so these frames make the map read the name after any local
    // text of that call is gone.
    game->runFrames(2);
    const sim::MapState::Blip* blip = map().blip(spot->blip);
    ASSERT_NE(blip, nullptr);
    EXPECT_TRUE(samePosition(blip->position, spot->standPosition));
    EXPECT_EQ(blip->style, 0xB04092F8u);
    EXPECT_EQ(blip->sprite, sim::joaat("blip_bath_house"));
    // The blip marks a fixed position and is not attached to an entity.
    EXPECT_EQ(blip->entity, 0);
    // The map reads the name again on every frame it draws: the text must still be there.
    EXPECT_EQ(blip->name, "Prospecting");
}

TEST_F(LocationsTest, AddBlipTwiceLeavesOneBlip) {
    build();
    rs::GoldStandLocation* spot = rs::findGoldStandLocation(2);
    run([&] {
        spot->addBlip();
        spot->addBlip();
    });
    game->runFrame();
    EXPECT_EQ(map().blips.size(), 1u);
    EXPECT_EQ(map().blipsNear(spot->standPosition).size(), 1u);
    ASSERT_NE(map().blip(spot->blip), nullptr);
    // Two were created and one is left, so the second call replaces the first blip instead of
    // keeping it.
    EXPECT_EQ(map().blipsCreated, 2u);
}

TEST_F(LocationsTest, RemoveBlip) {
    build();
    rs::GoldStandLocation* spot = rs::findGoldStandLocation(8);
    // A handle of 0 means no blip, and removal then returns without asking the host anything.
    run([&] { spot->removeBlip(); });
    EXPECT_TRUE(game->callsTo(blipExistsHash).empty()) << "no blip, no host call";
    EXPECT_EQ(spot->blip, 0);

    run([&] {
        spot->addBlip();
        spot->removeBlip();
    });
    EXPECT_EQ(spot->blip, 0);
    EXPECT_TRUE(map().blips.empty());
    EXPECT_EQ(game->callsTo(removeBlipHash).size(), 1u);
}

TEST_F(LocationsTest, ABlipTheGameDroppedIsForgottenAndCanBeAddedAgain) {
    build();
    rs::GoldStandLocation* spot = rs::findGoldStandLocation(8);
    run([&] { spot->addBlip(); });
    // Clearing the simulated map plays a game that dropped the blip by itself, while the spot
    // still holds the old handle.
    map().blips.clear();
    run([&] { spot->removeBlip(); });
    // The handle is zeroed even though no removal was sent; otherwise the spot would keep a handle
    // the map no longer knows.
    EXPECT_EQ(spot->blip, 0);
    EXPECT_TRUE(game->callsTo(removeBlipHash).empty()) << "only a blip the host knows is removed";
    run([&] { spot->addBlip(); });
    EXPECT_EQ(map().blips.size(), 1u);
}

TEST_F(LocationsTest, MissingNameKeyGivesAnUnnamedBlip) {
    // SetUp has already loaded a text for the blip name, so the process is reset and given a file
    // without that key.
    rs::resetProcess();
    loadLang("other.key=Something\n");
    build();
    rs::GoldStandLocation* spot = rs::findGoldStandLocation(1);
    run([&] { spot->addBlip(); });
    game->runFrame();
    ASSERT_NE(map().blip(spot->blip), nullptr);
    // The blip is still created; only its name is empty.
    EXPECT_EQ(map().blip(spot->blip)->name, "");
}

// The whole plug-in: the manager keeps the spot blips in line with "BlipsMode".
class SpotBlipsInGameTest : public GameTest {
  protected:
    // Collects the ids that have a blip at their position and, on the way, fails the test if a
    // spot has more than one.
    std::set<std::int32_t> spotsWithBlips() {
        std::set<std::int32_t> out;
        for (std::int32_t id : rs::goldStandLocationIds()) {
            const rs::GoldStandLocation* spot = rs::findGoldStandLocation(id);
            const auto near = game->state<sim::MapState>().blipsNear(spot->standPosition);
            if (!near.empty()) out.insert(id);
            EXPECT_LE(near.size(), 1u) << id;
        }
        return out;
    }
};

TEST_F(SpotBlipsInGameTest, EverySpotHasANamedBlip) {
    writeMinimalData();
    startGame();
    game->runFrames(3);
    std::set<std::int32_t> all;
    for (std::int32_t id = 1; id <= 14; ++id)
        all.insert(id);
    EXPECT_EQ(spotsWithBlips(), all);
    // Goes over the whole map and not just the spots, so a stray blip with another name would show
    // up.
    for (const auto& [handle, blip] : game->state<sim::MapState>().blips)
        EXPECT_EQ(blip.name, "Prospecting");
}

TEST_F(SpotBlipsInGameTest, BlipsMode2ShowsOnlyTheSpotsOfThePlayersZone) {
    writeMinimalData();
    folder.write("Settings.ini", "BlipsMode=2\n");
    startGame();
    // In Tall Trees, which has two spots.
    sim::entities(*game).placePlayerOnGround(-2300.0f, -1300.0f, 0.0f);
    game->runFrames(3);
    // Spots 4 and 5 are the two in this zone; the other twelve must have no blip.
    EXPECT_EQ(spotsWithBlips(), (std::set<std::int32_t>{4, 5}));
    // In Valentine, where there is none.
    sim::entities(*game).placePlayerOnGround(-231.0f, 703.0f, 0.0f);
    // Leaving the zone has to take away the blips shown a moment ago, not just stop adding new
    // ones.
    game->runFrames(3);
    EXPECT_TRUE(spotsWithBlips().empty());
    EXPECT_TRUE(game->state<sim::MapState>().blips.empty());
}

// The player's region is asked for only where it decides a blip: in region mode, once a frame.
TEST_F(SpotBlipsInGameTest, ThePlayersRegionIsReadOnlyInRegionMode) {
    constexpr std::uint64_t mapZoneOp = 0x43AD8FC02B429D33;
    // Each settings text is paired with the number of zone lookups expected per frame.
    for (const auto& [settings, perFrame] :
         {std::pair{"BlipsMode=1\n", 0u}, std::pair{"BlipsMode=2\n", 1u}, std::pair{"BlipsMode=3\n", 0u}}) {
        SCOPED_TRACE(settings);
        // The old game is destroyed first and the process objects reset after it, so each mode
        // starts from nothing.
        game.reset();
        rs::resetProcess();
        writeMinimalData();
        folder.write("Settings.ini", settings);
        startGame();
        sim::entities(*game).placePlayerOnGround(-2300.0f, -1300.0f, 0.0f);
        game->runFrames(2);
        // Building the table makes lookups of its own, so counting begins after two frames. Over
        // the next ten, mode 2 must give 10 * 1 = 10 lookups and the other modes 0.
        const std::size_t mark = game->trace().size();
        game->runFrames(10);
        std::size_t zones = 0;
        for (std::size_t k = mark; k < game->trace().size(); ++k)
            zones += game->trace()[k].hash == mapZoneOp ? 1 : 0;
        EXPECT_EQ(zones, 10 * perFrame);
    }
}

} // namespace
