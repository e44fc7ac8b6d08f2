// Host operations: each declared once under host/ops/, and the plug-in calls them only through
// those declarations.
#include "host/ops/animation.h"
#include "host/ops/clock.h"
#include "host/ops/decorators.h"
#include "host/ops/devtools.h"
#include "host/ops/entities.h"
#include "host/ops/events.h"
#include "host/ops/inventory.h"
#include "host/ops/map.h"
#include "host/ops/math.h"
#include "host/ops/models.h"
#include "host/ops/peds.h"
#include "host/ops/player.h"
#include "host/ops/prompts.h"
#include "host/ops/propsets.h"
#include "host/ops/scenarios.h"
#include "host/ops/screen.h"
#include "host/ops/speech.h"
#include "host/ops/tasks.h"
#include "host/ops/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;
using rs::host::HostValue;

namespace {

// A wrong argument count or kind at a call site does not compile.
static_assert(std::is_invocable_r_v<std::int32_t, decltype(rs::ops::mapZoneAt), Position, std::int32_t>);
// Leaving out the second argument is rejected too, so the declaration supplies no default for it
// and a shortened call cannot slip through.
static_assert(!std::is_invocable_v<decltype(rs::ops::mapZoneAt), Position>);
// A position has to arrive as one Position: three loose floats in its place are refused, even
// though the last argument is right.
static_assert(!std::is_invocable_v<decltype(rs::ops::mapZoneAt), float, float, float, std::int32_t>);
static_assert(!std::is_invocable_v<decltype(rs::ops::setPromptLabel), std::int32_t, const char*>);
// The comparison is exact because an integer result would convert to bool silently at every call
// site; is_convertible would accept such a declaration.
static_assert(std::is_same_v<
              std::invoke_result_t<decltype(rs::ops::addItemsToInventory), std::int32_t, std::uint64_t*,
                                   std::uint64_t*, std::uint32_t, std::uint32_t, std::int32_t, std::uint32_t>,
              bool>);

// The build has to define the macro as the path of the plug-in's source tree. Both scans below
// start from it.
const fs::path sourceDir{RILLSTONE_SOURCE_DIR};

// A file that cannot be opened gives an empty string, not a failure, so callers must notice
// missing input themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What a plug-in source line may not do outside host/: call the generic invoke, or hand a bare
// 64-bit operation hash to anything.
const std::regex& genericInvoke() {
    // The word boundaries let reinvokeLater and invoked through while invoke<bool>( and
    // host::invoke( still match.
    static const std::regex re(R"(\binvoke\b)");
    return re;
}
const std::regex& wideHexLiteral() {
    // A 32-bit value needs at most eight digits, so nine mark something wider. The quote belongs
    // to the set because 0xCB5D'11F9'508A'928D would otherwise stop matching after four digits.
    static const std::regex re(R"(\b0[xX][0-9A-Fa-f']{9,})");
    return re;
}

// The text is searched without parsing, so a match in a comment or string counts like one in code.
bool lineBreaksTheRule(const std::string& line) {
    return std::regex_search(line, genericInvoke()) || std::regex_search(line, wideHexLiteral());
}

struct LineCase {
    const char* name;
    const char* line;
    bool caught;
};

class SourceRuleTest : public ::testing::TestWithParam<LineCase> {};

// The tree scan passes when it finds nothing, which a broken pattern would also achieve. These
// cases show that the patterns do match.
TEST_P(SourceRuleTest, CatchesOnlyWhatBreaksTheRule) {
    EXPECT_EQ(lineBreaksTheRule(GetParam().line), GetParam().caught) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SourceRuleTest,
    ::testing::Values(LineCase{"GenericInvoke", "    host::invoke(0xD37401D78A929A49);", true},
                      LineCase{"InvokeWithoutAHash", "    return invoke<bool>(op, handle);", true},
                      LineCase{"HashInAConstant", "constexpr std::uint64_t addItemsOp = 0xCB5D11F9508A928D;",
                               true},
                      LineCase{"HashWithSuffix", "call(0xcb5d11f9508a928dull, 1);", true},
                      LineCase{"HashWithSeparators", "call(0xCB5D'11F9'508A'928D);", true},
                      LineCase{"Declaration", "    ops::refreshScenarioPoints();", false},
                      LineCase{"NameHash", "constexpr std::uint32_t guidanceBlipStyle = 0x0C19DA63;", false},
                      LineCase{"WordContainingInvoke", "void reinvokeLater(); // invoked", false}),
    [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

TEST(HostOperationsTest, PluginCallsTheHostOnlyThroughDeclarations) {
    std::vector<std::string> found;
    std::size_t filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir)) {
        const fs::path relative = fs::relative(entry.path(), sourceDir);
        // Only the top-level host directory is exempt, because just the first component of the
        // relative path is compared; a directory named host further down is still scanned.
        if (!entry.is_regular_file() || *relative.begin() == "host") continue;
        ++filesRead;
        std::istringstream in(readFile(entry.path()));
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (lineBreaksTheRule(line))
                found.push_back(relative.generic_string() + ":" + std::to_string(number) + ": " + line);
    }
    // Without this floor, a wrong directory holding few or no files would pass as a tree with no
    // offending lines.
    EXPECT_GT(filesRead, 40u) << "source tree not found at " << sourceDir;
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

struct Declaration {
    std::string header;
    std::string name;
    bool variadicForm; // one of several forms of one operation, marked as such in its header
};

// Groups the declarations by the hash exactly as spelled. The pattern takes only sixteen
// upper-case digits, so two spellings of one value cannot end up under different keys.
std::map<std::string, std::vector<Declaration>> declarationsByHash() {
    // name{0x...}; with an optional comment on the same line.
    static const std::regex declaration(R"((\w+)\s*\{\s*(0x[0-9A-F]{16})\s*\}\s*;([^\n]*))");
    static const std::regex opening(R"(inline constexpr host::Operation<)");
    std::map<std::string, std::vector<Declaration>> byHash;
    for (const auto& entry : fs::directory_iterator(sourceDir / "host" / "ops")) {
        const std::string text = readFile(entry.path());
        const std::string header = entry.path().filename().string();
        const auto begin = std::sregex_iterator(text.begin(), text.end(), opening);
        // Openings are counted separately from full matches. A declaration the stricter pattern
        // cannot read, such as one with lower-case digits, then shows up as a difference instead
        // of vanishing from the map.
        const auto count = static_cast<std::size_t>(std::distance(begin, std::sregex_iterator()));
        std::size_t matched = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it, ++matched)
            byHash[(*it)[2].str()].push_back(
                {header, (*it)[1].str(), (*it)[3].str().find("// variadic form:") != std::string::npos});
        EXPECT_EQ(matched, count) << header << ": a declaration not in the form name{0x<16 digits>};";
    }
    return byHash;
}

TEST(HostOperationsTest, EachHashIsDeclaredOnceUnlessItsFormsAreMarked) {
    const auto byHash = declarationsByHash();
    // An empty or thin map would make the loop below pass without checking much.
    EXPECT_GE(byHash.size(), 160u);
    for (const auto& [hash, declarations] : byHash) {
        // A lone declaration must not carry the mark, so removing the second-to-last form means
        // removing the mark from the survivor.
        if (declarations.size() == 1) {
            EXPECT_FALSE(declarations[0].variadicForm)
                << declarations[0].name << " is the only form of " << hash;
            continue;
        }
        // Every form needs the mark, the first included, since the order of files in a directory
        // is not fixed.
        for (const Declaration& d : declarations)
            EXPECT_TRUE(d.variadicForm) << hash << " declared again as " << d.name << " in " << d.header
                                        << " without being marked as a variadic form";
    }
}

} // namespace
