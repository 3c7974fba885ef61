#include "platform/db/sql_error.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

// SQLite does not always keep the errno of a failed write: a file of the database at the
// process's file-size limit (ulimit -f) tells why.
bool nearSizeLimit(sqlite3* db) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const char* file = sqlite3_db_filename(db, "main");
    if (file == nullptr || *file == '\0') return false;
    for (const std::string& path : {std::string(file), std::string(file) + "-wal"}) {
        struct stat st {};
        // Within 64 KB of the limit: the write that failed was one that would pass it.
        if (::stat(path.c_str(), &st) == 0 &&
            static_cast<rlim_t>(st.st_size) + 65536 + 24 > limit.rlim_cur)
            return true;
    }
    return false;
}

}  // namespace

std::string sqliteMessage(sqlite3* db, const char* text) {
    std::string msg = text ? text : sqlite3_errmsg(db);
    if (db == nullptr) return msg;
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const int system = sqlite3_system_errno(db);
    // A failure inside a server routine reaches the statement as its text alone.
    const bool fileFailed = code == SQLITE_IOERR || code == SQLITE_FULL ||
                            code == SQLITE_CANTOPEN ||
                            msg.find("disk I/O error") != std::string::npos ||
                            msg.find("disk is full") != std::string::npos;
    if (fileFailed && (system != 0 || nearSizeLimit(db))) {
        const std::string why = std::strerror(system != 0 ? system : EFBIG);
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
