/*
 * Runs a SQL text against SQLite as a dataset, reading rows into packed values and writing edits
 * back through an update object. A change of text parses the parameters and drops the old
 * statements; preparing translates and compiles, after which the text is either executed to its
 * end or opened as a cursor. Opening types the columns and leaves the first row stepped but
 * unread, for the first fetch to take. With a key field named, opening may read the keys alone,
 * and full rows are then fetched by key in batches. Values written to the database are remembered
 * by record id, those of a cached batch being held apart until the batch is committed.
 */
#include "platform/db/query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/server.h"
#include "platform/db/sql_error.h"
#include "platform/db/stored_money.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

// Owns the SQLite handles and finalizes them when destroyed. `stmts` runs parallel to the
// statements of the translation, with a null handle standing where a COMMIT or ROLLBACK is.
struct TQuery::Statement {
    // A result column as the statement declares it: the same at every opening.
    struct Column {
        std::string name;
        // ftUnknown means that no type was declared; doOpen then types the column from the first
        // row, again at each opening.
        TFieldType declared = ftUnknown;
        int size = 0;
        int precision = 0;
    };

    // The connection the handles were compiled on. Prepare compares it with the database's present
    // handle to tell whether they can still be used.
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> stmts;
    // True while a statement stands on a first row nobody has read yet. fetchRow takes that row
    // without stepping; a step there would skip it.
    bool pendingRow = false;
    std::vector<Column> columns;
    // Set once `columns` is filled, so that reopening the same prepared statement does not read
    // names and declarations again.
    bool described = false;
    // Keys first: the statement wrapped to give only the key column, and wrapped to give the
    // rows of a set of keys; both made for the column `keyColumn`.
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* keyed = nullptr;
    // -1 while there are no wrapped statements.
    int keyColumn = -1;

    ~Statement() { clear(); }
    void clear() {
        for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
        stmts.clear();
        forgetKeys();
        db = nullptr;
        pendingRow = false;
    }
    // Finalizing a null handle does nothing, so this also serves when just one of the two could be
    // prepared.
    void forgetKeys() {
        sqlite3_finalize(keys);
        sqlite3_finalize(keyed);
        keys = keyed = nullptr;
        keyColumn = -1;
    }
};

namespace {

// `size` is a text's width or a NUMBER(p,s)'s decimals s; `precision` its digits p.
TFieldType typeFromDecl(const char* decl, int& size, int& precision) {
    // The tests look for parts of the name, so their order decides: "LONG" must match whole for a
    // memo, which lets "LONG RAW" go on to the blob test. Both outputs are zeroed first, so a kind
    // that sets neither leaves them at 0.
    size = precision = 0;
    if (!decl) return ftUnknown;
    std::string d = UpperCase(decl);
    auto numbers = [&](int& p, int& s) {
        // -1 stands for "not given". atoi stops at the first character that is no digit: "(12,2)"
        // gives p = 12 and s = 2, "(30 CHAR)" gives p = 30 and leaves s at -1.
        p = s = -1;
        auto open = d.find('(');
        if (open == std::string::npos) return;
        p = std::atoi(d.c_str() + open + 1);
        auto comma = d.find(',', open);
        if (comma != std::string::npos) s = std::atoi(d.c_str() + comma + 1);
    };
    if (d.find("CLOB") != std::string::npos || d == "LONG" || d.find("MEMO") != std::string::npos)
        return ftMemo;
    if (d.find("BLOB") != std::string::npos || d.find("RAW") != std::string::npos ||
        d.find("BFILE") != std::string::npos)
        return ftBlob;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos) {
        int p, s;
        numbers(p, s);
        // A width of 0 means none was declared, and checkWidths then lets a text of any length
        // pass.
        size = p > 0 ? p : 0;
        return ftString;
    }
    if (d.find("DATE") != std::string::npos || d.find("TIMESTAMP") != std::string::npos)
        return ftDateTime;
    if (d.find("MONEY") != std::string::npos || d.find("CURRENCY") != std::string::npos)
        return ftCurrency;
    if (d.find("BOOL") != std::string::npos) return ftBoolean;
    if (d.rfind("NUMBER", 0) == 0 || d.rfind("NUMERIC", 0) == 0 || d.rfind("DECIMAL", 0) == 0) {
        int p, s;
        numbers(p, s);
        // Nine digits reach 999,999,999, which fits 32 bits, while ten may not: NUMBER(9) is
        // ftInteger and NUMBER(10) ftLargeint. A missing scale is -1 here and counts as whole,
        // like a scale of 0.
        if (p > 0 && s <= 0) return p <= 9 ? ftInteger : ftLargeint;
        // Up to the four decimals Currency holds the value is exact; finer scales are rates.
        if (p > 0 && s <= 4) {
            // NUMBER(12,2) comes out as ftBCD with size 2 and precision 12, while NUMBER(12,6)
            // falls through to ftFloat.
            size = s;
            precision = p;
            return ftBCD;
        }
        // A plain NUMBER without digits also ends here, since p is then -1.
        return ftFloat;
    }
    if (d.find("INT") != std::string::npos) return ftInteger;
    if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
        d.find("DOUB") != std::string::npos)
        return ftFloat;
    return ftString;
}

// The kind found in one row serves for the whole opening, and cells of later rows are converted to
// it. A null cell tells nothing and gives ftString.
TFieldType typeFromValue(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER: {
            auto v = sqlite3_column_int64(s, col);
            return v >= INT_MIN && v <= INT_MAX ? ftInteger : ftLargeint;
        }
        case SQLITE_FLOAT:
            return ftFloat;
        case SQLITE_BLOB: {
            // An amount no double holds is stored as its decimal text in a blob (bindMoney).
            detail::Decimal d;
            std::string_view v(static_cast<const char*>(sqlite3_column_blob(s, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            // An empty blob, or one that does not parse as a decimal number, remains a plain blob.
            return !v.empty() && detail::parseDecimal(v, d) ? ftBCD : ftBlob;
        }
        case SQLITE_TEXT: {
            TDateTime t;
            std::string_view v(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            return parseIsoDateTime(v, t) ? ftDateTime : ftString;
        }
        default:
            return ftString;
    }
}

// The name the system gives a table of the embedded file ("ZORVA_FIN__TITULO" is
// ZORVA_FIN.TITULO).
std::string systemTableName(std::string name) {
    // The first double underscore alone is replaced; later ones stay part of the table's name.
    if (auto p = name.find("__"); p != std::string::npos) name.replace(p, 2, ".");
    return name;
}

// A null cell gives an empty string. The length comes from SQLite, so a zero byte inside the text
// does not cut it short.
std::string columnText(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
}

// The key of the row a result column came from: the table's primary key columns with their
// values, taken from the result when it carries them, else looked up by the stored value.
std::string rowKeyOf(sqlite3_stmt* s, const std::string& table, const std::string& column,
                     const std::string& stored) {
    sqlite3* db = sqlite3_db_handle(s);
    std::vector<std::string> keys;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk",
                           -1, &info, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(info) == SQLITE_ROW) keys.push_back(columnText(info, 0));
    }
    sqlite3_finalize(info);
    // A table with no declared key is identified by SQLite's own row number.
    if (keys.empty()) keys.push_back("rowid");
    std::vector<std::string> values(keys.size());
    std::size_t found = 0;
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const char* t = sqlite3_column_table_name(s, c);
        const char* o = sqlite3_column_origin_name(s, c);
        // A computed column has no table or origin name and cannot supply a key value.
        if (!t || !o || !SameText(t, table)) continue;
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (values[k].empty() && SameText(o, keys[k])) {
                values[k] = columnText(s, c);
                ++found;
            }
    }
    // Reached when the result lacks part of the key. A row found here replaces all the key values,
    // including those the result supplied, so that they come from one row.
    if (found < keys.size()) {
        std::string sql = "SELECT ";
        for (std::size_t k = 0; k < keys.size(); ++k) sql += (k ? ", \"" : "\"") + keys[k] + "\"";
        sql += " FROM \"" + table + "\" WHERE \"" + column + "\" = ?1 LIMIT 1";
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, stored.c_str(), static_cast<int>(stored.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW)
                for (std::size_t k = 0; k < keys.size(); ++k)
                    values[k] = columnText(q, static_cast<int>(k));
        }
        sqlite3_finalize(q);
    }
    std::string out;
    // A key value that is empty or was not found shows as "?", for example "ID = 5, SEQ = ?".
    for (std::size_t k = 0; k < keys.size(); ++k)
        out += (k ? ", " : "") + UpperCase(keys[k]) + " = " + (values[k].empty() ? "?" : values[k]);
    return out;
}

// A stored text that the column's declared type cannot hold: never read as zero or as text.
[[noreturn]] void badStoredValue(sqlite3_stmt* s, int col, const std::string& stored,
                                 const char* expected) {
    // Table and origin are null for a computed column; the message then names the result column
    // and leaves out the table and the row's key.
    const char* table = sqlite3_column_table_name(s, col);
    const char* origin = sqlite3_column_origin_name(s, col);
    const std::string column = UpperCase(origin ? origin : sqlite3_column_name(s, col));
    std::string where = "coluna " + column;
    if (table)
        where += " da tabela " + systemTableName(UpperCase(table)) + " (" +
                 rowKeyOf(s, table, origin ? origin : column, stored) + ")";
    throw EDatabaseError("Valor '" + stored + "' na " + where + " não é " + expected + ".");
}

// The table column a result column reads, as the server names it in its refusals.
std::string columnOrigin(sqlite3_stmt* s, int col) {
    const char* table = sqlite3_column_table_name(s, col);
    const char* origin = sqlite3_column_origin_name(s, col);
    // A computed column has no origin. The empty string makes checkWidths fall back on the field's
    // own name.
    if (!table || !origin) return {};
    std::string name = systemTableName(UpperCase(table)) + "." + UpperCase(origin);
    std::string quoted = "\"";
    // Each dot closes one quoted part and opens the next: A.B.C becomes "A"."B"."C".
    for (char c : name) quoted += c == '.' ? std::string("\".\"") : std::string(1, c);
    return quoted + "\"";
}

// A text longer than its column is refused as the server refuses it, before anything is written;
// a value the row already held (read so from the database) is left to it.
void checkWidths(const TDataSet& set, const std::vector<std::string>& origins,
                 const std::vector<Variant>& values, const std::vector<Variant>& original) {
    for (int i = 0; i < set.FieldCount(); ++i) {
        const TField& f = set.Fields(i);
        // The value's position is the field's own Index(), which need not equal the loop counter.
        const auto at = static_cast<std::size_t>(f.Index());
        if (f.DataType() != ftString || f.Size() <= 0 || at >= values.size()) continue;
        const Variant& v = values[at];
        if (v.type() != varString) continue;
        // The length compared is the one utf8::length gives, and the same figure is reported in
        // the message as the real length.
        const std::size_t length = utf8::length(v.textView());
        if (length <= static_cast<std::size_t>(f.Size())) continue;
        // An overlong text that was not changed passes, so that editing another field of such a
        // row still works. Insertions come with an empty `original` and so get no exemption.
        if (at < original.size() && original[at].type() == varString &&
            original[at].textView() == v.textView())
            continue;
        const std::string column = at < origins.size() && !origins[at].empty()
                                       ? origins[at]
                                       : "\"" + UpperCase(f.FieldName()) + "\"";
        throw EDatabaseError("ORA-12899: valor muito grande para a coluna " + column +
                             " (real: " + std::to_string(length) +
                             ", máximo: " + std::to_string(f.Size()) + ")");
    }
}

std::string shortestText(double d) {
    char buf[40];
    // Without a format, to_chars writes the shortest digits that read back as the same double,
    // "0.1" for 0.1. No double needs more than 24 characters this way, so 40 suffice and the
    // result code is not examined.
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

constexpr const char* kInteiro64 = "um número inteiro de 64 bits";
constexpr const char* kValorMonetario = "um valor monetário";

// A number stored as text, every digit kept, as a count of 10^-scale; refused naming the cell
// when it is no number or does not fit `what`.
std::int64_t scaledText(sqlite3_stmt* s, int col, const std::string& t, int scale,
                        const char* what) {
    // With scale 4 the text "12.5" gives 125000, with scale 0 the text "42" gives 42.
    // badStoredValue does not return, so past both tests `v` holds a converted number.
    detail::Decimal d;
    std::int64_t v = 0;
    if (!detail::parseScientific(t, d)) badStoredValue(s, col, t, "um número");
    if (!detail::toScaled(std::move(d), scale, v)) badStoredValue(s, col, t, what);
    return v;
}

// `type` is the cell's storage class, as sqlite3_column_type gives it. Kept apart from packCell:
// its rare conversions and refusals would weigh on every cell read.
[[gnu::noinline]] Variant cell(sqlite3_stmt* s, int col, TFieldType kind, int type) {
    // Null comes before the choice of kind, so the cases below deal with cells that hold
    // something.
    if (type == SQLITE_NULL) return Null();
    auto text = [&] {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
    };
    switch (kind) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint: {
            if (type == SQLITE_INTEGER) {
                auto v = sqlite3_column_int64(s, col);
                // A number within 32 bits is given as int and a wider one as long long, whatever
                // integer kind the column has.
                if (v >= INT_MIN && v <= INT_MAX) return Variant(static_cast<int>(v));
                return Variant(static_cast<long long>(v));
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(s, col);
                // The limit is 2^63, past which llround has no defined result. Writing the test as
                // a negated "less than" also catches NaN, for which every comparison is false.
                if (!(std::fabs(d) < 9223372036854775808.0))
                    badStoredValue(s, col, shortestText(d), kInteiro64);
                // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
                return Variant(static_cast<long long>(std::llround(d)));
            }
            const std::string t = text();
            if (t.empty()) return Null();
            return Variant(static_cast<long long>(scaledText(s, col, t, 0, kInteiro64)));
        }
        case ftBCD:
        case ftCurrency: {
            if (type == SQLITE_INTEGER) {
                auto v = sqlite3_column_int64(s, col);
                // Currency counts ten-thousandths in 64 bits, so a whole amount may reach
                // 922,337,203,685,477 before the multiplication overflows. Dividing the limits
                // tests this without overflowing itself.
                if (v > INT64_MAX / Currency::Scale || v < INT64_MIN / Currency::Scale)
                    badStoredValue(s, col, std::to_string(v), kValorMonetario);
                return Variant(Currency(v));
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(s, col);
                if (!(std::fabs(d) < 922337203685477.0))
                    badStoredValue(s, col, shortestText(d), kValorMonetario);
                // Finer than 1/10,000 (more than the column declares) it stays the stored
                // double, to be rounded once where it is used.
                bool exact = true;
                const Currency c = moneyFromStored(d, &exact);
                return exact ? Variant(c) : Variant(d);
            }
            // Amounts kept as decimal text in a blob arrive here too, since SQLite hands over the
            // blob's bytes as text.
            const std::string t = text();
            if (t.empty()) return Null();
            // Scale 4 yields Currency's raw unit directly, with no double in between: "12.34"
            // becomes 123400.
            return Variant(Currency::fromRaw(scaledText(s, col, t, 4, kValorMonetario)));
        }
        case ftFloat: {
            if (type == SQLITE_TEXT) {
                std::string t = text();
                if (t.empty()) return Null();
                detail::Decimal d;
                // The parsed number is used for the check alone. SQLite's own conversion below
                // reads text such as "abc" as 0, so the refusal has to come before it.
                if (!detail::parseScientific(t, d)) badStoredValue(s, col, t, "um número");
            }
            return Variant(sqlite3_column_double(s, col));
        }
        case ftBoolean:
            return Variant(sqlite3_column_int64(s, col) != 0);
        case ftDate:
        case ftTime:
        case ftDateTime: {
            // A numeric cell is taken as the TDateTime number itself, with no conversion from
            // another calendar count.
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                return Variant(TDateTime(sqlite3_column_double(s, col)));
            std::string_view t(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            if (t.empty()) return Null();
            TDateTime d;
            if (parseIsoDateTime(t, d)) return Variant(d);
            // This call does not return, so the case does not run on into the next one.
            badStoredValue(s, col, std::string(t), "uma data");
        }
        case ftBlob: {
            const void* p = sqlite3_column_blob(s, col);
            int n = sqlite3_column_bytes(s, col);
            // A blob of no bytes reads as null, as an empty text does.
            if (n == 0) return Null();
            // Straight into the value: a large object is not held twice on the way.
            return Variant(
                std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n)));
        }
        default: {
            if (type == SQLITE_FLOAT) {
                double d = sqlite3_column_double(s, col);
                char buf[40];
                // Whole amounts below 1e15 print in full, 1200.0 as "1200", where "%.15g" might
                // turn to an exponent for other magnitudes. Fifteen digits also hide the binary
                // tail: 0.1 + 0.2 prints as "0.3".
                if (d == std::floor(d) && std::fabs(d) < 1e15)
                    std::snprintf(buf, sizeof buf, "%.0f", d);
                else
                    std::snprintf(buf, sizeof buf, "%.15g", d);
                return Variant(std::string_view(buf));
            }
            // Straight from the statement into the value, with no text in between.
            std::string_view t(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            if (t.empty()) return Null();  // the server reads empty text as null
            return Variant(t);
        }
    }
}

void bindValue(sqlite3_stmt* s, int index, const Variant& v, TFieldType type) {
    // What is bound follows the Variant's own type. The parameter's `type` matters just for the
    // text case at the end, where it separates a blob from a text.
    if (isIntegerKind(v.type())) {
        sqlite3_bind_int64(s, index, v.AsInt64());
        return;
    }
    switch (v.type()) {
        case varEmpty:
        case varNull:
            sqlite3_bind_null(s, index);
            return;
        case varBoolean:
            // Stored as 1 or 0, which the ftBoolean cases read back by comparing with 0.
            sqlite3_bind_int(s, index, v.AsBoolean() ? 1 : 0);
            return;
        case varSingle:
        case varDouble:
            sqlite3_bind_double(s, index, v.AsFloat());
            return;
        case varCurrency:
            bindMoney(s, index, v.AsCurrency());
            return;
        case varDate: {
            std::string t = isoDateTime(v.AsDateTime());
            // SQLITE_TRANSIENT makes SQLite take its own copy; `t` is gone when this block ends,
            // well before the statement is stepped.
            sqlite3_bind_text(s, index, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            return;
        }
        default: {
            std::string t = v.AsString();
            if (t.empty())
                sqlite3_bind_null(s, index);  // the server stores empty text as null
            else if (type == ftBlob)
                sqlite3_bind_blob(s, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(s, index, t.c_str(), static_cast<int>(t.size()),
                                  SQLITE_TRANSIENT);
        }
    }
}

// Held while a row's cells are read: the values sqlite3_column_value gives are then protected,
// and reading one of them takes no lock of its own.
class RowLock {
  public:
    // The connection's mutex is recursive, so calls such as those in cell() can take it again on
    // the same thread. Where SQLite runs without this mutex the pointer is null, and entering or
    // leaving it does nothing.
    explicit RowLock(sqlite3_stmt* s) : mutex_(sqlite3_db_mutex(sqlite3_db_handle(s))) {
        sqlite3_mutex_enter(mutex_);
    }
    ~RowLock() { sqlite3_mutex_leave(mutex_); }
    // A copy would leave the mutex a second time when destroyed.
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

  private:
    sqlite3_mutex* mutex_;
};

// The view points into SQLite's memory and holds until the value is converted or the statement is
// stepped or reset, so callers must use it at once.
std::string_view valueText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    // A text the library could not give is a lack of memory, never an empty value.
    if (!t) throw std::bad_alloc();
    return {reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

// Appends the cell to `row` as a field of `kind` holds it, straight from the statement; what
// needs converting or refusing goes through cell(). Under a RowLock.
void packCell(sqlite3_stmt* s, int col, TFieldType kind, PackedValues& row) {
    sqlite3_value* v = sqlite3_column_value(s, col);
    // The storage class is read before anything converts the value, because after a conversion
    // SQLite no longer defines what it reports. It is passed on to cell() for the same reason.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        row.addNull();
        return;
    }
    switch (kind) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            if (type == SQLITE_INTEGER) {
                row.addInteger(sqlite3_value_int64(v));
                return;
            }
            // In this switch a `break` means "not the plain case": control reaches the last line,
            // where cell() converts the value or refuses it with a message naming the row.
            break;
        case ftBCD:
        case ftCurrency:
            if (type == SQLITE_INTEGER) {
                const auto units = sqlite3_value_int64(v);
                // The same limits as in cell(), which is left to raise the refusal.
                if (units > INT64_MAX / Currency::Scale || units < INT64_MIN / Currency::Scale)
                    break;
                row.addCurrency(Currency(units));
                return;
            }
            if (type == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                if (!(std::fabs(d) < 922337203685477.0)) break;
                // Finer than 1/10,000 (more than the column declares) it stays the stored
                // double, to be rounded once where it is used.
                bool exact = true;
                const Currency c = moneyFromStored(d, &exact);
                if (exact)
                    row.addCurrency(c);
                else
                    row.addDouble(d);
                return;
            }
            break;
        case ftFloat:
            // Text must first be checked to be a number, which cell() does.
            if (type != SQLITE_TEXT) {
                row.addDouble(sqlite3_value_double(v));
                return;
            }
            break;
        case ftBoolean:
            row.addBoolean(sqlite3_value_int64(v) != 0);
            return;
        case ftDate:
        case ftTime:
        case ftDateTime:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                row.addDate(TDateTime(sqlite3_value_double(v)));
                return;
            }
            if (type == SQLITE_TEXT) {
                const std::string_view t = valueText(v);
                TDateTime d;
                if (t.empty()) {
                    row.addNull();
                    return;
                }
                if (parseIsoDateTime(t, d)) {
                    row.addDate(d);
                    return;
                }
            }
            // A text that is no date comes through here, and cell() then raises the error.
            break;
        case ftBlob:
            break;
        // Texts and memos take the short way; a number in a text column goes to cell() to be
        // formatted.
        default:
            if (type == SQLITE_TEXT) {
                const std::string_view t = valueText(v);
                if (t.empty())
                    row.addNull();  // the server reads empty text as null
                else
                    row.addText(t);
                return;
            }
            break;
    }
    row.add(cell(s, col, kind, type));
}

// The statement `sql` as the subquery of `outer` ... `after`; null when SQLite refuses it.
sqlite3_stmt* prepareWrapped(sqlite3* db, std::string sql, const std::string& outer,
                             const std::string& after = {}) {
    // A semicolon left inside the parentheses would be a syntax error: "SELECT A FROM T; " is cut
    // to "SELECT A FROM T". The cast is needed because isspace is undefined for negative char
    // values.
    while (!sql.empty() &&
           (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
        sql.pop_back();
    // On lines of their own: a comment ending the statement leaves the parenthesis closed.
    const std::string text = outer + " FROM (\n" + sql + "\n)" + after;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        // A refusal is no error for the caller, which then reads the statement whole instead of by
        // keys.
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

std::string quotedName(const std::string& name) {
    std::string out = "\"";
    // A quote inside the name is doubled, as SQL asks: A"B becomes "A""B".
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The keys bound to one reading of rows by their keys.
constexpr std::size_t kKeyedRows = 64;

// The message is built before `err` is freed, since it may draw on that text.
void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = sqliteMessage(db, err);
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

}  // namespace

TQuery::TQuery() {
    // The hook holds a pointer to this object, so every change that sql_ announces discards what
    // was prepared from the old text.
    sql_.OnChange = [this] { sqlChanged(); };
}

TQuery::TQuery(const std::string& databaseName) : TQuery() {
    databaseName_ = databaseName;
}

TQuery::~TQuery() {
    try {
        Close();
    } catch (...) {
    }
    // The statements go before the query leaves the database's list. An exception from Close is
    // swallowed above, because one escaping a destructor ends the program.
    prepared_.reset();
    if (openOn_) openOn_->unregisterDataSet(this);
}

void TQuery::databaseGone(TDatabase* database) {
    // Notices from a database this query is not registered with are ignored. Otherwise the
    // statements are finalized here, and there is no unregistering, as the database itself is
    // sending the notice.
    if (openOn_ != database) return;
    prepared_.reset();
    openOn_ = nullptr;
}

void TQuery::SetDatabaseName(std::string name) {
    // Closing comes first because doClose resets the statements that UnPrepare then finalizes. The
    // new alias is not looked up until the query next asks for its database.
    Close();
    UnPrepare();
    if (openOn_) openOn_->unregisterDataSet(this);
    openOn_ = nullptr;
    databaseName_ = std::move(name);
}

TDatabase& TQuery::Database() const {
    return TDatabase::byAlias(databaseName_);
}

void TQuery::sqlChanged() {
    Close();
    UnPrepare();
    translation_.reset();
    // Parameters common to the old and new text keep their values: going from :ID and :NAME to :ID
    // alone keeps ID and drops NAME.
    ParsedSql parsed = parseSqlParams(sql_.joined());
    TParams previous = params_;
    params_.Clear();
    for (const auto& name : parsed.names) {
        TParam& p = params_.CreateParam(ftUnknown, name, ptInput);
        if (const TParam* old = previous.FindParam(name)) {
            p = *old;
            // The copy brought the old name with it; the parameter takes the spelling used in the
            // new text.
            p.SetName(name);
        }
    }
    // The order matters: bindAll gives placeholder number i the parameter named at position i - 1.
    paramNames_ = std::move(parsed.names);
    // In spite of its name, translatedText_ holds the text with its parameters parsed but not yet
    // translated. Blank text leaves it empty, which Prepare reports as having no statement.
    if (!sql_.lines().empty() && !Trim(parsed.text).empty()) {
        // Translation errors wait until the statement runs.
        translatedText_ = std::move(parsed.text);
    } else {
        translatedText_.clear();
    }
}

void TQuery::Prepare() {
    TDatabase& db = Database();
    db.ensureConnected();
    // Being registered is what lets the database tell this query, through databaseGone, to let go
    // of its statements. A query moves from one list to the other when its alias leads to another
    // database.
    if (openOn_ != &db) {
        if (openOn_) openOn_->unregisterDataSet(this);
        db.registerDataSet(this);
        openOn_ = &db;
    }
    // A reconnected database gives another handle, and the statements are then compiled afresh.
    if (prepared_ && prepared_->db == db.Handle()) return;
    if (Trim(translatedText_).empty()) throw EDatabaseError("No SQL statement available");
    // The translation depends on the text alone, so it outlives a reconnection and is dropped when
    // the text changes.
    if (!translation_) translation_ = translateCached(translatedText_);
    // Built apart and moved in at the end: if one statement fails to compile, those already made
    // are finalized with `st` and prepared_ stays as it was.
    auto st = std::make_unique<Statement>();
    st->db = db.Handle();
    for (const auto& t : translation_->statements) {
        sqlite3_stmt* s = nullptr;
        if (t.kind == TranslatedStatement::Plain) {
            const char* tail = nullptr;
            int rc = sqlite3_prepare_v2(st->db, t.sql.c_str(), -1, &s, &tail);
            if (rc != SQLITE_OK) raiseSqliteError(st->db, rc);
            // A second statement in one text would otherwise be dropped without a word.
            if (tail && !Trim(tail).empty()) {
                // This handle is not yet in `st`, so nothing else would finalize it.
                sqlite3_finalize(s);
                throw EDatabaseError(
                    "Only one SQL statement may be given outside a BEGIN ... END block");
            }
        }
        // A COMMIT or ROLLBACK pushes its null handle too, which keeps the positions equal to
        // those in the translation.
        st->stmts.push_back(s);
    }
    prepared_ = std::move(st);
}

void TQuery::UnPrepare() {
    if (Active()) Close();
    prepared_.reset();
}

void TQuery::bindAll(sqlite3_stmt* stmt) {
    // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing matters
    // as well, because a reset keeps the old values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int count = sqlite3_bind_parameter_count(stmt);
    // SQLite numbers placeholders from 1, and the count is the highest number used. In the keyed
    // statement it goes beyond the query's own parameters; those extra places stay null here and
    // are filled by the caller.
    for (int i = 1; i <= count && i <= static_cast<int>(paramNames_.size()); ++i) {
        const TParam& p = params_.ParamByName(paramNames_[static_cast<std::size_t>(i - 1)]);
        // A parameter with neither value nor type is refused. One given a type but no value is
        // bound with whatever boundValue returns for it.
        if (!p.Bound() && p.DataType() == ftUnknown)
            throw EDatabaseError("No value for parameter '" + p.Name() + "'");
        bindValue(stmt, i, p.boundValue(), p.DataType());
    }
}

void TQuery::ExecSQL() {
    Close();
    Prepare();
    sqlite3* db = prepared_->db;
    rowsAffected_ = 0;
    auto runOne = [&](sqlite3_stmt* s) {
        bindAll(s);
        int rc;
        // Rows are stepped past and dropped, because a statement has finished its work when it
        // reports SQLITE_DONE.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            // The message is read before the reset, while it still belongs to the failed step.
            std::string msg = sqliteMessage(db);
            sqlite3_reset(s);
            throw EDatabaseError(msg);
        }
        // The counts add up over the statements: a block that updates 3 rows and then deletes 2
        // reports 5.
        rowsAffected_ += sqlite3_changes(db);
        sqlite3_reset(s);
    };
    const auto& stmts = translation_->statements;
    // Outside a block the statements run one by one with no savepoint. A COMMIT or ROLLBACK is
    // passed over when no transaction is open, where SQLite would report an error.
    if (!translation_->block) {
        for (std::size_t i = 0; i < stmts.size(); ++i) {
            if (stmts[i].kind == TranslatedStatement::Plain)
                runOne(prepared_->stmts[i]);
            else if (!sqlite3_get_autocommit(db))
                exec(db, stmts[i].kind == TranslatedStatement::Commit ? "COMMIT" : "ROLLBACK");
        }
        return;
    }
    // A block is one unit: a failing statement undoes what the block did since its last COMMIT.
    exec(db, "SAVEPOINT zv_block");
    try {
        for (std::size_t i = 0; i < stmts.size(); ++i) {
            if (stmts[i].kind == TranslatedStatement::Plain) {
                runOne(prepared_->stmts[i]);
                continue;
            }
            if (stmts[i].kind == TranslatedStatement::Commit) {
                // If the savepoint itself began the transaction, releasing it already commits. The
                // separate COMMIT is for a transaction that was open before the block.
                exec(db, "RELEASE zv_block");
                if (!sqlite3_get_autocommit(db)) exec(db, "COMMIT");
            } else {
                // Rolling back to a savepoint undoes the work but leaves the savepoint in place,
                // so it has to be released as well.
                exec(db, "ROLLBACK TO zv_block");
                exec(db, "RELEASE zv_block");
                if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
            }
            // The statements after a COMMIT or ROLLBACK form a new unit. The release at the end
            // and the handler below both count on a savepoint of this name being there.
            exec(db, "SAVEPOINT zv_block");
        }
        exec(db, "RELEASE zv_block");
    } catch (...) {
        // The results are ignored here so that the first error is the one that reaches the caller.
        sqlite3_exec(db, "ROLLBACK TO zv_block", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE zv_block", nullptr, nullptr, nullptr);
        throw;
    }
}

void TQuery::doOpen() {
    Prepare();
    // A cursor needs exactly one plain statement. One that returns no columns, such as an INSERT,
    // is turned away just below with the same message.
    if (translation_->block || translation_->statements.size() != 1 ||
        translation_->statements[0].kind != TranslatedStatement::Plain)
        throw EDatabaseError("Error creating cursor handle");
    sqlite3_stmt* s = prepared_->stmts[0];
    int cols = sqlite3_column_count(s);
    if (cols == 0) throw EDatabaseError("Error creating cursor handle");
    // Clears the mode left by an earlier opening; it is set again at the end if this opening does
    // read keys first.
    setKeysFirst(-1);
    // Names and declared types are read once per prepared statement; a query opened again and
    // again (a look-up per record) only types the undeclared columns by their value.
    auto& columns = prepared_->columns;
    if (!prepared_->described) {
        const std::string text = sql_.joined();
        columns.assign(static_cast<std::size_t>(cols), {});
        for (int c = 0; c < cols; ++c) {
            auto& col = columns[static_cast<std::size_t>(c)];
            col.declared = typeFromDecl(sqlite3_column_decltype(s, c), col.size, col.precision);
            col.name = sqlite3_column_name(s, c);
            // Unquoted names come back in capitals, as the server gives them.
            if (text.find("\"" + col.name + "\"") == std::string::npos)
                col.name = UpperCase(col.name);
        }
        prepared_->described = true;
    }
    // A name met before takes the first free suffix.
    std::vector<std::string> names(static_cast<std::size_t>(cols));
    auto taken = [&](int upTo, const std::string& name) {
        for (int c = 0; c < upTo; ++c)
            if (SameText(names[static_cast<std::size_t>(c)], name)) return true;
        return false;
    };
    // Names are compared without regard to case and the suffix is put on the original name: three
    // columns called ID become ID, ID_1 and ID_2.
    for (int c = 0; c < cols; ++c) {
        const std::string& name = columns[static_cast<std::size_t>(c)].name;
        std::string unique = name;
        for (int k = 1; taken(c, unique); ++k) unique = name + "_" + std::to_string(k);
        names[static_cast<std::size_t>(c)] = std::move(unique);
    }
    // A statement whose key cannot be told (no such column, or not one of its own name) is read
    // whole.
    int key = -1;
    if (!keyField_.empty() && !IsUniDirectional()) {
        for (int c = 0; c < cols && key < 0; ++c)
            if (SameText(names[static_cast<std::size_t>(c)], keyField_)) key = c;
        // If the wrapped statements cannot be made, the opening goes on as if no key field had
        // been named.
        if (key >= 0 && !keyStatements(key)) key = -1;
    }
    auto stepWhole = [&] {
        bindAll(s);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            std::string msg = sqliteMessage(prepared_->db);
            sqlite3_reset(s);
            throw EDatabaseError(msg);
        }
        // The row stays in the statement for fetchRow; the step is needed this early to report
        // errors and to type the undeclared columns.
        prepared_->pendingRow = rc == SQLITE_ROW;
        return rc == SQLITE_ROW ? s : nullptr;
    };
    // The undeclared columns are typed by the values of the first row.
    sqlite3_stmt* first = key >= 0 ? firstKeyedRow() : stepWhole();
    columnKinds_.assign(static_cast<std::size_t>(cols), ftUnknown);
    columnOrigins_.assign(static_cast<std::size_t>(cols), {});
    // The origins come from the plain statement even when keys are read first, since they are
    // known without stepping it.
    for (int c = 0; c < cols; ++c) columnOrigins_[static_cast<std::size_t>(c)] = columnOrigin(s, c);
    for (int c = 0; c < cols; ++c) {
        const auto& col = columns[static_cast<std::size_t>(c)];
        TFieldType kind = col.declared;
        // With no row to judge by, an undeclared column becomes a string.
        if (kind == ftUnknown) kind = first ? typeFromValue(first, c) : ftString;
        addField(names[static_cast<std::size_t>(c)], kind, col.size).Precision =
            kind == col.declared ? col.precision : 0;
        columnKinds_[static_cast<std::size_t>(c)] = kind;
    }
    if (key < 0) return;
    // In this mode `first` is the keyed statement, whose row served for typing. The statement of
    // the keys stays on its first key, which fetchRow will take.
    if (first) sqlite3_reset(first);
    switch (columnKinds_[static_cast<std::size_t>(key)]) {
        // Keys that read back as they are stored, to be looked up again by their value.
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftString:
            setKeysFirst(key);
            return;
        default:
            // Dates, doubles, amounts and other kinds of key are not looked up again by value. The
            // key reading is dropped and the plain statement is stepped instead, which sets
            // pendingRow anew for it.
            sqlite3_reset(prepared_->keys);
            stepWhole();
    }
}

bool TQuery::keyStatements(int key) {
    Statement& st = *prepared_;
    // Reopening with the same key column uses the pair already made.
    if (st.keyColumn == key && st.keys && st.keyed) return true;
    st.forgetKeys();
    sqlite3_stmt* s = st.stmts[0];
    // The wrapping statements name the key's column: no other column may have its name.
    const std::string name = sqlite3_column_name(s, key);
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (c != key && SameText(sqlite3_column_name(s, c), name)) return false;
    const std::string& sql = translation_->statements[0].sql;
    std::string in = " WHERE " + quotedName(name) + " IN (";
    // The places for the keys are numbered after the query's own parameters: with 2 parameters
    // they run from ?3 to ?66. The query keeps its own numbers inside the subquery, so bindAll
    // serves both.
    const int first = static_cast<int>(paramNames_.size()) + 1;
    for (std::size_t i = 0; i < kKeyedRows; ++i)
        in += (i ? ", ?" : "?") + std::to_string(first + static_cast<int>(i));
    st.keys = prepareWrapped(st.db, sql, "SELECT " + quotedName(name));
    st.keyed = prepareWrapped(st.db, sql, "SELECT *", in + ")");
    // Cells are read by position, so "SELECT *" must give as many columns as the plain statement.
    // Otherwise both are dropped and the query is read whole.
    if (!st.keys || !st.keyed || sqlite3_column_count(st.keyed) != sqlite3_column_count(s)) {
        st.forgetKeys();
        return false;
    }
    st.keyColumn = key;
    return true;
}

// Leaves the statement of the keys on its first row and returns the keyed statement standing on
// that key's full row. Null means that there are no rows or that the key did not match again, as
// with a null key; the undeclared columns then become strings.
sqlite3_stmt* TQuery::firstKeyedRow() {
    Statement& st = *prepared_;
    bindAll(st.keys);
    int rc = sqlite3_step(st.keys);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::string msg = sqliteMessage(st.db);
        sqlite3_reset(st.keys);
        throw EDatabaseError(msg);
    }
    st.pendingRow = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW) return nullptr;
    // The row of the first key, as its record will read it.
    bindAll(st.keyed);
    // The key is passed on as SQLite holds it, without conversion. The other 63 places stay null,
    // and IN matches nothing on a null.
    sqlite3_bind_value(st.keyed, static_cast<int>(paramNames_.size()) + 1,
                       sqlite3_column_value(st.keys, 0));
    rc = sqlite3_step(st.keyed);
    if (rc == SQLITE_ROW) return st.keyed;
    std::string msg = sqliteMessage(st.db);
    sqlite3_reset(st.keyed);
    if (rc != SQLITE_DONE) throw EDatabaseError(msg);
    return nullptr;
}

void TQuery::fetchKeyedRows(std::span<const std::span<const std::byte>> keys,
                            std::vector<PackedValues>& rows) {
    // rows[i] answers keys[i]. A key for which no row comes back leaves its place empty, as does
    // the early return below.
    rows.resize(keys.size());
    for (auto& r : rows) r.clear();
    if (!prepared_ || !keysFirst() || prepared_->keyColumn < 0) return;
    Statement& st = *prepared_;
    const int key = st.keyColumn;
    const auto keyKind = columnKinds_[static_cast<std::size_t>(key)];
    const int first = static_cast<int>(paramNames_.size()) + 1;
    sqlite3_stmt* s = st.keyed;
    // Resets the statement on the way out, also when binding or stepping throws, so that no
    // reading is left open.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); }
    } reset{s};
    PackedValues found;
    for (std::size_t at = 0; at < keys.size(); at += kKeyedRows) {
        // The statement has 64 places: 150 keys are read as 64, 64 and 22. In the last batch
        // bindAll has cleared the places not filled, so no key of the batch before remains.
        const std::size_t n = std::min(keys.size() - at, kKeyedRows);
        bindAll(s);
        for (std::size_t i = 0; i < n; ++i) {
            const std::byte* p = keys[at + i].data();
            bindValue(s, first + static_cast<int>(i), PackedValues::read(p), keyKind);
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const RowLock lock(s);
            found.clear();
            // The key is packed the same way fetchRow packed it, so equal keys have equal bytes.
            packCell(s, key, keyKind, found);
            const auto bytes = found.bytes();
            for (std::size_t i = at; i < at + n; ++i) {
                // Rows may come in another order than the keys, hence the search. A place already
                // filled is passed over, so if two rows share a key that was asked for twice, the
                // second row goes to the second place.
                if (rows[i].count() != 0 || !std::ranges::equal(keys[i], bytes)) continue;
                for (std::size_t c = 0; c < columnKinds_.size(); ++c)
                    packCell(s, static_cast<int>(c), columnKinds_[c], rows[i]);
                break;
            }
        }
        if (rc != SQLITE_DONE) throw EDatabaseError(sqliteMessage(st.db));
    }
}

bool TQuery::fetchRow(PackedValues& row) {
    if (!prepared_ || prepared_->stmts.empty()) return false;
    // Keys first, the statement of the keys gives the key alone.
    const bool keys = keysFirst();
    sqlite3_stmt* s = keys ? prepared_->keys : prepared_->stmts[0];
    if (!s) return false;
    // The open stepped the first row.
    if (!prepared_->pendingRow) {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) {
            // At the end the statement is reset at once, so that it does not keep a read open
            // until the query is closed.
            sqlite3_reset(s);
            return false;
        }
        if (rc != SQLITE_ROW) {
            std::string msg = sqliteMessage(prepared_->db);
            sqlite3_reset(s);
            throw EDatabaseError(msg);
        }
    }
    // Cleared before the cells are packed, so the next call steps to a new row.
    prepared_->pendingRow = false;
    const RowLock lock(s);
    if (keys) {
        // The wrapped statement has the key as its column 0, but its kind is that of the key's
        // column in the full result.
        packCell(s, 0, columnKinds_[static_cast<std::size_t>(prepared_->keyColumn)], row);
        return true;
    }
    for (std::size_t c = 0; c < columnKinds_.size(); ++c)
        packCell(s, static_cast<int>(c), columnKinds_[c], row);
    return true;
}

bool TQuery::restartRows() {
    if (!prepared_ || prepared_->stmts.empty() || !prepared_->stmts[0]) return false;
    // A reset keeps the bindings: the rows come back as they were opened.
    sqlite3_reset(prepared_->stmts[0]);
    // The reset statement stands before its first row. Unlike after an opening, fetchRow must step
    // to reach it.
    prepared_->pendingRow = false;
    return true;
}

void TQuery::doClose() {
    // The statements are reset and not finalized, so the next opening can reuse them. prepared_ is
    // null after databaseGone or UnPrepare, and there is then nothing to reset.
    if (prepared_ && !prepared_->stmts.empty() && prepared_->stmts[0])
        sqlite3_reset(prepared_->stmts[0]);
    if (prepared_) {
        prepared_->pendingRow = false;
        // A reset keeps the bindings; they are made again at each opening.
        if (prepared_->keys) sqlite3_reset(prepared_->keys);
        if (prepared_->keyed) sqlite3_reset(prepared_->keyed);
    }
    applied_ = false;
    // The rows are read again at the next opening.
    stored_.clear();
    storing_.clear();
}

// Gives the origin without quotes, as in A.B.C. A computed column or an index out of range gives
// an empty string.
std::string TQuery::fieldOrigin(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= columnOrigins_.size()) return {};
    std::string origin = columnOrigins_[static_cast<std::size_t>(index)];
    std::erase(origin, '"');
    return origin;
}

// The result is a view of the stored row and holds until that row is replaced, changed or erased.
// It is empty for a record with no remembered values.
std::span<const Variant> TQuery::asStored(std::uint64_t id) const {
    const auto it = stored_.find(id);
    return it == stored_.end() ? std::span<const Variant>{} : std::span<const Variant>(it->second);
}

void TQuery::storedValueSet(std::uint64_t id, std::size_t index, const Variant& value) {
    // Both maps are updated, so the value survives whether or not an applied batch is then
    // committed. A record without an entry gets none.
    for (auto* rows : {&stored_, &storing_})
        if (auto it = rows->find(id); it != rows->end() && index < it->second.size())
            it->second[index] = value;
}

void TQuery::SetCachedUpdates(bool cached) {
    if (cached == cachedUpdates_) return;
    // Switching the caching off drops the logged changes, which no later ApplyUpdates could write.
    if (Active() && !cached) CancelUpdates();
    cachedUpdates_ = cached;
}

void TQuery::SetUpdateObject(TUpdateSQL* updateSql) {
    // The link runs both ways. The old object is let go if it still points here, so that it does
    // not go on serving this query.
    if (updateObject_ && updateObject_->DataSet() == this) updateObject_->SetDataSet(nullptr);
    updateObject_ = updateSql;
    if (updateSql) updateSql->SetDataSet(this);
}

bool TQuery::CanModify() const {
    // Cached changes can be gathered without an update object; applyRecord asks for one when they
    // are written. Without caching, each post or delete needs it at once.
    return cachedUpdates_ || updateObject_ != nullptr;
}

void TQuery::checkCanModify() const {
    if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
}

void TQuery::doPost(Record& record, bool inserted) {
    // Checked before the status changes or anything is written, so a refusal leaves the record as
    // it was. A new record has no earlier values to be excused by.
    checkWidths(*this, columnOrigins_, record.values,
                inserted || record.status == usInserted ? std::vector<Variant>{} : record.original);
    applied_ = false;
    if (cachedUpdates_) {
        // A record inserted and then edited again stays an insertion, as the database has no row
        // to update yet.
        if (inserted || record.status == usInserted)
            record.status = usInserted;
        else
            record.status = usModified;
        return;
    }
    const TUpdateKind kind = inserted ? ukInsert : ukModify;
    std::vector<Variant> now;
    // Here updateObject_ must be set, which is what CanModify demands when updates are not cached.
    // `now` receives the values to be remembered for this row.
    updateObject_->applyValues(kind, *this, record.values,
                               inserted ? std::vector<Variant>{} : record.original,
                               inserted ? std::span<const Variant>{} : asStored(record.id), &now);
    // A change no statement wrote leaves the row as it was read.
    if (!Trim(updateObject_->SQL(kind).joined()).empty()) {
        // The written row is the new starting point. With nothing returned in `now`, an older
        // stored row would be out of date and is erased.
        record.original.clear();
        if (now.empty())
            stored_.erase(record.id);
        else
            stored_[record.id] = std::move(now);
    }
    record.status = usUnmodified;
}

bool TQuery::doDelete(Record& record) {
    applied_ = false;
    // False tells that nothing was deleted in the database yet; the deletion waits for
    // ApplyUpdates.
    if (cachedUpdates_) return false;
    // A record never edited has an empty `original`, and its present values are then the old ones.
    updateObject_->applyValues(ukDelete, *this, record.values,
                               record.original.empty() ? record.values : record.original,
                               asStored(record.id));
    stored_.erase(record.id);
    return true;
}

bool TQuery::UpdatesPending() const {
    // Between ApplyUpdates and CommitUpdates the changes are still logged but no longer count as
    // pending.
    return changesLogged() && !applied_;
}

void TQuery::applyRecord(const Record& record, TUpdateStatus status) {
    if (!updateObject_)
        throw EDatabaseError("Cannot apply cached updates without an update object");
    // An empty `original` means that the present values are also the old ones.
    const auto& old = record.original.empty() ? record.values : record.original;
    std::vector<Variant> now;
    switch (status) {
        case usModified:
            updateObject_->applyValues(ukModify, *this, record.values, old, asStored(record.id),
                                       &now);
            break;
        case usInserted:
            updateObject_->applyValues(ukInsert, *this, record.values, {}, {}, &now);
            break;
        case usDeleted:
            updateObject_->applyValues(ukDelete, *this, old, old, asStored(record.id));
            break;
        case usUnmodified:
            return;
    }
    // A deletion leaves `now` empty, which makes CommitUpdates erase what was stored for the
    // record.
    storing_[record.id] = std::move(now);
}

void TQuery::ApplyUpdates() {
    if (!cachedUpdates_)
        throw EDatabaseError("Cannot perform this operation when updates are not cached");
    if (!Active()) return;
    CheckBrowseMode();
    // Applying twice writes nothing the second time; applied_ falls back to false on a new post or
    // delete, a commit, a cancel or a close.
    if (!changesLogged() || applied_) return;
    TDatabase& db = Database();
    db.ensureConnected();
    sqlite3* h = db.Handle();
    exec(h, "SAVEPOINT zv_apply");
    storing_.clear();
    try {
        // The batch succeeds or fails as one. If the third of five records is refused, the first
        // two are undone, the log is kept and applied_ stays false, so the batch can be applied
        // again.
        for (const Record& r : loggedChanges()) applyRecord(r, r.status);
        exec(h, "RELEASE zv_apply");
    } catch (...) {
        // Run without checking the results, so that the error from the failed record is the one
        // passed on.
        sqlite3_exec(h, "ROLLBACK TO zv_apply", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "RELEASE zv_apply", nullptr, nullptr, nullptr);
        storing_.clear();
        throw;
    }
    applied_ = true;
}

void TQuery::CommitUpdates() {
    // Settles the log and the remembered values in memory; no SQL runs here, so a surrounding
    // transaction is still to be committed by its owner.
    acceptChanges();
    applied_ = false;
    // What the batch wrote now replaces the remembered values. An empty row, as after a deletion,
    // removes the entry.
    for (auto& [id, row] : storing_) {
        if (row.empty())
            stored_.erase(id);
        else
            stored_[id] = std::move(row);
    }
    storing_.clear();
}

void TQuery::CancelUpdates() {
    if (!Active()) return;
    // The edit in progress is dropped before the logged changes are reverted. stored_ is left
    // alone, as it describes the rows as last accepted.
    Cancel();
    revertChanges();
    applied_ = false;
    storing_.clear();
    First();
}

}  // namespace zv
