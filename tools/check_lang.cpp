// Lang.dat: the texts the plug-in shows, as the host will show them.
#include "sim/core_state.h"
#include "sim/screen_state.h"
#include "tools/check_steps.h"

#include <algorithm>

namespace tool {

namespace {

// The offset of the first byte that does not belong to a well-formed UTF-8 character, or npos.
std::size_t invalidUtf8At(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size()) {
        const auto byte = static_cast<unsigned char>(text[k]);
        // The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte in this place, such as 0xA9, matches no pattern and gets 0.
        const std::size_t length = byte < 0x80           ? 1
                                   : (byte >> 5) == 0x6  ? 2
                                   : (byte >> 4) == 0xE  ? 3
                                   : (byte >> 3) == 0x1E ? 4
                                                         : 0;
        // Also catches a character whose remaining bytes are cut off by the end of the text,
        // before the loop could read past it.
        if (length == 0 || k + length > text.size()) return k;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return k;
        k += length;
    }
    return std::string_view::npos;
}

// The byte at limit is the first one lost. If it is a continuation byte, its character began
// before the cut: "é" is C3 A9, so a limit of 1 splits it.
bool cutInsideCharacter(std::string_view text, std::size_t limit) {
    return text.size() > limit && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80;
}

// What is lost when text is cut to limit bytes, in a few words.
std::string cutReport(std::string_view text, std::size_t limit) {
    std::string out = "the host shows only the first " + std::to_string(limit) + " bytes, so \"";
    // Callers make sure the text is longer than limit; for a text shorter than limit, substr would
    // throw.
    const std::string_view lost = text.substr(limit);
    // Up to 40 bytes are quoted in full; anything longer is shown as 37 bytes and three dots,
    // again 40.
    out += lost.size() > 40 ? std::string(lost.substr(0, 37)) + "..." : std::string(lost);
    out += "\" is lost";
    if (cutInsideCharacter(text, limit)) out += ", and the cut falls inside a character, which shows broken";
    return out;
}

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// forward.
std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

void checkLangTexts(Findings& findings, const CheckedFile& file, const TracedDataFile& lang) {
    for (const KeyInfo& key : langKeys()) {
        const int line = lineOf(file, key.key);
        const std::string& text = lang.getString(key.key);
        // A missing key and an empty value both leave the text blank, so the line number tells
        // them apart. Either way the length checks are skipped.
        if (line == 0) {
            findings.warning(file.name, 0, "no " + key.key + ": " + key.use + " is blank");
            continue;
        }
        if (text.empty()) {
            findings.warning(file.name, line, key.key + " is empty: " + key.use + " is blank");
            continue;
        }
        if (key.kind == ValueKind::HelpText && text.size() > helpTextLimit)
            findings.warning(file.name, line,
                             key.key + " is " + std::to_string(text.size()) +
                                 " bytes long: " + cutReport(text, helpTextLimit));
        // The rest of the loop concerns the item name put into a notice, so other kinds of text
        // are done here.
        if (key.kind != ValueKind::Notice) continue;
        const std::size_t placeholders = count(text, "%s");
        if (placeholders == 0)
            findings.warning(file.name, line, key.key + " has no %s: the notice does not name the item");
        else if (placeholders > 1)
            findings.warning(file.name, line,
                             key.key + " has " + std::to_string(placeholders) +
                                 " %s: only the first is filled with the item's name, the others show as %s");
        // The longest of the names the host gives the finds.
        std::string longest;
        // The longest name in bytes gives the worst case: if the notice fits with it, it fits with
        // the others.
        for (const RewardItem& item : rewardItems()) {
            const std::string name = sim::itemDisplayName(sim::joaat(item.name));
            if (name.size() > longest.size()) longest = name;
        }
        std::string filled = text;
        // Only the first %s is replaced, matching the warning above. A 60-byte text with a 20-byte
        // name comes to 78 bytes, since the two bytes of %s go.
        if (const std::size_t at = filled.find("%s"); at != std::string::npos) filled.replace(at, 2, longest);
        if (filled.size() > noticeLimit)
            findings.warning(file.name, line,
                             key.key + " is " + std::to_string(filled.size()) +
                                 " bytes long with the name \"" + longest +
                                 "\" filled in: " + cutReport(filled, noticeLimit));
    }
    // Walks the file's entries, not langKeys(), so unknown keys and values overridden later are
    // checked as well.
    for (const EntryLine& entry : file.lines) {
        const std::size_t bad = invalidUtf8At(entry.value);
        if (bad == std::string::npos) continue;
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(entry.value[bad]));
        // Quotes at most 24 bytes before the bad one to help find the place: a bad byte at offset
        // 30 quotes from 6, one at offset 10 from the start.
        const std::size_t from = bad > 24 ? bad - 24 : 0;
        findings.warning(file.name, entry.line,
                         "the text of " + entry.key + " is not UTF-8 (byte " + byte + " after \"" +
                             entry.value.substr(from, bad - from) + "\"): save Lang.dat as UTF-8");
    }
}

} // namespace tool
