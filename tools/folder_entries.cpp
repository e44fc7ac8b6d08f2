/*
 * Finds the entries of a folder that cannot be read as files and says what follows from each. The
 * walk asks for a verdict on every entry it reaches and keeps those with a non-empty one; the
 * message is then chosen by the entry's name. File system queries report through error codes, so a
 * failed one becomes a result and not an exception.
 */
#include "tools/folder_entries.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace tool {

namespace {

bool isDataFile(const std::string& name) {
    const auto& names = dataFileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Empty for what the plug-in can read as a file, or passes by as a folder.
std::string oddness(const fs::directory_entry& entry, const std::string& name) {
    std::error_code ec;
    // Looks at the link itself, while status below follows it; both are needed to tell a dangling
    // link from other failures.
    const fs::file_status own = entry.symlink_status(ec);
    if (ec) return "an entry that cannot be looked at";
    const fs::file_status target = entry.status(ec);
    if (ec || !fs::exists(target))
        return fs::is_symlink(own) ? "a link to nothing" : "an entry that cannot be looked at";
    switch (target.type()) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::directory:
        // Folders are passed by unless they take the name of a data file.
        return isDataFile(name) ? "a folder" : std::string();
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "neither a file nor a folder";
    }
}

} // namespace

const std::vector<std::string>& dataFileNames() {
    static const std::vector<std::string> names{"Settings.ini",     "Lang.dat",
                                                "GeneralMeta.dat",  "GoldStandLocations.dat",
                                                "RewardsTable.dat", "TutorialFlags.dat"};
    return names;
}

std::vector<OddEntry> oddEntries(const fs::path& folder) {
    std::vector<OddEntry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // An error on opening or moving on ends the walk, and what was gathered so far is returned.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string what = oddness(*it, name);
        if (!what.empty()) out.push_back({name, std::move(what)});
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const OddEntry& a, const OddEntry& b) { return a.name < b.name; });
    return out;
}

std::string oddEntryMessage(const OddEntry& entry) {
    const std::string head = entry.what + ", not a file: ";
    // The two special names come first, as isDataFile would match them too.
    if (entry.name == "Settings.ini")
        return head + "the plug-in cannot read it, so DevTools and BlipsMode keep their defaults (0 and 1)";
    if (entry.name == "TutorialFlags.dat")
        return head +
               "the plug-in cannot read it and every save of the tutorials seen fails, so each tutorial is "
               "shown as if never seen";
    if (isDataFile(entry.name)) return head + "the plug-in cannot read it";
    return head + "the plug-in never reads it, and the tools leave it out of their copy";
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    // Follows links, and gives false on an error.
    return fs::is_directory(path, ec);
}

} // namespace tool
