#include "platform/db/schema.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/server.h"
#include "platform/db/server_payables.h"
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
    int line;
};

// Statements end at ';' outside quotes and comments.
std::vector<ScriptStatement> splitScript(const std::string& text) {
    std::vector<ScriptStatement> out;
    std::string cur;
    int line = 1;
    int startLine = 1;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            if (i < text.size()) {
                ++line;
                cur += '\n';
            }
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            auto end = text.find("*/", i + 2);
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
    if (any && !Trim(cur).empty()) out.push_back({cur, startLine});
    return out;
}

void execRaw(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

}  // namespace

void runScript(sqlite3* db, const std::string& scriptName, const std::string& text) {
    installServer(db);
    execRaw(db, "SAVEPOINT zv_script");
    for (const auto& st : splitScript(text)) {
        try {
            Translation tr = translateOracle(st.text);
            for (const auto& s : tr.statements)
                if (s.kind == TranslatedStatement::Plain) execRaw(db, s.sql);
        } catch (const Exception& e) {
            sqlite3_exec(db, "ROLLBACK TO zv_script", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE zv_script", nullptr, nullptr, nullptr);
            throw EDatabaseError(scriptName + ", line " + std::to_string(st.line) + ": " +
                                 e.Message());
        }
    }
    execRaw(db, "RELEASE zv_script");
}

void loadSchema(sqlite3* db) {
    installServer(db);
    execRaw(db,
            "CREATE TABLE IF NOT EXISTS ZV_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT "
            "NULL,"
            " INCREMENT_BY INTEGER NOT NULL)");
    for (const auto& f : ddlFiles()) runScript(db, "db/" + f.name, f.text);
    installOcorrenciaTriggers(db);
}

void loadSeed(sqlite3* db, const std::string& name) {
    for (const auto& f : seedFiles())
        if (f.name == name + ".sql") return runScript(db, "db/seeds/" + f.name, f.text);
    throw EDatabaseError("Seed \"" + name + "\" not found");
}

void createDatabase(const std::string& path) {
    if (std::filesystem::exists(path))
        throw EDatabaseError("Database file \"" + path + "\" already exists");
    sqlite3* db = openServerConnection(path);
    try {
        loadSchema(db);
    } catch (...) {
        closeServerConnection(db);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        throw;
    }
    closeServerConnection(db);
}

}  // namespace zv
