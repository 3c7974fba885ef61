#pragma once
// A query's current row seen as a RowView: field values by name, with the name lookup done once
// per opening of the query.

#include <array>
#include <cstdint>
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
    // -1 when the query has no such column. A name asked for again from the same text (a
    // writer's column names are literals) is found without hashing it.
    int indexOf(std::string_view column) const {
        Seen& s = seen_[slotOf(column.data())];
        if (s.at == column.data() && std::string_view(s.name) == column) return s.index;
        return remember(s, column);
    }
    bool boolean(int index) const { return boolean_[static_cast<size_t>(index)]; }
    int count() const { return static_cast<int>(boolean_.size()); }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A column name as it was asked for, where its text was, and the column it names.
    struct Seen {
        const char* at = nullptr;
        std::string name;
        int index = -1;
    };
    static constexpr size_t kSeen = 128;
    static size_t slotOf(const char* at) {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ULL) >>
                                   57);
    }
    int lookUp(std::string_view column) const;
    int remember(Seen& s, std::string_view column) const;

    std::unordered_map<std::string, int, Hash, std::equal_to<>> index_;
    std::vector<bool> boolean_;
    mutable std::array<Seen, kSeen> seen_;
};

class QueryRow : public RowView {
  public:
    // The dataset must be open; its fields stay as they are while the view is used. A text value
    // is seen where the row holds it: valid while the dataset stays on the row.
    explicit QueryRow(TDataSet& dataSet);
    ~QueryRow() override;

    CellValue value(std::string_view column) const override;
    bool hasColumn(std::string_view column) const override;

  private:
    TDataSet& dataSet_;
    ColumnIndex columns_;
};

// The field's value in the kind its declared type gives; a text is seen where the row holds it,
// valid while the dataset stays on the row.
CellValue cellOf(const TField& field);
// The same for a field value read before (`boolean`: of a Boolean field).
CellValue cellOf(const Variant& value, bool boolean);

}  // namespace zv::remessa
