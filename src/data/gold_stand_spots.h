// The prospecting spots: fourteen built in, changed by the "spot." lines of
// GoldStandLocations.dat. "spot.N=standX,standY,standZ,heading,bucketX,bucketY,bucketZ" sets
// spot N (replacing the built-in one or adding a new one), "spot.N=none" removes it.
#pragma once

#include "data/data_problem.h"
#include "host/position.h"

#include <cstdint>
#include <vector>

namespace rs {

class DictDataFile;

struct GoldStandSpot {
    std::int32_t id = 0;
    Position standPosition;
    float heading = 0.0f; // degrees, 0..360
    Position bucketPosition;
    int line = 0; // of GoldStandLocations.dat; 0 for a built-in spot
};

// The same spot at the same place (the line it came from aside).
bool sameSpot(const GoldStandSpot& a, const GoldStandSpot& b);

struct GoldStandSpots {
    std::vector<GoldStandSpot> spots; // in id order
    // Every spot line that does not hold a spot, in line order; then, when no spot is left, a
    // problem of the whole file. Start-up stops at the first.
    std::vector<DataProblem> problems;
    // Lines that change nothing (removing a spot there is not); start-up goes on.
    std::vector<DataProblem> notes;
};

const std::vector<GoldStandSpot>& builtInGoldStandSpots();

// The spots a loaded GoldStandLocations.dat gives. A file without spot lines gives the built-in ones.
GoldStandSpots readGoldStandSpots(const DictDataFile& file);

// The spots of the loaded GoldStandLocations.dat; the built-in ones while it is not loaded.
std::vector<GoldStandSpot> goldStandSpots();

} // namespace rs
