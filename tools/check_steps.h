// The steps of `rillstone check`, each looking at one file or one kind of finding.
#pragma once

#include "activity/rewards_generator.h"
#include "data/settings.h"
#include "tools/check_report.h"
#include "tools/data_catalogue.h"
#include "tools/traced_data_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace tool {

// One file of the folder as the checker saw it.
struct CheckedFile {
    std::string name; // "Lang.dat"
    bool present = false;
    bool loaded = false;          // the plug-in's loader accepted every line
    std::string bytes;            // the file as it is on disk
    std::vector<EntryLine> lines; // the key=value lines the plug-in took
    std::vector<std::string> log; // what the plug-in logged while reading it
};

// The known keys of a file: what the plug-in reads.
using KnownKeys = std::vector<std::string>;

// Duplicates, spaces around keys and keys the plug-in never reads (with the nearest known key).
void checkKeys(Findings& findings, const CheckedFile& file, const KnownKeys& known);
// RewardsTable.dat: keys that name no find, and item names written in place of their hash.
void checkRewardKeys(Findings& findings, const CheckedFile& file);
// A byte-order mark at the start of a file that loads anyway.
void checkByteOrderMark(Findings& findings, const CheckedFile& file);
// Why the line rule rejects a line, in words.
std::string whyLineIsInvalid(std::string_view line);
// The known key nearest to key when it is near enough to be a typo; empty otherwise.
std::string nearestKey(std::string_view key, const KnownKeys& known);

// Numbers read during play (or, for the reward weights, during start-up) that would throw.
void checkSettingsValues(Findings& findings, const CheckedFile& file, const rs::Settings& settings);
void checkGeneralMetaValues(Findings& findings, const CheckedFile& file, const TracedDataFile& meta);
void checkTutorialFlagValues(Findings& findings, const CheckedFile& file, const TracedDataFile& flags);
// False when a weight would stop start-up.
bool checkRewardWeights(Findings& findings, const CheckedFile& file, const TracedDataFile& table);
// The odds of the plug-in's reward table, item by item; the repairs it logged while building it
// (`log`) and shares the table does not give are findings.
std::string checkRewardOdds(Findings& findings, const CheckedFile& file, const TracedDataFile& table,
                            const rs::RewardsGenerator& rewards, const std::vector<std::string>& log);

// Missing and empty texts, texts the host cuts, the notice's placeholder, encoding.
void checkLangTexts(Findings& findings, const CheckedFile& file, const TracedDataFile& lang);

// The notice the game shows for an error that escapes a frame.
std::string fatalNotice(const std::string& what);
// "a, b and c"
std::string listInWords(const std::vector<std::string>& items);
// The line of key's value in effect (the last), 0 when absent.
int lineOf(const CheckedFile& file, std::string_view key);

} // namespace tool
