// rillstone check: one small broken folder per finding, each reported at its line with the
// exit status it calls for; the shipped folder, and the one the release zip holds, report nothing.
#include "tools/check_folder.h"
#include "tools/commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using tool::Finding;
using tool::Severity;

namespace {

// Binary mode keeps the bytes as they are, which the byte-order mark and line number cases rely
// on. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed at the end of
// the statement, before a check reads the file.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the shipped data folder in a temporary directory.
class DataFolder {
  public:
    // The random number goes into the parent's name, so that tests running at the same time get
    // separate copies while the data folder itself is still called Rillstone. Just the parent is
    // created here; the copy makes dir_.
    DataFolder() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("rillstone-check-" + std::to_string(rd())) / "Rillstone";
        fs::create_directories(dir_.parent_path());
        fs::copy(RILLSTONE_PACKAGE_DIR, dir_, fs::copy_options::recursive);
    }
    // Removes the parent too, since the constructor made it. The error_code overload keeps a
    // failed clean-up from throwing out of a destructor.
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(dir_.parent_path(), ec);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// Says how applyEdit uses text and shippedLine, and which line number it hands back for a case
// whose expected line is -1.
enum class Edit { ReplaceLine, Append, Write, Remove };

// One row of the table below: an edit to one file of the shipped folder and the finding it must
// cause. Rows are filled by position, so a field added or moved here has to be matched in each of
// them.
struct CheckCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* file;
    Edit edit;
    std::string text;        // Append, Write: the text; ReplaceLine: the new line
    const char* shippedLine; // ReplaceLine: the start of the shipped line it replaces
    // 0 stands for a finding about the file as a whole, such as a missing file or a missing key.
    int line;                // expected line; -1: the line edited (replaced or appended)
    // Also settles the exit status the test expects: 1 for an error, 2 for a warning.
    Severity severity;
    const char* message; // a part of the finding's message
    const char* note;    // a part of one of its notes, or nullptr
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// The 1-based number of the first line starting with prefix; 0 when none does.
int lineStartingWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match just at the start of the line, so a key quoted
    // later in a line or inside a comment is passed over.
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.rfind(prefix, 0) == 0) return n;
    return 0;
}

// Counts newlines, so a last line without one is not counted: "a\nb\n" gives 2, and so does
// "a\nb\nc".
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Applies the case's edit and returns the line it touched.
int applyEdit(const fs::path& dir, const CheckCase& c) {
    const fs::path path = dir / c.file;
    std::string text = readFile(path);
    switch (c.edit) {
    case Edit::ReplaceLine: {
        // Looked up in the file rather than written in the table, so the shipped files can gain or
        // lose lines without a change to the cases.
        const int line = lineStartingWith(text, c.shippedLine);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns int. The test is marked as failed and the edit goes on.
        EXPECT_GT(line, 0) << "no line " << c.shippedLine << " in the shipped " << c.file;
        std::size_t start = 0;
        for (int k = 1; k < line; ++k)
            start = text.find('\n', start) + 1;
        // Leaves the newline in place, so the lines after it keep their numbers. For a last line
        // without a newline, find gives npos and replace stops at the end of the text.
        text.replace(start, text.find('\n', start) - start, c.text);
        writeFile(path, text);
        return line;
    }
    case Edit::Append:
        writeFile(path, text + c.text);
        return lineCount(text) + 1;
    case Edit::Write:
        writeFile(path, c.text);
        // The whole file is new, so no single line was edited. The rows that use Write state their
        // expected line themselves.
        return 1;
    case Edit::Remove:
        fs::remove(path);
        // Matches the line number of a finding about a whole file.
        return 0;
    }
    // The four edits return inside the switch; this gives the function a value on the path after
    // it.
    return 0;
}

// Goes into the failure messages, so that a mismatch shows what the check did report. Formatted
// with the fixed folder name Rillstone instead of the random temporary path.
std::string describe(const tool::CheckResult& result) {
    std::string out;
    for (const Finding& f : result.findings.all())
        out += tool::formatFinding("Rillstone", f);
    return out.empty() ? "(no findings)\n" : out;
}

// Holds no state: each test makes its own DataFolder, so one case's edit cannot reach another.
class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// Copies the shipped folder, makes the one edit, runs the check and looks for a finding that
// agrees in file, line, severity and part of the message. Further findings do not fail the test by
// themselves, but the exit status has to fit the case's severity.
TEST_P(CheckTest, ReportsTheFindingAtItsLine) {
    const CheckCase& c = GetParam();
    DataFolder folder;
    // Has to come before checkFolder, which reads the files from disk.
    const int edited = applyEdit(folder.dir(), c);
    const int line = c.line < 0 ? edited : c.line;
    const tool::CheckResult result = tool::checkFolder(folder.dir());

    // Points into result.findings, so result must stay alive and unchanged while it is used. With
    // several matches the last one is kept.
    const Finding* found = nullptr;
    for (const Finding& f : result.findings.all())
        if (f.file == c.file && f.line == line && f.severity == c.severity &&
            f.message.find(c.message) != std::string::npos)
            found = &f;
    // Has to be an ASSERT: the note check below reads through found.
    ASSERT_NE(found, nullptr) << "expected " << c.file << ":" << line << ": " << c.message << "\ngot:\n"
                              << describe(result);
    // One note containing the text is enough; the others may say anything.
    if (c.note != nullptr) {
        bool noted = false;
        for (const std::string& n : found->notes)
            noted = noted || n.find(c.note) != std::string::npos;
        EXPECT_TRUE(noted) << "no note with " << c.note << " in\n"
                           << tool::formatFinding("Rillstone", *found);
    }
    // Checked apart from the finding, because a script that runs the tool sees just this number.
    EXPECT_EQ(result.findings.exitStatus(), c.severity == Severity::Error ? 1 : 2) << describe(result);
}

// The value is 520 bytes long, 21 more than the 499 the expected message says are shown.
const std::string longHelp = "tutorial.how_to_1=" + std::string(520, 'a');
// 498 bytes and a two-byte character: the cut at 499 falls inside it.
const std::string helpCutInCharacter = "tutorial.how_to_1=" + std::string(498, 'a') + "\xC3\xA9 and more";
// As written the value is 193 bytes and would fit in 199. With the 12 bytes of "Silver Tooth" in
// place of the two of %s it is 203, so the case passes only if the length is taken after filling
// in.
const std::string longNotice = "tutorial.inventory_item_could_not_be_added=%s " + std::string(190, 'x');

// Short names that keep the rows of the table narrow. Edit::Write and Edit::Remove are spelled out
// where they are used.
constexpr auto E = Severity::Error;
constexpr auto W = Severity::Warning;
constexpr auto R = Edit::ReplaceLine;
constexpr auto A = Edit::Append;

// Number cases sit on either side of a rule. "20.00$" starts with a number, so 20 counts and the
// rest is a warning, while "lots" has none and is an error. 3000000000 is above 2147483647, the
// largest 32-bit int, hence out of range. In RoundingTakesASlot the weights 30, 8, 50 and 12 add
// up to 100, so a weight of 30 is a share of 30.0%, yet it gets 31 slots. A row that misspells a
// key by ReplaceLine looks up the correct shipped key and is reported at that same line.
INSTANTIATE_TEST_SUITE_P(
    Findings, CheckTest,
    ::testing::Values(
        // Load errors: the line, the plug-in's own log text, and the files it then does not read.
        CheckCase{"LangLineWithoutEquals", "Lang.dat", R, "tutorial.how_to_2 Wade in",
                  "tutorial.how_to_2=", -1, E, "no \"=\" between key and value",
                  "does not read GeneralMeta.dat, GoldStandLocations.dat, "
                  "RewardsTable.dat and TutorialFlags.dat"},
        CheckCase{"LangLoadErrorQuotesThePluginsLog", "Lang.dat", A, "prompts.sweep\n", nullptr, -1, E,
                  "cannot read this line", "is corruped at line: "},
        CheckCase{"GeneralMetaMissing", "GeneralMeta.dat", Edit::Remove, "", nullptr, 0, E, "missing",
                  "does not read GoldStandLocations.dat, RewardsTable.dat and TutorialFlags.dat"},
        CheckCase{"RewardsLineWithTwoEquals", "RewardsTable.dat", R, "-282727409=58=1", "-282727409=", -1, E,
                  "more than one \"=\"", "does not read TutorialFlags.dat"},
        CheckCase{"IndentedComment", "GoldStandLocations.dat", A, " ; a comment\n", nullptr, -1, E,
                  "in the very first column", nullptr},
        CheckCase{"EmptyValueWithoutClosingEquals", "Lang.dat", R, "prompts.sweep=", "prompts.sweep=", -1, E,
                  "nothing after the \"=\"", nullptr},
        CheckCase{"ByteOrderMarkBeforeAComment", "GeneralMeta.dat", Edit::Write,
                  "\xEF\xBB\xBF; tuning\nbatch_material_decreament=0.2\n", nullptr, 1, E, "byte-order mark",
                  nullptr},
        CheckCase{"TutorialFlagsBadLineOnlyWarns", "TutorialFlags.dat", A, "how_to_1\n", nullptr, -1, W,
                  "goes on without the lines from here on", "TutorialFlags didn't load properly"},
        CheckCase{"SettingsBadLineIsSkipped", "Settings.ini", R, "DevTools=", "DevTools=", -1, W,
                  "the plug-in skips this line: nothing after", "cannot parse line: DevTools=,"},
        CheckCase{"SettingsMissing", "Settings.ini", Edit::Remove, "", nullptr, 0, W, "keep their defaults",
                  "Unable to load from data file"},
        // Values that fail only in play, with the notice the game shows.
        CheckCase{"BlipsModeNotANumber", "Settings.ini", R, "BlipsMode=two", "BlipsMode=", -1, E,
                  "invalid stoi argument", "Fatal: invalid stoi argument, check the logs for more info."},
        CheckCase{"DevToolsOutOfRange", "Settings.ini", R, "DevTools=99999999999", "DevTools=", -1, E,
                  "stoi argument out of range", "F2 never switches"},
        CheckCase{"BlipsModeWithoutEffect", "Settings.ini", R, "BlipsMode=3", "BlipsMode=", -1, W, "only 2",
                  nullptr},
        CheckCase{"SettingsTrailingText", "Settings.ini", R, "BlipsMode=2 ; region only", "BlipsMode=", -1, W,
                  "only the number at the start counts, \" ; region only\" is ignored", nullptr},
        CheckCase{"BatchNotAFloat", "GeneralMeta.dat", R, "batch_material_decreament=lots",
                  "batch_material_decreament=", -1, E, "invalid stof argument", "At every pass of the pan"},
        CheckCase{"CashNotAnInt", "GeneralMeta.dat", R, "robbery.max_cash_cents=20.00$",
                  "robbery.max_cash_cents=", -1, W, "\".00$\" is ignored", nullptr},
        CheckCase{"CashOutOfRange", "GeneralMeta.dat", R, "robbery.min_cash_cents=3000000000",
                  "robbery.min_cash_cents=", -1, E, "stoi argument out of range", "When a hold-up begins"},
        CheckCase{"BatchOutOfRange", "GeneralMeta.dat", R, "batch_material_decreament=0",
                  "batch_material_decreament=", -1, W, "never runs out", nullptr},
        CheckCase{"CashBoundsCrossed", "GeneralMeta.dat", R, "robbery.min_cash_cents=2500",
                  "robbery.min_cash_cents=", -1, W, "is above robbery.max_cash_cents (2000)", nullptr},
        CheckCase{"TutorialFlagNotANumber", "TutorialFlags.dat", A, "how_to_1=yes\n", nullptr, -1, W,
                  "counts the tutorial as not seen, shows it and writes how_to_1=1", nullptr},
        CheckCase{"RewardWeightNotANumber", "RewardsTable.dat", R, "495338160=twelve", "495338160=", -1, E,
                  "is not a number", "start-up failed: invalid stoi argument"},
        // Keys never read, with the nearest known key.
        CheckCase{"SettingsTypo", "Settings.ini", R, "BlipMode=2", "BlipsMode=", -1, W,
                  "did you mean BlipsMode?", nullptr},
        CheckCase{"SettingsWrongCase", "Settings.ini", R, "devtools=1", "DevTools=", -1, W,
                  "Keys are case-sensitive", nullptr},
        CheckCase{"GeneralMetaTypo", "GeneralMeta.dat", A, "batch_material_decrement=0.3\n", nullptr, -1, W,
                  "did you mean batch_material_decreament?", nullptr},
        CheckCase{"LangTypo", "Lang.dat", A, "prompts.swep=Sweep\n", nullptr, -1, W,
                  "did you mean prompts.sweep?", nullptr},
        CheckCase{"TutorialFlagTypo", "TutorialFlags.dat", A, "how_to_l=1\n", nullptr, -1, W,
                  "did you mean how_to_1?", nullptr},
        CheckCase{"RewardKeyIsAnItemName", "RewardsTable.dat", A, "provision_goldtooth=abc\n", nullptr, -1, W,
                  "write 495338160, the hash of provision_goldtooth", nullptr},
        CheckCase{"RewardKeyIsAMisspeltItemName", "RewardsTable.dat", A, "provision_gold_nuget=5\n", nullptr,
                  -1, W, "did you mean provision_gold_nugget?: write -1682377294", nullptr},
        CheckCase{"RewardKeyNamesNoFind", "RewardsTable.dat", A, "12345=5\n", nullptr, -1, W, "names no find",
                  nullptr},
        CheckCase{"LocationsLineNeverRead", "GoldStandLocations.dat", A, "1=-1953.83\n", nullptr, -1, W,
                  "of this file only spot lines (spot.N=...) are read", nullptr},
        CheckCase{"SpotLineStopsStartUp", "GoldStandLocations.dat", A, "spot.10=1,2,3\n", nullptr, -1, E,
                  "spot.10: 3 numbers where 7 are needed",
                  "does not read RewardsTable.dat and TutorialFlags.dat"},
        CheckCase{"SpotsTooClose", "GoldStandLocations.dat", A, "spot.15=-57,1580,113.141,90,-59,1580,112\n",
                  nullptr, -1, W, "spot 15 stands 3.8 m from spot 10: within 6 m", nullptr},
        CheckCase{"SpotRemovedThatIsNotThere", "GoldStandLocations.dat", A, "spot.20=none\n", nullptr, -1, W,
                  "there is no spot 20 to remove", nullptr},
        CheckCase{"LangKeyMissing", "Lang.dat", R, "; no sweep", "prompts.sweep=", 0, W,
                  "no prompts.sweep: the label of the pan's sweep prompt is blank", nullptr},
        CheckCase{"LangKeyEmpty", "Lang.dat", R, "prompts.sweep==", "prompts.sweep=", -1, W, "is empty",
                  nullptr},
        // Reward odds: repairs and left-over slots.
        CheckCase{"NegativeWeightCountsAsZero", "RewardsTable.dat", R, "-282727409=-5", "-282727409=", -1, W,
                  "is negative", "counted as 0"},
        CheckCase{"NoWeightAboveZero", "RewardsTable.dat", Edit::Write,
                  "-1831669325=0\n-1682377294=0\n-282727409=0\n495338160=0\n", nullptr, 0, W,
                  "no find has a weight above 0", "every reward gets the weight 1"},
        CheckCase{"RoundingTakesASlot", "RewardsTable.dat", Edit::Write,
                  "-1831669325=30\n-1682377294=8\n-282727409=50\n495338160=12\n", nullptr, 1, W,
                  "gets 31 of the 100 slots for a share of 30.0%", nullptr},
        // Texts the host cuts or fills.
        CheckCase{"HelpTextTooLong", "Lang.dat", R, longHelp, "tutorial.how_to_1=", -1, W,
                  "the host shows only the first 499 bytes", nullptr},
        CheckCase{"HelpTextCutInsideACharacter", "Lang.dat", R, helpCutInCharacter, "tutorial.how_to_1=", -1,
                  W, "the cut falls inside a character", nullptr},
        CheckCase{
            "NoticeTooLong", "Lang.dat", R, longNotice, "tutorial.inventory_item_could_not_be_added=", -1, W,
            "with the name \"Silver Tooth\" filled in: the host shows only the first 199 bytes", nullptr},
        CheckCase{"NoticeWithoutPlaceholder", "Lang.dat", R,
                  "tutorial.inventory_item_could_not_be_added=No room.",
                  "tutorial.inventory_item_could_not_be_added=", -1, W, "has no %s", nullptr},
        CheckCase{"NoticeWithTwoPlaceholders", "Lang.dat", R,
                  "tutorial.inventory_item_could_not_be_added=%s: no room for %s.",
                  "tutorial.inventory_item_could_not_be_added=", -1, W, "only the first is filled", nullptr},
        CheckCase{"LangNotUtf8", "Lang.dat", R, "prompts.sweep=Sp\xE9len", "prompts.sweep=", -1, W,
                  "is not UTF-8 (byte 0xE9 after \"Sp\")", nullptr},
        CheckCase{"ByteOrderMarkOnAKey", "TutorialFlags.dat", Edit::Write, "\xEF\xBB\xBFhow_to_1=1\n",
                  nullptr, 1, W, "starts with a byte-order mark", nullptr},
        CheckCase{"SpacesAroundKey", "Settings.ini", R, "BlipsMode =2", "BlipsMode=", -1, W,
                  "spaces around the key \"BlipsMode \"", nullptr},
        CheckCase{"SpacesAroundRewardKey", "RewardsTable.dat", R, " 495338160=12", "495338160=", -1, W,
                  "spaces around the key", nullptr},
        CheckCase{"DuplicateKeyLaterWins", "Lang.dat", A, "prompts.sweep=Brush\n", nullptr, -1, W,
                  "is set again (first at line", nullptr},
        CheckCase{"DuplicateRewardWeight", "RewardsTable.dat", A, "495338160=40\n", nullptr, -1, W,
                  "this later value, \"40\", is the one that counts", nullptr}),
    [](const ::testing::TestParamInfo<CheckCase>& c) { return std::string(c.param.name); });

// The ground the edited cases stand on: as the unedited copy gives no findings and status 0, what
// a case reports comes from its edit.
TEST(CheckShippedFolder, ReportsNothing) {
    DataFolder folder;
    const tool::CheckResult result = tool::checkFolder(folder.dir());
    EXPECT_TRUE(result.findings.all().empty()) << describe(result);
    EXPECT_EQ(result.findings.exitStatus(), 0);
    // The odds are filled in even when there is nothing to report. The text is matched with its
    // column spacing, so a change to the table's layout or to the shipped weight of 58 has to be
    // made here too.
    EXPECT_NE(result.rewardOdds.find("provision_pebble       weight 58      58/100"), std::string::npos)
        << result.rewardOdds;
}

// A fresh install has no TutorialFlags.dat yet: that is no problem.
TEST(CheckShippedFolder, WithoutTutorialFlagsReportsNothing) {
    DataFolder folder;
    // Differs from the other files removed in these tests: without GeneralMeta.dat the check gives
    // an error, without Settings.ini a warning.
    fs::remove(folder.dir() / "TutorialFlags.dat");
    const tool::CheckResult result = tool::checkFolder(folder.dir());
    EXPECT_TRUE(result.findings.all().empty()) << describe(result);
    EXPECT_EQ(result.findings.exitStatus(), 0);
}

// Entries that are not files where files are looked for: each a finding, never an abort.
struct OddCase {
    const char* name;
    // Called with the full path of the entry, the data folder joined with file, and has to leave
    // the odd entry at exactly that path.
    std::function<void(const fs::path&)> make; // in the data folder
    // Either a name the plug-in reads, where the entry takes the place of the shipped file, or a
    // new name beside them.
    const char* file;
    Severity severity;
    const char* message;
};

void PrintTo(const OddCase& c, std::ostream* out) {
    *out << c.name;
}

// The shipped file has to go first, as mkfifo fails on a path that exists; removing a path that is
// not there is no error. Opening a FIFO for reading normally blocks until a writer comes, so a
// check that simply opened it would hang instead of failing.
void makeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}

// The target is a name in the same folder that is never created. The link shows up in a listing,
// while following it finds nothing.
void makeDanglingLink(const fs::path& path) {
    fs::remove(path);
    fs::create_symlink(path.parent_path() / "gone-long-ago", path);
}

// The shipped file is removed first because a directory cannot be created over it. The file put
// inside keeps the folder from being empty, so neither a plain remove nor a rename of a file onto
// it can succeed.
void makeFolder(const fs::path& path) {
    fs::remove(path);
    fs::create_directory(path);
    writeFile(path / "how_to_1=1", "");
}

class OddEntryTest : public ::testing::TestWithParam<OddCase> {};

// Matches on file, severity and message but not on line, since the fault is the entry itself and
// not something written in it.
TEST_P(OddEntryTest, IsAFindingWithItsExitStatus) {
    const OddCase& c = GetParam();
    DataFolder folder;
    c.make(folder.dir() / c.file);
    // Declared outside the macro so that the findings can still be read after it.
    tool::CheckResult result;
    // Stops the test on an exception, such as a filesystem error from the odd entry, as there
    // would be no result to look at.
    ASSERT_NO_THROW(result = tool::checkFolder(folder.dir()));
    const Finding* found = nullptr;
    for (const Finding& f : result.findings.all())
        if (f.file == c.file && f.severity == c.severity && f.message.find(c.message) != std::string::npos)
            found = &f;
    // EXPECT is enough here, because found is not read through afterwards and the exit status is
    // still worth checking.
    EXPECT_NE(found, nullptr) << "expected " << c.file << ": " << c.message << "\ngot:\n" << describe(result);
    const int status = c.severity == Severity::Error ? 1 : 2;
    EXPECT_EQ(result.findings.exitStatus(), status) << describe(result);
    // Runs the folder a second time through the command itself, whose return value has to agree
    // with the status of the findings.
    EXPECT_EQ(tool::checkCommand({folder.dir().string()}), status);
}

// The same kind of entry weighs differently by the file it replaces: a FIFO as Lang.dat is an
// error, as TutorialFlags.dat or under a name of its own just a warning. Rows for
// TutorialFlags.dat expect the message about saving, as that file is written as well as read.
INSTANTIATE_TEST_SUITE_P(
    Entries, OddEntryTest,
    ::testing::Values(OddCase{"AFifoBesideTheFiles", makeFifo, "notes.pipe", Severity::Warning,
                              "a FIFO, not a file"},
                      OddCase{"ADanglingLinkBesideTheFiles", makeDanglingLink, "old.dat", Severity::Warning,
                              "a link to nothing"},
                      OddCase{"AFifoAsLang", makeFifo, "Lang.dat", Severity::Error, "a FIFO, not a file"},
                      OddCase{"ADanglingLinkAsGeneralMeta", makeDanglingLink, "GeneralMeta.dat",
                              Severity::Error, "a link to nothing"},
                      OddCase{"AFolderAsTutorialFlags", makeFolder, "TutorialFlags.dat", Severity::Warning,
                              "every save of the tutorials seen fails"},
                      OddCase{"AFifoAsTutorialFlags", makeFifo, "TutorialFlags.dat", Severity::Warning,
                              "every save of the tutorials seen fails"},
                      OddCase{"AFolderAsSettings", makeFolder, "Settings.ini", Severity::Warning,
                              "DevTools and BlipsMode keep their defaults"}),
    [](const ::testing::TestParamInfo<OddCase>& c) { return std::string(c.param.name); });

} // namespace
