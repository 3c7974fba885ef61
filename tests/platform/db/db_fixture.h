#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server.h"

namespace zv::test {

// An in-memory server connection adopted as "Data_Base", with the statements of `setup` run on it.
class MemoryDatabase {
  public:
    explicit MemoryDatabase(const std::string& setup = {}) {
        handle = openServerConnection(":memory:", "TESTE");
        sqlite3_exec(handle,
                     "CREATE TABLE ZV_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
                     " INCREMENT_BY INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr);
        if (!setup.empty()) run(setup);
        database.SetHandle(handle);
    }
    ~MemoryDatabase() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
    }

    // Runs raw SQLite statements (fixtures), bypassing the translator.
    void run(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error("fixture: " + msg);
        }
    }

    // The first column of the first row of a raw SQLite query, as text ("NULL" for null).
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(handle));
        std::string out = "NULL";
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }

    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
};

}  // namespace zv::test
