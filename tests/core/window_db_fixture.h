#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server.h"

namespace zv::test {

// An in-memory server connection adopted as "Data_Base", with the raw SQLite statements of
// `setup` run on it first (the tables and rows a window test needs).
class WindowDatabase {
public:
    explicit WindowDatabase(const std::string& setup = {}) {
        handle = openServerConnection(":memory:", "TESTE");
        if (!setup.empty()) run(setup);
        database.SetHandle(handle);
    }
    ~WindowDatabase() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    WindowDatabase(const WindowDatabase&) = delete;
    WindowDatabase& operator=(const WindowDatabase&) = delete;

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
