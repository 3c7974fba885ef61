/*
 * Wraps one cached SQLite statement for the server's routines: parameters are bound first, step()
 * moves to a row, and the readers then take its columns. The binding calls and row() return the
 * statement itself, so they can be chained. The plain readers hand over what SQLite gives, while
 * money(), number() and day() check stored text and end in badValue() when it does not parse. That
 * error carries the key left by row(), so row() has to come before the read that may fail.
 */
#include "platform/db/server_statement.h"

#include <cstdlib>
#include <utility>

#include "platform/db/server.h"
#include "platform/db/sql_error.h"
#include "platform/db/stored_money.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

// Parameters count from 1, while the columns given to the readers count from 0.
ServerStatement& ServerStatement::bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
}

ServerStatement& ServerStatement::bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so v may be a temporary that is gone before
    // step().
    sqlite3_bind_text(s_, i, v.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
}

ServerStatement& ServerStatement::bindMoney(int i, Currency v) {
    // The zv:: is needed: inside the class the plain name finds the member, not the free function.
    zv::bindMoney(s_, i, v);
    return *this;
}

ServerStatement& ServerStatement::bindNull(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
}

ServerStatement& ServerStatement::row(std::string key) {
    row_ = std::move(key);
    return *this;
}

bool ServerStatement::step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw EDatabaseError(sqliteMessage(db_));
    return false;
}

bool ServerStatement::isNull(int c) const {
    return sqlite3_column_type(s_, c) == SQLITE_NULL;
}

std::int64_t ServerStatement::key(int c) const {
    return sqlite3_column_int64(s_, c);
}

std::string ServerStatement::text(int c) const {
    const unsigned char* t = sqlite3_column_text(s_, c);
    // A Null column gives a null pointer, from which no std::string may be built.
    return t ? reinterpret_cast<const char*>(t) : "";
}

Currency ServerStatement::money(int c) const {
    switch (sqlite3_column_type(s_, c)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return Currency(static_cast<std::int64_t>(sqlite3_column_int64(s_, c)));
        case SQLITE_FLOAT:
            return moneyFromStored(sqlite3_column_double(s_, c));
        // Text, and the blob bindMoney() writes for an amount no double gives back. "12.3456"
        // becomes raw 123456, a count of ten-thousandths.
        default: {
            detail::Decimal d;
            std::int64_t raw = 0;
            if (!detail::parseDecimal(text(c), d, '.') || !detail::toScaled(d, 4, raw))
                badValue(c, "ORA-01722: invalid number");
            return Currency::fromRaw(raw);
        }
    }
}

double ServerStatement::number(int c) const {
    // SQLite would read 'abc' as 0 and '12abc' as 12 without complaint, so text is parsed first,
    // only to reject what is not a number.
    if (sqlite3_column_type(s_, c) == SQLITE_TEXT) {
        detail::Decimal d;
        if (!detail::parseDecimal(text(c), d, '.')) badValue(c, "ORA-01722: invalid number");
    }
    return sqlite3_column_double(s_, c);
}

std::optional<std::int64_t> ServerStatement::day(int c) const {
    if (isNull(c)) return std::nullopt;
    const std::string t = text(c);
    if (t.empty()) return std::nullopt;
    TDateTime d;
    if (!parseIsoDateTime(t, d)) badValue(c, "ORA-01861: literal does not match format string");
    return d.dayNumber();
}

// "ORA-01722: invalid number: 'abc' in ZORVA_FIN.TITULO_PAGAR.VALOR (SEQUENCIAL_TITULO_PAGAR = 5)"
void ServerStatement::badValue(int c, const char* error) const {
    const char* table = sqlite3_column_table_name(s_, c);
    const char* origin = sqlite3_column_origin_name(s_, c);
    // An expression has no origin column; the name or alias in the result stands in for it, and no
    // table is put before it.
    std::string column = UpperCase(origin ? origin : sqlite3_column_name(s_, c));
    // Two underscores in the stored table name separate schema and table: zorva_fin__titulo_pagar
    // is shown as ZORVA_FIN.TITULO_PAGAR.
    if (table) column = StringReplace(UpperCase(table), "__", ".") + "." + column;
    throw EDatabaseError(std::string(error) + ": '" + text(c) + "' in " + column +
                         (row_.empty() ? "" : " (" + row_ + ")"));
}

// Call it before indexing a. Only a shortage raises; extra arguments pass.
void needArgs(const std::vector<Variant>& a, std::size_t n, const char* name) {
    if (a.size() < n)
        throw EDatabaseError(std::string("PLS-00306: wrong number or types of arguments in "
                                         "call to '") +
                             name + "'");
}

std::int64_t keyArg(const Variant& v) {
    return VarIsClear(v) ? 0 : v.AsInt64();
}

}  // namespace zv
