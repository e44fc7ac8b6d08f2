#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rs {

class Settings;
class DictDataFile;

// The data floor's share of the process-wide objects: the settings and the five data files.
struct DataFiles {
    DataFiles();
    ~DataFiles();
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    std::unique_ptr<Settings> settings;
    std::unique_ptr<DictDataFile> langFile;
    std::unique_ptr<DictDataFile> generalMetaFile;
    std::unique_ptr<DictDataFile> goldStandLocationsFile;
    std::unique_ptr<DictDataFile> rewardsTableFile;
    std::unique_ptr<DictDataFile> tutorialFlagsFile;
};

// The four files start-up cannot do without, in the order it reads them.
struct RequiredDataFile {
    std::unique_ptr<DictDataFile> DataFiles::*slot;
    const char* name;
};
inline constexpr RequiredDataFile requiredDataFiles[] = {
    {&DataFiles::langFile, "Lang.dat"},
    {&DataFiles::generalMetaFile, "GeneralMeta.dat"},
    {&DataFiles::goldStandLocationsFile, "GoldStandLocations.dat"},
    {&DataFiles::rewardsTableFile, "RewardsTable.dat"},
};

// Defined by the top, which holds the one instance.
DataFiles& dataFiles();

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
