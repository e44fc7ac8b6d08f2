/*
 * Switches the developer mode on or off, keeping the host's switch and devToolsEnabled in step;
 * while that flag is set, triggerTutorial() records no tutorial as seen.
 */
#include "core/dev_tools.h"

#include "core/process.h"
#include "facade/text.h"
#include "host/ops/devtools.h"

namespace rs {

void toggleDevTools() {
    ProcessState& p = process();
    if (p.devToolsEnabled) {
        showMessage("Debug tools OFF");
        ops::setDevModeSwitch(p.playerPed, 0);
        ops::devModeOff(5);
        p.devToolsEnabled = false;
    } else {
        showMessage("Debug tools ON");
        ops::setDevModeSwitch(p.playerPed, 1);
        p.devToolsEnabled = true;
    }
}

void devToolsFrame() {}

} // namespace rs
