// The simulated world's things: peds, objects and prop sets, the assets they are made of (models,
// animation dictionaries, prop sets), the ground and water, and what the plug-in did to them.
// Reach it with sim::entities(game), which also keeps the player's ped in step with CoreState.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Game;

inline constexpr std::uint32_t weaponUnarmed = 0xA2719263; // "WEAPON_UNARMED"

// Names the world knows, so that traces and failures can say "p_miningpan01x" instead of a hash.
struct KnownNames {
    KnownNames(); // the game's assets the activity uses
    void add(std::string_view name);
    const std::string* find(std::uint32_t hash) const;
    // The name when known, otherwise the hash in hex.
    std::string describe(std::uint32_t hash) const;

    std::map<std::uint32_t, std::string> byHash;
};

// How an asset answers requests: it loads some time after the first request, never loads, or the
// game does not have it at all.
struct AssetRule {
    enum class Kind { Loads, NeverLoads, Missing };
    Kind kind = Kind::Loads;
    std::uint32_t delayMs = 0;     // game time after the first request...
    std::uint32_t delayFrames = 2; // ...and at least this many frames
    // Prop sets only: game time from creation until the host reports the set finished loading.
    std::uint32_t readyDelayMs = 200;

    static AssetRule after(std::uint32_t ms, std::uint32_t frames = 0) {
        AssetRule r;
        r.delayMs = ms;
        r.delayFrames = frames;
        return r;
    }
    static AssetRule afterFrames(std::uint32_t frames) { return after(0, frames); }
    static AssetRule never() {
        AssetRule r;
        r.kind = Kind::NeverLoads;
        return r;
    }
    static AssetRule missing() {
        AssetRule r;
        r.kind = Kind::Missing;
        return r;
    }
};

enum class AssetKind { Model, AnimDictionary, Propset };

// Every asset is keyed by the hash of its name (animation dictionaries are named in calls, so
// the name is hashed here).
struct Assets {
    Assets(); // the known assets load after a couple of frames; anything else is missing

    struct Loading {
        bool requested = false;
        std::uint32_t requestedAtMs = 0;
        std::uint32_t requestedAtFrame = 0;
        int requests = 0;
    };

    void configure(AssetKind kind, std::string_view name, AssetRule rule);
    void configure(AssetKind kind, std::uint32_t hash, AssetRule rule);
    const AssetRule& rule(AssetKind kind, std::uint32_t hash) const;
    bool exists(AssetKind kind, std::uint32_t hash) const {
        return rule(kind, hash).kind != AssetRule::Kind::Missing;
    }
    // Records a request (the first one starts the loading clock).
    void request(const Game& game, AssetKind kind, std::uint32_t hash);
    bool loaded(const Game& game, AssetKind kind, std::uint32_t hash) const;
    // The asset is dropped: it has to be requested again.
    void release(AssetKind kind, std::uint32_t hash);
    int requestCount(AssetKind kind, std::uint32_t hash) const;

    std::map<std::pair<AssetKind, std::uint32_t>, AssetRule> rules;
    std::map<AssetKind, AssetRule> fallback; // for names without a rule
    std::map<std::pair<AssetKind, std::uint32_t>, Loading> loading;
};

// One piece of a prop set, placed relative to the set's origin and heading.
struct PropsetPart {
    std::string model;
    Position offset; // metres, in the set's frame: +y is where the set faces
    float heading = 0.0f;
};

// Ground and water. The ground is a gentle deterministic landscape unless a test flattens it; about
// each prospecting spot it levels out at the height of the spot's stand (flat within 40 m, back
// to the landscape by 100 m), so that a player who walks up stands where the spot's data says;
// holes are places where the host finds no ground. Water areas are round pools of even depth
// (the deepest one counts where they overlap).
struct Terrain {
    struct Hole {
        float x = 0, y = 0, radius = 0;
    };
    struct Water {
        float x = 0, y = 0, radius = 0, depth = 0;
    };

    struct Level {
        float x = 0, y = 0, height = 0;
    };
    static constexpr float levelRadius = 40.0f, levelBlend = 60.0f;

    std::optional<float> flatHeight;
    std::vector<Level> levels;
    std::vector<Hole> holes;
    std::vector<Water> water;
    // A probe finds ground below a point down from this far above it.
    float probeAbove = 1.0f;

    void setFlat(float height) { flatHeight = height; }
    void addHole(float x, float y, float radius) { holes.push_back({x, y, radius}); }
    void addWater(float x, float y, float radius, float depth) { water.push_back({x, y, radius, depth}); }

    // No value where there is no ground.
    std::optional<float> groundHeight(float x, float y) const;
    float waterDepth(float x, float y) const;
};

enum class EntityKind { Ped, Object };

struct Entity {
    std::int32_t handle = 0;
    EntityKind kind = EntityKind::Object;
    std::uint32_t model = 0;
    Position position;    // world position; while attached, see attachOffset
    float heading = 0.0f; // degrees in 0..360; 0 faces +y
    float pitch = 0.0f, roll = 0.0f;
    bool visible = true;
    std::int32_t attachedTo = 0;
    Position attachOffset;    // from the parent, in its frame
    std::int32_t propset = 0; // the prop set it came with

    // Objects: what the creation and the two set-up settings said.
    bool dynamic = false;
    std::optional<std::int32_t> settingA; // 0x7D9EFB7AD6B19754
    std::optional<std::int32_t> settingB; // 0x58A850EAEE20FAA3

    // Peds.
    std::set<std::uint32_t> weapons;
    std::map<std::uint32_t, std::int32_t> ammunition;
    std::uint32_t weapon = weaponUnarmed; // in hand
    std::map<std::int32_t, std::int32_t> configFlags;
    std::optional<std::int32_t> outfitVariation;
    std::uint32_t speakingUntilMs = 0;
    std::string lastLine;
    std::string animDictionary, animClip; // the clip played last
    std::uint32_t animStartedMs = 0;
    std::int32_t animDuration = -1; // ms; -1 for the whole clip
    bool animLooped = false;        // flag 1: plays until the ped's activity ends
    float animRate = 1.0f;

    // Attached to a bone of the parent: which, and the rotation the attachment gave (degrees).
    std::int32_t attachBone = -1;
    Position attachRotation;
};

struct Propset {
    std::int32_t handle = 0;
    std::uint32_t hash = 0;
    Position position;
    float heading = 0.0f;
    std::uint32_t createdAtMs = 0;
    std::uint32_t readyDelayMs = 0;
    std::vector<std::int32_t> children;
};

struct AnimationPlayed {
    std::uint32_t frame = 0;
    std::uint32_t clockMs = 0;
    std::int32_t ped = 0; // 0: a step of the task sequence being built
    std::string dictionary, clip;
    bool dictionaryLoaded = false;
    std::int32_t duration = 0, flags = 0;
    float blendIn = 0, blendOut = 0;
};

struct SpokenLine {
    std::uint32_t frame = 0;
    std::uint32_t clockMs = 0;
    std::int32_t ped = 0;
    std::string line;
    std::optional<std::string> voice;
    std::uint64_t block[8] = {}; // the parameter block as the host reads it: eight slots
};

struct AreaOperation {
    std::uint32_t frame = 0;
    Position position;
    float radius = 0.0f;
    std::int32_t flags = 0;
};

struct EntityList {
    std::vector<std::int32_t> entities;
    bool released = false;
};

struct EntityState {
    EntityState();

    // The player's ped: it always exists. placePlayer puts it exactly there; placePlayerOnGround
    // stands it on the terrain.
    std::int32_t playerHandle;
    Entity& player() { return entities.at(playerHandle); }
    void placePlayer(const Position& p, float heading);
    void placePlayerOnGround(float x, float y, float heading);

    Entity* find(std::int32_t handle);
    const Entity* find(std::int32_t handle) const;
    bool exists(std::int32_t handle) const { return find(handle) != nullptr; }
    Entity& addPed(std::uint32_t model, const Position& p, float heading);
    Entity& addObject(std::uint32_t model, const Position& p, float heading);
    // Deletes the entity (and lets go of anything attached to it).
    void remove(std::int32_t handle);

    // World position, following the parent of an attached entity.
    Position positionOf(const Entity& e) const;
    void attach(std::int32_t child, std::int32_t parent, const Position& offset);
    void detach(std::int32_t child);
    bool speaking(const Game& game, std::int32_t ped) const;
    // The ped is still in the clip it was given last (clips run clipLengthMs; -1 duration = whole clip;
    // a looped clip runs until it is stopped).
    bool playingClip(const Game& game, std::int32_t ped, std::string_view dictionary,
                     std::string_view clip) const;

    Propset* findPropset(std::int32_t handle);
    Propset& addPropset(const Game& game, std::uint32_t hash, const Position& p, float heading);
    void removePropset(std::int32_t handle);
    // Objects of the prop set that still exist, of one model (0: every model).
    std::vector<std::int32_t> propsetObjects(std::int32_t propset, std::uint32_t model = 0) const;

    std::int32_t objectOfModel(std::string_view model) const; // first existing one, or 0
    std::vector<std::int32_t> liveLists() const;

    KnownNames names;
    Assets assets;
    Terrain terrain;
    std::map<std::uint32_t, std::vector<PropsetPart>> propsetParts; // by prop set hash
    std::uint32_t speechMs = 2500;                                  // how long a spoken line lasts...
    std::map<std::string, std::uint32_t, std::less<>> lineMs;       // ...unless it has a length here
    std::uint32_t lineLength(std::string_view line) const {
        auto it = lineMs.find(line);
        return it == lineMs.end() ? speechMs : it->second;
    }
    std::uint32_t clipLengthMs = 3000;

    std::map<std::int32_t, Entity> entities;
    std::map<std::int32_t, Propset> propsets;
    std::map<std::int32_t, EntityList> lists;
    std::int32_t nextEntity = 0x1001;
    std::int32_t nextPropset = 0x60001;
    std::int32_t nextList = 0x70001;

    std::vector<AnimationPlayed> animations;
    std::vector<SpokenLine> lines;
    std::vector<AreaOperation> areaOperations;
};

// The world state of the game, with the player's ped under the handle CoreState gives out.
EntityState& entities(Game& game);

// Rotates a local offset by a heading (degrees; heading 0 keeps it, +y is forward).
Position rotateByHeading(const Position& offset, float heading);
float normaliseHeading(float degrees); // into 0..360

} // namespace sim
