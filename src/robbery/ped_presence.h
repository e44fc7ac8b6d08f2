// A ped the robbery can no longer count on: dead, or gone from the world (the game removed it,
// or it was never made). The game removes peds without killing them.
#pragma once

#include <cstdint>

namespace rs {

bool pedDeadOrGone(std::int32_t ped);

} // namespace rs
