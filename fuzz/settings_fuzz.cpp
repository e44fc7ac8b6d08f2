// A Settings.ini of arbitrary bytes: bad lines are logged and skipped, good lines replace the
// defaults, and the getters raise only the documented errors.
#include "fuzz_support.h"

#include "core/log_file.h"
#include "data/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Used twice, as the argument of load and as the start of the expected map, so a name the file
// never sets is still checked.
const rs::Settings::Values defaults = {{"DevTools", "0"}, {"BlipsMode", "1"}};

const std::string formatHint =
    ", please make sure it is assembled of the correct format (<setting_name>=<settings_value>).";

// The test for an empty line comes first because front() needs a character. A leading space is not
// skipped: " ;x" goes on to the split.
bool skipped(std::string_view line) {
    return line.empty() || line.front() == '/' || line.front() == ';' || line.front() == '[' ||
           line.front() == '\\';
}

// Holds all three getters to one stored text; the integer expected from it also decides what
// getBool has to do.
void checkGetters(const rs::Settings& settings, const std::string& name, const std::string& value) {
    using IntKind = fuzz::Conversion<std::int32_t>::Kind;
    FUZZ_CHECK(settings.getString(name) == value, fuzz::escape(name));

    const auto asInt = fuzz::convert<std::int32_t>([&] { return settings.getInt(name); });
    // An empty value must read as -1 and not as a conversion error, so it bypasses the reference
    // parser.
    const auto expectedInt =
        value.empty() ? fuzz::Conversion<std::int32_t>{{}, -1, {}} : fuzz::referenceInt(value);
    FUZZ_CHECK(asInt == expectedInt, "getInt of " + fuzz::escape(value) + " gave " + fuzz::describe(asInt) +
                                         ", expected " + fuzz::describe(expectedInt));

    const auto asBool = fuzz::convert<bool>([&] { return settings.getBool(name); });
    if (value.empty()) {
        FUZZ_CHECK(asBool.kind == fuzz::Conversion<bool>::Kind::Value && !asBool.value,
                   "an empty value is false");
    } else if (expectedInt.kind == IntKind::Value) {
        // Both 0 and -1 are false, so "2" gives true and "-1" false, in line with the empty value.
        FUZZ_CHECK(asBool.kind == fuzz::Conversion<bool>::Kind::Value &&
                       asBool.value == (expectedInt.value != 0 && expectedInt.value != -1),
                   "getBool of " + fuzz::escape(value));
    } else {
        // Text that is no integer must fail in getBool with the very message expected of getInt.
        FUZZ_CHECK(asBool.message == expectedInt.message, "getBool of " + fuzz::escape(value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::GameFolder& folder = fuzz::GameFolder::get();
    const fuzz::GameFolder::Inside inside;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    folder.write("Settings.ini", content);
    // Emptied before the load, since the whole log is compared below and older messages would
    // count as extra ones.
    rs::LogFile::clear();

    const std::string path = "Rillstone/Settings.ini";
    rs::Settings settings;
    settings.load(path, defaults);

    // A later line overwrites an earlier one of the same name: "A=1" and then "A=2" must leave
    // "2".
    rs::Settings::Values expected = defaults;
    std::vector<std::string> expectedLog = {"loading settings file: " + path};
    for (const std::string_view line : fuzz::referenceLines(content)) {
        if (skipped(line)) continue;
        if (auto field = fuzz::referenceSplit(line))
            expected[field->first] = field->second;
        else
            expectedLog.push_back("cannot parse line: " + std::string(line) + formatHint);
    }
    expectedLog.push_back("settings file loaded");

    const auto messages = folder.logMessages();
    // Texts and order both count, though the failure message gives only the two sizes.
    FUZZ_CHECK(messages == expectedLog, std::to_string(messages.size()) + " log messages, expected " +
                                            std::to_string(expectedLog.size()));

    std::size_t checked = 0;
    for (const auto& [name, value] : expected) {
        // Limits the work for one input: the 65th name ends the loop.
        if (++checked > 64) break;
        checkGetters(settings, name, value);
    }
    // A name that was never set must read like an empty value: "", -1 and false.
    checkGetters(settings, "\n", ""); // never a name
    return 0;
}
