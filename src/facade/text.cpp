/*
 * Turns plain text into host strings and shows it as drawn text, help or a message. The host may
 * read the text after the call, so each way keeps its own copy in facadeObjects: a drawn text
 * takes the next of frameTexts, a help text waits in one slot until flushHelpText sends it, and a
 * message stays in messageText until the next one.
 */
#include "facade/text.h"

#include "facade/facade_objects.h"
#include "facade/help_text.h"
#include "host/ops/text.h"

#include <cstring>
#include <string>

namespace rs {

host::HostValue literalString(const char* text) {
    return ops::literalText(10, "LITERAL_STRING", text);
}

void drawText(std::string_view text, float x, float y, int red, int green, int blue, int alpha, bool centred,
              float scaleX, float scaleY, std::string_view font) {
    ops::setTextColour(red, green, blue, alpha);
    ops::setTextScale(scaleX, scaleY);
    ops::setTextCentred(centred ? 1 : 0);
    // The host reads the literal's text when it draws the frame, after this call returns.
    std::string& markup = facadeObjects().frameTexts.next();
    markup.clear();
    markup += "<FONT FACE='";
    markup += font;
    markup += "' COLOR='#ffffff'>";
    markup += text;
    markup += "</FONT>";
    const host::HostValue literal = literalString(markup.c_str());
    const host::HostValue coloured = ops::colouredText(42, "COLOR_STRING", 0, literal);
    ops::drawTextAt(coloured, x, y);
}

void drawDebugText(std::string_view text) {
    drawText(text, 0.0f, 0.0f, 255, 255, 255, 255, false, 0.7f, 0.7f, "$title");
}

void drawNumber(std::int32_t value) {
    drawDebugText(std::to_string(value));
}

void showHelpText(std::string_view text, std::int32_t durationMs) {
    HelpMessageSlot& slot = *facadeObjects().helpSlot;
    // One byte is kept for the terminator: a capacity of 200 would take at most 199 bytes, and a
    // longer text is cut.
    const std::size_t length = text.size() < slot.capacity - 1 ? text.size() : slot.capacity - 1;
    std::memcpy(slot.text, text.data(), length);
    slot.text[length] = '\0';
    // Made from the slot's copy, not from the caller's text, which may go once this returns.
    slot.hostString = literalString(slot.text);
    slot.durationMs = durationMs;
}

void flushHelpText() {
    HelpMessageSlot& slot = *facadeObjects().helpSlot;
    // An empty first byte means nothing is queued, so queuing an empty text withdraws a message
    // still waiting.
    if (slot.text[0] == '\0') return;
    std::memset(slot.durationBlock, 0, sizeof slot.durationBlock);
    std::memcpy(slot.durationBlock, &slot.durationMs, sizeof slot.durationMs);
    std::memset(slot.textBlock, 0, 8);
    // The string goes into the second eight bytes of the block; the first eight stay zero.
    std::memcpy(slot.textBlock + 8, &slot.hostString.raw, sizeof slot.hostString.raw);
    ops::showHelpMessage(slot.durationBlock, slot.textBlock, 1);
    // Marks the message as sent, so later flushes do not show it again.
    slot.text[0] = '\0';
}

void showMessage(std::string_view text) {
    // Held until the next message: the host may read the text after this call returns.
    std::string& held = facadeObjects().messageText;
    held.assign(text);
    const host::HostValue s = literalString(held.c_str());
    ops::setMessageText(s);
    ops::prepareMessage();
    ops::displayMessage();
}

} // namespace rs
