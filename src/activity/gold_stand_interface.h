// The one gold stand station: the cradle prop set at a spot, its bucket pick-up point, its pan,
// two guidance blips and the bucket and material levels.
#pragma once

#include "host/frame_value.h"
#include "host/position.h"

#include <cstdint>

namespace rs {

struct GoldStandLocation;

class GoldStandInterface {
  public:
    GoldStandInterface();

    bool isActive() const;
    GoldStandLocation* location() const { return location_; }
    // The spot's stand position; the origin without a spot.
    Position standPosition() const;
    float bucketLevel() const { return bucketLevel_; }
    float materialLevel() const { return materialLevel_; }
    std::int32_t bucketPoint() const { return bucketPoint_; }
    bool robberyInProgress() const { return robberyInProgress_; }
    // A new number for every station built (0 before the first): work begun at one station is
    // told from the next even when no frame passed between them.
    std::uint32_t stationNumber() const { return stationNumber_; }
    void setRobberyInProgress(bool flag) { robberyInProgress_ = flag; }

    // The prop set's objects, looked up again when the stored handle no longer names one.
    std::int32_t pan();
    std::int32_t cradle();
    bool isPanAttached();
    // The plug-in attached or detached the pan itself: read its attachment again.
    void forgetPanAttachment() { panAttached_.forget(); }

    // False without a spot or while a station stands; waits at least 500 ms.
    bool create(GoldStandLocation* location);
    void cleanUp();

    void setBucketLevel(float level);
    void setMaterialLevel(float level);

    // An existing point is moved onto the ground at `position`, which is updated.
    void placeBucket(Position& position, float heading);
    void addBucketBlip();
    void removeBucketBlip();
    void addCradleBlip();
    void removeCradleBlip();
    void returnPan();

    // Where the pan is put back after use.
    const Position& panRestPosition() const { return panRestPosition_; }
    float panRestHeading() const { return panRestHeading_; }
    std::int32_t propset() const { return propset_; }
    std::int32_t bucketBlip() const { return bucketBlip_; }
    std::int32_t cradleBlip() const { return cradleBlip_; }
    std::int32_t blockingArea() const { return blockingArea_; }

  private:
    std::int32_t propsetObject(std::int32_t& handle, host::FrameValue<std::int32_t>& checked,
                               std::uint32_t model);
    void forgetReads();
    void removeBlockingArea();

    GoldStandLocation* location_ = nullptr;
    std::int32_t bucketPoint_ = 0;
    std::int32_t blockingArea_ = 0; // the scenario blocking area at the bucket point; 0 = none
    std::int32_t pan_ = 0;
    std::int32_t cradle_ = 0;
    std::int32_t propset_ = 0;
    Position panRestPosition_;
    float panRestHeading_ = 0.0f;
    float bucketLevel_ = 0.0f;
    float materialLevel_ = 0.0f;
    std::int32_t bucketBlip_ = 0;
    std::int32_t cradleBlip_ = 0;
    bool robberyInProgress_ = false;
    // What the interactions of a frame share, read once until the next wait (or a change the
    // plug-in makes itself): whether the prop set stands, the pan and cradle found, the pan held.
    mutable host::FrameValue<bool> active_;
    host::FrameValue<std::int32_t> panChecked_;
    host::FrameValue<std::int32_t> cradleChecked_;
    host::FrameValue<bool> panAttached_;
    std::uint32_t stationNumber_ = 0;
};

} // namespace rs
