// The host calls and waits through the seam: the script hook's functions, recorded.
#include "host/ops/events.h"
#include "host/ops/inventory.h"
#include "host/script_hook.h"
#include "host/seam_state.h"

#include <cstring>

namespace rs::host {

// Bytes the host writes through a pointer argument: what it points at, but for the operations
// that fill a buffer larger than its first element.
std::uint32_t writtenBytes(std::uint64_t hash, std::size_t arg, const std::uint64_t* slots,
                           const CallShape& shape) {
    if (hash == ops::addItemsToInventory.hash && (arg == 1 || arg == 2)) return 12 * 8;
    if (hash == ops::copyEventData.hash && arg == 2 && shape.argCount > 3) {
        // The count is the low 32 bits of the fourth slot, and the size is held to 1024 bytes,
        // exactly maxOutBytes. A count of 5 gives 40 bytes; 200 gives 1024, where the uncut 1600
        // would make recordInFull leave the bytes out altogether.
        const std::uint64_t count = static_cast<std::uint32_t>(slots[3]);
        return static_cast<std::uint32_t>(count > 128 ? 128 * 8 : count * 8);
    }
    return shape.pointeeBytes[arg];
}

// Texts count by content and pointers by being set, because an address may differ between two
// calls that are otherwise the same. Both the quick check and the full event must use this form,
// or they would never match.
std::uint64_t recordedArg(std::size_t arg, const std::uint64_t* slots, const CallShape& shape) {
    const std::uint64_t v = slots[arg];
    switch (shape.kinds[arg]) {
    case SlotKind::Value:
        return v;
    case SlotKind::Text:
        return flight::hashText(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(v)));
    case SlotKind::ReadPointer:
    case SlotKind::WritePointer:
        break;
    }
    return v != 0;
}

namespace {

// A call spelt out: kept apart, so that the common case stays small.
#if defined(_MSC_VER)
__declspec(noinline)
#else
__attribute__((noinline))
#endif
    void recordInFull(flight::Recorder& recorder, std::uint64_t hash, const std::uint64_t* slots,
                      const CallShape& shape, const std::uint64_t* result) {
    // Texts by their hash, pointers as set or not: as often the frame before's call again.
    if (!shape.plainValues && shape.result != ResultShape::Text && shape.argCount <= flight::maxCallSlots) {
        std::uint64_t args[flight::maxCallSlots];
        // The one-byte form says nothing of bytes written through a pointer, so a call with a set
        // write pointer has to be spelt out. A null one leaves nothing to compare and may still
        // repeat.
        bool writes = false;
        for (std::size_t k = 0; k < shape.argCount; ++k) {
            args[k] = recordedArg(k, slots, shape);
            writes = writes || (shape.kinds[k] == SlotKind::WritePointer && slots[k] != 0);
        }
        // No result slots and a call that returns nothing both count 0; the separate null flag
        // tells them apart.
        const std::uint8_t resultCount = result == nullptr                         ? 0
                                         : shape.result == ResultShape::ThreeSlots ? 3
                                         : shape.result == ResultShape::OneSlot    ? 1
                                                                                   : 0;
        if (!writes &&
            recorder.repeatedCall(hash, args, shape.argCount, result == nullptr, resultCount, result))
            return;
    }
    flight::CallEvent c;
    c.hash = hash;
    // Arguments past the 32nd are left out, which keeps the loop below inside the event's arrays.
    c.argCount = static_cast<std::uint8_t>(shape.argCount < flight::maxCallSlots ? shape.argCount
                                                                                 : flight::maxCallSlots);
    for (std::size_t k = 0; k < c.argCount; ++k) {
        const std::uint64_t v = slots[k];
        c.args[k] = recordedArg(k, slots, shape);
        if (shape.kinds[k] == SlotKind::WritePointer) {
            if (v != 0 && c.outCount < flight::maxOuts) {
                const std::uint32_t n = writtenBytes(hash, k, slots, shape);
                // Nothing to store, or more than an event holds: the argument stays recorded as
                // set, without its bytes. The same goes for write pointers after the fourth.
                if (n == 0 || n > flight::maxOutBytes) continue;
                c.outArg[c.outCount] = static_cast<std::uint8_t>(k);
                c.outSize[c.outCount] = static_cast<std::uint16_t>(n);
                // Borrowed, not copied: the host's memory has to stay as it is until recorder.call
                // below has encoded it.
                c.out[c.outCount] = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(v));
                ++c.outCount;
            }
        }
    }
    c.resultNull = result == nullptr;
    if (result != nullptr) {
        switch (shape.result) {
        case ResultShape::None:
            break;
        case ResultShape::OneSlot:
            c.resultCount = 1;
            c.result[0] = result[0];
            break;
        case ResultShape::ThreeSlots:
            c.resultCount = 3;
            std::memcpy(c.result, result, 3 * sizeof result[0]);
            break;
        case ResultShape::Text:
            if (const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(result[0]))) {
                c.hasText = true;
                std::size_t n = 0;
                // The text is cut at 1024 bytes, so the size travels with the pointer and no
                // terminator may be relied on. A null text leaves hasText false, while resultNull
                // still says that the host gave a slot.
                while (n < flight::maxTextBytes && text[n] != '\0')
                    ++n;
                c.textSize = static_cast<std::uint16_t>(n);
                c.text = text;
            }
            break;
        }
    }
    recorder.call(c);
}

// Most calls of a frame are the frame before's again: checked first, without building the call.
inline void record(flight::Recorder& recorder, std::uint64_t hash, const std::uint64_t* slots,
                   const CallShape& shape, const std::uint64_t* result) {
    // The raw slots are compared here without recordedArg, so plainValues may be set only for
    // shapes whose arguments it would return unchanged. A text answer is kept out because its slot
    // holds an address, which can stay the same while the characters change.
    if (shape.plainValues && shape.result != ResultShape::Text) {
        const std::uint8_t resultCount = result == nullptr                         ? 0
                                         : shape.result == ResultShape::ThreeSlots ? 3
                                         : shape.result == ResultShape::OneSlot    ? 1
                                                                                   : 0;
        if (recorder.repeatedCall(hash, slots, shape.argCount, result == nullptr, resultCount, result))
            return;
    }
    recordInFull(recorder, hash, slots, shape, result);
}

} // namespace

const std::uint64_t* callHost(std::uint64_t hash, const std::uint64_t* slots, const CallShape& shape) {
    Seam& s = seam();
    if (s.standIn != nullptr) return s.standIn->call(hash, slots, shape);
    nativeInit(hash);
    for (std::size_t k = 0; k < shape.argCount; ++k)
        nativePush64(slots[k]);
    const std::uint64_t* result = nativeCall();
    // Recorded after the call, when the answer and the bytes written through pointers exist, and
    // before the caller gets the result.
    if (s.recorder.on()) record(s.recorder, hash, slots, shape, result);
    return result;
}

} // namespace rs::host

namespace rs {

void scriptWait(HookDword ms) {
    ++host::detail::waits;
    host::Seam& s = host::seam();
    if (s.standIn != nullptr) {
        s.standIn->wait(static_cast<std::uint32_t>(ms));
        return;
    }
    // Recorded as it begins: the frame is over, even if the host never gives the script back.
    s.recorder.wait(static_cast<std::uint32_t>(ms));
    ::scriptWait(ms);
    host::flight::KeyEvent key;
    // Keys are taken once the wait has returned. recorder.wait has already closed the old frame,
    // so they open the new one. Each is recorded before the sink sees it, so that host calls made
    // by the sink follow their key in the stream.
    while (s.keys.pop(key)) {
        s.recorder.key(key);
        if (s.keySink) s.keySink(key);
    }
}

} // namespace rs
