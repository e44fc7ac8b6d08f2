// Faults the simulated game injects for the soak: each kind does what it says at its
// opportunity, does nothing while off, and a seed gives the same faults every time.
#include "support/host_call_fixture.h"

#include "sim/event_state.h"
#include "sim/faults.h"
#include "sim/inventory_state.h"
#include "sim/map_state.h"
#include "sim/ped_state.h"
#include "sim/task_state.h"

#include <cmath>
#include <functional>
#include <string>

using sim::FaultKind;
using testing_support::CaseName;
using testing_support::HostCallTest;

namespace {

// Switches on one kind of fault at a time in a simulated game, gives it an opportunity through
// host calls or by running frames, and checks the effect and, in many tests, the number of strikes
// counted. FaultsTest prepares the world and the shared helpers, ZeroHandleTest runs one test over
// a table of creations, and FaultDraws uses bare sim::Faults objects without a game. The fault
// rates are state of the running game, so a kind left on keeps striking; several tests therefore
// turn it off before the step that has to succeed. The 64-bit constants are the ids that call and
// invoke take.
constexpr std::uint64_t requestModelOp = 0xFA28FE3A6246FC30;
constexpr std::uint64_t modelLoadedOp = 0x1283B8B89DD5D1B6;
constexpr std::uint64_t createObjectOp = 0x509D5878EB39E842;
constexpr std::uint64_t createPedOp = 0xD49F9B0955C367DE;
constexpr std::uint64_t requestPropsetOp = 0xF3DE57A46D5585E9;
constexpr std::uint64_t propsetLoadedOp = 0x48A88FC684C55FDC;
constexpr std::uint64_t releasePropsetOp = 0xB1964A83B345B4AB;
constexpr std::uint64_t createPropsetOp = 0x899C97A1CCE7D483;
constexpr std::uint64_t blipAtOp = 0x554D9D53F696D002;
constexpr std::uint64_t scenarioPointOp = 0x94B745CE41DB58A1;
constexpr std::uint64_t createGroupOp = 0x90370EBE0FEE1A3D;
constexpr std::uint64_t eventCountOp = 0x5CE8DE5909565748;
constexpr std::uint64_t addItemOp = 0xCB5D11F9508A928D;
constexpr std::uint64_t openOp = 0xE8854A4326B9E12B;
constexpr std::uint64_t walkOp = 0x15D3A79D4E44B913;
constexpr std::uint64_t closeOp = 0x39E72BC99E6360CB;
constexpr std::uint64_t performOp = 0x5ABA3986D90D8A3B;
constexpr std::uint64_t progressOp = 0x00A9010CFE1E3533;
constexpr std::uint64_t playerCharacterOp = 0x096275889B8E0EE0;
constexpr std::uint64_t pedDeadOp = 0x7D5B1F88E7504BBA;

const std::uint32_t cradle = sim::joaat("p_goldcradlestand01x");
const std::uint32_t robberModel = sim::joaat("G_M_M_UniCriminals_01");
const std::uint32_t cradleSet = sim::joaat("pg_goldpanner01x");

class FaultsTest : public HostCallTest {
  protected:
    // The base SetUp has to run first, because world() works on the game it prepares. Ground and
    // player are both at height 100, which is why the creations below pass 100.0f as their z.
    void SetUp() override {
        HostCallTest::SetUp();
        world().terrain.setFlat(100.0f);
        world().placePlayer(Position{0.0f, 0.0f, 100.0f}, 0.0f);
    }

    sim::Faults& faults() { return sim::faults(*game); }
    // A rate of 1.0 makes the kind strike at each opportunity, so these tests don't depend on the
    // seed; a rate of 0.0 turns it off again.
    void always(FaultKind kind) { faults().set(kind, 1.0); }

    // Needs three frames after the request before the model counts as loaded. The ASSERT leaves
    // only this helper, so a calling test goes on after a failure here, though it is still
    // reported as failed.
    void loadModel(std::uint32_t model) {
        call(requestModelOp, model, 0);
        game->runFrames(3);
        ASSERT_TRUE(call<bool>(modelLoadedOp, model));
    }
    bool propsetLoaded() { return call<bool>(propsetLoadedOp, cradleSet); }
    std::int32_t events() { return call<std::int32_t>(eventCountOp, 1); }
    // The two blocks are zero-filled and live for this one call. The answer tells whether the
    // inventory took the nugget, so the same call serves for the refusal and for the success after
    // it.
    bool addNugget() {
        std::uint64_t item[12] = {}, slot[12] = {};
        return call<bool>(addItemOp, 1, item, slot, sim::joaat("provision_gold_nugget"), 0x409F50CBu, 1,
                          0x2CD419DCu);
    }
};

// Everything a creation can leave behind in the world.
std::size_t worldSize(sim::Game& game) {
    sim::EntityState& world = sim::entities(game);
    const sim::MapState& map = game.state<sim::MapState>();
    // One total is enough because a case makes one kind of thing: whatever a failed creation left
    // behind would raise it, whichever container it landed in. liveGroups() is cast so that the
    // sum stays in std::size_t.
    return world.entities.size() + world.propsets.size() + map.blips.size() + map.scenarioPoints.size() +
           static_cast<std::size_t>(sim::peds(game).liveGroups());
}

// Declared ahead because the two types need each other: CreationCase takes the fixture by
// reference, and the fixture derives from WithParamInterface<CreationCase>.
class ZeroHandleTest;
struct CreationCase {
    std::string name;
    std::function<std::int32_t(ZeroHandleTest&)> create;
};

// Its wrappers are public because the table's lambdas stand outside the class and cannot reach the
// protected helpers of FaultsTest.
class ZeroHandleTest : public FaultsTest, public ::testing::WithParamInterface<CreationCase> {
  public:
    // The fixture's helpers, for the table's creations.
    template <typename... Args>
    std::int32_t make(std::uint64_t op, const Args&... args) {
        return call<std::int32_t>(op, args...);
    }
    void load(std::uint32_t model) { loadModel(model); }
    void loadCradleSet() {
        call(requestPropsetOp, cradleSet);
        game->runFrames(3);
    }
};

TEST_P(ZeroHandleTest, CreationAnswersZeroAndMakesNothing) {
    // Measured before the creation runs. Loading a model or propset inside create must not change
    // this total, or the comparison below would fail for a reason other than the fault.
    const std::size_t before = worldSize(*game);
    always(FaultKind::ZeroHandle);
    EXPECT_EQ(GetParam().create(*this), 0);
    EXPECT_EQ(worldSize(*game), before);
    // Exactly one strike, although create may also load something first: a load is no opportunity
    // for this kind.
    EXPECT_EQ(faults().count(FaultKind::ZeroHandle), 1u);

    faults().set(FaultKind::ZeroHandle, 0.0);
    // The same creation now succeeds, which shows that its arguments were valid and that the 0
    // above came from the fault.
    EXPECT_NE(GetParam().create(*this), 0) << "only while the fault is on";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ZeroHandleTest,
    ::testing::Values(
        CreationCase{"Object",
                     [](ZeroHandleTest& z) {
                         z.load(cradle);
                         return z.make(createObjectOp, cradle, 1.0f, 2.0f, 100.0f, 0, 0, 1, 0, 0);
                     }},
        CreationCase{"Ped",
                     [](ZeroHandleTest& z) {
                         z.load(robberModel);
                         return z.make(createPedOp, robberModel, 1.0f, 2.0f, 100.0f, 0.0f, 0, 0, 0, 0);
                     }},
        CreationCase{"Propset",
                     [](ZeroHandleTest& z) {
                         z.loadCradleSet();
                         return z.make(createPropsetOp, cradleSet, 1.0f, 2.0f, 100.0f, 0, 0.0f, 0.0f, 1, 1);
                     }},
        CreationCase{"Blip", [](ZeroHandleTest& z) { return z.make(blipAtOp, 0x1234u, 1.0f, 2.0f, 100.0f); }},
        CreationCase{"ScenarioPoint",
                     [](ZeroHandleTest& z) {
                         return z.make(scenarioPointOp, 0x1234u, 1.0f, 2.0f, 100.0f, 0.0f, 0, 0, 0);
                     }},
        CreationCase{"Group", [](ZeroHandleTest& z) { return z.make(createGroupOp, 0); }}),
    CaseName{});

TEST_F(FaultsTest, PropsetThatNeverLoadsStallsUntilReleasedAndRequestedAgain) {
    always(FaultKind::PropsetNeverLoads);
    call(requestPropsetOp, cradleSet);
    // This wait and the later one add up to 11 seconds, so the test relies on stallMs being longer
    // than that.
    game->runFor(10000);
    EXPECT_FALSE(propsetLoaded());
    call(requestPropsetOp, cradleSet);
    game->runFor(1000);
    EXPECT_FALSE(propsetLoaded()) << "asking again is no new start";

    faults().set(FaultKind::PropsetNeverLoads, 0.0);
    // The release is what makes the next request a new start. Without it the stalled request would
    // stay in place, even with the fault now off.
    call(releasePropsetOp, cradleSet);
    call(requestPropsetOp, cradleSet);
    game->runFrames(3);
    EXPECT_TRUE(propsetLoaded());
    // One strike for three requests: the second joined the stalled one, and the third came with
    // the fault off.
    EXPECT_EQ(faults().count(FaultKind::PropsetNeverLoads), 1u);
}

TEST_F(FaultsTest, AStalledPropsetLoadsAfterTheStall) {
    always(FaultKind::PropsetNeverLoads);
    call(requestPropsetOp, cradleSet);
    // The two waits bracket the end of the stall, one second before it and one second after. The
    // fault stays on throughout, so the load at the end shows that the stall was fixed at the
    // request and isn't renewed while it is pending.
    game->runFor(faults().stallMs - 1000);
    EXPECT_FALSE(propsetLoaded());
    game->runFor(2000);
    EXPECT_TRUE(propsetLoaded());
}

TEST_F(FaultsTest, SlowModelLoadsItsDelayLater) {
    always(FaultKind::ModelSlowToLoad);
    // Set before the request, so that the request picks it up. The checks fall at 3900 ms and 4100
    // ms, on either side of the 4000 ms delay, and the ordinary loading time has to fit into the
    // last 100 ms.
    faults().slowLoadMs = 4000;
    call(requestModelOp, cradle, 0);
    game->runFor(3900);
    EXPECT_FALSE(call<bool>(modelLoadedOp, cradle));
    game->runFor(200);
    EXPECT_TRUE(call<bool>(modelLoadedOp, cradle));
}

TEST_F(FaultsTest, DroppedEventIsNeverReadable) {
    always(FaultKind::EventDropped);
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"), 1, 2);
    game->runFrame();
    EXPECT_EQ(events(), 0);
    // A second read rules out an event that is merely late by a frame.
    EXPECT_EQ(events(), 0);
    EXPECT_EQ(faults().count(FaultKind::EventDropped), 1u);
}

TEST_F(FaultsTest, EventDeliveredTwiceIsReadableInTwoFrames) {
    always(FaultKind::EventTwice);
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"), 1, 2);
    game->runFrame();
    // The reads follow one another in successive frames, so the results 1, 1, 0 mean one event in
    // each of two frames and not two events in one.
    EXPECT_EQ(events(), 1);
    EXPECT_EQ(events(), 1) << "once more";
    EXPECT_EQ(events(), 0) << "and no more";
}

TEST_F(FaultsTest, RefusingInventoryAddsNothing) {
    always(FaultKind::InventoryRefuses);
    EXPECT_FALSE(addNugget());
    // Looks at the stored count as well as the answer, since a refusal that still added the nugget
    // would pass on the answer alone.
    EXPECT_EQ(game->state<sim::InventoryState>().playerCount(sim::joaat("provision_gold_nugget")), 0);
    faults().set(FaultKind::InventoryRefuses, 0.0);
    EXPECT_TRUE(addNugget());
}

TEST_F(FaultsTest, SequenceThatNeverEndsStaysOnItsLastStep) {
    always(FaultKind::SequenceNeverEnds);
    std::int32_t seq = 0;
    ASSERT_TRUE(runScript([&] {
        rs::host::invoke(openOp, &seq);
        // A single step of 2 m from the origin, so its index is 0. Progress would read -1 once the
        // sequence had ended, and 30 seconds leave ample time for that.
        rs::host::invoke(walkOp, 0, 0.0f, 2.0f, 100.0f, 1.0f, 10000, 0.1f, 0, 0.0f);
        rs::host::invoke(closeOp, seq);
        rs::host::invoke(performOp, player(), seq);
    }));
    game->runFor(30000);
    EXPECT_EQ(call<std::int32_t>(progressOp, player()), 0) << "arrived long ago, still on the step";
}

TEST_F(FaultsTest, KilledPlayerIsDeadThenRespawnsUnderANewHandle) {
    const std::int32_t before = call<std::int32_t>(playerCharacterOp);
    always(FaultKind::PlayerKilled);
    game->runFrame();
    // Turned off after one frame, so that the player who respawns is not killed again during the
    // wait below.
    faults().set(FaultKind::PlayerKilled, 0.0);
    EXPECT_TRUE(call<bool>(pedDeadOp, before));
    EXPECT_EQ(call<std::int32_t>(playerCharacterOp), before) << "dead where the player fell";

    game->runFor(faults().respawnMs);
    const std::int32_t after = call<std::int32_t>(playerCharacterOp);
    EXPECT_NE(after, before);
    EXPECT_FALSE(call<bool>(pedDeadOp, after));
    EXPECT_FALSE(faults().playerDead);
}

TEST_F(FaultsTest, WorldFaultsTakeThingsAway) {
    // The robber serves twice: it is killed first, and the dead ped, still an entity, is what
    // vanishes at the end. Each kind is on for a single frame, so that one step's effect isn't
    // mixed with the next.
    const std::int32_t robber = world().addPed(robberModel, Position{3.0f, 0.0f, 100.0f}, 0.0f).handle;
    always(FaultKind::RobberKilled);
    game->runFrame();
    faults().set(FaultKind::RobberKilled, 0.0);
    EXPECT_TRUE(sim::pedDead(*game, robber));

    const std::int32_t set = world().addPropset(*game, cradleSet, Position{5.0f, 0.0f, 100.0f}, 0.0f).handle;
    always(FaultKind::PropsetVanishes);
    game->runFrame();
    faults().set(FaultKind::PropsetVanishes, 0.0);
    EXPECT_EQ(world().findPropset(set), nullptr);
    EXPECT_EQ(world().objectOfModel("p_goldcradlestand01x"), 0) << "its objects go with it";

    always(FaultKind::EntityVanishes);
    game->runFrame();
    EXPECT_FALSE(world().exists(robber));
    EXPECT_TRUE(world().exists(player())) << "never the player";
}

TEST(FaultDraws, OffDrawsNothingAndASeedRepeatsItself) {
    sim::Faults off;
    const std::uint64_t start = off.generator;
    EXPECT_FALSE(off.strikes(FaultKind::EventDropped));
    // A kind that is off leaves the generator where it was, so asking about it does not shift the
    // later draws of kinds that are on.
    EXPECT_EQ(off.generator, start);

    sim::Faults a, b;
    a.seed(42);
    b.seed(42);
    a.set(FaultKind::ZeroHandle, 0.3);
    b.set(FaultKind::ZeroHandle, 0.3);
    std::string drawsA, drawsB;
    // The two objects draw in turn, so any state shared between them would make the strings
    // differ. At a rate of 0.3 a run of 200 misses has a chance of about 1 in 10^31, so both
    // digits are to be expected.
    for (int k = 0; k < 200; ++k) {
        drawsA += a.strikes(FaultKind::ZeroHandle) ? '1' : '0';
        drawsB += b.strikes(FaultKind::ZeroHandle) ? '1' : '0';
    }
    EXPECT_EQ(drawsA, drawsB);
    EXPECT_NE(drawsA.find('1'), std::string::npos);
    EXPECT_NE(drawsA.find('0'), std::string::npos);
}

} // namespace

namespace {

TEST_F(FaultsTest, ModelThatNeverLoadsStallsForTheStall) {
    always(FaultKind::ModelNeverLoads);
    call(requestModelOp, robberModel, 0);
    // Stops one second short of the stall's end, where an ordinary load would have finished long
    // before.
    game->runFor(faults().stallMs - 1000);
    EXPECT_FALSE(call<bool>(modelLoadedOp, robberModel));
    EXPECT_EQ(faults().count(FaultKind::ModelNeverLoads), 1u);
}

TEST_F(FaultsTest, RemovedPedIsGoneNotDead) {
    const std::int32_t robber = world().addPed(robberModel, Position{3.0f, 0.0f, 100.0f}, 0.0f).handle;
    always(FaultKind::PedRemoved);
    game->runFrame();
    faults().set(FaultKind::PedRemoved, 0.0);
    // Checks existence, where the RobberKilled case checks for death: a killed ped stays in the
    // world and a removed one does not.
    EXPECT_FALSE(world().exists(robber));
    EXPECT_TRUE(world().exists(player())) << "never the player";
}

TEST_F(FaultsTest, WhileCreationsFailEveryCreationAnswersZero) {
    always(FaultKind::CreationsFail);
    // One frame starts the spell. It then runs on by itself with the rate back at 0.0, so no
    // second spell can begin and the count stays at 1 although three creations fail.
    game->runFrame();
    faults().set(FaultKind::CreationsFail, 0.0);
    // Loading works during the spell, so the zeros below come from the creations and not from a
    // missing model.
    loadModel(cradle);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(call<std::int32_t>(createObjectOp, cradle, 1.0f, 0.0f, 100.0f, 0, 0, 1, 0, 0), 0);
    // The spell began before the model was loaded, so waiting its full length from here is sure to
    // pass its end.
    game->runFor(faults().creationsFailMs);
    EXPECT_NE(call<std::int32_t>(createObjectOp, cradle, 1.0f, 0.0f, 100.0f, 0, 0, 1, 0, 0), 0)
        << "once the spell is over";
    EXPECT_EQ(faults().count(FaultKind::CreationsFail), 1u);
}

TEST_F(FaultsTest, TeleportedPlayerIsElsewhereUnderTheSameHandle) {
    const std::int32_t before = call<std::int32_t>(playerCharacterOp);
    const Position was = world().positionOf(world().player());
    always(FaultKind::PlayerTeleported);
    game->runFrame();
    faults().set(FaultKind::PlayerTeleported, 0.0);
    EXPECT_EQ(call<std::int32_t>(playerCharacterOp), before);
    const Position now = world().positionOf(world().player());
    // Measures the distance in the ground plane, so a change of height alone would not count as a
    // teleport.
    EXPECT_GT(std::hypot(now.x - was.x, now.y - was.y), 10.0f);
}

} // namespace
