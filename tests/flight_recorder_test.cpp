// The flight recording's encoding: what it costs, that it decodes to what was recorded, and that
// it stops, rather than grows, at its limit.
#include "host/flight_codec.h"
#include "host/flight_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace flight = rs::host::flight;

// Builds a call with one result; a test that needs none sets resultCount back to 0. The copy does
// not check the length, so args must not hold more than c.args has room for.
flight::CallEvent call(std::uint64_t hash, std::vector<std::uint64_t> args, std::uint64_t result) {
    flight::CallEvent c;
    c.hash = hash;
    c.argCount = static_cast<std::uint8_t>(args.size());
    std::copy(args.begin(), args.end(), c.args);
    c.resultCount = 1;
    c.result[0] = result;
    return c;
}

// A frame far from every spot: the same calls, a clock that moves on by a frame each time.
void farFrame(flight::Recorder& r, std::uint32_t n) {
    // One frame is 49 events: 47 calls, a clock reading and the wait that ends it. The answer to
    // call 3 and the clock both move on by 33 a frame, so a steady frame may hold changing values
    // as long as the step stays the same.
    for (std::uint64_t k = 0; k < 47; ++k)
        r.call(call(0x1000 + k, {k, 7}, k == 3 ? 1000 + 33u * n : 5));
    r.clock(flight::ClockKind::Tick, 50000 + 33 * n);
    r.wait(0);
}

// next() returns false both at the end and on a fault, so the error text must be checked to tell a
// finished stream from a broken one.
std::vector<flight::Event> decodeAll(const std::vector<std::uint8_t>& bytes, std::uint64_t frames) {
    flight::Decoder d(bytes.data(), bytes.size(), frames);
    std::vector<flight::Event> out;
    flight::Event e;
    while (d.next(e))
        out.push_back(e);
    EXPECT_EQ(d.error(), "");
    return out;
}

TEST(FlightRecorder, ASteadyFrameCostsNothingButItsCountAndDecodesAgain) {
    flight::Recorder r;
    r.start(1 << 20);
    for (std::uint32_t n = 0; n < 3; ++n)
        farFrame(r, n);
    // Measured after three frames, so the cost of spelling out the first ones is not part of the
    // figure.
    const std::size_t afterThree = r.bytes();
    for (std::uint32_t n = 3; n < 10003; ++n)
        farFrame(r, n);
    std::vector<std::uint8_t> bytes;
    r.copyTo(bytes);
    // Ten thousand more frames: one repeat count of a few bytes.
    EXPECT_LE(bytes.size() - afterThree, 16u);
    EXPECT_EQ(r.frames(), 10003u);
    const std::vector<flight::Event> events = decodeAll(bytes, r.frames());
    ASSERT_EQ(events.size(), 10003u * 49);
    // Event 3 of the last frame, at index 10002 * 49 + 3 = 490101. Its answer must be 1000 + 33 *
    // 10002 = 331066, which shows that the decoder applies the step once for every repeated frame.
    const flight::Event& last = events[10002 * 49 + 3];
    EXPECT_EQ(last.hash, 0x1003u);
    EXPECT_EQ(last.result[0], 1000 + 33u * 10002);
    EXPECT_EQ(events[10002 * 49 + 47].clockValue, 50000 + 33 * 10002);
}

TEST(FlightRecorder, AnAnswerAsTheSameCallGotLastTimeCostsOneByte) {
    flight::Recorder r;
    r.start(1 << 20);
    r.call(call(0xAB, {1, 2, 3}, 9));
    r.wait(0);
    // The next event's first byte will stand at this offset. The second frame has to differ from
    // the first, or it would be folded into a repeat and hold no byte for the call.
    const std::size_t before = r.bytes();
    r.call(call(0xAB, {1, 2, 3}, 9));
    r.call(call(0xCD, {4}, 1)); // a new call spelt out
    r.wait(1);                  // not the frame before: written out
    std::vector<std::uint8_t> bytes;
    r.copyTo(bytes);
    EXPECT_EQ(bytes[before], static_cast<std::uint8_t>(flight::Tag::CallSame));
    const std::vector<flight::Event> events = decodeAll(bytes, r.frames());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].hash, 0xABu);
    EXPECT_EQ(events[2].args, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(events[3].hash, 0xCDu);
    EXPECT_EQ(events[4].waitMs, 1u);
}

TEST(FlightRecorder, WrittenBytesTextsKeysAndFilesComeBack) {
    flight::Recorder r;
    r.start(1 << 20);
    const char content[] = "DevTools=1\n";
    // The size leaves out the array's closing zero, which is not part of the file.
    r.file("Rillstone/Settings.ini", true, content, sizeof content - 1);
    std::uint8_t record[96];
    for (std::size_t k = 0; k < sizeof record; ++k)
        record[k] = static_cast<std::uint8_t>(k);
    flight::CallEvent c = call(0xCB, {1, 1}, 1);
    c.outCount = 1;
    c.outArg[0] = 1;
    c.outSize[0] = sizeof record;
    // The event holds a pointer to the bytes, so record must live until the call has been
    // recorded.
    c.out[0] = record;
    r.call(c);
    flight::CallEvent named = call(0xFA, {0, 5}, 0);
    named.resultCount = 0;
    named.hasText = true;
    named.text = "Gold Nugget";
    named.textSize = 11;
    r.call(named);
    r.key({113, 1, 60, false, false, true, true});
    r.wait(0);
    std::vector<std::uint8_t> bytes;
    r.copyTo(bytes);
    const std::vector<flight::Event> e = decodeAll(bytes, r.frames());
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].path, "Rillstone/Settings.ini");
    EXPECT_EQ(std::string(e[0].fileBytes.begin(), e[0].fileBytes.end()), content);
    ASSERT_EQ(e[1].outs.size(), 1u);
    EXPECT_EQ(e[1].outs[0].bytes, std::vector<std::uint8_t>(record, record + 96));
    EXPECT_EQ(e[2].text, "Gold Nugget");
    EXPECT_EQ(e[3].key.key, 113u);
    EXPECT_TRUE(e[3].key.isUpNow);
    EXPECT_FALSE(e[3].key.altHeld);
}

TEST(FlightRecorder, GrowsInChunksAndStopsFullAtItsLimit) {
    flight::Recorder r;
    // The limit is in bytes. The test expects four chunks at this limit, so a change of the chunk
    // size changes that number too.
    r.start(256 * 1024);
    std::uint32_t n = 0;
    // Frames that differ every time: each is written out.
    while (r.on() && n < 100000) {
        // The arguments change with n and the wait runs 0, 1, 2, 0, so no frame equals the one
        // before it and none can be folded into a repeat. The bound on n ends the loop even if the
        // recorder never fills.
        for (std::uint64_t k = 0; k < 20; ++k)
            r.call(call(0x2000 + k, {n * 7919ull + k}, n * 31ull + k));
        r.wait(n++ % 3);
    }
    EXPECT_TRUE(r.full());
    EXPECT_LE(r.bytes(), 256u * 1024);
    EXPECT_EQ(r.chunkCount(), 4u);
    std::vector<std::uint8_t> bytes;
    r.copyTo(bytes);
    // The recording ends at a whole event, after the frames it says it holds.
    const std::vector<flight::Event> events = decodeAll(bytes, r.frames());
    // A whole frame is 20 calls and a wait, so 21 events. There may be more, since the recording
    // can stop in the middle of a frame after some of its calls.
    EXPECT_GE(events.size(), r.frames() * 21);
}

TEST(FlightRecorder, OffAtZeroAndItsMemoryGiven) {
    flight::Recorder r;
    r.start(1 << 20);
    farFrame(r, 0);
    // A limit of 0 turns a running recorder off and frees its chunks. The frame offered afterwards
    // must leave no bytes.
    r.setLimit(0);
    EXPECT_FALSE(r.on());
    EXPECT_EQ(r.chunkCount(), 0u);
    farFrame(r, 1);
    EXPECT_EQ(r.bytes(), 0u);
}

struct BadStream {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

TEST(FlightDecoder, EveryFaultOfTheBytesIsAnErrorWithItsPlace) {
    const std::vector<BadStream> cases = {
        {"unknown tag", {0x7F}},
        {"repeat before any frame", {10, 5}},
        {"a call repeated with nothing before", {1}},
        {"wait cut short", {4, 0x80}},
        {"a number too long", {4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"too many arguments", {3, 1, 0, 0, 0, 0, 0, 0, 0, 200}},
        {"a file longer than the stream", {9, 1, 'a', 1, 100}},
        {"more repeats than frames", {4, 0, 10, 0xFF, 0xFF, 0x03}},
    };
    for (const BadStream& c : cases) {
        // The frame count given here caps the repeats. Without it, a few bytes could ask for a
        // huge number of events, as the last case does.
        flight::Decoder d(c.bytes.data(), c.bytes.size(), 1000);
        flight::Event e;
        std::size_t n = 0;
        // The bound on n ends the loop if a broken stream keeps yielding events, so the test fails
        // instead of hanging.
        while (d.next(e) && n < 100000)
            ++n;
        EXPECT_NE(d.error(), "") << c.name;
        EXPECT_NE(d.error().find("at byte"), std::string::npos) << c.name;
    }
}

} // namespace
