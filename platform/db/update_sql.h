#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/sql_strings.h"

namespace zv {

class TQuery;

// The refusal of a save whose row another user changed or deleted since it was read.
extern const char* const kRegistroAlheio;

// Whether the last write through an update object was refused so (kRegistroAlheio), with nothing
// stored since; it is cleared by the call. A job that ends so has stored nothing of that save.
bool takeOvertakenWrite();

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// What "UPDATE t [a] SET c = e, ... WHERE k" writes: the table as written (with its alias), its
// name in capitals, the columns it sets from values of the record and the condition of its rows. An
// empty table for a statement of another shape.
struct RowWrite {
    std::string table;
    std::string tableName;
    std::vector<std::string> columns;
    std::string condition;
};
RowWrite rowWritten(const std::string& updateSql);

// The statements that write a query's changed records: ":FIELD" takes the record's new value,
// ":OLD_FIELD" the value as it was read. An empty statement writes nothing.
class TUpdateSQL {
  public:
    TUpdateSQL() = default;
    virtual ~TUpdateSQL();

    std::string Name;

    TSQLStrings& ModifySQL() { return modifySql_; }
    TSQLStrings& InsertSQL() { return insertSql_; }
    TSQLStrings& DeleteSQL() { return deleteSql_; }
    TSQLStrings& SQL(TUpdateKind kind);

    // The query this object writes for (set by TQuery::SetUpdateObject).
    TQuery* DataSet() const { return dataSet_; }
    void SetDataSet(TQuery* query) { dataSet_ = query; }

    // Runs the statement of `kind` for the query's current record.
    void Apply(TUpdateKind kind);
    // Runs the statement of `kind` with the values of a record of `dataSet`. A change or delete
    // of a record read from the database is refused (kRegistroAlheio) when its row is gone or no
    // longer holds, in a column the change statement writes, what `asStored` (when given, else
    // `oldValues`) says it held. `storedNow` takes the row as the statement left it, in those
    // columns (empty when it cannot tell).
    void applyValues(TUpdateKind kind, TDataSet& dataSet, std::span<const Variant> values,
                     std::span<const Variant> oldValues, std::span<const Variant> asStored = {},
                     std::vector<Variant>* storedNow = nullptr);

  private:
    TSQLStrings modifySql_;
    TSQLStrings insertSql_;
    TSQLStrings deleteSql_;
    TQuery* dataSet_ = nullptr;
};

}  // namespace zv
