// Bandits in the simulated game, driven through the host operations the robbery calls: walking
// up, holding up, fighting, following, fleeing, dying, being looted, groups, decorators, the
// player's aim, speech, and what the script lets go of.
#include "support/script_fixture.h"

#include "host/invoke.h"
#include "sim/core_state.h"
#include "sim/decorators.h"
#include "sim/entity_state.h"
#include "sim/ped_state.h"

#include <cmath>
#include <cstring>
#include <string>

using testing_support::ScriptTest;

namespace {

// Runs short scripts against the simulated game and checks what their calls did to peds, groups,
// decorators, speech and the player's aim. A test places peds through world(), issues host calls
// inside run(), moves the clock with runFor or runFrames, then compares positions, PedMind fields
// and the answers of later calls. Host calls and direct sim functions act on the same game object,
// so a hit dealt by sim::playerHitPed shows in the next fighting() or ask(). Those two helpers run
// a script of their own, which takes simulated time and counts wherever a test has tight margins.
constexpr std::uint64_t approachOp = 0x2D532EAA142CF83F;
constexpr std::uint64_t holdUpOp = 0xCF7569BD0FB480A0;
constexpr std::uint64_t robHoldUpOp = 0x7BB967F85D8CCBDB;
constexpr std::uint64_t combatOp = 0xF166E48407BAC484;
constexpr std::uint64_t followOp = 0x304AE42E357B8C7E;
constexpr std::uint64_t fleeOp = 0xE054346CA3A0F315;
constexpr std::uint64_t deadOp = 0x7D5B1F88E7504BBA;
constexpr std::uint64_t fightingOp = 0x4859F1FC66A6278E;
// True for a dead ped and for one that is fleeing, false for one that is fighting, so it covers
// more than deadOp.
constexpr std::uint64_t outOfFightOp = 0xBBCCE00B381F8482;
constexpr std::uint64_t lootedOp = 0x8DE41E9902E85756;
constexpr std::uint64_t ragdollOp = 0x47E4E977581C5B55;
constexpr std::uint64_t aimingOp = 0xC5286FFC176F28A2;
constexpr std::uint64_t meleeOp = 0x57E457CD2C0FC168;
constexpr std::uint64_t createGroupOp = 0x90370EBE0FEE1A3D;
constexpr std::uint64_t groupLeaderOp = 0x2A7819605465FBCE;
constexpr std::uint64_t groupMemberOp = 0x9F3480FE65DB31B5;
constexpr std::uint64_t removeGroupOp = 0x8EB2F69076AF7053;
// Takes the address of a variable holding the handle, where deadOp or lootedOp take the handle
// itself.
constexpr std::uint64_t releaseOp = 0x4971D2F8162B9674;
constexpr std::uint64_t registerDecoratorOp = 0x0B253D644E3C36B3;
constexpr std::uint64_t setDecoratorOp = 0xE88F4D7F52A6090F;
// Answers 0 both for a value never written and for a written 0; sim::decoratorValue tells the two
// apart.
constexpr std::uint64_t getDecoratorOp = 0x44DB62727762FD9B;
constexpr std::uint64_t speakOp = 0x8E04FEDD28D42462;
constexpr std::uint64_t speakingOp = 0x729072355FA39EC9;
// Expects the player index and a slot for the entity, while aimingOp expects the player's ped
// handle, so the two numbers must not be swapped.
constexpr std::uint64_t aimedAtOp = 0xA6817C110B830EAD;
constexpr std::uint64_t targetedOp = 0xAE663DDD99C8A670;
constexpr std::uint64_t cameraHeadingOp = 0xC4ABF536048998AA;
constexpr std::uint64_t frameTimeOp = 0x5E72022914CE3C38;

class PedWorldTest : public ScriptTest {
  protected:
    // The game has to be started first, because world() dereferences it. The player's height of
    // 100 matches the one bandit() uses, so height adds nothing to the distances measured at the
    // start.
    void SetUp() override {
        startScriptGame();
        world().placePlayer(Position{0.0f, 0.0f, 100.0f}, 0.0f);
    }
    // Looked up from the current game on each call, so neither accessor may be used once a test
    // has reset the game.
    sim::EntityState& world() { return sim::entities(*game); }
    sim::PedWorld& pedWorld() { return sim::peds(*game); }
    std::int32_t player() { return world().playerHandle; }
    // Hands back the handle, not the ped, because host calls and the minds map are both keyed by
    // it.
    std::int32_t bandit(float x, float y) {
        return world().addPed(sim::joaat("G_M_M_UniCriminals_01"), Position{x, y, 100.0f}, 0.0f).handle;
    }
    // The ped must still exist, since the result of find is dereferenced unchecked; test exists()
    // first for one that may have despawned.
    float distanceToPlayer(std::int32_t ped) {
        const Position a = world().positionOf(*world().find(ped));
        const Position b = world().positionOf(world().player());
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    // Captures by reference are fine here: callers read their locals as soon as this returns, when
    // the body has finished. A failed ASSERT leaves this helper only, so the calling test still
    // carries on with its later checks.
    void run(std::function<void()> body) {
        ASSERT_TRUE(runScript(std::move(body), 5000)) << game->traceText(20);
    }
    // For queries whose single argument is a handle. The answer starts as false, so a script that
    // never got to the call yields false as well, along with the failure reported by run().
    bool ask(std::uint64_t op, std::int32_t ped) {
        bool answer = false;
        run([&] { answer = rs::host::invoke<bool>(op, ped); });
        return answer;
    }
    // Separate from ask() because this query names an opponent too; it tells whether the ped
    // fights the player, not whether it fights at all.
    bool fighting(std::int32_t ped) {
        bool answer = false;
        run([&] { answer = rs::host::invoke<bool>(fightingOp, ped, player()); });
        return answer;
    }
};

TEST_F(PedWorldTest, ABanditOrderedToThePlayerWalksUpAndArrivesInTime) {
    const std::int32_t ped = bandit(0.0f, -10.0f);
    // The 4.0f and 1.0f are the sixth and seventh arguments after the operation, which land in
    // approachA and approachB.
    run([&] { rs::host::invoke(approachOp, ped, player(), player(), 0, -1, 4.0f, 1.0f, 0); });
    // Held as a reference, so the check of arrived further down sees the state after the walk and
    // not a copy from before it.
    const sim::PedMind& mind = pedWorld().minds.at(ped);
    EXPECT_EQ(mind.approachA, 4.0f);
    EXPECT_EQ(mind.approachB, 1.0f);
    EXPECT_EQ(mind.aimTarget, player());

    // 8.5 m at walking pace (1.4 m/s) is a little over six seconds.
    game->runFor(5500);
    // 5.5 s at 1.4 m/s covers 7.7 m of the 10 m, leaving about 2.3 m. The next 700 ms bring the
    // walk to about 8.7 m, more than the 8.5 m needed, so the ped must have stopped by then.
    EXPECT_GT(distanceToPlayer(ped), 2.0f);
    EXPECT_EQ(world().find(ped)->heading, 0.0f) << "it faces the player, up the y axis";
    game->runFor(700);
    EXPECT_NEAR(distanceToPlayer(ped), pedWorld().approachStopDistance, 0.01f);
    EXPECT_TRUE(mind.arrived);

    // It stays at that distance when the player walks off, catching up at its pace.
    world().placePlayer(Position{0.0f, 3.0f, 100.0f}, 0.0f);
    // Moving the player 3 m opens the gap to 4.5 m. After 2 s the ped has made up 2.8 m and is
    // about 1.7 m away; another 200 ms are enough for the rest.
    game->runFor(2000);
    EXPECT_GT(distanceToPlayer(ped), 1.6f);
    game->runFor(200);
    EXPECT_NEAR(distanceToPlayer(ped), pedWorld().approachStopDistance, 0.01f);
}

TEST_F(PedWorldTest, EndingABanditsActivityEndsHisOrder) {
    const std::int32_t ped = bandit(0.0f, -10.0f);
    // Both calls run in one script with no wait between them, so the second has to cancel an order
    // that was given a moment earlier.
    run([&] {
        rs::host::invoke(combatOp, ped, player(), 0, 16);
        rs::host::invoke(0xE1EF3C1216AFF2CDull, ped, 1, 1);
    });
    EXPECT_EQ(pedWorld().minds.at(ped).order, sim::PedOrder::None);
    EXPECT_FALSE(fighting(ped));
    const Position before = world().find(ped)->position;
    game->runFor(1000);
    // Compared exactly, since a ped without an order must not move at all; even one small step
    // towards the player would fail.
    EXPECT_EQ(world().find(ped)->position.y, before.y) << "no longer closing in";
}

struct ApproachArguments {
    const char* name;
    bool asInts;
    float expectedA, expectedB;
    // Whether the trace note for the call should suspect that an int was passed where a float is
    // read.
    bool warned;
};

class ApproachArgumentTest : public PedWorldTest, public testing::WithParamInterface<ApproachArguments> {};

TEST_P(ApproachArgumentTest, TheSixthAndSeventhArgumentsAreReadAsFloats) {
    const ApproachArguments& a = GetParam();
    const std::int32_t ped = bandit(0.0f, -10.0f);
    run([&] {
        // The branches differ only in the literal types. The bits of int 2 read as a float give
        // about 2.8e-45, not 2.0, and those of int 1 about 1.4e-45.
        if (a.asInts)
            rs::host::invoke(approachOp, ped, player(), player(), 0, -1, 2, 1, 0);
        else
            rs::host::invoke(approachOp, ped, player(), player(), 0, -1, 2.0f, 1.0f, 0);
    });
    const sim::PedMind& mind = pedWorld().minds.at(ped);
    // The tolerance lets a denormal such as 2.8e-45 count as zero, which an exact comparison would
    // refuse. Against 2.0f it is far below one float step, so there it amounts to equality.
    EXPECT_NEAR(mind.approachA, a.expectedA, 1e-30f);
    EXPECT_NEAR(mind.approachB, a.expectedB, 1e-30f);
    const auto calls = game->callsTo(approachOp);
    // Must be an ASSERT, because the next line indexes the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->note.find("an int 2?") != std::string::npos, a.warned) << calls[0]->note;
}

INSTANTIATE_TEST_SUITE_P(Approach, ApproachArgumentTest,
                         testing::Values(ApproachArguments{"Floats", false, 2.0f, 1.0f, false},
                                         ApproachArguments{"IntsArriveAsDenormals", true, 0.0f, 0.0f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The player goes limp only when knocked down: a rob hold-up, however long, leaves him standing.
TEST_F(PedWorldTest, ThePlayerIsRagdollOnlyWhileKnockedDown) {
    const std::int32_t ped = bandit(0.0f, -2.0f);
    run([&] { rs::host::invoke(robHoldUpOp, ped, player(), 0, 0, -1); });
    game->runFor(10000);
    EXPECT_FALSE(ask(ragdollOp, player())) << "held up, not knocked down";

    // The knockdown lasts 1500 ms: after 1000 ms the player is still down, and with 600 more the
    // total of 1600 ms is past the end.
    sim::playerKnockDown(*game, 1500);
    EXPECT_TRUE(ask(ragdollOp, player()));
    EXPECT_FALSE(ask(ragdollOp, ped)) << "only the player is knocked down";
    game->runFor(1000);
    EXPECT_TRUE(ask(ragdollOp, player()));
    game->runFor(600);
    EXPECT_FALSE(ask(ragdollOp, player())) << "up again";
}

TEST_F(PedWorldTest, AKilledBanditIsDeadOutOfTheFightAndLootableOnceWithinReach) {
    const std::int32_t ped = bandit(0.0f, -10.0f);
    run([&] { rs::host::invoke(holdUpOp, ped, player(), -1, 1, 1); });
    EXPECT_FALSE(fighting(ped));

    // Struck while holding the player up, he fights back; the player counts as fighting a while.
    EXPECT_EQ(sim::playerHitPed(*game, ped, 40), 60);
    EXPECT_TRUE(fighting(ped));
    EXPECT_TRUE(ask(meleeOp, player()));
    EXPECT_FALSE(ask(outOfFightOp, ped));
    EXPECT_FALSE(sim::playerLootPed(*game, ped)) << "a ped still fighting cannot be looted";
    // Waiting for the simulation's own duration keeps the test right if that value changes. Only
    // the player's melee state is expected to lapse; the bandit is not asked about here.
    game->runFor(pedWorld().fightingLastsMs);
    EXPECT_FALSE(ask(meleeOp, player()));

    EXPECT_EQ(sim::playerHitPed(*game, ped, 100), 0);
    EXPECT_TRUE(ask(deadOp, ped));
    EXPECT_FALSE(fighting(ped));
    EXPECT_TRUE(ask(outOfFightOp, ped));
    // Taken after death because the bandit may have moved while fighting. The same position then
    // serves to put the player 2 m from the body, wherever it lies.
    const Position where = world().find(ped)->position;
    game->runFor(1000);
    EXPECT_EQ(world().find(ped)->position.y, where.y) << "the dead do not move";

    EXPECT_FALSE(ask(lootedOp, ped));
    EXPECT_FALSE(sim::playerLootPed(*game, ped)) << "out of reach";
    world().placePlayer(Position{where.x, where.y + 2.0f, where.z}, 0.0f);
    EXPECT_TRUE(sim::playerLootPed(*game, ped));
    EXPECT_TRUE(ask(lootedOp, ped));
    // The player has not moved since the successful looting, so the refusal comes from the looted
    // state and not from the distance.
    EXPECT_FALSE(sim::playerLootPed(*game, ped)) << "once";
}

TEST_F(PedWorldTest, AFightingBanditClosesInAndStopsWhenThePlayerGetsAway) {
    const std::int32_t ped = bandit(0.0f, -30.0f);
    run([&] { rs::host::invoke(combatOp, ped, player(), 0, 16); });
    EXPECT_TRUE(fighting(ped));
    game->runFor(6000);
    // The ped has 6 s to cover 30 m less the combat range, and must then hold that range instead
    // of running into the player.
    EXPECT_NEAR(distanceToPlayer(ped), pedWorld().combatRange, 0.01f);
    world().placePlayer(Position{0.0f, 500.0f, 100.0f}, 0.0f);
    // The jump to y = 500 only changes the player's position; the fight ends when the simulation
    // next updates the ped, hence the frames before asking.
    game->runFrames(2);
    EXPECT_FALSE(fighting(ped));
}

// The follower is a group member and also has a follow order of its own, while the member has only
// the group. Removing the group therefore separates the two causes of moving: one ped stops, the
// other goes on.
TEST_F(PedWorldTest, GroupMembersKeepUpWithTheirLeaderAndAFollowerKeepsItsRange) {
    const std::int32_t leader = bandit(0.0f, -5.0f);
    const std::int32_t member = bandit(1.0f, -7.0f);
    const std::int32_t follower = bandit(-1.0f, -7.0f);
    std::int32_t group = 0;
    run([&] {
        group = rs::host::invoke<std::int32_t>(createGroupOp, 0);
        rs::host::invoke(groupLeaderOp, leader, group, 1);
        rs::host::invoke(groupMemberOp, member, group);
        rs::host::invoke(groupMemberOp, follower, group);
        rs::host::invoke(followOp, follower, leader, 0.0f, 0.0f, 0.0f, 1.25f, -1, 5.0f, 1, 0, 0, 0, 0, 0);
        rs::host::invoke(fleeOp, leader, 0.0f, 200.0f, 100.0f, 200.0f, 10.0f, 10.0f, 1);
    });
    // Guards the lookups below, as 0 is what the local holds when no group was created.
    ASSERT_NE(group, 0);
    EXPECT_EQ(pedWorld().groups.at(group).leader, leader);
    // The leader is kept apart from the members, so three peds in the group give a count of two.
    EXPECT_EQ(pedWorld().groups.at(group).members.size(), 2u);

    game->runFor(10000);
    const Position l = world().find(leader)->position;
    // The flight point lies 205 m ahead, so the leader is still running after 10 s: 50 m at 5 m/s
    // takes it from y = -5 to about 45.
    EXPECT_NEAR(l.y, -5.0f + 50.0f, 0.2f) << "ten seconds at a run";
    for (const std::int32_t ped : {member, follower}) {
        const Position p = world().find(ped)->position;
        const float gap = std::hypot(p.x - l.x, p.y - l.y, p.z - l.z);
        // The 5 m is the range given in the follow order, and the group member is held to the same
        // distance; the extra 0.01 absorbs rounding.
        EXPECT_LE(gap, 5.01f) << "ped " << ped;
        EXPECT_GT(p.y, 35.0f) << "ped " << ped << " came along";
    }

    run([&] { rs::host::invoke(removeGroupOp, group); });
    EXPECT_EQ(pedWorld().liveGroups(), 0);
    EXPECT_EQ(pedWorld().groupsRemoved, 1);
    const Position before = world().find(member)->position;
    game->runFor(2000);
    EXPECT_EQ(world().find(member)->position.y, before.y) << "out of the group, nobody to keep up with";
    // Measured against the member's old place. In these 2 s the leader runs on by about 10 m, so a
    // follower still keeping its range has to pass that point.
    EXPECT_GT(world().find(follower)->position.y, before.y) << "the follow order outlives the group";
}

TEST_F(PedWorldTest, AFleeingBanditRunsToItsPointAndStaysThere) {
    const std::int32_t ped = bandit(0.0f, 0.0f);
    run([&] { rs::host::invoke(fleeOp, ped, 30.0f, 40.0f, 100.0f, 200.0f, 10.0f, 10.0f, 1); });
    EXPECT_TRUE(ask(outOfFightOp, ped)) << "running off is out of the fight";
    game->runFor(5000);
    const Position half = world().find(ped)->position;
    // The point (30, 40) is 50 m from the origin, so 5 s at 5 m/s is exactly half way. The ratio
    // check below, 40/30, proves the path is a straight line towards it.
    EXPECT_NEAR(std::hypot(half.x, half.y), 25.0f, 0.5f) << "five seconds at a run, towards the point";
    EXPECT_NEAR(half.y / half.x, 40.0f / 30.0f, 0.01f);
    game->runFor(10000);
    const Position end = world().find(ped)->position;
    // The ped halts 1 m short of the point. Ten more seconds are about twice what the remaining 24
    // m need, so this also shows that it does not run past.
    EXPECT_NEAR(std::hypot(end.x - 30.0f, end.y - 40.0f), 1.0f, 0.01f);
    EXPECT_TRUE(pedWorld().minds.at(ped).arrived);
    const auto& order = pedWorld().orders.back();
    // The recorded order keeps the float arguments in call order, apart from the ped handle and
    // the closing integer.
    EXPECT_EQ(order.floats, (std::vector<float>{30.0f, 40.0f, 100.0f, 200.0f, 10.0f, 10.0f}));
}

TEST_F(PedWorldTest, ARobbersSetUpIsRecordedAsTheScriptGaveIt) {
    const std::int32_t ped = bandit(0.0f, -5.0f);
    const std::uint32_t robPed = sim::joaat("RobPed");
    run([&] {
        rs::host::invoke(0x9F8AA94D6D97DBF4, ped, true);
        rs::host::invoke(0x1913FE4CBF41C463, ped, 6, 1);
        rs::host::invoke(0x6C8065A3B780185B, ped, "1065_G_M_M_UNICRIMINALS_01_BLACK_04");
        rs::host::invoke(0x8ACC0506743A8A5C, ped, robPed, 1, -1.0f);
    });
    const sim::PedMind& mind = pedWorld().minds.at(ped);
    EXPECT_EQ(mind.robberFlag, true);
    EXPECT_EQ(world().find(ped)->configFlags.at(6), 1);
    EXPECT_EQ(mind.outfit, "1065_G_M_M_UNICRIMINALS_01_BLACK_04");
    // Checked before at() is used, which would throw for a missing key and hide the real failure.
    ASSERT_EQ(mind.settings.count(robPed), 1u);
    EXPECT_EQ(mind.settings.at(robPed).value, 1);
    EXPECT_EQ(mind.settings.at(robPed).extra, -1.0f);
    // Setting the flag to false must overwrite the earlier true, so the flag cannot be a mere
    // record that the call was once made.
    run([&] { rs::host::invoke(0x9F8AA94D6D97DBF4, ped, false); });
    EXPECT_EQ(pedWorld().minds.at(ped).robberFlag, false);
}

TEST_F(PedWorldTest, AnUnwrittenDecoratorReadsZeroAndAWrittenOneItsValueOnItsPedOnly) {
    const std::int32_t leader = bandit(0.0f, -3.0f);
    const std::int32_t other = bandit(0.0f, -5.0f);
    // Starting at -1 makes a 0 below a real answer from the host and not an untouched local.
    std::int32_t unwritten = -1, written = -1, elsewhere = -1, honour = -1;
    run([&] {
        rs::host::invoke(registerDecoratorOp, "SH_Rillstone_loot_money", 3);
        unwritten = rs::host::invoke<std::int32_t>(getDecoratorOp, leader, "SH_Rillstone_loot_money");
        rs::host::invoke(setDecoratorOp, leader, "SH_Rillstone_loot_money", 1999);
        written = rs::host::invoke<std::int32_t>(getDecoratorOp, leader, "SH_Rillstone_loot_money");
        elsewhere = rs::host::invoke<std::int32_t>(getDecoratorOp, other, "SH_Rillstone_loot_money");
        // The game's own decorators need no registration.
        rs::host::invoke(setDecoratorOp, other, "honor_override", 0);
        honour = rs::host::invoke<std::int32_t>(getDecoratorOp, other, "honor_override");
    });
    EXPECT_EQ(unwritten, 0);
    EXPECT_EQ(written, 1999);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(honour, 0);
    // The host read gave 0 for this ped, yet nothing is stored: reading must not create an entry.
    // The next line is the opposite case, a stored 0.
    EXPECT_FALSE(sim::decoratorValue(*game, other, "SH_Rillstone_loot_money").has_value());
    EXPECT_EQ(sim::decoratorValue(*game, other, "honor_override"), 0);
    EXPECT_TRUE(game->violations().empty());
}

TEST_F(PedWorldTest, ADecoratorNeverRegisteredIsAViolation) {
    const std::int32_t ped = bandit(0.0f, -3.0f);
    // Started without run(), which would demand that the script finishes; here two frames are
    // stepped by hand and the violation is examined instead.
    startScript([&] { rs::host::invoke(setDecoratorOp, ped, "SH_Rillstone_loot_item", 5); });
    game->runFrames(2);
    ASSERT_EQ(game->violations().size(), 1u);
    EXPECT_NE(game->violations()[0].find("SH_Rillstone_loot_item"), std::string::npos);
    // The refused write must leave nothing behind, so the violation is more than a warning.
    EXPECT_FALSE(sim::decoratorValue(*game, ped, "SH_Rillstone_loot_item").has_value());
    game.reset(); // the violation was the point
}

TEST_F(PedWorldTest, ReleasedPedsAndRemovedGroupsAreCountedAndReleasedPedsLeaveTheWorld) {
    const std::int32_t a = bandit(0.0f, -3.0f), b = bandit(0.0f, -5.0f), c = bandit(0.0f, -7.0f);
    run([&] {
        for (std::int32_t ped : {a, b, b}) {
            // The operation gets a pointer and could change what it points to, so each call is
            // given its own copy and a and b stay usable for the checks below.
            std::int32_t copy = ped;
            rs::host::invoke(releaseOp, &copy);
        }
    });
    EXPECT_EQ(pedWorld().releasedPeds, 2) << "a second release of the same ped is not counted";
    EXPECT_EQ(sim::scriptPeds(*game), (std::vector<std::int32_t>{c}));
    // One 20 ms frame beyond the linger time, so that an update falls after it has run out.
    // Releasing alone does not remove a ped at once.
    game->runFor(pedWorld().releasedLingerMs + 20);
    EXPECT_FALSE(world().exists(a));
    EXPECT_FALSE(world().exists(b));
    EXPECT_TRUE(world().exists(c));
    EXPECT_EQ(pedWorld().despawnedPeds, 2);
}

TEST_F(PedWorldTest, ALineLastsItsLengthAndTheSpeechBlockIsReadAsEightSlots) {
    const std::int32_t ped = bandit(0.0f, -3.0f);
    world().lineMs["hands_up"] = 1200;
    const char* line = "hands_up";
    // A block of seven as the first seven slots of a larger one: what lies after it is read too.
    std::uint64_t block[8] = {reinterpret_cast<std::uintptr_t>(line), 0, 1, 0x67F3AB43,
                              static_cast<std::uint32_t>(ped),        1, 1, 0xDEADBEEF};
    bool speaking = false;
    run([&] {
        rs::host::invoke(speakOp, ped, block);
        speaking = rs::host::invoke<bool>(speakingOp, ped);
    });
    EXPECT_TRUE(speaking);
    ASSERT_EQ(world().lines.size(), 1u);
    // The marker shows up in the recorded block only if the slot after the first seven was really
    // read.
    EXPECT_EQ(world().lines[0].block[7], 0xDEADBEEFu);
    EXPECT_NE(game->callsTo(speakOp)[0]->note.find("eighth slot is not 0"), std::string::npos);

    // Spoken in the last frame: 1200 ms from then it ends.
    game->runFor(1140);
    EXPECT_TRUE(ask(speakingOp, ped));
    // The two waits add up to only 1160 ms; the missing 40 ms come from the frames taken by the
    // ask() scripts. Adding or dropping an ask() between them shifts the result.
    game->runFor(20);
    EXPECT_FALSE(ask(speakingOp, ped));

    block[7] = 0;
    // Makes the second call entry 0 of the trace. The list of spoken lines is not cleared with it,
    // so the new line is entry 1 there.
    game->clearTrace();
    run([&] { rs::host::invoke(speakOp, ped, block); });
    EXPECT_EQ(game->callsTo(speakOp)[0]->note.find("eighth"), std::string::npos);
    EXPECT_EQ(world().lines[1].block[7], 0u);
}

TEST_F(PedWorldTest, ThePlayersAimAndTargetReachTheSlotOnlyWhenThereIsAnEntity) {
    const std::int32_t ped = bandit(0.0f, -3.0f);
    const std::int32_t index = game->state<sim::CoreState>().playerIndex;
    struct Answer {
        bool aimed = false, targeted = false, aiming = false;
        // -7 is neither 0 nor a handle used here, so a slot still holding it was not written to.
        std::int32_t aimSlot = -7, targetSlot = -7;
    };
    const auto query = [&](std::int32_t playerIndex) {
        Answer out;
        run([&] {
            out.aimed = rs::host::invoke<bool>(aimedAtOp, playerIndex, &out.aimSlot);
            out.targeted = rs::host::invoke<bool>(targetedOp, playerIndex, &out.targetSlot);
            out.aiming = rs::host::invoke<bool>(aimingOp, player());
        });
        return out;
    };

    Answer a = query(index);
    EXPECT_FALSE(a.aimed || a.targeted || a.aiming);
    EXPECT_EQ(a.aimSlot, -7) << "no entity, the slot is left alone";

    sim::playerDrawWeapon(*game, sim::joaat("WEAPON_REVOLVER_CATTLEMAN"));
    pedWorld().playerAiming = true;
    a = query(index);
    // Aiming and aiming at something are separate answers: the first needs no entity, the second
    // does.
    EXPECT_FALSE(a.aimed) << "aiming at nothing";
    EXPECT_TRUE(a.aiming);

    pedWorld().playerAimedAt = ped;
    pedWorld().playerTarget = ped;
    a = query(index);
    EXPECT_TRUE(a.aimed && a.targeted && a.aiming);
    EXPECT_EQ(a.aimSlot, ped);
    EXPECT_EQ(a.targetSlot, ped);

    // Only aimed and targeted are checked, because the aiming query uses the player's handle and
    // does not depend on the index passed in.
    a = query(index + 1);
    EXPECT_FALSE(a.aimed || a.targeted) << "another player index";

    sim::playerHolster(*game);
    a = query(index);
    EXPECT_FALSE(a.aimed || a.aiming) << "putting the weapon away ends the aim";
    // The target is separate state from the aim, so holstering leaves it in place.
    EXPECT_TRUE(a.targeted);
}

TEST_F(PedWorldTest, CameraHeadingAndFrameTimeAreTheGamesOwn) {
    pedWorld().cameraHeading = 100.0f;
    float heading = 0.0f, frame = 0.0f;
    run([&] {
        heading = rs::host::invoke<float>(cameraHeadingOp);
        frame = rs::host::invoke<float>(frameTimeOp);
    });
    EXPECT_EQ(heading, 100.0f);
    // The timing value is in seconds: 0.02 is the 20 ms frame on which the waits in these tests
    // are reckoned.
    EXPECT_EQ(frame, 0.02f);
}

} // namespace
