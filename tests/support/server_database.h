#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server.h"

namespace zv::test {

// An in-memory server connection adopted as "Data_Base", with the raw SQLite statements of
// `setup` run on it first (the tables and rows a test needs).
class ServerDatabase {
  public:
    explicit ServerDatabase(const std::string& setup = {}) {
        handle = openServerConnection(":memory:", "TESTE");
        try {
            if (!setup.empty()) run(setup);
        } catch (...) {
            closeServerConnection(handle);
            throw;
        }
        database.SetHandle(handle);
    }
    ~ServerDatabase() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Runs raw SQLite statements (fixtures), bypassing the translator.
    void run(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error("fixture: " + msg);
        }
    }

    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
};

}  // namespace zv::test
