/*
 * Forwards progress reports to one process-wide handler, dropping them while none is installed.
 */
#include "platform/ui/progress.h"

#include <utility>

namespace zv {

namespace {

// Built on first use, so static initialisers elsewhere may install a handler.
ProgressHandler& current() {
    static ProgressHandler handler;
    return handler;
}

}  // namespace

ProgressHandler SetProgressHandler(ProgressHandler handler) {
    return std::exchange(current(), std::move(handler));
}

void ReportProgress(const std::string& task, int64_t done, int64_t total, const std::string& unit) {
    if (current()) current()(task, done, total, unit);
}

}  // namespace zv
