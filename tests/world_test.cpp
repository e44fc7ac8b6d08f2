// World helpers against the simulated game: what the host is asked, and what the world does.
#include "support/script_fixture.h"

#include "core/host_clock.h"
#include "core/process.h"
#include "facade/world.h"
#include "host/invoke.h"
#include "host/name_hash.h"
#include "host/ops/math.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/entity_state.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using testing_support::ScriptTest;

namespace {

// Operation hashes for picking calls out of the game's trace with callsTo. A wrong digit would
// match no calls, so a check that a trace is empty would pass without testing anything.
constexpr std::uint64_t entityCoords = 0xA86D5F069399F44D;
constexpr std::uint64_t distanceOp = 0x0BE7F4E3CDBAFB28;
constexpr std::uint64_t groundOp = 0x24FA4267BB8D2431;
constexpr std::uint64_t hasWeaponOp = 0x8DECB02F88F428BC;
constexpr std::uint64_t giveWeaponOp = 0xB282DC6EBD803C75;
constexpr std::uint64_t equipWeaponOp = 0xADF692B254977C0C;
constexpr std::uint64_t requestModelOp = 0xFA28FE3A6246FC30;
constexpr std::uint64_t createPedOp = 0xD49F9B0955C367DE;
constexpr std::uint64_t createObjectOp = 0x509D5878EB39E842;
constexpr std::uint64_t objectSettingBOp = 0x58A850EAEE20FAA3;
constexpr std::uint64_t speakOp = 0x8E04FEDD28D42462;
constexpr std::uint64_t requestDictOp = 0xA862A2AD321F94B4;
constexpr std::uint64_t playClipOp = 0xEA47FE3719165B94;
constexpr std::uint64_t createPropsetOp = 0x899C97A1CCE7D483;
constexpr std::uint64_t releasePropsetAssetOp = 0xB1964A83B345B4AB;
constexpr std::uint64_t removePropsetOp = 0x58AC173A55D9D7B4;

// Weapon hashes as the host exchanges them. The first is also the value the tests expect back when
// the host has written no answer.
constexpr std::uint32_t unarmed = 0xA2719263;
constexpr std::uint32_t revolver = 0x169F59F7;

// Reads a float argument back out of a 64-bit slot. The low 32 bits are copied as they are, not
// converted: 0x42B40000 gives 90.0f, where a numeric cast would give about 1.1 billion. The high
// half is dropped unseen, so this does not prove that it was clear.
float slotFloat(std::uint64_t slot) {
    float f = 0.0f;
    const auto bits = static_cast<std::uint32_t>(slot);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Fixture for tests that need a running game. A test arranges the simulated world directly, calls
// the helpers inside a script body through run, and then inspects both the world and the trace of
// host calls.
class WorldTest : public ScriptTest {
  protected:
    void SetUp() override { startScriptGame(); }
    sim::EntityState& world() { return sim::entities(*game); }
    // The handle comes from the simulation's own state, not from the process data that the scripts
    // use, so it can serve as an independent expected value.
    std::int32_t player() const { return game->state<sim::CoreState>().playerPed; }
    // Runs body to its end within maxMs; fails the test otherwise.
    void run(std::function<void()> body, std::uint32_t maxMs = 20000) {
        // A fatal assertion in a helper returns from the helper alone. After a failed body the
        // test carries on with whatever its captured variables held, which is why many of them
        // start at a value that the later checks reject.
        ASSERT_TRUE(runScript(std::move(body), maxMs)) << game->traceText(30);
    }
};

// Pure arithmetic, so no fixture and no game is started.
TEST(PositionArithmetic, ComponentWise) {
    const Position a = rs::makePosition(1.0f, -2.0f, 3.5f);
    const Position b = rs::makePosition(0.5f, 4.0f, -1.0f);
    const Position sum = rs::addPositions(a, b);
    const Position diff = rs::subtractPositions(a, b);
    const Position scaled = rs::scalePosition(a, -2.0f);
    // The inputs and results are whole numbers or halves, which a float holds exactly, so exact
    // equality is right here. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ((std::array{sum.x, sum.y, sum.z}), (std::array{1.5f, 2.0f, 2.5f}));
    EXPECT_EQ((std::array{diff.x, diff.y, diff.z}), (std::array{0.5f, -6.0f, 4.5f}));
    EXPECT_EQ((std::array{scaled.x, scaled.y, scaled.z}), (std::array{-2.0f, 4.0f, -7.0f}));
}

TEST(ClampFloat, LowerBoundFirstThenUpper) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v, lo, hi, expected;
    };
    // The rows fix the order of the two steps. Comparisons with NaN are false, so a first step
    // that keeps v only when it is above lo turns NaN into 0. With the bounds crossed, 0.5 is
    // first raised to 2 and then cut to 1; the other order would end at 2.
    const Case cases[] = {
        {2.0f, 0.0f, 1.0f, 1.0f},   {-1.0f, 0.0f, 1.0f, 0.0f},
        {0.25f, 0.0f, 1.0f, 0.25f}, {nan, 0.0f, 1.0f, 0.0f},
        {inf, 0.0f, 1.0f, 1.0f},    {-inf, 0.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, 1.0f, 1.0f},   {0.0f, 0.0f, 1.0f, 0.0f},
        {0.5f, 2.0f, 1.0f, 1.0f}, // crossed bounds: the upper one wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(rs::clampFloat(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
}

TEST_F(WorldTest, HashNameAndRandomIntAskTheHost) {
    // The simulated host hands these out in order, one for each random call, so first must become
    // 7 and second 3.
    game->state<sim::CoreState>().scriptedRandom = {7, 3};
    std::uint32_t hash = 0;
    std::int32_t first = 0, second = 0;
    run([&] {
        hash = rs::hashName("P_PEBBLE01X");
        first = rs::randomInt(0, 10);
        second = rs::randomInt(-5, 5);
    });
    // The script passes the name in capitals and the expected hash is taken from small letters, so
    // this also shows that the hash ignores case.
    EXPECT_EQ(hash, sim::joaat("p_pebble01x"));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 3);
    const auto calls = game->callsTo(0xD53343AA4FB7DD28);
    ASSERT_EQ(calls.size(), 2u);
    // The cast looks at the low half alone and would accept a sign-extended 0xFFFFFFFFFFFFFFFB as
    // well. The check on the whole slot that follows rules that out.
    EXPECT_EQ(static_cast<std::int32_t>(calls[1]->args[0]), -5);
    EXPECT_EQ(calls[1]->args[0], 0xFFFFFFFBull) << "a negative int goes in the low half only";
}

TEST_F(WorldTest, RightDirectionFollowsTheRotation) {
    struct Case {
        float heading, roll; // the sim reports (pitch, roll, yaw); the second slot is ry
        float x, y, z;
    };
    // Worked out in double and narrowed once. The last row tilts the right vector by 30 degrees
    // about the forward axis: x shrinks to cos 30, about 0.866, and z drops to -sin 30, which is
    // -0.5.
    const float c30 = static_cast<float>(std::cos(30.0 * 0.017453292519943295));
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},    {90.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {180.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {270.0f, 0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 30.0f, c30, 0.0f, -0.5f},
    };
    // At heading 0 right is +x and at heading 90 it is +y, so headings grow anticlockwise seen
    // from above. The roll is set anew for each case, zero included, and both vectors are read in
    // one script run from the same pose.
    for (const Case& c : cases) {
        world().placePlayer(rs::makePosition(10, 20, 100), c.heading);
        world().player().roll = c.roll;
        Position right, forward;
        run([&] {
            right = rs::rightDirection(rs::process().playerPed);
            forward = rs::forwardDirection(rs::process().playerPed);
        });
        EXPECT_NEAR(right.x, c.x, 1e-6) << "heading " << c.heading;
        EXPECT_NEAR(right.y, c.y, 1e-6) << "heading " << c.heading;
        EXPECT_NEAR(right.z, c.z, 1e-6) << "heading " << c.heading;
        // For level vectors a horizontal dot product of 0 means a right angle. This catches the
        // two helpers disagreeing on the sense of the heading, which checking right alone would
        // miss.
        if (c.roll == 0.0f) {
            EXPECT_NEAR(forward.x * right.x + forward.y * right.y, 0.0f, 1e-6)
                << "right is square to forward";
        }
    }
    const auto rotation = game->callsTo(0xE09CAF86C32CB48F);
    ASSERT_FALSE(rotation.empty());
    // Comparing the whole vector checks the number of arguments as well as their values. The
    // handle goes through uint32_t so that the expected slot has a clear high half.
    EXPECT_EQ(rotation.back()->args, (std::vector<std::uint64_t>{static_cast<std::uint32_t>(player()), 2}));
}

TEST_F(WorldTest, RightDirectionComputesInDoublePrecision) {
    // At these angles single precision lands on a neighbouring float in one component.
    const double k = 0.017453292519943295;
    // The step from double to float is what is being tested, so the angles are picked for a
    // visible difference and the results are compared exactly, with no tolerance.
    for (const float rz : {17.0f, 3.0f}) {
        world().placePlayer(rs::makePosition(0, 0, 0), rz);
        Position right;
        run([&] { right = rs::rightDirection(rs::process().playerPed); });
        // rz is a float but k is a double, so the product and the cosine or sine are computed in
        // double and rounded once at the end. Below, fk makes the product a float and selects the
        // float overloads.
        const float dx = static_cast<float>(std::cos(-rz * k)), dy = static_cast<float>(std::sin(rz * k));
        const float fk = static_cast<float>(k);
        // Checks the test itself. If both precisions gave the same floats for this angle, the
        // equalities below would pass whichever one the helper used.
        ASSERT_TRUE(dx != std::cos(-rz * fk) || dy != std::sin(rz * fk))
            << "the angle does not tell them apart";
        EXPECT_EQ(right.x, dx) << rz;
        EXPECT_EQ(right.y, dy) << rz;
    }
}

TEST_F(WorldTest, DistancesAreWorkedOutFromThePositionsRead) {
    world().placePlayer(rs::makePosition(0, 0, 100), 0);
    const std::int32_t rock =
        world().addObject(sim::joaat("P_PEBBLE01X"), rs::makePosition(3, 4, 100), 0).handle;
    float entities = 0, toPosition = 0, positions = 0;
    run([&] {
        // The rock is 3 and 4 away from the player at the same height, hence 5. The second
        // distance is purely vertical, 112 - 100 = 12, and the third is 3 - 1 = 2.
        entities = rs::distanceBetweenEntities(rs::process().playerPed, rock);
        toPosition = rs::distanceToPosition(rock, rs::makePosition(3, 4, 112));
        positions = rs::distanceBetweenPositions(rs::makePosition(1, 1, 1), rs::makePosition(1, 1, 3));
    });
    EXPECT_EQ(entities, 5.0f);
    EXPECT_EQ(toPosition, 12.0f);
    EXPECT_EQ(positions, 2.0f);

    const auto coords = game->callsTo(entityCoords);
    // Two reads for the distance between entities, one for the distance from an entity to a
    // position and none for two plain positions. The order matters too: the player is read first,
    // then the rock.
    ASSERT_EQ(coords.size(), 3u);
    EXPECT_EQ(coords[0]->args, (std::vector<std::uint64_t>{static_cast<std::uint32_t>(player()), 1, 0}));
    EXPECT_EQ(coords[1]->args, (std::vector<std::uint64_t>{static_cast<std::uint32_t>(rock), 1, 0}));
    EXPECT_TRUE(game->callsTo(distanceOp).empty()) << "plain arithmetic on the positions read";
}

// The reach tests compare with exactly 3.0 m (the set-up prompt), 1.5 m (pan, bucket, cradle) and
// 250 m (abandoning the station): at each, the plug-in's distance is the host's to the bit, for
// points placed on the edge and one step of a float either side of it, near the origin and out
// where the spots are.
TEST_F(WorldTest, DistancesAreTheHostsToTheBitAtEveryReachEdge) {
    const float edges[] = {3.0f, 1.5f, 250.0f};
    // Far from zero the floats are more thinly spread: near 5971 neighbours are about 0.0005
    // apart. Rounding in the subtraction therefore weighs much more there than around the first
    // origin.
    const Position origins[] = {{0.0f, 0.0f, 0.0f},
                                {-56.547f, 1576.23f, 113.141f},
                                {-5971.69f, -3791.47f, -29.9131f},
                                {2494.49f, 1814.74f, 86.0555f}};
    struct Pair {
        Position a, b;
    };
    std::vector<Pair> pairs;
    // A fixed seed gives the same points on each run, so a failing pair number can be found again.
    // The multiplication in unit is meant to wrap, which is well defined for unsigned types.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto unit = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 53 bits, as many as a double holds exactly. Dividing by 2 to the 53rd
        // gives 0 up to just under 1, and the rest stretches that to -1 to 1: a shifted value of 2
        // to the 52nd gives 0.5 and ends at 0.
        return static_cast<float>(static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0);
    };
    for (const float edge : edges)
        for (const Position& o : origins) {
            // Along an axis, in the plane and in space; then directions at random.
            std::vector<Position> directions = {
                {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {2.0f / 3, 2.0f / 3, 1.0f / 3}};
            // Elements in braces are evaluated from left to right, so the three draws go to x, y
            // and z in a fixed order. Scaling z by 0.3 keeps most directions fairly flat. With the
            // five fixed ones this makes up to 3 * 4 * 205 * 3 = 7380 pairs.
            for (int k = 0; k < 200; ++k)
                directions.push_back({unit(), unit(), unit() * 0.3f});
            for (const Position& d : directions) {
                const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // A zero vector has no direction, and dividing by its length would put NaN into
                // the pair.
                if (length == 0.0f) continue;
                // Each coordinate is rounded on its own, so b is close to the edge distance but
                // often a little off it. That scatter around the threshold is useful here.
                const Position b{o.x + d.x / length * edge, o.y + d.y / length * edge,
                                 o.z + d.z / length * edge};
                for (const float nudge : {-1.0f, 0.0f, 1.0f}) {
                    const float inf = std::numeric_limits<float>::infinity();
                    // Multiplying by infinity turns the nudge into a direction for nextafter: -1
                    // steps x down to the neighbouring float and 1 steps it up. A nudge of 0 must
                    // skip this, because 0 times infinity is NaN.
                    const Position n{nudge == 0.0f ? b.x : std::nextafter(b.x, nudge * inf), b.y, b.z};
                    pairs.push_back({o, n});
                }
            }
        }
    std::vector<float> host(pairs.size()), here(pairs.size());
    // Host operations are called from within a script, so both distances for all the pairs are
    // gathered in one body and compared after it ends.
    run([&] {
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            host[k] = rs::ops::distanceBetweenPoints(pairs[k].a, pairs[k].b, 1);
            here[k] = rs::distanceBetweenPositions(pairs[k].a, pairs[k].b);
        }
    });
    // Counts the pairs whose host distance equals a threshold exactly. The thresholds differ from
    // one another, so a pair adds at most one.
    std::size_t onTheEdge = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        std::uint32_t hostBits = 0, hereBits = 0;
        std::memcpy(&hostBits, &host[k], sizeof hostBits);
        std::memcpy(&hereBits, &here[k], sizeof hereBits);
        // Bit patterns are compared instead of floats, which would treat 0 and -0 as equal and NaN
        // as unequal to itself. The assertion is fatal, so one mismatch does not bring thousands
        // of messages.
        ASSERT_EQ(hereBits, hostBits) << "pair " << k << ": host " << host[k] << ", here " << here[k];
        for (const float edge : edges)
            onTheEdge += host[k] == edge ? 1 : 0;
    }
    // Checks the sample itself: had no pair landed on a threshold, the test would say little about
    // the comparisons that matter.
    EXPECT_GT(onTheEdge, 20u) << "some pairs lie exactly on an edge";
}

TEST_F(WorldTest, GroundPositionKeepsTheInputHeightWhereThereIsNoGround) {
    sim::Terrain& terrain = world().terrain;
    // Flat ground at 50 with a gap around (100, 100). The third case stands at (100, 101), inside
    // that gap, so its expected height is its own 60 and not 50.
    terrain.setFlat(50.0f);
    terrain.addHole(100.0f, 100.0f, 5.0f);
    struct Case {
        Position p;
        float expectedZ;
    };
    const Case cases[] = {
        {rs::makePosition(0, 0, 50.5f), 50.0f},     // just above the ground
        {rs::makePosition(0, 0, 80.0f), 50.0f},     // well above it
        {rs::makePosition(100, 101, 60.0f), 60.0f}, // a hole: no ground
        {rs::makePosition(0, 0, 20.0f), 20.0f},     // far below the ground: the probe finds nothing
    };
    for (const Case& c : cases) {
        Position g;
        run([&] { g = rs::groundPosition(c.p); });
        EXPECT_EQ(g.x, c.p.x);
        EXPECT_EQ(g.y, c.p.y);
        EXPECT_EQ(g.z, c.expectedZ) << "from " << c.p.x << "," << c.p.y << "," << c.p.z;
    }
    // The trace is not cleared between the cases, so four probes mean one for each case, including
    // the two that find nothing.
    const auto probes = game->callsTo(groundOp);
    ASSERT_EQ(probes.size(), 4u);
    // The address differs from run to run, so the test can ask no more than that it is not null.
    EXPECT_NE(probes[0]->args[3], 0u) << "the height's address";
    EXPECT_EQ(probes[0]->args[4], 0u);
}

TEST_F(WorldTest, CurrentWeaponReadsThroughThePointerAndDefaultsToEmptyHands) {
    const std::int32_t ped =
        world().addPed(sim::joaat("G_M_M_UniCriminals_01"), rs::makePosition(1, 1, 1), 0).handle;
    // The weapon is both owned and in hand, set directly in the world without going through
    // giveWeapon, so a fault there cannot disturb this test.
    world().find(ped)->weapons.insert(revolver);
    world().find(ped)->weapon = revolver;
    // Zero is not the hash for empty hands. The expected value for the unknown ped must therefore
    // come from the helper's own default and not from a variable left untouched.
    std::uint32_t playerWeapon = 0, pedWeapon = 0, goneWeapon = 0;
    run([&] {
        playerWeapon = rs::currentWeapon(rs::process().playerPed, 0);
        pedWeapon = rs::currentWeapon(ped, 0);
        goneWeapon = rs::currentWeapon(0x7777, 0);
    });
    EXPECT_EQ(playerWeapon, unarmed);
    EXPECT_EQ(pedWeapon, revolver);
    EXPECT_EQ(goneWeapon, unarmed) << "the host writes nothing for a ped it does not know";
    const auto calls = game->callsTo(0x3A87E44BB9A01D54);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1]->args[0], static_cast<std::uint32_t>(ped));
    EXPECT_NE(calls[1]->args[1], 0u);
    // The first two slots are checked above, the second for being non-null since it is an address.
    // The remaining three can be compared exactly.
    EXPECT_EQ((std::vector<std::uint64_t>(calls[1]->args.begin() + 2, calls[1]->args.end())),
              (std::vector<std::uint64_t>{0, 0, 0}));
}

TEST_F(WorldTest, GiveWeaponAddsOnlyWhatIsMissingAndEquipsWhenAsked) {
    struct Case {
        bool alreadyHas, equip;
        std::size_t gives, equips;
        std::int32_t ammunitionAfter;
        std::uint32_t inHand;
    };
    // All four combinations of having the weapon and asking to equip it. In the third row the
    // count stays at 6 rather than becoming 106, so an owner gets no extra ammunition, yet the
    // weapon is still put in hand.
    const Case cases[] = {
        {false, true, 1, 1, 100, revolver},
        {false, false, 1, 0, 100, unarmed},
        {true, true, 0, 1, 6, revolver}, // no ammunition for a ped that has the weapon
        {true, false, 0, 0, 6, unarmed},
    };
    for (const Case& c : cases) {
        sim::Entity& ped = world().addPed(sim::joaat("G_M_M_UniCriminals_01"), rs::makePosition(0, 0, 0), 0);
        const std::int32_t handle = ped.handle;
        if (c.alreadyHas) {
            ped.weapons.insert(revolver);
            ped.ammunition[revolver] = 6;
        }
        // Each case counts its own calls, so those of the case before must go first.
        game->clearTrace();
        run([&] { rs::giveWeapon(handle, revolver, 100, c.equip); });
        // The entity is found again by its handle after the script has run, rather than through
        // the reference taken before it.
        const sim::Entity& after = *world().find(handle);
        EXPECT_EQ(game->callsTo(hasWeaponOp).size(), 1u);
        EXPECT_EQ(game->callsTo(giveWeaponOp).size(), c.gives);
        EXPECT_EQ(game->callsTo(equipWeaponOp).size(), c.equips);
        EXPECT_EQ(after.ammunition.at(revolver), c.ammunitionAfter);
        EXPECT_EQ(after.weapon, c.inHand);
        if (c.gives == 1) {
            EXPECT_EQ(game->callsTo(giveWeaponOp)[0]->args,
                      (std::vector<std::uint64_t>{static_cast<std::uint32_t>(handle), revolver, 100, 0, 0}));
        }
        // The call is looked up by index, so its arguments are checked just in the cases that
        // expect one.
        if (c.equips == 1) {
            EXPECT_EQ(game->callsTo(equipWeaponOp)[0]->args,
                      (std::vector<std::uint64_t>{static_cast<std::uint32_t>(handle), revolver, 1, 0, 0, 0}));
        }
    }
}

TEST_F(WorldTest, SpawnPedWaitsForASlowModelUpToFiveSeconds) {
    // The model becomes available 700 ms after it is asked for, well inside the limit, so the
    // helper must wait and then succeed.
    world().assets.configure(sim::AssetKind::Model, "G_M_M_UniCriminals_01", sim::AssetRule::after(700));
    std::int32_t ped = 0;
    run([&] { ped = rs::spawnPed("G_M_M_UniCriminals_01", rs::makePosition(5, 6, 7)); });
    // The lower bound shows that the ped was not created before the model was ready. The upper one
    // leaves 60 ms, a few frames, for noticing it.
    EXPECT_GE(lastScriptMs(), 700u);
    EXPECT_LE(lastScriptMs(), 760u);
    const sim::Entity* e = world().find(ped);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, sim::EntityKind::Ped);
    EXPECT_EQ(e->model, sim::joaat("G_M_M_UniCriminals_01"));
    EXPECT_EQ((std::array{e->position.x, e->position.y, e->position.z}), (std::array{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(e->heading, 0.0f);
    EXPECT_EQ(e->configFlags.at(130), 0);
    EXPECT_EQ(e->outfitVariation, 1);
    ASSERT_EQ(game->callsTo(requestModelOp).size(), 1u) << "requested once, then polled";
    EXPECT_EQ(game->callsTo(requestModelOp)[0]->args,
              (std::vector<std::uint64_t>{sim::joaat("G_M_M_UniCriminals_01"), 0}));
    EXPECT_GE(game->callsTo(0x1283B8B89DD5D1B6).size(), 30u) << "polled once a frame";

    // A model that never loads: given up after five seconds of game time, and nothing made.
    world().assets.configure(sim::AssetKind::Model, "P_PEBBLE01X", sim::AssetRule::never());
    // The first half created a ped, so without this the check for no creation below would fail.
    game->clearTrace();
    // Starts at -1 so that the expected 0 has to come from the helper.
    std::int32_t none = -1;
    run([&] { none = rs::spawnPed("P_PEBBLE01X", rs::makePosition(0, 0, 0)); });
    EXPECT_EQ(none, 0);
    // Strictly more than 5000: the helper gives up on the first frame past the limit, and 40 ms
    // are allowed for that frame to come.
    EXPECT_GT(lastScriptMs(), 5000u);
    EXPECT_LE(lastScriptMs(), 5040u);
    EXPECT_TRUE(game->callsTo(createPedOp).empty());
    EXPECT_TRUE(game->callsTo(0x1913FE4CBF41C463).empty()) << "no set-up of a ped that is not there";
    // The log shows the hash as a signed number, so the expected text casts it before formatting.
    // A hash with its top bit set would otherwise print as a large positive number and not match.
    EXPECT_TRUE(logHas("failed to load model: " +
                       std::to_string(static_cast<std::int32_t>(sim::joaat("P_PEBBLE01X")))));
}

TEST_F(WorldTest, CreateObjectSetsItUpAccordingToFlagA) {
    const std::uint32_t nugget = sim::joaat("p_goldnugget01x");
    for (const bool flagA : {false, true}) {
        for (const bool visible : {false, true}) {
            game->clearTrace();
            std::int32_t object = 0;
            run([&] {
                object = rs::createObject(nugget, rs::makePosition(1, 2, 3), 123.0f, flagA, visible);
            });
            const sim::Entity* e = world().find(object);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->kind, sim::EntityKind::Object);
            EXPECT_FLOAT_EQ(e->heading, 123.0f);
            EXPECT_EQ(e->visible, visible);
            // flagA switches three things together: with it the object is not dynamic, settingA is
            // 1 and settingB is never set; without it the object is dynamic, settingA is 0 and
            // settingB is set once by an extra host call.
            EXPECT_EQ(e->dynamic, !flagA);
            EXPECT_EQ(e->settingA, flagA ? 1 : 0);
            EXPECT_EQ(e->settingB.has_value(), !flagA);
            const auto creates = game->callsTo(createObjectOp);
            ASSERT_EQ(creates.size(), 1u);
            EXPECT_EQ(creates[0]->args[0], nugget);
            // Slots 0 to 3 hold the model and the position, so the comparison starts at 4. Slot 6
            // is the opposite of flagA. The u suffixes are needed: a signed value that is not a
            // constant may not be narrowed to uint64_t inside braces.
            EXPECT_EQ((std::vector<std::uint64_t>(creates[0]->args.begin() + 4, creates[0]->args.end())),
                      (std::vector<std::uint64_t>{0, 0, flagA ? 0u : 1u, 0, 0}));
            const auto extra = game->callsTo(objectSettingBOp);
            ASSERT_EQ(extra.size(), flagA ? 0u : 1u);
            if (!flagA) {
                EXPECT_EQ(extra[0]->args,
                          (std::vector<std::uint64_t>{static_cast<std::uint32_t>(object), 0}));
            }
        }
    }
    // Only the first one had to ask for the model.
    world().assets.release(sim::AssetKind::Model, nugget);
    // The same creation is run twice. The first finds the model released and must request it; the
    // second finds it loaded by the first.
    game->clearTrace();
    run([&] { rs::createObject(nugget, rs::makePosition(0, 0, 0), 0.0f, false, true); });
    EXPECT_EQ(game->callsTo(requestModelOp).size(), 1u);
    game->clearTrace();
    run([&] { rs::createObject(nugget, rs::makePosition(0, 0, 0), 0.0f, false, true); });
    EXPECT_EQ(game->callsTo(requestModelOp).size(), 0u) << "a loaded model is not requested again";
}

TEST_F(WorldTest, SpeakLineFillsSevenOfTheEightSlotsAndIsSilentWhileSpeaking) {
    const std::int32_t ped =
        world().addPed(sim::joaat("G_M_M_UniCriminals_01"), rs::makePosition(0, 0, 0), 0).handle;
    // Both lines come from one body with no wait between them, so no game time passes and the ped
    // is still speaking when the second is tried.
    run([&] {
        rs::speakLine(ped, "hands_up", nullptr);
        rs::speakLine(ped, "ARRIVAL_SURRENDER_ROB_MALE", nullptr);
    });
    ASSERT_EQ(world().lines.size(), 1u) << "the second line came while the first was being spoken";
    const sim::SpokenLine& line = world().lines[0];
    EXPECT_EQ(line.ped, ped);
    EXPECT_EQ(line.line, "hands_up");
    EXPECT_FALSE(line.voice.has_value());
    // The first slot varies from run to run and is only checked for being set; the later ones are
    // compared exactly.
    EXPECT_NE(line.block[0], 0u);
    EXPECT_EQ(line.block[1], 0u);
    EXPECT_EQ(line.block[2], 1u);
    EXPECT_EQ(line.block[3], 0x67F3AB43u);
    EXPECT_EQ(line.block[4], static_cast<std::uint32_t>(ped));
    EXPECT_EQ(line.block[5], 1u);
    EXPECT_EQ(line.block[6], 1u);
    EXPECT_EQ(line.block[7], 0u) << "the game reads an eighth slot";
    // This operation is called for both lines and the speaking one just once, so the second
    // attempt stops after the check and before the host is told to speak.
    EXPECT_EQ(game->callsTo(0x729072355FA39EC9).size(), 2u);
    EXPECT_EQ(game->callsTo(speakOp).size(), 1u);

    // Once the line is over the ped speaks again, and a voice name reaches the host.
    game->runFor(world().speechMs);
    run([&] { rs::speakLine(ped, "AMBUSH_NR1_ROBEND", "voice_a"); });
    ASSERT_EQ(world().lines.size(), 2u);
    EXPECT_EQ(world().lines[1].line, "AMBUSH_NR1_ROBEND");
    EXPECT_EQ(world().lines[1].voice, "voice_a");
    // The trace still holds the first line's call at index 0, so the new one is at index 1.
    EXPECT_EQ(game->callsTo(speakOp)[1]->args[0], static_cast<std::uint32_t>(ped));
}

TEST_F(WorldTest, SpeakLineWithANegativeHandleKeepsTheHighHalvesClear) {
    // Handles are 32-bit; a negative one must not spill into the slot's high half.
    sim::EntityState& w = world();
    // The ped is put into the world by hand to give it a handle of its choosing.
    sim::Entity ped;
    ped.handle = -5;
    ped.kind = sim::EntityKind::Ped;
    w.entities.emplace(-5, ped);
    run([&] { rs::speakLine(-5, "hands_up", nullptr); });
    ASSERT_EQ(w.lines.size(), 1u);
    // As 32 bits, -5 is 0xFFFFFFFB. Sign extension would have given 0xFFFFFFFFFFFFFFFB, a
    // different handle to a host that reads the whole slot.
    EXPECT_EQ(w.lines[0].block[4], 0xFFFFFFFBull);
}

TEST_F(WorldTest, PlayAnimationWithAMissingDictionaryLogsAndPlaysNothing) {
    run([&] {
        rs::playAnimation(rs::process().playerPed, "search02", "script_re@no_such_dict", -1, 1.0f, -1.0f, 0);
    });
    // A missing dictionary is told apart from a slow one before anything is requested. A slow one
    // costs one to two seconds; this costs no time at all and leaves just the log line.
    EXPECT_TRUE(logHas("anim dict does not exist: script_re@no_such_dict"));
    EXPECT_TRUE(game->callsTo(playClipOp).empty());
    EXPECT_TRUE(game->callsTo(requestDictOp).empty());
    EXPECT_TRUE(world().animations.empty());
    EXPECT_EQ(lastScriptMs(), 0u) << "no wait";
}

TEST_F(WorldTest, PlayAnimationGivesASlowDictionaryOneToTwoSecondsOfWallClock) {
    const char* dict = "script_re@gold_panner@gold_success";
    // Sixty seconds is far beyond the wait, so it is the helper's own time limit that ends it and
    // not the loading.
    world().assets.configure(sim::AssetKind::AnimDictionary, dict, sim::AssetRule::after(60000));
    // The stopwatch counts whole calendar seconds, so the wait depends on where in the second it starts.
    for (const std::uint32_t phaseMs : {0u, 200u, 500u, 980u}) {
        // 600000 is a whole number of seconds, so taking it away does not change the remainder
        // once the clock is past it.
        const std::uint32_t intoSecond = (game->clockMs() - 600000u) % 1000u;
        // Runs the game forward to the wanted point in a second. From 980 to 200 that is (200 +
        // 1000 - 980) % 1000 = 220 ms. Adding 1000 first keeps the unsigned subtraction from
        // wrapping, and the last remainder gives 0 when the clock is already there.
        game->runFor((phaseMs + 1000u - intoSecond) % 1000u);
        game->clearTrace();
        run([&] { rs::playAnimation(rs::process().playerPed, "search02", dict, -1, 1.0f, -1.0f, 0); });
        // The bounds fit a wait that ends when the second has changed twice: a start at 980 ms
        // then takes about 1020 ms, and a start at 0 takes about 2000 ms.
        EXPECT_GT(lastScriptMs(), 1000u) << "started " << phaseMs << " ms into a second";
        EXPECT_LE(lastScriptMs(), 2040u) << "started " << phaseMs << " ms into a second";
        ASSERT_EQ(game->callsTo(playClipOp).size(), 1u);
        // Running out of time does not cancel the animation. The clip is still sent to the host,
        // with its dictionary not loaded.
        EXPECT_FALSE(world().animations.back().dictionaryLoaded);
        EXPECT_GE(game->callsTo(requestDictOp).size(), 2u) << "requested again while waiting";
    }
}

TEST_F(WorldTest, PlayAnimationPlaysOnceTheDictionaryHasLoaded) {
    const char* dict = "script_re@gold_panner@gold_success";
    world().assets.configure(sim::AssetKind::AnimDictionary, dict, sim::AssetRule::after(300));
    run([&] { rs::playAnimation(rs::process().playerPed, "search02", dict, -1, 1.0f, -1.0f, 0); });
    EXPECT_GE(lastScriptMs(), 300u);
    EXPECT_LT(lastScriptMs(), 400u);
    ASSERT_EQ(world().animations.size(), 1u);
    const sim::AnimationPlayed& played = world().animations[0];
    EXPECT_TRUE(played.dictionaryLoaded);
    EXPECT_EQ(played.ped, player());
    EXPECT_EQ(played.clip, "search02");
    EXPECT_EQ(played.dictionary, dict);
    EXPECT_EQ(played.duration, -1);
    EXPECT_EQ(played.flags, 0);
    EXPECT_EQ(played.blendIn, 1.0f);
    EXPECT_EQ(played.blendOut, -1.0f);
    EXPECT_TRUE(world().playingClip(*game, player(), dict, "search02"));
    // The list of calls is a temporary, but its items point at records in the trace, so this
    // reference stays usable until the trace is cleared below.
    const auto& args = game->callsTo(playClipOp)[0]->args;
    EXPECT_EQ(slotFloat(args[7]), 0.0f);
    EXPECT_EQ((std::vector<std::uint64_t>(args.begin() + 8, args.end())), (std::vector<std::uint64_t>(5, 0)));

    // Loaded now: no request, no wait; ped 0 makes it a step of the sequence being built.
    game->clearTrace();
    // The dictionary is left loaded by the first half, which is what lets this call finish in 0
    // ms.
    run([&] { rs::playAnimation(0, "panning_idle", dict, -1, 1.0f, -1.0f, 1); });
    EXPECT_EQ(lastScriptMs(), 0u);
    EXPECT_TRUE(game->callsTo(requestDictOp).empty());
    EXPECT_EQ(world().animations.back().ped, 0);
}

// A prop set name whose hash has the top bit set, so that its signed form is negative.
std::string negativeHashName() {
    // A cast to int32_t turns a hash of 0x80000000 or more negative, so the first such name
    // serves. The choice is made by computing and not by a fixed name, so it does not rest on a
    // hash worked out elsewhere.
    for (const char* name : {"pg_goldpanner01x", "pg_mining_camp01x", "pg_campfire01x", "pg_rock_pile01x",
                             "pg_sluice01x", "pg_prospector_tent01x", "pg_cradle02x", "pg_minecart01x"})
        if (static_cast<std::int32_t>(sim::joaat(name)) < 0) return name;
    // An empty result means that no candidate qualified; the caller asserts against it before
    // using the name.
    return {};
}

TEST_F(WorldTest, SpawnPropsetGivesUpAfterTwoSecondsAndLogsTheSignedHash) {
    const std::string name = negativeHashName();
    ASSERT_FALSE(name.empty());
    const std::uint32_t hash = sim::joaat(name);
    world().assets.configure(sim::AssetKind::Propset, hash, sim::AssetRule::never());
    std::int32_t propset = -1;
    run([&] { propset = rs::spawnPropset(rs::makePosition(0, 0, 100), hash, 0.0f); });
    EXPECT_EQ(propset, 0);
    // The limit for prop sets is two seconds, against five for models, with the same 40 ms of room
    // for the last frame.
    EXPECT_GT(lastScriptMs(), 2000u);
    EXPECT_LE(lastScriptMs(), 2040u);
    const std::string expected = "failed to load propset: " + std::to_string(static_cast<std::int32_t>(hash));
    // Checks the expected text itself: it must begin with the message and a minus sign, or the
    // test would not tell signed from unsigned output.
    EXPECT_EQ(expected.find("failed to load propset: -"), 0u);
    EXPECT_TRUE(logHas(expected)) << folder.log();
    EXPECT_TRUE(game->callsTo(createPropsetOp).empty());
    EXPECT_TRUE(game->callsTo(releasePropsetAssetOp).empty());
}

TEST_F(WorldTest, SpawnPropsetPlacesTheGoldPannerSetTurnedByItsHeading) {
    const std::uint32_t hash = sim::joaat("pg_goldpanner01x");
    world().assets.configure(sim::AssetKind::Propset, hash, sim::AssetRule::after(400));
    const Position at = rs::makePosition(-1953.83f, 606.274f, 115.367f);
    std::int32_t handle = 0;
    run([&] { handle = rs::spawnPropset(at, hash, 90.0f); });
    // The set takes 400 ms to load, and the 100 ms above that are room for polling.
    EXPECT_GE(lastScriptMs(), 400u);
    EXPECT_LT(lastScriptMs(), 500u);
    ASSERT_NE(handle, 0);
    const sim::Propset* set = world().findPropset(handle);
    ASSERT_NE(set, nullptr);
    EXPECT_FLOAT_EQ(set->heading, 90.0f);
    const auto& create = game->callsTo(createPropsetOp)[0]->args;
    EXPECT_EQ(create[4], 0u);
    // Float arguments travel as raw bits in the slot, so they are decoded before comparing, while
    // whole numbers can be compared directly.
    EXPECT_EQ(slotFloat(create[5]), 90.0f);
    EXPECT_EQ(slotFloat(create[6]), 0.0f);
    EXPECT_EQ((std::array{create[7], create[8]}), (std::array<std::uint64_t, 2>{1, 1}));
    ASSERT_EQ(game->callsTo(releasePropsetAssetOp).size(), 1u);
    // Creating the set and holding its asset are separate: the placed set stays in the world after
    // the asset is released.
    EXPECT_FALSE(world().assets.loaded(*game, sim::AssetKind::Propset, hash)) << "the asset is let go";

    // The parts stand within a metre of the origin, turned with the set: heading 90 maps +x to +y.
    for (const sim::PropsetPart& part : world().propsetParts.at(hash)) {
        const auto objects = world().propsetObjects(handle, sim::joaat(part.model));
        ASSERT_EQ(objects.size(), 1u) << part.model;
        const sim::Entity& e = *world().find(objects[0]);
        // A quarter turn takes an offset of (0.5, 0.2) to (-0.2, 0.5), hence minus y for x and
        // plus x for y; the height is not affected. The tolerance covers rounding, as floats near
        // 1953 are about 0.0001 apart.
        EXPECT_NEAR(e.position.x, at.x - part.offset.y, 1e-3) << part.model;
        EXPECT_NEAR(e.position.y, at.y + part.offset.x, 1e-3) << part.model;
        EXPECT_NEAR(e.position.z, at.z + part.offset.z, 1e-3) << part.model;
        EXPECT_LT(std::hypot(part.offset.x, part.offset.y), 1.0f) << part.model;
    }
}

TEST_F(WorldTest, FindPropsetEntityCoversFoundMissingGoneAndDeleted) {
    const std::uint32_t hash = sim::joaat("pg_goldpanner01x");
    std::int32_t set = 0;
    run([&] { set = rs::spawnPropset(rs::makePosition(10, 10, 100), hash, 30.0f); });
    ASSERT_NE(set, 0);
    const std::int32_t pan = world().propsetObjects(set, sim::joaat("p_miningpan01x")).at(0);

    // Runs one search in its own script and clears the trace first, so the call counts after each
    // use belong to the latest search. Starting at -1 tells a returned 0 from no answer.
    auto find = [&](std::int32_t propset, const char* model) {
        std::int32_t found = -1;
        game->clearTrace();
        run([&] { found = rs::findPropsetEntity(propset, rs::hashName(model)); });
        // Checked after each search, so the paths that find nothing must release their list just
        // as the successful one does.
        EXPECT_TRUE(world().liveLists().empty()) << "every list is released";
        return found;
    };
    EXPECT_EQ(find(set, "p_miningpan01x"), pan);
    // A successful search makes each of these calls once. The second is the one that releases the
    // list.
    EXPECT_EQ(game->callsTo(0x20A4BF0E09BEE146).size(), 1u);
    EXPECT_EQ(game->callsTo(0x712BC69F10549B92).size(), 1u);
    EXPECT_EQ(game->callsTo(0x18013392501CE5DC).size(), 1u);

    EXPECT_EQ(find(set, "P_PEBBLE01X"), 0) << "no such object in the set";
    EXPECT_TRUE(game->callsTo(0x275A2E2C0FAB7612).empty()) << "an empty list is not read";

    // The pan alone is removed and the set stays, so this covers a set that exists but no longer
    // has the object.
    world().remove(pan);
    EXPECT_EQ(find(set, "p_miningpan01x"), 0) << "the object was deleted";

    // Removes the whole set straight through the host, and its objects with it. From here on the
    // handle is stale, and the search must answer 0 without creating a list.
    run([&] { rs::host::invoke(removePropsetOp, set, 1, 1); });
    EXPECT_TRUE(world().propsetObjects(set).empty());
    EXPECT_EQ(world().objectOfModel("p_goldcradlestand01x"), 0) << "the set's objects went with it";
    EXPECT_EQ(find(set, "p_cs_miningpan01x"), 0) << "the set is gone";
    EXPECT_TRUE(game->callsTo(0xA1AF16083320065A).empty()) << "no list for a set that is gone";
    EXPECT_EQ(find(0, "p_cs_miningpan01x"), 0);
}

TEST_F(WorldTest, RemovingPropsetZeroIsHarmlessAndAReleasedListIsMisuse) {
    run([&] { rs::host::invoke(removePropsetOp, 0, 1, 1); });
    EXPECT_TRUE(game->violations().empty());

    // A violation ends the script, so this body is driven by hand.
    startScript([&] {
        // The order is the point: the list is created, released and then used again. The
        // simulation must report that last call as a violation.
        const std::int32_t list = rs::host::invoke<std::int32_t>(0xA1AF16083320065A, 0);
        rs::host::invoke(0x712BC69F10549B92, list);
        rs::host::invoke<std::int32_t>(0x738271B660FE0695, 1, list, 0u, 0, 0);
    });
    game->runFrames(3);
    ASSERT_EQ(game->violations().size(), 1u);
    EXPECT_NE(game->violations()[0].find("released entity list"), std::string::npos);
    // The game is gone after this, so nothing below it in a test may touch it.
    game.reset(); // the violation was the point
}

TEST_F(WorldTest, AListItemCutTo32BitsIsCaught) {
    const std::uint32_t hash = sim::joaat("pg_goldpanner01x");
    startScript([&] {
        const std::int32_t set = rs::spawnPropset(rs::makePosition(0, 0, 100), hash, 0.0f);
        const std::int32_t list = rs::host::invoke<std::int32_t>(0xA1AF16083320065A, 0);
        rs::host::invoke<std::int32_t>(0x738271B660FE0695, set, list, sim::joaat("p_miningpan01x"), 0, 0);
        // The item is deliberately taken as 32 bits, although list items need the whole slot.
        // Wrapping it in a HostValue then passes the shortened value on as it stands, and the
        // simulation must notice.
        const auto item = rs::host::invoke<std::uint32_t>(0x275A2E2C0FAB7612, 0, list);
        rs::host::invoke<std::int32_t>(0x18013392501CE5DC, rs::host::HostValue{item});
    });
    // Ten frames, rather than the three of the test before, since this body first has to wait for
    // a prop set to spawn.
    game->runFrames(10);
    ASSERT_EQ(game->violations().size(), 1u);
    EXPECT_NE(game->violations()[0].find("cut to 32 bits"), std::string::npos);
    game.reset();
}

TEST_F(WorldTest, PropsetReportsFinishedLoadingAfterItsDelay) {
    const std::uint32_t hash = sim::joaat("pg_goldpanner01x");
    // Two separate delays: the asset loads after two frames, which lets the spawn succeed, and the
    // placed set reports itself ready 300 ms later.
    sim::AssetRule rule = sim::AssetRule::afterFrames(2);
    rule.readyDelayMs = 300;
    world().assets.configure(sim::AssetKind::Propset, hash, rule);
    std::int32_t set = 0;
    // Starts as true so that the expected false has to come from the host.
    bool readyAtOnce = true;
    std::uint32_t waited = 0;
    run([&] {
        set = rs::spawnPropset(rs::makePosition(0, 0, 100), hash, 0.0f);
        readyAtOnce = rs::host::invoke<bool>(0xF42DB680A8B2A4D9, set);
        const std::uint32_t t0 = rs::host::invoke<std::uint32_t>(0x4F67E8ECA7D3F667);
        // The wait inside the loop hands control back to the game for a frame. Without it the
        // clock would stand still and the set would never become ready.
        while (!rs::host::invoke<bool>(0xF42DB680A8B2A4D9, set))
            rs::scriptWait(0);
        waited = rs::host::invoke<std::uint32_t>(0x4F67E8ECA7D3F667) - t0;
    });
    EXPECT_FALSE(readyAtOnce);
    EXPECT_GE(waited, 300u);
    // Time is measured from just after the spawn, so 20 ms above the delay leaves room for about
    // one frame.
    EXPECT_LE(waited, 320u);
}

} // namespace

namespace {

// Adds counting from a given point in the trace, so that a running body can check how many host
// calls it has caused so far without clearing anything.
class FrameReadsTest : public WorldTest {
  protected:
    std::size_t callsOf(std::uint64_t op, std::size_t from) const {
        // Walks the trace from index from to its present end. The index stays meaningful as long
        // as the trace is not cleared in between.
        std::size_t n = 0;
        for (std::size_t k = from; k < game->trace().size(); ++k)
            n += game->trace()[k].hash == op ? 1 : 0;
        return n;
    }
};

} // namespace

// The player's position and the game clock are read once and shared until the script waits; by
// the end of a wait the player may have walked, been teleported or respawned as another ped.
TEST_F(FrameReadsTest, ThePlayerAndTheClockAreReadOnceUntilTheNextWait) {
    constexpr std::uint64_t clockOp = 0x4F67E8ECA7D3F667;
    world().placePlayer(rs::makePosition(1, 2, 100), 0);
    // Taken after the player is placed and before the script starts, so the counts cover the body
    // and not the set-up.
    const std::size_t mark = game->trace().size();
    run([&] {
        const std::uint32_t t0 = rs::hostClockMs();
        // Three rounds with no wait between them. Equal values alone would not prove sharing, as
        // the clock stands still within a frame, so the call counts below do.
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(rs::playerPosition().y, 2.0f);
            EXPECT_EQ(rs::hostClockMs(), t0);
        }
        EXPECT_EQ(callsOf(entityCoords, mark), 1u);
        EXPECT_EQ(callsOf(clockOp, mark), 1u);

        // Moved while the script waits: read again.
        world().placePlayer(rs::makePosition(1, 7, 100), 0);
        // The wait ends the stretch in which values are shared. The next use of each reads the
        // host once more, which brings both counts from 1 to 2.
        rs::scriptWait(0);
        EXPECT_EQ(rs::playerPosition().y, 7.0f);
        EXPECT_GT(rs::hostClockMs(), t0);
        EXPECT_EQ(callsOf(entityCoords, mark), 2u);
        EXPECT_EQ(callsOf(clockOp, mark), 2u);

        // Another ped is another read, even within the stretch.
        const std::int32_t was = rs::process().playerPed;
        // The remembered position belongs to one handle. Pointing the process at the pebble makes
        // a third read, and going back to the first ped makes a fourth, although its position was
        // already read in this stretch.
        rs::process().playerPed =
            world().addObject(sim::joaat("P_PEBBLE01X"), rs::makePosition(9, 9, 100), 0).handle;
        EXPECT_EQ(rs::playerPosition().x, 9.0f);
        rs::process().playerPed = was;
        EXPECT_EQ(rs::playerPosition().y, 7.0f);
        EXPECT_EQ(callsOf(entityCoords, mark), 4u);
    });
}

// Names written in the source are hashed without the host; the answer is the host's.
TEST_F(WorldTest, ConstantNamesHashAsTheHostHashesThem) {
    // Evaluated while compiling, which proves that the hash can be used where a constant is
    // required.
    static_assert(rs::constantHash("provision_goldtooth") == 495338160u);
    // Besides ordinary names: characters that sit right beside the letter ranges, which a case
    // fold that is one off would alter; an empty name; and bytes above 0x7F, which are negative
    // where char is signed and would upset the hash if they were sign-extended.
    const char* names[] = {"INPUT_CONTEXT_X",
                           "p_cs_miningpan01x",
                           "WORLD_HUMAN_BUCKET_FILL",
                           "RILLSTONE_REWARD_FOUND",
                           "EVENT_NETWORK_SCRIPT_EVENT",
                           "MiXeD_CaSe@[]`{}",
                           "",
                           "caf\xc3\xa9 \xc3\x89T\xc3\x89"};
    std::vector<std::uint32_t> host;
    run([&] {
        for (const char* name : names)
            host.push_back(rs::ops::nameHash(name));
    });
    for (std::size_t k = 0; k < std::size(names); ++k) {
        // Three sources must agree for each name: the helper that works without the host, the
        // host's own operation and the simulation's function.
        EXPECT_EQ(rs::nameHashOf(names[k]), host[k]) << names[k];
        EXPECT_EQ(rs::nameHashOf(names[k]), sim::joaat(names[k])) << names[k];
    }
}
