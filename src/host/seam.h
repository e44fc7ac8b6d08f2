// Where the plug-in meets the host. Every host call, scriptWait, keyboard event, platform clock
// read and data file read passes through here, so that the flight recording sees all of it; and
// a replay stands in for the host here, so that the plug-in's own code runs against a recording.
#pragma once

#include "host/flight_codec.h"
#include "host/flight_recorder.h"
#include "host/script_hook.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace rs::host {

// How a call's argument slot is recorded: a value as it is, a text by its hash, a pointer only as
// set or not (and, if the host may write through it, the bytes it wrote).
enum class SlotKind : std::uint8_t { Value, Text, ReadPointer, WritePointer };
enum class ResultShape : std::uint8_t { None, OneSlot, ThreeSlots, Text };

struct CallShape {
    std::uint8_t argCount;
    const SlotKind* kinds;
    const std::uint32_t* pointeeBytes; // per slot: what a pointer argument points at
    ResultShape result;
    bool plainValues; // every slot a value (no text, no pointer): recorded as it is
};

// Bytes the host writes through pointer argument `arg`: what it points at, or for an operation
// that fills a buffer, the buffer.
std::uint32_t writtenBytes(std::uint64_t hash, std::size_t arg, const std::uint64_t* slots,
                           const CallShape& shape);
// What the recording keeps of argument slot `arg`.
std::uint64_t recordedArg(std::size_t arg, const std::uint64_t* slots, const CallShape& shape);

// Calls the host (or the replay) with the argument slots; the result slots, or null.
const std::uint64_t* callHost(std::uint64_t hash, const std::uint64_t* slots, const CallShape& shape);

// Something that answers in the host's place: the replay of a recording.
class StandIn {
  public:
    virtual ~StandIn() = default;
    virtual const std::uint64_t* call(std::uint64_t hash, const std::uint64_t* slots,
                                      const CallShape& shape) = 0;
    // Returns after the frame's end; the keyboard events of the next frame go to deliverKey.
    virtual void wait(std::uint32_t ms) = 0;
    virtual std::int64_t clock(flight::ClockKind kind, std::int64_t live) = 0;
    virtual std::tm localTime(const std::tm& live) = 0;
    virtual void fileRead(const char* path, bool present, const void* bytes, std::size_t size) = 0;
};
// Null gives the host back.
void setStandIn(StandIn* standIn);

// Keyboard events come on the host's thread; they are queued and handed to the sink on the
// script's, as the next frame begins, so that the script sees them at a recorded point.
using KeySink = void (*)(const flight::KeyEvent&);
void setKeySink(KeySink sink);
// From the host's keyboard thread (one at a time). False when the queue was full.
bool queueKey(const flight::KeyEvent& key);
void deliverKey(const flight::KeyEvent& key);

namespace flight {

// The platform layer's clock reads, recorded (or, in a replay, answered from the recording).
std::uint32_t tick(std::uint32_t live);
std::int64_t calendar(std::int64_t live);
std::tm localTime(const std::tm& live);
// A data file as the plug-in read it (absent when it could not be opened).
void fileRead(const char* path, bool present, const void* bytes, std::size_t size);

// The recording of this process. Started on its first event with the default limit.
Recorder& recorder();
// The limit from the settings: 0 switches the recording off.
void setLimitMiB(std::uint32_t mib);
// Tests only: a new recording from nothing.
void restart();

} // namespace flight

} // namespace rs::host
