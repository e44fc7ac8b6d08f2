/*
 * Keeps the registry of spots, held through stationObjects(), and the map blips that mark them.
 * Building makes a fresh registry and passes each spot through makeGoldStandLocation() and
 * registerGoldStandLocation() into add(), which owns the record and refreshes the lists used for
 * walking. The free functions read that registry and give null or an empty list while there is
 * none.
 */
#include "activity/gold_stand_locations.h"

#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/gold_stand_spots.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/map.h"

namespace rs {

namespace {

constexpr std::uint32_t spotBlipStyle = 0xB04092F8;
constexpr std::int32_t zoneTypeDistrict = 10;

} // namespace

// Taking the handle by reference lets the caller's copy be cleared here, so a second call does
// nothing.
void removeBlipHandle(std::int32_t& blip) {
    if (blip == 0) return;
    if (ops::blipExists(blip)) ops::removeBlip(&blip);
    // A handle the host no longer knows names nothing: keeping it would keep the blip from ever
    // being created again (a blip on an object goes when the object goes).
    blip = 0;
}

void GoldStandLocation::addBlip() {
    removeBlip();
    blip = ops::createBlipAt(spotBlipStyle, standPosition);
    ops::setBlipSprite(blip, hashName("blip_bath_house"), 0);
    // The host keeps reading the name through the pointer: the Lang.dat entry outlives the blip.
    const std::string& name = langFile().getString("blips.rillstone");
    ops::setBlipName(blip, literalString(name.c_str()));
}

// The zone is looked up once, here; changing standPosition later does not update it.
std::unique_ptr<GoldStandLocation> makeGoldStandLocation(std::int32_t id, const Position& standPosition,
                                                         float heading, const Position& bucketPosition) {
    auto record = std::make_unique<GoldStandLocation>();
    record->id = id;
    record->standPosition = standPosition;
    record->heading = heading;
    record->bucketPosition = bucketPosition;
    record->blip = 0;
    record->zone = ops::mapZoneAt(standPosition, zoneTypeDistrict);
    return record;
}

void GoldStandLocations::add(std::unique_ptr<GoldStandLocation> record) {
    if (!record) return;
    // The id and the raw pointer are taken before the move below, which leaves record null.
    const std::int32_t id = record->id;
    GoldStandLocation* current = record.get();
    byId_[id] = current;
    records_.push_back(std::move(record));
    ids_.push_back(id);
    recordsOfIds_.push_back(current);
    // An id registered again finds the new record wherever it is listed.
    for (std::size_t k = 0; k < ids_.size(); ++k)
        if (ids_[k] == id) recordsOfIds_[k] = current;
    // Rebuilt from the map, which is sorted by id and holds one record per id: the example above
    // gives new, second.
    recordsInIdOrder_.clear();
    for (const auto& [spotId, spot] : byId_)
        recordsInIdOrder_.push_back(spot);
}

GoldStandLocation* GoldStandLocations::find(std::int32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void buildGoldStandLocations() {
    buildGoldStandLocations(goldStandSpots());
}

void buildGoldStandLocations(const std::vector<GoldStandSpot>& spots) {
    // Replacing the registry frees the records of the previous one, so pointers taken from it must
    // not be used after a rebuild.
    stationObjects().goldStandLocations = std::make_unique<GoldStandLocations>();
    for (const GoldStandSpot& spot : spots)
        registerGoldStandLocation(
            makeGoldStandLocation(spot.id, spot.standPosition, spot.heading, spot.bucketPosition));
}

void registerGoldStandLocation(std::unique_ptr<GoldStandLocation> record) {
    if (!record) return;
    // A reference to the owning pointer itself, so that a registry created here is stored for
    // later callers.
    auto& registry = stationObjects().goldStandLocations;
    if (!registry) registry = std::make_unique<GoldStandLocations>();
    registry->add(std::move(record));
}

GoldStandLocation* findGoldStandLocation(std::int32_t id) {
    const auto& registry = stationObjects().goldStandLocations;
    return registry ? registry->find(id) : nullptr;
}

GoldStandLocation* nearestGoldStandLocation(const Position& position) {
    const auto& registry = stationObjects().goldStandLocations;
    if (!registry) return nullptr;
    float bestDistance = 999999.0f;
    GoldStandLocation* best = nullptr;
    for (GoldStandLocation* record : registry->recordsInIdOrder()) {
        const float d = distanceBetweenPositions(position, record->standPosition);
        // The walk runs in ascending id order and the comparison is strict, so of two equally
        // distant spots the first one met is kept.
        if (d < bestDistance) {
            best = record;
            bestDistance = d;
        }
    }
    return best;
}

const std::vector<std::int32_t>& goldStandLocationIds() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::int32_t> none;
    const auto& registry = stationObjects().goldStandLocations;
    return registry ? registry->ids() : none;
}

const std::vector<GoldStandLocation*>& goldStandLocationsOfIds() {
    static const std::vector<GoldStandLocation*> none;
    const auto& registry = stationObjects().goldStandLocations;
    return registry ? registry->recordsOfIds() : none;
}

} // namespace rs
