/*
 * Copies the value of one column in one row from the SQLite file to a sink, piece by piece. Names
 * are checked and mapped first, because they go into the SQL text. A query then finds the row and
 * tells the value's storage type, which picks the path: a null ends the work, a number goes out as
 * text in one piece, and text or bytes are read through a blob handle at growing offsets. SQLite
 * errors and refused names leave as exceptions.
 */
#include "platform/db/large_object.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

// Table and column names cannot be bound as parameters, so the letters allowed here leave out
// quotes, blanks and dots, which could end the quoted name in the SQL. The cast matters because
// isalpha and isalnum are undefined for negative char values.
bool isName(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    });
}

std::string checkedName(const std::string& s, const char* what) {
    if (!isName(s)) throw EDatabaseError(std::string(what) + " name not allowed: \"" + s + "\"");
    return s;
}

// The table's name in the database file, as the translator maps a statement's table.
std::string fileTable(const std::string& table) {
    // The split is at the first dot, so "A.B.C" gives "A" and "B.C", and the second part is then
    // refused for its dot.
    const std::size_t dot = table.find('.');
    if (dot == std::string::npos) return checkedName(table, "Table");
    const std::string schema = checkedName(table.substr(0, dot), "Schema");
    const std::string name = checkedName(table.substr(dot + 1), "Table");
    if (!isOracleSchema(schema)) throw EDatabaseError("Unknown schema: " + schema);
    return mappedTableName(schema, name);
}

// When preparing fails the pointer stays null, which sqlite3_finalize accepts.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// In streamLargeObject this is declared after the statement, so it closes before the statement is
// finalized.
struct Blob {
    sqlite3_blob* b = nullptr;
    ~Blob() { sqlite3_blob_close(b); }
};

}  // namespace

bool streamLargeObject(TDatabase& db, const std::string& table, const std::string& column,
                       const std::string& keyColumn, std::int64_t key, const LargeObjectSink& sink,
                       std::size_t chunk) {
    const std::string inFile = fileTable(table);
    const std::string col = "\"" + checkedName(column, "Column") + "\"";
    const std::string keyCol = "\"" + checkedName(keyColumn, "Column") + "\"";
    db.ensureConnected();
    sqlite3* h = db.Handle();
    const std::string context = "Reading " + table + "." + column;
    // The type is told without reading the value; a number (no large object) comes as its text.
    const std::string sql = "SELECT rowid, typeof(" + col + "), CASE WHEN typeof(" + col +
                            ") IN ('integer', 'real') THEN CAST(" + col + " AS TEXT) END FROM \"" +
                            inFile + "\" WHERE " + keyCol + " = ?1";
    Statement find;
    int rc = sqlite3_prepare_v2(h, sql.c_str(), -1, &find.s, nullptr);
    if (rc != SQLITE_OK) raiseSqliteError(h, rc, context);
    sqlite3_bind_int64(find.s, 1, key);
    rc = sqlite3_step(find.s);
    // False means no such row, while a row holding null returns true without a call to the sink.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) raiseSqliteError(h, rc, context);
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(find.s, 1));
    if (type == "null") return true;
    if (type != "blob" && type != "text") {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(find.s, 2));
        sink(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(find.s, 2))));
        return true;
    }
    // The finding statement stays on its row: the value is read in the same snapshot.
    Blob blob;
    rc = sqlite3_blob_open(h, "main", inFile.c_str(), column.c_str(),
                           sqlite3_column_int64(find.s, 0), 0, &blob.b);
    if (rc != SQLITE_OK) raiseSqliteError(h, rc, context);
    const auto size = static_cast<std::size_t>(sqlite3_blob_bytes(blob.b));
    // A chunk of 0 is raised to 1, or the loop would read nothing and not advance. A value of 10
    // bytes with a chunk of 4 goes out as 4, 4 and 2.
    std::string buffer(std::min(size, std::max<std::size_t>(chunk, 1)), '\0');
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(buffer.size(), size - done);
        // If the row changes during the reading, SQLite expires the handle and this call fails,
        // which raises.
        rc = sqlite3_blob_read(blob.b, buffer.data(), static_cast<int>(n), static_cast<int>(done));
        if (rc != SQLITE_OK) raiseSqliteError(h, rc, context);
        sink(std::string_view(buffer.data(), n));
        done += n;
    }
    return true;
}

}  // namespace zv
