/*
 * Compares each error with the last one: a new text is logged and shown at once, a repeat only
 * raises a count that is written at intervals.
 */
#include "plugin/error_report.h"

#include "core/host_clock.h"
#include "core/log_file.h"
#include "facade/text.h"

namespace rs {

void ErrorReport::report(const std::string& notice) {
    if (notice == text_) {
        ++repeats_;
        logCountWhenDue(true);
        return;
    }
    // Repeats not yet logged belong to the old text, so they are written before it is replaced:
    // with 12 counted and 10 logged, the line says 12.
    if (repeats_ != repeatsLogged_) logCount();
    text_ = notice;
    repeats_ = 0;
    repeatsLogged_ = 0;
    countLoggedMs_ = hostClockMs();
    LogFile::write("Something wrong happened");
    LogFile::write(text_);
    showMessage(text_);
}

void ErrorReport::logCountWhenDue(bool showAgain) {
    if (hostClockMs() - countLoggedMs_ < countIntervalMs) return;
    logCount();
    if (showAgain) showMessage(text_);
}

void ErrorReport::logCount() {
    LogFile::write("repeated " + std::to_string(repeats_) + " times since it was first logged: " + text_);
    repeatsLogged_ = repeats_;
    countLoggedMs_ = hostClockMs();
}

} // namespace rs
