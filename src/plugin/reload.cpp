#include "plugin/reload.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/rewards_generator.h"
#include "activity/rillstone_manager.h"
#include "core/log_file.h"
#include "data/data_files.h"
#include "data/data_problem.h"
#include "data/dict_data_file.h"
#include "data/gold_stand_spots.h"
#include "data/settings.h"
#include "facade/text.h"
#include "facade/world.h"
#include "plugin/dev_tools.h"
#include "plugin/load_data.h"
#include "plugin/process_objects.h"
#include "robbery/robbery_interaction.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace rs {

namespace {

constexpr const char* refusedDuringRobbery = "Reload refused: a robbery is under way, and the robbers hold "
                                             "what they took. Press F5 again once it is over.";

// Every weight as the rewards generator will read it; the first that throws is the problem.
std::optional<DataProblem> unreadableWeight(const DictDataFile& table) {
    for (const RewardItemNames& item : rewardItems) {
        const char* name = item.item;
        const std::string key = std::to_string(static_cast<std::int32_t>(hashName(name)));
        try {
            table.getInt(key, 1);
        } catch (const std::exception& error) {
            return DataProblem{table.path(), table.lineOf(key),
                               "the weight of " + std::string(name) + ", \"" + table.getString(key) +
                                   "\", is not a number the plug-in can read (" + error.what() + ")"};
        }
    }
    return std::nullopt;
}

// The first problem of the folder as it is now, with its files loaded into `fresh`.
std::optional<DataProblem> loadFresh(DataFiles& fresh) {
    fresh.settings->load(dataFilePath("Settings.ini"), defaultSettings());
    for (const RequiredDataFile& f : requiredDataFiles) {
        auto& slot = fresh.*f.slot;
        slot = std::make_unique<DictDataFile>(dataFilePath(f.name));
        if (!slot->load()) return slot->loadProblem();
        if (f.slot == &DataFiles::goldStandLocationsFile) {
            const GoldStandSpots spots = readGoldStandSpots(*slot);
            if (!spots.problems.empty()) return spots.problems.front();
        }
    }
    return unreadableWeight(*fresh.rewardsTableFile);
}

bool sameAsNow(const DataFiles& fresh, const DataFiles& now) {
    if (fresh.settings->values() != now.settings->values()) return false;
    for (const RequiredDataFile& f : requiredDataFiles)
        if (!(now.*f.slot) || (fresh.*f.slot)->entries() != (now.*f.slot)->entries()) return false;
    return true;
}

} // namespace

void reloadDataFiles() {
    ProcessObjects& p = processObjects();
    const bool robbery = (p.robbery && p.robbery->state() != RobberyInteraction::Idle) ||
                         (p.station && p.station->robberyInProgress());
    if (robbery) {
        LogFile::write(refusedDuringRobbery);
        showMessage(refusedDuringRobbery);
        return;
    }
    LogFile::write("reloading the data files from " + dataFilePath(""));
    DataFiles fresh;
    if (const std::optional<DataProblem> problem = loadFresh(fresh)) {
        const std::string text = problemText(*problem);
        LogFile::write("reload failed, nothing changed: " + text);
        showMessage(text);
        return;
    }
    if (sameAsNow(fresh, p)) {
        LogFile::write("reload: no file of " + dataFilePath("") + " changed, nothing to do");
        return;
    }

    // The station goes first, as when the player walks away; then the spots' blips, while the
    // records they belong to are still there.
    if (p.station && p.station->isActive()) p.station->cleanUp();
    for (GoldStandLocation* spot : goldStandLocationsOfIds())
        spot->removeBlip();

    // The old files stay alive in `fresh` until every prompt points at the new texts.
    std::swap(p.settings, fresh.settings);
    for (const RequiredDataFile& f : requiredDataFiles)
        std::swap(p.*f.slot, fresh.*f.slot);
    if (p.manager) p.manager->relabelPrompts();
    if (p.robbery) p.robbery->relabelPrompts();

    const std::vector<GoldStandSpot> spots = goldStandSpots();
    buildGoldStandLocations(spots);
    if (p.rewards) *p.rewards = RewardsGenerator();
    // Without "DevTools" now, F2 could not switch the mode off again.
    bool devToolsAllowed = true;
    try {
        devToolsAllowed = p.settings->getBool("DevTools");
    } catch (const std::exception&) {
        // The frame loop reports a value it cannot read when it tests F2.
    }

    LogFile::write(
        "reloaded Settings.ini, Lang.dat, GeneralMeta.dat, GoldStandLocations.dat and RewardsTable.dat "
        "from " +
        dataFilePath("") + ": " + std::to_string(spots.size()) + " spots");
    showMessage("Rillstone data files reloaded");
    if (!devToolsAllowed) toggleDevTools();
}

} // namespace rs
