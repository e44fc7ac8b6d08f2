// src/ is built floor by floor: a file includes only files of its own folder and of the folders
// below it, in the order the README's Architecture gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Must not end in a slash: parent_path() would then only drop the slash, and README.md would be
// looked for inside src/.
const fs::path sourceDir{RILLSTONE_SOURCE_DIR};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders in backticks after "lowest first:" in the README's "**Floors.**" paragraph, up
// to the end of that sentence.
std::vector<std::string> floorsFromReadme() {
    const std::string readme = readFile(sourceDir.parent_path() / "README.md");
    // Each search starts where the one before it ended, so the same words elsewhere in the README
    // don't count. If either marker is missing the result is empty, which the tests assert
    // against.
    const std::size_t paragraph = readme.find("**Floors.**");
    if (paragraph == std::string::npos) return {};
    const std::size_t start = readme.find("lowest first:", paragraph);
    if (start == std::string::npos) return {};
    const std::size_t end = readme.find("`.", start);
    // The sentence ends at a backtick followed by a full stop. The + 1 keeps that backtick,
    // without which the last folder wouldn't match: "lowest first: `host/`, `core/`." gives host
    // and core.
    const std::string sentence = readme.substr(start, end == std::string::npos ? end : end + 1 - start);
    std::vector<std::string> floors;
    // Only lower-case letters match, so a folder with a digit or an underscore in its name would
    // be passed over.
    const std::regex folder("`([a-z]+)/`");
    for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), folder);
         it != std::sregex_iterator(); ++it)
        floors.push_back((*it)[1]);
    return floors;
}

struct Include {
    int line;
    std::string folder; // first component of the included path
};

std::vector<Include> projectIncludes(const std::string& text) {
    std::vector<Include> includes;
    // Wants quotes and a slash, so <vector> and "local.h" are skipped; blanks around the # are
    // allowed. The group takes the path up to its first slash.
    const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, include)) includes.push_back({number, match[1]});
    }
    return includes;
}

// One message per include of a folder above the file's own or of a folder not in the order.
std::vector<std::string> violations(const std::vector<std::string>& floors, const std::string& fileName,
                                    const std::string& ownFolder, const std::string& text) {
    std::vector<std::string> found;
    // A folder's rank is its place in the order, lowest 0. One that isn't listed gets
    // floors.size(), a rank above all the others.
    const auto rank = [&](const std::string& folder) {
        return std::find(floors.begin(), floors.end(), folder) - floors.begin();
    };
    const auto own = rank(ownFolder);
    // Without a floor of its own the file can't be compared with anything, so this one message
    // stands for all its includes.
    if (own == static_cast<std::ptrdiff_t>(floors.size())) {
        found.push_back(fileName + ": folder " + ownFolder + "/ has no floor in the README");
        return found;
    }
    for (const Include& include : projectIncludes(text)) {
        // The unlisted case is tested first, since its rank would also pass for a floor above. An
        // equal rank is the file's own folder and is allowed.
        const auto theirs = rank(include.folder);
        if (theirs == static_cast<std::ptrdiff_t>(floors.size()))
            found.push_back(fileName + ":" + std::to_string(include.line) + ": includes " + include.folder +
                            "/, which has no floor in the README");
        else if (theirs > own)
            found.push_back(fileName + ":" + std::to_string(include.line) + ": " + ownFolder + "/ includes " +
                            include.folder + "/, a floor above it");
    }
    return found;
}

TEST(Floors, TheReadmeOrdersEveryFolderOfSrc) {
    const std::vector<std::string> floors = floorsFromReadme();
    ASSERT_FALSE(floors.empty()) << "no **Floors.** paragraph with `folder/` names in README.md";
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(sourceDir))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    // Both lists are sorted, so this compares which folders there are and not their order. A
    // folder without a floor fails, and so does a floor without a folder.
    std::vector<std::string> listed = floors;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(folders, listed);
}

TEST(Floors, NoFileIncludesAFolderAboveItsOwn) {
    const std::vector<std::string> floors = floorsFromReadme();
    ASSERT_FALSE(floors.empty());
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        const fs::path relative = fs::relative(entry.path(), sourceDir);
        // The first part of the path below src/. For a file lying directly in src/ that is its own
        // name, which has no floor and is reported.
        const std::string ownFolder = relative.begin()->string();
        for (std::string& v :
             violations(floors, relative.generic_string(), ownFolder, readFile(entry.path())))
            found.push_back(std::move(v));
    }
    // The lambda runs only when the check fails, and puts each violation on a line of its own.
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const std::string& v : found)
            all += v + "\n";
        return all;
    }();
}

// The check itself: what it must catch and what it must let through.
TEST(Floors, TheCheckCatchesUpwardAndUnplacedIncludes) {
    // An order of its own, so the README can change without touching this test.
    const std::vector<std::string> floors = {"host", "core", "data", "plugin"};
    const std::string text = "#include \"data/x.h\"\n"
                             "#include \"core/y.h\"\n"
                             "  #  include \"plugin/z.h\"\n"
                             "#include <vector>\n"
                             "#include \"local.h\"\n"
                             "#include \"tools/w.h\"\n";
    EXPECT_EQ(violations(floors, "data/a.cpp", "data", text),
              (std::vector<std::string>{"data/a.cpp:3: data/ includes plugin/, a floor above it",
                                        "data/a.cpp:6: includes tools/, which has no floor in the README"}));
    EXPECT_TRUE(violations(floors, "plugin/a.cpp", "plugin", "#include \"data/x.h\"\n#include \"host/y.h\"\n")
                    .empty());
    // Even an empty file is reported when its folder has no floor.
    EXPECT_EQ(violations(floors, "extra/a.cpp", "extra", ""),
              (std::vector<std::string>{"extra/a.cpp: folder extra/ has no floor in the README"}));
}

} // namespace
