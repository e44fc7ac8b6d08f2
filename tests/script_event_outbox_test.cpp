// The activity's script events are paid exactly once whatever waits come between post and read:
// the outbox on its own, and in the simulated game, whose queue shows an event for one frame.
#include "activity/gold_pan_interaction.h"
#include "activity/gold_stand_interface.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "activity/script_events.h"
#include "core/executable.h"
#include "host/script_hook.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/event_state.h"
#include "sim/faults.h"
#include "sim/input_state.h"
#include "sim/inventory_state.h"
#include "support/activity_fixture.h"

#include <gtest/gtest.h>

namespace {

using Delivery = rs::ScriptEventOutbox::Delivery;

// The two payloads differ in both values, so an answer about one can't come from an entry for the
// other.
constexpr rs::ScriptEventPayload reward{11, 22};
constexpr rs::ScriptEventPayload create{33, 4};

// Covers the prompt path: the host hands the event back in the update it was posted in, so the
// first takeDelivered() claims it. From then on an equal payload is recognised as a repeat until
// the memory of it expires, after which it counts as another sender's.
TEST(ScriptEventOutboxTest, ADeliveredEventIsOursOnce) {
    rs::ScriptEventOutbox outbox;
    outbox.beginUpdate();
    ASSERT_NE(outbox.add(reward), nullptr);
    EXPECT_EQ(outbox.takeDelivered(reward), Delivery::Ours);
    outbox.beginUpdate();
    EXPECT_EQ(outbox.takeDelivered(reward), Delivery::HandledAlready) << "the host delivering it again";
    EXPECT_EQ(outbox.takeDelivered(create), Delivery::Foreign);
    // Claiming the event ended its wait, so takeUndelivered() has nothing left to hand over and
    // the event can't be paid by that route too.
    EXPECT_EQ(outbox.waitingCount(), 0u);
    // The bound is inclusive, which makes rememberUpdates + 1 updates, one more than an entry
    // survives.
    for (std::uint32_t k = 0; k <= rs::ScriptEventOutbox::rememberUpdates; ++k) {
        outbox.beginUpdate();
        outbox.forgetOld();
    }
    EXPECT_EQ(outbox.takeDelivered(reward), Delivery::Foreign) << "later, one is another sender's";
}

TEST(ScriptEventOutboxTest, AnUndeliveredEventIsHandedOverFromTheNextUpdateOnAndALateDeliveryIgnored) {
    rs::ScriptEventOutbox outbox;
    outbox.beginUpdate();
    outbox.add(reward);
    rs::ScriptEventPayload taken;
    // An event can't be taken in the update that posted it. Taking it this early would race with
    // the host's own delivery.
    EXPECT_FALSE(outbox.takeUndelivered(taken)) << "the host may still deliver it";
    outbox.beginUpdate();
    ASSERT_TRUE(outbox.takeUndelivered(taken));
    EXPECT_EQ(taken, reward);
    EXPECT_FALSE(outbox.takeUndelivered(taken)) << "handed over once";
    outbox.beginUpdate();
    // The late delivery is refused and also uses up the memory of the event, so the remembered
    // count drops to 0 without forgetOld().
    EXPECT_EQ(outbox.takeDelivered(reward), Delivery::HandledAlready);
    EXPECT_EQ(outbox.rememberedCount(), 0u);
}

TEST(ScriptEventOutboxTest, AHandedOverEventIsRememberedForAFewUpdatesOnly) {
    rs::ScriptEventOutbox outbox;
    outbox.beginUpdate();
    outbox.add(create);
    outbox.beginUpdate();
    rs::ScriptEventPayload taken;
    ASSERT_TRUE(outbox.takeUndelivered(taken));
    // Pins the exact age limit. If rememberUpdates were 3, an event handed over in update 2 would
    // still be remembered in update 5 and be gone in update 6. forgetOld() follows beginUpdate()
    // because age is counted in updates.
    for (std::uint32_t k = 0; k < rs::ScriptEventOutbox::rememberUpdates; ++k) {
        outbox.beginUpdate();
        outbox.forgetOld();
    }
    EXPECT_EQ(outbox.rememberedCount(), 1u);
    outbox.beginUpdate();
    outbox.forgetOld();
    EXPECT_EQ(outbox.rememberedCount(), 0u);
    EXPECT_EQ(outbox.takeDelivered(create), Delivery::Foreign);
}

TEST(ScriptEventOutboxTest, AFullOutboxGivesUpARememberedSlotButNeverAWaitingOne) {
    rs::ScriptEventOutbox outbox;
    outbox.beginUpdate();
    // The second value numbers the payloads, so the order in which they come out can be checked
    // below.
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(rs::ScriptEventOutbox::capacity); ++k)
        ASSERT_NE(outbox.add({1, k}), nullptr);
    EXPECT_EQ(outbox.add(reward), nullptr) << "every slot waits for the host";
    // Without a new update takeUndelivered() would refuse them all, since they were posted in the
    // current one.
    outbox.beginUpdate();
    rs::ScriptEventPayload taken;
    ASSERT_TRUE(outbox.takeUndelivered(taken));
    EXPECT_EQ(taken, (rs::ScriptEventPayload{1, 0})) << "the oldest first";
    // The slot just handed over is only remembered now, so add() may reuse it. That leaves
    // capacity - 1 waiting events plus this one, hence the full waiting count below.
    const rs::ScriptEventPayload* slot = outbox.add(reward);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, reward);
    EXPECT_EQ(outbox.waitingCount(), rs::ScriptEventOutbox::capacity);
}

// Waits once, in the manager's update, right after one of our events was posted: long enough for
// the host's one-frame window to pass before the manager reads the queue (as a robbery's pauses do).
class WaitAfterPost : public rs::Executable {
  public:
    explicit WaitAfterPost(std::uint32_t ms) : ms_(ms) {}
    void update() override {
        // Does nothing until an event is waiting in the outbox, and done_ limits it to a single
        // wait, so later events pass without a pause.
        if (done_ || rs::processObjects().eventOutbox->waitingCount() == 0) return;
        // Set before the wait, so done() already reads true while the script is suspended.
        done_ = true;
        rs::scriptWait(ms_);
    }
    bool done() const { return done_; }

  private:
    std::uint32_t ms_;
    bool done_ = false;
};

class EventsAcrossWaitsTest : public testing_support::ActivityTest {
  protected:
    void SetUp() override { start(); }
    // Counts the manager acting on a create request for location 11 only, while rewardEvents()
    // matches by prefix and so counts a reward with any id.
    int createEvents() {
        return logCount("RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: 11");
    }
    int rewardEvents() {
        return logPrefixCount("RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: ");
    }
    // Counts the calls that copy an event's payload out of the host's queue. It rises only when
    // the manager reads an event there, which tells that route from the outbox route.
    int hostDeliveries() { return static_cast<int>(game->callsTo(0x57EC5FA4D4D6AFCA).size()); }

    WaitAfterPost waiter{1000};
};

TEST_F(EventsAcrossWaitsTest, ACreateRequestIsActedOnAlthoughTheHostShowedItDuringAWait) {
    // Pushed before the station is built, so the waiter is in place when the create request is
    // posted.
    manager().interactions().push(&waiter);
    buildStation(11);
    EXPECT_TRUE(waiter.done());
    EXPECT_EQ(hostDeliveries(), 0) << "the manager never saw it in the host's queue";
    EXPECT_EQ(createEvents(), 1);
    // Runs on long enough for a second handling of the same request to show up in the log.
    game->runFor(3000);
    EXPECT_EQ(createEvents(), 1) << "acted on once";
    EXPECT_EQ(logCount("GoldStandInterface: station creation successfully"), 1);
}

TEST_F(EventsAcrossWaitsTest, AConfirmedFindIsPaidOnceAcrossAWaitAndALateDeliveryIsIgnored) {
    readyToPan(11);
    ASSERT_TRUE(panUntilFind(true));
    // Pushed only after the find, so no earlier event can use up its single wait.
    manager().interactions().push(&waiter);
    // Read before the find is confirmed. The event injected later carries this id, so its payload
    // equals the one already paid.
    const std::uint32_t item = rs::processObjects().rewards->nextReward();
    const int delivered = hostDeliveries();
    game->runFrames(2);
    game->state<sim::Input>().press(std::string_view("INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return rewardEvents() == 1; }, 3000));
    EXPECT_TRUE(waiter.done());
    EXPECT_EQ(hostDeliveries(), delivered) << "handled from the outbox";

    // The same event arriving late from the host is not paid again.
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                            sim::joaat("RILLSTONE_REWARD_FOUND"), item);
    game->runFrames(3);
    // The extra read proves that the late event did reach the manager, so the unchanged reward
    // count below comes from the outbox refusing it.
    EXPECT_EQ(hostDeliveries(), delivered + 1);
    EXPECT_EQ(rewardEvents(), 1);
}

TEST_F(EventsAcrossWaitsTest, AFindTheHostDeliversTwiceIsPaidOnce) {
    readyToPan(11);
    ASSERT_TRUE(panUntilFind(true));
    const std::uint32_t item = rs::processObjects().rewards->nextReward();
    const auto& changes = game->state<sim::InventoryState>().itemChanges;
    const std::size_t changesBefore = changes.size();
    const int delivered = hostDeliveries();
    // Switched on just before the confirming press, so the find's event is the one that gets
    // doubled; the fault count of 1 below confirms it.
    sim::faults(*game).set(sim::FaultKind::EventTwice, 1.0);
    game->state<sim::Input>().press(std::string_view("INPUT_CONTEXT_B"));
    ASSERT_TRUE(runUntil([&] { return rewardEvents() == 1; }, 3000));
    game->runFrames(5);
    EXPECT_EQ(sim::faults(*game).count(sim::FaultKind::EventTwice), 1u);
    EXPECT_EQ(hostDeliveries(), delivered + 2) << "the host showed it in two frames";
    EXPECT_EQ(rewardEvents(), 1);
    // For other items one payment is exactly one inventory change. The pebble is left out here and
    // rests on the event count alone.
    if (item != sim::joaat("provision_pebble")) {
        EXPECT_EQ(changes.size(), changesBefore + 1) << "paid once";
    }
}

// Injected events never went through the outbox, so they are foreign to it and each is acted on.
// Two equal rewards from another sender are therefore both paid, unlike a repeat of our own event.
TEST_F(EventsAcrossWaitsTest, AnotherSendersEventsAreHandledAsBefore) {
    game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                            sim::joaat("RILLSTONE_CREATE_STATION"), 11);
    ASSERT_TRUE(runUntil([&] { return logHas("GoldStandInterface: station creation successfully"); }));
    const std::uint32_t item = sim::joaat("provision_goldtooth");
    const auto& inventory = game->state<sim::InventoryState>();
    const std::int32_t before = inventory.playerCount(item);
    for (int k = 0; k < 2; ++k) {
        game->state<sim::ScriptEvents>().inject(sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"),
                                                sim::joaat("RILLSTONE_REWARD_FOUND"), item);
        game->runFrames(2);
    }
    EXPECT_EQ(createEvents(), 1);
    EXPECT_EQ(rewardEvents(), 2);
    EXPECT_EQ(inventory.playerCount(item), before + 2);
}

} // namespace
