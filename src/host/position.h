#pragma once

// A world position (or direction) in the layout the host returns: each float in the low
// half of its own 8-byte slot.
struct Position {
    alignas(8) float x = 0.0f;
    alignas(8) float y = 0.0f;
    alignas(8) float z = 0.0f;
};
static_assert(sizeof(Position) == 24, "host returns positions as three 8-byte slots");
