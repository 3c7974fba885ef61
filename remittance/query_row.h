#pragma once
// A query's current row seen as a RowView: field values by name, with the name lookup done once
// per opening of the query.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/dataset.h"
#include "remittance/cell_value.h"

namespace zv::remessa {

// The columns of a query as its rows are read by name: the position of each name (upper-cased,
// the first of equal names) and which columns are Boolean.
class ColumnIndex {
  public:
    // The dataset must be open.
    explicit ColumnIndex(const TDataSet& dataSet);
    // -1 when the query has no such column.
    int indexOf(std::string_view column) const;
    bool boolean(int index) const { return boolean_[static_cast<size_t>(index)]; }
    int count() const { return static_cast<int>(boolean_.size()); }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
    std::vector<bool> boolean_;
};

class QueryRow : public RowView {
  public:
    // The dataset must be open; its fields stay as they are while the view is used.
    explicit QueryRow(TDataSet& dataSet);
    ~QueryRow() override;

    CellValue value(std::string_view column) const override;
    bool hasColumn(std::string_view column) const override;

  private:
    TDataSet& dataSet_;
    ColumnIndex columns_;
};

// The field's value in the kind its declared type gives.
CellValue cellOf(const TField& field);
// The same for a field value read before (`boolean`: of a Boolean field).
CellValue cellOf(const Variant& value, bool boolean);

}  // namespace zv::remessa
