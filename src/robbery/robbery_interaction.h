// Three bandits come up behind a player panning at the station, hold them up and rob them, or
// fight; then they make off behind their leader, who can be looted to get the goods back.
#pragma once

#include "core/executable.h"
#include "facade/prompt.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rs {

class GoldStandInterface;
class RobPlayerTask;

class RobberyInteraction : public Executable {
  public:
    enum State : std::int32_t {
        Idle = 0,
        CreatingRobbers = 1,
        Approaching = 2,
        HandsUp = 3,
        WaitingForPanDown = 4,
        WaitingForSurrender = 5,
        Robbing = 6,
        Fighting = 7,
        StartingGetaway = 8,
        Getaway = 9,
    };

    explicit RobberyInteraction(GoldStandInterface* station);
    ~RobberyInteraction() override;

    void update() override;
    // The labels from Lang.dat again, after it was reloaded.
    void relabelPrompts();
    void addRobber(std::int32_t ped);
    void cleanUp();

    std::int32_t state() const { return state_; }
    const std::vector<std::int32_t>& robbers() const { return robbers_; }
    std::int32_t leader() const { return leader_; }
    std::int32_t waitSeconds() const { return waitSeconds_; }
    std::int32_t panningMs() const { return panningMs_; }
    const RobPlayerTask* robTask() const { return robTask_.get(); }
    const Prompt& surrenderPrompt() const { return surrenderPrompt_; }

  private:
    void hidePrompts();
    void idle();
    void countPanning();
    void createRobbers();
    void approach();
    void handsUp();
    void waitForPanDown();
    void waitForSurrender();
    void rob();
    void fight();
    void startGetaway();
    void getaway();
    bool leaderCarriesLoot() const;
    void lootedLeader();
    void leaderGone();
    void rememberLoot();
    std::int32_t takenCents() const;
    std::uint32_t takenItem() const;
    void returnLoot();
    void giveBack(std::int32_t cents, std::uint32_t item);
    void holdPlayerUp(std::int32_t robber);
    void allAttack();
    void finish();
    void callOff();
    void noStationToRob();

    GoldStandInterface* station_;
    std::vector<std::int32_t> robbers_;
    std::int32_t leader_ = 0;
    std::int32_t robberGroup_ = 0;
    std::unique_ptr<RobPlayerTask> robTask_;
    std::int32_t state_ = Idle;
    std::int32_t waitSeconds_ = 0;
    // Time spent panning at the station panningStation_ (its prop set), for the trigger delay.
    std::int32_t panningMs_ = 0;
    std::int32_t panningStation_ = 0;
    std::uint32_t panHeldSinceMs_ = 0;
    bool panHeldLastFrame_ = false;
    // What the leader carries, as read back when the rob task ended.
    std::int32_t lootCents_ = 0;
    std::uint32_t lootItem_ = 0;
    Prompt surrenderPrompt_;
    Prompt reachForWeaponPrompt_;
};

} // namespace rs
