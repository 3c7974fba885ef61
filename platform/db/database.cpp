/*
 * Manages one connection, its transactions and the datasets that run on it, and finds connections
 * by alias through a process-wide list. Open logs in from the parameters, while SetHandle takes a
 * connection that someone else opened; adopted_ remembers which, because Close ends only a login
 * of its own. Datasets are reached through DatabaseClient by a dynamic_cast, and those that do not
 * implement it are passed over. Whether a transaction is open is asked of SQLite each time, not
 * kept in a flag here.
 */
#include "platform/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "platform/db/database_client.h"
#include "platform/db/dataset.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/server.h"
#include "platform/db/sql_error.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// A function-local static exists from its first use, so a TDatabase built during another file's
// static initialisation can already register itself.
std::vector<TDatabase*>& databases() {
    static std::vector<TDatabase*> list;
    return list;
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The text is copied into msg before sqlite3_free releases the buffer that sqlite3_exec
        // allocated.
        std::string msg = err ? sqliteMessage(db, err) : std::string(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

}  // namespace

TDatabase::TDatabase() {
    databases().push_back(this);
}

TDatabase::TDatabase(std::string databaseName) : TDatabase() {
    databaseName_ = std::move(databaseName);
}

TDatabase::~TDatabase() {
    // Close runs handlers and closes datasets, which may throw, and an exception leaving a
    // destructor would end the program.
    try {
        Close();
    } catch (...) {
    }
    for (TDataSet* d : dataSets_)
        if (auto* q = dynamic_cast<DatabaseClient*>(d)) q->databaseGone(this);
    auto& list = databases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TDatabase::SetDatabaseName(std::string name) {
    if (Connected()) throw EDatabaseError("Cannot perform this operation on an open database");
    databaseName_ = std::move(name);
}

TDatabase* TDatabase::find(const std::string& alias) {
    // Aliases compare without regard to case; when two databases share one, the first constructed
    // is found.
    for (TDatabase* d : databases())
        if (SameText(d->databaseName_, alias)) return d;
    return nullptr;
}

TDatabase& TDatabase::byAlias(const std::string& alias) {
    if (TDatabase* d = find(alias)) return *d;
    throw EDatabaseError("Unknown database: " + alias);
}

void TDatabase::SetConnected(bool connected) {
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::Open() {
    if (Connected()) return;
    // Stops a BeforeConnect handler that uses this database from starting a second login inside
    // the first.
    if (connecting_) throw EDatabaseError("Database " + databaseName_ + " is connecting");
    connecting_ = true;
    try {
        if (BeforeConnect) BeforeConnect(*this);
        std::string path = params_.Values("SERVER NAME");
        if (path.empty())
            throw EDatabaseError("Database " + databaseName_ + ": no SERVER NAME to connect to");
        std::string user = params_.Values("USER NAME");
        handle_ = openServerConnection(path, user.empty() ? "ZORVA" : user);
        adopted_ = false;
    } catch (...) {
        connecting_ = false;
        throw;
    }
    connecting_ = false;
    // The login has succeeded; a failing after-connect statement leaves the connection open.
    if (AfterConnect) AfterConnect(*this);
}

void TDatabase::Close() {
    if (!Connected()) return;
    // The order matters: datasets close while the handle is still set, then their statements are
    // dropped, and the connection goes last.
    CloseDataSets();
    // Statements die with the connection they were prepared on.
    for (TDataSet* d : std::vector<TDataSet*>(dataSets_))
        if (auto* q = dynamic_cast<DatabaseClient*>(d)) q->UnPrepare();
    if (BeforeDisconnect) BeforeDisconnect(*this);
    sqlite3* h = handle_;
    handle_ = nullptr;
    if (!adopted_) closeServerConnection(h);
    adopted_ = false;
    if (AfterDisconnect) AfterDisconnect(*this);
}

void TDatabase::ensureConnected() {
    if (!Connected()) Open();
}

void TDatabase::SetHandle(sqlite3* handle) {
    if (handle == handle_ && adopted_) return;
    if (Connected()) Close();
    if (!handle) return;
    // Done before handle_ is set: if it throws, the database stays disconnected.
    installServer(handle);
    handle_ = handle;
    adopted_ = true;
}

bool TDatabase::InTransaction() const {
    // SQLite's autocommit is off from BEGIN until COMMIT or ROLLBACK, so a transaction begun
    // directly on the handle counts too.
    return handle_ && !sqlite3_get_autocommit(handle_);
}

void TDatabase::StartTransaction() {
    ensureConnected();
    if (InTransaction()) throw EDatabaseError("A transaction is already active");
    // The write lock is taken at the start, waiting its turn: a transaction that read first
    // could not wait for it later, and would fail at once when another job writes.
    exec(handle_, "BEGIN IMMEDIATE");
}

void TDatabase::Commit() {
    if (!InTransaction()) throw EDatabaseError("No transaction is active");
    exec(handle_, "COMMIT");
}

void TDatabase::Rollback() {
    if (!InTransaction()) throw EDatabaseError("No transaction is active");
    exec(handle_, "ROLLBACK");
}

void TDatabase::runInTransaction(const std::function<void()>& work) {
    const bool own = !InTransaction();
    if (own) StartTransaction();
    try {
        work();
        if (own) Commit();
    } catch (...) {
        // Some errors make SQLite roll back by itself; the second test avoids a ROLLBACK that
        // would fail and hide the first error.
        if (own && InTransaction()) Rollback();
        throw;
    }
}

void TDatabase::ApplyUpdates(const std::vector<TDataSet*>& dataSets) {
    ensureConnected();
    bool own = !InTransaction();
    if (own) StartTransaction();
    try {
        for (TDataSet* d : dataSets)
            if (auto* q = dynamic_cast<DatabaseClient*>(d)) q->ApplyUpdates();
        if (own) Commit();
    } catch (...) {
        if (own && InTransaction()) exec(handle_, "ROLLBACK");
        // Each client hears of the failure, including those whose turn to write had not come.
        for (TDataSet* d : dataSets)
            if (auto* q = dynamic_cast<DatabaseClient*>(d)) q->applyRolledBack();
        throw;
    }
    // Caches are cleared in a second pass, after every dataset has written and any transaction
    // begun here has committed; clearing them earlier would lose changes that a later failure
    // rolls back.
    for (TDataSet* d : dataSets)
        if (auto* q = dynamic_cast<DatabaseClient*>(d)) q->CommitUpdates();
}

void TDatabase::CloseDataSets() {
    // A copy, because closing a dataset may register or unregister datasets and so change
    // dataSets_ during the loop.
    auto list = dataSets_;
    for (TDataSet* d : list) d->Close();
}

void TDatabase::registerDataSet(TDataSet* dataSet) {
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void TDatabase::unregisterDataSet(TDataSet* dataSet) {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

}  // namespace zv
