// A whole data folder, as start-up reads it: Settings.ini and the five data files together.
// Start-up in the simulated game either completes or stops with its notice; nothing crashes,
// nothing leaves scriptMain, and the frames after it go on.
//
// Input: the six files in the order start-up reads them, separated by NUL bytes. A file left
// out at the end, or given as the one byte \x01, is missing from the folder.
#include "fuzz_support.h"
#include "memory_log_file.h"

#include "plugin/process_objects.h"
#include "plugin/script_main.h"
#include "sim/game.h"
#include "sim/screen_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::array<const char*, 6> fileNames = {"Settings.ini",     "Lang.dat",
                                                  "GeneralMeta.dat",  "GoldStandLocations.dat",
                                                  "RewardsTable.dat", "TutorialFlags.dat"};
constexpr std::size_t firstRequired = 1, endRequired = 5; // the four data files start-up needs
constexpr std::size_t tutorialFlags = 5;

constexpr const char* failureNotice = "Failed to load Rillstone, please check the logs for more info.";
constexpr std::string_view completed = "initialization completed, took: ";
constexpr std::string_view startUpFailed = "start-up failed: ";
// Start-up takes seven 100 ms yields and the frames between; then a few frames of play. The
// script runs straight on the fuzzer's stack (no script thread), and its log stays in memory.
constexpr std::uint32_t runMs = 800;

std::array<std::optional<std::string_view>, fileNames.size()> splitFolder(std::string_view input) {
    std::array<std::optional<std::string_view>, fileNames.size()> files;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::size_t end = input.find('\0');
        const std::string_view part = input.substr(0, end);
        if (part != "\x01") files[k] = part;
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return files;
}

bool loads(std::string_view content) {
    for (const std::string_view line : fuzz::referenceLines(content)) {
        if (line.empty() || line.front() == '/' || line.front() == ';') continue;
        if (!fuzz::referenceSplit(line)) return false;
    }
    return true;
}

// The plug-in's own entry, with the script entry watched: anything thrown out of scriptMain
// would end the game's process.
void watchedScriptMain() {
    try {
        rs::scriptMain();
    } catch (const sim::ScriptTerminated&) {
        throw; // the game tearing the script down
    } catch (const std::exception& error) {
        fuzz::fail(std::string("exception escaped scriptMain: ") + error.what());
    } catch (...) {
        fuzz::fail("exception escaped scriptMain");
    }
}

bool watchedEntry(HookInstance instance, std::uint32_t reason) {
    if (reason == 1) {
        scriptRegister(instance, watchedScriptMain);
        keyboardHandlerRegister(rs::keyboardCallback);
    }
    return true;
}

bool isDocumentedError(std::string_view text) {
    return text == "invalid stoi argument" || text == "stoi argument out of range" ||
           text == "invalid stof argument" || text == "stof argument out of range";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::GameFolder& folder = fuzz::GameFolder::get();
    const fuzz::GameFolder::Inside inside;
    const auto files = splitFolder(std::string_view(reinterpret_cast<const char*>(data), size));
    bool requiredLoad = true;
    // What the folder holds from the input before: a mutation mostly changes one file, and the
    // plug-in writes none but TutorialFlags.dat, which is always written anew.
    static std::array<std::optional<std::string>, fileNames.size()> inFolder;
    static std::array<bool, fileNames.size()> known{};
    for (std::size_t k = 0; k < fileNames.size(); ++k) {
        const bool same = known[k] && k != tutorialFlags && inFolder[k].has_value() == files[k].has_value() &&
                          (!files[k] || *inFolder[k] == *files[k]);
        if (!same) {
            if (files[k])
                folder.write(fileNames[k], *files[k]);
            else
                folder.remove(fileNames[k]);
            inFolder[k] = files[k] ? std::optional<std::string>(*files[k]) : std::nullopt;
            known[k] = true;
        }
        if (k >= firstRequired && k < endRequired)
            requiredLoad = requiredLoad && files[k] && loads(*files[k]);
    }

    rs::resetProcess();
    std::string failure;
    {
        sim::GameOptions options;
        options.traceLimit = 0;
        sim::Game game(options);
        game.attach(watchedEntry);
        game.runScriptDirect(runMs);
        FUZZ_CHECK(game.violations().empty(), "protocol violation: " + game.violations().front());

        const auto messages = fuzz::memoryLogMessages();
        bool done = false;
        for (const std::string& m : messages) {
            if (m.rfind(completed, 0) == 0) done = true;
            if (m.rfind(startUpFailed, 0) == 0) failure = m.substr(startUpFailed.size());
        }
        bool noticeShown = false;
        for (const auto& shown : game.state<sim::Screen>().messages)
            if (shown.text == failureNotice) noticeShown = true;

        FUZZ_CHECK(done != game.scriptFinished(),
                   "start-up completed and the script keeps running, or neither");
        FUZZ_CHECK(done != noticeShown, "start-up completed, or failed with its notice");
        if (!requiredLoad) FUZZ_CHECK(!done, "start-up completed without the four data files it needs");
        // With all four readable, only a number the activity reads at start-up may stop it.
        if (requiredLoad && !done)
            FUZZ_CHECK(isDocumentedError(failure),
                       "start-up failed with the data files readable: " + fuzz::escape(failure));
    }
    rs::resetProcess();
    return 0;
}
