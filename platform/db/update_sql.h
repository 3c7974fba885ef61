#pragma once

#include <span>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/sql_strings.h"

namespace zv {

class TQuery;

// The refusal of a save whose row another user changed or deleted since it was read.
extern const char* const kRegistroAlheio;

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// For "UPDATE t SET c = e, ... WHERE k": the count of rows that match k and still hold, in each
// column set from a value of the record, what its expression makes of the value read. Empty for
// a statement of another shape.
std::string rowAsReadQuery(const std::string& updateSql);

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
    // Runs the statement of `kind` with the values of a record of `dataSet`.
    void applyValues(TUpdateKind kind, TDataSet& dataSet, std::span<const Variant> values,
                     std::span<const Variant> oldValues);

  private:
    TSQLStrings modifySql_;
    TSQLStrings insertSql_;
    TSQLStrings deleteSql_;
    TQuery* dataSet_ = nullptr;
};

}  // namespace zv
