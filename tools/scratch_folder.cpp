#include "tools/scratch_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tool {

ScratchFolder::ScratchFolder(const fs::path& dataFolder) : previous_(fs::current_path()) {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("rillstone-" + std::to_string(rd()));
    const fs::path copy = root_ / "Rillstone";
    fs::create_directories(copy);
    // Plain files (and what links to them name) are copied; a folder becomes an empty one of that
    // name (the plug-in reads no folder, and a folder under a file's name must stay in its way).
    // FIFOs, devices and links to nothing are left out (tools/folder_entries.h reports them).
    std::error_code ec;
    fs::directory_iterator it(dataFolder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path name = it->path().filename();
        std::error_code entryError;
        const fs::file_status status = it->status(entryError);
        if (entryError) continue;
        if (fs::is_regular_file(status))
            fs::copy_file(it->path(), copy / name, entryError);
        else if (fs::is_directory(status))
            fs::create_directory(copy / name, entryError);
    }
    fs::remove(copy / "Log.log", ec);
    fs::current_path(root_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
}

std::string ScratchFolder::log() const {
    std::ifstream in(root_ / "Rillstone" / "Log.log", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace tool
