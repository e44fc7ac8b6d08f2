// What the plug-in must not ask of the game: the same read twice within one stretch of a frame
// (no wait between, so the answer cannot have changed), or a prompt flag written to the value the
// prompt already holds (the game never changes a script's prompt flags by itself).
#pragma once

#include "common/host_recording.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

class CallChecks {
  public:
    // Each call as it is recorded, with the game's answer; a wait ends the stretch.
    void onCall(const RecordedCall& call);
    void onWait();

    struct Fault {
        std::size_t entry; // index in the recording (calls and waits)
        std::string what;  // the call and the fault
    };
    // Each fault, in order.
    const std::vector<Fault>& faults() const { return faults_; }

  private:
    void fail(const RecordedCall& call, const std::string& what);

    struct Read {
        std::uint64_t hash;
        std::vector<std::uint64_t> args;
    };
    std::vector<Read> readsThisStretch_;
    // By prompt handle: the value each flag was last written to (-1 before its first write).
    struct Flags {
        int enabled = -1;
        int visible = -1;
    };
    std::map<std::int32_t, Flags> promptFlags_;
    std::size_t entries_ = 0;
    std::vector<Fault> faults_;
};

} // namespace bench
