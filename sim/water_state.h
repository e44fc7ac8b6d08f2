// Water near the fourteen prospecting spots: past each spot runs a straight stretch of river,
// 80 m long, on the side away from the spot's bucket, its bank 3.5 to 6.5 m from the stand. Across
// it the bed slopes: a shelf `shelf` wide along each bank, rising to 0.06 deep (too shallow), then
// evenly down to `deepest` on the centre line. So each river has a band of the right depth
// (0.08..0.6) a little way in from each bank, too deep water in the middle, and dry land beyond
// the banks and everywhere else. Width and depth vary from spot to spot (n, the spot number):
//   half width 5.5 + 1.5 (n % 2) m, bank 3.5 + 1.5 (n % 3) m from the stand,
//   deepest 0.9 + 0.15 (n % 4) m.
// A round pool of the terrain (Terrain::addWater) is the water where it lies, over any river, so a
// test can stand the player in an exact depth.
#pragma once

#include "host/position.h"

#include <optional>
#include <vector>

namespace sim {

class Game;

struct River {
    int spot = 0;      // the spot's number: 1..14, or one a data folder gives
    Position from, to; // the centre line; z unused
    float halfWidth = 0.0f;
    float deepest = 0.0f;
    float shelf = 1.5f; // metres of shallows along each bank
};

struct Rivers {
    Rivers();

    // Halfway between too shallow and too deep.
    static constexpr float goodDepth = 0.34f;

    // The stand position and heading of spot n (1..14), as the game world has them.
    static Position spotStand(int spot);
    static float spotHeading(int spot);

    // The stand of spot n as this game has it: a spot placed by placeSpot, else the built-in one.
    std::optional<Position> standOf(int spot) const;

    float depthAt(float x, float y) const;
    // The nearest point (x, y; z 0) within `searchRadius` of `near` where a river is `depth`
    // deep, on the bank nearer to `near`; none when no river there is that deep.
    std::optional<Position> pointOfDepth(const Position& near, float depth,
                                         float searchRadius = 150.0f) const;
    std::optional<Position> goodWaterNear(const Position& near) const {
        return pointOfDepth(near, goodDepth);
    }

    std::vector<River> rivers;
    struct Placed {
        int spot = 0;
        Position stand;
    };
    std::vector<Placed> placed; // spots given by placeSpot, and those taken away (no stand)
    std::vector<int> removed;
};

// A spot where the plug-in's data folder puts one: a river past it as past the built-in spots,
// and the ground level at its stand, in place of the built-in spot of that number.
void placeSpot(Game& game, int spot, const Position& stand, float heading, const Position& bucket);
// No spot n: its river is gone (the player finds no water of good depth there).
void removeSpot(Game& game, int spot);

// Depth at a place: a pool of the terrain where one lies, otherwise the rivers.
float waterDepthAt(Game& game, float x, float y);

} // namespace sim
