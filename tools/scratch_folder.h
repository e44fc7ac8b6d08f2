#pragma once

#include <filesystem>
#include <string>

namespace tool {

// A temporary game folder holding a copy of a data folder as Rillstone/; the current directory
// while it lives, so the plug-in's relative paths land in it.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::filesystem::path& dataFolder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string log() const;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

} // namespace tool
