/*
 * Keeps findings in a list in the order they come in, then counts, sorts and words them. Callers
 * add one with error or warning and hang notes on it through the reference they get back. Counts
 * are taken afresh from the list at each call, so no tally has to be kept in step.
 */
#include "tools/check_report.h"

#include <algorithm>

namespace tool {

// The reference points into the vector, and the next finding added may move it: finish its notes
// first.
Finding& Findings::error(std::string file, int line, std::string message) {
    findings_.push_back({std::move(file), line, Severity::Error, std::move(message), {}});
    return findings_.back();
}

Finding& Findings::warning(std::string file, int line, std::string message) {
    findings_.push_back({std::move(file), line, Severity::Warning, std::move(message), {}});
    return findings_.back();
}

int Findings::errors() const {
    return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}

int Findings::warnings() const {
    return static_cast<int>(findings_.size()) - errors();
}

int Findings::exitStatus() const {
    return errors() > 0 ? 1 : warnings() > 0 ? 2 : 0;
}

void Findings::sortBy(const std::vector<std::string>& fileOrder) {
    const auto rank = [&](const Finding& f) {
        // A file not in fileOrder ranks after the last listed one.
        return std::find(fileOrder.begin(), fileOrder.end(), f.file) - fileOrder.begin();
    };
    std::stable_sort(findings_.begin(), findings_.end(), [&](const Finding& a, const Finding& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
    });
}

std::string formatFinding(const std::string& folder, const Finding& finding) {
    std::string out = folder.empty() ? finding.file : folder + "/" + finding.file;
    if (finding.line > 0) out += ":" + std::to_string(finding.line);
    out += finding.severity == Severity::Error ? ": error: " : ": warning: ";
    out += finding.message;
    out += '\n';
    for (const std::string& note : finding.notes)
        out += "    " + note + '\n';
    return out;
}

} // namespace tool
