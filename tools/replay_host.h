// The host's stand-in for `rillstone replay`: answers the plug-in's own code from a flight
// recording, in order, and stops at the first call that differs from it.
#pragma once

#include "host/flight_codec.h"
#include "host/seam.h"
#include "plugin/problem_report.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace tool {

// Thrown through the plug-in to end the replay; no std::exception, so that the plug-in's own
// handlers of errors let it pass.
struct ReplayStopped {};

class ReplayHost final : public rs::host::StandIn {
  public:
    enum class End { Running, Finished, Until, Diverged };

    // A call the plug-in made, with the recording's answer.
    struct CallSeen {
        std::uint64_t frame = 0;
        std::uint64_t hash = 0;
        const std::uint64_t* slots = nullptr; // live, as the plug-in passed them
        const rs::host::CallShape* shape = nullptr;
        const rs::host::flight::Event* answer = nullptr;
    };

    // untilFrame 0: the whole recording.
    ReplayHost(const rs::ReportContent& report, std::uint64_t untilFrame);

    std::function<void(const CallSeen&)> onCall;
    // After each frame's wait, with the number of the frame that ended (1 the first) and the wait.
    std::function<void(std::uint64_t, std::uint32_t)> onFrameEnd;
    // When the replay stops, before the plug-in is unwound.
    std::function<void()> onStop;

    End end() const { return end_; }
    const std::string& message() const { return message_; }
    std::uint64_t frame() const { return frame_; }

    const std::uint64_t* call(std::uint64_t hash, const std::uint64_t* slots,
                              const rs::host::CallShape& shape) override;
    void wait(std::uint32_t ms) override;
    std::int64_t clock(rs::host::flight::ClockKind kind, std::int64_t live) override;
    std::tm localTime(const std::tm& live) override;
    void fileRead(const char* path, bool present, const void* bytes, std::size_t size) override;

  private:
    // The next event that is not a note; false at the end of the recording.
    bool peek();
    // The next event, taken: valid until the next take.
    const rs::host::flight::Event& take();
    [[noreturn]] void stop(End end, std::string message);
    void checkRunning();
    std::string expectedText();
    std::string where() const;

    rs::host::flight::Decoder decoder_;
    rs::host::flight::Event next_;
    rs::host::flight::Event taken_;
    bool haveNext_ = false;
    std::uint64_t untilFrame_;
    std::uint64_t frame_ = 0; // frames ended so far
    std::uint64_t callInFrame_ = 0;
    End end_ = End::Running;
    std::string message_;
    std::uint64_t result_[4] = {};
    std::deque<std::string> texts_; // handed to the plug-in, which may keep them a while
};

// The description of a call as the plug-in makes it: "name (0x...) (args)".
std::string describeLiveCall(std::uint64_t hash, const std::uint64_t* slots,
                             const rs::host::CallShape& shape);
std::string describeRecordedCall(const rs::host::flight::Event& e);
std::string operationName(std::uint64_t hash);

} // namespace tool
