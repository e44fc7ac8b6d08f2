#pragma once

#include "activity/interactions.h"
#include "activity/script_events.h"
#include "activity/shared_control.h"
#include "core/executable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rs {

class GoldStandInterface;
class RewardsGenerator;
class GoldPanInteraction;
class BucketInteraction;
class StartProspectingInteraction;

// Ties the activity together: the spot blips, the interactions, the two script events and the
// removal of an abandoned station.
class RillstoneManager : public Executable {
  public:
    static constexpr float abandonDistance = 250.0f;
    // The robbery stands on the floor above the activity: start-up hands over how to make it,
    // and the manager makes it after its own three interactions, so that it runs fourth.
    using MakeRobbery = std::unique_ptr<Executable> (*)(GoldStandInterface* station);

    RillstoneManager(GoldStandInterface* station, RewardsGenerator* rewards,
                     MakeRobbery makeRobbery = nullptr);
    ~RillstoneManager() override;

    void update() override;

    // For the developer tools.
    GoldStandInterface* station() const { return station_; }
    bool isStationActive() const;
    void removeStation();
    // Builds the station at a spot, without the transition and the tutorial.
    bool createStationAt(std::int32_t id);
    // The station's interactions take their labels from Lang.dat again (the robbery's are its own).
    void relabelPrompts();

    const Interactions& interactions() const { return interactions_; }
    Interactions& interactions() { return interactions_; }
    GoldPanInteraction* panInteraction() const { return pan_.get(); }
    BucketInteraction* bucketInteraction() const { return bucket_.get(); }
    StartProspectingInteraction* startProspectingInteraction() const { return startProspecting_.get(); }

  private:
    void updateBlips();
    void handleScriptEvents();
    static bool isActivityEvent(const ScriptEventPayload& event);
    void onRewardFound(std::uint32_t itemHash);
    void onCreateStation(std::int32_t id);
    void checkAbandonment();

    GoldStandInterface* station_;
    RewardsGenerator* rewards_;
    Interactions interactions_;
    // The pick-up control the pan and the bucket share: one press takes one of them.
    SharedControl pickUpControl_;
    std::unique_ptr<GoldPanInteraction> pan_;
    std::unique_ptr<BucketInteraction> bucket_;
    std::unique_ptr<StartProspectingInteraction> startProspecting_;
    std::unique_ptr<Executable> robbery_;
    std::vector<ScriptEventPayload> receivedEvents_; // this frame's, kept to reuse its storage
};

} // namespace rs
