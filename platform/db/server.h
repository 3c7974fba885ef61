#pragma once

#include <string>
#include <string_view>

#include "platform/db/server_session.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"

struct sqlite3;

namespace zv {

// Makes a connection speak for the server: the functions the translated SQL calls (dates, masks,
// sequences, packages) and the session state. Idempotent per connection; the state goes with the
// connection when it closes.
void installServer(sqlite3* db);
// The session of a connection (installing the server first when needed).
ServerSession& serverSession(sqlite3* db);

// How long a statement waits for another job's lock on the file before it fails with "database
// is locked".
inline constexpr int kBusyTimeoutMs = 5000;

// Opens (creating when missing) a database file as a server connection for `user`: write-ahead
// log, the busy time-out, references enforced.
sqlite3* openServerConnection(const std::string& path, const std::string& user = "ZORVA");
void closeServerConnection(sqlite3* db);

// Packages, procedures and functions by their full name ("ZORVA.PKG_ZORVA.GET_EMPRESA"), any
// case. Returning Null from a procedure is fine.
void registerServerRoutine(const std::string& name, ServerRoutine routine);
bool serverRoutineExists(const std::string& name);

// A role the server knows, with its password; SET ROLE checks it.
void registerServerRole(const std::string& role, const std::string& password);

// The server's clock (SYSDATE); defaults to the process clock.
void setServerClock(Clock clock);
TDateTime serverNow();

// Date-time values are stored as isoDateTime (platform/rtl) writes them. Reads "YYYY-MM-DD",
// "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS[.fff]" (or 'T' for the blank).
bool parseIsoDateTime(std::string_view text, TDateTime& value);

}  // namespace zv
