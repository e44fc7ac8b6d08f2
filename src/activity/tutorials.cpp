#include "activity/tutorials.h"

#include "core/log_file.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "facade/world.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace rs {

namespace {

constexpr std::string_view keyPrefix = "tutorial.";

const std::string& tutorialText(std::string_view name) {
    // The key is built on the stack for every name that fits; look-ups are transparent.
    char key[96];
    if (keyPrefix.size() + name.size() <= sizeof key) {
        std::memcpy(key, keyPrefix.data(), keyPrefix.size());
        std::memcpy(key + keyPrefix.size(), name.data(), name.size());
        return langFile().getString(std::string_view(key, keyPrefix.size() + name.size()));
    }
    std::string longKey(keyPrefix);
    longKey += name;
    return langFile().getString(longKey);
}

// A flag written by hand ("yes") counts as not seen; showing the tutorial writes it back as 1.
bool seenBefore(const DictDataFile& flags, std::string_view name) {
    try {
        return flags.getBool(name);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return false;
}

} // namespace

void triggerTutorial(std::string_view name, bool force) {
    DictDataFile& flags = tutorialFlagsFile();
    // The draw is made only for a tutorial already seen.
    if (!force && seenBefore(flags, name) && randomInt(0, 5) <= 3) return;

    showHelpText(tutorialText(name), 10000);
    std::string message = "Tutorials: triggered: ";
    message += name;
    LogFile::write(message);

    if (process().devToolsEnabled) return;
    flags.setInt(name, 1);
    flags.save(false);
}

} // namespace rs
