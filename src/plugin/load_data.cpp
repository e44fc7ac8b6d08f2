/*
 * Settings load first, then the data files, with the script yielding between them; a failed file
 * load returns at once, without the second wait.
 */
#include "plugin/load_data.h"

#include "data/data_files.h"
#include "host/script_hook.h"
#include "plugin/process_objects.h"

namespace rs {

const Settings::Values& defaultSettings() {
    static const Settings::Values defaults = {{"DevTools", "0"}, {"BlipsMode", "1"}};
    return defaults;
}

bool loadData() {
    processObjects().settings->load(dataFilePath("Settings.ini"), defaultSettings());
    scriptWait(100);
    if (!loadDataFiles()) return false;
    scriptWait(100);
    return true;
}

} // namespace rs
