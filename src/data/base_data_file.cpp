#include "data/base_data_file.h"

#include "core/log_file.h"

#include "core/text_file.h"

namespace rs {

bool BaseDataFile::load() {
    LogFile::write("loading data file: " + path_);
    loadProblem_.reset();
    TextFile file(path_.c_str(), TextFile::Mode::Read);
    if (!file.isOpen()) {
        LogFile::write("unable to load from data file, please make sure it exists.");
        loadProblem_ = DataProblem{path_, 0, "missing"};
        return false;
    }
    LogFile::write("data file found: " + path_);
    int lines = 0;
    std::string line;
    // The end-of-file test comes before each read: a final line feed yields one last empty line.
    while (!file.atEnd()) {
        file.readLine(line);
        // Text mode drops the CR of a CR LF on Windows; do the same everywhere.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (file.failed()) {
            // A read error (a folder under the file's name, say) would otherwise never reach the end.
            LogFile::write("unable to load from data file, please make sure it exists.");
            loadProblem_ = DataProblem{path_, 0, "cannot be read"};
            return false;
        }
        currentLine_ = lines + 1;
        if (!parseLine(line)) {
            LogFile::write("data file '" + path_ + "' is corruped at line: " + std::to_string(lines));
            loadProblem_ =
                DataProblem{path_, lines + 1, "the plug-in cannot read this line: " + whyLineIsInvalid(line)};
            return false;
        }
        ++lines;
    }
    LogFile::write("data file '" + path_ + "' loaded, lines red: " + std::to_string(lines));
    return true;
}

bool BaseDataFile::save(bool force) {
    if (!dirty_ && !force) return true;
    LogFile::write("saving " + path_);
    if (!writeAll()) {
        LogFile::write("save failed in file: " + path_);
        return false;
    }
    dirty_ = false;
    LogFile::write("file saved: " + path_);
    return true;
}

} // namespace rs
