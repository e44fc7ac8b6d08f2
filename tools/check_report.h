// The findings of `rillstone check`: each at a file and line, as "file:line: severity: message",
// with the plug-in's own log lines and other notes beneath it.
#pragma once

#include <string>
#include <vector>

namespace tool {

enum class Severity { Warning, Error };

struct Finding {
    std::string file; // as in the folder: "Lang.dat"
    int line = 0;     // 1-based; 0 for the file as a whole
    Severity severity = Severity::Warning;
    std::string message;
    std::vector<std::string> notes; // "the plug-in logs: ..." and the like
};

class Findings {
  public:
    Finding& error(std::string file, int line, std::string message);
    Finding& warning(std::string file, int line, std::string message);

    const std::vector<Finding>& all() const { return findings_; }
    int errors() const;
    int warnings() const;
    // 0 clean, 1 any error, 2 warnings only.
    int exitStatus() const;
    // Sorts the findings by file, in the order given, then by line.
    void sortBy(const std::vector<std::string>& fileOrder);

  private:
    std::vector<Finding> findings_;
};

// "Rillstone/Lang.dat:17: error: message" and its notes, indented, one per line.
std::string formatFinding(const std::string& folder, const Finding& finding);

} // namespace tool
