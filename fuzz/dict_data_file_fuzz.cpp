// A dictionary data file of arbitrary bytes: loading matches the line rules, the typed getters
// raise only the documented errors, and what a save writes loads back as the same entries.
#include "fuzz_support.h"

#include "core/log_file.h"
#include "data/dict_data_file.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

struct ExpectedLoad {
    bool valid = true;
    Entries entries;       // those of the lines before the first bad one
    std::size_t lines = 0; // lines read, or the number of the bad line
};

ExpectedLoad expectedLoad(std::string_view content) {
    ExpectedLoad out;
    for (const std::string_view line : fuzz::referenceLines(content)) {
        if (line.empty() || line.front() == '/' || line.front() == ';') {
            ++out.lines;
            continue;
        }
        auto field = fuzz::referenceSplit(line);
        if (!field) {
            out.valid = false;
            return out;
        }
        out.entries[field->first] = field->second;
        ++out.lines;
    }
    return out;
}

std::string describe(const Entries& entries) {
    std::string out = "{";
    for (const auto& [key, value] : entries)
        out += " " + fuzz::escape(key, 40) + ": " + fuzz::escape(value, 40);
    return out + " }";
}

void checkEntries(const rs::DictDataFile& file, const Entries& expected, const std::string& when) {
    if (file.entries() != expected)
        fuzz::fail(when + ": entries " + describe(file.entries()) + ", expected " + describe(expected));
}

void checkGetters(const rs::DictDataFile& file, const std::string& key, const std::string& value) {
    FUZZ_CHECK(file.getString(key) == value, fuzz::escape(key));

    const auto asInt = fuzz::convert<std::int32_t>([&] { return file.getInt(key, 7); });
    auto expectedInt = value.empty() ? fuzz::Conversion<std::int32_t>{{}, 7, {}} : fuzz::referenceInt(value);
    FUZZ_CHECK(asInt == expectedInt, "getInt of " + fuzz::escape(value) + " gave " + fuzz::describe(asInt) +
                                         ", expected " + fuzz::describe(expectedInt));

    const auto asFloat = fuzz::convert<float>([&] { return file.getFloat(key, 0.5f); });
    auto expectedFloat = value.empty() ? fuzz::Conversion<float>{{}, 0.5f, {}} : fuzz::referenceFloat(value);
    FUZZ_CHECK(asFloat == expectedFloat, "getFloat of " + fuzz::escape(value) + " gave " +
                                             fuzz::describe(asFloat) + ", expected " +
                                             fuzz::describe(expectedFloat));

    // getBool reads through getInt with the default -999, so it fails exactly when that would.
    const auto asBool = fuzz::convert<bool>([&] { return file.getBool(key); });
    const auto throughInt = value.empty() ? fuzz::Conversion<std::int32_t>{{}, -999, {}} : expectedInt;
    if (throughInt.kind == fuzz::Conversion<std::int32_t>::Kind::Value) {
        FUZZ_CHECK(asBool.kind == fuzz::Conversion<bool>::Kind::Value &&
                       asBool.value == (throughInt.value != -999 && throughInt.value != 0),
                   "getBool of " + fuzz::escape(value));
    } else {
        FUZZ_CHECK(asBool.message == throughInt.message, "getBool of " + fuzz::escape(value));
    }
}

// Loads what is on disk now into a fresh instance and compares it with the entries of before.
void checkReload(const Entries& expected, const std::string& when) {
    rs::DictDataFile again("Rillstone/Fuzz.dat");
    const bool loaded = again.load();
    if (!loaded)
        fuzz::fail(when + ": the saved file does not load again; entries were " + describe(expected));
    checkEntries(again, expected, when);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::GameFolder& folder = fuzz::GameFolder::get();
    const fuzz::GameFolder::Inside inside;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    folder.write("Fuzz.dat", content);
    rs::LogFile::clear();

    rs::DictDataFile file("Rillstone/Fuzz.dat");
    const bool loaded = file.load();
    const ExpectedLoad expected = expectedLoad(content);
    FUZZ_CHECK(loaded == expected.valid, "load result");
    checkEntries(file, expected.entries, "after load");
    FUZZ_CHECK(!file.isDirty(), "loading leaves the file clean");
    for (const auto& [key, value] : file.entries()) {
        FUZZ_CHECK(key.find_first_of("=\n") == std::string::npos, fuzz::escape(key));
        FUZZ_CHECK(value.find_first_of("=\n") == std::string::npos, fuzz::escape(value));
        FUZZ_CHECK(key.empty() || (key.front() != '/' && key.front() != ';'), fuzz::escape(key));
    }

    const auto messages = folder.logMessages();
    FUZZ_CHECK(!messages.empty(), "load logs");
    const std::string& last = messages.back();
    const std::string summary = loaded ? "data file 'Rillstone/Fuzz.dat' loaded, lines red: "
                                       : "data file 'Rillstone/Fuzz.dat' is corruped at line: ";
    FUZZ_CHECK(last == summary + std::to_string(expected.lines), fuzz::escape(last));

    std::size_t checked = 0;
    for (const auto& [key, value] : file.entries()) {
        if (++checked > 64) break;
        checkGetters(file, key, value);
    }
    // "\n" can never be a key: a missing key reads as the defaults.
    checkGetters(file, "\n", "");

    // Written whole and read back, the entries stay what they were, even after a failed load
    // (TutorialFlags.dat goes on with the lines before a bad one): a tutorial's first showing
    // sets one new flag and saves without force.
    Entries flagged = expected.entries;
    std::string flagKey = "how_to_1";
    while (flagged.count(flagKey) != 0)
        flagKey += '_';
    file.setInt(flagKey, 1);
    flagged[flagKey] = "1";
    FUZZ_CHECK(file.isDirty(), "setInt marks the file dirty");
    FUZZ_CHECK(file.save(false), "save of a set flag");
    FUZZ_CHECK(!file.isDirty(), "a save leaves the file clean");
    checkReload(flagged, "flag set, save and reload");
    return 0;
}
