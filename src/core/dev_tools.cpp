#include "core/dev_tools.h"

#include "core/process.h"
#include "facade/text.h"
#include "host/invoke.h"

namespace rs {

void toggleDevTools() {
    ProcessState& p = process();
    if (p.devToolsEnabled) {
        showMessage("Debug tools OFF");
        host::invoke(0xA5C38736C426FCB8, p.playerPed, 0);
        host::invoke(0x28A4BD2CEE236E19, 5);
        p.devToolsEnabled = false;
    } else {
        showMessage("Debug tools ON");
        host::invoke(0xA5C38736C426FCB8, p.playerPed, 1);
        p.devToolsEnabled = true;
    }
}

void devToolsFrame() {}

} // namespace rs
