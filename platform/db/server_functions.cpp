/*
 * Implements the SQL functions that translated statements call for arithmetic, dates, text,
 * sequences and registered routines. SQLite passes each call its arguments and the connection's
 * shared state, which holds the session, the current sequence values and a side connection for
 * sequences. The functions usually test NULL first, then dates, then numbers, and compute on
 * decimals where doubles would lose digits. Errors are thrown as ServerError inside guarded. The
 * state must outlive every function registered with it; destroyState releases it at the end.
 */
#include "platform/db/server_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/sql_error.h"
#include "platform/rtl/strutils.h"

namespace zv::server_detail {

// Works only in functions registered with the state as their user data, as registerSqlFunctions
// does.
ConnectionState* stateOf(sqlite3_context* ctx) {
    return static_cast<ConnectionState*>(sqlite3_user_data(ctx));
}

namespace {

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        // The integer division drops the milliseconds, so 12:00:01.750 gives 12:00:01.
        resultDate(ctx, TDateTime::fromMilliseconds(serverNow().milliseconds() / 1000 * 1000));
    });
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, UpperCase(stateOf(ctx)->session.user));
}

void fnUid(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, stateOf(ctx)->session.uid);
}

// Shared by + and -. It throws on bad operands, so callers run it inside guarded: an exception
// must not travel through SQLite's C code. Dates are tried before numbers because they follow
// rules of their own.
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
        // The difference is in days with a fraction: noon minus midnight of the same day is 0.5.
        sqlite3_result_double(ctx, *da - *db);
        return;
    }
    if (da || db) {
        // A number minus a date has no meaning, but a number plus a date is the same as the date
        // plus the number, so only subtraction is refused.
        if (db && subtract)
            throw ServerError{"ORA-00932: inconsistent datatypes: expected DATE got NUMBER"};
        sqlite3_value* n = da ? b : a;
        if (!numberOf(n, x, xi, ix)) throw ServerError{"ORA-01722: invalid number"};
        TDateTime base = da ? *da : *db;
        // The number counts days. It is rounded to whole milliseconds, so adding 0.25 moves the
        // date by exactly 21,600,000 ms, six hours.
        auto ms = static_cast<std::int64_t>(std::llround(x * TDateTime::MSecsPerDay));
        resultDate(ctx, TDateTime::fromMilliseconds(base.milliseconds() + (subtract ? -ms : ms)));
        return;
    }
    // Exactly, in decimal: 0.1 + 0.2 is 0.3, and no digit of a long value is lost. (Read before
    // numberOf, which turns numeric text into a double in place.)
    detail::Decimal dx, dy;
    if (!decimalOf(a, dx) || !decimalOf(b, dy)) throw ServerError{"ORA-01722: invalid number"};
    // One operand that is not an integer is enough to send the sum through decimals. Only two
    // integers go on to the 64-bit path below.
    if (sqlite3_value_type(a) != SQLITE_INTEGER || sqlite3_value_type(b) != SQLITE_INTEGER)
        return resultDecimal(ctx, detail::add(dx, subtract ? detail::negated(dy) : dy));
    if (!numberOf(a, x, xi, ix) || !numberOf(b, y, yi, iy))
        throw ServerError{"ORA-01722: invalid number"};
    // An integer result stays an integer. When the sum leaves the 64-bit range, as
    // 9223372036854775807 + 1 does, the decimals read earlier give the exact value.
    if (xi && yi) {
        std::int64_t r;
        bool overflow =
            subtract ? __builtin_sub_overflow(ix, iy, &r) : __builtin_add_overflow(ix, iy, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    resultDecimal(ctx, detail::add(dx, subtract ? detail::negated(dy) : dy));
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { arithmetic(ctx, argv[0], argv[1], false); });
}

void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { arithmetic(ctx, argv[0], argv[1], true); });
}

// * and / of translated statements, exactly in decimal (a quotient to 38 significant digits).
void product(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool divide) {
    if (isNull(a) || isNull(b)) return sqlite3_result_null(ctx);
    if (asDate(a) || asDate(b))
        throw ServerError{"ORA-00932: inconsistent datatypes: expected NUMBER got DATE"};
    // Two integers multiply directly unless the result overflows, which falls through to decimals.
    // Division never takes this path, since 1 / 2 has to be 0.5 and not 0.
    if (!divide && sqlite3_value_type(a) == SQLITE_INTEGER &&
        sqlite3_value_type(b) == SQLITE_INTEGER) {
        std::int64_t r;
        if (!__builtin_mul_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r))
            return sqlite3_result_int64(ctx, r);
    }
    detail::Decimal dx, dy;
    if (!decimalOf(a, dx) || !decimalOf(b, dy)) throw ServerError{"ORA-01722: invalid number"};
    // A float operand keeps a whole product a float (x * 1.0 reads as a money column does).
    const bool floating =
        sqlite3_value_type(a) == SQLITE_FLOAT || sqlite3_value_type(b) == SQLITE_FLOAT;
    if (!divide) {
        detail::Decimal r = detail::multiply(dx, dy);
        // The product is cut to the same 38 significant digits as a quotient.
        detail::roundSignificant(r, 38);
        std::int64_t whole = 0;
        // Below 2^53 in size a double holds each whole number exactly, so the conversion loses
        // nothing. For 3 * 1.0, r is 3 with no fraction and the result is the float 3.0.
        if (floating && detail::fractionLength(r) == 0 && detail::toScaled(r, 0, whole) &&
            whole > -(std::int64_t{1} << 53) && whole < (std::int64_t{1} << 53))
            return sqlite3_result_double(ctx, static_cast<double>(whole));
        return resultDecimal(ctx, r);
    }
    if (dy.isZero()) throw ServerError{"ORA-01476: divisor is equal to zero"};
    const detail::Decimal q = detail::divide(dx, dy, 38);
    // A quotient that does not end is exact to no number of digits: of ordinary operands it stays
    // a number (as x / 30 must compare and read as one); of long ones it keeps its 38 digits.
    const bool ends = detail::compare(detail::multiply(q, dy), dx) == 0;
    const auto isLong = [](const detail::Decimal& d) {
        return d.digits.size() > 15 || d.exponent > 15;
    };
    const bool longOperands = isLong(dx) || isLong(dy);
    if (ends || longOperands) return resultDecimal(ctx, q);
    resultNumber(ctx, q);
}

void fnMul(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { product(ctx, argv[0], argv[1], false); });
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { product(ctx, argv[0], argv[1], true); });
}

void fnCat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only two NULLs make a NULL. SQLite's own || gives NULL as soon as one side is, which is why
    // the operator cannot be used directly.
    if (isNull(argv[0]) && isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
}

// Serves both TRUNC of a date and TRUNC of a number; the first argument decides, and the second is
// then a format or a count of decimal places.
void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        if (auto d = asDate(argv[0])) {
            std::string fmt = argc > 1 ? UpperCase(textOf(argv[1])) : "DD";
            int y, m, dd;
            DecodeDate(*d, y, m, dd);
            // These formats cut the time of day. The following ones go back to the first of the
            // month or year: 15 March 2024 with 'MM' gives 1 March, with 'YYYY' 1 January.
            if (fmt == "DD" || fmt == "DDD" || fmt == "J") return resultDate(ctx, d->datePart());
            if (fmt == "MM" || fmt == "MON" || fmt == "MONTH")
                return resultDate(ctx, EncodeDate(y, m, 1));
            if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY")
                return resultDate(ctx, EncodeDate(y, 1, 1));
            throw ServerError{"ORA-01898: too many precision specifiers"};
        }
        detail::Decimal x;
        if (!decimalOf(argv[0], x)) throw ServerError{"ORA-01722: invalid number"};
        // Without a second argument the whole fraction is dropped.
        const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
        resultDecimal(ctx, detail::truncated(x, places));
    });
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        // A NULL mask counts as no mask.
        std::string mask = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : std::string();
        if (auto d = asDate(argv[0]))
            return resultText(ctx, formatDateMask(*d, mask.empty() ? "DD/MM/YYYY" : mask));
        detail::Decimal x;
        // Text that is no number passes unchanged when there is no mask, but a mask demands a
        // number.
        if (!decimalOf(argv[0], x)) {
            if (mask.empty()) return resultText(ctx, textOf(argv[0]));
            throw ServerError{"ORA-01722: invalid number"};
        }
        if (mask.empty()) {
            // A float is written from its double value, while any other number keeps its exact
            // decimal digits.
            if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
                return resultText(ctx, numberText(sqlite3_value_double(argv[0])));
            return resultText(ctx, detail::plainText(x));
        }
        resultText(ctx, formatNumberMask(x, mask, separatorsOf(stateOf(ctx)->session)));
    });
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        int t = sqlite3_value_type(argv[0]);
        // A value that is already a number is returned as it is, and the mask is not looked at.
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
        resultDecimal(ctx, parseNumber(textOf(argv[0]), argc > 1 ? textOf(argv[1]) : std::string(),
                                       separatorsOf(stateOf(ctx)->session)));
    });
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (isNull(argv[0])) return sqlite3_result_null(ctx);
        // A value already readable as a date is taken directly only when no mask is given. With a
        // mask the text is parsed by it, because the mask decides the order of day and month.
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
            // EncodeDate yields midnight, so the time of day has to be added back.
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
        // The time of day is kept: 10 February 2024 08:30 gives 29 February 2024 08:30.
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
        // An empty fill must stop here: the loop below would then take 0 characters each time and
        // never end.
        if (width <= 0 || fill.empty()) return sqlite3_result_null(ctx);
        int len = Length(s);
        // Text that is too long is cut at its right end on both sides of padding, so LPAD('12345',
        // 3) gives '123'.
        if (len >= width) return resultText(ctx, Copy(s, 1, width));
        std::string padding;
        int need = width - len;
        int fillLen = Length(fill);
        // The fill repeats and its last copy may be partial. With '7', width 5 and fill 'abc',
        // need is 4, the padding becomes 'abc' + 'a', and LPAD returns 'abca7'.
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
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
            sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const std::int64_t x = sqlite3_value_int64(argv[0]), y = sqlite3_value_int64(argv[1]);
            // A zero divisor gives back the dividend, as on the server, and must be caught before
            // the %, which would trap.
            if (y == 0) return sqlite3_result_int64(ctx, x);
            if (y == -1) return sqlite3_result_int64(ctx, 0);  // INT64_MIN % -1 traps
            // The sign follows the dividend: -7 and 3 give -1.
            return sqlite3_result_int64(ctx, x % y);
        }
        detail::Decimal x, y;
        if (!decimalOf(argv[0], x) || !decimalOf(argv[1], y))
            throw ServerError{"ORA-01722: invalid number"};
        resultDecimal(ctx, detail::remainder(x, y));
    });
}

// Common body of CEIL and FLOOR. The decimal form keeps digits of a long value that a double would
// round away before the whole number is found.
void rounding(sqlite3_context* ctx, sqlite3_value* v, bool up) {
    guarded(ctx, [&] {
        if (isNull(v)) return sqlite3_result_null(ctx);
        detail::Decimal x;
        if (!decimalOf(v, x)) throw ServerError{"ORA-01722: invalid number"};
        resultDecimal(ctx, up ? detail::ceilOf(x) : detail::floorOf(x));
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
        // Every argument counts here, the optional start and occurrence included.
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) return sqlite3_result_null(ctx);
        std::string s = textOf(argv[0]);
        std::string sub = textOf(argv[1]);
        int start = argc > 2 ? sqlite3_value_int(argv[2]) : 1;
        int nth = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
        // Positions and occurrences are counted from 1; a negative start, meaning a search from
        // the end, is not supported.
        if (start < 1 || nth < 1) throw ServerError{"ORA-01428: argument is out of range"};
        int from = start;
        int found = 0;
        int len = Length(s);
        while (from <= len) {
            std::string rest = Copy(s, from, len);
            int p = Pos(sub, rest);
            if (p == 0) break;
            // Pos counts within rest, so from + p - 1 turns it into a position in s. In 'banana'
            // the second 'ana' is met with from 3 and p 2, which gives 4.
            if (++found == nth) return sqlite3_result_int(ctx, from + p - 1);
            // The next search starts one character after the start of this match, not after its
            // end, so overlapping matches are counted.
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
        // Whole months by the calendar, negative when the first date is the earlier one.
        detail::Decimal months = detail::toDecimal(std::int64_t{(y1 - y2) * 12 + (m1 - m2)}, 0);
        // Equal days, or two last days of a month, give a whole number and the time of day is
        // ignored: 31 March against 29 February 2024 is exactly 1.
        const bool bothLast = d1 == DaysInAMonth(y1, m1) && d2 == DaysInAMonth(y2, m2);
        if (d1 != d2 && !bothLast) {
            // The day and time difference in seconds over a 31-day month.
            const std::int64_t seconds =
                static_cast<std::int64_t>(d1 - d2) * 86400 + (a->msOfDay() - b->msOfDay()) / 1000;
            // For 15 March against 1 February the whole part is 1 and the rest 14 * 86400 /
            // 2678400, about 0.4516, together 1.4516.
            months = detail::add(
                months, detail::divide(detail::toDecimal(seconds, 0),
                                       detail::toDecimal(std::int64_t{31 * 86400}, 0), 38));
            // Adding the whole months to a 38-digit fraction can make the sum longer than 38
            // digits.
            detail::roundSignificant(months, 38);
        }
        resultNumber(ctx, months);
    });
}

// Where a number of a sequence is taken. A connection in the middle of a read cannot wait for the
// write lock (SQLite fails that wait at once, and for good once another job has written since the
// read began): such a caller takes it on a second connection to the same file, in a write
// transaction of its own. Any other waits its turn on its own connection.
sqlite3* sequenceConnection(ConnectionState& st) {
    // A connection that already writes must also use itself: a second one would wait for a lock
    // that its own caller holds.
    if (sqlite3_txn_state(st.db, "main") != SQLITE_TXN_READ) return st.db;
    const char* file = sqlite3_db_filename(st.db, "main");
    if (file == nullptr || *file == '\0') return st.db;  // in memory: no other job to wait for
    if (st.sequences == nullptr) {
        sqlite3* side = nullptr;
        if (sqlite3_open_v2(file, &side, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and it still has to be
            // closed. The caller then falls back to its own connection.
            sqlite3_close(side);
            return st.db;
        }
        // A new connection has no time-out of its own, so without this it would fail at once when
        // another job is writing.
        sqlite3_busy_timeout(side, kBusyTimeoutMs);
        // Kept for later calls and closed by destroyState, so a connection opens at most one side
        // connection at a time.
        st.sequences = side;
    }
    return st.sequences;
}

[[noreturn]] void sequenceFailed(sqlite3* db, int rc, const std::string& name) {
    // The low byte is the primary code. SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY, so the
    // extended variants get the same message.
    const int code = rc & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw ServerError{"database is locked: " + name + ".NEXTVAL waited " +
                          std::to_string(kBusyTimeoutMs / 1000) +
                          " s for another job's write to end"};
    throw ServerError{sqliteMessage(db)};
}

// The next number of a sequence, once and for good: as on the server, a caller's transaction
// rolled back does not give it back.
std::int64_t takeSequenceNumber(ConnectionState& st, const std::string& name) {
    sqlite3* db = sequenceConnection(st);
    // A side connection needs its transaction begun and ended here. On the caller's connection the
    // update joins whatever transaction is open.
    const bool own = db != st.db;
    if (own) {
        // IMMEDIATE asks for the write lock now, where the busy time-out applies, and not at the
        // later UPDATE.
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) sequenceFailed(db, rc, name);
    }
    sqlite3_stmt* s = nullptr;
    // Raising and reading the value in one statement leaves no gap in which another job could take
    // the same number.
    const char* sql =
        "UPDATE ZV_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 "
        "RETURNING LAST_VALUE";
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
    }
    std::int64_t v = 0;
    const bool found = rc == SQLITE_ROW;
    if (found) {
        v = sqlite3_column_int64(s, 0);
        // The statement is stepped until it is done, since COMMIT must not meet it still running.
        // rc then holds SQLITE_DONE or the error.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE && own) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Success is SQLITE_DONE from the statement or SQLITE_OK from COMMIT; any other code is a
    // failure of some step above.
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        if (own) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sequenceFailed(db, rc, name);
    }
    // An UPDATE that matches no row ends without an error, so a missing sequence shows only here.
    if (!found) throw ServerError{"ORA-02289: sequence does not exist"};
    return v;
}

// Serves NEXTVAL and CURRVAL. Both resolve the written name to the stored one first, so that a
// short and a full name share one current value.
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
            // An exact match wins over any match by the last part of the name, whatever order the
            // rows come in.
            if (got == n) {
                found = got;
                matches = 1;
                break;
            }
            found = got;
            ++matches;
        }
        // Finalized before takeSequenceNumber runs; outside an explicit transaction this lookup's
        // own read would otherwise make sequenceConnection see the caller as reading.
        sqlite3_finalize(s);
        // A short name that fits sequences of two schemas, as S fits A.S and B.S, is ambiguous and
        // fails like an unknown one.
        if (matches > 1) return std::nullopt;
        return found;
    };
    auto resolved = lookup(name);
    if (!resolved) throw ServerError{"ORA-02289: sequence does not exist"};
    if (!next) {
        // The current value is what this connection took last, not what the table holds, which
        // other jobs may have moved on.
        auto it = st.currval.find(*resolved);
        if (it == st.currval.end())
            throw ServerError{"ORA-08002: sequence " + *resolved +
                              ".CURRVAL is not yet defined in this session"};
        return it->second;
    }
    const std::int64_t v = takeSequenceNumber(st, *resolved);
    // Recorded only after the number was really taken; a failed NEXTVAL leaves the earlier CURRVAL
    // standing.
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

}  // namespace

// Runs a registered routine: the first argument is its name, the others become its parameters, and
// its return value becomes the SQL result.
void fnCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // A name written in the statement is looked up once per run, not once per row.
        auto* found = static_cast<ServerRoutine*>(sqlite3_get_auxdata(ctx, 0));
        ServerRoutine routine;
        if (!found) {
            std::string name = UpperCase(textOf(argv[0]));
            {
                // The lock covers only the lookup and the copy. The routine runs without it, since
                // it may itself call serverNow or serverSession, which take the same mutex and
                // would deadlock.
                std::lock_guard lock(registryMutex);
                auto it = routines().find(name);
                if (it != routines().end()) routine = it->second;
            }
            if (!routine)
                throw ServerError{"PLS-00201: identifier '" + name + "' must be declared"};
            // SQLite owns this copy and may delete it at once, even before the call returns. That
            // is why the first run below uses the local routine and only later runs use the stored
            // one.
            sqlite3_set_auxdata(ctx, 0, new ServerRoutine(routine),
                                [](void* p) { delete static_cast<ServerRoutine*>(p); });
        }
        const ServerRoutine& call = found ? *found : routine;
        std::vector<Variant> args;
        args.reserve(static_cast<std::size_t>(argc));
        // Starts at 1 because argument 0 is the routine's name.
        for (int i = 1; i < argc; ++i) args.push_back(fromValue(argv[i]));
        ConnectionState* st = stateOf(ctx);
        setResult(ctx, call(st->db, st->session, args));
    });
}

// SQLite calls this when it drops zv_call, normally as the connection closes. It is the one place
// that frees the state in regular use.
void destroyState(void* p) {
    auto* st = static_cast<ConnectionState*>(p);
    {
        std::lock_guard lock(registryMutex);
        // The entry must go before the memory does: a later connection can get the same address,
        // and installServer would take it for one already installed.
        sessions().erase(st->db);
    }
    if (st->sequences != nullptr) sqlite3_close_v2(st->sequences);
    delete st;
}

// Adds the remaining functions to a connection whose zv_call is already registered. They share st
// without owning it, so none is given a destructor, and the state is freed once.
void registerSqlFunctions(sqlite3* db, ConnectionState* st) {
    const int flags = SQLITE_UTF8;
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // One row stands for a name with one argument count. SQLite chooses by that count, so a
    // function with optional arguments has a row for each form.
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        // A deterministic function may be evaluated once for constant arguments and its result
        // reused. zv_nextval must not be, or several rows would receive the same number.
        bool deterministic;
    };
    const Fn fns[] = {
        {"zv_sysdate", 0, fnSysdate, false},
        {"zv_user", 0, fnUser, false},
        {"zv_uid", 0, fnUid, false},
        {"zv_add", 2, fnAdd, true},
        {"zv_sub", 2, fnSub, true},
        {"zv_mul", 2, fnMul, true},
        {"zv_div", 2, fnDiv, true},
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
}

}  // namespace zv::server_detail
