#pragma once

#include <string>
#include <string_view>

namespace rs {

// What every data file has: its path, a dirty flag, and the load and save sequences with
// their log messages.
class BaseDataFile {
  public:
    explicit BaseDataFile(std::string path) : path_(std::move(path)) {}
    virtual ~BaseDataFile() = default;

    virtual bool load();
    virtual bool save(bool force);
    virtual bool isDirty() const { return dirty_; }

    const std::string& path() const { return path_; }

  protected:
    virtual bool parseLine(std::string_view line) = 0;
    virtual bool writeAll() = 0;
    void markDirty() { dirty_ = true; }

  private:
    std::string path_;
    bool dirty_ = false;
};

} // namespace rs
