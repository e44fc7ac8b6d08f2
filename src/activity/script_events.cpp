/*
 * Tracks each posted event through its slot: add() turns a Free slot Waiting, takeDelivered() or
 * takeUndelivered() turns it Remembered, and a repeat delivery or forgetOld() frees it. The order
 * number picks the oldest match; the update number decides when a slot may be taken as undelivered
 * or forgotten.
 */
#include "activity/script_events.h"

#include "core/log_file.h"
#include "host/ops/events.h"

#include <string>

namespace rs {

ScriptEventOutbox::Slot* ScriptEventOutbox::oldest(Status status, std::uint32_t beforeUpdate) {
    Slot* found = nullptr;
    for (Slot& slot : slots_) {
        if (slot.status != status || slot.update >= beforeUpdate) continue;
        if (found == nullptr || slot.order < found->order) found = &slot;
    }
    return found;
}

const ScriptEventPayload* ScriptEventOutbox::add(const ScriptEventPayload& payload) {
    Slot* slot = oldest(Status::Free, UINT32_MAX);
    // A remembered event only guards against a late delivery: the oldest gives way.
    if (slot == nullptr) slot = oldest(Status::Remembered, UINT32_MAX);
    if (slot == nullptr) return nullptr;
    slot->payload = payload;
    slot->status = Status::Waiting;
    slot->update = update_;
    slot->order = ++posted_;
    return &slot->payload;
}

ScriptEventOutbox::Delivery ScriptEventOutbox::takeDelivered(const ScriptEventPayload& payload) {
    Slot* found = nullptr;
    for (Slot& slot : slots_) {
        if (slot.status == Status::Free || !(slot.payload == payload)) continue;
        // Equal payloads are told apart only by post order, so the oldest slot answers first,
        // whether Waiting or Remembered.
        if (found == nullptr || slot.order < found->order) found = &slot;
    }
    if (found == nullptr) return Delivery::Foreign;
    if (found->status == Status::Remembered) {
        found->status = Status::Free;
        return Delivery::HandledAlready;
    }
    // A host may deliver an event twice: it is remembered as handled, like one taken undelivered.
    found->status = Status::Remembered;
    found->update = update_;
    return Delivery::Ours;
}

bool ScriptEventOutbox::takeUndelivered(ScriptEventPayload& payload) {
    // The limit is exclusive: an event posted in update 7 is left to the host until update 8.
    Slot* slot = oldest(Status::Waiting, update_);
    if (slot == nullptr) return false;
    slot->status = Status::Remembered;
    slot->update = update_;
    payload = slot->payload;
    return true;
}

void ScriptEventOutbox::forgetOld() {
    // An event handled in update 10 is kept through 14 (14 - 10 = 4) and freed in 15; unsigned
    // subtraction keeps this right when update_ wraps.
    for (Slot& slot : slots_)
        if (slot.status == Status::Remembered && update_ - slot.update > rememberUpdates)
            slot.status = Status::Free;
}

std::size_t ScriptEventOutbox::waitingCount() const {
    std::size_t n = 0;
    for (const Slot& slot : slots_)
        n += slot.status == Status::Waiting;
    return n;
}

std::size_t ScriptEventOutbox::rememberedCount() const {
    std::size_t n = 0;
    for (const Slot& slot : slots_)
        n += slot.status == Status::Remembered;
    return n;
}

bool postScriptEvent(const ScriptEventPayload& payload) {
    const ScriptEventPayload* kept = activityObjects().eventOutbox->add(payload);
    if (kept == nullptr) {
        LogFile::write("ScriptEventOutbox: full, event not posted: " + std::to_string(payload.name) + ", " +
                       std::to_string(payload.id));
        return false;
    }
    // Static so that its address, like that of the payload in the outbox slot, stays valid after
    // the return, while the host may still read it.
    static const std::int32_t one = 1;
    ops::postScriptEvent(1, kept, 1, 8, &one);
    return true;
}

} // namespace rs
