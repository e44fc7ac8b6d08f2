// The gold pan in the simulated game, played through its prompts: batches from a loaded cradle in
// single precision and the sixth from the remainder, the pan's turn in the hand by the spot's
// heading, finds confirmed or left, and what keeps the pan from waiting for good, paying twice,
// panning an empty cradle or panning while robbed.
#include "activity/bucket_interaction.h"
#include "activity/gold_pan_interaction.h"
#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/event_state.h"
#include "sim/faults.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "sim/player_record.h"
#include "sim/screen_state.h"
#include "support/activity_fixture.h"
#include "support/host_call_fixture.h"

#include <algorithm>
#include <cstring>

using testing_support::ActivityTest;
using testing_support::CaseName;
using testing_support::pickUpLabel;
using testing_support::sweepLabel;

namespace {

constexpr std::uint64_t attachOp = 0x6B9BBD38AB0796DF;
constexpr std::uint64_t postEventOp = 0x5AE99C571D5BBE5D;

float floatArg(const sim::TraceEntry* e, std::size_t k) {
    const std::uint32_t bits = static_cast<std::uint32_t>(e->args[k]);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class PanTest : public ActivityTest {
  protected:
    void SetUp() override {
        start();
        readyToPan(11);
    }

    std::int32_t panState() { return manager().panInteraction()->state(); }
    int rewardEvents() {
        return logPrefixCount("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: ");
    }
    int heldUp() {
        int n = 0;
        for (const auto& e : game->state<sim::PlayerRecord>().entries)
            n += e.text.rfind("holds up ", 0) == 0;
        return n;
    }
    std::string lastHeldUp() {
        std::string text;
        for (const auto& e : game->state<sim::PlayerRecord>().entries)
            if (e.text.rfind("holds up ", 0) == 0) text = e.text;
        return text;
    }
    // A batch confirmed; the next one begins by itself while material is left.
    void confirmedBatch(bool first) {
        ASSERT_TRUE(panUntilFind(first));
        confirmFind();
    }
    // Something in hand once more, put down again: the pan is offered after "out_of_material".
    void carryTheBucketAWhile() {
        placePlayer(bucketPointAt());
        ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
        ASSERT_TRUE(runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 5000));
        game->runFrames(3);
        setBucketDown();
        standByPan();
    }
};

TEST_F(PanTest, FiveBatchesFromAFullCradleInSinglePrecisionThenOutOfMaterialThenOneFromTheRemainder) {
    // The levels single-precision subtraction of the batch size gives.
    float expected = 1.0f;
    for (int batch = 0; batch < 5; ++batch) {
        SCOPED_TRACE(batch);
        ASSERT_TRUE(panUntilFind(batch == 0));
        expected -= 0.2f;
        EXPECT_EQ(station().materialLevel(), expected);
        confirmFind();
    }
    EXPECT_EQ(station().materialLevel(), 2.98023224e-08f) << "a remainder of a single-precision step";
    EXPECT_TRUE(logHas("GoldStandInterface: material level updated: 0.600000 --> 0.400000"));
    ASSERT_TRUE(runUntil([&] { return panState() == rs::GoldPanInteraction::WaitingForMaterial; }));
    EXPECT_EQ(logCount("Tutorials: triggered: out_of_material"), 1);
    EXPECT_EQ(rewardEvents(), 5) << "the last one too, across the pan's return wait";
    EXPECT_EQ(tasks().opened, tasks().cleared) << "every sequence released";

    // The remainder is more than nothing: with something carried and put down, a sixth batch.
    carryTheBucketAWhile();
    confirmedBatch(true);
    EXPECT_EQ(station().materialLevel(), 0.0f);
    EXPECT_EQ(rewardEvents(), 6);
    EXPECT_EQ(logCount("Tutorials: triggered: out_of_material"), 2);
}

TEST_F(PanTest, BatchesGoOnWithAPoolOfTwoSequences) {
    tasks().poolSize = 2;
    for (int batch = 0; batch < 5; ++batch) {
        SCOPED_TRACE(batch);
        confirmedBatch(batch == 0);
    }
    EXPECT_EQ(tasks().refused, 0u);
    EXPECT_EQ(rewardEvents(), 5);
}

TEST_F(PanTest, EachFindIsPaidOnceWithItsFeedAndItsObjectDeleted) {
    rs::RewardsGenerator& rewards = *rs::processObjects().rewards;
    const std::uint32_t nugget = sim::joaat("provision_gold_nugget");
    game->state<sim::CoreState>().scriptedRandom.clear();
    ASSERT_TRUE(panUntilFind(true));
    const std::uint32_t shown = rewards.nextReward();
    const std::int32_t object = manager().panInteraction()->findObject();
    ASSERT_NE(object, 0);
    const auto& inventory = game->state<sim::InventoryState>();
    const std::int32_t before = inventory.playerCount(shown);
    const std::size_t feeds = inventory.feed.size();
    confirmFind();
    game->runFrames(3);
    EXPECT_EQ(rewardEvents(), 1);
    EXPECT_EQ(game->callsTo(postEventOp).size(), 2u) << "the create event and one reward event";
    if (shown != sim::joaat("provision_pebble")) {
        EXPECT_EQ(inventory.playerCount(shown), before + 1);
        EXPECT_EQ(inventory.feed.size(), feeds + 1);
        // Into the satchel by the GUIDs the game gave, not with empty ones.
        ASSERT_FALSE(inventory.itemChanges.empty());
        EXPECT_EQ(inventory.itemChanges.back().itemGuid,
                  sim::InventoryState::satchelItemGuid(sim::InventoryState::playerInventory, shown));
    } else {
        EXPECT_EQ(inventory.feed.size(), feeds);
    }
    (void)nugget;
    EXPECT_FALSE(world().exists(object));
    EXPECT_NE(std::find(tasks().releasedObjects.begin(), tasks().releasedObjects.end(), object),
              tasks().releasedObjects.end());
    EXPECT_EQ(manager().panInteraction()->findObject(), 0);
}

TEST_F(PanTest, AnUnconfirmedFindPaysNothingAndIsShownAgainInTheNextBatch) {
    ASSERT_TRUE(panUntilFind(true));
    const std::string first = lastHeldUp();
    const std::uint32_t reward = rs::processObjects().rewards->nextReward();
    const std::int32_t object = manager().panInteraction()->findObject();
    ASSERT_TRUE(runUntil([&] { return !holdingFind(); }, tasks().holdFindMs + 1000)) << "put away by itself";
    ASSERT_TRUE(panUntilFind(false));
    EXPECT_EQ(rewardEvents(), 0);
    EXPECT_EQ(rs::processObjects().rewards->nextReward(), reward);
    EXPECT_EQ(lastHeldUp(), first);
    EXPECT_EQ(heldUp(), 2);
    EXPECT_FALSE(world().exists(object)) << "the first find's object went once it was put away";
}

// The state number is a developer's aid: drawn at the top-left in the developer mode only.
TEST_F(PanTest, TheStateNumberIsDrawnAtTheTopLeftOnlyInTheDeveloperMode) {
    const auto numberDrawn = [&] {
        const auto& drawn = game->state<sim::Screen>().drawnLastFrame;
        const std::string number =
            ">" + std::to_string(manager().panInteraction()->state()) + "</FONT>"; // offering: 2
        return std::any_of(drawn.begin(), drawn.end(), [&](const sim::Screen::Drawn& d) {
            return d.text.find(number) != std::string::npos && d.x == 0.0f && d.y == 0.0f;
        });
    };
    game->runFrames(2);
    EXPECT_FALSE(numberDrawn());
    EXPECT_TRUE(game->state<sim::Screen>().drawnLastFrame.empty()) << "a player sees no debug text";

    rs::process().devToolsEnabled = true;
    game->runFrames(2);
    EXPECT_TRUE(numberDrawn());
    rs::process().devToolsEnabled = false;
    game->runFrames(2);
    EXPECT_FALSE(numberDrawn());
}

struct HeadingCase {
    const char* name;
    float heading;
    float x, y; // the attachment offset it gives
};

class AttachHeadingTest : public PanTest, public testing::WithParamInterface<HeadingCase> {};

TEST_P(AttachHeadingTest, TheOffsetTurnsWithTheSpotsHeading) {
    rs::findGoldStandLocation(11)->heading = GetParam().heading;
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_TRUE(runUntil([&] { return logHas("GoldPanInteraction: pan object attached to player"); }));
    const auto attaches = game->callsTo(attachOp);
    ASSERT_EQ(attaches.size(), 1u);
    EXPECT_NEAR(floatArg(attaches[0], 3), GetParam().x, 1e-4f);
    EXPECT_NEAR(floatArg(attaches[0], 4), GetParam().y, 1e-4f);
    EXPECT_FLOAT_EQ(floatArg(attaches[0], 5), -0.045f);
    EXPECT_EQ(floatArg(attaches[0], 8), GetParam().heading) << "the heading itself, not its remainder";
    EXPECT_EQ(attaches[0]->args[2], 282u);
    EXPECT_EQ(world().find(stationObject("p_cs_miningpan01x"))->attachedTo, playerPed().handle);
}

INSTANTIATE_TEST_SUITE_P(Headings, AttachHeadingTest,
                         testing::Values(HeadingCase{"North0", 0.0f, -0.1f, -0.16f},
                                         HeadingCase{"East90", 90.0f, 0.16f, -0.1f},
                                         HeadingCase{"South180", 180.0f, 0.1f, 0.16f},
                                         HeadingCase{"West270", 270.0f, -0.16f, 0.1f},
                                         HeadingCase{"AlmostNorth359", 359.0f, 0.097208f, 0.161722f},
                                         HeadingCase{"MinusFourHundred", -400.0f, 0.026235f, -0.186824f}),
                         CaseName{});

TEST_F(PanTest, ARobberyWhileAFindIsHeldPaysItOnceAndStartsNoBatch) {
    ASSERT_TRUE(panUntilFind(true));
    const float material = station().materialLevel();
    const std::size_t opened = tasks().opened;
    // The game takes a while to put the find away: it is still held for a second after the
    // pan has ended the player's activity.
    tasks().putAwayMs = 1000;
    // The robbery's idle step clears the flag every frame: a robbery under way keeps it set.
    for (int frame = 0; frame < 100; ++frame) {
        station().setRobberyInProgress(true);
        game->runFrames(1);
    }
    EXPECT_EQ(rewardEvents(), 1);
    EXPECT_EQ(game->callsTo(postEventOp).size(), 2u);
    ASSERT_TRUE(runUntil([&] { return panState() == rs::GoldPanInteraction::WaitingForMaterial; }));
    game->runFor(2000);
    EXPECT_EQ(tasks().opened, opened) << "no walk to the pan";
    EXPECT_EQ(station().materialLevel(), material);
    EXPECT_FALSE(panAttached());
}

TEST_F(PanTest, APanLeftOfferingAtARemovedStationIsNotOfferedAtTheNextBeforeAPour) {
    game->runFrames(3);
    ASSERT_EQ(onScreen(pickUpLabel), 2);
    placePlayer(standOf(12)); // the station goes, the pan was offering
    game->runFrames(3);
    ASSERT_FALSE(stationStands());
    buildStation(12);
    standByPan();
    game->runFor(1000);
    EXPECT_EQ(station().materialLevel(), 0.0f);
    EXPECT_EQ(onScreen(pickUpLabel), 0) << "an empty cradle";
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForMaterial);
}

TEST_F(PanTest, ABatchCutShortByTheStationGoingDoesNotGoOnAtTheNext) {
    ASSERT_TRUE(panUntilFind(true));
    ASSERT_EQ(panState(), rs::GoldPanInteraction::ShowingFind);
    placePlayer(standOf(12)); // the station goes with a find held up
    game->runFrames(3);
    ASSERT_FALSE(stationStands());
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForMaterial);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the find put away";
    EXPECT_EQ(manager().panInteraction()->findObject(), 0);

    const int helpsBefore = helpCount("out_of_material");
    buildStation(12);
    standByPan();
    game->runFor(2000);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForMaterial);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "no walk to the new pan";
    EXPECT_EQ(helpCount("out_of_material"), helpsBefore) << "nothing washed out at a new station";
}

// The host deletes the pan while a find is held: the next batch waits for a pan instead of
// walking the player to the world's origin and "attaching" nothing.
TEST_F(PanTest, APanDeletedWhileAFindIsHeldStartsNoBatchAndWaitsForIt) {
    ASSERT_TRUE(panUntilFind(true));
    const float material = station().materialLevel();
    const std::size_t opened = tasks().opened;
    const auto attaches = game->callsTo(attachOp).size();
    ASSERT_TRUE(sim::removeEntityNow(*game, stationObject("p_cs_miningpan01x")));
    confirmFind();
    game->runFor(3000);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForPanObject);
    EXPECT_EQ(logCount("GoldPanInteraction: waiting for pan object"), 1);
    EXPECT_EQ(tasks().opened, opened) << "no walk";
    EXPECT_EQ(station().materialLevel(), material) << "nothing spent";
    EXPECT_EQ(game->callsTo(attachOp).size(), attaches);
    EXPECT_EQ(logCount("GoldPanInteraction: pan object attached to player"), 1) << "the first batch's only";
    EXPECT_EQ(rewardEvents(), 1) << "the find held was paid";
}

// The pan goes while the player walks to it and kneels: nothing is attached, nothing claimed.
TEST_F(PanTest, APanDeletedDuringTheWalkIsNotAttached) {
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_EQ(panState(), rs::GoldPanInteraction::AttachingPan);
    ASSERT_TRUE(sim::removeEntityNow(*game, stationObject("p_cs_miningpan01x")));
    game->runFor(5000);
    EXPECT_EQ(game->callsTo(attachOp).size(), 0u);
    EXPECT_EQ(logCount("GoldPanInteraction: pan object attached to player"), 0);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForPanObject);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the kneel ended";
}

// The batch size is read before the walk is ordered: a value that is not a number leaves no
// walk half begun, ordered again on every frame, and its notice comes once.
TEST_F(PanTest, ABatchSizeThatIsNotANumberOrdersNoWalkAndIsReportedOnce) {
    rs::generalMetaFile().setString("batch_material_decreament", "lots");
    const std::size_t opened = tasks().opened;
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    game->runFrames(60);
    EXPECT_EQ(tasks().opened, opened) << "no walk ordered";
    EXPECT_EQ(station().materialLevel(), 1.0f);
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr);
    const std::string fatal = "Fatal: invalid stof argument, check the logs for more info.";
    EXPECT_EQ(logCount(fatal), 1);
    EXPECT_EQ(logCount("Something wrong happened"), 1);
    const auto& messages = game->state<sim::Screen>().messages;
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.text == fatal; }),
              1);
}

// "how_to_3=yes" written by hand: the pan is offered all the same, and the flag written back.
class PanFlagTest : public ActivityTest {};

TEST_F(PanFlagTest, ATutorialFlagThatIsNotANumberDoesNotStopThePan) {
    start();
    rs::tutorialFlagsFile().setString("how_to_3", "yes");
    readyToPan(11);
    game->runFrames(3);
    EXPECT_EQ(onScreen(pickUpLabel), 2);
    EXPECT_FALSE(logHas("Something wrong happened"));
    EXPECT_EQ(logCount("Tutorials: triggered: how_to_3"), 1);
    EXPECT_NE(folder.read("TutorialFlags.dat").find("how_to_3=1\n"), std::string::npos);
}

// Another script has the station built anew while a find is held: no frame passes without a
// station, and the batch still ends with the one it belonged to.
TEST_F(PanTest, ABatchDoesNotGoOnAtAStationBuiltInPlaceOfItsOwn) {
    ASSERT_TRUE(panUntilFind(true));
    const int built = logCount("GoldStandInterface: station creation successfully");
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                            sim::joaat("RILLSTONE_CREATE_STATION"), 11);
    ASSERT_TRUE(
        runUntil([&] { return logCount("GoldStandInterface: station creation successfully") > built; }));
    const int helpsBefore = helpCount("out_of_material");
    game->runFor(3000);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForMaterial);
    EXPECT_EQ(manager().panInteraction()->findObject(), 0);
    EXPECT_EQ(helpCount("out_of_material"), helpsBefore) << "nothing washed out at a new station";
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr);
}

TEST_F(PanTest, ARobberyWhileThePanIsOfferedTakesTheOfferBack) {
    game->runFrames(3);
    ASSERT_EQ(onScreen(pickUpLabel), 2);
    station().setRobberyInProgress(true);
    game->runFrames(3);
    EXPECT_EQ(onScreen(pickUpLabel), 0);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::WaitingForMaterial);
}

TEST_F(PanTest, AKneelThatNeverSettlesGivesThePanBackAfterTheTimeOut) {
    tasks().kneelSettleMs = 1000000; // the second readiness query never holds
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    game->runFor(rs::GoldPanInteraction::attachTimeoutMs - 2000);
    EXPECT_EQ(panState(), rs::GoldPanInteraction::AttachingPan);
    game->runFor(3000);
    EXPECT_EQ(logCount("GoldPanInteraction: pan not attached, the kneel did not come in time"), 1);
    ASSERT_TRUE(runUntil([&] { return panState() == rs::GoldPanInteraction::WaitingForMaterial; }));
    EXPECT_FALSE(panAttached());
    EXPECT_EQ(tasks().activityOf(playerPed().handle), nullptr) << "the kneel ended";
}

TEST_F(PanTest, ASequenceClearedBeforeTheKneelGivesThePanBack) {
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_EQ(panState(), rs::GoldPanInteraction::AttachingPan);
    game->runFrames(5);
    // As a hold-up would: the player's task is cleared before the kneel.
    sim::endActivity(*game, playerPed().handle, "cleared by the test");
    ASSERT_TRUE(runUntil([&] { return panState() == rs::GoldPanInteraction::WaitingForMaterial; }, 3000));
    EXPECT_EQ(logCount("GoldPanInteraction: pan not attached, the task sequence ended without the kneel"), 1);
    EXPECT_EQ(game->callsTo(attachOp).size(), 0u);
    // Offered again once the player has carried something and put it down.
    carryTheBucketAWhile();
    ASSERT_TRUE(panUntilFind(true));
}

TEST_F(PanTest, OnePressOfTheSharedControlTakesThePanNotAlsoTheBucket) {
    // The bucket set down within reach of where the player takes the pan, out of the cradle's reach.
    const Position pan = panAt();
    placePlayer(bucketPointAt());
    ASSERT_TRUE(complete(pickUpLabel, "INPUT_CONTEXT_X"));
    ASSERT_TRUE(runUntil([&] { return playerPed().weapon == sim::weaponBucket; }, 5000));
    placePlayer(Position{pan.x + 1.0f, pan.y - 1.2f, station().standPosition().z});
    ASSERT_TRUE(complete(testing_support::dropLabel, "INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return playerPed().weapon != sim::weaponBucket; }, 5000));
    game->runFor(1000);
    standByPan();
    game->runFrames(3);
    const auto& view = game->state<sim::Prompts>().lastFrame();
    ASSERT_EQ(
        std::count_if(view.prompts.begin(), view.prompts.end(),
                      [](const sim::Prompts::Shown& p) { return p.label == pickUpLabel && p.onScreen; }),
        2)
        << "both pick-ups offered";

    game->state<sim::Input>().press("INPUT_CONTEXT_X");
    game->runFor(3000);
    EXPECT_EQ(logCount("GoldPanInteraction: pan pickup prompt activated"), 1);
    EXPECT_EQ(manager().bucketInteraction()->state(), rs::BucketInteraction::WaitingForPickUp);
    ASSERT_TRUE(runUntil([&] { return logHas("GoldPanInteraction: pan object attached to player"); }));
    EXPECT_NE(playerPed().weapon, sim::weaponBucket);
}

} // namespace
