#pragma once
// A query's current row seen as a RowView: field values by name, with the name lookup done once
// per opening of the query.

#include <string>
#include <unordered_map>

#include "platform/db/dataset.h"
#include "remittance/cell_value.h"

namespace zv::remessa {

class QueryRow : public RowView {
  public:
    // The dataset must be open; its fields stay as they are while the view is used.
    explicit QueryRow(TDataSet& dataSet);
    ~QueryRow() override;

    CellValue value(std::string_view column) const override;
    bool hasColumn(std::string_view column) const override;

  private:
    int indexOf(std::string_view column) const;
    TDataSet& dataSet_;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;  // upper-cased names
};

// The field's value in the kind its declared type gives.
CellValue cellOf(const TField& field);

}  // namespace zv::remessa
