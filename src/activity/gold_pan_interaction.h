// The station's gold pan: picked up from the cradle, swept batch after batch while the cradle holds
// material, each batch ending with a find held up; confirming it posts "RILLSTONE_REWARD_FOUND".
#pragma once

#include "core/executable.h"
#include "core/named_timer.h"
#include "facade/prompt.h"

#include <cstdint>
#include <optional>

namespace rs {

class GoldStandInterface;
class RewardsGenerator;
class SharedControl;

class GoldPanInteraction : public Executable {
  public:
    enum PanState : std::int32_t {
        WaitingForMaterial = 0,
        WaitingForPanObject = 1,
        OfferingPan = 2,
        WalkingToPan = 3,
        AttachingPan = 4,
        Sweeping = 5,
        StartingSearch = 6,
        Searching = 7,
        ShowingFind = 8,
        ReturningPan = 99,
    };

    static constexpr std::uint32_t unarmed = 0xA2719263;
    // Metres between player and pan within which the pan is offered.
    static constexpr float reachDistance = 1.5f;
    static constexpr const char* clipDictionary = "script_re@gold_panner@gold_success";
    static constexpr const char* kneelClip = "panning_idle";
    static constexpr const char* searchClip = "search02";
    static constexpr std::int32_t handBone = 282;
    static constexpr std::uint32_t readyToAttachValue = 0x3C99FE2D;
    // The walk step may take 10 s and the turn 1.5 s before the kneel: beyond this the kneel is
    // not coming (a cleared task, a clip that never loaded) and the pan goes back.
    static constexpr std::int32_t attachTimeoutMs = 20000;

    // The pick-up shares its control with the bucket's (may be null).
    GoldPanInteraction(GoldStandInterface* station, RewardsGenerator* rewards,
                       SharedControl* pickUpControl = nullptr);

    void update() override;
    // The labels from Lang.dat again, after it was reloaded.
    void relabelPrompts();

    std::int32_t state() const { return state_; }
    // The object of the find being shown; 0 when none.
    std::int32_t findObject() const { return findObject_; }
    const Prompt& pickUpPrompt() const { return pickUpPrompt_; }
    const Prompt& sweepPrompt() const { return *sweepPrompt_; }
    const Prompt& leavePrompt() const { return leavePrompt_; }

  private:
    void waitForMaterial();
    void waitForPanObject();
    void offerPan();
    void walkToPan();
    void attachPan();
    void sweep();
    void startSearch();
    void search();
    void showFind();
    void returnPan();

    bool cradleUnusable() const;
    void backToWaitingForMaterial();
    void waitForPanAgain();
    void abandonBatch();
    void putPanInHand();
    void giveUpAttaching(const char* why);
    void enterShowingFind();
    void postReward();
    void dropFindObject();
    void recreateSweepPrompt(bool show);
    void hideAllPrompts();
    void showGroupTitle();
    float batchSize() const;

    GoldStandInterface* station_;
    RewardsGenerator* rewards_;
    SharedControl* pickUpControl_;
    Prompt pickUpPrompt_;
    std::optional<Prompt> sweepPrompt_;
    Prompt leavePrompt_;
    std::int32_t promptGroup_ = stationPromptGroup(); // hashed once, shown every frame
    std::int32_t state_ = WaitingForMaterial;
    std::int32_t findObject_ = 0;
    NamedTimer attachTimer_;
    // The station the batch belongs to (GoldStandInterface::stationNumber).
    std::uint32_t stationNumber_ = 0;
};

} // namespace rs
