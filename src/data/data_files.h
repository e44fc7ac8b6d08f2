#pragma once

#include <string>
#include <string_view>

namespace rs {

class DictDataFile;

// "Rillstone/" + name, relative to the game's folder.
std::string dataFilePath(std::string_view name);

// Creates and loads the five data files in order, yielding 100 ms after each. False when one
// of the first four fails.
bool loadDataFiles();

DictDataFile& langFile();
DictDataFile& generalMetaFile();
DictDataFile& rewardsTableFile();
DictDataFile& tutorialFlagsFile();

} // namespace rs
