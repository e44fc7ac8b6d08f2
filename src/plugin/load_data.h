#pragma once

#include "data/settings.h"

namespace rs {

// Start-up's first half: Settings.ini over its defaults, then the five data files, yielding
// 100 ms after the settings and after the files. False when one of the four required files fails.
bool loadData();

// What Settings.ini's keys are without a file (or a line) for them.
const Settings::Values& defaultSettings();

} // namespace rs
