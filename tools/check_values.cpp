// Numbers the plug-in reads only when it needs them: a bad one passes the loader and fails in
// play, with the "Fatal: " notice of the frame it is read in.
#include "tools/check_steps.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace tool {

namespace {

// The error a read throws, empty when it reads fine.
std::string errorOf(const std::function<void()>& read) {
    // The read runs only for the exception it may throw; its result matters only if the callable
    // stores it. Something thrown that is not a std::exception passes through to the caller.
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Text after the number that the conversion leaves unread, such as "2 ; two" or "15abc".
std::string unreadTail(const std::string& value, bool isFloat) {
    // Only the place where the conversion stops is used, not the number. "15abc" leaves "abc", "2
    // ; two" leaves " ; two", and a tail of nothing but spaces and tabs counts as no tail.
    const char* begin = value.c_str();
    char* end = nullptr;
    if (isFloat)
        std::strtof(begin, &end);
    else
        std::strtol(begin, &end, 10);
    // No number at the start means nothing was converted; the whole value is then not a tail but a
    // matter for the read itself.
    if (end == begin) return {};
    const std::string tail(end);
    return tail.find_first_not_of(" \t") == std::string::npos ? std::string() : tail;
}

// Goes through lineOf so that, with a key written twice, messages quote the value in effect and
// not the first one. The result is empty when no entry has that line.
std::string valueOf(const CheckedFile& file, std::string_view key) {
    const int line = lineOf(file, key);
    for (const EntryLine& e : file.lines)
        if (e.line == line) return e.value;
    return {};
}

// Callers come here only after the read went through without throwing, so a value gets either the
// error or this warning, not both.
void reportTail(Findings& findings, const CheckedFile& file, const std::string& key, bool isFloat) {
    const std::string value = valueOf(file, key);
    const std::string tail = unreadTail(value, isFloat);
    if (!tail.empty())
        findings.warning(file.name, lineOf(file, key),
                         key + "=" + value + ": only the number at the start counts, \"" + tail +
                             "\" is ignored");
}

// when: "At every pass of the pan"; consequence: what else stops working, or empty.
void reportThrow(Findings& findings, const CheckedFile& file, const std::string& key, const std::string& what,
                 const std::string& when, const std::string& consequence) {
    // The reference is used for the note straight away, before another finding can be added and
    // move the entry.
    Finding& f = findings.error(file.name, lineOf(file, key),
                                key + "=" + valueOf(file, key) + " is not a number the plug-in can read (" +
                                    what + ")");
    f.notes.push_back(when + " the game shows \"" + fatalNotice(what) + "\"" +
                      (consequence.empty() ? "" : ", and " + consequence));
}

} // namespace

void checkSettingsValues(Findings& findings, const CheckedFile& file, const rs::Settings& settings) {
    struct Read {
        const char* key;
        std::function<void()> read;
        const char* when;
        const char* consequence;
    };
    // Each read is wrapped in a callable so that it runs later, inside errorOf. The callables hold
    // settings by reference and do not outlive this call.
    const Read reads[] = {
        {"DevTools", [&] { settings.getBool("DevTools"); },
         "In every frame (on screen once, as the text stays the same)",
         "F2 never switches the developer mode"},
        {"BlipsMode", [&] { settings.getInt("BlipsMode"); },
         "In every frame (on screen once, as the text stays the same)",
         "the activity stops at its blips, so nothing of it works"},
    };
    for (const Read& r : reads) {
        // An absent key has no line to point at and no written value to judge.
        if (lineOf(file, r.key) == 0) continue;
        const std::string what = errorOf(r.read);
        if (!what.empty())
            reportThrow(findings, file, r.key, what, r.when, r.consequence);
        else
            reportTail(findings, file, r.key, false);
    }
    // The value is read again under the same guard: without it, a bad number already reported
    // above would throw out of the check at the getInt below.
    if (lineOf(file, "BlipsMode") != 0 && errorOf([&] { settings.getInt("BlipsMode"); }).empty()) {
        const std::int32_t mode = settings.getInt("BlipsMode");
        // 0, 1 and 2 pass without a word; 5 is readable but gets the warning.
        if (mode != 0 && mode != 1 && mode != 2)
            findings.warning(file.name, lineOf(file, "BlipsMode"),
                             "BlipsMode=" + std::to_string(mode) +
                                 " shows every spot, as 1 does: only 2 limits the blips to the player's map "
                                 "region");
    }
    if (lineOf(file, "DevTools") != 0 && errorOf([&] { settings.getBool("DevTools"); }).empty()) {
        // getInt gives the number as written and getBool how it counts, so the message can show
        // both for a value such as 7.
        const std::int32_t devTools = settings.getInt("DevTools");
        if (devTools != 0 && devTools != 1)
            findings.warning(file.name, lineOf(file, "DevTools"),
                             "DevTools=" + std::to_string(devTools) + " reads as " +
                                 (settings.getBool("DevTools") ? "1 (on)" : "0 (off)") + ": write 0 or 1");
    }
}

void checkGeneralMetaValues(Findings& findings, const CheckedFile& file, const TracedDataFile& meta) {
    for (const KeyInfo& key : generalMetaKeys()) {
        // Other kinds are not parsed as numbers. That includes the keys the catalogue adds from
        // the sources, which it enters as Text.
        if (key.kind != ValueKind::Int && key.kind != ValueKind::Float) continue;
        if (lineOf(file, key.key) == 0) continue;
        const bool isFloat = key.kind == ValueKind::Float;
        const std::string what = errorOf([&] {
            // The fallback is converted inside the guarded read too, so a catalogue entry of kind
            // Int or Float needs a numeric fallback; an empty one would throw here and be reported
            // against the user's line.
            if (isFloat)
                meta.getFloat(key.key, std::stof(key.fallback));
            else
                meta.getInt(key.key, std::stoi(key.fallback));
        });
        // rfind from position 0 tests for the prefix alone, so "robbery." further inside a key
        // does not count.
        const char* when =
            key.key.rfind("robbery.", 0) == 0 ? "When a hold-up begins" : "At every pass of the pan";
        if (!what.empty())
            reportThrow(findings, file, key.key, what, when, "");
        else
            reportTail(findings, file, key.key, isFloat);
    }
    // True when the value was read. On a throw the assignment does not happen and out keeps what
    // it held, so callers use it only after true.
    const auto readInt = [&](const char* key, std::int32_t fallback, std::int32_t& out) {
        return errorOf([&] { out = meta.getInt(key, fallback); }).empty();
    };
    float batch = 0.2f;
    // 0.2 and 1 pass, while 0 and 1.5 are warned about. The negated form also catches a NaN, for
    // which both comparisons are false. An absent key gives the fallback 0.2, which is in range,
    // so a warning has a line to name.
    if (errorOf([&] { batch = meta.getFloat("batch_material_decreament", 0.2f); }).empty() &&
        !(batch > 0.0f && batch <= 1.0f))
        findings.warning(file.name, lineOf(file, "batch_material_decreament"),
                         "batch_material_decreament is out of range: " +
                             std::string(batch > 1.0f
                                             ? "above 1, one pass of the pan uses up the whole cradle"
                                             : "not above 0, the cradle's material never runs out"));
    std::int32_t low = 1500;
    std::int32_t high = 2000;
    // Both ends must be readable before they are compared; one that is not has had its error in
    // the loop above. An absent end takes part with its fallback: a minimum of 3000 alone is
    // checked against 2000.
    if (readInt("robbery.min_cash_cents", 1500, low) && readInt("robbery.max_cash_cents", 2000, high)) {
        if (low < 0)
            findings.warning(file.name, lineOf(file, "robbery.min_cash_cents"),
                             "robbery.min_cash_cents is out of range: below 0");
        // The fallbacks 1500 and 2000 are in order, so at least one key is in the file when this
        // holds. With only a maximum of 1000 written, 1500 is above it and the warning goes to the
        // maximum's line.
        if (low > high)
            findings.warning(file.name,
                             lineOf(file, "robbery.min_cash_cents") ? lineOf(file, "robbery.min_cash_cents")
                                                                    : lineOf(file, "robbery.max_cash_cents"),
                             "robbery.min_cash_cents (" + std::to_string(low) +
                                 ") is above robbery.max_cash_cents (" + std::to_string(high) + ")");
    }
    std::int32_t wait = 6;
    // 0 seconds is allowed here, unlike 0 metres in the distance check below.
    if (readInt("robbery.robber_wait_time_before_attack", 6, wait) && wait < 0)
        findings.warning(file.name, lineOf(file, "robbery.robber_wait_time_before_attack"),
                         "robbery.robber_wait_time_before_attack is out of range: below 0 seconds");
    std::int32_t distance = 200;
    if (readInt("robbery.leader_despawn_distance", 200, distance) && distance <= 0)
        findings.warning(
            file.name, lineOf(file, "robbery.leader_despawn_distance"),
            "robbery.leader_despawn_distance is out of range: not above 0 metres, the robbers get "
            "away at once");
}

void checkTutorialFlagValues(Findings& findings, const CheckedFile& file, const TracedDataFile& flags) {
    for (const std::string& name : tutorialNames()) {
        if (lineOf(file, name) == 0) continue;
        const std::string what = errorOf([&] { flags.getBool(name); });
        // A warning and not an error, as the plug-in carries on after a bad flag and replaces it.
        if (!what.empty())
            findings.warning(
                file.name, lineOf(file, name),
                name + "=" + valueOf(file, name) +
                    " is not a number: the plug-in counts the tutorial as not seen, shows it and "
                    "writes " +
                    name + "=1 in its place");
        else
            reportTail(findings, file, name, false);
    }
}

// Goes through all the items even after a bad weight, so one run lists every weight that stops
// start-up. A tail after a readable number is only a warning and leaves the result true.
bool checkRewardWeights(Findings& findings, const CheckedFile& file, const TracedDataFile& table) {
    bool startsUp = true;
    for (const RewardItem& item : rewardItems()) {
        const std::string key = rewardKey(item.name);
        if (lineOf(file, key) == 0) continue;
        const std::string what = errorOf([&] { table.getInt(key, 1); });
        if (what.empty()) {
            reportTail(findings, file, key, false);
            continue;
        }
        // The note is pushed through this reference before the loop adds its next finding.
        Finding& f = findings.error(file.name, lineOf(file, key),
                                    "the weight of " + std::string(item.name) + ", \"" + valueOf(file, key) +
                                        "\", is not a number the plug-in can read (" + what + ")");
        f.notes.push_back("Start-up stops: the plug-in logs \"start-up failed: " + what +
                          "\" and the game shows \"Failed to load Rillstone, please check the logs for more "
                          "info.\"");
        startsUp = false;
    }
    return startsUp;
}

} // namespace tool
