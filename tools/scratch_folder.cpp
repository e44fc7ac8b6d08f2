#include "tools/scratch_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tool {

ScratchFolder::ScratchFolder(const fs::path& dataFolder) : previous_(fs::current_path()) {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("rillstone-" + std::to_string(rd()));
    fs::create_directories(root_);
    fs::copy(dataFolder, root_ / "Rillstone", fs::copy_options::recursive);
    fs::remove(root_ / "Rillstone" / "Log.log");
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
