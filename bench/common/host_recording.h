// One session of the plug-in's hook calls with the game's answers, from the script's first call
// to the end of a steady frame: what the simulated game answered, kept so that a null host can
// give the same answers without a world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Bytes the game wrote through a pointer argument during a call.
struct OutWrite {
    std::uint8_t argIndex = 0;
    std::vector<std::uint8_t> bytes;
};

struct RecordedCall {
    bool isWait = false;
    // A host call: the operation, its argument slots and the first three result slots.
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> args;
    std::uint64_t result[3] = {};
    std::vector<OutWrite> outs;
    bool resultIsText = false; // result[0] pointed at this text, owned by the game
    std::string text;
    // A scriptWait: its length and the clocks the script sees when it resumes.
    std::uint32_t waitMs = 0;
    std::uint32_t tickAfter = 0;
    std::int64_t calendarAfter = 0;
};

struct Recording {
    std::string state; // the steady state's name
    std::uint32_t startTick = 0;
    std::int64_t startCalendar = 0;
    std::vector<RecordedCall> calls;
    // Index of the first entry of the last frame (the one measured); it ends with the last wait.
    std::size_t lastFrameBegin = 0;
};

bool writeRecording(const Recording& recording, const std::filesystem::path& file);
// False, with the reason in error, when the file is missing or not a recording.
bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error);

// What the game writes through pointer arguments, by operation: the argument and its size in
// bytes (a size taken from another argument, in 8-byte slots, when sizeFromArg is not -1).
struct PointerOutput {
    std::uint64_t hash;
    std::uint8_t argIndex;
    std::uint32_t bytes;
    std::int8_t sizeFromArg;
};
const std::vector<PointerOutput>& pointerOutputs();
// Operations whose pointer arguments the game only reads.
bool pointerArgumentsReadOnly(std::uint64_t hash);
// The operation and argument count whose result is a text the game owns.
bool resultIsText(std::uint64_t hash, std::size_t argCount);

} // namespace bench
