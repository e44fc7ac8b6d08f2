// The null host: the eight hook functions and the clocks answered from a recording, in order, with
// no world and no fibre. A call that differs from the recording (another operation, another
// argument count, a wait of another length, or one call too many) makes the replay diverge: from
// then on every call answers zeros and nothing is written.
#pragma once

#include "common/host_recording.h"

#include <cstddef>

namespace bench::null_host {

// The recording answered from (kept by the caller); the cursor at its first entry.
void load(const Recording* recording);
// Moves the cursor to entry index, with the clocks as the script saw them there, and clears a
// divergence.
void seek(std::size_t index);
std::size_t cursor();
bool diverged();
// What diverged, first; empty when nothing did.
const char* divergence();

} // namespace bench::null_host
