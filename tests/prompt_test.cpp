/*
 * Runs rs::Prompt inside a simulated game and checks it from both sides: what the prompt object
 * answers, and which host calls it caused. A test body goes through frame() on the script fibre;
 * the game records host calls in a trace and keeps its own prompt, input and screen state, which
 * the assertions read afterwards. Simulated time advances 20 ms a frame, so the expected frame
 * indexes follow from hold lengths in milliseconds. The parameterised tests at the end skip
 * rs::Prompt and make raw host calls, to pin down which hold types the simulated game itself
 * accepts.
 */
#include "support/script_fixture.h"

#include "facade/prompt.h"
#include "host/invoke.h"
#include "sim/core_state.h"
#include "sim/input_state.h"
#include "sim/prompt_state.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using testing_support::ScriptTest;

namespace {

// A label must outlive its prompt: a temporary text cannot be handed over.
static_assert(!std::is_constructible_v<rs::Prompt, std::string, std::uint32_t, std::int32_t>);
// Same argument types but for the named string, so the assertion above can fail on nothing but the
// temporary.
static_assert(std::is_constructible_v<rs::Prompt, const std::string&, std::uint32_t, std::int32_t>);
// A copy would carry the same host handle, and two owners could then show, hide or release one
// host prompt behind each other's back.
static_assert(!std::is_copy_constructible_v<rs::Prompt>);

// Hashes under which the trace records the host calls. The tests compare them with
// TraceEntry::hash or pass them to callsTo(), so a changed value here makes a test look for a call
// that was not made.
constexpr std::uint64_t beginOp = 0x04F97DE45A519419;
constexpr std::uint64_t controlOp = 0xB5352B7494A08258;
constexpr std::uint64_t stringOp = 0xFA925AC00EB830B9;
constexpr std::uint64_t labelOp = 0x5DD02A8318420DD7;
constexpr std::uint64_t groupOp = 0x2F11D3A254169EA4;
constexpr std::uint64_t attributeOp = 0x560E76D5E2E1803F;
constexpr std::uint64_t endOp = 0xF7AA2696A22AD8B9;
constexpr std::uint64_t enabledOp = 0x8A0FB4D03A630D21;
constexpr std::uint64_t visibleOp = 0x71215ACCFDE075EE;
// The three completion queries belong together: queriesOf() adds up their calls to prove that a
// hidden or disabled prompt does not ask the host at all.
constexpr std::uint64_t holdQuery = 0xE0F65F0640EF0617;
constexpr std::uint64_t justCompletedQuery = 0x845CE958416DC473;
constexpr std::uint64_t pressQuery = 0xC92AC953F0A982AE;
constexpr std::uint64_t deleteOp = 0x00EDE88D4D13CF59;
constexpr std::uint64_t showGroupOp = 0xC65A45D4453C2627;
// Left out by callsSince(), because the fixture makes this call itself and it would otherwise turn
// up between the prompt's own calls.
constexpr std::uint64_t playerPedOp = 0x096275889B8E0EE0;
constexpr std::uint64_t hashNameOp = 0xFD340785ADF8CFB7;
constexpr std::uint64_t standardHoldOp = 0x74C7D7B72ED0D3CF;
// Held as a signed 64-bit number so that it can go through slots(). The hold type table at the end
// gives the same value a length of 500 ms.
constexpr std::int64_t shortTimedEvent = 0x65943D74;

// A prompt takes the hash of a control and the simulated input takes its name, so the two
// spellings have to match for a hold to reach the prompt.
const std::uint32_t contextX = sim::joaat("INPUT_CONTEXT_X");
const std::uint32_t contextA = sim::joaat("INPUT_CONTEXT_A");
// The station's own group, not the one the game's camps use for their Sleep prompts.
const std::int32_t stationGroup = static_cast<std::int32_t>(sim::joaat("RILLSTONE_PROMPTS"));
const std::uint32_t contextB = sim::joaat("INPUT_CONTEXT_B");
const std::uint32_t contextAction = sim::joaat("INPUT_CONTEXT_ACTION");

// Turns integers into argument slots as the trace holds them: cut to 32 bits, then widened without
// sign. So -1 becomes 0x00000000FFFFFFFF and not sixty-four set bits, which a direct cast from a
// negative number would give.
std::vector<std::uint64_t> slots(std::initializer_list<std::int64_t> values) {
    std::vector<std::uint64_t> out;
    for (std::int64_t v : values)
        out.push_back(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    return out;
}

std::uint64_t floatSlot(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

class PromptTest : public ScriptTest {
  protected:
    // One frame of the plug-in: body runs on the script fibre, then the game presents the frame.
    void frame(std::function<void()> body) { ASSERT_TRUE(runScript(std::move(body))); }

    // Runs `count` frames, asking the prompt each frame; what it answered.
    std::vector<bool> askEachFrame(rs::Prompt& asked, int count) {
        // One script body spans all the frames: it asks, then yields with scriptWait(0). Index k
        // of the result is therefore the answer in frame k, counted from 0, and the answer is
        // taken before that frame ends.
        std::vector<bool> answers;
        frame([&] {
            for (int n = 0; n < count; ++n) {
                answers.push_back(asked.isCompleted());
                rs::scriptWait(0);
            }
        });
        return answers;
    }

    // The host calls since `mark` (a trace size), without the fixture's own.
    std::vector<const sim::TraceEntry*> callsSince(std::size_t mark) const {
        // Collects pointers into the game's trace, not copies, so read the list before running
        // further frames that add to the trace.
        std::vector<const sim::TraceEntry*> out;
        for (std::size_t k = mark; k < game->trace().size(); ++k)
            if (game->trace()[k].hash != playerPedOp) out.push_back(&game->trace()[k]);
        return out;
    }

    // Calls of the completion queries naming this handle.
    std::size_t queriesOf(std::int32_t handle) const {
        // Counts over the whole trace since the game started, not from a mark. This still isolates
        // one prompt, as the handle in the first argument is compared; the slot is unsigned, hence
        // the cast back to a signed handle.
        std::size_t n = 0;
        for (std::uint64_t q : {holdQuery, justCompletedQuery, pressQuery})
            for (const sim::TraceEntry* e : game->callsTo(q))
                if (static_cast<std::int32_t>(e->args[0]) == handle) ++n;
        return n;
    }

    sim::Input& input() { return game->state<sim::Input>(); }
    sim::Prompts& prompts() { return game->state<sim::Prompts>(); }

    void SetUp() override { startScriptGame(); }

    // Lives in the fixture so that a prompt made in one frame can be used in later ones.
    // Destroying or replacing the object leaves the host prompt in place; release() is what
    // deletes it, so tests that need a clean host call release() before reset().
    std::optional<rs::Prompt> prompt;
};

// Where the first true answer came, or -1; and how many true answers in all.
int firstTrue(const std::vector<bool>& answers) {
    // The index is a frame number when the answers come from askEachFrame(): {false, false, true}
    // gives 2, meaning the third frame.
    for (std::size_t k = 0; k < answers.size(); ++k)
        if (answers[k]) return static_cast<int>(k);
    return -1;
}
int countTrue(const std::vector<bool>& answers) {
    int n = 0;
    for (bool a : answers)
        n += a ? 1 : 0;
    return n;
}

// Makes one prompt of each kind and compares the full list of host calls with five opening calls,
// the mode calls of that kind, and four closing calls. The order matters as much as the arguments,
// since the mode has to be set between the beginning and the end of the prompt.
TEST_F(PromptTest, CreationMakesTheHostCallsInOrderWithTheModeOfEachKind) {
    struct Mode {
        std::uint64_t hash;
        std::vector<std::uint64_t> argsAfterHandle;
    };
    // The position in this list is the kind, so an entry cannot be moved or left out. Kinds 1 and
    // 2 make the same mode call, as do 3 and 8, and the last entry, 9, stands for kinds that have
    // no mode.
    const std::vector<std::vector<Mode>> modes = {
        {{0xCC6656799977741B, slots({1})}},
        {{0x94073D5CA3F16B7B, slots({1})}},
        {{0x94073D5CA3F16B7B, slots({1})}},
        {{hashNameOp, {}}, {standardHoldOp, slots({shortTimedEvent})}},
        {{0x3CE932E737C145D6, slots({20000, 5000})}},
        {{0x32DF729D8BD3C1C6, slots({1, 0, 0, 0})},
         {0xA0D1D79C6036A855, {floatSlot(0.05f)}},
         {0x7D393C247FB9B431, {floatSlot(0.05f)}}},
        {{0x6C39587D7CC66801, slots({22000, 20})}},
        {{0x7ABE7095FB3D2581, slots({0, 0})}, {attributeOp, slots({10, 1})}},
        {{hashNameOp, {}}, {standardHoldOp, slots({shortTimedEvent})}},
        {}, // any other kind: no mode call
    };
    // Kept as one pointer because a check below compares addresses, not characters: the host must
    // receive the caller's own text.
    const char* label = "Pick Up";
    for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(modes.size()); ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const std::size_t mark = game->trace().size();
        frame([&] { prompt.emplace(label, contextX, kind); });
        const auto calls = callsSince(mark);
        std::vector<std::uint64_t> hashes;
        for (const auto* e : calls)
            hashes.push_back(e->hash);
        // Kind 5 has three mode calls and so expects 5 + 3 + 4 = 12 calls; kind 9 has none and
        // expects 9.
        std::vector<std::uint64_t> expected = {beginOp, controlOp, stringOp, labelOp, groupOp};
        for (const Mode& m : modes[kind])
            expected.push_back(m.hash);
        for (std::uint64_t h : {attributeOp, endOp, enabledOp, visibleOp})
            expected.push_back(h);
        // Has to stop the test on a mismatch, because the lines below index into calls by position
        // and would run past the end of a shorter list.
        ASSERT_EQ(hashes, expected) << game->traceText(20);

        const auto handle = static_cast<std::uint64_t>(prompt->handle());
        EXPECT_EQ(static_cast<std::int32_t>(calls[0]->result[0]), prompt->handle());
        EXPECT_EQ(calls[1]->args, (std::vector<std::uint64_t>{handle, contextX}));
        EXPECT_EQ(calls[2]->args[0], 10u);
        EXPECT_STREQ(reinterpret_cast<const char*>(calls[2]->args[1]), "LITERAL_STRING");
        EXPECT_EQ(reinterpret_cast<const char*>(calls[2]->args[2]), label) << "the caller's text itself";
        // The label call takes the text handle that the string call before it returned, not the
        // text pointer, which is why the string has to be made first.
        EXPECT_EQ(calls[3]->args, (std::vector<std::uint64_t>{handle, calls[2]->result[0]}));
        EXPECT_EQ(calls[4]->args, (std::vector<std::uint64_t>{handle, 0, 0}));
        // Five calls have been checked, so the mode calls begin at index 5. From here k moves on
        // with each call checked: for kind 5 the modes are 5 to 7 and the closing calls 8 to 11.
        std::size_t k = 5;
        for (const Mode& m : modes[kind]) {
            // This call takes a name and no handle, so it cannot go through the general check. The
            // standard hold call that follows carries the hash belonging to that name.
            if (m.hash == hashNameOp) {
                EXPECT_STREQ(reinterpret_cast<const char*>(calls[k++]->args[0]), "SHORT_TIMED_EVENT");
                continue;
            }
            std::vector<std::uint64_t> args{handle};
            args.insert(args.end(), m.argsAfterHandle.begin(), m.argsAfterHandle.end());
            EXPECT_EQ(calls[k++]->args, args);
        }
        EXPECT_EQ(calls[k++]->args, (std::vector<std::uint64_t>{handle, 18, 1}));
        EXPECT_EQ(calls[k++]->args, (std::vector<std::uint64_t>{handle}));
        // The host is told disabled and hidden, although enabled() answers true just below. The
        // object keeps what the caller wants, and the host gets enabled only while the prompt is
        // also visible.
        EXPECT_EQ(calls[k++]->args, (std::vector<std::uint64_t>{handle, 0}));
        EXPECT_EQ(calls[k++]->args, (std::vector<std::uint64_t>{handle, 0}));

        EXPECT_FALSE(prompt->visible());
        EXPECT_TRUE(prompt->enabled());
        EXPECT_EQ(prompt->kind(), kind);
        const sim::Prompts::Prompt* seen = prompts().find(prompt->handle());
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(seen->finished);
        EXPECT_EQ(seen->label, "Pick Up");
        EXPECT_EQ(seen->attributes.at(18), 1);
        prompt.reset(); // the host prompt stays, as the plug-in's prompts do
    }
}

TEST_F(PromptTest, ANewPromptIsHiddenAndNotCompletedThoughItsControlIsHeld) {
    input().hold("INPUT_CONTEXT_X");
    for (std::int32_t kind : {0, 1, 2, 3, 4, 8}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::vector<bool> answers;
        frame([&] {
            prompt.emplace("Pick Up", contextX, kind);
            // Forty frames are 800 ms, longer than the 500 ms hold of kinds 3 and 8, so those
            // would complete if they were shown. Kind 4 needs 20000 ms and could not complete in
            // this time either way; for it the count of queries is the real check.
            for (int n = 0; n < 40; ++n) {
                answers.push_back(prompt->isCompleted());
                rs::scriptWait(0);
            }
        });
        EXPECT_EQ(countTrue(answers), 0);
        EXPECT_EQ(queriesOf(prompt->handle()), 0u);
        EXPECT_FALSE(prompts().lastFrame().shows("Pick Up"));
        EXPECT_TRUE(prompts().lastFrame().prompts.empty());
    }
}

TEST_F(PromptTest, ADisabledPromptStaysOnScreenButIsNeverCompleted) {
    frame([&] {
        prompt.emplace("Pick Up", contextX, 2);
        prompt->show();
    });
    EXPECT_TRUE(prompts().lastFrame().showsEnabled("Pick Up"));

    frame([&] { prompt->setEnabled(false); });
    // The hold lasts 50 of the 60 frames asked. The control is thus up again before the prompt is
    // re-enabled, and the press further down counts as a fresh one.
    input().hold("INPUT_CONTEXT_X", 1000);
    const auto answers = askEachFrame(*prompt, 60);
    EXPECT_EQ(countTrue(answers), 0);
    EXPECT_EQ(queriesOf(prompt->handle()), 0u);
    const sim::Prompts::Shown* shown = prompts().lastFrame().prompt("Pick Up");
    ASSERT_NE(shown, nullptr) << "still on screen";
    EXPECT_FALSE(shown->enabled);

    // Enabled again, a fresh press completes it.
    frame([&] { prompt->setEnabled(true); });
    input().press("INPUT_CONTEXT_X");
    EXPECT_EQ(askEachFrame(*prompt, 3), (std::vector<bool>{true, false, false}));
}

TEST_F(PromptTest, HiddenAndDisabledPromptsOfEveryKindNeverReachTheCompletionQueries) {
    // Each kind goes through two phases of 20 frames with the control held for 400 ms: first
    // enabled but hidden, then shown but disabled. Either flag alone has to keep the prompt from
    // asking the host.
    for (std::int32_t kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::vector<bool> answers;
        frame([&] {
            prompt.emplace("Sweep", contextA, kind);
            prompt->setEnabled(true);
        });
        input().hold("INPUT_CONTEXT_A", 400);
        answers = askEachFrame(*prompt, 20);
        frame([&] {
            prompt->show();
            prompt->setEnabled(false);
        });
        input().hold("INPUT_CONTEXT_A", 400);
        const auto disabled = askEachFrame(*prompt, 20);
        // Both phases are judged together, since one true answer in either of them is a failure.
        answers.insert(answers.end(), disabled.begin(), disabled.end());
        EXPECT_EQ(countTrue(answers), 0);
        EXPECT_EQ(queriesOf(prompt->handle()), 0u);
        // The next emplace() replaces the object but not the host prompt, which would stay on
        // screen beside the prompt of the next kind.
        frame([&] { prompt->hide(); });
    }
}

TEST_F(PromptTest, EnablingAHiddenPromptChangesNothingUntilItIsShown) {
    frame([&] { prompt.emplace("Fill", contextAction, 3); });
    // Taken after creation, so that the flag writes every new prompt makes do not count as a
    // result of setEnabled().
    std::size_t mark = game->trace().size();
    frame([&] { prompt->setEnabled(true); });
    EXPECT_TRUE(callsSince(mark).empty()) << "the host holds the hidden prompt disabled already";
    EXPECT_TRUE(prompts().lastFrame().prompts.empty());

    frame([&] { prompt->show(); });
    EXPECT_TRUE(prompts().lastFrame().showsEnabled("Fill"));

    // Disabled while hidden: shows disabled.
    frame([&] {
        // Hiding an enabled prompt already writes disabled to the host. The setEnabled(false)
        // after it changes only the object's own wish, and the later show() therefore has the
        // visible flag alone to write.
        prompt->hide();
        prompt->setEnabled(false);
    });
    EXPECT_TRUE(prompts().lastFrame().prompts.empty());
    mark = game->trace().size();
    frame([&] { prompt->show(); });
    const auto calls = callsSince(mark);
    ASSERT_EQ(calls.size(), 1u) << "only the visible flag changes";
    const auto handle = static_cast<std::uint64_t>(prompt->handle());
    EXPECT_EQ(calls[0]->hash, visibleOp);
    EXPECT_EQ(calls[0]->args, (std::vector<std::uint64_t>{handle, 1}));
    ASSERT_TRUE(prompts().lastFrame().shows("Fill"));
    EXPECT_FALSE(prompts().lastFrame().showsEnabled("Fill"));
}

// The host keeps a script's prompt flags: each is written when it changes, never to the value the
// host holds, and both right after the prompt is made.
TEST_F(PromptTest, AFlagIsWrittenOnlyWhenItChanges) {
    // A step acts on the state left by the one before it. Both the expected writes and the two
    // flags hold for the state after the step.
    struct Step {
        const char* what;
        std::function<void(rs::Prompt&)> act;
        std::vector<std::uint64_t> writes; // (op, value) pairs, in order
        bool shown, enabled;
    };
    // The order is part of the test, as the same call writes different things from different
    // states. Hiding an enabled prompt writes enabled 0 and visible 0, but the first "hidden" step
    // follows "disabled", where the host already holds enabled 0, so it writes visible 0 alone.
    const std::vector<Step> steps = {
        {"hidden again", [](rs::Prompt& p) { p.hide(); }, {}, false, false},
        {"shown", [](rs::Prompt& p) { p.show(); }, {enabledOp, 1, visibleOp, 1}, true, true},
        {"shown again, enabled again",
         [](rs::Prompt& p) {
             p.show();
             p.setEnabled(true);
         },
         {},
         true,
         true},
        {"disabled", [](rs::Prompt& p) { p.setEnabled(false); }, {enabledOp, 0}, true, false},
        {"disabled and shown again",
         [](rs::Prompt& p) {
             p.show();
             p.setEnabled(false);
         },
         {},
         true,
         false},
        {"hidden", [](rs::Prompt& p) { p.hide(); }, {visibleOp, 0}, false, false},
        {"enabled while hidden", [](rs::Prompt& p) { p.setEnabled(true); }, {}, false, false},
        {"shown enabled", [](rs::Prompt& p) { p.show(); }, {enabledOp, 1, visibleOp, 1}, true, true},
        {"hidden and shown in one frame",
         [](rs::Prompt& p) {
             // Writes are made at once and not gathered until the frame ends. Hiding and showing
             // therefore costs four calls, two down and two up, though the screen ends as it
             // began.
             p.hide();
             p.show();
         },
         {enabledOp, 0, visibleOp, 0, enabledOp, 1, visibleOp, 1},
         true,
         true},
        {"hidden", [](rs::Prompt& p) { p.hide(); }, {enabledOp, 0, visibleOp, 0}, false, false},
    };
    frame([&] { prompt.emplace("Pour", contextAction, 3); });
    const auto handle = static_cast<std::uint64_t>(prompt->handle());
    for (const Step& step : steps) {
        const std::size_t mark = game->trace().size();
        frame([&] { step.act(*prompt); });
        std::vector<std::uint64_t> writes;
        for (const sim::TraceEntry* e : callsSince(mark)) {
            // Guards the read of args[1] below, and also catches a call other than a flag write,
            // if it takes another number of arguments.
            ASSERT_EQ(e->args.size(), 2u) << step.what;
            EXPECT_EQ(e->args[0], handle) << step.what;
            writes.push_back(e->hash);
            writes.push_back(e->args[1]);
        }
        EXPECT_EQ(writes, step.writes) << step.what;
        EXPECT_EQ(prompts().lastFrame().shows("Pour"), step.shown) << step.what;
        // The host counts a prompt as shown enabled only when both flags are set, so the "enabled
        // while hidden" step expects false here.
        EXPECT_EQ(prompts().lastFrame().showsEnabled("Pour"), step.shown && step.enabled) << step.what;
    }

    // Made anew, a prompt writes both flags, whatever its predecessor left.
    std::size_t mark = 0;
    frame([&] {
        prompt->release();
        prompt.reset();
        // The mark is set inside the script, after release(), so that calls made while giving up
        // the old prompt are not counted with those of the new one.
        mark = game->trace().size();
        prompt.emplace("Pour", contextAction, 3);
    });
    std::size_t enabledWrites = 0, visibleWrites = 0;
    for (std::size_t k = mark; k < game->trace().size(); ++k) {
        enabledWrites += game->trace()[k].hash == enabledOp ? 1 : 0;
        visibleWrites += game->trace()[k].hash == visibleOp ? 1 : 0;
    }
    EXPECT_EQ(enabledWrites, 1u);
    EXPECT_EQ(visibleWrites, 1u);
}

TEST_F(PromptTest, AKindTwoPromptHeldOverManyFramesReportsOnceAndAgainOnlyAfterARelease) {
    frame([&] {
        prompt.emplace("Pick Up", contextX, 2);
        prompt->show();
    });
    // At 20 ms a frame the control is down for frames 0 to 9 and up for 10 to 14. The frames after
    // the release are asked too, and their "not completed" is what lets the prompt report again
    // below.
    input().hold("INPUT_CONTEXT_X", 200); // ten frames
    auto answers = askEachFrame(*prompt, 15);
    EXPECT_EQ(firstTrue(answers), 0);
    EXPECT_EQ(countTrue(answers), 1);

    // Without a length the control stays down until release() is called, so the four false answers
    // are the latch at work and not the end of the hold.
    input().hold("INPUT_CONTEXT_X");
    answers = askEachFrame(*prompt, 5);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, false}));
    input().release("INPUT_CONTEXT_X");
    input().press("INPUT_CONTEXT_X");
    // Released and pressed again between two frames: the host never read "not completed".
    EXPECT_EQ(countTrue(askEachFrame(*prompt, 5)), 0);
}

TEST_F(PromptTest, AKindThreePromptNeedsAHold) {
    frame([&] {
        prompt.emplace("Fill", contextAction, 3);
        prompt->show();
    });
    // The hold completes in the 25th frame, index 24, since 25 × 20 ms = 500 ms. A hold of 480 ms
    // covers just 24 frames and falls one short.
    struct Case {
        std::uint32_t holdMs;
        int firstTrueFrame; // -1: never
    };
    for (const Case& c :
         {Case{20, -1}, Case{300, -1}, Case{480, -1}, Case{500, 24}, Case{600, 24}, Case{2000, 24}}) {
        SCOPED_TRACE("held " + std::to_string(c.holdMs) + " ms");
        input().hold("INPUT_CONTEXT_ACTION", c.holdMs);
        // One prompt serves all the cases. 120 frames are 2400 ms, longer than the longest hold of
        // 2000 ms, so the control is up and the prompt ready to report again before the next case
        // begins.
        const auto answers = askEachFrame(*prompt, 120);
        EXPECT_EQ(firstTrue(answers), c.firstTrueFrame);
        EXPECT_EQ(countTrue(answers), c.firstTrueFrame < 0 ? 0 : 1);
    }
}

TEST_F(PromptTest, AKindFourPromptCompletesOnceItsProgressHasFilledAndStartsAgainWhenMadeAnew) {
    // Used twice, so that the second prompt differs from the first in nothing but being new. No
    // frame of this test shows the group, so the progress fills without the prompt being on
    // screen.
    auto makeSweep = [&] {
        prompt.emplace("Sweep", contextA, 4);
        prompt->setGroup(stationGroup);
        prompt->show();
    };
    frame(makeSweep);
    input().hold("INPUT_CONTEXT_A");
    auto answers = askEachFrame(*prompt, 1010);
    EXPECT_EQ(firstTrue(answers), 999) << "20000 ms of holding, 20 ms a frame";
    EXPECT_EQ(countTrue(answers), 11) << "stays completed";

    // Letting go does not undo a filled progress.
    input().release("INPUT_CONTEXT_A");
    EXPECT_EQ(countTrue(askEachFrame(*prompt, 5)), 5);

    // Re-created, as the pan does between batches: starts from nothing.
    frame([&] {
        // reset() alone would leave the filled host prompt alive. Releasing it first and making
        // another gives a new handle whose progress starts at zero.
        prompt->release();
        prompt.reset();
        makeSweep();
    });
    // 10000 ms is half of what is needed: 500 of the 600 frames are held, and during the last 100
    // the control is up and the progress runs back.
    input().hold("INPUT_CONTEXT_A", 10000);
    answers = askEachFrame(*prompt, 600);
    EXPECT_EQ(countTrue(answers), 0);
    input().hold("INPUT_CONTEXT_A");
    answers = askEachFrame(*prompt, 1200);
    // Had the first half been kept, the other 10000 ms would complete at index 499. A later index
    // shows that some was lost, and the bound also fails on -1, the answer for never.
    EXPECT_GT(firstTrue(answers), 500) << "the progress drained while the control was up";
}

TEST_F(PromptTest, EveryKindCompletesThroughItsOwnQuery) {
    struct Case {
        std::int32_t kind;
        std::uint32_t holdMs; // 0: presses instead
        int presses;          // one every other frame
        int frames;
        int firstTrueFrame; // -1: never
        int trueFrames;
    };
    // Derived from 20 ms a frame. Kind 4 is true from index 999 to the last of 1005 frames, 1004,
    // which makes 6. Kind 5 gets a press every second frame, so the tenth lands at 9 × 2 = 18; the
    // twentieth press of kind 6 lands at 19 × 2 = 38.
    const Case cases[] = {
        {0, 20, 0, 10, 1, 1},        // completes when let go
        {1, 100, 0, 10, 0, 5},       // reported while held
        {2, 100, 0, 10, 0, 1},       // latched
        {3, 600, 0, 40, 24, 1},      // standard hold
        {8, 600, 0, 40, 24, 1},      // as 3
        {4, 30000, 0, 1005, 999, 6}, // timed progress
        {5, 0, 10, 30, 18, 1},       // ten presses
        {6, 0, 20, 50, 38, 1},       // twenty presses
        {7, 1000, 0, 60, -1, 0},     // never
        {9, 1000, 0, 60, -1, 0},     // no such kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        frame([&] {
            prompt.emplace("Act", contextAction, c.kind);
            prompt->show();
        });
        if (c.holdMs > 0) input().hold("INPUT_CONTEXT_ACTION", c.holdMs);
        // The first press is made at once and the others are scheduled from this moment, 40 ms
        // apart, so that they arrive while askEachFrame() is running. Press number 9, counted from
        // 0, comes at start + 360 ms.
        const std::uint32_t start = game->clockMs();
        for (int k = 0; k < c.presses; ++k) {
            if (k == 0)
                input().press("INPUT_CONTEXT_ACTION");
            else
                game->at(start + 40u * k,
                         [](sim::Game& g) { g.state<sim::Input>().press("INPUT_CONTEXT_ACTION"); });
        }
        const auto answers = askEachFrame(*prompt, c.frames);
        EXPECT_EQ(firstTrue(answers), c.firstTrueFrame);
        EXPECT_EQ(countTrue(answers), c.trueFrames);
        frame([&] {
            prompt->release();
            prompt.reset();
        });
        // The 30000 ms hold of kind 4 outlasts its 1005 frames, about 20100 ms, and would
        // otherwise still be down when the next kind starts.
        input().release("INPUT_CONTEXT_ACTION");
    }
}

TEST_F(PromptTest, AHeldControlDoesNotCompleteTheNextPromptOnTheSameControl) {
    // The pick-up prompt gives way to a prompt on the same control while the player still holds it.
    std::optional<rs::Prompt> createStation;
    // Both prompts exist from the start, but the second stays hidden until the first completes, so
    // the switch happens within a single frame of the loop below.
    frame([&] {
        prompt.emplace("Pick Up", contextX, 2);
        createStation.emplace("Set Up Station", contextX, 3);
        prompt->show();
    });
    // The kind 2 prompt reports in the first frame, which leaves about 1980 ms of the same hold
    // for the second prompt. That is several times the 500 ms it needs, so its silence is not for
    // lack of time.
    input().hold("INPUT_CONTEXT_X", 2000);
    std::vector<bool> pickUp;
    std::vector<bool> station;
    frame([&] {
        for (int n = 0; n < 100; ++n) {
            if (prompt->visible() && prompt->isCompleted()) {
                pickUp.push_back(true);
                prompt->hide();
                createStation->show();
            } else if (createStation->isCompleted()) {
                station.push_back(true);
            }
            rs::scriptWait(0);
        }
    });
    EXPECT_EQ(pickUp.size(), 1u);
    EXPECT_TRUE(station.empty()) << "the hold began before the prompt was shown";
    // The old hold has run out by now. A new one of 600 ms completes the station prompt, which
    // shows that it was waiting for a fresh press and was not simply dead.
    input().hold("INPUT_CONTEXT_X", 600);
    EXPECT_EQ(countTrue(askEachFrame(*createStation, 40)), 1);
}

TEST_F(PromptTest, ControlPressedIsReportedWhetherOrNotThePromptIsShown) {
    frame([&] { prompt.emplace("Sweep", contextA, 4); });
    std::vector<bool> pressed;
    input().hold("INPUT_CONTEXT_A", 60);
    frame([&] {
        for (int n = 0; n < 5; ++n) {
            pressed.push_back(prompt->isControlPressed());
            // The prompt is hidden in frames 0 and 1 and visible from then on, while the 60 ms
            // hold covers frames 0 to 2. The answers follow the control and not the moment of
            // showing.
            if (n == 1) prompt->show();
            rs::scriptWait(0);
        }
    });
    EXPECT_EQ(pressed, (std::vector<bool>{true, true, true, false, false}));
    const auto calls = game->callsTo(0xE2587F8CBBD87B1D);
    ASSERT_FALSE(calls.empty());
    // The call names the control and carries no prompt handle, which is why the flags of the
    // prompt cannot affect its answer.
    EXPECT_EQ(calls.back()->args, (std::vector<std::uint64_t>{0, contextA}));
}

TEST_F(PromptTest, GroupedPromptsAreOnScreenInFramesTheirGroupIsShownWithItsTitle) {
    std::optional<rs::Prompt> leave;
    std::optional<rs::Prompt> surrender;
    const std::string title = "Gold Pan"; // as a Lang.dat text is held
    frame([&] {
        prompt.emplace("Sweep", contextA, 4);
        leave.emplace("Leave", contextB, 2);
        // Gets no setGroup() call and so stays in group 0. It is the counterpart to the two others
        // when the group is not shown.
        surrender.emplace("Surrender", contextB, 2);
        prompt->setGroup(stationGroup);
        leave->setGroup(stationGroup);
        prompt->show();
        leave->show();
        surrender->show();
        rs::showPromptGroup(stationGroup, title);
    });
    const auto* call = game->callsTo(showGroupOp).back();
    EXPECT_EQ(call->args.size(), 6u);
    EXPECT_EQ(call->args[0], static_cast<std::uint64_t>(stationGroup));
    // The slot before these four is skipped here; the title is checked by its text in the frame
    // view below.
    EXPECT_EQ(std::vector<std::uint64_t>(call->args.begin() + 2, call->args.end()),
              (std::vector<std::uint64_t>{1, 0, 0, 0}));

    const sim::Prompts::FrameView shown = prompts().lastFrame();
    ASSERT_NE(shown.title(stationGroup), nullptr);
    EXPECT_EQ(*shown.title(stationGroup), "Gold Pan");
    EXPECT_TRUE(shown.shows("Sweep"));
    EXPECT_TRUE(shown.shows("Leave"));
    EXPECT_TRUE(shown.shows("Surrender"));
    // Kept so that this frame can be looked up by number once later frames have replaced it as the
    // last one.
    const std::uint32_t shownFrame = shown.frame;

    // A frame that does not show the group: only the prompt of group 0 is on screen.
    frame([] {});
    EXPECT_EQ(prompts().lastFrame().title(stationGroup), nullptr);
    EXPECT_FALSE(prompts().lastFrame().shows("Sweep"));
    EXPECT_TRUE(prompts().lastFrame().shows("Surrender"));
    ASSERT_NE(prompts().frame(shownFrame), nullptr);
    EXPECT_TRUE(prompts().frame(shownFrame)->shows("Leave"));
    // "Leave" was on screen in shownFrame and its group has not been shown since, so a true answer
    // means the search includes the frame it starts from.
    EXPECT_TRUE(prompts().shownSince("Leave", shownFrame));

    // Two owners title the same group in one frame: the last one is read.
    frame([&] {
        rs::showPromptGroup(stationGroup, "Gold Pan");
        rs::showPromptGroup(stationGroup, "Bucket");
    });
    EXPECT_EQ(*prompts().lastFrame().title(stationGroup), "Bucket");
}

TEST_F(PromptTest, LabelsAreShownExactlyAsWritten) {
    // Percent signs would be altered or read as arguments if a label were ever used as a format,
    // and the empty label must still give a prompt. The strings are static because the prompts
    // refer to the caller's text.
    static const std::vector<std::string> labels = {"100% sure", "%n%n%n", "%s %d %%", "Pick Up", ""};
    // Sized up front so that each prompt is built in its place; a prompt cannot be copied in.
    std::vector<std::optional<rs::Prompt>> made(labels.size());
    frame([&] {
        for (std::size_t k = 0; k < labels.size(); ++k) {
            made[k].emplace(labels[k], contextX, 2);
            made[k]->show();
        }
    });
    const auto& view = prompts().lastFrame();
    ASSERT_EQ(view.prompts.size(), labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(view.prompts[k].label, labels[k]);
        EXPECT_EQ(view.prompts[k].handle, made[k]->handle());
    }
}

TEST_F(PromptTest, ReleaseDeletesTheHostPromptOnce) {
    frame([&] {
        prompt.emplace("Sweep", contextA, 4);
        prompt->show();
    });
    const std::int32_t handle = prompt->handle();
    frame([&] {
        prompt->release();
        prompt->release();
    });
    const auto deletes = game->callsTo(deleteOp);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]->args, (std::vector<std::uint64_t>{static_cast<std::uint32_t>(handle)}));
    ASSERT_NE(prompts().find(handle), nullptr);
    // The simulated game keeps the record of a deleted prompt and marks it, so find() still
    // succeeds while liveCount() no longer includes it.
    EXPECT_TRUE(prompts().find(handle)->deleted);
    EXPECT_FALSE(prompts().lastFrame().shows("Sweep"));
    EXPECT_FALSE(prompt->isCompleted());
    EXPECT_EQ(prompts().liveCount(), 0u);
}

TEST_F(PromptTest, TheGameRefusesADeletedHandle) {
    frame([&] { prompt.emplace("Sweep", contextA, 4); });
    const std::int32_t handle = prompt->handle();
    frame([&] { prompt->release(); });
    // Calls the host directly, past the prompt object, and uses startScript() with runFrames()
    // because frame() asserts that the script succeeds, whereas here a violation is expected.
    startScript([&] { rs::host::invoke(visibleOp, handle, 1); });
    game->runFrames(2);
    ASSERT_EQ(game->violations().size(), 1u);
    EXPECT_NE(game->violations()[0].find("deleted prompt"), std::string::npos) << game->violations()[0];
    game.reset(); // the violation was the point
}

// The game's prompt with a hold length it does not know never completes: the simulated game
// refuses such a value outright, and takes the length of each named one.
struct HoldTypeCase {
    const char* name;
    std::uint32_t value;
    std::optional<std::uint32_t> holdMs; // none: refused
};

class StandardHoldTypeTest : public ScriptTest, public testing::WithParamInterface<HoldTypeCase> {};

TEST_P(StandardHoldTypeTest, OnlyTheGamesHoldTypesAreTaken) {
    const HoldTypeCase& c = GetParam();
    std::int32_t handle = 0;
    // The shortest sequence the test needs: begin, set the hold type, end. The handle is captured
    // by reference because the script runs during runFrames(), after this statement has returned.
    startScript([&] {
        handle = rs::host::invoke<std::int32_t>(beginOp);
        rs::host::invoke(standardHoldOp, handle, c.value);
        rs::host::invoke(endOp, handle);
    });
    game->runFrames(2);
    if (!c.holdMs) {
        ASSERT_EQ(game->violations().size(), 1u);
        EXPECT_NE(game->violations()[0].find("not one of the game's hold types"), std::string::npos)
            << game->violations()[0];
        game.reset(); // the violation was the point
        return;
    }
    // The streamed message is evaluated only when the expectation fails, that is when there is at
    // least one violation, so reading element 0 is in range.
    EXPECT_TRUE(game->violations().empty()) << game->violations()[0];
    const sim::Prompts::Prompt* p = game->state<sim::Prompts>().find(handle);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->holdMs, *c.holdMs);
}

// The refused values include the hash of a real control name: being a hash is not enough, it has
// to be one of the named hold types. The last argument names each test after its case, and
// GoogleTest needs those names to be distinct.
INSTANTIATE_TEST_SUITE_P(
    Values, StandardHoldTypeTest,
    testing::Values(HoldTypeCase{"Short", 0x65943D74, 500u}, HoldTypeCase{"Medium", 0xCF1E51DE, 1000u},
                    HoldTypeCase{"Long", 0x87A8DDB3, 1500u}, HoldTypeCase{"One", 1, std::nullopt},
                    HoldTypeCase{"Zero", 0, std::nullopt},
                    HoldTypeCase{"AControlHash", sim::joaat("INPUT_CONTEXT_ACTION"), std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
