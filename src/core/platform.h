// The plug-in's only contact with the operating system besides the script hook: the tick
// counter, calendar time and the two file operations a safe rewrite needs. The DLL uses Win32
// and the C library; natively the simulated game supplies the clock and POSIX the files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace rs::platform {

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t tickCount();
// The machine's high-resolution counter, for timing the plug-in's own work, and its counts per
// second.
std::uint64_t highResolutionCount();
std::uint64_t highResolutionFrequency();
// Whole seconds since 1970.
std::int64_t calendarSeconds();
// Local broken-down time of a calendar second count.
std::tm localTime(std::int64_t seconds);

// A new, empty file for writing in text mode, made by this call alone: whatever stands at the
// path is removed first if it is a file or a link (the link itself, never what it names), and
// the file is created exclusively, so nothing is ever written through a link or into a file
// another program made meanwhile. Null when that failed (a folder of that name, say).
std::FILE* createNewFile(const char* path);
// Pushes what was written to an open file through to the disk; false when that failed.
bool flushToDisk(std::FILE* file);
// Puts the file `from` in place of `to` in one step, replacing it when it exists; a read-only
// `to` is not replaced. False, with both files as they were, when that failed.
bool replaceFile(const char* from, const char* to);

} // namespace rs::platform
