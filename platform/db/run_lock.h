#pragma once
// A named lock of a database file shared by every process that opens it: a run that must not
// interleave with another of its kind (a print job and its "being printed" records) holds it for
// its whole length. It is a lock on a byte of the database file far past anything SQLite locks,
// so it leaves no file behind, and the operating system drops it when its process ends, however
// it ends, so a killed run never blocks the next one. Within one process the lock nests: the host
// and the library it loaded may both take it.

#include <memory>
#include <string>

struct sqlite3;

namespace zv {

class DatabaseRunLock {
  public:
    // The lock `name` of the database behind `db`, or nullptr when another process holds it.
    // An in-memory database has no file and no other process: its lock is always granted.
    static std::unique_ptr<DatabaseRunLock> tryAcquire(sqlite3* db, const std::string& name);
    ~DatabaseRunLock();
    DatabaseRunLock(const DatabaseRunLock&) = delete;
    DatabaseRunLock& operator=(const DatabaseRunLock&) = delete;

  private:
    explicit DatabaseRunLock(std::string key) : key_(std::move(key)) {}
    std::string key_;
};

}  // namespace zv
