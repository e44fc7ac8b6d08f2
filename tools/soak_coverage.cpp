/*
 * Counts how often each watched state is entered and how often each kind of log line appears, then
 * prints both as a table. Interactions are registered first; step then samples their states, while
 * readLog splits new log text into lines and tallies them by kind. Both tallies sit in ordered
 * maps, so the printed order does not depend on when something happened.
 */
#include "tools/soak_coverage.h"

#include <cctype>
#include <cstdio>

namespace tool {

namespace {

// A log line's kind: the time stamp dropped, every run of digits (and of a number's point and
// sign) one '#', cut to a length that keeps lines apart without their variable tails.
std::string kindOf(const std::string& line) {
    std::size_t at = 0;
    if (!line.empty() && line.front() == '[') {
        const std::size_t close = line.find("] ");
        if (close != std::string::npos) at = close + 2;
    }
    std::string kind;
    bool inNumber = false;
    for (; at < line.size() && kind.size() < 72; ++at) {
        const char c = line[at];
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // "Found 3 nuggets at -1.5, 20" becomes "Found # nuggets at -#, #": a minus before the
        // first digit is kept, a point or minus after a digit is swallowed.
        if (digit || (inNumber && (c == '.' || c == '-'))) {
            if (!inNumber) kind += '#';
            inNumber = true;
            continue;
        }
        inNumber = false;
        kind += c;
    }
    return kind;
}

} // namespace

void SoakCoverage::watch(std::string name, std::function<std::int32_t()> state,
                         std::map<std::int32_t, std::string> names) {
    Watched w{std::move(name), std::move(state), std::move(names), {}, -1000};
    // Named states start at 0 so that format lists them even if they are never entered.
    for (const auto& [number, stateName] : w.names)
        w.entered[number] = 0;
    watched_.push_back(std::move(w));
}

void SoakCoverage::step() {
    for (Watched& w : watched_) {
        const std::int32_t now = w.state();
        // Samples 0, 0, 1, 1, 0 count two entries into 0 and one into 1; the first sample counts
        // too, unless it is -1000.
        if (now != w.last) ++w.entered[now];
        w.last = now;
    }
}

void SoakCoverage::readLog(const std::string& appended) {
    partial_ += appended;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = partial_.find('\n', start);
        if (end == std::string::npos) break;
        const std::string line = partial_.substr(start, end - start);
        // The banner's lines and the start-up's are not play.
        if (!line.empty()) ++lines_[kindOf(line)];
        start = end + 1;
    }
    // An unfinished last line waits for the next call, so a line split across two reads is counted
    // once and whole.
    partial_.erase(0, start);
}

std::string SoakCoverage::format() const {
    std::string out;
    char line[200];
    for (const Watched& w : watched_)
        for (const auto& [number, count] : w.entered) {
            const auto name = w.names.find(number);
            const std::string label =
                w.name + " " + (name != w.names.end() ? name->second : "state " + std::to_string(number));
            std::snprintf(line, sizeof line, "    %-46s %llu\n", label.c_str(),
                          static_cast<unsigned long long>(count));
            out += line;
        }
    for (const auto& [kind, count] : lines_) {
        std::snprintf(line, sizeof line, "    log: %-72s %llu\n", kind.c_str(),
                      static_cast<unsigned long long>(count));
        out += line;
    }
    return out;
}

} // namespace tool
