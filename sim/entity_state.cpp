/*
 * Holds the simulated world behind handles and name hashes: entities and prop sets live in maps,
 * assets load against the game clock and frame count, and the terrain answers height and depth by
 * coordinates. Callers go through entities(game), which first moves the player's entity to the
 * handle CoreState holds. Prop sets own ordinary objects made through addObject, and attached
 * entities get their world position from their parent on demand. Removal and detaching therefore
 * have to work out positions while the parent still exists.
 */
#include "sim/entity_state.h"

#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/water_state.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

constexpr double degrees = 0.017453292519943295;

// This list and the two after it feed both KnownNames and Assets, so a name added here becomes
// readable in traces and loadable at once. Entries in otherNames only become readable.
const char* const knownModels[] = {
    "p_goldcradlestand01x", "p_cs_miningpan01x",     "p_miningpan01x",
    "p_goldnugget01x",      "s_inv_goldtooth01x",    "s_inv_silvertooth01x",
    "P_PEBBLE01X",          "G_M_M_UniCriminals_01", "player_zero",
};
const char* const knownDictionaries[] = {"script_re@gold_panner@gold_success"};
const char* const knownPropsets[] = {"pg_goldpanner01x"};
const char* const otherNames[] = {
    "WEAPON_UNARMED",
    "WEAPON_REVOLVER_CATTLEMAN",
    "WORLD_HUMAN_BUCKET_PICKUP_EMPTY",
    "WORLD_HUMAN_BUCKET_PICKUP_FULL",
    "WORLD_HUMAN_BUCKET_PUT_DOWN_EMPTY",
    "WORLD_HUMAN_BUCKET_PUT_DOWN_FULL",
    "WORLD_HUMAN_BUCKET_FILL",
    "WORLD_HUMAN_BUCKET_POUR_LOW",
    "provision_gold_nugget",
    "provision_goldtooth",
    "provision_silvertooth",
    "provision_pebble",
};

} // namespace

KnownNames::KnownNames() {
    for (const char* n : knownModels)
        add(n);
    for (const char* n : knownDictionaries)
        add(n);
    for (const char* n : knownPropsets)
        add(n);
    for (const char* n : otherNames)
        add(n);
}

void KnownNames::add(std::string_view name) {
    // joaat lower-cases its input, so spellings that differ only in case share one key. emplace
    // keeps the spelling that was added first.
    byHash.emplace(joaat(name), std::string(name));
}

const std::string* KnownNames::find(std::uint32_t hash) const {
    auto it = byHash.find(hash);
    return it == byHash.end() ? nullptr : &it->second;
}

std::string KnownNames::describe(std::uint32_t hash) const {
    if (const std::string* name = find(hash)) return *name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", hash);
    return buf;
}

// Every AssetKind needs a fallback here, because rule() reads it with at(), which throws when the
// kind has none.
Assets::Assets() {
    fallback[AssetKind::Model] = AssetRule::missing();
    fallback[AssetKind::AnimDictionary] = AssetRule::missing();
    fallback[AssetKind::Propset] = AssetRule::missing();
    for (const char* n : knownModels)
        configure(AssetKind::Model, n, AssetRule::afterFrames(2));
    for (const char* n : knownDictionaries)
        configure(AssetKind::AnimDictionary, n, AssetRule::afterFrames(2));
    for (const char* n : knownPropsets)
        configure(AssetKind::Propset, n, AssetRule::afterFrames(2));
}

void Assets::configure(AssetKind kind, std::string_view name, AssetRule rule) {
    configure(kind, joaat(name), rule);
}

void Assets::configure(AssetKind kind, std::uint32_t hash, AssetRule rule) {
    rules[{kind, hash}] = rule;
}

const AssetRule& Assets::rule(AssetKind kind, std::uint32_t hash) const {
    auto it = rules.find({kind, hash});
    return it != rules.end() ? it->second : fallback.at(kind);
}

// Only the first request sets the start time; repeats just raise the count, so asking in every
// frame does not delay loading. After a release, the next request starts the clock again.
void Assets::request(const Game& game, AssetKind kind, std::uint32_t hash) {
    Loading& l = loading[{kind, hash}];
    if (!l.requested) {
        l.requested = true;
        l.requestedAtMs = game.clockMs();
        l.requestedAtFrame = game.frameNumber();
    }
    ++l.requests;
}

// Both delays must have passed. With afterFrames(2), an asset requested in frame 10 is loaded from
// frame 12 on. The rule is read at each call, so a changed rule also affects a load under way.
bool Assets::loaded(const Game& game, AssetKind kind, std::uint32_t hash) const {
    const AssetRule& r = rule(kind, hash);
    if (r.kind != AssetRule::Kind::Loads) return false;
    auto it = loading.find({kind, hash});
    if (it == loading.end() || !it->second.requested) return false;
    return game.clockMs() - it->second.requestedAtMs >= r.delayMs &&
           game.frameNumber() - it->second.requestedAtFrame >= r.delayFrames;
}

// The request count survives, so requestCount covers the asset's whole history.
void Assets::release(AssetKind kind, std::uint32_t hash) {
    auto it = loading.find({kind, hash});
    if (it != loading.end()) it->second.requested = false;
}

int Assets::requestCount(AssetKind kind, std::uint32_t hash) const {
    auto it = loading.find({kind, hash});
    return it == loading.end() ? 0 : it->second.requests;
}

// Holes come first and apply even on flattened ground; a flat height then overrides both landscape
// and levels. A point exactly on a hole's rim still has ground.
std::optional<float> Terrain::groundHeight(float x, float y) const {
    for (const Hole& h : holes)
        if (std::hypot(x - h.x, y - h.y) < h.radius) return std::nullopt;
    if (flatHeight) return *flatHeight;
    // Rolling country around 110 m: smooth, so that nearby points have nearby heights.
    const double dx = x, dy = y;
    double height =
        110.0 + 6.0 * std::sin(dx * 0.013) + 4.0 * std::cos(dy * 0.017) + 1.5 * std::sin((dx + dy) * 0.05);
    for (const Level& l : levels) {
        const double d = std::hypot(dx - l.x, dy - l.y);
        if (d >= levelRadius + levelBlend) continue;
        // Runs from 0 at the edge of the flat part to 1 where the landscape takes over. At d = 70,
        // t is 0.5 and keep is 0.5, so the height lies midway between level and landscape. Where
        // levels overlap, each blends over the result of the one before.
        const double t = d <= levelRadius ? 0.0 : (d - levelRadius) / levelBlend;
        const double keep = t * t * (3.0 - 2.0 * t); // smooth at both edges
        height = l.height + (height - l.height) * keep;
    }
    return static_cast<float>(height);
}

float Terrain::waterDepth(float x, float y) const {
    float depth = 0.0f;
    for (const Water& w : water)
        if (std::hypot(x - w.x, y - w.y) < w.radius && w.depth > depth) depth = w.depth;
    return depth;
}

// Positive headings turn counter-clockwise seen from above: at 90 degrees the forward offset (0,
// 1) becomes (-1, 0). Height is untouched.
Position rotateByHeading(const Position& offset, float heading) {
    const double h = static_cast<double>(heading) * degrees;
    const double c = std::cos(h), s = std::sin(h);
    return Position{static_cast<float>(offset.x * c - offset.y * s),
                    static_cast<float>(offset.x * s + offset.y * c), offset.z};
}

// fmod keeps the sign, so -30 stays -30 and becomes 330 here.
float normaliseHeading(float value) {
    float h = std::fmod(value, 360.0f);
    if (h < 0.0f) h += 360.0f;
    // A tiny negative value plus 360 can round to exactly 360, which this brings back to 0.
    if (h >= 360.0f) h -= 360.0f;
    return h;
}

// The levels must be in place before the player is, since placePlayerOnGround reads the terrain
// for the standing height.
EntityState::EntityState() : playerHandle(CoreState{}.playerPed) {
    Entity player;
    player.handle = playerHandle;
    player.kind = EntityKind::Ped;
    player.model = joaat("player_zero");
    player.weapons.insert(weaponUnarmed);
    entities.emplace(playerHandle, player);
    for (int spot = 1; spot <= 14; ++spot) {
        const Position stand = Rivers::spotStand(spot);
        terrain.levels.push_back({stand.x, stand.y, stand.z});
    }
    placePlayerOnGround(-300.0f, 800.0f, 0.0f);

    propsetParts[joaat("pg_goldpanner01x")] = {
        {"p_goldcradlestand01x", Position{0.0f, 0.0f, 0.0f}, 0.0f},
        {"p_cs_miningpan01x", Position{0.05f, 0.1f, 0.82f}, 15.0f},
        {"p_miningpan01x", Position{0.75f, -0.35f, 0.02f}, 40.0f},
    };
}

void EntityState::placePlayer(const Position& p, float heading) {
    Entity& e = player();
    e.position = p;
    e.heading = normaliseHeading(heading);
}

void EntityState::placePlayerOnGround(float x, float y, float heading) {
    placePlayer(Position{x, y, terrain.groundHeight(x, y).value_or(0.0f)}, heading);
}

Entity* EntityState::find(std::int32_t handle) {
    auto it = entities.find(handle);
    return it == entities.end() ? nullptr : &it->second;
}

const Entity* EntityState::find(std::int32_t handle) const {
    auto it = entities.find(handle);
    return it == entities.end() ? nullptr : &it->second;
}

// The returned reference stays valid while other entities are added, because map nodes do not
// move. It ends when this entity is removed.
Entity& EntityState::addPed(std::uint32_t model, const Position& p, float heading) {
    Entity e;
    e.handle = nextEntity++;
    e.kind = EntityKind::Ped;
    e.model = model;
    e.position = p;
    e.heading = normaliseHeading(heading);
    e.weapons.insert(weaponUnarmed);
    return entities.emplace(e.handle, e).first->second;
}

Entity& EntityState::addObject(std::uint32_t model, const Position& p, float heading) {
    Entity e;
    e.handle = nextEntity++;
    e.kind = EntityKind::Object;
    e.model = model;
    e.position = p;
    e.heading = normaliseHeading(heading);
    return entities.emplace(e.handle, e).first->second;
}

// The player cannot be deleted, which player() and entities() rely on. Attached entities are let
// go before the erase, since detach needs the parent to find where they are; it changes no map
// keys, so the loop may go on.
void EntityState::remove(std::int32_t handle) {
    if (handle == playerHandle) return;
    for (auto& [h, e] : entities)
        if (e.attachedTo == handle) detach(h);
    entities.erase(handle);
}

// Climbs from parent to parent, so attachments must not form a ring. The direct parent's heading
// turns the offset: a parent at (10, 5) with heading 90 and offset (0, 1) gives (9, 5). If the
// parent is gone, the entity's own stored position counts.
Position EntityState::positionOf(const Entity& e) const {
    if (e.attachedTo == 0) return e.position;
    const Entity* parent = find(e.attachedTo);
    if (parent == nullptr) return e.position;
    const Position base = positionOf(*parent);
    const Position off = rotateByHeading(e.attachOffset, parent->heading);
    return Position{base.x + off.x, base.y + off.y, base.z + off.z};
}

// The stored position is left as it was and goes stale while attached; use positionOf to read the
// true one.
void EntityState::attach(std::int32_t child, std::int32_t parent, const Position& offset) {
    Entity* e = find(child);
    if (e == nullptr) return;
    e->attachedTo = parent;
    e->attachOffset = offset;
}

void EntityState::detach(std::int32_t child) {
    Entity* e = find(child);
    if (e == nullptr || e->attachedTo == 0) return;
    // Has to come before attachedTo is cleared, or positionOf would just return the stale stored
    // position.
    e->position = positionOf(*e);
    e->attachedTo = 0;
    e->attachOffset = Position{};
}

// The signed difference makes a past end time negative instead of huge. At the very end time it is
// 0 and the ped is silent.
bool EntityState::speaking(const Game& game, std::int32_t ped) const {
    const Entity* e = find(ped);
    return e != nullptr && static_cast<std::int32_t>(e->speakingUntilMs - game.clockMs()) > 0;
}

bool EntityState::playingClip(const Game& game, std::int32_t ped, std::string_view dictionary,
                              std::string_view clip) const {
    const Entity* e = find(ped);
    if (e == nullptr || e->animDictionary != dictionary || e->animClip != clip) return false;
    // A looped clip counts as playing however long ago it started.
    if (e->animLooped) return true;
    // A duration of 0 or less means the default clip length. With 3000 ms, a clip begun at 1000
    // plays through 3999.
    const std::uint32_t length =
        e->animDuration > 0 ? static_cast<std::uint32_t>(e->animDuration) : clipLengthMs;
    return game.clockMs() - e->animStartedMs < length;
}

Propset* EntityState::findPropset(std::int32_t handle) {
    auto it = propsets.find(handle);
    return it == propsets.end() ? nullptr : &it->second;
}

// Copies the ready delay at creation, so later rule changes leave this set alone. A hash without
// listed parts still gives a set, just with no children.
Propset& EntityState::addPropset(const Game& game, std::uint32_t hash, const Position& p, float heading) {
    Propset set;
    set.handle = nextPropset++;
    set.hash = hash;
    set.position = p;
    set.heading = normaliseHeading(heading);
    set.createdAtMs = game.clockMs();
    set.readyDelayMs = assets.rule(AssetKind::Propset, hash).readyDelayMs;
    auto parts = propsetParts.find(hash);
    if (parts != propsetParts.end()) {
        for (const PropsetPart& part : parts->second) {
            // Parts turn with the set: at heading 90 the offset (0.05, 0.1) becomes (-0.1, 0.05),
            // and a part heading of 15 becomes 105.
            const Position off = rotateByHeading(part.offset, set.heading);
            Entity& child = addObject(joaat(part.model), Position{p.x + off.x, p.y + off.y, p.z + off.z},
                                      set.heading + part.heading);
            child.propset = set.handle;
            set.children.push_back(child.handle);
        }
    }
    // The map receives a copy, so this must follow the loop that fills the children.
    return propsets.emplace(set.handle, set).first->second;
}

// Children deleted earlier do no harm, as remove ignores handles that no longer exist.
void EntityState::removePropset(std::int32_t handle) {
    auto it = propsets.find(handle);
    if (it == propsets.end()) return;
    for (std::int32_t child : it->second.children)
        remove(child);
    propsets.erase(it);
}

// Children keep their handles in the set after deletion, hence the lookup of each one.
std::vector<std::int32_t> EntityState::propsetObjects(std::int32_t propset, std::uint32_t model) const {
    std::vector<std::int32_t> out;
    auto it = propsets.find(propset);
    if (it == propsets.end()) return out;
    for (std::int32_t child : it->second.children) {
        const Entity* e = find(child);
        if (e != nullptr && (model == 0 || e->model == model)) out.push_back(child);
    }
    return out;
}

// The map is ordered by handle and addObject hands out rising ones, so the oldest matching object
// wins. Attached objects count too.
std::int32_t EntityState::objectOfModel(std::string_view model) const {
    const std::uint32_t hash = joaat(model);
    for (const auto& [h, e] : entities)
        if (e.kind == EntityKind::Object && e.model == hash) return h;
    return 0;
}

std::vector<std::int32_t> EntityState::liveLists() const {
    std::vector<std::int32_t> out;
    for (const auto& [h, l] : lists)
        if (!l.released) out.push_back(h);
    return out;
}

// Moves the map node to the new key instead of copying the entity, so the player's position,
// weapons and other data carry over.
EntityState& entities(Game& game) {
    EntityState& s = game.state<EntityState>();
    const std::int32_t player = game.state<CoreState>().playerPed;
    if (s.playerHandle != player) {
        auto node = s.entities.extract(s.playerHandle);
        node.key() = player;
        node.mapped().handle = player;
        s.entities.insert(std::move(node));
        s.playerHandle = player;
    }
    return s;
}

} // namespace sim
