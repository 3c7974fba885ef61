#include "platform/db/sql_error.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/rtl/exceptions.h"

namespace zv {

std::string sqliteMessage(sqlite3* db, const char* text) {
    std::string msg = text ? text : sqlite3_errmsg(db);
    if (db == nullptr) return msg;
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const int system = sqlite3_system_errno(db);
    if ((code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN) && system != 0) {
        const std::string why = std::strerror(system);
        if (msg.find(why) == std::string::npos) msg += " (" + why + ")";
    }
    return msg;
}

void raiseSqliteError(sqlite3* db, int rc, const std::string& context) {
    std::string msg = db ? sqliteMessage(db) : sqlite3_errstr(rc);
    if (!context.empty()) msg = context + ": " + msg;
    throw EDatabaseError(msg);
}

}  // namespace zv
