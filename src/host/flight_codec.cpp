/*
 * Packs host calls, waits, keys, clock readings and files into a compact byte stream and reads
 * them back one event at a time. Both sides walk a table of sites: the n-th call or clock reading
 * of a frame is set against what site n last held, and where the two match in kind only the
 * difference is stored. Encoder and Decoder must therefore step through and update their sites in
 * the same order, and both go back to the first site at each wait. The first error ends the
 * decoding for good.
 */
#include "host/flight_codec.h"

#include <cstring>

namespace rs::host::flight {

// A multiplication carries a change only towards the higher bits, so the shifts fold the high bits
// back down. Words are read in the machine's byte order, and the size is part of the start value.
std::uint64_t hashBytes(const void* data, std::size_t size) {
    // Eight bytes a step: texts pass this for every call that takes one.
    std::uint64_t h = 1469598103934665603ull ^ size;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t k = 0;
    // Nineteen bytes take two words here and leave three for the loop below.
    for (; k + 8 <= size; k += 8) {
        std::uint64_t word = 0;
        // Copied rather than read through a cast pointer, since the data may start at any address.
        std::memcpy(&word, p + k, sizeof word);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; k < size; ++k)
        h = (h ^ p[k]) * 1099511628211ull;
    return h ^ (h >> 32);
}

std::uint64_t hashText(const char* text) {
    return text == nullptr ? 0 : hashBytes(text, std::strlen(text));
}

// Seven bits a byte, the lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. The cast drops the bits above the byte.
void ByteSink::varint(std::uint64_t v) {
    while (v >= 0x80) {
        put(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    put(static_cast<std::uint8_t>(v));
}

void ByteSink::bytes(const void* p, std::size_t n) {
    // Compared with the room left, because size + n could wrap. A block that does not fit is left
    // out whole, and only the flag tells the caller.
    if (n > capacity - size) {
        overflow = true;
        return;
    }
    if (n != 0) std::memcpy(data + size, p, n);
    size += n;
}

namespace {

// Stands in for the written bytes when two calls are compared, so a site need not keep them. A
// call that wrote nothing gives 0.
std::uint64_t outsHashOf(const CallEvent& c) {
    std::uint64_t h = c.outCount;
    for (std::size_t k = 0; k < c.outCount; ++k)
        h = h * 31 + c.outArg[k] + (hashBytes(c.out[k], c.outSize[k]) << 8);
    return h;
}

// 0 stands for no text; the 1 is added so that a text whose hash is 0 is not taken for none.
std::uint64_t textHashOf(const CallEvent& c) {
    return c.hasText ? hashBytes(c.text, c.textSize) + 1 : 0;
}

// The count sits in the low bits and the null mark in the top one: two slots with a null result
// give 0x82.
void putResultHead(ByteSink& out, const CallEvent& c) {
    out.put(static_cast<std::uint8_t>(c.resultCount | (c.resultNull ? 0x80 : 0)));
}

// Count first, then position, size and bytes of each argument: the order in which
// decodeOutsAndText reads them.
void putOuts(ByteSink& out, const CallEvent& c) {
    out.put(c.outCount);
    for (std::size_t k = 0; k < c.outCount; ++k) {
        out.put(c.outArg[k]);
        out.varint(c.outSize[k]);
        out.bytes(c.out[k], c.outSize[k]);
    }
}

void putText(ByteSink& out, const CallEvent& c) {
    out.put(c.hasText ? 1 : 0);
    if (!c.hasText) return;
    out.varint(c.textSize);
    out.bytes(c.text, c.textSize);
}

} // namespace

// With the sites emptied, the first event at each one is spelt out again, which a new Decoder
// needs because its own sites start empty.
void Encoder::reset() {
    for (Site& s : sites_)
        s = Site{};
    siteIndex_ = 0;
}

// Picks one of four forms. A call equal to the one at its site takes a single byte, CallSame;
// equal arguments with another answer give CallDelta, other arguments CallArgsDelta, and another
// operation or shape CallFull. The site then takes over the new call, whichever form was written.
void Encoder::call(ByteSink& out, const CallEvent& c) {
    Site* site = nextSite();
    const std::uint64_t outsHash = outsHashOf(c);
    const std::uint64_t textHash = textHashOf(c);
    // The counts must agree before anything else is compared: the comparisons below read that many
    // slots from the site, and the Decoder takes the number of differences from its site.
    const bool sameOperation = site != nullptr && site->kind == Tag::CallFull && site->hash == c.hash &&
                               site->argCount == c.argCount && site->resultCount == c.resultCount &&
                               site->resultNull == c.resultNull;
    const bool sameCall =
        sameOperation && std::memcmp(site->args, c.args, c.argCount * sizeof c.args[0]) == 0;
    if (sameOperation) {
        const bool sameAnswer =
            std::memcmp(site->result, c.result, c.resultCount * sizeof c.result[0]) == 0 &&
            site->outsHash == outsHash && site->textHash == textHash;
        if (sameCall && sameAnswer) {
            out.put(static_cast<std::uint8_t>(Tag::CallSame));
            return;
        }
        // A handle made anew each frame moves its successors' arguments by the same step.
        out.put(static_cast<std::uint8_t>(sameCall ? Tag::CallDelta : Tag::CallArgsDelta));
        // The difference wraps modulo 2^64 and is stored signed, so a handle going from 1000 to
        // 1003, or back to 997, costs one byte.
        if (!sameCall)
            for (std::size_t k = 0; k < c.argCount; ++k)
                out.signedVarint(static_cast<std::int64_t>(c.args[k] - site->args[k]));
        // Written even when all are zero, as when only the text changed: the Decoder expects one
        // difference for each result slot.
        for (std::size_t k = 0; k < c.resultCount; ++k)
            out.signedVarint(static_cast<std::int64_t>(c.result[k] - site->result[k]));
        // The written bytes and the text: 0 when as before, else spelt out.
        if (site->outsHash == outsHash) {
            out.put(0);
        } else {
            out.put(1);
            putOuts(out, c);
        }
        if (site->textHash == textHash) {
            out.put(0);
        } else {
            out.put(1);
            putText(out, c);
        }
    } else {
        out.put(static_cast<std::uint8_t>(Tag::CallFull));
        // Written as raw bytes, since a hash tends to fill its high bits and would grow in groups
        // of seven.
        out.bytes(&c.hash, sizeof c.hash);
        out.put(c.argCount);
        for (std::size_t k = 0; k < c.argCount; ++k)
            out.varint(c.args[k]);
        putResultHead(out, c);
        for (std::size_t k = 0; k < c.resultCount; ++k)
            out.varint(c.result[k]);
        putOuts(out, c);
        putText(out, c);
    }
    // Calls beyond the table are not remembered, so they are written in full in every frame.
    if (site == nullptr) return;
    // The kind says that the site holds a call, not in which form it was written; the test for
    // sameOperation relies on this.
    site->kind = Tag::CallFull;
    site->hash = c.hash;
    site->argCount = c.argCount;
    std::memcpy(site->args, c.args, c.argCount * sizeof c.args[0]);
    site->resultNull = c.resultNull;
    site->resultCount = c.resultCount;
    std::memcpy(site->result, c.result, c.resultCount * sizeof c.result[0]);
    site->outsHash = outsHash;
    site->textHash = textHash;
    // Only a call with both hashes 0 gets a shape from its counts and null mark; ~0u marks the
    // others.
    site->plainShape =
        outsHash == 0 && textHash == 0 ? plainShapeOf(c.argCount, c.resultNull, c.resultCount) : ~0u;
}

// A wait closes the frame, so the next call is compared with the first site again.
void Encoder::wait(ByteSink& out, std::uint32_t ms) {
    out.put(static_cast<std::uint8_t>(Tag::Wait));
    out.varint(ms);
    siteIndex_ = 0;
}

void Encoder::key(ByteSink& out, const KeyEvent& k) {
    out.put(static_cast<std::uint8_t>(Tag::Key));
    out.varint(k.key);
    out.varint(k.repeats);
    out.put(k.scanCode);
    // An extended key that goes up after being down gives 1 + 4 + 8 = 13.
    out.put(static_cast<std::uint8_t>((k.extended ? 1 : 0) | (k.altHeld ? 2 : 0) | (k.wasDownBefore ? 4 : 0) |
                                      (k.isUpNow ? 8 : 0)));
}

void Encoder::clock(ByteSink& out, ClockKind kind, std::int64_t value) {
    Site* site = nextSite();
    // A difference is only possible against the same clock: a reading of 5016 after 5000 is stored
    // as 16, while another clock or a call at this site forces the full value.
    if (site != nullptr && site->kind == Tag::ClockRaw && site->clock == kind) {
        out.put(static_cast<std::uint8_t>(Tag::ClockDelta));
        // Subtracted as unsigned, where wrapping is defined; values far apart could overflow a
        // signed subtraction.
        out.signedVarint(static_cast<std::int64_t>(static_cast<std::uint64_t>(value) -
                                                   static_cast<std::uint64_t>(site->clockValue)));
    } else {
        out.put(static_cast<std::uint8_t>(Tag::ClockRaw));
        out.put(static_cast<std::uint8_t>(kind));
        out.signedVarint(value);
    }
    if (site == nullptr) return;
    site->kind = Tag::ClockRaw;
    site->clock = kind;
    site->clockValue = value;
    // Calls and clock readings share the sites, so the shape of a call that stood here before must
    // not remain.
    site->plainShape = ~0u;
}

// Takes no site and is written in full each time; the order of the nine fields must match the list
// in Decoder::next.
void Encoder::localTime(ByteSink& out, const std::tm& t) {
    out.put(static_cast<std::uint8_t>(Tag::LocalTime));
    for (int v :
         {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst})
        out.signedVarint(v);
}

// Writes only what precedes the contents: exactly size bytes of the file must follow directly,
// because the Decoder takes them from there.
void Encoder::fileHeader(ByteSink& out, const char* path, bool present, std::size_t size) {
    out.put(static_cast<std::uint8_t>(Tag::File));
    const std::size_t length = std::strlen(path);
    out.varint(length);
    out.bytes(path, length);
    out.put(present ? 1 : 0);
    out.varint(size);
}

// Stands for the frame before, played this many more times. It has to be the first event after a
// wait or another repeat, with a count above 0, or the Decoder refuses it.
void Encoder::repeat(ByteSink& out, std::uint64_t frames) {
    out.put(static_cast<std::uint8_t>(Tag::Repeat));
    out.varint(frames);
}

void Encoder::mark(ByteSink& out, std::uint64_t code) {
    out.put(static_cast<std::uint8_t>(Tag::Mark));
    out.varint(code);
}

// ---- reading

Decoder::Decoder(const std::uint8_t* data, std::size_t size, std::uint64_t frameLimit)
    : data_(data), size_(size), end_(size), frameLimit_(frameLimit), sites_(siteCount) {}

// Keeps the first message and builds it before the position is cleared. With all positions at 0 a
// later read finds no bytes, and next() stops at the stored error. The result is false so that
// callers can return it directly.
bool Decoder::fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(pos_) + " of the recording";
    pos_ = end_ = size_ = 0;
    repeating_ = false;
    return false;
}

bool Decoder::byte(std::uint8_t& b) {
    // The bound is end_, not size_: during a repeat it is the end of the frame being played again.
    if (pos_ >= end_) return fail("the recording ends inside an event");
    b = data_[pos_++];
    return true;
}

bool Decoder::varint(std::uint64_t& v) {
    v = 0;
    for (unsigned shift = 0; shift < 70; shift += 7) {
        std::uint8_t b = 0;
        if (!byte(b)) return false;
        // Nine bytes carry 63 bits, so the tenth may add only the last one: it must be 0 or 1,
        // with no byte after it.
        if (shift == 63 && b > 1) return fail("a number too large");
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return fail("a number too large");
}

bool Decoder::signedVarint(std::int64_t& v) {
    std::uint64_t u = 0;
    if (!varint(u)) return false;
    // Even numbers stand for zero and up, odd ones for negatives: 6 gives 3 and 5 gives -3. The
    // right-hand term is all zeros or all ones, and the latter flips every bit.
    v = static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

bool Decoder::raw(void* p, std::size_t n) {
    if (n == 0) return true;
    if (n > end_ - pos_) return fail("the recording ends inside an event");
    std::memcpy(p, data_ + pos_, n);
    pos_ += n;
    return true;
}

// Past the table the caller gets null, as in the Encoder: a full event still decodes but is not
// remembered, and a form that refers back is refused.
Decoder::DecodedSite* Decoder::nextSite() {
    if (siteIndex_ >= siteCount) {
        ++siteIndex_;
        return nullptr;
    }
    return &sites_[siteIndex_++];
}

bool Decoder::decodeOutsAndText(Event& e, bool full, const DecodedSite* before) {
    // A full call carries no flags, so both stay 1 and the parts are read. That is also why before
    // may be null for a full call: it is used only after a flag of 0.
    std::uint8_t flag = 1;
    if (!full && !byte(flag)) return false;
    if (flag > 1) return fail("a bad flag");
    if (flag == 0) {
        e.outs = before->outs;
    } else {
        std::uint8_t count = 0;
        if (!byte(count)) return false;
        if (count > maxOuts) return fail("too many written arguments");
        e.outs.resize(count);
        for (Event::Out& o : e.outs) {
            std::uint64_t size = 0;
            if (!byte(o.arg) || !varint(size)) return false;
            // The position is checked against the call's arguments, so these must be decoded
            // first. The size is checked before the resize, so that a damaged number cannot ask
            // for a huge block.
            if (o.arg >= e.args.size() || size > maxOutBytes) return fail("a bad written argument");
            o.bytes.resize(size);
            if (!raw(o.bytes.data(), size)) return false;
        }
    }
    flag = 1;
    if (!full && !byte(flag)) return false;
    if (flag > 1) return fail("a bad flag");
    if (flag == 0) {
        e.hasText = before->hasText;
        e.text = before->text;
        return true;
    }
    std::uint8_t has = 0;
    if (!byte(has)) return false;
    if (has > 1) return fail("a bad flag");
    e.hasText = has != 0;
    e.text.clear();
    if (!e.hasText) return true;
    std::uint64_t size = 0;
    if (!varint(size)) return false;
    if (size > maxTextBytes) return fail("a text too long");
    e.text.resize(size);
    return raw(e.text.data(), size);
}

// Rebuilds the complete call from any of the four forms, so the caller sees only CallFull. The
// order of reads mirrors Encoder::call byte for byte.
bool Decoder::decodeCall(Tag tag, Event& e) {
    DecodedSite* site = nextSite();
    e.kind = Tag::CallFull;
    if (tag == Tag::CallFull) {
        std::uint8_t count = 0;
        if (!raw(&e.hash, sizeof e.hash) || !byte(count)) return false;
        // Checked before use, since the values are later copied into the site's args without
        // another test.
        if (count > maxCallSlots) return fail("too many arguments");
        e.args.resize(count);
        for (std::uint64_t& a : e.args)
            if (!varint(a)) return false;
        std::uint8_t head = 0;
        if (!byte(head)) return false;
        e.resultNull = (head & 0x80) != 0;
        if ((head & 0x7F) > 3) return fail("too many result slots");
        e.result.resize(head & 0x7F);
        for (std::uint64_t& r : e.result)
            if (!varint(r)) return false;
        if (!decodeOutsAndText(e, true, nullptr)) return false;
    } else {
        // The short forms need an earlier call at this site; a clock reading there will not do.
        if (site == nullptr || site->site.kind != Tag::CallFull)
            return fail("a repeated call with nothing before it");
        const Site& s = site->site;
        e.hash = s.hash;
        e.args.assign(s.args, s.args + s.argCount);
        e.resultNull = s.resultNull;
        e.result.assign(s.result, s.result + s.resultCount);
        if (tag == Tag::CallSame) {
            e.outs = site->outs;
            e.hasText = site->hasText;
            e.text = site->text;
        } else {
            if (tag == Tag::CallArgsDelta)
                for (std::uint64_t& a : e.args) {
                    std::int64_t d = 0;
                    if (!signedVarint(d)) return false;
                    // Unsigned addition undoes the Encoder's wrapped subtraction: 1000 with a
                    // difference of -3 gives 997 again.
                    a += static_cast<std::uint64_t>(d);
                }
            for (std::uint64_t& r : e.result) {
                std::int64_t d = 0;
                if (!signedVarint(d)) return false;
                r += static_cast<std::uint64_t>(d);
            }
            if (!decodeOutsAndText(e, false, site)) return false;
        }
    }
    // The site is updated after each form, as the Encoder does; leaving one out would make the
    // next difference start from old values.
    if (site == nullptr) return true;
    Site& s = site->site;
    s.kind = Tag::CallFull;
    s.hash = e.hash;
    s.argCount = static_cast<std::uint8_t>(e.args.size());
    std::copy(e.args.begin(), e.args.end(), s.args);
    s.resultNull = e.resultNull;
    s.resultCount = static_cast<std::uint8_t>(e.result.size());
    std::copy(e.result.begin(), e.result.end(), s.result);
    // The bytes themselves are kept, where the Encoder keeps hashes, because a later flag of 0 has
    // to bring them back.
    site->outs = e.outs;
    site->hasText = e.hasText;
    site->text = e.text;
    return true;
}

// Hands out one event per call. A repeat is not handed out but carried out, by moving the read
// range back over the frame before. False means either the end or a failure, and only a failure
// leaves a message in error_.
bool Decoder::next(Event& e) {
    if (!error_.empty()) return false;
    for (;;) {
        if (repeating_ && pos_ >= end_) {
            // The first round began when the repeat was read, so a count of 3 jumps back here
            // twice and then goes on behind the repeat.
            if (--repeatsLeft_ > 0) {
                pos_ = prevBegin_;
            } else {
                repeating_ = false;
                pos_ = resumeAt_;
                end_ = size_;
                // The marks of the frame just repeated stay as they are, so another repeat may
                // follow at once.
                bodyStart_ = pos_;
            }
            continue;
        }
        // Ending between two events is the normal end and sets no error.
        if (pos_ >= end_) return false;
        const std::size_t at = pos_;
        std::uint8_t tagByte = 0;
        if (!byte(tagByte)) return false;
        const Tag tag = static_cast<Tag>(tagByte);
        // Cleared, not made anew: a replay decodes millions of events into the same one.
        e.kind = tag;
        e.hash = 0;
        e.args.clear();
        e.resultNull = false;
        e.result.clear();
        e.outs.clear();
        e.hasText = false;
        e.text.clear();
        e.waitMs = 0;
        e.key = KeyEvent{};
        e.clock = ClockKind::Tick;
        e.clockValue = 0;
        e.localTime = std::tm{};
        e.path.clear();
        e.present = false;
        e.fileBytes.clear();
        e.mark = 0;
        switch (tag) {
        case Tag::CallSame:
        case Tag::CallDelta:
        case Tag::CallArgsDelta:
        case Tag::CallFull:
            return decodeCall(tag, e);
        case Tag::Wait: {
            std::uint64_t ms = 0;
            if (!varint(ms)) return false;
            if (ms > 0xFFFFFFFFu) return fail("a wait too long");
            // Repeated frames pass here as well and count towards the limit.
            if (frames_ >= frameLimit_) return fail("more frames than the report says it holds");
            e.waitMs = static_cast<std::uint32_t>(ms);
            ++frames_;
            siteIndex_ = 0;
            // During a repeat the marks must keep pointing at the original frame and at the start
            // of the next one. Otherwise they are moved on: the frame just ended becomes the one a
            // repeat would play.
            if (!repeating_) {
                prevBegin_ = bodyStart_;
                prevEnd_ = pos_;
                havePrev_ = true;
                bodyStart_ = pos_;
            }
            return true;
        }
        case Tag::Key: {
            std::uint64_t key = 0, repeats = 0;
            std::uint8_t flags = 0;
            if (!varint(key) || !varint(repeats) || !byte(e.key.scanCode) || !byte(flags)) return false;
            // Checked at full width, before the casts below would cut a large value down to a
            // valid-looking one.
            if (key > 0xFFFFFFFFu || repeats > 0xFFFF || flags > 15) return fail("a bad key event");
            e.key.key = static_cast<std::uint32_t>(key);
            e.key.repeats = static_cast<std::uint16_t>(repeats);
            e.key.extended = (flags & 1) != 0;
            e.key.altHeld = (flags & 2) != 0;
            e.key.wasDownBefore = (flags & 4) != 0;
            e.key.isUpNow = (flags & 8) != 0;
            return true;
        }
        case Tag::ClockDelta:
        case Tag::ClockRaw: {
            DecodedSite* site = nextSite();
            // Both forms are handed out as ClockRaw with the complete value, so the caller never
            // handles differences.
            e.kind = Tag::ClockRaw;
            if (tag == Tag::ClockDelta) {
                if (site == nullptr || site->site.kind != Tag::ClockRaw)
                    return fail("a clock change with no clock before it");
                std::int64_t d = 0;
                if (!signedVarint(d)) return false;
                e.clock = site->site.clock;
                e.clockValue = static_cast<std::int64_t>(static_cast<std::uint64_t>(site->site.clockValue) +
                                                         static_cast<std::uint64_t>(d));
            } else {
                std::uint8_t kind = 0;
                if (!byte(kind) || !signedVarint(e.clockValue)) return false;
                if (kind > 1) return fail("an unknown clock");
                e.clock = static_cast<ClockKind>(kind);
            }
            if (site != nullptr) {
                site->site.kind = Tag::ClockRaw;
                site->site.clock = e.clock;
                site->site.clockValue = e.clockValue;
            }
            return true;
        }
        case Tag::LocalTime: {
            int* fields[] = {&e.localTime.tm_sec,  &e.localTime.tm_min,  &e.localTime.tm_hour,
                             &e.localTime.tm_mday, &e.localTime.tm_mon,  &e.localTime.tm_year,
                             &e.localTime.tm_wday, &e.localTime.tm_yday, &e.localTime.tm_isdst};
            for (int* f : fields) {
                std::int64_t v = 0;
                if (!signedVarint(v)) return false;
                // A coarse bound, which also makes the cast to int lossless.
                if (v < -100000 || v > 100000) return fail("a bad calendar field");
                *f = static_cast<int>(v);
            }
            return true;
        }
        case Tag::File: {
            std::uint64_t length = 0, size = 0;
            std::uint8_t present = 0;
            if (!varint(length)) return false;
            if (length == 0 || length > 260) return fail("a bad file name");
            e.path.resize(length);
            if (!raw(e.path.data(), length) || !byte(present) || !varint(size)) return false;
            // The contents must lie wholly within the current range before they are copied from
            // it.
            if (present > 1 || size > end_ - pos_) return fail("a file's bytes cut short");
            e.present = present != 0;
            e.fileBytes.assign(data_ + pos_, data_ + pos_ + size);
            pos_ += size;
            return true;
        }
        case Tag::Repeat: {
            std::uint64_t n = 0;
            // Only the first event of a frame may be a repeat, and one within another would
            // overwrite the place to resume at.
            if (repeating_ || at != bodyStart_) return fail("a repeat inside a frame");
            if (!varint(n)) return false;
            if (!havePrev_ || n == 0) return fail("a repeat with no frame before it");
            // Refused before the first round is played. The subtraction cannot wrap, as Wait never
            // lets frames_ pass the limit.
            if (n > frameLimit_ - frames_) return fail("more frames than the report says it holds");
            repeating_ = true;
            repeatsLeft_ = n;
            resumeAt_ = pos_;
            // The bytes are decoded again rather than the events copied, so differences apply
            // anew: a clock that rose by 16 to 5016 stands at 5064 after three rounds.
            pos_ = prevBegin_;
            end_ = prevEnd_;
            continue;
        }
        case Tag::Mark: {
            if (!varint(e.mark)) return false;
            return true;
        }
        }
        // Back to the tag, so that the message names the byte where the unknown event starts.
        pos_ = at;
        return fail("an unknown event");
    }
}

} // namespace rs::host::flight
