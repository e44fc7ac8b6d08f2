// The script event queue: a posted event is readable during the next frame only.
#include "sim/core_state.h"
#include "sim/event_state.h"
#include "sim/faults.h"
#include "sim/game.h"

#include <cstring>

namespace sim {

namespace {

// Carries script events from the frame they are posted in to the next one. A post only queues the
// event with a pointer to its payload; the frame system then copies the payload, applies the drop
// and repeat faults and fills the delivered list, which the count, type and data queries read by
// index. The lists live in the shared ScriptEvents state. Screen transitions are simply logged
// with their time.
const std::uint32_t scriptEventType = joaat("EVENT_NETWORK_SCRIPT_EVENT");

// Shared check of the type and data queries. It reports the violation itself, so callers just stop
// on null. The pointer reaches into the delivered list and holds only until the next delivery
// rebuilds it.
const ScriptEvents::Event* eventAt(Call& c) {
    if (c.i(0) != 1) {
        c.game.violation("event group other than 1");
        return nullptr;
    }
    auto& events = c.game.state<ScriptEvents>().delivered;
    const std::int32_t index = c.i(1);
    // With two delivered events, indices 0 and 1 pass and 2 is a violation.
    if (index < 0 || static_cast<std::size_t>(index) >= events.size()) {
        c.game.violation("event index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    return &events[static_cast<std::size_t>(index)];
}

const Register eventCount{0x5CE8DE5909565748, "event count", {"i"}, 'i', [](Call& c) {
                              if (c.i(0) != 1) return c.game.violation("event group other than 1");
                              c.ret(static_cast<std::int32_t>(c.game.state<ScriptEvents>().delivered.size()));
                          }};

const Register eventType{0xA85E614430EFF816, "event type", {"ii"}, 'u', [](Call& c) {
                             if (const auto* e = eventAt(c)) c.ret(e->type);
                         }};

const Register eventData{0x57EC5FA4D4D6AFCA, "event data", {"iipi"}, '-', [](Call& c) {
                             const auto* e = eventAt(c);
                             if (e == nullptr) return;
                             auto* buffer = c.ptr<std::uint8_t>(2);
                             const std::int32_t slots = c.i(3);
                             // The count must be positive before it is cast to an unsigned size
                             // below, where -1 would turn into an enormous length.
                             if (buffer == nullptr || slots < 1)
                                 return c.game.violation("event data without a buffer");
                             // The game fills the whole buffer it was told about: slots of 8 bytes.
                             std::memset(buffer, 0, static_cast<std::size_t>(slots) * 8);
                             std::memcpy(buffer, e->words, sizeof e->words);
                             c.note("event " + std::to_string(static_cast<std::int32_t>(e->words[0])) + ", " +
                                    std::to_string(static_cast<std::int32_t>(e->words[1])));
                         }};

const Register postEvent{0x5AE99C571D5BBE5D, "post script event", {"ipiip"}, '-', [](Call& c) {
                             const auto* flag = c.ptr<const std::int32_t>(4);
                             // The null test on flag has to stand before *flag, as the chain stops
                             // at the first condition that holds.
                             if (c.i(0) != 1 || c.i(2) != 1 || c.i(3) != 8 || flag == nullptr || *flag != 1)
                                 return c.game.violation("malformed script event post");
                             if (c.ptr<const void>(1) == nullptr)
                                 return c.game.violation("script event without payload");
                             ScriptEvents::Event e;
                             e.type = scriptEventType;
                             // Only the address is kept, so the poster must leave the payload in
                             // place until the next delivery.
                             e.source = c.ptr<const void>(1);
                             e.postedFrame = c.game.frameNumber();
                             auto& events = c.game.state<ScriptEvents>();
                             events.posted.push_back(e);
                             ++events.postedTotal;
                         }};

// At each new frame the events posted during the last one become readable; the payload is
// read now, so a poster that let it go is caught.
const FrameSystem deliverEvents{FramePhase::Advance, 50, [](Game& g) {
                                    auto& events = g.state<ScriptEvents>();
                                    // Repeats set aside last time open the new list, and the clear
                                    // after the swap discards what was readable until now. An
                                    // event posted in frame 10 and struck by the repeat fault is
                                    // thus readable in frames 11 and 12.
                                    events.delivered.swap(events.again);
                                    events.again.clear();
                                    for (ScriptEvents::Event& e : events.posted) {
                                        // Copied before the drop fault is asked, so the payload is
                                        // read even for an event that never arrives.
                                        if (e.source) std::memcpy(e.words, e.source, sizeof e.words);
                                        // From here the event lives on its own words, and a repeat
                                        // held for another frame does not reach back into the
                                        // script's memory.
                                        e.source = nullptr;
                                        // A dropped event still counts in postedTotal, which rose
                                        // when it was posted.
                                        if (faults(g).strikes(FaultKind::EventDropped)) continue;
                                        events.delivered.push_back(e);
                                        if (faults(g).strikes(FaultKind::EventTwice))
                                            events.again.push_back(e);
                                    }
                                    events.posted.clear();
                                }};

const Register fadeOut{0x40C719A5E410B9E4, "screen transition out", {"i"}, '-', [](Call& c) {
                           // The flag tells the two directions apart in the shared log: true for
                           // out, false for in.
                           c.game.state<Transitions>().made.push_back({c.game.clockMs(), true, c.i(0)});
                       }};

const Register fadeIn{0x6A053CF596F67DF7, "screen transition in", {"i"}, '-', [](Call& c) {
                          c.game.state<Transitions>().made.push_back({c.game.clockMs(), false, c.i(0)});
                      }};

} // namespace
} // namespace sim
