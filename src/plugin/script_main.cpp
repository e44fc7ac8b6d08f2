#include "plugin/script_main.h"

#include "activity/rillstone_manager.h"
#include "core/log_file.h"
#include "core/named_timer.h"
#include "core/platform.h"
#include "data/settings.h"
#include "facade/text.h"
#include "host/ops/decorators.h"
#include "host/ops/player.h"
#include "plugin/build_objects.h"
#include "plugin/dev_tools.h"
#include "plugin/frame_cost.h"
#include "plugin/load_data.h"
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

} // namespace

bool startUp() {
    NamedTimer startUpTimer;
    process().playerPed = readPlayerPed();
    LogFile::clear();
    LogFile::write("Rillstone - 1.0.0\n"
                   "if you want to report an issue, please attach this file's contents.\n" +
                   std::string(75, '='));
    if (!loadData()) return false;
    ops::registerDecorator("SH_Rillstone_loot_item", 3);
    ops::registerDecorator("SH_Rillstone_loot_money", 3);
    createActivityObjects();
    LogFile::write("initialization completed, took: " + std::to_string(startUpTimer.elapsedMs()) + "ms");
    return true;
}

void runFrame() {
    ProcessObjects& p = processObjects();
    // Timed only in the developer mode (frame_cost.h); the frame's own wait is the game's time.
    FrameCosts* costs = p.devToolsEnabled ? p.frameCosts.get() : nullptr;
    const std::uint64_t startCount = costs != nullptr ? platform::highResolutionCount() : 0;
    const std::uint32_t startCalls = host::callCount();
    p.playerPed = readPlayerPed();
    p.frameTexts.beginFrame();
    // A bad value in the data throws on every frame it is read: each report logs and shows a
    // text once and counts its repeats.
    try {
        advancePlayables();
        flushHelpText();
        if (p.manager) p.manager->update();
        p.frameErrors.noError();
    } catch (const std::exception& error) {
        p.frameErrors.report(fatalNotice(error));
    }
    // Guarded apart, so that a fault in the developer frame cannot keep F2 from switching it off.
    try {
        if (p.devToolsEnabled) devToolsFrame();
        p.devFrameErrors.noError();
    } catch (const std::exception& error) {
        p.devFrameErrors.report(fatalNotice(error));
    }
    try {
        if (p.settings->getBool("DevTools") && p.keyboard.wasReleased(keyF2, true)) toggleDevTools();
        p.devToggleErrors.noError();
    } catch (const std::exception& error) {
        p.devToggleErrors.report(fatalNotice(error));
    }
    if (costs != nullptr)
        costs->add(platform::highResolutionCount() - startCount, host::callCount() - startCalls);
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
