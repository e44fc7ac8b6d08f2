/*
 * Plays a parsed scenario step by step against the simulated game and reports whether it passed,
 * or which step failed and what was there instead. runScenario builds a Run, whose play() hands
 * the steps in file order to perform(). Steps that take time go through frame(), the one place
 * here that advances the game, so the frame limit and the violation check apply to them alike. The
 * first fail() fills the shared outcome and its false return unwinds to play(). Steps that write
 * settings or spots must come before the first frame.
 */
#include "sim/scenario_runner.h"

#include "sim/activity_driver.h"
#include "sim/autopilot_driver.h"
#include "sim/fault_driver.h"
#include "sim/hook_driver.h"
#include "sim/scenario_driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace sim {

namespace {

// Opened in binary with a trailing '\r' cut off, so a log with either kind of line end gives the
// same strings. A file that cannot be opened gives an empty list, which an expectation treats as a
// log with no lines.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The kind is one of the driver's constants simShownHelp, simShownMessage or simShownFeed, as
// texts() passes them. The texts are copied into strings, so the list stays as it was when later
// frames are played.
std::vector<std::string> shown(int kind) {
    std::vector<std::string> texts;
    for (int k = 0; k < simShownCount(kind); ++k)
        texts.emplace_back(simShown(kind, k));
    return texts;
}

std::vector<std::string> playerRecord() {
    std::vector<std::string> texts;
    for (int k = 0; k < simPlayerRecordCount(); ++k)
        texts.emplace_back(simPlayerRecord(k));
    return texts;
}

std::vector<std::string> seenLines() {
    std::vector<std::string> texts;
    for (int k = 0; k < simSeenLineCount(); ++k)
        texts.emplace_back(simSeenLine(k));
    return texts;
}

// Sets KEY=VALUE in an ini file, in place of the key's line or at the end, keeping its line ends.
bool writeSetting(const std::string& path, const std::string& key, const std::string& value) {
    // A file that is missing or unreadable leaves the text empty, and the result is then a new
    // file with this one setting. The inner block closes the input before the same path is opened
    // again with truncation.
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // One "\r\n" anywhere makes the written line end that way; other lines are copied with the
    // ends they had.
    const std::string newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string out;
    bool replaced = false;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // The end lies past the '\n', so each line carries its own terminator. A last line without
        // one runs to the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(from, end - from);
        from = end;
        std::size_t k = line.find_first_not_of(" \t");
        // A line sets the key when the key comes first after any blanks and the next character
        // that is not a blank is '='. For a key "Size", both "Size=1" and "  Size = 1" match,
        // while "SizeMax=1" does not, as 'M' follows, nor does ";Size=1", as it starts with ';'.
        // Case matters, and section headings play no part.
        const bool isKey = k != std::string::npos && line.compare(k, key.size(), key) == 0 &&
                           line.find_first_not_of(" \t", k + key.size()) != std::string::npos &&
                           line[line.find_first_not_of(" \t", k + key.size())] == '=';
        if (isKey && !replaced) {
            out += key + "=" + value + newline;
            // Later lines that set the same key match neither branch and are dropped, so the key
            // ends up in the file exactly once.
            replaced = true;
        } else if (!isKey) {
            out += line;
        }
    }
    if (!replaced) {
        // Without this a file whose last line has no line end would have the new setting glued
        // onto that line.
        if (!out.empty() && out.back() != '\n') out += newline;
        out += key + "=" + value + newline;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out;
    // Flushing before the test makes a failed write show in the result, rather than being lost
    // when the destructor closes the file.
    return static_cast<bool>(file.flush());
}

// The match is a case-sensitive substring, and the earliest text wins. The pointer is into the
// caller's vector and lasts only as long as that does.
const std::string* firstWith(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return &t;
    return nullptr;
}

// The last few texts, one an indented line each, for a failure's "what was there".
std::string lastOf(const std::vector<std::string>& texts, std::size_t count) {
    std::string out;
    // The size is compared first because the subtraction is unsigned and would wrap for a short
    // list. With 7 texts and a count of 5 it starts at index 2; with 3 texts it starts at 0 and
    // gives them all.
    for (std::size_t k = texts.size() > count ? texts.size() - count : 0; k < texts.size(); ++k)
        out += "\n    " + texts[k];
    return out;
}

// The cents are padded to two digits, so 1205 reads $12.05 and not $12.5.
std::string dollars(std::int32_t cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%d.%02d", cents / 100, std::abs(cents % 100));
    return buf;
}

// An event's value: a number (negative ones wrap as hashes do, 0x for hexadecimal) or a name
// whose hash is sent.
std::uint32_t eventValue(const std::string& text) {
    char* end = nullptr;
    // The base is chosen here rather than left to strtoll, whose base 0 would read a leading zero
    // as octal: "010" is 10, and "0x10" is 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const long long v = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    // The whole text must be a number that fits 32 bits, signed or unsigned. "-1" is sent as
    // 0xFFFFFFFF, while "12abc" stops short of the end and is hashed as a name. A number too big
    // for strtoll comes back saturated, falls outside the range and is hashed as well.
    if (end != nullptr && *end == '\0' && !text.empty() && v >= -2147483648LL && v <= 4294967295LL)
        return static_cast<std::uint32_t>(v);
    return simHashName(text.c_str());
}

// One playing of one scenario. Frame number and clock are noted at construction, so limits and
// reported times count from there even if the game has already run.
class Run {
  public:
    Run(const Scenario& scenario, const ScenarioRunOptions& options)
        : scenario_(scenario), options_(options), startFrame_(simFrameNumber()), startMs_(simClockMs()) {}

    ScenarioOutcome play() {
        simSeenObserve(); // what the player saw counts from here
        for (const ScenarioStep& step : scenario_.steps) {
            if (options_.playing) options_.playing(simClockMs() - startMs_, step);
            if (!perform(step)) return outcome();
        }
        // With a limit set, the session is played out to that many frames after the last step. A
        // protocol violation in this stretch still fails the run, with no step to blame, so the
        // outcome's line stays 0.
        if (options_.frameLimit != 0)
            while (frames() < options_.frameLimit)
                if (!frame(nullptr)) return outcome();
        outcome_.passed = true;
        return outcome();
    }

  private:
    std::uint32_t frames() const { return simFrameNumber() - startFrame_; }

    // Stamps the totals at the moment of return, for a pass and a failure alike.
    ScenarioOutcome outcome() {
        outcome_.frames = frames();
        outcome_.elapsedMs = simClockMs() - startMs_;
        return outcome_;
    }

    // Returns false every time, so that a caller can write `return done || fail(...)`. With a step
    // the message reads "FILE:12: the line as written: problem"; without one it is "FILE:
    // problem".
    bool fail(const ScenarioStep* step, const std::string& problem) {
        outcome_.passed = false;
        outcome_.line = step ? step->line : 0;
        outcome_.message = scenario_.file + (step ? ":" + std::to_string(step->line) : std::string()) + ": " +
                           (step ? step->source + ": " : std::string()) + problem;
        return false;
    }

    // One game frame; false (and the failure set) when the session cannot go on.
    bool frame(const ScenarioStep* step) {
        // Tested before the frame is run, so a session never plays more than its limit. A step
        // that ends exactly on the last allowed frame still succeeds, since it asks for no further
        // one.
        if (options_.frameLimit != 0 && frames() >= options_.frameLimit)
            return fail(step, "the session reached its " + std::to_string(options_.frameLimit) +
                                  " frames (--frames) before this step was done");
        simRunFrames(1);
        // Observed after every single frame, so that what was on screen for just one frame is
        // still recorded for `expect` to find.
        simSeenObserve();
        if (simViolationCount() > 0) return fail(step, std::string("protocol violation: ") + simViolation(0));
        return true;
    }

    bool runFor(const ScenarioStep& step, std::uint32_t ms) {
        const std::uint32_t end = simClockMs() + ms;
        // The signed difference keeps this right when the 32-bit clock wraps: at 4294967290 a wait
        // of 16 ends at 10, and 10 minus the clock is still 16. Whole frames are played until the
        // time is reached or passed; 0 ms plays none.
        while (static_cast<std::int32_t>(end - simClockMs()) > 0)
            if (!frame(&step)) return false;
        return true;
    }

    // Carries out one step. Many kinds just call the driver and return without playing a frame, so
    // several in a row act within the same frame. Returning false means fail() has already
    // recorded why.
    bool perform(const ScenarioStep& step) {
        using Kind = ScenarioStep::Kind;
        const float* n = step.numbers;
        switch (step.kind) {
        case Kind::Place:
            simPlacePlayer(n[0], n[1], n[2], n[3]);
            return true;
        case Kind::PlaceOnGround:
            simPlacePlayerOnGround(n[0], n[1], n[2]);
            return true;
        case Kind::PlaceAtSpot: {
            float stand[3] = {};
            if (simSpotStand(step.count, stand) == 0)
                return fail(&step, "there is no spot " + std::to_string(step.count) + " in this game");
            // Only x and y of the stand are used; the height comes from the terrain.
            simPlacePlayerOnGround(stand[0], stand[1], n[0]);
            return true;
        }
        case Kind::WalkTo:
            return walkTo(step, n[0], n[1]);
        case Kind::WalkToWater:
            return walkToWater(step);
        case Kind::WalkTowards:
            // The step holds heading then speed, while the driver is given speed first.
            simWalkPlayer(n[1], n[0]);
            if (!runFor(step, step.ms)) return false;
            simStopPlayer();
            return true;
        // Turning is done by placing the player where they already are with the new heading.
        case Kind::Face: {
            float p[3] = {};
            simPlayerPosition(p);
            simPlacePlayer(p[0], p[1], p[2], n[0]);
            return true;
        }
        case Kind::Press:
            simPressControl(step.name.c_str());
            return true;
        case Kind::Hold:
            simHoldControl(step.name.c_str(), step.ms);
            // With 0 ms the step ends at once and the control stays down through the following
            // steps until a Release. Otherwise frames are played for as long as it is held.
            return step.ms == 0 || runFor(step, step.ms);
        case Kind::Release:
            simReleaseControl(step.name.c_str());
            return true;
        case Kind::Equip:
            simPlayerDrawWeapon(simHashName(step.name.c_str()));
            return true;
        case Kind::Holster:
            simPlayerHolster();
            return true;
        case Kind::WaitMs:
            return runFor(step, step.ms);
        case Kind::WaitFrames:
            for (std::int32_t k = 0; k < step.count; ++k)
                if (!frame(&step)) return false;
            return true;
        case Kind::Key:
            simTapKey(static_cast<std::uint32_t>(step.count));
            return true;
        case Kind::Event:
            simInjectEvent(simHashName("EVENT_NETWORK_SCRIPT_EVENT"), simHashName(step.name.c_str()),
                           eventValue(step.text));
            return true;
        case Kind::SetCash:
            simSetPlayerCashCents(step.count);
            return true;
        case Kind::TakePan:
            return simPlayerTakeStationPan() != 0 || fail(&step, "there is no station pan to take");
        case Kind::PutPanDown:
            return simPlayerPutPanDown() != 0 || fail(&step, "the player holds no pan to put down");
        case Kind::LootPed:
            return lootPed(step);
        case Kind::RemovePed: {
            // Counted before the removal, for the failure message. Scenarios number peds from 1
            // and the driver from 0, hence the count minus 1 below.
            const int count = simScriptPedCount();
            return simRemoveEntity(simScriptPed(step.count - 1)) != 0 ||
                   fail(&step,
                        "the plug-in holds " + std::to_string(count) + " ped" + (count == 1 ? "" : "s"));
        }
        case Kind::RemovePan:
            return simRemoveStationPan() != 0 || fail(&step, "there is no station pan to remove");
        case Kind::RemoveStation:
            return simRemoveStationPropset() != 0 || fail(&step, "there is no station to remove");
        case Kind::Fault:
            return simForceFault(step.text.c_str(), step.count) != 0 ||
                   fail(&step, "no host fault is called \"" + step.text +
                                   "\" (sim/faults.h lists them: \"model never loads\", \"zero ped\", ...)");
        case Kind::KnockDown:
            simKnockDownPlayer(step.ms);
            return true;
        case Kind::BlockingArea:
            simAddOtherScriptsBlockingArea(n[0], n[1], n[2], n[3]);
            return true;
        case Kind::Campfire:
            simPlaceCampfire(n[0], n[1]);
            return true;
        case Kind::Seed:
            simSeedRandom(static_cast<std::uint32_t>(step.count));
            return true;
        case Kind::Spot:
            // The check is on frames played, so steps that play none, such as placing the player,
            // may come before a spot or a setting, but a wait may not.
            if (frames() != 0) return fail(&step, "the plug-in has read its spots already");
            return placeSpot(step);
        case Kind::Setting:
            if (frames() != 0) return fail(&step, "the plug-in has read its settings already");
            return writeSetting(options_.settingsPath, step.name, step.text) ||
                   fail(&step, "cannot write " + options_.settingsPath);
        case Kind::Expect:
            return expect(step);
        }
        // Reached only by a value that is none of the kinds above. A new kind needs its own case
        // here, or its steps fail with this message.
        return fail(&step, "an action this runner does not know");
    }

    // The spot line in the session's GoldStandLocations.dat, and the world's river past it.
    bool placeSpot(const ScenarioStep& step) {
        const std::string& settings = options_.settingsPath;
        const std::size_t slash = settings.find_last_of("/\\");
        const std::string path =
            (slash == std::string::npos ? std::string() : settings.substr(0, slash + 1)) +
            "GoldStandLocations.dat";
        if (!writeSetting(path, "spot." + std::to_string(step.count), step.text))
            return fail(&step, "cannot write " + path);
        if (step.text == "none")
            return simRemoveSpot(step.count) != 0 || fail(&step, "no game to remove it from");
        float values[7] = {};
        std::size_t from = 0;
        for (float& v : values) {
            v = std::strtof(step.text.c_str() + from, nullptr);
            // strtof stops at the comma and the next number starts just after it. The text must
            // hold seven numbers: past the last comma find gives npos, and npos + 1 is 0, which
            // would read from the start again.
            from = step.text.find(',', from) + 1;
        }
        return simPlaceSpot(step.count, values) != 0 || fail(&step, "no game to place it in");
    }

    bool walkToWater(const ScenarioStep& step) {
        float p[3] = {}, water[2] = {};
        simPlayerPosition(p);
        if (simGoodWaterNear(p[0], p[1], water) == 0)
            return fail(&step, "there is no water of good depth within 150 m");
        // walkTo takes its speed from numbers[2] and its time from ms, which is why this kind of
        // step keeps them in the same fields as WalkTo.
        return walkTo(step, water[0], water[1]);
    }

    // Beside the ped, a blow that leaves it down but alive, then its pockets.
    bool lootPed(const ScenarioStep& step) {
        const int count = simScriptPedCount();
        const std::int32_t ped = simScriptPed(step.count - 1);
        float at[3] = {};
        // Both ways of failing, no ped of that number or one without a position, give the same
        // message with the number of peds there are.
        if (ped == 0 || simPedPosition(ped, at) == 0)
            return fail(&step,
                        "the plug-in holds " + std::to_string(count) + " ped" + (count == 1 ? "" : "s"));
        simPlacePlayer(at[0] + 1.0f, at[1], at[2], 270.0f);
        const std::int32_t health = simPedHealth(ped);
        // The blow is sized to the ped's health: 100 gives a blow of 80. At 20 or less no blow is
        // struck. The player is moved beside the ped before the hit and the looting, and no frame
        // is played in between.
        if (health > 20) simPlayerHitPed(ped, health - 20);
        return simPlayerLootPed(ped) != 0 || fail(&step, "the ped cannot be looted");
    }

    bool walkTo(const ScenarioStep& step, float x, float y) {
        const float speed = step.numbers[2];
        float p[3] = {};
        simPlayerPosition(p);
        // Unless told, half as long again as the straight walk takes, and five seconds more.
        const double distance = std::hypot(x - p[0], y - p[1]);
        // Distance over speed is seconds, and 1500 turns that into milliseconds and half as much
        // again: 30 m at speed 1.5 takes 20 s, so 35000 ms are allowed. The speed must be above
        // zero when the step gives no time.
        const std::uint32_t allowedMs =
            step.ms != 0 ? step.ms : static_cast<std::uint32_t>(distance / speed * 1500.0) + 5000;
        simWalkPlayerTo(x, y, speed);
        const std::uint32_t end = simClockMs() + allowedMs;
        // The walk is over when the driver says the player no longer walks; the position is not
        // compared with the target.
        while (simPlayerWalking() != 0) {
            if (static_cast<std::int32_t>(end - simClockMs()) <= 0) {
                // Stopped before the position is read, so the message gives where the player came
                // to rest.
                simStopPlayer();
                simPlayerPosition(p);
                char buf[160];
                std::snprintf(buf, sizeof buf,
                              "the player did not get there within %u ms; they are at %.1f %.1f", allowedMs,
                              p[0], p[1]);
                return fail(&step, buf);
            }
            if (!frame(&step)) return false;
        }
        return true;
    }

    // Whether the expectation holds now.
    bool holds(const ScenarioStep& step) {
        using Seen = ScenarioStep::Seen;
        switch (step.seen) {
        case Seen::Log:
        case Seen::Help:
        case Seen::Message:
        case Seen::Feed:
        case Seen::Did:
        case Seen::SeenLine:
            // Finding the text must differ from `negated`: found passes a plain expectation, not
            // found passes a negated one. The other kinds below do not look at `negated`.
            return (firstWith(texts(step.seen), step.text) != nullptr) != step.negated;
        case Seen::Prompt: {
            // 0 is not on screen, 1 is there but disabled and 2 is enabled, so Shown accepts both
            // 1 and 2.
            const int state = simPromptOnScreen(step.text.c_str());
            switch (step.prompt) {
            case ScenarioStep::PromptState::Shown:
                return state != 0;
            case ScenarioStep::PromptState::Enabled:
                return state == 2;
            case ScenarioStep::PromptState::Disabled:
                return state == 1;
            case ScenarioStep::PromptState::Hidden:
                return state == 0;
            }
            return false;
        }
        case Seen::Item:
            // The exact number is wanted; holding more than that does not count.
            return simPlayerItemCount(simHashName(step.name.c_str())) == step.count;
        case Seen::Cash:
            return simPlayerCashCents() == step.count;
        }
        return false;
    }

    // Gathers the texts afresh at each call, so an expectation that waits reads the whole log
    // again for every frame it plays. The default stands for Did, as holds() and mismatch() call
    // this for the six text kinds only.
    std::vector<std::string> texts(ScenarioStep::Seen seen) const {
        switch (seen) {
        case ScenarioStep::Seen::Log:
            return readLines(options_.logPath);
        case ScenarioStep::Seen::Help:
            return shown(simShownHelp);
        case ScenarioStep::Seen::Message:
            return shown(simShownMessage);
        case ScenarioStep::Seen::Feed:
            return shown(simShownFeed);
        case ScenarioStep::Seen::SeenLine:
            return seenLines();
        default:
            return playerRecord();
        }
    }

    // What was expected and what was there, for a failed expectation.
    std::string mismatch(const ScenarioStep& step) {
        const std::string within =
            step.withinMs != 0 ? " within " + std::to_string(step.withinMs) + " ms" : std::string();
        using Seen = ScenarioStep::Seen;
        // This table and the next are indexed by the value of Seen, so their order must follow the
        // enum's first six members. A kind of text added there needs an entry in both.
        static const char* const textNames[] = {"a log line",
                                                "a help text",
                                                "a message",
                                                "a feed line",
                                                "a record of what the player did",
                                                "a line of what the player saw"};
        static const char* const noneNames[] = {"the log is empty",           "no help text was shown",
                                                "no message was shown",       "nothing was shown in the feed",
                                                "the player did nothing yet", "the player saw nothing yet"};
        const auto which = static_cast<std::size_t>(step.seen);
        switch (step.seen) {
        case Seen::Log:
        case Seen::Help:
        case Seen::Message:
        case Seen::Feed:
        case Seen::Did:
        case Seen::SeenLine: {
            const std::vector<std::string> seen = texts(step.seen);
            const std::string wanted = std::string(textNames[which]) + " with \"" + step.text + "\"";
            // A negated expectation fails only when a match exists, and no frame has been played
            // since holds() found it, so firstWith has one to give. Cutting two characters drops
            // the "a ", which gives "expected no log line with ...".
            if (step.negated)
                return "expected no " + wanted.substr(2) + ", but there is:\n    " +
                       *firstWith(seen, step.text);
            if (seen.empty()) return "expected " + wanted + within + ", but " + noneNames[which];
            return "expected " + wanted + within +
                   "; the last ones are:" + lastOf(seen, step.seen == Seen::Log ? 5 : 3);
        }
        case Seen::Prompt: {
            // In the order of PromptState, whose value is the index.
            static const char* const states[] = {"shown", "enabled", "disabled", "hidden"};
            const std::string screen = simPromptsOnScreen();
            return "expected the prompt \"" + step.text + "\" " + states[static_cast<int>(step.prompt)] +
                   within + "; on screen: " + (screen.empty() ? "no prompts" : screen);
        }
        case Seen::Item:
            return "expected the player to hold " + std::to_string(step.count) + " " + step.name +
                   ", they hold " + std::to_string(simPlayerItemCount(simHashName(step.name.c_str())));
        case Seen::Cash:
            return "expected the player to have " + dollars(step.count) + within + ", they have " +
                   dollars(simPlayerCashCents());
        }
        return "expected something this runner does not know";
    }

    // The test comes before any frame, so what already holds passes without moving the game. With
    // no time given, the end is now and a miss fails at once. Otherwise it is tested again after
    // each frame until it holds or the time is up. A negated one passes the first moment the text
    // is absent; it does not watch for the rest of the time.
    bool expect(const ScenarioStep& step) {
        const std::uint32_t end = simClockMs() + step.withinMs;
        while (!holds(step)) {
            if (static_cast<std::int32_t>(end - simClockMs()) <= 0) return fail(&step, mismatch(step));
            if (!frame(&step)) return false;
        }
        return true;
    }

    // References, not copies: the caller's scenario and options must outlive the Run.
    const Scenario& scenario_;
    const ScenarioRunOptions& options_;
    const std::uint32_t startFrame_;
    const std::uint32_t startMs_;
    ScenarioOutcome outcome_;
};

} // namespace

ScenarioOutcome runScenario(const Scenario& scenario, const ScenarioRunOptions& options) {
    // The Run is a temporary that lives until play() has returned its outcome by value, so the
    // references it holds stay valid throughout.
    return Run(scenario, options).play();
}

} // namespace sim
