/*
 * Compares the folder's spots with the built-in ones and edits the game's world only where the two
 * differ, removals first.
 */
#include "tools/world_spots.h"

#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/gold_stand_spots.h"
#include "sim/water_state.h"

#include <algorithm>

namespace tool {

void placeFolderSpots(sim::Game& game) {
    rs::DictDataFile file(rs::dataFilePath("GoldStandLocations.dat"));
    if (!file.load()) return;
    const rs::GoldStandSpots read = rs::readGoldStandSpots(file);
    // A single reported problem drops the whole list before the world is touched, so no partial
    // set is applied.
    if (!read.problems.empty()) return;
    const auto& builtIn = rs::builtInGoldStandSpots();
    // Matched by id alone: a built-in spot the folder merely redefines is not removed here.
    for (const rs::GoldStandSpot& spot : builtIn)
        if (std::none_of(read.spots.begin(), read.spots.end(),
                         [&](const rs::GoldStandSpot& s) { return s.id == spot.id; }))
            sim::removeSpot(game, spot.id);
    // Matched by sameSpot instead, so a built-in id whose entry no longer matches is placed again
    // with the folder's values.
    for (const rs::GoldStandSpot& spot : read.spots)
        if (std::none_of(builtIn.begin(), builtIn.end(),
                         [&](const rs::GoldStandSpot& s) { return rs::sameSpot(s, spot); }))
            sim::placeSpot(game, spot.id, spot.standPosition, spot.heading, spot.bucketPosition);
}

} // namespace tool
