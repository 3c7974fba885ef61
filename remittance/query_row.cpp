#include "remittance/query_row.h"

#include "platform/db/field.h"
#include "platform/rtl/strutils.h"

namespace zv::remessa {

CellValue cellOf(const TField& field) {
    if (field.DataType() == ftBoolean && !field.IsNull())
        return CellValue::number(std::int64_t{field.AsBoolean() ? 1 : 0});
    return CellValue(field.Value());
}

QueryRow::QueryRow(TDataSet& dataSet) : dataSet_(dataSet) {
    for (int i = 0; i < dataSet_.FieldCount(); ++i)
        index_.emplace(UpperCase(dataSet_.Fields(i).FieldName()), i);
}

QueryRow::~QueryRow() = default;

int QueryRow::indexOf(std::string_view column) const {
    auto it = index_.find(column);  // callers mostly name columns in upper case already
    if (it == index_.end()) it = index_.find(UpperCase(column));
    return it == index_.end() ? -1 : it->second;
}

CellValue QueryRow::value(std::string_view column) const {
    const int i = indexOf(column);
    if (i < 0) throw MissingColumn(std::string(column));
    return cellOf(dataSet_.Fields(i));
}

bool QueryRow::hasColumn(std::string_view column) const {
    return indexOf(column) >= 0;
}

}  // namespace zv::remessa
