// The activity's script events through the host's queue: posted in one frame, readable in the
// next only, with the payload copied into the reader's buffer.
#include "activity/script_events.h"
#include "host/invoke.h"
#include "sim/core_state.h"
#include "sim/event_state.h"
#include "support/script_fixture.h"

namespace {

class ScriptEventTest : public testing_support::ScriptTest {
  protected:
    struct Read {
        std::int32_t count = -1;
        std::uint32_t type = 0;
        std::int32_t data[100] = {};
    };
    Read readQueue() {
        Read r;
        runScript([&] {
            r.count = rs::host::invoke<std::int32_t>(0x5CE8DE5909565748, 1);
            if (r.count < 1) return;
            r.type = rs::host::invoke<std::uint32_t>(0xA85E614430EFF816, 1, 0);
            rs::host::invoke(0x57EC5FA4D4D6AFCA, 1, 0, r.data, 50);
        });
        return r;
    }
};

TEST_F(ScriptEventTest, APostedEventIsReadableInTheNextFrameOnly) {
    static rs::ScriptEventPayload payload; // alive until received, as posters keep theirs
    payload = {static_cast<std::int32_t>(sim::joaat("RILLSTONE_CREATE_STATION")), 7};
    std::int32_t sameFrame = -1;
    runScript([&] {
        rs::postScriptEvent(payload);
        sameFrame = rs::host::invoke<std::int32_t>(0x5CE8DE5909565748, 1);
    });
    EXPECT_EQ(sameFrame, 0);

    const Read next = readQueue();
    ASSERT_EQ(next.count, 1);
    EXPECT_EQ(next.type, sim::joaat("EVENT_NETWORK_SCRIPT_EVENT"));
    EXPECT_EQ(static_cast<std::uint32_t>(next.data[0]), sim::joaat("RILLSTONE_CREATE_STATION"));
    EXPECT_EQ(next.data[1], 7);
    EXPECT_EQ(next.data[2], 0) << "the rest of the buffer is what the host wrote: zeros";

    EXPECT_EQ(readQueue().count, 0) << "gone a frame later";
}

} // namespace
