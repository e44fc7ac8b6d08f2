// The fixed spots where a gold stand station can be built, and their map blips.
#pragma once

#include "data/gold_stand_spots.h"
#include "host/position.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace rs {

// Removes a blip the host still knows and clears the handle.
void removeBlipHandle(std::int32_t& blip);

struct GoldStandLocation {
    std::int32_t id = 0;
    std::int32_t zone = 0; // host map zone (type 10) of standPosition
    Position standPosition;
    float heading = 0.0f;
    Position bucketPosition;
    std::int32_t blip = 0;

    // Replaces any blip the spot has.
    void addBlip();
    // Inline: the blip walk calls it for every spot without a blip, every frame a station stands.
    void removeBlip() {
        if (blip != 0) removeBlipHandle(blip);
    }
};

// Builds a record; asks the host for the zone of the stand position.
std::unique_ptr<GoldStandLocation> makeGoldStandLocation(std::int32_t id, const Position& standPosition,
                                                         float heading, const Position& bucketPosition);

// The process-wide registry. Records are never freed while it lives, so pointers handed out
// stay valid even when an id is registered again.
class GoldStandLocations {
  public:
    void add(std::unique_ptr<GoldStandLocation> record);
    GoldStandLocation* find(std::int32_t id) const;
    const std::map<std::int32_t, GoldStandLocation*>& byId() const { return byId_; }
    const std::vector<std::int32_t>& ids() const { return ids_; }
    // The record each of ids() finds, in the same order: what a walk over the spots every frame
    // reads without a look-up per spot.
    const std::vector<GoldStandLocation*>& recordsOfIds() const { return recordsOfIds_; }
    // byId()'s records in its order, one per id: the nearest-spot walk every frame reads them.
    const std::vector<GoldStandLocation*>& recordsInIdOrder() const { return recordsInIdOrder_; }

  private:
    std::vector<std::unique_ptr<GoldStandLocation>> records_;
    std::map<std::int32_t, GoldStandLocation*> byId_;
    std::vector<std::int32_t> ids_;
    std::vector<GoldStandLocation*> recordsOfIds_;
    std::vector<GoldStandLocation*> recordsInIdOrder_;
};

// The station floor's share of the process-wide objects: the registry of spots.
struct StationObjects {
    std::unique_ptr<GoldStandLocations> goldStandLocations;
};

// Defined by the top, which holds the one instance.
StationObjects& stationObjects();

// Creates the registry with the spots of GoldStandLocations.dat (the fourteen built-in ones while
// it is not loaded), in id order.
void buildGoldStandLocations();
void buildGoldStandLocations(const std::vector<GoldStandSpot>& spots);
// A null record is ignored; an id already present is replaced and listed once more.
void registerGoldStandLocation(std::unique_ptr<GoldStandLocation> record);
GoldStandLocation* findGoldStandLocation(std::int32_t id);
// Nearest by three-dimensional distance; ties go to the lower id; none beyond 999999.0.
GoldStandLocation* nearestGoldStandLocation(const Position& position);
const std::vector<std::int32_t>& goldStandLocationIds();
// What findGoldStandLocation gives for each of goldStandLocationIds(), in that order.
const std::vector<GoldStandLocation*>& goldStandLocationsOfIds();

} // namespace rs
