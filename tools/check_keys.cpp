/*
 * Checks the keys of the data files against those the plug-in looks up, and holds small helpers
 * that the other check steps share. Each entry passes through the same stages: repeated key, known
 * key, stray spaces, then a guess at the intended key by edit distance. The first stage only adds
 * a warning, while the later ones end the entry's checks once they apply. Reward keys take a
 * separate route because they are hashes, so a wrong key may be an item's plain name or a mistyped
 * hash.
 */
#include "tools/check_steps.h"

#include "data/data_problem.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace tool {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Strips spaces and tabs only, from both ends; text made of nothing else becomes empty.
std::string trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 0x7F can have as plain char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, keeping a single
// row of the usual table. "spt" to "spot" is 1, and an empty a costs the length of b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal neighbour.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool isKnown(const KnownKeys& known, std::string_view key) {
    return std::find(known.begin(), known.end(), key) != known.end();
}

bool startsWithByteOrderMark(std::string_view text) {
    return text.substr(0, byteOrderMark.size()) == byteOrderMark;
}

} // namespace

// Compares without regard to case or outer spaces but returns the candidate in its own spelling,
// or an empty string when nothing is close enough.
std::string nearestKey(std::string_view key, const KnownKeys& known) {
    const std::string wanted = lower(trimmed(key));
    std::string best;
    // The start value is one above the largest distance accepted. A 5-letter key allows 2 edits
    // and a 12-letter key 4. The strict comparison below lets the earliest candidate win a tie.
    std::size_t bestDistance = std::max<std::size_t>(2, wanted.size() / 3) + 1;
    for (const std::string& candidate : known) {
        const std::size_t d = editDistance(wanted, lower(candidate));
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

std::string whyLineIsInvalid(std::string_view line) {
    return rs::whyLineIsInvalid(line);
}

void checkKeys(Findings& findings, const CheckedFile& file, const KnownKeys& known) {
    std::map<std::string, int> firstLine;
    for (const EntryLine& entry : file.lines) {
        const auto [it, fresh] = firstLine.emplace(entry.key, entry.line);
        if (!fresh)
            findings.warning(file.name, entry.line,
                             entry.key + " is set again (first at line " + std::to_string(it->second) +
                                 "): this later value, \"" + entry.value + "\", is the one that counts");
        if (isKnown(known, entry.key)) continue;
        // A byte-order mark's key has its own finding.
        if (entry.line == 1 && startsWithByteOrderMark(entry.key)) continue;
        const std::string bare = trimmed(entry.key);
        // Requiring the trimmed key to differ and be known separates a spacing slip from a
        // misspelling, which goes on to the suggestion below.
        if (bare != entry.key && isKnown(known, bare)) {
            findings.warning(file.name, entry.line,
                             "spaces around the key \"" + entry.key + "\": the plug-in looks for \"" + bare +
                                 "\" and does not find it; remove the spaces");
            continue;
        }
        std::string message = "the plug-in never reads the key \"" + entry.key + "\"";
        const std::string suggestion = nearestKey(entry.key, known);
        if (!suggestion.empty()) {
            message += ": did you mean " + suggestion + "?";
            // Equal lower-case forms mean that only the case is wrong, as with "devtools" for
            // DevTools, so the reason is spelled out.
            if (lower(suggestion) == lower(bare)) message += " Keys are case-sensitive.";
        } else if (file.name == "GoldStandLocations.dat") {
            message += ": of this file only spot lines (spot.N=...) are read";
        }
        findings.warning(file.name, entry.line, message);
    }
}

void checkRewardKeys(Findings& findings, const CheckedFile& file) {
    KnownKeys hashes;
    KnownKeys names;
    // Both lists come from the same items: the hashes are what the file should contain, the names
    // serve to recognise a key written in plain words.
    for (const RewardItem& item : rewardItems()) {
        hashes.push_back(rewardKey(item.name));
        names.push_back(item.name);
    }
    std::map<std::string, int> firstLine;
    for (const EntryLine& entry : file.lines) {
        const auto [it, fresh] = firstLine.emplace(entry.key, entry.line);
        if (!fresh)
            findings.warning(file.name, entry.line,
                             "the weight of " + entry.key + " is set again (first at line " +
                                 std::to_string(it->second) + "): this later value, \"" + entry.value +
                                 "\", is the one that counts");
        if (isKnown(hashes, entry.key)) continue;
        const std::string bare = trimmed(entry.key);
        if (bare != entry.key && isKnown(hashes, bare)) {
            findings.warning(file.name, entry.line,
                             "spaces around the key \"" + entry.key + "\": the plug-in looks for " + bare +
                                 " and does not find it; remove the spaces");
            continue;
        }
        // Names are tried before hashes, since a match here can tell the user exactly which hash
        // to write.
        const std::string name = nearestKey(bare, names);
        if (!name.empty()) {
            const std::string hash = rewardKey(name.c_str());
            const std::string start = lower(bare) == name ? "the key is an item's name, not its hash"
                                                          : "the plug-in never reads \"" + entry.key +
                                                                "\": did you mean " + name + "?";
            std::string message = start + ": write " + hash + ", the hash of " + name;
            try {
                // Called only to see whether it throws; the number itself is not needed. A bad
                // weight joins the same warning instead of making a second one.
                rs::parseInt(entry.value);
            } catch (const std::exception&) {
                message += "; its weight, \"" + entry.value + "\", is not a number either";
            }
            findings.warning(file.name, entry.line, message);
            continue;
        }
        std::string message = "the key " + entry.key + " names no find: it is never read";
        const std::string nearHash = nearestKey(bare, hashes);
        if (!nearHash.empty()) {
            // Goes back from the suggested hash to its item, so the message can name the find as
            // well.
            for (const RewardItem& item : rewardItems())
                if (rewardKey(item.name) == nearHash)
                    message += "; did you mean " + nearHash + ", the hash of " + item.name + "?";
        }
        findings.warning(file.name, entry.line, message);
    }
}

void checkByteOrderMark(Findings& findings, const CheckedFile& file) {
    if (!file.present || !file.loaded || !startsWithByteOrderMark(file.bytes)) return;
    std::string message = "the file starts with a byte-order mark, which the plug-in reads as part of the "
                          "first line";
    if (!file.lines.empty() && file.lines.front().line == 1)
        message += ": its key becomes \"" + file.lines.front().key + "\", which is never read";
    findings.warning(file.name, 1, message + "; save it as UTF-8 without a byte-order mark");
}

std::string fatalNotice(const std::string& what) {
    return "Fatal: " + what + ", check the logs for more info.";
}

// One item stands alone, two give "A and B", three give "A, B and C", and an empty list gives an
// empty string.
std::string listInWords(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += k + 1 == items.size() ? " and " : ", ";
        out += items[k];
    }
    return out;
}

// Searches from the end because the last setting of a key is the one that counts. 0 means the key
// is not set, which cannot be confused with a real line as those start at 1.
int lineOf(const CheckedFile& file, std::string_view key) {
    for (auto it = file.lines.rbegin(); it != file.lines.rend(); ++it)
        if (it->key == key) return it->line;
    return 0;
}

} // namespace tool
