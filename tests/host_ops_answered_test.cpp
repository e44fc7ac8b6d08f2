// Every host operation the plug-in declares is one the simulated game answers, with a signature
// of as many argument slots as the declaration passes: a call the game does not know, or knows
// with another count, is a protocol violation that only the path calling it would show.
#include "sim/operations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the host operation declarations out of the header text and holds each against what the
// simulated game answers. A regular expression picks the name, hash and parameter list out of the
// files in this directory, the list is turned into a slot count, and the hash looks up the
// operation, which must have a signature of that length. Two further tests guard the reading
// itself: one gives the slot counter known lists, the other checks that the pattern skips no
// declaration.
const fs::path opsDir = fs::path(RILLSTONE_SOURCE_DIR) / "host" / "ops";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Argument slots of a parameter list as written in a declaration: each parameter one slot, a
// `Position` (by value) three.
int slotsOf(const std::string& parameters) {
    std::vector<std::string> each;
    int depth = 0;
    std::string current;
    for (char c : parameters) {
        // Only a comma at depth 0 ends a parameter; one inside angle brackets or parentheses
        // belongs to a type.
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ',' && depth == 0) {
            each.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last parameter has no comma after it. An empty list therefore still gives one empty
    // entry, which the next line turns into 0 slots.
    each.push_back(trimmed(current));
    if (each.size() == 1 && (each[0].empty() || each[0] == "void")) return 0;
    // Nothing but a name may follow the type, so `Position* out` does not match and counts as one
    // slot; a reference would count as one too.
    static const std::regex position(R"(^(const\s+)?Position(\s+\w+)?$)");
    int slots = 0;
    for (const std::string& p : each)
        slots += std::regex_match(p, position) ? 3 : 1;
    return slots;
}

struct Declaration {
    std::string where; // header and name
    std::uint64_t hash = 0;
    int slots = 0;
};

// Every `host::Operation<R(parameters)> name{0x...};` under host/ops/, over as many lines as
// it takes.
std::vector<Declaration> declarations() {
    static const std::regex declaration(
        R"(host::Operation<\s*[\w:\s\*]+?\s*\(([^()]*)\)\s*>\s*(\w+)\s*\{\s*(0x[0-9A-Fa-f]{16})\s*\})");
    std::vector<Declaration> out;
    for (const auto& entry : fs::directory_iterator(opsDir)) {
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop.
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
            out.push_back({entry.path().filename().string() + ": " + (*it)[2].str(),
                           std::stoull((*it)[3].str(), nullptr, 16), slotsOf((*it)[1].str())});
    }
    return out;
}

struct SlotCase {
    const char* name;
    const char* parameters;
    int slots;
};

class DeclarationSlotsTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(DeclarationSlotsTest, CountsOneSlotAParameterAndThreeAPosition) {
    EXPECT_EQ(slotsOf(GetParam().parameters), GetParam().slots) << GetParam().parameters;
}

// "PositionIsThree" adds up 1 + 3 + 1 = 5 slots, "TwoPositions" 3 + 3 + 1 = 7.
INSTANTIATE_TEST_SUITE_P(
    Parameters, DeclarationSlotsTest,
    ::testing::Values(SlotCase{"None", "", 0}, SlotCase{"Void", "void", 0},
                      SlotCase{"One", "std::int32_t ped", 1}, SlotCase{"Unnamed", "std::int32_t, float", 2},
                      SlotCase{"PositionIsThree", "std::int32_t ped, Position to, float speed", 5},
                      SlotCase{"TwoPositions", "Position a, Position b, std::int32_t mode", 7},
                      SlotCase{"PointerToPositionIsOne", "Position* out", 1},
                      SlotCase{"PointersAndStrings", "std::int32_t* ped, const char* name, std::uint64_t* a",
                               3},
                      SlotCase{"AcrossLines", "std::int32_t entity,\n    Position offset,\n    float x", 5}),
    [](const ::testing::TestParamInfo<SlotCase>& c) { return std::string(c.param.name); });

TEST(HostOperationsAnsweredTest, EveryDeclarationIsFound) {
    // The declarations the form above reads are all there are.
    std::size_t opened = 0;
    // This matches just the start of a declaration, so one that the full pattern cannot read, such
    // as one with a hash of 15 digits, still counts here and makes the two totals differ.
    static const std::regex opening(R"(host::Operation<)");
    for (const auto& entry : fs::directory_iterator(opsDir)) {
        const std::string text = readFile(entry.path());
        opened += static_cast<std::size_t>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), opening), std::sregex_iterator()));
    }
    // Without this floor, a directory with no declarations would pass, as 0 equals 0.
    EXPECT_GE(opened, 160u) << "no declarations found under " << opsDir;
    EXPECT_EQ(declarations().size(), opened);
}

TEST(HostOperationsAnsweredTest, TheSimulatedGameAnswersEachWithItsArgumentCount) {
    // Failures are collected and checked once at the end, so a single run names every operation
    // that does not fit.
    std::vector<std::string> unanswered;
    for (const Declaration& d : declarations()) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "0x%016llX", static_cast<unsigned long long>(d.hash));
        const sim::Operation* op = sim::findOperation(d.hash);
        if (op == nullptr) {
            unanswered.push_back(d.where + " (" + hash + "): not answered");
            continue;
        }
        bool matched = false;
        std::string counts;
        // An operation may have several signatures, and one of the right length is enough. The
        // loop still visits them all, so that the message can list their lengths.
        for (std::string_view signature : op->signatures) {
            matched |= static_cast<int>(signature.size()) == d.slots;
            counts += (counts.empty() ? "" : ", ") + std::to_string(signature.size());
        }
        if (!matched)
            unanswered.push_back(d.where + " (" + hash + "): declared with " + std::to_string(d.slots) +
                                 " slots, answered with " + counts);
    }
    EXPECT_TRUE(unanswered.empty()) << ::testing::PrintToString(unanswered);
}

} // namespace
