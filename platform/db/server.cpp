#include "platform/db/server.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/db/server_internal.h"
#include "platform/db/sql_error.h"
#include "platform/db/statement_cache.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace server_detail {

std::mutex registryMutex;

std::map<std::string, ServerRoutine>& routines() {
    static std::map<std::string, ServerRoutine> map;
    return map;
}

std::map<std::string, std::string>& roles() {
    static std::map<std::string, std::string> map;
    return map;
}

std::map<sqlite3*, ServerSession*>& sessions() {
    static std::map<sqlite3*, ServerSession*> map;
    return map;
}

}  // namespace server_detail

using namespace server_detail;

namespace {

Clock& serverClock() {
    static Clock clock;
    return clock;
}

std::once_flag builtinsOnce;

}  // namespace

void setServerClock(Clock clock) {
    std::lock_guard lock(registryMutex);
    serverClock() = std::move(clock);
}

TDateTime serverNow() {
    Clock c;
    {
        std::lock_guard lock(registryMutex);
        c = serverClock();
    }
    return c ? c() : Now();
}

void registerServerRoutine(const std::string& name, ServerRoutine routine) {
    std::lock_guard lock(registryMutex);
    routines()[UpperCase(name)] = std::move(routine);
}

bool serverRoutineExists(const std::string& name) {
    std::lock_guard lock(registryMutex);
    return routines().count(UpperCase(name)) > 0;
}

void registerServerRole(const std::string& role, const std::string& password) {
    std::lock_guard lock(registryMutex);
    roles()[UpperCase(role)] = password;
}

void installServer(sqlite3* db) {
    std::call_once(builtinsOnce, registerBuiltins);
    {
        std::lock_guard lock(registryMutex);
        if (sessions().count(db)) return;
    }
    auto* st = new ConnectionState{db, {}, {}};
    // zv_call owns the state: SQLite frees it with the connection.
    if (sqlite3_create_function_v2(db, "zv_call", -1, SQLITE_UTF8, st, fnCall, nullptr, nullptr,
                                   destroyState) != SQLITE_OK) {
        delete st;
        raiseSqliteError(db, SQLITE_ERROR, "installing the server functions");
    }
    {
        std::lock_guard lock(registryMutex);
        sessions()[db] = &st->session;
    }
    registerSqlFunctions(db, st);
    // LIKE tells capitals apart on the server.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

ServerSession& serverSession(sqlite3* db) {
    installServer(db);
    std::lock_guard lock(registryMutex);
    return *sessions().at(db);
}

sqlite3* openServerConnection(const std::string& path, const std::string& user) {
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time: no lock around every call that reads a
    // column.
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        // Why the system refused the file (another user's, no permission) tells the remedy.
        if (const int why = db ? sqlite3_system_errno(db) : 0; why != 0)
            msg += std::string(" (") + std::strerror(why) + ")";
        sqlite3_close(db);
        throw EDatabaseError("Não foi possível abrir o banco de dados \"" + path + "\": " + msg);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Many jobs share the file as clerks share the server: a reader never waits for a writer nor
    // a writer for readers (a file that cannot change its journal keeps the one it has).
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // As on the server, a double-quoted name is always an identifier, never a text literal: a
    // mistyped column must fail, not compare against its own name.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    installServer(db);
    serverSession(db).user = UpperCase(user);
    return db;
}

void closeServerConnection(sqlite3* db) {
    if (!db) return;
    finalizeCachedStatements(db);
    sqlite3_close_v2(db);
}

}  // namespace zv
