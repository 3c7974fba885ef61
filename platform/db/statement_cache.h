#pragma once
// Prepared statements kept per connection for the server's own routines, which run the same few
// statements once for every row of a query. A statement is reset and its bindings cleared when
// handed back; the cache of a connection goes when closeServerConnection closes it.

#include <sqlite3.h>

namespace zv {

class CachedStatement {
  public:
    // Raises EDatabaseError with the engine's message when the text does not prepare. A
    // statement still in use further up the stack (a routine calling itself) gets its own copy.
    CachedStatement(sqlite3* db, const char* sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;  // the cache's flag; null for a copy of its own
};

// Finalizes every statement the cache holds for the connection.
void finalizeCachedStatements(sqlite3* db);

}  // namespace zv
