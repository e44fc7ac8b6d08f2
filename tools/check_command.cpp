// Loads a data folder exactly as the plug-in does and reports what it would trip over.
#include "activity/rewards_generator.h"
#include "core/log_file.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "sim/core_state.h"
#include "sim/game.h"
#include "tools/commands.h"
#include "tools/scratch_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Report {
    int errors = 0;
    int warnings = 0;
    void error(const std::string& text) {
        ++errors;
        std::printf("error: %s\n", text.c_str());
    }
    void warning(const std::string& text) {
        ++warnings;
        std::printf("warning: %s\n", text.c_str());
    }
};

// Reads a value the way the plug-in will during play; a bad one is the error it would show.
void readValue(Report& report, const std::string& where, const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        report.error(where + ": " + e.what() + " (the game would show \"Fatal: " + e.what() +
                     ", check the logs for more info.\")");
    }
}

// Every key of the shipped Lang.dat should be there: a missing one leaves a text blank.
void checkLang(Report& report, const rs::DictDataFile& lang) {
    rs::DictDataFile shipped((fs::path(tool::defaultDataFolder()) / "Lang.dat").string());
    if (!shipped.load()) {
        report.warning("the shipped Lang.dat is not at " + tool::defaultDataFolder() + ": keys not compared");
    } else {
        for (const auto& [key, value] : shipped.entries())
            if (lang.entries().find(key) == lang.entries().end())
                report.warning("Lang.dat has no \"" + key + "\": that text will be blank");
    }
    const std::string& notice = lang.getString("tutorial.inventory_item_could_not_be_added");
    const std::size_t first = notice.find("%s");
    if (!notice.empty() && first == std::string::npos)
        report.warning("tutorial.inventory_item_could_not_be_added has no %s for the item's name");
    else if (first != std::string::npos && notice.find("%s", first + 2) != std::string::npos)
        report.warning(
            "tutorial.inventory_item_could_not_be_added has more than one %s: only the first is filled");
}

void checkGeneralMeta(Report& report, const rs::DictDataFile& meta) {
    readValue(report, "GeneralMeta.dat batch_material_decreament",
              [&] { meta.getFloat("batch_material_decreament", 0.2f); });
    const char* ints[][2] = {{"robbery.min_cash_cents", "1500"},
                             {"robbery.max_cash_cents", "2000"},
                             {"robbery.robber_wait_time_before_attack", "6"},
                             {"robbery.leader_despawn_distance", "200"}};
    for (auto& [key, fallback] : ints)
        readValue(report, std::string("GeneralMeta.dat ") + key,
                  [&] { meta.getInt(key, std::stoi(fallback)); });
    try {
        if (meta.getInt("robbery.min_cash_cents", 1500) > meta.getInt("robbery.max_cash_cents", 2000))
            report.warning("robbery.min_cash_cents is above robbery.max_cash_cents");
        const float batch = meta.getFloat("batch_material_decreament", 0.2f);
        if (!(batch > 0.0f))
            report.warning("batch_material_decreament is not above 0: the material never runs out");
    } catch (const std::exception&) {
    }
}

std::string itemName(std::uint32_t hash) {
    for (const char* name :
         {"provision_gold_nugget", "provision_goldtooth", "provision_silvertooth", "provision_pebble"})
        if (sim::joaat(name) == hash) return name;
    return std::to_string(static_cast<std::int32_t>(hash));
}

void checkRewards(Report& report) {
    try {
        const rs::RewardsGenerator rewards;
        std::puts("reward table (100 slots):");
        std::size_t k = 0;
        while (k < rewards.slots().size()) {
            const rs::LootItem* item = rewards.slots()[k];
            std::size_t end = k;
            while (end < rewards.slots().size() && rewards.slots()[end] == item)
                ++end;
            std::printf("  slots %2zu-%2zu  %3zu%%  %s\n", k, end - 1, end - k,
                        item ? itemName(item->itemHash).c_str() : "(empty)");
            k = end;
        }
        for (const auto& [key, value] : rs::rewardsTableFile().entries()) {
            bool known = false;
            for (const auto& [hash, item] : rewards.items())
                known = known || key == std::to_string(hash);
            if (!known) report.warning("RewardsTable.dat key " + key + " names no find; it is ignored");
        }
    } catch (const std::exception& e) {
        report.error(std::string("RewardsTable.dat: ") + e.what() + " (start-up would fail)");
    }
}

} // namespace

int tool::checkCommand(const Args& args) {
    const fs::path source = args.empty() ? fs::path(defaultDataFolder()) : fs::path(args[0]);
    if (!fs::is_directory(source)) {
        std::fprintf(stderr, "rillstone check: %s is not a folder\n", source.string().c_str());
        return 2;
    }
    ScratchFolder scratch(source);
    sim::Game game;
    rs::resetProcess();
    Report report;

    rs::ProcessState& p = rs::process();
    p.settings->load(rs::dataFilePath("Settings.ini"), {{"DevTools", "0"}, {"BlipsMode", "1"}});
    readValue(report, "Settings.ini DevTools", [&] { p.settings->getBool("DevTools"); });
    readValue(report, "Settings.ini BlipsMode", [&] { p.settings->getInt("BlipsMode"); });

    const std::pair<std::unique_ptr<rs::DictDataFile>*, const char*> files[] = {
        {&p.langFile, "Lang.dat"},
        {&p.generalMetaFile, "GeneralMeta.dat"},
        {&p.goldStandLocationsFile, "GoldStandLocations.dat"},
        {&p.rewardsTableFile, "RewardsTable.dat"},
        {&p.tutorialFlagsFile, "TutorialFlags.dat"},
    };
    bool required = true;
    for (const auto& [slot, name] : files) {
        *slot = std::make_unique<rs::DictDataFile>(rs::dataFilePath(name));
        if (!(*slot)->load()) {
            if (std::string(name) == "TutorialFlags.dat")
                report.warning("TutorialFlags.dat did not load: every tutorial counts as unseen");
            else {
                report.error(std::string(name) + " did not load: the plug-in would not start");
                required = false;
            }
        }
    }
    if (required) checkRewards(report);
    const std::string pluginLog = scratch.log(); // before the comparison with the shipped files adds to it
    if (required) {
        checkLang(report, *p.langFile);
        checkGeneralMeta(report, *p.generalMetaFile);
    }
    std::puts("\nwhat the plug-in logs while reading it:");
    std::fputs(pluginLog.c_str(), stdout);
    std::printf("\n%s: %d error(s), %d warning(s)\n", source.string().c_str(), report.errors,
                report.warnings);
    rs::resetProcess();
    return report.errors == 0 ? 0 : 1;
}
