/*
 * Spawns a prop set at a spot, keeps the handles of what belongs to it and takes it all down
 * again. create() spawns, waits for loading, places the bucket point, lays the pan in its rest
 * place and empties both levels; it refuses while a prop set still stands, and cleanUp() clears
 * the way for the next one. Answers from the host are remembered in frame values shared by the
 * queries, so code that changes the prop set or the pan's attachment has to forget them. The
 * bucket level shows in the world only through the next placeBucket().
 */
#include "activity/gold_stand_interface.h"

#include "activity/gold_stand_locations.h"
#include "core/float_text.h"
#include "core/host_clock.h"
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "facade/wait_limit.h"
#include "facade/world.h"
#include "host/name_hash.h"
#include "host/ops/entities.h"
#include "host/ops/map.h"
#include "host/ops/propsets.h"
#include "host/ops/scenarios.h"

#include <cstdio>
#include <string>

namespace rs {

namespace {

constexpr std::uint32_t guidanceBlipStyle = 0x0C19DA63;
constexpr std::int32_t propsetLoadLimitMs = 2000;

bool objectExists(std::int32_t object) {
    return ops::entityExists(object);
}

float objectHeading(std::int32_t object) {
    return ops::entityHeading(object);
}

void moveObject(std::int32_t object, const Position& p) {
    ops::moveEntityTo(object, p, 1, 1, 1, 0);
}

void setObjectHeading(std::int32_t object, float heading) {
    ops::setEntityHeading(object, heading);
}

void nameBlip(std::int32_t blip, const char* key) {
    // The host keeps reading the name through the pointer: the Lang.dat entry outlives the blip.
    const std::string& name = langFile().getString(key);
    ops::setBlipName(blip, literalString(name.c_str()));
}

// The longest text two floats can give is about 150 characters, so the buffer holds it whole.
void logLevelChange(const char* what, float from, float to) {
    char line[256];
    std::snprintf(line, sizeof line, "GoldStandInterface: %s level updated: %f --> %f", what,
                  static_cast<double>(from), static_cast<double>(to));
    LogFile::write(line);
}

// The sum is made in double and rounded to float once, at the end.
float plus(float v, double d) {
    return static_cast<float>(static_cast<double>(v) + d);
}

} // namespace

GoldStandInterface::GoldStandInterface() = default;

// The zero handle is tested first because the remembered answer is not tied to a handle. Otherwise
// the host is asked once and the answer is reused while it is current.
bool GoldStandInterface::isActive() const {
    if (propset_ == 0) return false;
    return active_.current() ? active_.value() : active_.remember(ops::propsetExists(propset_));
}

void GoldStandInterface::forgetReads() {
    active_.forget();
    panChecked_.forget();
    cradleChecked_.forget();
    panAttached_.forget();
}

Position GoldStandInterface::standPosition() const {
    return location_ ? location_->standPosition : Position{};
}

std::int32_t GoldStandInterface::propsetObject(std::int32_t& handle, host::FrameValue<std::int32_t>& checked,
                                               std::uint32_t model) {
    // The remembered value must equal the handle, so a handle reset in between is looked up again.
    // A failed search is remembered too, as 0, and is not repeated while that value is current.
    if (checked.current() && checked.value() == handle) return handle;
    if (handle == 0 || !objectExists(handle)) handle = findPropsetEntity(propset_, model);
    checked.remember(handle);
    return handle;
}

std::int32_t GoldStandInterface::pan() {
    return propsetObject(pan_, panChecked_, constantHash("p_cs_miningpan01x"));
}

std::int32_t GoldStandInterface::cradle() {
    return propsetObject(cradle_, cradleChecked_, constantHash("p_goldcradlestand01x"));
}

// Having no station or no pan counts as not attached. The pan is resolved first, so the host is
// never asked about handle 0.
bool GoldStandInterface::isPanAttached() {
    if (!isActive()) return false;
    const std::int32_t p = pan();
    if (p == 0) return false;
    return panAttached_.current() ? panAttached_.value() : panAttached_.remember(ops::isEntityAttached(p));
}

bool GoldStandInterface::create(GoldStandLocation* spot) {
    if (spot == nullptr) return false;
    if (isActive()) return false;
    location_ = spot;

    ops::prepareSpawnArea(spot->standPosition, 30.0f, 0x7FFFFFFF);
    scriptWait(500);
    propset_ = spawnPropset(spot->standPosition, hashName("pg_goldpanner01x"), spot->heading);
    // An answer remembered for the previous prop set would otherwise be taken for the new one by
    // the check below.
    forgetReads();
    if (!isActive()) {
        LogFile::write("GoldStandInterface: propset could not be spawned");
        return false;
    }
    // Counted only once the prop set stands, so a failed attempt leaves the number as it was.
    ++stationNumber_;
    LogFile::write("GoldStandInterface: propset created. location id: " + std::to_string(spot->id) +
                   ", coords: " + positionText(spot->standPosition));

    // placeBucket() may write the grounded position back into its argument; the copy keeps the
    // spot's own record unchanged.
    Position bucket = spot->bucketPosition;
    placeBucket(bucket, 0.0f);

    const std::uint32_t t0 = hostClockMs();
    WaitLimit limit(propsetLoadLimitMs, propsetLoadLimitMs / 4);
    // Loading that outlasts the limit does not fail the creation: the steps below go on with
    // whatever objects can be found.
    while (!ops::isPropsetReady(propset_) && !limit.reached())
        scriptWait(0);
    LogFile::write("GoldStandInterface: propset loaded. took: " + std::to_string(hostClockMs() - t0));

    // The pan that comes with the prop set marks where the usable pan rests.
    const std::int32_t marker = findPropsetEntity(propset_, hashName("p_miningpan01x"));
    if (marker != 0) {
        const Position p = entityPosition(marker);
        const float heading = objectHeading(marker);
        const std::int32_t usable = pan();
        // Without the usable pan there is nothing to place, and nothing to read the rest place from.
        if (usable != 0) {
            // The pan is set 0.8 above the marker: a marker at height 100.0 puts it at 100.8.
            moveObject(usable, Position{p.x, p.y, plus(p.z, 0.8)});
            setObjectHeading(usable, heading);
            ops::setObjectSetting(usable, 1);
            ops::setObjectExtraSetting(usable, 1);
            // Heading and position are read back from the pan after the move, so returnPan()
            // restores what the host reports and not what was requested.
            panRestHeading_ = objectHeading(usable);
            panRestPosition_ = ops::entityCoordinates(usable, 0, 0);
        }
    }

    setBucketLevel(0.0f);
    setMaterialLevel(0.0f);
    LogFile::write("GoldStandInterface: station creation successfully");
    return true;
}

// The handles are zeroed after the removals that need them. With propset_ at 0, isActive() is
// false without asking the host, and with bucketPoint_ at 0 the next placeBucket() creates a point
// without removing one first.
void GoldStandInterface::cleanUp() {
    ops::removePropset(propset_, 1, 1);
    forgetReads();
    if (bucketPoint_ != 0) ops::removeScenarioPoint(bucketPoint_);
    removeBucketBlip();
    removeCradleBlip();
    setBucketLevel(0.0f);
    setMaterialLevel(0.0f);
    propset_ = 0;
    bucketPoint_ = 0;
    pan_ = 0;
    location_ = nullptr;
    removeBlockingArea();
}

// The level is held within 0 to 1. A request of 1.2 stores 1.0 and logs 1.2 to 1.0, while a change
// from 0.2 to 0.7 logs nothing.
void GoldStandInterface::setBucketLevel(float level) {
    const float stored = clampFloat(level, 0.0f, 1.0f);
    bucketLevel_ = stored;
    // Only a request outside the range is worth a line.
    if (stored != level) logLevelChange("bucket", level, stored);
}

// Unlike the bucket level, this logs each real change of the stored value. Going from 0.4 with a
// request of 1.3 logs 0.4 to 1.0; the same request again logs nothing.
void GoldStandInterface::setMaterialLevel(float level) {
    const float old = materialLevel_;
    const float stored = clampFloat(level, 0.0f, 1.0f);
    materialLevel_ = stored;
    if (stored != old) logLevelChange("material", old, stored);
}

// The scenario is chosen from the level at the time of the call, and exactly 0.5 still counts as
// empty. After a level change the point keeps its old scenario until this runs again.
void GoldStandInterface::placeBucket(Position& position, float heading) {
    const char* scenario =
        bucketLevel_ > 0.5f ? "WORLD_HUMAN_BUCKET_PICKUP_FULL" : "WORLD_HUMAN_BUCKET_PICKUP_EMPTY";
    // Only a replaced point is put on the ground; the first one uses the caller's position as
    // given.
    if (bucketPoint_ != 0) {
        ops::removeScenarioPoint(bucketPoint_);
        position = groundPosition(position);
    }
    bucketPoint_ = ops::createScenarioPoint(hashName(scenario), position, heading, 0, 0, 0);
    // Just one area handle is stored, so the old area has to go before the new one overwrites it.
    removeBlockingArea();
    blockingArea_ = ops::addScenarioBlockingArea(
        position, Position{plus(position.x, 2.0), plus(position.y, 2.0), plus(position.z, 2.0)}, 0, 6);
}

// Only our own area, and only while the game still knows it: the handle may be gone already.
void GoldStandInterface::removeBlockingArea() {
    if (blockingArea_ != 0 && ops::scenarioBlockingAreaExists(blockingArea_))
        ops::removeScenarioBlockingArea(blockingArea_, false);
    blockingArea_ = 0;
}

void GoldStandInterface::addBucketBlip() {
    // An existing blip stays where it is, even if the bucket has been placed elsewhere since;
    // removing and adding it again picks up the new position.
    if (bucketBlip_ != 0 || bucketPoint_ == 0) return;
    const Position at = ops::scenarioPointCoordinates(bucketPoint_, 0);
    bucketBlip_ = ops::createBlipAt(guidanceBlipStyle, at);
    nameBlip(bucketBlip_, "prompts.bucket");
}

void GoldStandInterface::removeBucketBlip() {
    removeBlipHandle(bucketBlip_);
}

void GoldStandInterface::addCradleBlip() {
    if (cradleBlip_ != 0) return;
    const std::int32_t stand = cradle();
    // No cradle to put a blip on: try again on a later call.
    if (stand == 0) return;
    cradleBlip_ = ops::createBlipOnEntity(guidanceBlipStyle, stand);
    if (cradleBlip_ != 0) nameBlip(cradleBlip_, "prompts.gold_pan");
}

void GoldStandInterface::removeCradleBlip() {
    removeBlipHandle(cradleBlip_);
}

void GoldStandInterface::returnPan() {
    const std::int32_t p = pan();
    if (p == 0) return;
    // The pan is released from whatever holds it before it is moved to its rest place.
    if (ops::isEntityAttached(p)) ops::detachEntity(p, 0, 0);
    // Without this, isPanAttached() could still answer true from the value read earlier in the
    // frame.
    forgetPanAttachment();
    moveObject(p, panRestPosition_);
    setObjectHeading(p, panRestHeading_);
}

} // namespace rs
