/*
 * Checks what the text facade puts on the simulated screen. Help text is queued and appears only
 * at a flush, drawn text lasts for one frame, and messages go straight through. Each test runs its
 * calls on the script fibre through frame() and then reads the screen's records; tests of the
 * timing across frames call rs::runFrame, where the flush comes first, in place of flushing by
 * hand.
 */
#include "support/script_fixture.h"

#include "facade/text.h"
#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/screen_state.h"

#include <string>
#include <vector>

using testing_support::ScriptTest;

namespace {

// The fixture makes this host call before each body to refresh the player's ped.
constexpr std::uint64_t playerPedOp = 0x096275889B8E0EE0;

class TextTest : public ScriptTest {
  protected:
    void SetUp() override { startScriptGame(); }
    void frame(std::function<void()> body) { ASSERT_TRUE(runScript(std::move(body))); }
    sim::Screen& screen() { return game->state<sim::Screen>(); }

    // Counts the host calls traced from mark on. The fixture's own call is left out, or a body
    // that does nothing would still count as one.
    std::size_t callsSince(std::size_t mark) const {
        std::size_t n = 0;
        for (std::size_t k = mark; k < game->trace().size(); ++k)
            n += game->trace()[k].hash != playerPedOp ? 1 : 0;
        return n;
    }
};

TEST_F(TextTest, FlushWithNothingQueuedCallsNothing) {
    const std::size_t mark = game->trace().size();
    frame([] {
        rs::flushHelpText();
        rs::flushHelpText();
    });
    EXPECT_EQ(callsSince(mark), 0u) << game->traceText(10);
    EXPECT_TRUE(screen().helps.empty());
}

// The two texts are queued in frame N and the first runFrame shows the later one in frame N + 1,
// with its own 5000 ms and not the 10000 of the text it replaced.
TEST_F(TextTest, OnlyTheLastHelpTextOfAFrameIsShownOnceAtTheNextFrame) {
    std::uint32_t queuedIn = 0;
    frame([&] {
        queuedIn = game->frameNumber();
        rs::showHelpText("Fill the bucket in shallow water.", 10000);
        rs::showHelpText("Not enough room for the find.", 5000);
    });
    EXPECT_TRUE(screen().helps.empty()) << "nothing before the flush";
    // The main loop's frames: the flush comes first in each.
    frame([] { rs::runFrame(); });
    // A second frame with nothing new queued: the count of one below shows that the flush emptied
    // the queue.
    frame([] { rs::runFrame(); });
    ASSERT_EQ(screen().helps.size(), 1u);
    EXPECT_EQ(screen().helps[0].text, "Not enough room for the find.");
    EXPECT_EQ(screen().helps[0].durationMs, 5000);
    EXPECT_EQ(screen().helps[0].frame, queuedIn + 1);
}

// If old bytes outlived a shorter text, "short" would come out with a tail of x's.
TEST_F(TextTest, AShorterMessageAfterALongOneShowsNoLeftovers) {
    const std::string longText(300, 'x');
    // Queued and flushed, then the shorter one; and both queued within one frame.
    frame([&] {
        rs::showHelpText(longText, 10000);
        rs::flushHelpText();
        rs::showHelpText("short", 3000);
        rs::flushHelpText();
        // This long text is replaced before any flush, so three messages are expected and not
        // four.
        rs::showHelpText(longText, 10000);
        rs::showHelpText("tiny", 2000);
        rs::flushHelpText();
    });
    ASSERT_EQ(screen().helps.size(), 3u);
    EXPECT_EQ(screen().helps[0].text, longText);
    EXPECT_EQ(screen().helps[1].text, "short");
    EXPECT_EQ(screen().helps[1].durationMs, 3000);
    EXPECT_EQ(screen().helps[2].text, "tiny");
    EXPECT_EQ(screen().helps[2].durationMs, 2000);
}

TEST_F(TextTest, HelpTextIsCutAt499Bytes) {
    // The lengths lie on both sides of the limit: 499 is shown whole, 500 loses its last byte.
    for (std::size_t length : {0u, 1u, 498u, 499u, 500u, 501u, 2000u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string text;
        // The letters run through the alphabet and start again, so a text cut or shifted at the
        // wrong place would differ and not just be of another length.
        for (std::size_t k = 0; k < length; ++k)
            text += static_cast<char>('a' + k % 26);
        const std::size_t before = screen().helps.size();
        frame([&] {
            rs::showHelpText(text, 10000);
            rs::flushHelpText();
        });
        if (length == 0) {
            EXPECT_EQ(screen().helps.size(), before) << "an empty text is no message";
            continue;
        }
        ASSERT_EQ(screen().helps.size(), before + 1);
        EXPECT_EQ(screen().helps.back().text, text.substr(0, 499));
    }
}

// The floats can be compared exactly, because the values should reach the screen unchanged and not
// be calculated.
TEST_F(TextTest, ANumberIsDrawnInWhiteAtTheTopLeftCorner) {
    frame([] { rs::drawNumber(-7); });
    ASSERT_EQ(screen().drawnLastFrame.size(), 1u);
    const sim::Screen::Drawn& d = screen().drawnLastFrame[0];
    EXPECT_EQ(d.text, "<FONT FACE='$title' COLOR='#ffffff'>-7</FONT>");
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.red, 255);
    EXPECT_EQ(d.green, 255);
    EXPECT_EQ(d.blue, 255);
    EXPECT_EQ(d.alpha, 255);
    EXPECT_FALSE(d.centred);
    EXPECT_EQ(d.scaleX, 0.7f);
    EXPECT_EQ(d.scaleY, 0.7f);
}

TEST_F(TextTest, DrawnTextCarriesItsStyleAndMarkupAndLastsOneFrame) {
    frame([] {
        rs::drawText("Gold: 3", 0.5f, 0.25f, 10, 20, 30, 40, true, 0.3f, 0.4f, "$body");
        // The percent signs would be swallowed or replaced if the text were ever used as a format
        // string.
        rs::drawText("100% %s %n", 0.1f, 0.9f, 200, 100, 50, 255, false, 1.0f, 1.0f, "$title");
    });
    ASSERT_EQ(screen().drawnLastFrame.size(), 2u);
    const sim::Screen::Drawn& first = screen().drawnLastFrame[0];
    // The markup's colour stays white whatever is asked for; the 10, 20, 30 and 40 passed in
    // arrive separately as the colour and alpha of the drawing.
    EXPECT_EQ(first.text, "<FONT FACE='$body' COLOR='#ffffff'>Gold: 3</FONT>");
    EXPECT_EQ(first.x, 0.5f);
    EXPECT_EQ(first.y, 0.25f);
    EXPECT_EQ(first.red, 10);
    EXPECT_EQ(first.green, 20);
    EXPECT_EQ(first.blue, 30);
    EXPECT_EQ(first.alpha, 40);
    EXPECT_TRUE(first.centred);
    EXPECT_EQ(first.scaleX, 0.3f);
    EXPECT_EQ(first.scaleY, 0.4f);
    // Each text keeps its own copy until the frame is drawn.
    EXPECT_EQ(screen().drawnLastFrame[1].text, "<FONT FACE='$title' COLOR='#ffffff'>100% %s %n</FONT>");
    EXPECT_FALSE(screen().drawnLastFrame[1].centred);

    // A further frame that draws nothing must leave the screen empty.
    frame([] {});
    EXPECT_TRUE(screen().drawnLastFrame.empty());
}

TEST_F(TextTest, AShortTextDrawnAfterALongOneInTheNextFrameShowsNoLeftovers) {
    // The main loop hands each frame's texts buffers that earlier frames used.
    std::vector<std::string> shown;
    frame([&] {
        // The longest number comes first, so digits left in a reused buffer would show behind -7
        // or 42. The texts are collected inside the loop, since each frame's drawings replace
        // those of the one before.
        for (std::int32_t value : {1234567, -7, 42}) {
            rs::drawNumber(value);
            rs::runFrame();
            for (const auto& d : screen().drawnLastFrame)
                shown.push_back(d.text);
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"<FONT FACE='$title' COLOR='#ffffff'>1234567</FONT>",
                                               "<FONT FACE='$title' COLOR='#ffffff'>-7</FONT>",
                                               "<FONT FACE='$title' COLOR='#ffffff'>42</FONT>"}));
}

// Nothing is formatted: even "%%" stays two signs.
TEST_F(TextTest, MessagesAreShownAsWritten) {
    frame([] {
        rs::showMessage("%s %n %%");
        rs::showMessage("Debug tools ON");
    });
    ASSERT_EQ(screen().messages.size(), 2u);
    EXPECT_EQ(screen().messages[0].text, "%s %n %%");
    EXPECT_EQ(screen().messages[1].text, "Debug tools ON");
}

} // namespace
