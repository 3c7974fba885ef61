/*
 * Turns a dataset's current row into cells asked for by column name. ColumnIndex resolves names to
 * positions when the QueryRow is built, and each read then takes the field at that position from
 * the dataset's present row. Boolean columns become the numbers 1 and 0.
 */
#include "remittance/query_row.h"

#include "platform/db/field.h"
#include "platform/rtl/strutils.h"

namespace zv::remessa {

CellValue cellOf(const Variant& value, bool boolean) {
    if (VarIsClear(value)) return CellValue(Null());
    if (boolean) return CellValue::number(std::int64_t{value.AsBoolean() ? 1 : 0});
    return CellValue(value);
}

namespace {

// The field's value as cellOf(Variant) makes it, its text seen where the row holds it.
CellValue cellSeen(const TField& field, bool boolean) {
    const PackedCell c = field.cell();
    if (c.isClear()) return CellValue(Null());
    // Text is viewed, not copied; Boolean text falls through to be converted.
    if (c.type == varString && !boolean) return CellValue::textView(c.text);
    if (!c.isFixed()) return cellOf(field.Value(), boolean);
    if (boolean) return CellValue::number(std::int64_t{c.fixed().AsBoolean() ? 1 : 0});
    return CellValue(c.fixed());
}

}  // namespace

CellValue cellOf(const TField& field) {
    return cellSeen(field, field.DataType() == ftBoolean);
}

ColumnIndex::ColumnIndex(const TDataSet& dataSet) {
    boolean_.reserve(static_cast<size_t>(dataSet.FieldCount()));
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        // emplace keeps an existing entry, so the first of two equal names wins.
        index_.emplace(UpperCase(dataSet.Fields(i).FieldName()), i);
        boolean_.push_back(dataSet.Fields(i).DataType() == ftBoolean);
    }
}

// Overwrites whatever name held the slot; a collision only costs another lookup. Missing columns
// are remembered too, as -1.
int ColumnIndex::remember(Seen& s, std::string_view column) const {
    s.at = column.data();
    s.name.assign(column);
    s.index = lookUp(column);
    return s.index;
}

int ColumnIndex::lookUp(std::string_view column) const {
    auto it = index_.find(column);  // callers mostly name columns in upper case already
    if (it == index_.end()) it = index_.find(UpperCase(column));
    return it == index_.end() ? -1 : it->second;
}

QueryRow::QueryRow(TDataSet& dataSet) : dataSet_(dataSet), columns_(dataSet) {}

QueryRow::~QueryRow() = default;

CellValue QueryRow::value(std::string_view column) const {
    const int i = columns_.indexOf(column);
    // Throws rather than returning null; hasColumn tells beforehand.
    if (i < 0) throw MissingColumn(std::string(column));
    return cellSeen(dataSet_.Fields(i), columns_.boolean(i));
}

bool QueryRow::hasColumn(std::string_view column) const {
    return columns_.indexOf(column) >= 0;
}

}  // namespace zv::remessa
