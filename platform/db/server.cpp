#include "platform/db/server.h"

#include "platform/db/server_payables.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/server_payables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

// ---- dates as stored ----------------------------------------------------------------------

std::string isoDateTime(TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

namespace {

bool digits(std::string_view t, std::size_t at, std::size_t n, int& out) {
    if (at + n > t.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

}  // namespace

bool parseIsoDateTime(std::string_view t, TDateTime& value) {
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
    if (!digits(t, 0, 4, y) || !digits(t, 5, 2, mo) || !digits(t, 8, 2, d)) return false;
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':') return false;
        if (!digits(t, 11, 2, h) || !digits(t, 14, 2, mi)) return false;
        if (t.size() > 16) {
            if (t[16] != ':' || !digits(t, 17, 2, s)) return false;
            if (t.size() > 19) {
                if (t[19] != '.' || t.size() < 21) return false;
                int frac = 0;
                std::size_t n = std::min<std::size_t>(t.size() - 20, 3);
                if (!digits(t, 20, n, frac)) return false;
                for (std::size_t k = n; k < 3; ++k) frac *= 10;
                ms = frac;
                for (std::size_t k = 20 + n; k < t.size(); ++k)
                    if (t[k] < '0' || t[k] > '9') return false;
            }
        }
    }
    TDateTime date, time;
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, ms, time)) return false;
    value = TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());
    return true;
}

// ---- clock, routines and roles ------------------------------------------------------------

namespace {

std::mutex registryMutex;

Clock& serverClock() {
    static Clock clock;
    return clock;
}

std::map<std::string, ServerRoutine>& routines() {
    static std::map<std::string, ServerRoutine> map;
    return map;
}

std::map<std::string, std::string>& roles() {
    static std::map<std::string, std::string> map;
    return map;
}

std::map<sqlite3*, ServerSession*>& sessions() {
    static std::map<sqlite3*, ServerSession*> map;
    return map;
}

struct ConnectionState {
    sqlite3* db;
    ServerSession session;
    std::map<std::string, std::int64_t> currval;
};

}  // namespace

void setServerClock(Clock clock) {
    std::lock_guard lock(registryMutex);
    serverClock() = std::move(clock);
}

TDateTime serverNow() {
    Clock c;
    {
        std::lock_guard lock(registryMutex);
        c = serverClock();
    }
    return c ? c() : Now();
}

void registerServerRoutine(const std::string& name, ServerRoutine routine) {
    std::lock_guard lock(registryMutex);
    routines()[UpperCase(name)] = std::move(routine);
}

bool serverRoutineExists(const std::string& name) {
    std::lock_guard lock(registryMutex);
    return routines().count(UpperCase(name)) > 0;
}

void registerServerRole(const std::string& role, const std::string& password) {
    std::lock_guard lock(registryMutex);
    roles()[UpperCase(role)] = password;
}

// ---- values between SQLite and Variant ----------------------------------------------------

namespace {

struct ServerError {
    std::string message;
};

Variant fromValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Variant(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return Variant(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            std::string s(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                          static_cast<std::size_t>(sqlite3_value_bytes(v)));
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
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

void setResult(sqlite3_context* ctx, const Variant& v) {
    switch (v.type()) {
        case varEmpty:
        case varNull:
            sqlite3_result_null(ctx);
            break;
        case varBoolean:
            sqlite3_result_int(ctx, v.AsBoolean() ? 1 : 0);
            break;
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            sqlite3_result_int64(ctx, v.AsInt64());
            break;
        case varSingle:
        case varDouble:
        case varCurrency:
            sqlite3_result_double(ctx, v.AsFloat());
            break;
        case varDate: {
            std::string s = isoDateTime(v.AsDateTime());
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
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return numberText(sqlite3_value_double(v));
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// Numbers as the server reads them: numeric text converts, anything else is ORA-01722.
bool numberOf(sqlite3_value* v, double& d, bool& isInt, std::int64_t& i) {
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

// ---- date-time masks ----------------------------------------------------------------------

const char* const monthAbbrev[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string formatDateMask(TDateTime t, const std::string& mask) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    std::string out;
    std::string up = UpperCase(mask);
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    for (std::size_t i = 0; i < up.size();) {
        auto at = [&](const char* tok) { return up.compare(i, std::strlen(tok), tok) == 0; };
        if (up[i] == '"') {
            auto end = up.find('"', i + 1);
            if (end == std::string::npos) end = up.size();
            out += mask.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (at("YYYY")) {
            char b[8];
            std::snprintf(b, sizeof b, "%04d", y);
            out += b;
            i += 4;
        } else if (at("YY") || at("RR")) {
            out += two(y % 100);
            i += 2;
        } else if (at("MONTH")) {
            static const char* const names[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
            out += names[mo - 1];
            i += 5;
        } else if (at("MON")) {
            out += monthAbbrev[mo - 1];
            i += 3;
        } else if (at("MM")) {
            out += two(mo);
            i += 2;
        } else if (at("MI")) {
            out += two(mi);
            i += 2;
        } else if (at("DDD")) {
            TDateTime jan1 = EncodeDate(y, 1, 1);
            char b[8];
            std::snprintf(b, sizeof b, "%03d",
                          static_cast<int>(t.dayNumber() - jan1.dayNumber() + 1));
            out += b;
            i += 3;
        } else if (at("DD")) {
            out += two(d);
            i += 2;
        } else if (at("D")) {
            out += std::to_string(DayOfWeek(t));
            i += 1;
        } else if (at("HH24")) {
            out += two(h);
            i += 4;
        } else if (at("HH12") || at("HH")) {
            out += two(h % 12 == 0 ? 12 : h % 12);
            i += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            out += two(s);
            i += 2;
        } else if (at("FM")) {
            i += 2;
        } else if (std::isalpha(static_cast<unsigned char>(up[i]))) {
            throw ServerError{"ORA-01821: date format not recognized"};
        } else {
            out += mask[i++];
        }
    }
    return out;
}

TDateTime parseDateMask(const std::string& text, const std::string& mask) {
    std::string up = UpperCase(mask);
    std::string tx = UpperCase(text);
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    bool pm = false, h12 = false;
    std::size_t p = 0;
    auto num = [&](std::size_t maxDigits) {
        while (p < tx.size() && tx[p] == ' ') ++p;
        std::size_t start = p;
        int v = 0;
        while (p < tx.size() && p - start < maxDigits &&
               std::isdigit(static_cast<unsigned char>(tx[p])))
            v = v * 10 + (tx[p++] - '0');
        if (p == start)
            throw ServerError{
                "ORA-01858: a non-numeric character was found where a numeric was expected"};
        return v;
    };
    for (std::size_t i = 0; i < up.size();) {
        auto at = [&](const char* tok) { return up.compare(i, std::strlen(tok), tok) == 0; };
        if (at("YYYY")) {
            y = num(4);
            i += 4;
        } else if (at("RR") || at("YY")) {
            int v = num(2);
            y = at("RR") ? (v < 50 ? 2000 + v : 1900 + v) : 2000 + v;
            i += 2;
        } else if (at("MON")) {
            bool found = false;
            for (int m = 0; m < 12 && !found; ++m)
                if (tx.compare(p, 3, monthAbbrev[m]) == 0) {
                    mo = m + 1;
                    p += 3;
                    found = true;
                }
            if (!found) throw ServerError{"ORA-01843: not a valid month"};
            i += 3;
        } else if (at("MM")) {
            mo = num(2);
            i += 2;
        } else if (at("MI")) {
            mi = num(2);
            i += 2;
        } else if (at("DD")) {
            d = num(2);
            i += 2;
        } else if (at("HH24")) {
            h = num(2);
            i += 4;
        } else if (at("HH12") || at("HH")) {
            h = num(2);
            h12 = true;
            i += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            s = num(2);
            i += 2;
        } else if (at("AM") || at("PM")) {
            pm = tx.compare(p, 2, "PM") == 0;
            p += 2;
            i += 2;
        } else if (at("FM")) {
            i += 2;
        } else {
            if (p < tx.size() && !std::isalnum(static_cast<unsigned char>(tx[p]))) ++p;
            ++i;
        }
    }
    while (p < tx.size() && tx[p] == ' ') ++p;
    if (p != tx.size())
        throw ServerError{
            "ORA-01830: date format picture ends before converting entire input string"};
    if (h12) h = (h % 12) + (pm ? 12 : 0);
    TDateTime date, time;
    if (!TryEncodeDate(y, mo, d, date))
        throw ServerError{"ORA-01847: day of month must be between 1 and last day of month"};
    if (!TryEncodeTime(h, mi, s, 0, time))
        throw ServerError{"ORA-01850: hour must be between 0 and 23"};
    return TDateTime::fromMilliseconds(date.milliseconds() + time.milliseconds());
}

std::string formatNumberMask(double value, const std::string& mask) {
    std::string up = UpperCase(mask);
    bool fm = false;
    if (up.rfind("FM", 0) == 0) {
        fm = true;
        up = up.substr(2);
    }
    auto dot = up.find_first_of(".D");
    int decimals = 0;
    if (dot != std::string::npos)
        for (std::size_t i = dot + 1; i < up.size(); ++i)
            if (up[i] == '9' || up[i] == '0') ++decimals;
    std::string intMask = dot == std::string::npos ? up : up.substr(0, dot);
    int intDigits = 0;
    for (char c : intMask)
        if (c == '9' || c == '0') ++intDigits;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string num = buf;
    std::string ip = num.substr(0, num.find('.'));
    std::string fp = decimals ? num.substr(num.find('.') + 1) : std::string();
    if (ip == "0") {
        auto firstZero = intMask.find('0');
        if (firstZero == std::string::npos) ip.clear();
    }
    if (static_cast<int>(ip.size()) > intDigits) return std::string(up.size() + 1, '#');
    // Walk the integer mask from the right, placing digits and group separators.
    std::string out;
    int k = static_cast<int>(ip.size()) - 1;
    for (int i = static_cast<int>(intMask.size()) - 1; i >= 0; --i) {
        char c = intMask[static_cast<std::size_t>(i)];
        if (c == '9' || c == '0') {
            if (k >= 0)
                out.insert(out.begin(), ip[static_cast<std::size_t>(k--)]);
            else if (c == '0')
                out.insert(out.begin(), '0');
            else if (!fm)
                out.insert(out.begin(), ' ');
        } else if (c == ',' || c == 'G') {
            if (k >= 0)
                out.insert(out.begin(), ',');
            else if (!fm)
                out.insert(out.begin(), ' ');
        }
    }
    if (dot != std::string::npos) out += "." + fp;
    bool negative = value < 0 && std::stod(num) != 0.0;
    if (negative)
        out.insert(out.begin(), '-');
    else if (!fm)
        out.insert(out.begin(), ' ');
    if (!fm) return out;
    return out;
}

double parseNumber(const std::string& text, const std::string& mask) {
    std::string t;
    bool commaGroups = mask.empty() || UpperCase(mask).find_first_of(",G") != std::string::npos;
    for (char c : Trim(text)) {
        if (c == ',' && commaGroups && !mask.empty()) continue;
        t += c;
    }
    if (t.empty()) throw ServerError{"ORA-01722: invalid number"};
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0') throw ServerError{"ORA-01722: invalid number"};
    return d;
}

// ---- the SQL functions --------------------------------------------------------------------

ConnectionState* stateOf(sqlite3_context* ctx) {
    return static_cast<ConnectionState*>(sqlite3_user_data(ctx));
}

template <typename F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const ServerError& e) {
        sqlite3_result_error(ctx, e.message.c_str(), -1);
    } catch (const Exception& e) {
        sqlite3_result_error(ctx, e.Message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        resultDate(ctx, TDateTime::fromMilliseconds(serverNow().milliseconds() / 1000 * 1000));
    });
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, UpperCase(stateOf(ctx)->session.user));
}

void fnUid(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, stateOf(ctx)->session.uid);
}

void arithmetic(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool subtract) {
    if (isNull(a) || isNull(b)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto da = asDate(a);
    auto db = asDate(b);
    double x = 0, y = 0;
    bool xi = false, yi = false;
    std::int64_t ix = 0, iy = 0;
    if (da && db) {
        if (!subtract) throw ServerError{"ORA-00975: date + date not allowed"};
        sqlite3_result_double(ctx, *da - *db);
        return;
    }
    if (da || db) {
        if (db && subtract)
            throw ServerError{"ORA-00932: inconsistent datatypes: expected DATE got NUMBER"};
        sqlite3_value* n = da ? b : a;
        if (!numberOf(n, x, xi, ix)) throw ServerError{"ORA-01722: invalid number"};
        TDateTime base = da ? *da : *db;
        auto ms = static_cast<std::int64_t>(std::llround(x * TDateTime::MSecsPerDay));
        resultDate(ctx, TDateTime::fromMilliseconds(base.milliseconds() + (subtract ? -ms : ms)));
        return;
    }
    if (!numberOf(a, x, xi, ix) || !numberOf(b, y, yi, iy))
        throw ServerError{"ORA-01722: invalid number"};
    if (xi && yi) {
        std::int64_t r;
        bool overflow =
            subtract ? __builtin_sub_overflow(ix, iy, &r) : __builtin_add_overflow(ix, iy, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    sqlite3_result_double(ctx, subtract ? x - y : x + y);
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { arithmetic(ctx, argv[0], argv[1], false); });
}

void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { arithmetic(ctx, argv[0], argv[1], true); });
}

void fnCat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) && isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        if (auto d = asDate(argv[0])) {
            std::string fmt = argc > 1 ? UpperCase(textOf(argv[1])) : "DD";
            int y, m, dd;
            DecodeDate(*d, y, m, dd);
            if (fmt == "DD" || fmt == "DDD" || fmt == "J") return resultDate(ctx, d->datePart());
            if (fmt == "MM" || fmt == "MON" || fmt == "MONTH")
                return resultDate(ctx, EncodeDate(y, m, 1));
            if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY")
                return resultDate(ctx, EncodeDate(y, 1, 1));
            throw ServerError{"ORA-01898: too many precision specifiers"};
        }
        double x = 0;
        bool xi = false;
        std::int64_t ix = 0;
        if (!numberOf(argv[0], x, xi, ix)) throw ServerError{"ORA-01722: invalid number"};
        int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
        if (xi && places >= 0) return sqlite3_result_int64(ctx, ix);
        double f = std::pow(10.0, places);
        double r = std::trunc(x * f) / f;
        if (places <= 0) return sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
        sqlite3_result_double(ctx, r);
    });
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        std::string mask = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : std::string();
        if (auto d = asDate(argv[0]))
            return resultText(ctx, formatDateMask(*d, mask.empty() ? "DD/MM/YYYY" : mask));
        double x = 0;
        bool xi = false;
        std::int64_t ix = 0;
        if (!numberOf(argv[0], x, xi, ix)) {
            if (mask.empty()) return resultText(ctx, textOf(argv[0]));
            throw ServerError{"ORA-01722: invalid number"};
        }
        if (mask.empty()) return resultText(ctx, xi ? std::to_string(ix) : numberText(x));
        resultText(ctx, formatNumberMask(x, mask));
    });
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        int t = sqlite3_value_type(argv[0]);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
        double d = parseNumber(textOf(argv[0]), argc > 1 ? textOf(argv[1]) : std::string());
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            sqlite3_result_int64(ctx, static_cast<std::int64_t>(d));
        else
            sqlite3_result_double(ctx, d);
    });
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        if (auto d = asDate(argv[0]); d && argc < 2) return resultDate(ctx, *d);
        std::string mask = argc > 1 ? textOf(argv[1]) : "DD/MM/YYYY";
        resultDate(ctx, parseDateMask(textOf(argv[0]), mask));
    });
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        auto d = asDate(argv[0]);
        if (!d) throw ServerError{"ORA-00932: inconsistent datatypes: expected DATE"};
        int y, m, dd;
        DecodeDate(*d, y, m, dd);
        TDateTime r = IncMonth(*d, sqlite3_value_int(argv[1]));
        // The last day of a month stays the last day, as the server does.
        if (dd == DaysInAMonth(y, m)) {
            int y2, m2, d2;
            DecodeDate(r, y2, m2, d2);
            r = EncodeDate(y2, m2, DaysInAMonth(y2, m2)) + (d->timePart().toDouble());
        }
        resultDate(ctx, r);
    });
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        auto d = asDate(argv[0]);
        if (!d) throw ServerError{"ORA-00932: inconsistent datatypes: expected DATE"};
        int y, m, dd;
        DecodeDate(*d, y, m, dd);
        resultDate(ctx, TDateTime::fromMilliseconds(
                            EncodeDate(y, m, DaysInAMonth(y, m)).milliseconds() + d->msOfDay()));
    });
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        std::string s = textOf(argv[0]);
        int width = sqlite3_value_int(argv[1]);
        std::string fill = argc > 2 ? textOf(argv[2]) : " ";
        if (width <= 0 || fill.empty()) return sqlite3_result_null(ctx);
        int len = Length(s);
        if (len >= width) return resultText(ctx, Copy(s, 1, width));
        std::string padding;
        int need = width - len;
        int fillLen = Length(fill);
        while (need > 0) {
            int take = std::min(need, fillLen);
            padding += Copy(fill, 1, take);
            need -= take;
        }
        resultText(ctx, left ? padding + s : s + padding);
    });
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        double x = 0, y = 0;
        bool xi = false, yi = false;
        std::int64_t ix = 0, iy = 0;
        if (!numberOf(argv[0], x, xi, ix) || !numberOf(argv[1], y, yi, iy))
            throw ServerError{"ORA-01722: invalid number"};
        if (y == 0) return sqlite3_result_value(ctx, argv[0]);
        if (xi && yi) return sqlite3_result_int64(ctx, ix % iy);
        sqlite3_result_double(ctx, x - y * std::trunc(x / y));
    });
}

void rounding(sqlite3_context* ctx, sqlite3_value* v, bool up) {
    guarded(ctx, [&] {
        if (isNull(v)) return sqlite3_result_null(ctx);
        double x = 0;
        bool xi = false;
        std::int64_t ix = 0;
        if (!numberOf(v, x, xi, ix)) throw ServerError{"ORA-01722: invalid number"};
        if (xi) return sqlite3_result_int64(ctx, ix);
        sqlite3_result_int64(ctx, static_cast<std::int64_t>(up ? std::ceil(x) : std::floor(x)));
    });
}

void fnCeil(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rounding(ctx, argv[0], true);
}
void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rounding(ctx, argv[0], false);
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) return sqlite3_result_null(ctx);
        std::string s = textOf(argv[0]);
        std::string sub = textOf(argv[1]);
        int start = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
        int nth = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
        if (start < 1 || nth < 1) throw ServerError{"ORA-01428: argument is out of range"};
        int from = start;
        int found = 0;
        int len = Length(s);
        while (from <= len) {
            std::string rest = Copy(s, from, len);
            int p = Pos(sub, rest);
            if (p == 0) break;
            if (++found == nth) return sqlite3_result_int(ctx, from + p - 1);
            from += p;
        }
        sqlite3_result_int(ctx, 0);
    });
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
        auto a = asDate(argv[0]);
        auto b = asDate(argv[1]);
        if (!a || !b) throw ServerError{"ORA-00932: inconsistent datatypes: expected DATE"};
        int y1, m1, d1, y2, m2, d2;
        DecodeDate(*a, y1, m1, d1);
        DecodeDate(*b, y2, m2, d2);
        double months = (y1 - y2) * 12 + (m1 - m2);
        bool bothLast = d1 == DaysInAMonth(y1, m1) && d2 == DaysInAMonth(y2, m2);
        if (d1 != d2 && !bothLast)
            months += ((d1 - d2) + (a->timePart().toDouble() - b->timePart().toDouble())) / 31.0;
        sqlite3_result_double(ctx, months);
    });
}

std::int64_t sequenceStep(ConnectionState& st, const std::string& rawName, bool next) {
    std::string name = UpperCase(Trim(rawName));
    sqlite3* db = st.db;
    auto lookup = [&](const std::string& n) -> std::optional<std::string> {
        sqlite3_stmt* s = nullptr;
        const char* sql = "SELECT NAME FROM ZV_SEQUENCE WHERE NAME = ?1 OR NAME LIKE '%.' || ?1";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw ServerError{"ORA-02289: sequence does not exist"};
        sqlite3_bind_text(s, 1, n.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> found;
        int matches = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string got = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (got == n) {
                found = got;
                matches = 1;
                break;
            }
            found = got;
            ++matches;
        }
        sqlite3_finalize(s);
        if (matches > 1) return std::nullopt;
        return found;
    };
    auto resolved = lookup(name);
    if (!resolved) throw ServerError{"ORA-02289: sequence does not exist"};
    if (!next) {
        auto it = st.currval.find(*resolved);
        if (it == st.currval.end())
            throw ServerError{"ORA-08002: sequence " + *resolved +
                              ".CURRVAL is not yet defined in this session"};
        return it->second;
    }
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "UPDATE ZV_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 "
        "RETURNING LAST_VALUE";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw ServerError{sqlite3_errmsg(db)};
    sqlite3_bind_text(s, 1, resolved->c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        std::string msg = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        throw ServerError{msg};
    }
    std::int64_t v = sqlite3_column_int64(s, 0);
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_finalize(s);
    st.currval[*resolved] = v;
    return v;
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx,
            [&] { sqlite3_result_int64(ctx, sequenceStep(*stateOf(ctx), textOf(argv[0]), true)); });
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        sqlite3_result_int64(ctx, sequenceStep(*stateOf(ctx), textOf(argv[0]), false));
    });
}

void fnCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        std::string name = UpperCase(textOf(argv[0]));
        ServerRoutine routine;
        {
            std::lock_guard lock(registryMutex);
            auto it = routines().find(name);
            if (it != routines().end()) routine = it->second;
        }
        if (!routine) throw ServerError{"PLS-00201: identifier '" + name + "' must be declared"};
        std::vector<Variant> args;
        for (int i = 1; i < argc; ++i) args.push_back(fromValue(argv[i]));
        ConnectionState* st = stateOf(ctx);
        setResult(ctx, routine(st->db, st->session, args));
    });
}

void destroyState(void* p) {
    auto* st = static_cast<ConnectionState*>(p);
    {
        std::lock_guard lock(registryMutex);
        sessions().erase(st->db);
    }
    delete st;
}

// ---- the packages -------------------------------------------------------------------------

Variant queryValue(sqlite3* db, const char* sql, const std::string& arg) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw ServerError{sqlite3_errmsg(db)};
    sqlite3_bind_text(s, 1, arg.c_str(), -1, SQLITE_TRANSIENT);
    Variant out = Null();
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        out = fromValue(sqlite3_column_value(s, 0));
    } else if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        throw ServerError{msg};
    }
    sqlite3_finalize(s);
    return out;
}

Variant userRight(sqlite3* db, const ServerSession& session, const char* column) {
    std::string sql = std::string("SELECT ") + column +
                      " FROM ZORVA__USUARIO_DIREITO WHERE UPPER(USUARIO) = UPPER(?1)";
    return queryValue(db, sql.c_str(), session.user);
}

void registerBuiltins() {
    registerPayablesServerRoutines();
    registerServerRoutine(
        "ZORVA.PKG_ZORVA.GET_EMPRESA",
        [](sqlite3*, ServerSession& s, const std::vector<Variant>&) { return s.empresa; });
    registerServerRoutine("ZORVA.PKG_ZORVA.SET_EMPRESA", [](sqlite3*, ServerSession& s,
                                                            const std::vector<Variant>& a) {
        if (a.size() != 1)
            throw ServerError{
                "PLS-00306: wrong number or types of arguments in call to 'SET_EMPRESA'"};
        s.empresa = VarIsNull(a[0]) ? Null()
                                    : Variant(static_cast<long long>(std::llround(a[0].AsFloat())));
        return Null();
    });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_INSERT",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_INSERT");
                          });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_UPDATE",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_UPDATE");
                          });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_DELETE",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_DELETE");
                          });
    registerServerRoutine("ZORVA.SET_NLS_PARAMETERS",
                          [](sqlite3*, ServerSession& s, const std::vector<Variant>&) {
                              s.nlsSet = true;
                              return Null();
                          });
    // The user's text for a raw error: the message kept for its ORA code, else the text itself.
    registerServerRoutine("ZORVA.PKG_ERRO.MENSAGEM_ERRO", [](sqlite3* db, ServerSession&,
                                                             const std::vector<Variant>& a) {
        std::string text = a.empty() ? std::string() : VarToStr(a[0]);
        auto p = text.find("ORA-");
        if (p != std::string::npos && p + 9 <= text.size()) {
            Variant m =
                queryValue(db, "SELECT MENSAGEM FROM ZORVA__MENSAGEM_ERRO WHERE CODIGO = ?1",
                           text.substr(p, 9));
            if (!VarIsNull(m)) return m;
        }
        return text.empty() ? Null() : Variant(text);
    });
    // Released when a release row names the title, the user and that due date.
    registerServerRoutine(
        "ZORVA_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
        [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
            if (a.size() != 5)
                throw ServerError{
                    "PLS-00306: wrong number or types of arguments in call to "
                    "'LIBERACAOVENCIMENTOPAGAR'"};
            sqlite3_stmt* s = nullptr;
            const char* sql =
                "SELECT COUNT(*) FROM ZORVA_FIN__LIBERACAO_VENCIMENTO WHERE CODIGO_EMPRESA = ?1 "
                "AND "
                "CODIGO_FORNECEDOR = ?2 AND NUMERO_TITULO = ?3 AND UPPER(USUARIO_LIBERADO) = "
                "UPPER(?4) AND "
                "substr(DATA_VENCIMENTO, 1, 10) = substr(?5, 1, 10)";
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
                throw ServerError{sqlite3_errmsg(db)};
            sqlite3_bind_double(s, 1, VarIsNull(a[0]) ? 0.0 : a[0].AsFloat());
            sqlite3_bind_double(s, 2, VarIsNull(a[1]) ? 0.0 : a[1].AsFloat());
            std::string numero = VarToStr(a[2]), usuario = VarToStr(a[3]);
            std::string data =
                a[4].type() == varDate ? isoDateTime(a[4].AsDateTime()) : VarToStr(a[4]);
            sqlite3_bind_text(s, 3, numero.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 4, usuario.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, data.c_str(), -1, SQLITE_TRANSIENT);
            long long n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
            sqlite3_finalize(s);
            return Variant(n > 0 ? 1 : 0);
        });
    registerServerRoutine(
        "SET ROLE", [](sqlite3*, ServerSession& s, const std::vector<Variant>& a) {
            std::string role = UpperCase(a.empty() ? std::string() : VarToStr(a[0]));
            std::string password = a.size() > 1 ? VarToStr(a[1]) : std::string();
            std::string expected;
            {
                std::lock_guard lock(registryMutex);
                auto it = roles().find(role);
                if (it == roles().end())
                    throw ServerError{"ORA-01919: role '" + role + "' does not exist"};
                expected = it->second;
            }
            if (!SameText(expected, password))
                throw ServerError{"ORA-01979: missing or invalid password for role '" + role + "'"};
            s.roles.push_back(role);
            return Null();
        });
}

std::once_flag builtinsOnce;

}  // namespace

void installServer(sqlite3* db) {
    std::call_once(builtinsOnce, registerBuiltins);
    {
        std::lock_guard lock(registryMutex);
        if (sessions().count(db)) return;
    }
    auto* st = new ConnectionState{db, {}, {}};
    const int flags = SQLITE_UTF8;
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // zv_call owns the state: SQLite frees it with the connection.
    if (sqlite3_create_function_v2(db, "zv_call", -1, flags, st, fnCall, nullptr, nullptr,
                                   destroyState) != SQLITE_OK) {
        delete st;
        raiseSqliteError(db, SQLITE_ERROR, "installing the server functions");
    }
    {
        std::lock_guard lock(registryMutex);
        sessions()[db] = &st->session;
    }
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    const Fn fns[] = {
        {"zv_sysdate", 0, fnSysdate, false},
        {"zv_user", 0, fnUser, false},
        {"zv_uid", 0, fnUid, false},
        {"zv_add", 2, fnAdd, true},
        {"zv_sub", 2, fnSub, true},
        {"zv_cat", 2, fnCat, true},
        {"zv_trunc", 1, fnTrunc, true},
        {"zv_trunc", 2, fnTrunc, true},
        {"zv_to_char", 1, fnToChar, true},
        {"zv_to_char", 2, fnToChar, true},
        {"zv_to_number", 1, fnToNumber, true},
        {"zv_to_number", 2, fnToNumber, true},
        {"zv_to_date", 1, fnToDate, true},
        {"zv_to_date", 2, fnToDate, true},
        {"zv_add_months", 2, fnAddMonths, true},
        {"zv_last_day", 1, fnLastDay, true},
        {"zv_lpad", 2, fnLpad, true},
        {"zv_lpad", 3, fnLpad, true},
        {"zv_rpad", 2, fnRpad, true},
        {"zv_rpad", 3, fnRpad, true},
        {"zv_mod", 2, fnMod, true},
        {"zv_ceil", 1, fnCeil, true},
        {"zv_floor", 1, fnFloor, true},
        {"zv_instr", 2, fnInstr, true},
        {"zv_instr", 3, fnInstr, true},
        {"zv_instr", 4, fnInstr, true},
        {"zv_months_between", 2, fnMonthsBetween, true},
        {"zv_nextval", 1, fnNextval, false},
        {"zv_currval", 1, fnCurrval, false},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, f.deterministic ? pure : flags, st, f.fn,
                                   nullptr, nullptr, nullptr);
    // LIKE tells capitals apart on the server.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

ServerSession& serverSession(sqlite3* db) {
    installServer(db);
    std::lock_guard lock(registryMutex);
    return *sessions().at(db);
}

sqlite3* openServerConnection(const std::string& path, const std::string& user) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw EDatabaseError("Não foi possível abrir o banco de dados \"" + path + "\": " + msg);
    }
    sqlite3_busy_timeout(db, 5000);
    // As on the server, a double-quoted name is always an identifier, never a text literal: a
    // mistyped column must fail, not compare against its own name.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    installServer(db);
    serverSession(db).user = UpperCase(user);
    return db;
}

void closeServerConnection(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

}  // namespace zv
