#include "host/seam.h"

#include "host/seam_state.h"

namespace rs::host {

Seam& seam() {
    static Seam* const instance = new Seam; // lives until the process ends, as the host may call late
    return *instance;
}

void setStandIn(StandIn* standIn) {
    seam().standIn = standIn;
}

void setKeySink(KeySink sink) {
    seam().keySink = sink;
}

bool queueKey(const flight::KeyEvent& key) {
    return seam().keys.push(key);
}

void deliverKey(const flight::KeyEvent& key) {
    // With no sink set, the key is dropped.
    if (KeySink sink = seam().keySink) sink(key);
}

namespace flight {

std::uint32_t tick(std::uint32_t live) {
    Seam& s = seam();
    if (s.standIn != nullptr) return static_cast<std::uint32_t>(s.standIn->clock(ClockKind::Tick, live));
    s.recorder.clock(ClockKind::Tick, live);
    return live;
}

std::int64_t calendar(std::int64_t live) {
    Seam& s = seam();
    if (s.standIn != nullptr) return s.standIn->clock(ClockKind::Calendar, live);
    s.recorder.clock(ClockKind::Calendar, live);
    return live;
}

std::tm localTime(const std::tm& live) {
    Seam& s = seam();
    if (s.standIn != nullptr) return s.standIn->localTime(live);
    s.recorder.localTime(live);
    return live;
}

void fileRead(const char* path, bool present, const void* bytes, std::size_t size) {
    Seam& s = seam();
    if (s.standIn != nullptr) return s.standIn->fileRead(path, present, bytes, size);
    s.recorder.file(path, present, bytes, size);
}

Recorder& recorder() {
    return seam().recorder;
}

void setLimitMiB(std::uint32_t mib) {
    // Capped first, then shifted from MiB to bytes: 5000 is cut to 4096, and 1 becomes 1048576.
    seam().recorder.setLimit(static_cast<std::size_t>(mib > 4096 ? 4096 : mib) << 20);
}

void restart() {
    Seam& s = seam();
    s.recorder.start(Recorder::defaultLimitBytes);
    flight::KeyEvent drop;
    // Keys queued before the restart are popped and dropped, so they do not turn up in the new
    // recording.
    while (s.keys.pop(drop)) {
    }
}

} // namespace flight

} // namespace rs::host
