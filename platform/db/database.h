#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/sql_error.h"
#include "platform/db/sql_strings.h"

struct sqlite3;

namespace zv {

class TDataSet;

// A connection named by its alias ("Data_Base"). It either adopts a connection handle opened by
// someone else (the host), or logs in by itself with its parameter list when first needed.
// Outside StartTransaction every statement commits on its own.
class TDatabase {
  public:
    TDatabase();
    explicit TDatabase(std::string databaseName);
    virtual ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    std::string DriverName = "SQLITE";
    std::string SessionName = "Default";
    bool LoginPrompt = false;

    // "NAME=value" lines. For a login of our own: "SERVER NAME" is the database file, "USER NAME"
    // the session's user.
    TSQLStrings& Params() { return params_; }
    const TSQLStrings& Params() const { return params_; }

    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool connected);
    // Logs in with the parameter list (unless a handle is adopted) and runs AfterConnect.
    void Open();
    // Closes the datasets on this alias, then the connection (an adopted handle is only released).
    void Close();
    // Connects the datasets' alias on demand: adopted handle, else a login of our own.
    void ensureConnected();

    sqlite3* Handle() const { return handle_; }
    // Adopts `handle` (connected, no login, no AfterConnect); nullptr releases the adopted one.
    void SetHandle(sqlite3* handle);
    bool handleAdopted() const { return adopted_; }

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();
    // Runs `work` in a transaction of its own, committed when it ends well and rolled back when it
    // throws; inside a transaction already open, the caller's transaction decides.
    void runInTransaction(const std::function<void()>& work);
    // Applies the datasets' cached updates in one transaction and clears their caches; on a
    // failure rolls everything back and leaves the caches as they were.
    void ApplyUpdates(const std::vector<TDataSet*>& dataSets);

    void CloseDataSets();
    void registerDataSet(TDataSet* dataSet);
    void unregisterDataSet(TDataSet* dataSet);

    // Runs one statement (no rows expected) through the translator; parameters by position.
    void execute(const std::string& sql);

    std::function<void(TDatabase&)> BeforeConnect;
    std::function<void(TDatabase&)> AfterConnect;
    std::function<void(TDatabase&)> BeforeDisconnect;
    std::function<void(TDatabase&)> AfterDisconnect;

    // The database registered under `alias`, or nullptr.
    static TDatabase* find(const std::string& alias);
    // As find, but raises EDatabaseError when the alias is unknown.
    static TDatabase& byAlias(const std::string& alias);

  private:
    std::string databaseName_;
    TSQLStrings params_;
    sqlite3* handle_ = nullptr;
    bool adopted_ = false;
    bool connecting_ = false;
    std::vector<TDataSet*> dataSets_;
};

}  // namespace zv
