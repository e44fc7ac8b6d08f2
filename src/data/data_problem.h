// What is wrong with a data file, where: the text the plug-in logs and shows for it is the one
// `rillstone check` prints for the same folder.
#pragma once

#include <string>
#include <string_view>

namespace rs {

struct DataProblem {
    std::string path; // "Rillstone/Lang.dat"
    int line = 0;     // 1-based; 0 for the file as a whole
    std::string message;
};

// "Rillstone/Lang.dat:17: error: message" ("Rillstone/Lang.dat: error: message" without a line).
std::string problemText(const DataProblem& problem);

// Why the dictionary line rule rejects a line, in words.
std::string whyLineIsInvalid(std::string_view line);

} // namespace rs
