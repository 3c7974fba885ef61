#pragma once

#include <string>

struct sqlite3;

namespace zv {

// The connection's message for its last failure (or `text`, the message a call gave), with the
// system's own words after it when the disk or the file system failed ("disk I/O error (File too
// large)"), so that the user is told what to mend.
std::string sqliteMessage(sqlite3* db, const char* text = nullptr);

// Raises EDatabaseError with the connection's own message.
[[noreturn]] void raiseSqliteError(sqlite3* db, int rc, const std::string& context = {});

}  // namespace zv
