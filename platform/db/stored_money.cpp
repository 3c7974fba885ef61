#include "platform/db/stored_money.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"

namespace zv {

double storedMoney(Currency value) {
    // Within 2^53 both the count and 10,000 are exact doubles and the quotient is rounded once.
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (value.raw() >= -exact && value.raw() <= exact) return value.toDouble();
    const std::string t = detail::plainText(detail::toDecimal(value.raw(), 4));
    double d = 0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    return d;
}

Currency moneyFromStored(double stored, bool* exact) {
    if (!std::isfinite(stored) || std::fabs(stored) >= 922337203685477.0)
        throw EOverflow("Estouro de capacidade em valor monetário");
    if (exact) *exact = true;
    if (stored == 0) return {};
    // Below 10^9 two amounts of four places are more than a double's step apart, so the one
    // that reads back as the stored double is the shortest text of it: no text is needed.
    if (std::fabs(stored) < 1e9) {
        const double units = std::nearbyint(stored * 10000.0);
        if (units / 10000.0 == stored) return Currency::fromRaw(static_cast<std::int64_t>(units));
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, stored, std::chars_format::fixed);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t units = 0;
    for (; p < r.ptr && *p != '.'; ++p) units = units * 10 + (*p - '0');
    if (p < r.ptr) ++p;
    int places = 0;
    for (; places < 4; ++places) units = units * 10 + (p < r.ptr ? *p++ - '0' : 0);
    if (exact) *exact = p == r.ptr;
    if (p < r.ptr && *p >= '5') ++units;  // half away from zero
    return Currency::fromRaw(negative ? -units : units);
}

void bindMoney(sqlite3_stmt* statement, int index, Currency value) {
    if (value.raw() % Currency::Scale == 0) {
        sqlite3_bind_int64(statement, index, value.trunc());
        return;
    }
    const double stored = storedMoney(value);
    if (moneyFromStored(stored) == value) {
        sqlite3_bind_double(statement, index, stored);
        return;
    }
    const std::string text = value.toString();
    sqlite3_bind_blob(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

}  // namespace zv
