#include "plugin/script_main.h"

#include "activity/rillstone_manager.h"
#include "core/log_file.h"
#include "core/named_timer.h"
#include "data/data_files.h"
#include "data/settings.h"
#include "facade/text.h"
#include "host/ops/decorators.h"
#include "host/ops/player.h"
#include "plugin/build_objects.h"
#include "plugin/dev_tools.h"
#include "plugin/process_objects.h"
#include "speech/playables.h"

#include <exception>
#include <string>

namespace rs {

namespace {

constexpr std::uint32_t keyF2 = 113;
constexpr const char* startUpFailedNotice = "Failed to load Rillstone, please check the logs for more info.";

std::int32_t readPlayerPed() {
    return ops::playerCharacter();
}

std::string fatalNotice(const std::exception& error) {
    std::string text = "Fatal: ";
    text += error.what();
    text += ", check the logs for more info.";
    return text;
}

void report(const std::string& notice) {
    LogFile::write("Something wrong happened");
    LogFile::write(notice);
    showMessage(notice);
}

// An error outside the guarded block (a non-numeric "DevTools" read every frame) is reported
// like a guarded one, but only when its text changes, so screen and log are not flooded.
void reportUnguardedError(const std::exception& error) {
    std::string notice = fatalNotice(error);
    std::string& lastShown = processObjects().lastUnguardedError;
    if (notice == lastShown) return;
    report(notice);
    lastShown = std::move(notice);
}

} // namespace

bool startUp() {
    NamedTimer startUpTimer;
    process().playerPed = readPlayerPed();
    LogFile::clear();
    LogFile::write("Rillstone - 1.0.0\n"
                   "if you want to report an issue, please attach this file's contents.\n" +
                   std::string(75, '='));
    processObjects().settings->load(dataFilePath("Settings.ini"), {{"DevTools", "0"}, {"BlipsMode", "1"}});
    scriptWait(100);
    if (!loadDataFiles()) return false;
    scriptWait(100);
    ops::registerDecorator("SH_Rillstone_loot_item", 3);
    ops::registerDecorator("SH_Rillstone_loot_money", 3);
    createActivityObjects();
    LogFile::write("initialization completed, took: " + std::to_string(startUpTimer.elapsedMs()) + "ms");
    return true;
}

void runFrame() {
    ProcessObjects& p = processObjects();
    p.playerPed = readPlayerPed();
    p.frameTexts.beginFrame();
    try {
        advancePlayables();
        flushHelpText();
        if (p.manager) p.manager->update();
    } catch (const std::exception& error) {
        report(fatalNotice(error));
    }
    // Guarded apart, so that a fault in the developer frame cannot keep F2 from switching it off.
    try {
        if (p.devToolsEnabled) devToolsFrame();
    } catch (const std::exception& error) {
        reportUnguardedError(error);
    }
    try {
        if (p.settings->getBool("DevTools") && p.keyboard.wasReleased(keyF2, true)) toggleDevTools();
    } catch (const std::exception& error) {
        reportUnguardedError(error);
    }
    scriptWait(0);
}

void scriptMain() {
    // Nothing may leave the script entry: in the game an escaping exception ends the process.
    bool started = false;
    try {
        started = startUp();
    } catch (const std::exception& error) {
        LogFile::write(std::string("start-up failed: ") + error.what());
    } catch (...) {
        LogFile::write("start-up failed");
    }
    if (!started) {
        try {
            showMessage(startUpFailedNotice);
        } catch (...) {
        }
        return;
    }
    try {
        for (;;)
            runFrame();
    } catch (...) {
        // Only the host tearing the script down gets here.
    }
}

void keyboardCallback(HookDword key, unsigned short repeats, unsigned char scanCode, int extended,
                      int altHeld, int wasDownBefore, int isUpNow) {
    process().keyboard.onKey(static_cast<std::uint32_t>(key), repeats, scanCode, extended, altHeld,
                             wasDownBefore, isUpNow);
}

bool libraryEntry(HookInstance instance, std::uint32_t reason) {
    if (reason == 1) {
        scriptRegister(instance, scriptMain);
        keyboardHandlerRegister(keyboardCallback);
    } else if (reason == 0) {
        scriptUnregister(instance);
        keyboardHandlerUnregister(keyboardCallback);
    }
    return true;
}

} // namespace rs
