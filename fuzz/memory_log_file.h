// The plug-in's log for the targets that run the whole plug-in: held in memory for the run, in
// place of a file opened and closed per line, so an input costs no file operations for its log.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// The messages written since the log was last cleared, without time stamps, one a line (a
// message of several lines gives several).
std::vector<std::string> memoryLogMessages();

} // namespace fuzz
