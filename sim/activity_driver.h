// The driver interface for playing the activity as a player would (tests, an autopilot, runner.exe):
// walking, the water by the spots, the controls, what the player holds and does, the prompts on
// screen, and the world's interruptions (the bucket knocked out of hand, a blocked start).
#pragma once

#include "sim/hook_driver.h"

#include <cstdint>

// The player walks straight on at a speed (m/s) and heading (degrees), or towards x, y, stopping
// there. Walking pauses while the player performs a task sequence or a scenario.
SIM_DRIVER_API void simWalkPlayer(float speed, float heading);
SIM_DRIVER_API void simWalkPlayerTo(float x, float y, float speed);
SIM_DRIVER_API void simStopPlayer();
SIM_DRIVER_API int simPlayerWalking();

// The stand position of spot n (1..14, or one placed below) into xyz[0..2]; 0 for no such spot.
SIM_DRIVER_API int simSpotStand(int spot, float* xyz);
// A spot a data folder gives, as its seven numbers (stand x, y, z, heading, bucket x, y, z): a
// river past it and level ground at its stand, in place of the built-in spot of that number. And
// a spot the data folder removes: its river is gone. Before the first frame; 0 without a game.
SIM_DRIVER_API int simPlaceSpot(int spot, const float* values);
SIM_DRIVER_API int simRemoveSpot(int spot);
// Water depth at x, y, and the nearest point of good depth (0.34) to x, y into xy[0..1]; 0 when
// there is no river within 150 m.
SIM_DRIVER_API float simWaterDepthAt(float x, float y);
SIM_DRIVER_API int simGoodWaterNear(float x, float y, float* xy);

// The player's controls by input name ("INPUT_CONTEXT_X"): a press of one frame, a hold of ms
// (0: until released), a release.
SIM_DRIVER_API void simPressControl(const char* control);
SIM_DRIVER_API void simHoldControl(const char* control, std::uint32_t ms);
SIM_DRIVER_API void simReleaseControl(const char* control);

// Prompts on screen in the last presented frame, by label: 0 not shown, 1 shown disabled, 2 shown
// and enabled.
SIM_DRIVER_API int simPromptOnScreen(const char* label);

// What the player is doing: the current weapon hash (0x5C54EFD4 while the bucket is in hand), the
// scenario hash (0 none), the task sequence step (-1 none), and whether a find is held up.
SIM_DRIVER_API std::uint32_t simPlayerWeapon();
SIM_DRIVER_API std::uint32_t simPlayerScenario();
SIM_DRIVER_API std::int32_t simPlayerTaskProgress();
SIM_DRIVER_API int simPlayerHoldingFind();

// What the player did and saw happen in the world, in words ("the bucket is in hand", ...).
SIM_DRIVER_API int simPlayerRecordCount();
// One entry's text, or null out of range; valid until the next call into the driver.
SIM_DRIVER_API const char* simPlayerRecord(int index);
SIM_DRIVER_API std::uint32_t simPlayerRecordClockMs(int index);

// The bucket is knocked out of the player's hand (not put down): 0 when there was none.
SIM_DRIVER_API int simKnockBucketOutOfHand();
// The two host conditions that block starting the activity: a busy level (above 0 blocks) and a
// blocked player index.
SIM_DRIVER_API void simSetStartBlocks(std::int32_t busyLevel, int indexBlocked);
