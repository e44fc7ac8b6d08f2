// Offers the player a station at the nearest spot: within reach of its stand, while no station
// stands and the host does not block the start, the "prompts.create_station" prompt posts
// "RILLSTONE_CREATE_STATION" for the manager to build it.
#pragma once

#include "core/executable.h"
#include "facade/prompt.h"

namespace rs {

class GoldStandInterface;

class StartProspectingInteraction : public Executable {
  public:
    // Metres from the spot's stand position within which the prompt is offered.
    static constexpr float offerDistance = 3.0f;

    explicit StartProspectingInteraction(GoldStandInterface* station);

    void update() override;
    // The label from Lang.dat again, after it was reloaded.
    void relabelPrompts();

    const Prompt& createStationPrompt() const { return createStationPrompt_; }

  private:
    GoldStandInterface* station_;
    Prompt createStationPrompt_;
};

} // namespace rs
