// The steady states of the activity whose frames are recorded and replayed, in table order.
#pragma once

namespace bench {

inline constexpr const char* steadyStateNames[] = {
    "far",               // far from every spot, no station
    "start_prompt",      // at a spot, the start prompt shown
    "station_waiting",   // a station standing, waiting for material
    "bucket_in_water",   // carrying the bucket, standing in water
    "pan_sweeping",      // sweeping the pan
    "find_shown",        // a find held up
    "robbery_countdown", // the robbery's countdown
    "getaway",           // the bandit leader's getaway
};

} // namespace bench
