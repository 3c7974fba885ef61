/*
 * Lends out prepared statements from a map keyed by connection and then by SQL text. The
 * constructor takes the entry and raises its flag, preparing it on first use, and the destructor
 * resets the statement and lowers the flag. If the entry is already lent, the caller gets a
 * private statement that is finalized at the end. One mutex guards the maps and the flags for all
 * connections.
 */
#include "platform/db/statement_cache.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/db/sql_error.h"
#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

struct Entry {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};

std::mutex cacheMutex;

// Entries are held by pointer so that a flag's address survives later insertions.
// Texts are found without copying them: a routine asks for its statements once a row.
using Entries = std::map<std::string, std::unique_ptr<Entry>, std::less<>>;

// Callers must hold cacheMutex while they use the returned map.
std::map<sqlite3*, Entries>& caches() {
    static std::map<sqlite3*, Entries> map;
    return map;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        throw EDatabaseError(sqliteMessage(db));
    }
    return s;
}

}  // namespace

CachedStatement::CachedStatement(sqlite3* db, const char* sql) {
    std::lock_guard lock(cacheMutex);
    Entries& entries = caches()[db];
    auto it = entries.find(std::string_view(sql));
    if (it == entries.end()) {
        auto fresh = std::make_unique<Entry>();
        // If this throws, nothing has been inserted yet, so no entry is left without a statement.
        fresh->stmt = prepare(db, sql);
        it = entries.emplace(sql, std::move(fresh)).first;
    }
    std::unique_ptr<Entry>& e = it->second;
    if (e->inUse) {
        stmt_ = prepare(db, sql);
        return;
    }
    e->inUse = true;
    stmt_ = e->stmt;
    inUse_ = &e->inUse;
}

CachedStatement::~CachedStatement() {
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // Reset and cleared while the flag is still up, so the next borrower cannot receive it with
    // old bindings or halfway through its rows.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    std::lock_guard lock(cacheMutex);
    *inUse_ = false;
}

// Call it before the connection closes and once no CachedStatement on it is alive, since those
// point into the entries erased here. The key is only an address, which a later connection may be
// given again.
void finalizeCachedStatements(sqlite3* db) {
    std::lock_guard lock(cacheMutex);
    auto it = caches().find(db);
    if (it == caches().end()) return;
    for (auto& [sql, e] : it->second) sqlite3_finalize(e->stmt);
    caches().erase(it);
}

}  // namespace zv
