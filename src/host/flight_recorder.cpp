/*
 * Gathers a frame's encoded events in one of two buffers and decides, at the wait that ends the
 * frame, whether they need storing. Bytes equal to the other buffer's only raise a counter;
 * anything else goes into the chunked stream, behind a token for the repeats counted so far. A
 * frame that outgrows its buffer, or carries a file, reaches the stream in pieces and is not
 * compared. Once the limit or the memory has run out, only another start records again.
 */
#include "host/flight_recorder.h"

#include <cstring>
#include <new>

namespace rs::host::flight {

void Recorder::release() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    // With no chunks, a used_ of chunkBytes makes the next append allocate before it copies.
    used_ = chunkBytes;
    total_ = 0;
}

void Recorder::start(std::size_t limitBytes) {
    release();
    encoder_.reset();
    on_ = limitBytes != 0;
    full_ = false;
    limit_ = limitBytes;
    streamFrames_ = pendingRepeats_ = 0;
    bodySize_ = prevSize_ = 0;
    bodySpilled_ = prevValid_ = false;
    if (!on_) return;
    try {
        // Room for every chunk the limit allows is taken now, so that emplace_back in append never
        // reallocates and cannot throw. 16 MiB gives 256 + 1 entries.
        chunks_.reserve(limitBytes / chunkBytes + 1);
    } catch (...) {
        on_ = false;
    }
}

// A non-zero limit does not switch a stopped recording back on. One below what is already stored
// keeps those bytes and stops as full.
void Recorder::setLimit(std::size_t limitBytes) {
    if (limitBytes == 0) {
        on_ = false;
        release();
        return;
    }
    limit_ = limitBytes;
    if (total_ > limit_) stopFull();
    try {
        if (chunks_.capacity() < limit_ / chunkBytes + 1) chunks_.reserve(limit_ / chunkBytes + 1);
    } catch (...) {
        stopFull();
    }
}

// Drops the frame under way and the repeats not yet written, so that frames() agrees with what
// reached the stream.
void Recorder::stopFull() {
    on_ = false;
    full_ = true;
    pendingRepeats_ = 0;
    bodySize_ = 0;
}

bool Recorder::append(const std::uint8_t* data, std::size_t size) {
    if (!on_) return false;
    // Tested before any byte is copied, so that data over the limit is refused whole. The second
    // test catches a total above the limit, where the unsigned difference wraps.
    if (size > limit_ - total_ || total_ > limit_) {
        stopFull();
        return false;
    }
    while (size > 0) {
        if (used_ == chunkBytes) {
            if (chunks_.size() == chunks_.capacity()) { // the reserve is the bound: no growth here
                stopFull();
                return false;
            }
            std::uint8_t* chunk = new (std::nothrow) std::uint8_t[chunkBytes];
            if (chunk == nullptr) {
                stopFull();
                return false;
            }
            chunks_.emplace_back(chunk);
            used_ = 0;
        }
        const std::size_t n = size < chunkBytes - used_ ? size : chunkBytes - used_;
        std::memcpy(chunks_.back().get() + used_, data, n);
        used_ += n;
        total_ += n;
        data += n;
        size -= n;
    }
    return true;
}

// Has to run before other bytes are appended, since the token repeats the frame just ahead of it.
// Frames A A A B become A, repeat 2, B.
bool Recorder::flushRepeats() {
    if (pendingRepeats_ == 0) return true;
    std::uint8_t token[16];
    ByteSink sink{token, sizeof token};
    Encoder::repeat(sink, pendingRepeats_);
    const std::uint64_t n = pendingRepeats_;
    pendingRepeats_ = 0;
    if (!append(token, sink.size)) return false;
    streamFrames_ += n;
    return true;
}

void Recorder::addEvent(const ByteSink& event) {
    if (event.overflow) {
        stopFull();
        return;
    }
    std::uint8_t* body = bodies_[body_];
    if (event.size <= bodyBytes - bodySize_) {
        std::memcpy(body + bodySize_, event.data, event.size);
        bodySize_ += event.size;
        return;
    }
    // Too much for one frame's buffer: the frame goes out as it is, and cannot be compared.
    if (!flushRepeats() || !append(body, bodySize_)) return;
    bodySize_ = 0;
    bodySpilled_ = true;
    append(event.data, event.size);
}

void Recorder::call(const CallEvent& c) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    encoder_.call(sink, c);
    addEvent(sink);
}

void Recorder::key(const KeyEvent& k) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    encoder_.key(sink, k);
    addEvent(sink);
}

void Recorder::clock(ClockKind kind, std::int64_t value) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    encoder_.clock(sink, kind, value);
    addEvent(sink);
}

void Recorder::localTime(const std::tm& t) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    encoder_.localTime(sink, t);
    addEvent(sink);
}

void Recorder::mark(std::uint64_t code) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    Encoder::mark(sink, code);
    addEvent(sink);
}

void Recorder::file(const char* path, bool present, const void* bytes, std::size_t size) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    Encoder::fileHeader(sink, path, present, size);
    if (sink.overflow) return stopFull();
    // Files come at start-up and may be large: straight into the stream.
    if (!flushRepeats() || !append(bodies_[body_], bodySize_)) return;
    bodySize_ = 0;
    bodySpilled_ = true;
    if (append(event_, sink.size)) append(static_cast<const std::uint8_t*>(bytes), size);
}

void Recorder::wait(std::uint32_t ms) {
    if (!on_) return;
    ByteSink sink{event_, sizeof event_};
    encoder_.wait(sink, ms);
    addEvent(sink);
    // Adding the wait can itself spill the buffer and stop the recording.
    if (!on_) return;
    const std::uint8_t* body = bodies_[body_];
    if (!bodySpilled_ && prevValid_ && bodySize_ == prevSize_ &&
        std::memcmp(body, bodies_[1 - body_], bodySize_) == 0) {
        // The buffers are not swapped here: the other one still holds the frame that later ones
        // are compared with.
        ++pendingRepeats_;
    } else {
        if (!flushRepeats() || !append(body, bodySize_)) return;
        ++streamFrames_;
        // A spilled frame left only its tail in the buffer, so the next frame must not be compared
        // with it.
        prevValid_ = !bodySpilled_;
        prevSize_ = bodySize_;
        body_ = 1 - body_;
    }
    bodySize_ = 0;
    bodySpilled_ = false;
}

void Recorder::copyTo(std::vector<std::uint8_t>& out) const {
    out.clear();
    out.reserve(total_ + bodySize_ + 16);
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const std::size_t n = k + 1 == chunks_.size() ? used_ : chunkBytes;
        out.insert(out.end(), chunks_[k].get(), chunks_[k].get() + n);
    }
    // After a full stop the chunks are all there is.
    if (full_) return;
    if (pendingRepeats_ != 0) {
        std::uint8_t token[16];
        ByteSink sink{token, sizeof token};
        Encoder::repeat(sink, pendingRepeats_);
        out.insert(out.end(), token, token + sink.size);
    }
    out.insert(out.end(), bodies_[body_], bodies_[body_] + bodySize_);
}

} // namespace rs::host::flight
