#pragma once

#include "host/host_value.h"

#include <cstdint>
#include <string_view>

namespace rs {

// A plain text as a host string. The host reads the text through the pointer: it must stay
// valid until the host is done with it.
host::HostValue literalString(const char* text);

void drawText(std::string_view text, float x, float y, int red, int green, int blue, int alpha, bool centred,
              float scaleX, float scaleY, std::string_view font);
void drawDebugText(std::string_view text);
void drawNumber(std::int32_t value);

// Queues a help message, shown once at the next flush; a later one in the same frame wins.
void showHelpText(std::string_view text, std::int32_t durationMs);
// Once per frame, from the main loop.
void flushHelpText();

// A message line shown at once.
void showMessage(std::string_view text);

} // namespace rs
