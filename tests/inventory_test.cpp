/*
 * Runs the facade's cash, item and feed functions inside scripts on a simulated game, then checks
 * the purse, item counts, feed entries, host calls and log lines they leave. Tests arrange the
 * simulated state through world(), call the facade in a script body and read the same state once
 * the script is done. Tables cover the variations of one call, while single tests cover call
 * counts, sweeps and sequences. The last tests bypass the facade with direct host calls, showing
 * that the simulated game does record malformed notifications and overdrawn purses.
 */
#include "support/script_fixture.h"

#include "facade/feed_blocks.h"
#include "facade/inventory.h"
#include "host/invoke.h"
#include "plugin/process_objects.h"
#include "sim/core_state.h"
#include "sim/inventory_state.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using testing_support::ScriptTest;

namespace {

// An item hash doubles as the texture hash when a caller passes 0 for the texture; the add and
// remove tests both check this.
const std::uint32_t goldNugget = sim::joaat("provision_gold_nugget");
const std::uint32_t goldTooth = sim::joaat("provision_goldtooth");
// These hashes let tests count the host calls a facade function made. The take and post hashes are
// also invoked directly where a test has to get round the facade.
constexpr std::uint64_t addCashOp = 0xBC3422DC91667621;
constexpr std::uint64_t takeCashOp = 0x466BC8769CF26A7A;
constexpr std::uint64_t balanceOp = 0x0C02DABFA3B98176;
constexpr std::uint64_t postFeedOp = 0xB249EBCB30DD88E0;

// Works with any case struct that has a name. GoogleTest requires those names to be unique within
// a suite and made of letters, digits and underscores.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

class InventoryTest : public ScriptTest {
  protected:
    // Starting the game in the constructor means world() and player() can be used from the first
    // line of each test body.
    InventoryTest() { startScriptGame(); }

    sim::InventoryState& world() { return game->state<sim::InventoryState>(); }
    std::int32_t player() { return game->state<sim::CoreState>().playerPed; }
    // Rendering the feed as text lets one comparison check the number of notifications, their
    // order, amounts and colours.
    std::vector<std::string> feedSeen() {
        std::vector<std::string> out;
        for (const auto& n : world().feed)
            out.push_back(n.describe());
        return out;
    }
    // A failed ASSERT returns only from this helper, not from the test that called it, so the
    // expectations after run() are still evaluated.
    void run(std::function<void()> body) { ASSERT_TRUE(runScript(std::move(body))); }
};

// --- cash -------------------------------------------------------------------------------------

struct MoneyCase {
    const char* name;
    std::int32_t balance;
    float dollars;
    bool showFeed;
    // In cents, as is the starting balance, whereas the amount passed to the facade is in dollars.
    std::int32_t balanceAfter;
    std::optional<std::string> seen; // nothing: no notification
};

class ChangeMoneyTest : public InventoryTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(ChangeMoneyTest, MovesCashAndShowsWhatMoved) {
    const MoneyCase& c = GetParam();
    world().cashCents = c.balance;
    run([&] { rs::changeMoney(c.dollars, c.showFeed); });
    EXPECT_EQ(world().cashCents, c.balanceAfter);
    if (c.seen) {
        // This has to be an ASSERT, because the lines after it index the first entry.
        ASSERT_EQ(world().feed.size(), 1u);
        EXPECT_EQ(world().feed[0].describe(), *c.seen);
        EXPECT_EQ(world().feed[0].durationMs, 1000);
        EXPECT_EQ(world().feed[0].textureDictionary, "ITEMTYPE_TEXTURES");
        EXPECT_EQ(world().feed[0].textureHash, 0x6D31416Eu);
    } else {
        // The message may index feed[0] because GoogleTest evaluates it only on failure, and
        // failure here means the feed has an entry.
        EXPECT_TRUE(world().feed.empty()) << world().feed[0].describe();
    }
    // The purse is never asked for more than it holds.
    for (const auto& change : world().cashChanges)
        EXPECT_EQ(change.requestedCents, change.appliedCents);
}

// Dollars become cents by truncation: 12.345 gives 1234, and -2.999 takes 299, leaving 701 of
// 1000. A loss is limited to the purse, so -5.00 against 300 cents takes and shows $3.00. NaN
// behaves like zero. A gain of 3.0e7 dollars is 3.0e9 cents, beyond a 32-bit integer, and stops at
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeMoneyTest,
    ::testing::Values(MoneyCase{"Zero", 1000, 0.0f, true, 1000, std::nullopt},
                      MoneyCase{"NotANumber", 1000, std::nanf(""), true, 1000, std::nullopt},
                      MoneyCase{"GainTruncatesTowardZero", 0, 12.345f, true, 1234, "+$12.34 (gain colour)"},
                      MoneyCase{"GainWithoutFeed", 50, 1.5f, false, 200, std::nullopt},
                      MoneyCase{"LossBeyondBalanceTakesBalance", 300, -5.0f, true, 0, "-$3.00 (red)"},
                      MoneyCase{"LossOfExactlyTheBalance", 500, -5.0f, true, 0, "-$5.00 (red)"},
                      MoneyCase{"LossBelowBalance", 1000, -2.5f, true, 750, "-$2.50 (red)"},
                      MoneyCase{"LossTruncatesTowardZero", 1000, -2.999f, true, 701, "-$2.99 (red)"},
                      MoneyCase{"SmallLossShowsEveryCent", 1000, -0.05f, true, 995, "-$0.05 (red)"},
                      MoneyCase{"WholeSmallPurseShowsEveryCent", 5, -1.0f, true, 0, "-$0.05 (red)"},
                      MoneyCase{"LossWithoutFeed", 1000, -1.0f, false, 900, std::nullopt},
                      MoneyCase{"GainBeyond32BitsSaturates", 0, 3.0e7f, true,
                                std::numeric_limits<std::int32_t>::max(), "+$21474836.47 (gain colour)"}),
    CaseName{});

// The table's Zero row sees only the outcome, which a balance query or an add of 0 cents would
// leave unchanged. Counting the calls rules those out.
TEST_F(InventoryTest, ZeroDollarsMakesNoHostCallAtAll) {
    world().cashCents = 700;
    run([] { rs::changeMoney(0.0f, true); });
    EXPECT_TRUE(game->callsTo(addCashOp).empty());
    EXPECT_TRUE(game->callsTo(takeCashOp).empty());
    EXPECT_TRUE(game->callsTo(balanceOp).empty());
    EXPECT_TRUE(game->callsTo(postFeedOp).empty());
}

TEST_F(InventoryTest, ShownLossAlwaysEqualsTakenAmount) {
    // Whole purses taken, then partial takes from a large purse: the feed must name the exact cents.
    std::vector<std::string> mismatches;
    run([&] {
        // The request of 10000 cents exceeds every balance in this loop, so the whole purse goes
        // each time. A pass that posted nothing would also be caught, as the last entry would
        // still show the previous, smaller balance.
        for (std::int32_t balance = 1; balance <= 3000; ++balance) {
            world().cashCents = balance;
            rs::changeMoney(-100.0f, true);
            if (world().feed.back().cents != -balance)
                mismatches.push_back("purse " + std::to_string(balance) + " shown " +
                                     std::to_string(world().feed.back().cents));
        }
        for (std::int32_t cents = 1; cents <= 3000; ++cents) {
            // Refilled on each pass so that the balance never limits the loss; only the conversion
            // from dollars to cents is exercised.
            world().cashCents = 1000000;
            rs::changeMoney(-static_cast<float>(cents) / 100.0f, true);
            // Measured from the purse instead of assumed equal to cents, because cents / 100.0f is
            // often inexact in float and truncation can then drop a cent. The feed has to agree
            // with what was really taken.
            const std::int32_t taken = 1000000 - world().cashCents;
            if (world().feed.back().cents != -taken)
                mismatches.push_back("take " + std::to_string(taken) + " shown " +
                                     std::to_string(world().feed.back().cents));
        }
    });
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first: " << mismatches.front();
}

TEST_F(InventoryTest, EmptyPurseNeverGoesNegative) {
    world().cashCents = 0;
    run([] { rs::changeMoney(-5.0f, false); });
    EXPECT_EQ(world().cashCents, 0);
    ASSERT_EQ(game->callsTo(takeCashOp).size(), 1u);
    // The limit is applied before the host is asked: the single take call carries 0, not 500 cents
    // left for the game to cut down.
    EXPECT_EQ(static_cast<std::int32_t>(game->callsTo(takeCashOp)[0]->args[0]), 0);
}

// The sign selects the colour and prefix, and the amount is shown without it. The lowest 32-bit
// integer has no positive counterpart, so its amount is expected to stop at 2147483647 cents.
TEST_F(InventoryTest, CashFeedShowsAbsoluteAmountAndGivenDuration) {
    run([] {
        rs::showCashFeed(-250, 3000);
        rs::showCashFeed(250, 800);
        rs::showCashFeed(std::numeric_limits<std::int32_t>::min(), 1000);
    });
    EXPECT_EQ(feedSeen(),
              (std::vector<std::string>{"-$2.50 (red)", "+$2.50 (gain colour)", "-$21474836.47 (red)"}));
    EXPECT_EQ(world().feed[0].durationMs, 3000);
    EXPECT_EQ(world().feed[1].durationMs, 800);
}

// --- items ------------------------------------------------------------------------------------

enum class Who { Player, Other };

// Each case asks for two of the item, so held and capacity decide alone whether a real item fits.
struct AddCase {
    const char* name;
    Who who;
    std::uint32_t item;
    std::int32_t held;     // already in that inventory
    std::int32_t capacity; // of the item
    std::uint32_t textureHash;
    bool showFeed;
    bool added;
    std::optional<std::string> seen;
};

class AddItemTest : public InventoryTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddItemTest, AddsAndShowsOnlyThePlayersGains) {
    const AddCase& c = GetParam();
    // Any handle other than the player's will do; it stands for a character whose gains must stay
    // out of the feed.
    const std::int32_t other = player() + 7;
    std::int32_t inventory = 0;
    bool result = false;
    world().capacity[c.item] = c.capacity;
    run([&] {
        const std::int32_t character = c.who == Who::Player ? rs::process().playerPed : other;
        // The inventory id is obtained inside the script, before the add, so that the held count
        // can be placed in the inventory the facade is going to use.
        inventory = rs::host::invoke<std::int32_t>(0x13D234A2A3F66E63, character);
        world().items[inventory][c.item] = c.held;
        result = rs::addInventoryItem(character, c.item, 2, "inventory_items", c.textureHash, c.showFeed);
    });
    EXPECT_EQ(result, c.added);
    // An add is all or nothing: 8 held with room for 10 becomes 10, but 9 held stays 9 and is not
    // topped up to 10.
    EXPECT_EQ(world().count(inventory, c.item), c.held + (c.added ? 2 : 0));
    // The add gets the GUIDs the game gives for the item in this character's satchel; for no item
    // the game knows none, and the add goes ahead without.
    ASSERT_FALSE(world().itemChanges.empty());
    // Refused adds are recorded as well, so the GUIDs can be checked for every row of the table.
    const auto& change = world().itemChanges.back();
    const sim::InventoryState::Guid none{};
    EXPECT_EQ(change.itemGuid, c.item != 0 ? sim::InventoryState::satchelItemGuid(inventory, c.item) : none);
    EXPECT_EQ(change.characterGuid, c.item != 0 ? sim::InventoryState::characterGuid(inventory) : none);
    if (c.who == Who::Other) {
        // Guards against a gain meant for another character landing in the player's inventory.
        EXPECT_EQ(world().playerCount(c.item), 0);
    }
    if (!c.seen) {
        EXPECT_TRUE(world().feed.empty()) << world().feed[0].describe();
        return;
    }
    ASSERT_EQ(world().feed.size(), 1u);
    const auto& n = world().feed[0];
    EXPECT_EQ(n.describe(), *c.seen);
    EXPECT_EQ(n.soundSet, "Transaction_Feed_Sounds");
    EXPECT_EQ(n.durationMs, 450);
    EXPECT_EQ(n.textureDictionary, "inventory_items");
    EXPECT_EQ(n.textureHash, c.textureHash != 0 ? c.textureHash : c.item);
}

// The rows without a notification differ in cause: the add was refused, the caller asked for none,
// or the character is not the player. In the last two the item is still given.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddItemTest,
    ::testing::Values(
        AddCase{"PlayerGainWithTexture", Who::Player, goldNugget, 0, 99, 0x12345678, true, true,
                "Gold Nugget (white, Transaction_Positive)"},
        AddCase{"TextureZeroUsesItemHash", Who::Player, goldTooth, 3, 99, 0, true, true,
                "Gold Tooth (white, Transaction_Positive)"},
        AddCase{"UpToCapacity", Who::Player, goldNugget, 8, 10, 0, true, true,
                "Gold Nugget (white, Transaction_Positive)"},
        AddCase{"RefusedBeyondCapacity", Who::Player, goldNugget, 9, 10, 0, true, false, std::nullopt},
        AddCase{"NoFeedWhenNotAsked", Who::Player, goldNugget, 0, 99, 0, false, true, std::nullopt},
        AddCase{"OtherCharacterNeverShown", Who::Other, goldNugget, 0, 99, 0, true, true, std::nullopt},
        AddCase{"NoItemIsRefused", Who::Player, 0, 0, 99, 0, true, false, std::nullopt}),
    CaseName{});

// A game that knows no GUIDs: the add goes ahead with zero blocks, and the item is still given.
TEST_F(InventoryTest, RefusedGuidLookUpsAddWithZeroBlocks) {
    world().refuseGuidLookUps = true;
    bool added = false;
    run([&] {
        added = rs::addInventoryItem(rs::process().playerPed, goldNugget, 1, "inventory_items", 0, true);
    });
    EXPECT_TRUE(added);
    EXPECT_EQ(world().playerCount(goldNugget), 1);
    ASSERT_EQ(world().itemChanges.size(), 1u);
    EXPECT_EQ(world().itemChanges[0].itemGuid, sim::InventoryState::Guid{});
    EXPECT_EQ(world().itemChanges[0].characterGuid, sim::InventoryState::Guid{});
    // A second look-up through the same operation would raise the count to 2, so this shows that
    // the first refusal ends the attempt.
    EXPECT_EQ(game->callsTo(0x886DFD3E185C8A89).size(), 1u) << "no item look-up without the character";
}

// The add answers with a 32-bit boolean: whatever the upper half of the slot holds, a refused add
// is reported as refused, and an accepted one as accepted.
TEST_F(InventoryTest, AddIsReadFromTheLowHalfOfTheAnswer) {
    world().addAnswerUpperHalf = 0xDEADBEEF;
    // Room for exactly one, so the first add succeeds and the second is refused.
    world().capacity[goldNugget] = 1;
    // Both flags start at the opposite of the expected result, so an add that never ran cannot
    // pass.
    bool first = false;
    bool second = true;
    run([&] {
        first = rs::addInventoryItem(rs::process().playerPed, goldNugget, 1, "inventory_items", 0, true);
        second = rs::addInventoryItem(rs::process().playerPed, goldNugget, 1, "inventory_items", 0, true);
    });
    const auto adds = game->callsTo(0xCB5D11F9508A928D);
    ASSERT_EQ(adds.size(), 2u);
    // Low half 0 means refused, yet the slot as a whole is not zero. Reading all 64 bits as a
    // boolean would report success and post a second gain.
    EXPECT_EQ(adds[1]->result[0], 0xDEADBEEF00000000u) << "the refusal must come with a stale upper half";
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(world().playerCount(goldNugget), 1);
    EXPECT_EQ(feedSeen(), std::vector<std::string>{"Gold Nugget (white, Transaction_Positive)"});
}

// Removal is all or nothing too, so the expected count afterwards follows from held, count and
// removed and needs no field of its own.
struct RemoveCase {
    const char* name;
    Who who;
    std::int32_t held;
    std::int32_t count;
    bool showFeed;
    bool removed;
    bool seen;
};

class RemoveItemTest : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveItemTest, RemovesLogsAndShowsThePlayersLosses) {
    const RemoveCase& c = GetParam();
    const std::int32_t other = player() + 7;
    std::int32_t inventory = 0;
    // Starts as true so that the rows expecting a failure depend on a value the call returned.
    bool result = true;
    run([&] {
        const std::int32_t character = c.who == Who::Player ? rs::process().playerPed : other;
        inventory = rs::host::invoke<std::int32_t>(0x13D234A2A3F66E63, character);
        world().items[inventory][goldNugget] = c.held;
        result = rs::removeInventoryItem(character, goldNugget, c.count, "inventory_items", 0, c.showFeed);
    });
    EXPECT_EQ(result, c.removed);
    EXPECT_EQ(world().count(inventory, goldNugget), c.removed ? c.held - c.count : c.held);
    // Item hashes are logged as signed numbers; this one has its top bit set.
    ASSERT_LT(static_cast<std::int32_t>(goldNugget), 0);
    const std::string details =
        std::to_string(static_cast<std::int32_t>(goldNugget)) + ", count: " + std::to_string(c.count);
    // Comparing the entire log demands exactly one line per removal. It is written on success and
    // on failure, for other characters, and when no feed was requested.
    EXPECT_EQ(folder.logMessages(),
              std::vector<std::string>{
                  (c.removed ? "item removed from inventory: " : "failed to remove item from inventory: ") +
                  details});
    if (c.seen) {
        ASSERT_EQ(world().feed.size(), 1u);
        EXPECT_EQ(world().feed[0].describe(), "Gold Nugget (greymid, Transaction_Negative)");
        // The call passes 0 as texture, so the item hash is expected in its place.
        EXPECT_EQ(world().feed[0].textureHash, goldNugget);
    } else {
        EXPECT_TRUE(world().feed.empty()) << world().feed[0].describe();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveItemTest,
    ::testing::Values(RemoveCase{"PlayerLoss", Who::Player, 2, 1, true, true, true},
                      RemoveCase{"AllHeld", Who::Player, 3, 3, true, true, true},
                      RemoveCase{"NothingHeldFails", Who::Player, 0, 1, true, false, false},
                      RemoveCase{"TooFewFails", Who::Player, 2, 3, true, false, false},
                      RemoveCase{"NoFeedWhenNotAsked", Who::Player, 2, 1, false, true, false},
                      RemoveCase{"OtherCharacterNeverShown", Who::Other, 2, 1, true, true, false}),
    CaseName{});

// Takes an item and the whole purse, then gives both back. The feed must keep the order of the
// calls, and item count and balance must return to 1 and 1500.
TEST_F(InventoryTest, RobbedItemComesBackWithGainAndLossFeeds) {
    world().items[sim::InventoryState::playerInventory][goldNugget] = 1;
    world().cashCents = 1500;
    run([] {
        const std::int32_t me = rs::process().playerPed;
        rs::removeInventoryItem(me, goldNugget, 1, "inventory_items", 0, true);
        rs::changeMoney(-15.0f, true);
        rs::changeMoney(15.0f, true);
        rs::addInventoryItem(me, goldNugget, 1, "inventory_items", 0, true);
    });
    EXPECT_EQ(feedSeen(), (std::vector<std::string>{"Gold Nugget (greymid, Transaction_Negative)",
                                                    "-$15.00 (red)", "+$15.00 (gain colour)",
                                                    "Gold Nugget (white, Transaction_Positive)"}));
    EXPECT_EQ(world().playerCount(goldNugget), 1);
    EXPECT_EQ(world().cashCents, 1500);
}

// --- the game's checks of what the plug-in posts ------------------------------------------------

struct Malformed {
    // One row overwrites a single slot: cash picks the notification, dataBlock picks the duration
    // or data block, and slot is an index into that block.
    const char* name;
    bool cash;      // which notification to spoil
    bool dataBlock; // which of its blocks
    std::size_t slot;
    std::uint64_t value;
    const char* violation; // part of the recorded violation
};

class MalformedFeedTest : public InventoryTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedFeedTest, GameRecordsTheFault) {
    const Malformed& m = GetParam();
    // A well-formed notification first, then the same blocks with one slot spoiled.
    startScript([&] {
        if (m.cash)
            rs::showCashFeed(-120, 1000);
        else
            rs::showTransactionFeed(true, goldNugget, "inventory_items", 0);
        // The facade call above has left its values in these shared blocks. Spoiling must come
        // after it and in the same script, so that the chosen slot is the only difference from a
        // notification the game accepted.
        rs::FeedBlocks& b = *rs::processObjects().feedBlocks;
        std::uint64_t* duration = m.cash ? b.cashDuration : b.itemDuration;
        std::uint64_t* data = m.cash ? b.cashData : b.itemData;
        (m.dataBlock ? data : duration)[m.slot] = m.value;
        // Posted directly, since going through the facade again would fill the blocks anew and
        // hide the spoiled slot.
        rs::host::invoke(postFeedOp, duration, data, 1);
    });
    game->runFrames(2);
    // One entry and one violation together mean that the well-formed notification was accepted
    // without complaint and the spoiled one was recorded as a fault and not shown.
    ASSERT_EQ(world().feed.size(), 1u);
    ASSERT_EQ(game->violations().size(), 1u);
    EXPECT_NE(game->violations()[0].find(m.violation), std::string::npos) << game->violations()[0];
    // Nothing after this point may use game or world().
    game.reset(); // the violation was the point
}

// Some rows use values that are plausible alone. The wrong texture is off by one from the required
// 0x6D31416E, and the loss colour is a real colour that fails only beside the gain sound. With no
// sound set, the notification cannot be classed as cash or item at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFeedTest,
    ::testing::Values(Malformed{"CashDurationSlot1", true, false, 1, 5,
                                "cash duration block slot 1 is not 0"},
                      Malformed{"CashNoDisplayTime", true, false, 0, 0, "without a display time"},
                      Malformed{"CashDataSlot0", true, true, 0, 1, "cash data block slot 0 is not 0"},
                      Malformed{"CashDataSlot4", true, true, 4, 1, "cash data block slot 4 is not 0"},
                      Malformed{"CashDataSlot7", true, true, 7, 1, "cash data block slot 7 is not 0"},
                      Malformed{"CashWrongTexture", true, true, 3, 0x6D31416F, "texture 0x6D31416E"},
                      Malformed{"CashUnknownColour", true, true, 5, 0x1234, "colour"},
                      Malformed{"CashSecondTextDiffers", true, true, 8, 0, "slot 8"},
                      Malformed{"ItemDataSlot4", false, true, 4, 0, "item data slot 4 is not 1"},
                      Malformed{"ItemDataSlot6", false, true, 6, 9, "item data block slot 6 is not 0"},
                      Malformed{"ItemNoTexture", false, true, 3, 0, "without a texture hash"},
                      Malformed{"ItemLossColourWithGainSound", false, true, 5, sim::joaat("COLOR_GREYMID"),
                                "colour other than white"},
                      Malformed{"ItemNoSound", false, false, 2, 0, "transaction sound"},
                      Malformed{"ItemNoSoundSet", false, false, 1, 0, "neither a cash nor an item"}),
    CaseName{});

TEST_F(InventoryTest, TakingMoreThanTheBalanceIsClampedAndRecorded) {
    world().cashCents = 40;
    // Invoked directly because the facade limits a loss to the balance and would never send such a
    // request.
    run([] { rs::host::invoke(takeCashOp, 100); });
    EXPECT_EQ(world().cashCents, 0);
    ASSERT_EQ(world().cashChanges.size(), 1u);
    // Takes are recorded as negative amounts: 100 asked of a purse of 40 gives -100 requested and
    // -40 applied. ChangeMoneyTest relies on this difference being visible when it compares the
    // two fields.
    EXPECT_EQ(world().cashChanges[0].requestedCents, -100);
    EXPECT_EQ(world().cashChanges[0].appliedCents, -40);
}

} // namespace
