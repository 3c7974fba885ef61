#include "remittance/query_row.h"

#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "remittance/field_filling.h"

namespace zv::remessa {

CellValue cellOf(const TField& field) {
    if (field.IsNull()) return {};
    switch (field.DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftBoolean:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return CellValue::number(field.AsFloat());
        case ftDate:
        case ftDateTime: {
            int y = 0, m = 0, d = 0;
            DecodeDate(field.AsDateTime(), y, m, d);
            return CellValue::date({y, m, d});
        }
        default:
            return CellValue::text(field.AsString());
    }
}

QueryRow::QueryRow(TDataSet& dataSet) : dataSet_(dataSet) {
    for (int i = 0; i < dataSet_.FieldCount(); ++i)
        index_.emplace(upperAscii(dataSet_.Fields(i).FieldName()), i);
}

QueryRow::~QueryRow() = default;

int QueryRow::indexOf(std::string_view column) const {
    auto it = index_.find(column);  // callers mostly name columns in upper case already
    if (it == index_.end()) it = index_.find(upperAscii(column));
    return it == index_.end() ? -1 : it->second;
}

CellValue QueryRow::value(std::string_view column) const {
    const int i = indexOf(column);
    if (i < 0) throw MissingColumn(std::string(column));
    return cellOf(dataSet_.Fields(i));
}

bool QueryRow::hasColumn(std::string_view column) const { return indexOf(column) >= 0; }

}  // namespace zv::remessa
