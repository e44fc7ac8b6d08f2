#pragma once

#include "activity/interactions.h"
#include "activity/script_events.h"
#include "core/executable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rs {

class GoldStandInterface;
class RewardsGenerator;
class RobberyInteraction;

// Ties the activity together: the spot blips, the interactions, the two script events and the
// removal of an abandoned station.
class RillstoneManager : public Executable {
  public:
    static constexpr float abandonDistance = 250.0f;

    RillstoneManager(GoldStandInterface* station, RewardsGenerator* rewards);
    ~RillstoneManager() override;

    void update() override;

    // For the developer tools.
    GoldStandInterface* station() const { return station_; }
    bool isStationActive() const;
    void removeStation();
    // Builds the station at a spot, without the transition and the tutorial.
    bool createStationAt(std::int32_t id);

    const Interactions& interactions() const { return interactions_; }
    RobberyInteraction* robbery() const { return robbery_.get(); }

  private:
    void updateBlips();
    void handleScriptEvents();
    void onRewardFound(std::uint32_t itemHash);
    void onCreateStation(std::int32_t id);
    void checkAbandonment();

    GoldStandInterface* station_;
    RewardsGenerator* rewards_;
    Interactions interactions_;
    std::unique_ptr<RobberyInteraction> robbery_;
    std::vector<ScriptEventPayload> receivedEvents_; // this frame's, kept to reuse its storage
};

} // namespace rs
