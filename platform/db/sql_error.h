#pragma once

#include <string>

struct sqlite3;

namespace zv {

// Raises EDatabaseError with the connection's own message.
[[noreturn]] void raiseSqliteError(sqlite3* db, int rc, const std::string& context = {});

}  // namespace zv
