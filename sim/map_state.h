// The game map: named zones, the blips the player sees on it, and the scenario points scripts
// place in the world.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

class Game;

// Zone type 10: inside a town (within townRadius of its centre) the town's zone, elsewhere the
// district whose centre is nearest in the plane. Zone ids are the game's hashes of the names.
constexpr float townRadius = 250.0f;
const char* zoneNameAt(const Position& p);
std::uint32_t zoneAt(const Position& p);

// Where the map shows a blip on an entity: false once the entity no longer exists.
bool entityBlipPosition(Game& game, std::int32_t entity, Position& out);

struct MapState {
    struct Blip {
        std::int32_t handle = 0;
        std::uint32_t style = 0;
        Position position;       // where it was placed; for a blip on an entity, that entity's position
        std::int32_t entity = 0; // the entity it follows; 0 for a blip at a fixed position
        std::uint32_t sprite = 0;
        std::uint64_t nameString = 0; // host string the name was set from; 0 = unnamed
        std::string name;             // as the map shows it: read again every presented frame
        std::uint32_t createdFrame = 0;
    };
    std::map<std::int32_t, Blip> blips;
    std::int32_t nextBlip = 0x00040001;
    std::size_t blipsCreated = 0;
    std::size_t blipsRemoved = 0;

    struct ScenarioPoint {
        std::int32_t handle = 0;
        std::uint32_t type = 0; // scenario type hash
        Position position;
        float heading = 0.0f;
    };
    std::map<std::int32_t, ScenarioPoint> scenarioPoints;
    std::int32_t nextScenarioPoint = 0x00003001;
    std::vector<ScenarioPoint> removedScenarioPoints;

    // Scenario blocking areas: the script's own and those of the game's other scripts (a scenario
    // can place one). The game's removal of every area (0xD37401D78A929A49) undoes them all; a
    // script is meant to remove only its own, by handle. Removed ones stay listed until trimmed.
    struct BlockingArea {
        std::int32_t handle = 0;
        Position from, to;
        std::int32_t a = 0, b = 0;
        bool otherScript = false;
        bool removed = false;
    };
    std::map<std::int32_t, BlockingArea> blockingAreas;
    std::int32_t nextBlockingArea = 0x00007001;
    std::size_t everyAreaRemovals = 0; // calls of 0xD37401D78A929A49
    bool refuseBlockingAreas = false;  // the game makes none and answers 0
    const BlockingArea* liveBlockingArea(std::int32_t handle) const;
    // The script's areas, removed ones too, in creation order.
    std::vector<const BlockingArea*> scriptBlockingAreas() const;

    const Blip* blip(std::int32_t handle) const;
    // Blips within `tolerance` metres (in the plane) of p.
    std::vector<const Blip*> blipsNear(const Position& p, float tolerance = 0.05f) const;
    std::vector<const Blip*> blipsOnEntity(std::int32_t entity) const;
    const ScenarioPoint* scenarioPoint(std::int32_t handle) const;
};

} // namespace sim
