#pragma once

namespace zv {

class TDatabase;

// What a database asks of the datasets that run on its connection.
class DatabaseClient {
  public:
    // The database is destroyed while the dataset still names it.
    virtual void databaseGone(TDatabase* database) = 0;
    // Drops the statements prepared on the connection, which is closing.
    virtual void UnPrepare() = 0;
    // Writes the cached changes; a failure leaves them pending.
    virtual void ApplyUpdates() = 0;
    // Forgets the cache once the database's transaction committed.
    virtual void CommitUpdates() = 0;
    // The transaction that held ApplyUpdates' writes was rolled back.
    virtual void applyRolledBack() = 0;

  protected:
    ~DatabaseClient() = default;
};

}  // namespace zv
