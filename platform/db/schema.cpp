/*
 * Builds database files from embedded SQL scripts and prepares tables for use by one connection. A
 * script is split into statements, each is translated and run inside a savepoint, and an error
 * undoes the whole script and names the line. loadSchema runs the DDL scripts first and then
 * derives triggers from the tables they made, so that order matters. createDatabase wraps this
 * with opening, closing and clean-up of the file. makeTablePrivate works the other way round: it
 * reads the stored DDL of a table and replays it in the temporary schema.
 */
#include "platform/db/schema.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/server.h"
#include "platform/db/server_payables.h"
#include "platform/db/sql_error.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

// Generated at build time from db/*.sql and db/seeds/*.sql.
const std::vector<SqlFile>& embeddedDdlFiles();
const std::vector<SqlFile>& embeddedSeedFiles();

const std::vector<SqlFile>& ddlFiles() {
    return embeddedDdlFiles();
}
const std::vector<SqlFile>& seedFiles() {
    return embeddedSeedFiles();
}

namespace {

struct ScriptStatement {
    std::string text;
    // Counted from 1: the line of the statement's first character that is neither blank nor
    // comment.
    int line;
};

// Statements end at ';' outside quotes and comments.
std::vector<ScriptStatement> splitScript(const std::string& text) {
    std::vector<ScriptStatement> out;
    std::string cur;
    int line = 1;
    int startLine = 1;
    // True once the current statement has real content. Blanks and comments alone leave it false,
    // so a stray ';' or a trailing comment yields no statement.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stopped on the newline, and the outer ++i will step over it, so it
            // has to be counted and copied here. Keeping it also separates the words on either
            // side of the comment.
            if (i < text.size()) {
                ++line;
                cur += '\n';
            }
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            auto end = text.find("*/", i + 2);
            // A block comment that is never closed runs to the end of the text.
            std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (std::size_t k = i; k < stop; ++k)
                if (text[k] == '\n') ++line;
            i = stop - 1;
            cur += ' ';
            continue;
        }
        if (c == '\'' || c == '"') {
            if (!any) startLine = line;
            any = true;
            std::size_t j = i + 1;
            // A doubled quote needs no special case: 'it''s' is read as two literals side by side,
            // 'it' and 's', and both are copied unchanged. A ';' or "--" inside the quotes is
            // never seen by the outer loop.
            while (j < text.size() && text[j] != c) {
                if (text[j] == '\n') ++line;
                ++j;
            }
            cur.append(text, i, j - i + 1);
            i = j;
            continue;
        }
        if (c == ';') {
            if (any) out.push_back({cur, startLine});
            cur.clear();
            any = false;
            continue;
        }
        if (!any && !std::isspace(static_cast<unsigned char>(c))) {
            any = true;
            startLine = line;
        }
        cur += c;
    }
    // The last statement may lack its ';'.
    if (any && !Trim(cur).empty()) out.push_back({cur, startLine});
    return out;
}

void execRaw(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before its buffer is freed, and freed before the throw, which
        // would otherwise leak it.
        std::string msg = sqliteMessage(db, err);
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

// Steps the statement to its end and finalizes it, so the caller must not use it again. Each row
// becomes one string with its n columns joined by tabs, and NULL reads as empty text.
std::vector<std::string> textColumn(sqlite3_stmt* s, int n) {
    std::vector<std::string> out;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < n; ++c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            row += (c ? "\t" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
        out.push_back(row);
    }
    sqlite3_finalize(s);
    return out;
}

// The width a declared text type gives its column ("VARCHAR2(20)", "CHAR(1)"); 0 for none.
int declaredWidth(const std::string& declared) {
    const std::string d = UpperCase(declared);
    // The test is on a part of the name, so CHAR, VARCHAR2 and NVARCHAR2 all count as text types.
    if (d.find("CHAR") == std::string::npos || d.find("CLOB") != std::string::npos) return 0;
    const auto open = d.find('(');
    if (open == std::string::npos) return 0;
    std::size_t i = open + 1;
    while (i < d.size() && d[i] == ' ') ++i;  // the stored text is spaced: "VARCHAR2 ( 20 )"
    int n = 0;
    for (; i < d.size() && std::isdigit(static_cast<unsigned char>(d[i])); ++i) {
        n = n * 10 + (d[i] - '0');
        // Stopping here keeps the next multiplication by ten within an int; so large a width is
        // treated as none.
        if (n > 1000000) return 0;
    }
    return n;
}

// The server refuses a text longer than its column, whoever writes it: every table with declared
// text widths gets a check before each insert and update, with the server's message.
void installWidthChecks(sqlite3* db) {
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite_%' ORDER BY name",
                           -1, &tables, nullptr) != SQLITE_OK)
        throw EDatabaseError(sqlite3_errmsg(db));
    // The table names are all collected, and their query finalized, before the loop creates the
    // first trigger and so changes the schema being listed.
    for (const std::string& table : textColumn(tables, 1)) {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &info,
                               nullptr) != SQLITE_OK)
            throw EDatabaseError(sqlite3_errmsg(db));
        sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        std::string checks;
        std::string system = table;
        // Only the message uses this form: table A__B is shown as "A"."B", while the trigger
        // itself names the real table.
        if (auto p = system.find("__"); p != std::string::npos) system.replace(p, 2, "\".\"");
        for (const std::string& row : textColumn(info, 2)) {
            const auto tab = row.find('\t');
            const std::string column = row.substr(0, tab);
            const int width = declaredWidth(row.substr(tab + 1));
            if (width <= 0) continue;
            // A NULL value has a NULL length, the comparison is then not true, and the row passes.
            // For a width of 20 the check is length(NEW."C") > 20, so exactly 20 characters are
            // accepted.
            checks += " SELECT RAISE(ABORT, 'ORA-12899: valor muito grande para a coluna \"" +
                      system + "\".\"" + column + "\" (máximo: " + std::to_string(width) +
                      ")') WHERE length(NEW.\"" + column + "\") > " + std::to_string(width) + ";";
        }
        if (checks.empty()) continue;
        // Both events get the same checks. A trigger that already exists under the name is kept as
        // it stands, so running this again does not pick up a changed width.
        for (const char* when : {"INSERT", "UPDATE"}) {
            execRaw(db, "CREATE TRIGGER IF NOT EXISTS \"ZV_LARGURA_" + std::string(when) + "_" +
                            table + "\" BEFORE " + when + " ON \"" + table + "\" BEGIN" + checks +
                            " END");
        }
    }
}

}  // namespace

namespace {

// The scripts run as one: their references are checked when the last one ends.
void runScripts(sqlite3* db, std::initializer_list<const SqlFile*> scripts) {
    installServer(db);
    // A savepoint, unlike BEGIN, also works when the caller already has a transaction open; the
    // scripts then become part of it.
    execRaw(db, "SAVEPOINT zv_script");
    for (const SqlFile* script : scripts) {
        for (const auto& st : splitScript(script->text)) {
            try {
                Translation tr = translateOracle(st.text);
                // One source statement may translate into several, or into none that is Plain;
                // statements of other kinds are passed over without an error.
                for (const auto& s : tr.statements)
                    if (s.kind == TranslatedStatement::Plain) execRaw(db, s.sql);
            } catch (const Exception& e) {
                // ROLLBACK TO undoes the work but leaves the savepoint on the stack, so RELEASE
                // must follow to remove it. Their results are ignored because the error being
                // reported is the first one.
                sqlite3_exec(db, "ROLLBACK TO zv_script", nullptr, nullptr, nullptr);
                sqlite3_exec(db, "RELEASE zv_script", nullptr, nullptr, nullptr);
                throw EDatabaseError(script->name + ", line " + std::to_string(st.line) + ": " +
                                     e.Message());
            }
        }
    }
    execRaw(db, "RELEASE zv_script");
}

}  // namespace

void runScript(sqlite3* db, const std::string& scriptName, const std::string& text) {
    const SqlFile script{scriptName, text};
    runScripts(db, {&script});
}

void loadSchema(sqlite3* db) {
    installServer(db);
    // sequenceStep and takeSequenceNumber work on this table. LAST_VALUE is the number last given
    // out: a row with 9 and an increment of 1 gives 10 next.
    execRaw(db,
            "CREATE TABLE IF NOT EXISTS ZV_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT "
            "NULL,"
            " INCREMENT_BY INTEGER NOT NULL)");
    // Each file is a transaction of its own, so a failure in one leaves the files before it in
    // place.
    for (const auto& f : ddlFiles()) runScript(db, "db/" + f.name, f.text);
    installOcorrenciaTriggers(db);
    // Goes after the DDL because it reads the columns of the tables that exist at this moment; a
    // table created later has no width check.
    installWidthChecks(db);
}

void loadSeed(sqlite3* db, const std::string& name) {
    const SqlFile* seed = nullptr;
    const SqlFile* closing = nullptr;
    // The pointers refer to elements of the embedded list, so the loop has to iterate by
    // reference.
    for (const auto& f : seedFiles()) {
        if (f.name == name + ".sql") seed = &f;
        if (f.name == "titulos_dos_itens.sql") closing = &f;
    }
    if (!seed) throw EDatabaseError("Seed \"" + name + "\" not found");
    const SqlFile named{"db/seeds/" + seed->name, seed->text};
    // A demo seed ends with the titles its batch items pay, which it need not write itself.
    if (closing && name.starts_with("demo")) {
        const SqlFile closed{"db/seeds/" + closing->name, closing->text};
        return runScripts(db, {&named, &closed});
    }
    runScripts(db, {&named});
}

namespace {

// The DDL texts of main's objects of one kind that belong to `table`.
std::vector<std::string> mainDdl(sqlite3* db, const char* type, const std::string& table) {
    sqlite3_stmt* st = nullptr;
    // A table is found by its own name, an index by the table it belongs to. The indexes SQLite
    // makes itself for UNIQUE and PRIMARY KEY have no SQL text and are left out; the copied
    // table's constraints create them anew.
    const char* sql = type[0] == 't'
                          ? "SELECT sql FROM main.sqlite_master WHERE type = ?1 AND name = ?2"
                          : "SELECT sql FROM main.sqlite_master WHERE type = ?1 AND tbl_name = ?2"
                            " AND sql IS NOT NULL";
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) raiseSqliteError(db, rc, table);
    sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> texts;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(st, 0))
            texts.emplace_back(reinterpret_cast<const char*>(t));
    sqlite3_finalize(st);
    // The loop ends on any code but SQLITE_ROW, and only SQLITE_DONE means that every row was
    // read.
    if (rc != SQLITE_DONE) raiseSqliteError(db, rc, table);
    return texts;
}

}  // namespace

// Copies structure only, neither rows nor triggers. The lookup is confined to main, so a temporary
// copy made earlier is never taken for the original.
void makeTablePrivate(sqlite3* db, const std::string& schema, const std::string& table) {
    const std::string name = mappedTableName(schema, table);
    const std::string shown = LowerCase(schema + "." + table);
    std::vector<std::string> tables = mainDdl(db, "table", name);
    if (tables.empty())
        throw EDatabaseError("falta a tabela " + shown +
                             " no banco de dados: crie o banco de novo com: zorvafin-host init");
    std::vector<std::string> ddl{tables.front()};
    const std::string create = "CREATE TABLE ";
    // The stored text must begin with exactly this prefix for the replacement below to hold.
    // Another form, such as CREATE VIRTUAL TABLE, is refused with its text in the message.
    if (!ddl.front().starts_with(create)) throw EDatabaseError(shown + ": " + ddl.front());
    ddl.front().replace(0, create.size(), "CREATE TEMP TABLE IF NOT EXISTS ");
    for (std::string index : mainDdl(db, "index", name)) {
        // "CREATE [UNIQUE] INDEX name ON ..." made in the temporary schema, on the copy.
        const std::size_t at = index.find("INDEX ");
        // For example "CREATE UNIQUE INDEX X ON T (A)" becomes "CREATE UNIQUE INDEX IF NOT EXISTS
        // temp.X ON T (A)". The prefix puts the index in the temporary schema, where T means the
        // copy.
        if (at == std::string::npos) continue;
        std::string rest = index.substr(at + 6);
        if (rest.starts_with("IF NOT EXISTS ")) rest.erase(0, 14);
        index = index.substr(0, at + 6) + "IF NOT EXISTS temp." + rest;
        ddl.push_back(std::move(index));
    }
    // The table comes first in the list, since its indexes need it. With IF NOT EXISTS in each
    // statement a second call changes nothing.
    for (const std::string& text : ddl) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err);
        const std::string why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        if (rc != SQLITE_OK) throw EDatabaseError(shown + ": " + why);
    }
}

void createDatabase(const std::string& path) {
    // Checked before opening, because opening creates a missing file and the failure path below
    // deletes it: an existing database must never get that far.
    if (std::filesystem::exists(path))
        throw EDatabaseError("Database file \"" + path + "\" already exists");
    sqlite3* db = openServerConnection(path);
    try {
        loadSchema(db);
    } catch (...) {
        // The connection is closed before the file is removed, and the error_code form of remove
        // keeps a failed removal from replacing the exception being rethrown.
        closeServerConnection(db);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
    closeServerConnection(db);
}

}  // namespace zv
