/*
 * Carries values between SQLite's function interface and the program's own types. One group reads
 * an argument as a Variant, date, text, number or decimal; the other sets a function's result from
 * such values. Dates travel as ISO text in both directions, since SQLite has no date type, and
 * empty text goes out as null. For decimals, resultDecimal() takes the first form that keeps the
 * digits, whether integer, double or text, while resultNumber() gives up digits beyond a double to
 * stay numeric.
 */
#include "platform/db/server_internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/rtl/strutils.h"

namespace zv::server_detail {

Variant fromValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Variant(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return Variant(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            std::string s(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                          static_cast<std::size_t>(sqlite3_value_bytes(v)));
            // Any text that parses as an ISO date becomes a date Variant, even if it was meant as
            // plain text; setResult() writes it back as ISO text.
            TDateTime t;
            if (parseIsoDateTime(s, t)) return Variant(t);
            return Variant(std::move(s));
        }
        case SQLITE_BLOB:
            return Variant(std::string(static_cast<const char*>(sqlite3_value_blob(v)),
                                       static_cast<std::size_t>(sqlite3_value_bytes(v))));
        default:
            return Null();
    }
}

std::string numberText(double d) {
    // Whole numbers below 10^15 print as plain digits, with no point or exponent: 5.0 gives "5".
    // The isfinite test keeps infinities and NaN out of this branch.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. From 10^15 on the
    // exponent form appears, as in 1e+15.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

void setResult(sqlite3_context* ctx, const Variant& v) {
    // Integer kinds leave here, so the switch needs no case for them and a 64-bit value does not
    // pass through a double, which is exact only up to 2^53.
    if (isIntegerKind(v.type())) {
        sqlite3_result_int64(ctx, v.AsInt64());
        return;
    }
    switch (v.type()) {
        case varEmpty:
        case varNull:
            sqlite3_result_null(ctx);
            break;
        case varBoolean:
            sqlite3_result_int(ctx, v.AsBoolean() ? 1 : 0);
            break;
        case varSingle:
        case varDouble:
        case varCurrency:
            sqlite3_result_double(ctx, v.AsFloat());
            break;
        case varDate: {
            std::string s = isoDateTime(v.AsDateTime());
            // The string dies at the end of this case, so SQLite has to take its own copy.
            sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            std::string s = v.AsString();
            if (s.empty())
                sqlite3_result_null(ctx);  // the server has no empty text
            else
                sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
}

// A value seen as a date: date text, or nothing.
std::optional<TDateTime> asDate(sqlite3_value* v) {
    // Numbers are not taken as day counts; only text can be a date.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    TDateTime t;
    std::string_view s(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
    if (parseIsoDateTime(s, t)) return t;
    return std::nullopt;
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultDate(sqlite3_context* ctx, TDateTime t) {
    std::string s = isoDateTime(t);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

std::string textOf(sqlite3_value* v) {
    // SQLite's own conversion would give "5.0" for the double 5; numberText() gives "5".
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return numberText(sqlite3_value_double(v));
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// Numbers as the server reads them: numeric text converts, anything else is ORA-01722.
bool numberOf(sqlite3_value* v, double& d, bool& isInt, std::int64_t& i) {
    // SQLite converts text that looks like a number: '12' arrives as an integer and '1.5' as a
    // double. 'abc' and null keep their type and end in false with the outputs unwritten, so test
    // the result first. For a double, i is not set either.
    int t = sqlite3_value_numeric_type(v);
    if (t == SQLITE_INTEGER) {
        i = sqlite3_value_int64(v);
        d = static_cast<double>(i);
        isInt = true;
        return true;
    }
    if (t == SQLITE_FLOAT) {
        d = sqlite3_value_double(v);
        isInt = false;
        return true;
    }
    return false;
}

bool decimalOf(sqlite3_value* v, detail::Decimal& d) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            d = detail::toDecimal(static_cast<std::int64_t>(sqlite3_value_int64(v)), 0);
            return true;
        case SQLITE_FLOAT:
            // Any decimal of up to fifteen digits survives the trip through a double, so this
            // count recovers the number that was stored rather than its binary expansion.
            d = detail::toDecimal(sqlite3_value_double(v), 15);
            return true;
        case SQLITE_TEXT:
        case SQLITE_BLOB:  // an amount no double holds, as the data layer stores it
            return detail::parseDecimal(textOf(v), d, '.');
        default:
            return false;
    }
}

void resultDecimal(sqlite3_context* ctx, const detail::Decimal& d) {
    std::int64_t whole = 0;
    // A whole number that does not fit in 64 bits fails toScaled() and goes on to the forms below.
    if (detail::fractionLength(d) == 0 && detail::toScaled(d, 0, whole))
        return sqlite3_result_int64(ctx, whole);
    // The exponent bounds keep strtod away from overflow and from the tiny values where a double
    // loses digits.
    if (d.digits.size() <= 15 && d.exponent <= 308 && d.exponent >= -300) {
        const double x = std::strtod(detail::plainText(d).c_str(), nullptr);
        // The double is used only if it reads back as the same decimal: 12.5 does, and leaves as a
        // double.
        if (detail::plainText(detail::toDecimal(x, 15)) == detail::plainText(d))
            return sqlite3_result_double(ctx, x);
    }
    // 1234567890123.4567 has 17 digits, so it leaves as text, which decimalOf() can read again
    // without loss.
    resultText(ctx, detail::plainText(d));
}

// Up to fifteen digits the result is that of resultDecimal(). A longer one, such as an endless
// quotient cut off somewhere, is rounded to the nearest double instead of turning into text.
void resultNumber(sqlite3_context* ctx, const detail::Decimal& d) {
    if (d.digits.size() <= 15) return resultDecimal(ctx, d);
    sqlite3_result_double(ctx, std::strtod(detail::plainText(d).c_str(), nullptr));
}

}  // namespace zv::server_detail
