/*
 * Loads a copy of a data folder into the plug-in's process-wide objects inside a simulated game,
 * then turns what goes wrong into findings. Settings are read first, then the data files in a
 * fixed order, and each load yields a CheckedFile holding the raw bytes, the parsed lines and the
 * messages logged meanwhile. The key and value checks run only after all loads, working from those
 * records and the filled slots. The first file with an error marks start-up as stopped, yet the
 * later files are still loaded so that one run reports everything. Findings are finally sorted
 * into load order.
 */
#include "tools/check_folder.h"

#include "activity/rewards_generator.h"
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/gold_stand_spots.h"
#include "data/settings.h"
#include "plugin/process_objects.h"
#include "sim/game.h"
#include "tools/check_steps.h"
#include "tools/folder_entries.h"
#include "tools/scratch_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace tool {

namespace {

// Stands nearer than this offer their set-up prompts together.
constexpr double closeSpots = 6.0;

// A file that cannot be opened gives an empty string, not an error, so callers test for presence
// separately. Binary mode keeps carriage returns and makes the size a true byte offset, which
// LogTap relies on.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The messages the plug-in logs from now on, without their time stamps.
class LogTap {
  public:
    // Remembers the log's length at construction, so a tap must be created before the call whose
    // messages are wanted. A log that does not exist yet counts as length 0.
    LogTap() : from_(readBytes(rs::LogFile::path).size()) {}
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        // The log is read afresh on each call, and everything past the remembered offset is
        // returned. The log must not have shrunk since construction, or substr throws.
        std::istringstream in(readBytes(rs::LogFile::path).substr(from_));
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t end = line.find("] ");
            // A line such as "[stamp] text" becomes "text". A line that does not open with a
            // bracket is kept whole, even if "] " occurs further in.
            out.push_back(line.rfind('[', 0) == 0 && end != std::string::npos ? line.substr(end + 2) : line);
        }
        return out;
    }

  private:
    std::size_t from_;
};

// Settings.ini, read line by line with its own rule: section headers and "\" lines are
// skipped, a bad line is skipped with a message rather than stopping anything.
CheckedFile checkSettings(Findings& findings, rs::Settings& settings, const OddEntry* odd) {
    CheckedFile file{"Settings.ini"};
    const std::string path = rs::dataFilePath(file.name);
    file.present = fs::is_regular_file(path);
    file.bytes = readBytes(path);
    // The tap has to exist before load runs, or its messages would fall before the remembered
    // offset.
    LogTap tap;
    settings.load(path, {{"DevTools", "0"}, {"BlipsMode", "1"}});
    file.log = tap.messages();
    // Being present is enough to count as loaded here, because bad lines are skipped one by one
    // and do not fail the file.
    file.loaded = file.present;
    if (!file.present) {
        Finding& f = findings.warning(file.name, 0,
                                      odd != nullptr
                                          ? oddEntryMessage(*odd)
                                          : "missing: DevTools and BlipsMode keep their defaults (0 and 1)");
        for (const std::string& m : file.log)
            f.notes.push_back("the plug-in logs: " + m);
        return file;
    }
    std::istringstream in(file.bytes);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The bytes were read in binary mode, so getline leaves the "\r" of a Windows line ending,
        // which would otherwise end up in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '/' || line[0] == ';' || line[0] == '[' || line[0] == '\\') continue;
        if (const auto field = rs::splitKeyValue(line)) {
            file.lines.push_back({number, std::string(field->first), std::string(field->second)});
            continue;
        }
        Finding& f =
            findings.warning(file.name, number, "the plug-in skips this line: " + whyLineIsInvalid(line));
        // The comma after the line's text makes the match exact: the bad line "abc" does not pick
        // up the message logged for "abcd". Identical bad lines share the first matching message.
        for (const std::string& m : file.log)
            if (m.rfind("cannot parse line: " + line + ",", 0) == 0) {
                f.notes.push_back("the plug-in logs: " + m);
                break;
            }
    }
    return file;
}

// Ties a file name to the process-wide pointer that will own its loaded data. The required flag
// tells whether a failed load ends start-up or is merely a warning.
struct DataFileSlot {
    std::unique_ptr<rs::DictDataFile>* slot;
    const char* name;
    bool required;
};

// Loads one data file into its process-wide slot, as start-up does; a failed load is a finding.
CheckedFile loadDataFile(Findings& findings, const DataFileSlot& d,
                         const std::vector<std::string>& laterFiles, const OddEntry* odd) {
    CheckedFile file{d.name};
    const std::string path = rs::dataFilePath(d.name);
    file.present = fs::is_regular_file(path);
    file.bytes = readBytes(path);
    // The slots hold the base type, but what goes into them is a TracedDataFile. The static_casts
    // in checkFolder depend on that.
    auto data = std::make_unique<TracedDataFile>(path);
    LogTap tap;
    file.loaded = data->load();
    file.log = tap.messages();
    file.lines = data->entryLines();
    if (!file.loaded && d.required) {
        std::vector<std::string> others;
        for (const std::string& later : laterFiles)
            others.push_back(later);
        Finding& f = data->badLine() > 0 ? findings.error(file.name, data->badLine(),
                                                          "the plug-in cannot read this line: " +
                                                              whyLineIsInvalid(data->badLineText()))
                                         : findings.error(file.name, 0,
                                                          odd != nullptr ? oddEntryMessage(*odd)
                                                          : file.present ? "cannot be read"
                                                                         : "missing");
        for (const std::string& m : file.log)
            if (m.rfind("loading data file", 0) != 0 && m.rfind("data file found", 0) != 0)
                f.notes.push_back("the plug-in logs: " + m);
        f.notes.push_back(
            "Start-up stops here" +
            (others.empty() ? std::string() : ": the plug-in does not read " + listInWords(others)) +
            ", and the game shows \"Failed to load Rillstone, please check the logs for more info.\"");
    } else if (!file.loaded && file.present) {
        // Only an optional file gets here, since a required one that failed took the branch above.
        // The file must also be present, because its absence is no problem.
        Finding& f = findings.warning(
            file.name, data->badLine(),
            "the plug-in cannot read this line: " + whyLineIsInvalid(data->badLineText()) +
                "; it goes on without the lines from here on, and the next tutorial shown rewrites the file "
                "without them");
        for (const std::string& m : file.log)
            if (m.rfind("loading data file", 0) != 0 && m.rfind("data file found", 0) != 0)
                f.notes.push_back("the plug-in logs: " + m);
        // Start-up's own message, after the loader's.
        f.notes.push_back("the plug-in logs: TutorialFlags didn't load properly, continuing anyway.");
    }
    // A missing TutorialFlags.dat is a fresh install: every tutorial unseen, and the file is
    // written at the first one shown. Anything else under its name is in the way of every save.
    if (!d.required && odd != nullptr) findings.warning(file.name, 0, oddEntryMessage(*odd));
    *d.slot = std::move(data);
    return file;
}

// The spot lines of GoldStandLocations.dat: each one that holds no spot stops start-up (the first
// one the plug-in meets is where it stops), a folder without spots too; stands within 6 m of
// each other and removals of spots that are not there are warnings.
void checkSpots(Findings& findings, const CheckedFile& file, const rs::DictDataFile& loaded,
                const std::vector<std::string>& laterFiles) {
    const rs::GoldStandSpots read = rs::readGoldStandSpots(loaded);
    for (std::size_t k = 0; k < read.problems.size(); ++k) {
        const rs::DataProblem& problem = read.problems[k];
        Finding& f = findings.error(file.name, problem.line, problem.message);
        // Every problem becomes an error, but only the first carries the start-up notes, as the
        // plug-in would never get to the others.
        if (k != 0) continue;
        f.notes.push_back("the plug-in logs: " + rs::problemText(problem));
        f.notes.push_back(
            "Start-up stops here" +
            (laterFiles.empty() ? std::string() : ": the plug-in does not read " + listInWords(laterFiles)) +
            ", and the game shows \"Failed to load Rillstone, please check the logs for more info.\"");
    }
    for (const rs::DataProblem& note : read.notes)
        findings.warning(file.name, note.line, note.message);
    // Starting b after a compares each pair once, so two close stands give one warning, not two.
    for (std::size_t a = 0; a < read.spots.size(); ++a)
        for (std::size_t b = a + 1; b < read.spots.size(); ++b) {
            const rs::GoldStandSpot& one = read.spots[a];
            const rs::GoldStandSpot& other = read.spots[b];
            const double dx = one.standPosition.x - other.standPosition.x;
            const double dy = one.standPosition.y - other.standPosition.y;
            const double dz = one.standPosition.z - other.standPosition.z;
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The limit itself still counts as close: offsets of 3, 4 and 0 give 5.0 m and a
            // warning, and exactly 6.0 m gives one too.
            if (distance > closeSpots) continue;
            // The order of the spots need not follow the file, so the line numbers decide which
            // spot carries the warning and which is named as the other.
            const rs::GoldStandSpot& later = one.line > other.line ? one : other;
            const rs::GoldStandSpot& earlier = one.line > other.line ? other : one;
            char metres[32];
            std::snprintf(metres, sizeof metres, "%.1f", distance);
            findings.warning(file.name, later.line,
                             "spot " + std::to_string(later.id) + " stands " + metres + " m from spot " +
                                 std::to_string(earlier.id) +
                                 ": within 6 m of each other, the two spots would offer two set-up prompts "
                                 "at once; move one farther away");
        }
}

// Keys in the file that start with "spot." are accepted as they are, because checkSpots judges
// their contents. The built-in spots are added so that a misspelt key has candidates to be
// compared with even when the file holds no proper spot line.
KnownKeys spotKeys(const CheckedFile& file) {
    KnownKeys known;
    for (const rs::GoldStandSpot& spot : rs::builtInGoldStandSpots())
        known.push_back("spot." + std::to_string(spot.id));
    for (const EntryLine& entry : file.lines)
        if (entry.key.rfind("spot.", 0) == 0) known.push_back(entry.key);
    return known;
}

KnownKeys keysOf(const std::vector<KeyInfo>& keys) {
    KnownKeys out;
    for (const KeyInfo& k : keys)
        out.push_back(k.key);
    return out;
}

} // namespace

CheckResult checkFolder(const fs::path& folder) {
    CheckResult result;
    Findings& findings = result.findings;
    // Read before the copy, which leaves them out.
    const std::vector<OddEntry> odd = oddEntries(folder);
    // Gives the odd entry under a file's name, or null. The pointer refers into odd, which
    // therefore must stay unchanged while the files are loaded.
    const auto oddOf = [&](const std::string& name) -> const OddEntry* {
        for (const OddEntry& e : odd)
            if (e.name == name) return &e;
        return nullptr;
    };
    // Only names that are not data files are reported here; the others are passed to the loading
    // steps, which word the finding to suit the file.
    for (const OddEntry& e : odd) {
        const auto& known = dataFileNames();
        if (std::find(known.begin(), known.end(), e.name) == known.end())
            findings.warning(e.name, 0, oddEntryMessage(e));
    }
    ScratchFolder scratch(folder);
    sim::Game game;
    // Clears whatever an earlier run left in the process-wide objects before p is taken and its
    // slots are filled.
    rs::resetProcess();
    rs::ProcessObjects& p = rs::processObjects();

    const CheckedFile settings = checkSettings(findings, *p.settings, oddOf("Settings.ini"));
    // The order is the load order and also fixes the indices used for files[0] to files[4] below,
    // so a change here must be made there as well.
    const DataFileSlot order[] = {
        {&p.langFile, "Lang.dat", true},
        {&p.generalMetaFile, "GeneralMeta.dat", true},
        {&p.goldStandLocationsFile, "GoldStandLocations.dat", true},
        {&p.rewardsTableFile, "RewardsTable.dat", true},
        {&p.tutorialFlagsFile, "TutorialFlags.dat", false},
    };
    std::vector<CheckedFile> files;
    bool stopped = false;
    for (std::size_t k = 0; k < std::size(order); ++k) {
        std::vector<std::string> later;
        for (std::size_t j = k + 1; j < std::size(order); ++j)
            later.push_back(order[j].name);
        // After a file that stops start-up, the later ones are checked all the same.
        const int before = findings.errors();
        // Once start-up has stopped, the list of unread files is passed empty, so only the first
        // stopping file names them. If GeneralMeta.dat fails, its note lists
        // "GoldStandLocations.dat, RewardsTable.dat and TutorialFlags.dat"; a failure of
        // RewardsTable.dat after that lists none.
        files.push_back(loadDataFile(findings, order[k], stopped ? std::vector<std::string>{} : later,
                                     oddOf(order[k].name)));
        if (order[k].slot == &p.goldStandLocationsFile && files.back().loaded)
            checkSpots(findings, files.back(), **order[k].slot, stopped ? std::vector<std::string>{} : later);
        // Comparing error counts catches both a failed load and a bad spot line. Warnings do not
        // raise the count, so they never mark start-up as stopped.
        stopped = stopped || findings.errors() > before;
    }
    // These references point into the vector, so nothing may be added to files from here on.
    const CheckedFile& lang = files[0];
    const CheckedFile& meta = files[1];
    const CheckedFile& locations = files[2];
    const CheckedFile& rewards = files[3];
    const CheckedFile& flags = files[4];

    checkByteOrderMark(findings, settings);
    for (const CheckedFile& f : files)
        checkByteOrderMark(findings, f);
    checkKeys(findings, settings, keysOf(settingsKeys()));
    checkSettingsValues(findings, settings, *p.settings);
    checkKeys(findings, lang, keysOf(langKeys()));
    // A file that failed to load would have each text after its bad line reported as absent,
    // hiding the real cause, so the texts are checked only after a full load.
    if (lang.loaded) checkLangTexts(findings, lang, static_cast<const TracedDataFile&>(*p.langFile));
    checkKeys(findings, meta, keysOf(generalMetaKeys()));
    checkGeneralMetaValues(findings, meta, static_cast<const TracedDataFile&>(*p.generalMetaFile));
    checkKeys(findings, locations, spotKeys(locations));
    checkRewardKeys(findings, rewards);
    const auto& table = static_cast<const TracedDataFile&>(*p.rewardsTableFile);
    // The generator is built only when the weights pass, and otherwise rewardOdds stays empty. The
    // tap comes first so that it catches what the generator logs while being constructed.
    if (checkRewardWeights(findings, rewards, table)) {
        LogTap tap;
        const rs::RewardsGenerator generator;
        result.rewardOdds = checkRewardOdds(findings, rewards, table, generator, tap.messages());
    }
    checkKeys(findings, flags, tutorialNames());
    checkTutorialFlagValues(findings, flags, static_cast<const TracedDataFile&>(*p.tutorialFlagsFile));

    std::vector<std::string> fileOrder{settings.name};
    for (const CheckedFile& f : files)
        fileOrder.push_back(f.name);
    findings.sortBy(fileOrder);
    // The log has to be fetched while the scratch folder still exists, after the last step that
    // may write to it.
    result.pluginLog = scratch.log();
    rs::resetProcess();
    return result;
}

} // namespace tool
