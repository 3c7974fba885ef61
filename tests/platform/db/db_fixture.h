#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "tests/support/server_database.h"

namespace zv::test {

// A server database that also holds the sequence table the generators count in.
class MemoryDatabase : public ServerDatabase {
  public:
    explicit MemoryDatabase(const std::string& setup = {})
        : ServerDatabase(
              "CREATE TABLE ZV_SEQUENCE (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL,"
              " INCREMENT_BY INTEGER NOT NULL);" +
              setup) {}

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
};

}  // namespace zv::test
