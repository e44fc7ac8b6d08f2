// Start-up's data file load, and the settings look-up the frame loop makes.
#include "bench_support.h"

#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"

#include <filesystem>

namespace {

void BM_LoadLangDat(benchmark::State& state) {
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR); // the shipped data, as the current folder
    const std::string path = rs::dataFilePath("Lang.dat");
    const auto bytes = std::filesystem::file_size(path);
    const bench::Counts before = bench::counts();
    std::int64_t sinceClear = 0;
    for (auto _ : state) {
        rs::DictDataFile file(path);
        if (!file.load()) {
            state.SkipWithError("the shipped Lang.dat does not load");
            break;
        }
        benchmark::DoNotOptimize(file.entries().size());
        // Every load logs three lines: keep the log short, as start-up does.
        if (++sinceClear == 1024) {
            rs::LogFile::clear();
            sinceClear = 0;
        }
    }
    bench::reportCounts(state, before, false);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void settingsLookup(benchmark::State& state, bool asBool) {
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR); // the shipped data, as the current folder
    rs::Settings settings;
    settings.load(rs::dataFilePath("Settings.ini"), {{"DevTools", "0"}, {"BlipsMode", "1"}});
    const bench::Counts before = bench::counts();
    for (auto _ : state) {
        if (asBool)
            benchmark::DoNotOptimize(settings.getBool("DevTools"));
        else
            benchmark::DoNotOptimize(settings.getInt("BlipsMode"));
    }
    bench::reportCounts(state, before, false);
}

void BM_SettingsGetInt(benchmark::State& state) {
    settingsLookup(state, false);
}
void BM_SettingsGetBool(benchmark::State& state) {
    settingsLookup(state, true);
}

} // namespace

BENCHMARK(BM_LoadLangDat);
BENCHMARK(BM_SettingsGetInt);
BENCHMARK(BM_SettingsGetBool);
