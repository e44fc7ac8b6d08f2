#pragma once

#include "host/position.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace rs {

struct Town {
    std::int32_t districtKey = 0;
    Position centre;
    const char* name = "";
};

// The towns of the map, reachable by their district keys; gives the fleeing bandit leader its
// destination.
class WorldKnowledge {
  public:
    WorldKnowledge();

    // The town whose centre is nearest to q, within 9999 m; none when all are farther.
    const Town* nearestTown(const Position& q) const;
    const std::map<std::int32_t, const Town*>& townsByDistrict() const { return townsByDistrict_; }

  private:
    std::vector<std::unique_ptr<Town>> towns_;
    std::map<std::int32_t, const Town*> townsByDistrict_;
};

// The world floor's share of the process-wide objects.
struct WorldObjects {
    std::unique_ptr<WorldKnowledge> worldKnowledge;
};

// Defined by the top, which holds the one instance.
WorldObjects& worldObjects();

inline Position townCentre(const Town& town) {
    return town.centre;
}

} // namespace rs
