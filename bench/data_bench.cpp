// Start-up's data file load, the settings look-up the frame loop makes, and `rillstone check` on a
// large folder.
#include "bench_support.h"

#include "core/log_file.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "data/settings.h"
#include "tools/check_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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

// The shipped folder with a Lang.dat grown to 1 MB by entries of a modder's own, as the checker
// finds it in the game's folder: one call of checkFolder and the report it prints.
void BM_CheckLargeFolder(benchmark::State& state) {
    tool::ScratchFolder folder(RILLSTONE_PACKAGE_DIR);
    const std::string lang = (folder.root() / "Rillstone" / "Lang.dat").string();
    {
        std::ofstream out(lang, std::ios::binary | std::ios::app);
        std::uint64_t size = std::filesystem::file_size(lang);
        char line[128];
        for (int n = 0; size < (1u << 20); ++n) {
            const int length = std::snprintf(
                line, sizeof line, "mod.extra_text_%06d=A line of the modder's own, number %d\n", n, n);
            out.write(line, length);
            size += static_cast<std::uint64_t>(length);
        }
    }
    const auto bytes = std::filesystem::file_size(lang);
    std::size_t findings = 0;
    for (auto _ : state) {
        const tool::CheckResult result = tool::checkFolder(folder.root() / "Rillstone");
        std::string report;
        for (const tool::Finding& f : result.findings.all())
            report += tool::formatFinding("Rillstone", f);
        benchmark::DoNotOptimize(report.data());
        findings = result.findings.all().size();
    }
    state.counters["lang_bytes"] = static_cast<double>(bytes);
    state.counters["findings"] = static_cast<double>(findings);
}

} // namespace

BENCHMARK(BM_LoadLangDat);
BENCHMARK(BM_CheckLargeFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsGetInt);
BENCHMARK(BM_SettingsGetBool);
