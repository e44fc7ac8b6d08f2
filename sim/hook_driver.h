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

// The player's ped: exactly at a position, or stood on the terrain at x, y (headings in degrees).
SIM_DRIVER_API void simPlacePlayer(float x, float y, float z, float heading);
SIM_DRIVER_API void simPlacePlayerOnGround(float x, float y, float heading);
// Writes the player's position to xyz[0..2].
SIM_DRIVER_API void simPlayerPosition(float* xyz);

// The game's name hash (what the plug-in gets for a name from the host).
SIM_DRIVER_API std::uint32_t simHashName(const char* name);
// A host event of another script, readable by the plug-in in its next frame: its type hash and
// the first two integers of its data (for a script event: the event name hash and a value).
SIM_DRIVER_API void simInjectEvent(std::uint32_t type, std::uint32_t first, std::uint32_t second);

// What the player was shown so far: message lines, help messages and feed notifications.
enum SimShownKind { simShownMessage = 0, simShownHelp = 1, simShownFeed = 2 };
SIM_DRIVER_API int simShownCount(int kind);
// The text of one of them, or null when out of range; valid until the next call into the driver.
SIM_DRIVER_API const char* simShown(int kind, int index);
// How many of an item (by item hash) the player holds.
SIM_DRIVER_API std::int32_t simPlayerItemCount(std::uint32_t itemHash);
// The player holds that many of the item, as from earlier play (no feed, no inventory record).
SIM_DRIVER_API void simSetPlayerItemCount(std::uint32_t itemHash, std::int32_t count);

// The player's cash, in cents.
SIM_DRIVER_API std::int32_t simPlayerCashCents();
SIM_DRIVER_API void simSetPlayerCashCents(std::int32_t cents);
// The pan of the standing station in the player's hand, or put down where it is: 0 when there
// is no station pan.
SIM_DRIVER_API int simPlayerTakeStationPan();
SIM_DRIVER_API int simPlayerPutPanDown();

// The player's hands: a weapon drawn (0 for the cattleman revolver) or put away (which also ends
// any aim); aiming (at an entity, or at nothing with 0; aiming 0 stops); a locked-on target (0 none).
SIM_DRIVER_API void simPlayerDrawWeapon(std::uint32_t weaponHash);
SIM_DRIVER_API void simPlayerHolster();
SIM_DRIVER_API void simPlayerAim(int aiming, std::int32_t entity);
SIM_DRIVER_API void simPlayerTarget(std::int32_t entity);
// The view's heading relative to the player (degrees), as the game reports it.
SIM_DRIVER_API void simSetCameraHeading(float degrees);
// The player strikes or shoots a ped: its health left (0: dead, or no such ped). A ped still able
// to turns on the player.
SIM_DRIVER_API std::int32_t simPlayerHitPed(std::int32_t ped, std::int32_t damage);
// The player loots a dead or wounded ped within reach: 1 when looted (once per ped).
SIM_DRIVER_API int simPlayerLootPed(std::int32_t ped);

// Peds the script holds (spawned, not released, still in the world; the player not counted), in
// order of creation.
SIM_DRIVER_API int simScriptPedCount();
SIM_DRIVER_API std::int32_t simScriptPed(int index);
// Writes a ped's position to xyz[0..2]; 0 when there is no such entity.
SIM_DRIVER_API int simPedPosition(std::int32_t ped, float* xyz);
SIM_DRIVER_API std::int32_t simPedHealth(std::int32_t ped);
// An integer decorator of an entity, 0 when never written.
SIM_DRIVER_API std::int32_t simDecorator(std::int32_t entity, const char* name);
// Peds the script has released so far, and groups it created that still stand.
SIM_DRIVER_API int simReleasedPedCount();
SIM_DRIVER_API int simLiveGroupCount();

SIM_DRIVER_API int simScriptRegistered();
SIM_DRIVER_API int simScriptFinished();

SIM_DRIVER_API int simViolationCount();
// The text of one violation, or null when index is out of range; valid until the next call that
// drives the game.
SIM_DRIVER_API const char* simViolation(int index);
// Writes the last host calls of the trace to stdout.
SIM_DRIVER_API void simPrintTrace(int lastCount);
