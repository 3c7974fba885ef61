#pragma once
// One run of a library job as the host does it: the embedded database opened, the connection rows
// left for the library, the library loaded and synchronised, the job's export called, the library
// released by LibExit and unloaded. Unloading takes what the library registered in the platform
// (bank classes, SOAP contracts) back out, so a process may load it again.

#include <memory>
#include <string>

#include "host/job.h"
#include "include/zorvafin/library_api.h"

struct sqlite3;

namespace zv {
class TDatabase;
}

namespace zv::host {

// The alias of the host's own queries (the library's are on "Data_Base").
inline constexpr const char* kHostAlias = "Host_Base";

class HostSession {
  public:
    explicit HostSession(const HostOptions& options);
    // Releases what is still open, in reverse order (LibExit when synchronised, the library, the
    // database).
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Opens the existing database file (a missing one is an error that says how to create it) as
    // the host's login: the session's user, working for the session's company.
    void openDatabase();
    sqlite3* handle() const { return db_; }
    // The host's own connection component over the same handle.
    TDatabase& database();

    // The connection parameters the library reads at DBSync, as rows "*BDE*<name>" of
    // zorva.zorva_session, which on this connection is a table of its own (as zorva.clausula_in
    // is from the opening); rows written before on it are replaced.
    void writeSessionRows();
    void loadLibrary();
    void dbSync();
    // The job export of that name; an unknown name is an error.
    JobExport job(const std::string& exportName) const;
    void libExit();
    // Unmaps the library (after LibExit, when it was synchronised); no export may be used after.
    void unloadLibrary();

    bool libraryLoaded() const { return library_ != nullptr; }
    // DBSync was called and LibExit not yet.
    bool synchronised() const { return synchronised_; }
    const std::string& libraryPath() const { return libraryPathUsed_; }

  private:
    void* symbol(const std::string& name) const;

    const HostOptions& options_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<TDatabase> database_;
    void* library_ = nullptr;
    std::string libraryPathUsed_;
    bool synchronised_ = false;
};

// libzorvafin.so beside the program (or one folder up, as in the build tree).
std::string defaultLibraryPath();

}  // namespace zv::host
