// The two script events of the activity, posted through the host's event queue and read by
// the manager in its next update.
//
// The host keeps a posted event readable for a frame or so; a wait inside the manager's update
// (a station being built, the pan's return, an animation dictionary loading) can let that window
// pass before the manager reads the queue. Every event posted here is therefore also kept in the
// outbox: the manager pays off what the host delivers against it, handles what the host did not
// deliver from the outbox, and remembers either for a few updates so that a late or a second
// delivery is not handled twice. The outbox also owns the payload the host reads, so nothing
// dangles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rs {

struct ScriptEventPayload {
    std::int32_t name = 0; // hashName("RILLSTONE_REWARD_FOUND") or hashName("RILLSTONE_CREATE_STATION")
    std::int32_t id = 0;   // the reward's item hash, or the spot id
    friend bool operator==(const ScriptEventPayload&, const ScriptEventPayload&) = default;
};
static_assert(sizeof(ScriptEventPayload) == 8, "the host copies eight bytes");

class ScriptEventOutbox {
  public:
    // Far more than the two posters can post between two updates (one event each).
    static constexpr std::size_t capacity = 8;
    // Manager updates a handled event is remembered for, against a late or a second delivery.
    static constexpr std::uint32_t rememberUpdates = 4;

    enum class Delivery {
        Ours,           // posted here and not yet handled: handle it now
        HandledAlready, // posted here and handled a few updates ago: a late or second delivery, ignore it
        Foreign,        // another script posted it: handle it
    };

    // The manager calls this at the start of each of its updates.
    void beginUpdate() { ++update_; }
    std::uint32_t update() const { return update_; }

    // A slot holding the payload, for the host to read; null when every slot waits for delivery.
    const ScriptEventPayload* add(const ScriptEventPayload& payload);
    // An event the host delivered: matched against the outbox, and remembered as handled.
    Delivery takeDelivered(const ScriptEventPayload& payload);
    // The oldest event posted before this update that the host has not delivered, now marked as
    // handled here; false when there is none.
    bool takeUndelivered(ScriptEventPayload& payload);
    // Forgets events handled here longer than rememberUpdates ago.
    void forgetOld();

    std::size_t waitingCount() const;
    std::size_t rememberedCount() const;

  private:
    enum class Status { Free, Waiting, Remembered };
    struct Slot {
        ScriptEventPayload payload;
        Status status = Status::Free;
        std::uint32_t update = 0; // posted in (Waiting) or handled in (Remembered)
        std::uint32_t order = 0;  // post order, to take the oldest first
    };
    Slot* oldest(Status status, std::uint32_t beforeUpdate);

    std::array<Slot, capacity> slots_{};
    std::uint32_t update_ = 0;
    std::uint32_t posted_ = 0;
};

// The activity floor's share of the process-wide objects: the activity's script events until the
// manager has handled them.
struct ActivityObjects {
    std::unique_ptr<ScriptEventOutbox> eventOutbox = std::make_unique<ScriptEventOutbox>();
};

// Defined by the top, which holds the one instance.
ActivityObjects& activityObjects();

// Posts the event to the host and keeps it in the process's outbox. False, and nothing posted,
// when the outbox is full (logged).
bool postScriptEvent(const ScriptEventPayload& payload);

} // namespace rs
