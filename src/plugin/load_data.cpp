#include "plugin/load_data.h"

#include "core/log_file.h"
#include "data/data_files.h"
#include "host/script_hook.h"
#include "host/seam.h"
#include "plugin/process_objects.h"

#include <exception>

namespace rs {

const Settings::Values& defaultSettings() {
    static const Settings::Values defaults = {
        {"DevTools", "0"}, {"BlipsMode", "1"}, {"FlightRecordingMiB", "16"}};
    return defaults;
}

namespace {

// FlightRecordingMiB: the recording's bound, from start-up on; a value that is no number keeps
// the default.
void applyRecordingLimit() {
    std::int32_t mib = 16;
    try {
        mib = processObjects().settings->getInt("FlightRecordingMiB");
    } catch (const std::exception&) {
        LogFile::write("FlightRecordingMiB is not a number of MiB: the flight recording keeps 16");
    }
    host::flight::setLimitMiB(mib < 0 ? 0u : static_cast<std::uint32_t>(mib));
}

} // namespace

bool loadData() {
    processObjects().settings->load(dataFilePath("Settings.ini"), defaultSettings());
    applyRecordingLimit();
    scriptWait(100);
    if (!loadDataFiles()) return false;
    scriptWait(100);
    return true;
}

} // namespace rs
