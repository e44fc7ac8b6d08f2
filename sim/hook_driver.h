// A C interface to the simulated game for a driver in another module: the stand-in script hook
// DLL exports it so that runner.exe can create the game, load the plug-in and drive frames.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(RS_HOOK_IMPLEMENTATION)
#define SIM_DRIVER_API extern "C" __declspec(dllimport)
#else
#define SIM_DRIVER_API extern "C"
#endif

// Creates the one game (frame length in ms, 0 for the default; echoTrace prints every host call
// to stderr). Returns 0 when a game already exists.
SIM_DRIVER_API int simCreateGame(std::uint32_t frameMs, int echoTrace);
SIM_DRIVER_API void simDestroyGame();

SIM_DRIVER_API void simRunFrames(int count);
SIM_DRIVER_API void simRunFor(std::uint32_t ms);
SIM_DRIVER_API std::uint32_t simClockMs();
SIM_DRIVER_API std::uint32_t simFrameNumber();

// Keyboard events as the hook forwards them, on the caller's thread.
SIM_DRIVER_API void simKeyDown(std::uint32_t vk);
SIM_DRIVER_API void simKeyUp(std::uint32_t vk);
SIM_DRIVER_API void simTapKey(std::uint32_t vk);

SIM_DRIVER_API int simScriptRegistered();
SIM_DRIVER_API int simScriptFinished();

SIM_DRIVER_API int simViolationCount();
// The text of one violation, or null when index is out of range; valid until the next call that
// drives the game.
SIM_DRIVER_API const char* simViolation(int index);
// Writes the last host calls of the trace to stdout.
SIM_DRIVER_API void simPrintTrace(int lastCount);
