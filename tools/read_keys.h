// The data-file keys the plug-in's sources read, found by a scan of src/ at every build
// (cmake/scan_read_keys.cmake), so that the checker knows a key as soon as the code reads it.
#pragma once

#include <string>
#include <vector>

namespace tool {

std::vector<std::string> langKeysReadInSources();
std::vector<std::string> tutorialsTriggeredInSources();
std::vector<std::string> generalMetaKeysReadInSources();

} // namespace tool
