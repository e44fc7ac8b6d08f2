// Driver calls a scenario runner needs beyond playing: the game's random seed, the record of what
// the player saw, and the prompts on screen as a list, to say what was there when an expectation
// fails.
#pragma once

#include "sim/hook_driver.h"

#include <cstdint>

// Restarts the game's random numbers from a seed: the same seed plays the same session.
SIM_DRIVER_API void simSeedRandom(std::uint64_t seed);

// The prompts on screen in the last presented frame, as "label (enabled), label (disabled)";
// empty when there are none. Valid until the next call into the driver.
SIM_DRIVER_API const char* simPromptsOnScreen();

// Notes what the last presented frame showed in the record of what the player saw (read with
// simSeenLine, sim/autopilot_driver.h); called once before the first frame, then after each.
SIM_DRIVER_API void simSeenObserve();

// Another script of the game: a campfire on the ground at x, y whose Sleep prompts the game shows
// in its own group, titled "SLEEP", while the player is within 3 m (sim/campfire.h).
SIM_DRIVER_API void simPlaceCampfire(float x, float y);

// The player is knocked down and lies limp for `ms` (the only time 0x47E4E977581C5B55 is true).
SIM_DRIVER_API void simKnockDownPlayer(std::uint32_t ms);

// Another script's scenario blocking area, the box from x, y, z to SIZE further on every axis.
// Returns its handle.
SIM_DRIVER_API std::int32_t simAddOtherScriptsBlockingArea(float x, float y, float z, float size);
