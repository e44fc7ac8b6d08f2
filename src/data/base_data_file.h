#pragma once

#include "data/data_problem.h"

#include <optional>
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
    // Why the last load failed, at which line; none after a load that succeeded.
    const std::optional<DataProblem>& loadProblem() const { return loadProblem_; }

  protected:
    virtual bool parseLine(std::string_view line) = 0;
    virtual bool writeAll() = 0;
    void markDirty() { dirty_ = true; }
    // The 1-based number of the line parseLine is given.
    int currentLine() const { return currentLine_; }

  private:
    std::string path_;
    std::optional<DataProblem> loadProblem_;
    int currentLine_ = 0;
    bool dirty_ = false;
};

} // namespace rs
