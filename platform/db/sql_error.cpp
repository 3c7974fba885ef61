#include "platform/db/sql_error.h"

#include <sqlite3.h>

#include "platform/rtl/exceptions.h"

namespace zv {

void raiseSqliteError(sqlite3* db, int rc, const std::string& context) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty()) msg = context + ": " + msg;
    throw EDatabaseError(msg);
}

}  // namespace zv
