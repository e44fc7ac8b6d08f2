#pragma once

#include "host/script_hook.h"

#include <cstdint>

namespace rs {

// Library entry: reason 1 attaches (registers the script and the keyboard callback), 0
// detaches; anything else does nothing. Always succeeds.
bool libraryEntry(HookInstance instance, std::uint32_t reason);

void scriptMain();
void keyboardCallback(HookDword key, unsigned short repeats, unsigned char scanCode, int extended,
                      int altHeld, int wasDownBefore, int isUpNow);

bool startUp();
void runFrame();

} // namespace rs
