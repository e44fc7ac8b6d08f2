// The simulated world made to fit a data folder: a river past every spot its
// GoldStandLocations.dat gives, none past a spot it removes.
#pragma once

namespace sim {
class Game;
}

namespace tool {

// Reads Rillstone/GoldStandLocations.dat of the current game folder; a file the plug-in would
// refuse changes nothing (the plug-in will not start with it).
void placeFolderSpots(sim::Game& game);

} // namespace tool
