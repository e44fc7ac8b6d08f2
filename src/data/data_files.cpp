/*
 * Fills the data file slots at start-up, in the order of requiredDataFiles, and hands out
 * references to them. The first required file that fails ends the loading and leaves the later
 * slots as they were, while the tutorial flags may fail without stopping it.
 */
#include "data/data_files.h"

#include "core/log_file.h"
#include "data/dict_data_file.h"
#include "data/gold_stand_spots.h"
#include "data/settings.h"
#include "host/script_hook.h"

namespace rs {

DataFiles::DataFiles() : settings(std::make_unique<Settings>()) {}

DataFiles::~DataFiles() = default;

std::string dataFilePath(std::string_view name) {
    std::string path = "Rillstone/";
    path += name;
    return path;
}

namespace {
bool createAndLoad(std::unique_ptr<DictDataFile>& slot, std::string_view name) {
    // The slot is filled before the load, so tutorialFlagsFile() has an object to return even when
    // its file could not be read.
    slot = std::make_unique<DictDataFile>(dataFilePath(name));
    return slot->load();
}

// A spot line that holds no spot stops start-up as a line the loader cannot read does.
bool spotsReadable(const DictDataFile& file) {
    const GoldStandSpots spots = readGoldStandSpots(file);
    if (spots.problems.empty()) return true;
    // Only the first problem is logged, as a load stops at its first bad line.
    LogFile::write(problemText(spots.problems.front()));
    return false;
}
} // namespace

bool loadDataFiles() {
    DataFiles& p = dataFiles();
    for (const RequiredDataFile& f : requiredDataFiles) {
        std::unique_ptr<DictDataFile>& slot = p.*f.slot;
        if (!createAndLoad(slot, f.name)) return false;
        if (f.slot == &DataFiles::goldStandLocationsFile && !spotsReadable(*slot)) return false;
        scriptWait(100);
    }
    if (!createAndLoad(p.tutorialFlagsFile, "TutorialFlags.dat"))
        LogFile::write("TutorialFlags didn't load properly, continuing anyway.");
    scriptWait(100);
    return true;
}

// These accessors dereference the slot unchecked: call them only after loadDataFiles has created
// the file.
DictDataFile& langFile() {
    return *dataFiles().langFile;
}
DictDataFile& generalMetaFile() {
    return *dataFiles().generalMetaFile;
}
DictDataFile& rewardsTableFile() {
    return *dataFiles().rewardsTableFile;
}
DictDataFile& tutorialFlagsFile() {
    return *dataFiles().tutorialFlagsFile;
}

} // namespace rs
