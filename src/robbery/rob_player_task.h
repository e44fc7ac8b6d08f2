// The bandit leader walks up to the player, holds them up and takes cash and one item, writing
// what he took onto himself; an armed player is attacked instead.
#pragma once

#include "robbery/async_ped_task.h"

#include <cstdint>
#include <optional>

namespace rs {

class RobPlayerTask : public AsyncPedTask {
  public:
    enum State : std::int32_t {
        Begin = 0,
        Pause = 1,
        ApproachPlayer = 2,
        AwaitHoldUp = 3,
        TakeLoot = 4,
        Done = -1,
        Attacking = -2,
    };
    static constexpr float holdUpDistance = 3.0f;
    // How long the hold-up lasts before the leader takes: the game gives its own rob task as long.
    static constexpr std::uint32_t holdUpMs = 5000;

    RobPlayerTask(std::int32_t leader, std::uint32_t itemHash, std::int32_t amountCents)
        : AsyncPedTask(leader), itemHash_(itemHash), amountCents_(amountCents) {}

    bool isFinished() const override { return state_ < 0; }
    std::int32_t state() const { return state_; }
    // The cash demanded, in cents.
    std::int32_t amountCents() const { return amountCents_; }
    // What was taken but could not be written on the leader: the robbery gives it back from here.
    std::optional<std::int32_t> keptMoneyCents() const { return keptMoneyCents_; }
    std::optional<std::uint32_t> keptItem() const { return keptItem_; }

  protected:
    void step() override;

  private:
    void attack(const char* message);
    void takeLoot();

    std::uint32_t itemHash_;
    std::int32_t amountCents_;
    std::int32_t state_ = Begin;
    std::uint32_t holdUpStartMs_ = 0; // game clock at the rob order
    std::optional<std::int32_t> keptMoneyCents_;
    std::optional<std::uint32_t> keptItem_;
};

} // namespace rs
