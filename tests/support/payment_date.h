#pragma once
// The payment date a test's batch is paid on.

#include <ctime>
#include <string>

namespace zv::test {

// Midnight `days` ahead of the local day the test runs, as the database keeps a date
// ("YYYY-MM-DD 00:00:00"): a batch the run may still send, paid after today.
inline std::string paymentDateAhead(int days = 3) {
    const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(days) * 24 * 3600;
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d 00:00:00", &tm);
    return text;
}

}  // namespace zv::test
