// The autopilot and the record of what the player saw, for a driver in another module (runner.exe)
// as for the native tools and tests: start both once the game exists, then call simAutopilotStep
// before every frame.
#pragma once

#include "sim/hook_driver.h"

#include <cstdint>

// A player who plays from where the player stands (sim/autopilot.h), with the texts of a Lang.dat
// file (null or unreadable: the shipped texts), and the record of what the player saw from now
// on. Returns 0 without a game.
SIM_DRIVER_API int simAutopilotStart(std::uint32_t seed, int refills, const char* langFile);
// What the player does when bandits hold them up: 0 surrenders, 1 draws a revolver and fights;
// summon 1: the player calls them with the developer keys (F2 once the spots show, Z in the
// first batch), which needs "DevTools" 1. Call after simAutopilotStart; 0 without an autopilot.
SIM_DRIVER_API int simAutopilotRobbery(int choice, int summon);
// Hold-ups the player has met so far.
SIM_DRIVER_API int simAutopilotHoldUps();
// Notes what the last frame showed, then lets the player act. 1 while the session goes on, 0 once
// the player is done (or without an autopilot).
SIM_DRIVER_API int simAutopilotStep();
// The phase the player is in, in words.
SIM_DRIVER_API const char* simAutopilotPhase();
// Finds the player has held up so far.
SIM_DRIVER_API int simAutopilotFinds();

// What the player saw: "mm:ss.cc  text" lines; null out of range, valid until the next call into
// the driver.
SIM_DRIVER_API int simSeenLineCount();
SIM_DRIVER_API const char* simSeenLine(int index);
