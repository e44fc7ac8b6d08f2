// The station's bucket: picked up, carried, filled in water of the right depth, poured into the
// cradle (which loads it with material for the pan) or set down anywhere.
#pragma once

#include "core/executable.h"
#include "core/named_timer.h"
#include "facade/prompt.h"

#include <cstdint>

namespace rs {

class GoldStandInterface;
class SharedControl;

class BucketInteraction : public Executable {
  public:
    enum BucketState : std::int32_t {
        WaitingForPickUp = 0,
        PickingUp = 1,
        Carrying = 2,
        Filling = 3,
        StartPouring = 4,
        Pouring = 5,
        ResettingBucket = 99,
    };

    // Metres from the bucket point (pick-up) and from the cradle stand (pour).
    static constexpr float reachDistance = 1.5f;
    // The water depth in which the bucket fills, compared in double precision.
    static constexpr double minWaterDepth = 0.08;
    static constexpr double maxWaterDepth = 0.6;
    // Standing this long in water of the wrong depth brings up the "water_depth" tutorial.
    static constexpr std::int32_t waterDepthTutorialMs = 3000;
    // The pick-up puts the bucket in hand within a few seconds; after this the player may try again.
    static constexpr std::int32_t pickUpTimeoutMs = 10000;
    // The pour walks a step and runs a scenario of a few seconds; after this it is not ending.
    static constexpr std::int32_t pourTimeoutMs = 15000;
    // The fill runs a scenario of a few seconds in place; after this it is not ending.
    static constexpr std::int32_t fillTimeoutMs = 15000;
    static constexpr std::uint32_t bucketWeapon = 0x5C54EFD4;

    // The pick-up shares its control with the pan's (may be null).
    BucketInteraction(GoldStandInterface* station, SharedControl* pickUpControl = nullptr);

    void update() override;
    // The labels from Lang.dat again, after it was reloaded.
    void relabelPrompts();

    std::int32_t state() const { return state_; }
    std::int32_t putDownPoint() const { return putDownPoint_; }
    std::int32_t bucketObject() const { return bucketObject_; }
    const Prompt& pickUpPrompt() const { return pickUpPrompt_; }
    const Prompt& dropPrompt() const { return dropPrompt_; }
    const Prompt& fillPrompt() const { return fillPrompt_; }
    const Prompt& pourPrompt() const { return pourPrompt_; }

  private:
    void waitForPickUp();
    void pickUp();
    void carry();
    bool offerWater(bool full);
    void offerCradle(bool full);
    void setDown();
    void fill();
    void startPouring();
    void pour();
    void resetBucket();

    void endStationWork();
    void endPutDown();
    void letGoOfLeftBucket(bool stationActive);
    void hideAllPrompts();
    void showGroupTitle();

    GoldStandInterface* station_;
    SharedControl* pickUpControl_;
    std::int32_t state_ = WaitingForPickUp;
    std::int32_t putDownPoint_ = 0;
    std::int32_t bucketObject_ = 0;
    // The bucket of a station that went, let go of once it is out of the hand.
    std::int32_t leftBucket_ = 0;
    // The station the state belongs to (GoldStandInterface::stationNumber), 0 for none.
    std::uint32_t stationNumber_ = 0;
    Prompt pickUpPrompt_;
    Prompt dropPrompt_;
    Prompt fillPrompt_;
    Prompt pourPrompt_;
    std::int32_t promptGroup_ = stationPromptGroup(); // hashed once, shown every frame
    NamedTimer pickUpTimer_;
    NamedTimer pourTimer_;
    NamedTimer fillTimer_;
};

} // namespace rs
