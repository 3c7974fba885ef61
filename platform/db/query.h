#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/database_client.h"
#include "platform/db/dataset.h"
#include "platform/db/param.h"
#include "platform/db/sql_strings.h"

struct sqlite3_stmt;

namespace zv {

class TDatabase;
class TUpdateSQL;
struct Translation;

// A statement in the server's dialect on the alias in DatabaseName ("Data_Base" by default).
// Setting the SQL closes the query and rebuilds its parameters; parameters of the same name that
// remain keep their value and type.
class TQuery : public TDataSet, public DatabaseClient {
  public:
    TQuery();
    explicit TQuery(const std::string& databaseName);
    ~TQuery() override;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    TDatabase& Database() const;

    TSQLStrings& SQL() { return sql_; }
    const TSQLStrings& SQL() const { return sql_; }
    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    int ParamCount() const { return params_.Count(); }
    TParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }

    void Prepare();
    void UnPrepare() override;
    bool Prepared() const { return static_cast<bool>(prepared_); }
    // Runs the statement (or block) without opening a cursor.
    void ExecSQL();
    // Rows changed by the last ExecSQL.
    int RowsAffected() const { return rowsAffected_; }

    // Edits stay in memory until ApplyUpdates.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool cached);
    // Writes posts and deletes through this object; without it the query is read-only.
    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* updateSql);
    bool UpdatesPending() const;
    // Writes the cached changes in one transaction (a savepoint inside the caller's); a failing
    // row undoes them all and leaves the cache as it was.
    void ApplyUpdates() override;
    // Forgets the cache after ApplyUpdates; the records keep their new values.
    void CommitUpdates() override;
    // Returns every record to what was read.
    void CancelUpdates();
    // The transaction that held ApplyUpdates' writes was rolled back: they are pending again.
    void applyRolledBack() override {
        applied_ = false;
        storing_.clear();
    }

    // Set before Open: the query holds only its current row, for long forward walks. First on
    // an open unidirectional query runs the statement again from the start with the parameter
    // values it was opened with; RecordCount counts only the rows read so far.
    bool UniDirectional() const { return IsUniDirectional(); }
    void SetUniDirectional(bool uniDirectional) { setUniDirectional(uniDirectional); }

    // Set before Open, the name of a field whose value tells the rows apart: the rows are read
    // keys first. Opening reads only the keys, in the statement's order and filter, and a
    // record's whole row is read, with those around it, when something first reads the record;
    // a record whose key gives no row by then reads null in every field. RecordCount counts the
    // keys. A unidirectional query reads whole rows.
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(std::string field) { keyField_ = std::move(field); }

    bool CanModify() const override;
    // The table column result column `index` shows, as "SCHEMA.TABLE.COLUMN" in capitals; empty
    // when it shows no column of a table (an expression, a sum).
    std::string fieldOrigin(int index) const;
    // Called by a database that is destroyed while this query still names it.
    void databaseGone(TDatabase* database) override;

  protected:
    void doOpen() override;
    void doClose() override;
    bool fetchRow(PackedValues& row) override;
    void doPost(Record& record, bool inserted) override;
    bool doDelete(Record& record) override;
    void checkCanModify() const override;
    bool restartRows() override;
    void fetchKeyedRows(std::span<const std::span<const std::byte>> keys,
                        std::vector<PackedValues>& rows) override;
    void storedValueSet(std::uint64_t id, std::size_t index, const Variant& value) override;

  private:
    struct Statement;
    void sqlChanged();
    void bindAll(sqlite3_stmt* stmt);
    // Keys first: makes the statements of the keys and of their rows for column `key`; false
    // when the statement cannot be read so.
    bool keyStatements(int key);
    // Steps the first key and its row, which it returns (null when there is none).
    sqlite3_stmt* firstKeyedRow();
    void applyRecord(const Record& record, TUpdateStatus status);
    // The row of record `id` as this query last stored it; empty when it was read and not
    // written since (its values as read tell then).
    std::span<const Variant> asStored(std::uint64_t id) const;

    std::string databaseName_ = "Data_Base";
    TSQLStrings sql_;
    TParams params_;
    std::vector<std::string> paramNames_;
    std::string translatedText_;
    std::shared_ptr<const Translation> translation_;
    std::unique_ptr<Statement> prepared_;
    std::vector<TFieldType> columnKinds_;
    // Each result column's table column as the server names it ("ZORVA_FIN"."T"."C"); empty
    // when it is no column of a table.
    std::vector<std::string> columnOrigins_;
    TDatabase* openOn_ = nullptr;
    int rowsAffected_ = 0;
    bool cachedUpdates_ = false;
    // ApplyUpdates has written the cache; CommitUpdates forgets it.
    bool applied_ = false;
    TUpdateSQL* updateObject_ = nullptr;
    std::string keyField_;
    // By record id, the rows this query wrote as the database then held them, in the columns a
    // change writes: apart from the records' values, which a window may have set otherwise.
    std::unordered_map<std::uint64_t, std::vector<Variant>> stored_;
    // Those of ApplyUpdates, taken by CommitUpdates (an empty one forgets the record's).
    std::unordered_map<std::uint64_t, std::vector<Variant>> storing_;
};

}  // namespace zv
