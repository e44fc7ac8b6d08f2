/*
 * Holds the spots where a gold stand can be placed, starting from a built-in table that callers
 * can extend. Each spot becomes a record that the registry in stationObjects() owns; the id index
 * and the lists hold plain pointers to the same records. Building replaces the whole registry, so
 * spots registered before it are dropped and pointers to them dangle. The lookups accept a
 * registry that was not built yet and answer with null or an empty list.
 */
#include "station/gold_stand_locations.h"

#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/map.h"

namespace rs {

namespace {

constexpr std::uint32_t spotBlipStyle = 0xB04092F8;
constexpr std::int32_t zoneTypeDistrict = 10;

// The table rows are brace-initialised by position, so the fields must keep this order.
struct BuiltInSpot {
    Position stand;
    float heading;
    Position bucket;
};

// Numbered 1 to 14 in this order.
const BuiltInSpot builtInSpots[] = {
    {{-1953.83f, 606.274f, 115.367f}, 90.0f, {-1958.1f, 607.196f, 114.411f}},
    {{-417.302f, 58.4892f, 41.7972f}, 180.0f, {-419.855f, 58.9458f, 40.6622f}},
    {{-700.536f, -784.574f, 41.8753f}, 90.0f, {-702.68f, -787.588f, 40.9277f}},
    {{-1965.74f, -1107.14f, 74.9902f}, 180.0f, {-1964.79f, -1110.95f, 74.0257f}},
    {{-2599.17f, -1481.75f, 145.978f}, 270.0f, {-2602.21f, -1482.54f, 144.951f}},
    {{-5971.69f, -3791.47f, -29.9131f}, 90.0f, {-5974.59f, -3793.3f, -30.9875f}},
    {{2494.49f, 1814.74f, 86.0555f}, 270.0f, {2492.02f, 1813.93f, 85.0631f}},
    {{1334.84f, 623.045f, 87.2585f}, 180.0f, {1337.84f, 620.904f, 86.1596f}},
    {{1559.31f, 1373.28f, 146.189f}, 90.0f, {1562.67f, 1374.29f, 145.062f}},
    {{-56.547f, 1576.23f, 113.141f}, 180.0f, {-54.8905f, 1579.09f, 112.124f}},
    {{1201.0f, -560.634f, 68.9005f}, 270.0f, {1203.68f, -560.01f, 68.4699f}},
    {{2355.81f, -205.396f, 41.8267f}, 0.0f, {2359.93f, -206.002f, 41.3553f}},
    {{483.894f, -719.395f, 41.7643f}, 90.0f, {487.482f, -717.371f, 40.9896f}},
    {{925.632f, -2106.58f, 41.1294f}, 0.0f, {925.667f, -2102.65f, 40.9132f}},
};

} // namespace

// The handle is taken by reference so that the caller's own copy ends at 0, which makes a second
// call do nothing.
void removeBlipHandle(std::int32_t& blip) {
    if (blip == 0) return;
    if (ops::blipExists(blip)) ops::removeBlip(&blip);
    // A handle the host no longer knows names nothing: keeping it would keep the blip from ever
    // being created again (a blip on an object goes when the object goes).
    blip = 0;
}

void GoldStandLocation::addBlip() {
    // Goes first because the assignment below overwrites the only handle this record keeps.
    removeBlip();
    blip = ops::createBlipAt(spotBlipStyle, standPosition);
    ops::setBlipSprite(blip, hashName("blip_bath_house"), 0);
    // The host keeps reading the name through the pointer: the Lang.dat entry outlives the blip.
    const std::string& name = langFile().getString("blips.rillstone");
    ops::setBlipName(blip, literalString(name.c_str()));
}

std::unique_ptr<GoldStandLocation> makeGoldStandLocation(std::int32_t id, const Position& standPosition,
                                                         float heading, const Position& bucketPosition) {
    auto record = std::make_unique<GoldStandLocation>();
    record->id = id;
    record->standPosition = standPosition;
    record->heading = heading;
    record->bucketPosition = bucketPosition;
    record->blip = 0;
    // Looked up once, from the stand and not the bucket; changing standPosition later leaves the
    // zone as it was.
    record->zone = ops::mapZoneAt(standPosition, zoneTypeDistrict);
    return record;
}

// Registering an id twice frees nothing: the older record stays owned in records_, so pointers to
// it remain valid. Adding A as 1, B as 2 and then C as 2 leaves ids_ at 1, 2, 2, recordsOfIds_ at
// A, C, C, and one entry each for A and C in recordsInIdOrder_.
void GoldStandLocations::add(std::unique_ptr<GoldStandLocation> record) {
    if (!record) return;
    const std::int32_t id = record->id;
    // Taken before the move below, which leaves record null.
    GoldStandLocation* current = record.get();
    byId_[id] = current;
    records_.push_back(std::move(record));
    ids_.push_back(id);
    recordsOfIds_.push_back(current);
    // An id registered again finds the new record wherever it is listed.
    for (std::size_t k = 0; k < ids_.size(); ++k)
        if (ids_[k] == id) recordsOfIds_[k] = current;
    // Rebuilt from the index so that a replaced record drops out. A loop over this list must not
    // register spots, as its iterators would be invalidated.
    recordsInIdOrder_.clear();
    for (const auto& [spotId, spot] : byId_)
        recordsInIdOrder_.push_back(spot);
}

GoldStandLocation* GoldStandLocations::find(std::int32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void buildGoldStandLocations() {
    stationObjects().goldStandLocations = std::make_unique<GoldStandLocations>();
    std::int32_t id = 1;
    // Ids follow the row order, so inserting or moving a row renumbers the spots after it.
    for (const BuiltInSpot& spot : builtInSpots)
        registerGoldStandLocation(makeGoldStandLocation(id++, spot.stand, spot.heading, spot.bucket));
}

void registerGoldStandLocation(std::unique_ptr<GoldStandLocation> record) {
    if (!record) return;
    auto& registry = stationObjects().goldStandLocations;
    // Lets a spot be registered before the table is built, though a later build discards it.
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
        // The comparison is strict: with distances 40, 12 and 12 the second record wins. Nothing
        // at 999999 or beyond is found.
        const float d = distanceBetweenPositions(position, record->standPosition);
        if (d < bestDistance) {
            best = record;
            bestDistance = d;
        }
    }
    return best;
}

const std::vector<std::int32_t>& goldStandLocationIds() {
    // Gives the returned reference something lasting to refer to when there is no registry.
    static const std::vector<std::int32_t> none;
    const auto& registry = stationObjects().goldStandLocations;
    return registry ? registry->ids() : none;
}

// Runs parallel to goldStandLocationIds(): entry k here is the current record of id k there,
// repeated ids included.
const std::vector<GoldStandLocation*>& goldStandLocationsOfIds() {
    static const std::vector<GoldStandLocation*> none;
    const auto& registry = stationObjects().goldStandLocations;
    return registry ? registry->recordsOfIds() : none;
}

} // namespace rs
