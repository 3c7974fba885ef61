#pragma once
// Column values of the rows a remittance writer reads: the batch, the paying account, its lots
// and its items. A CellValue is a view of the platform's Variant, or of a text where the row
// holds it; the run reads rows through RowView so that the writers do not depend on how the host
// delivers its query rows.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace zv::remessa {

class CellValue {
  public:
    enum class Kind { Null, Text, Number, Date };

    CellValue() = default;
    explicit CellValue(Variant v) : value_(std::move(v)) {}
    static CellValue text(std::string s) { return CellValue(Variant(std::move(s))); }
    // A floating column's value, as the database engine hands it over.
    static CellValue number(double v) { return CellValue(Variant(v)); }
    static CellValue number(std::int64_t v) {
        return CellValue(Variant(static_cast<long long>(v)));
    }
    static CellValue number(Currency v) { return CellValue(Variant(v)); }
    static CellValue date(TDateTime d) { return CellValue(Variant(d)); }
    // A text read where the row holds it, not copied: the value is valid only while the row
    // stays where it is (a query's current row until it moves). Kept longer, take text().
    static CellValue textView(std::string_view s) {
        CellValue c;
        c.view_ = s;
        c.viewed_ = true;
        return c;
    }

    // Of a text view, made when first asked for.
    const Variant& variant() const {
        if (viewed_ && value_.isEmpty()) value_ = Variant(view_);
        return value_;
    }
    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }

    // The value as the host's field would give it as text: integers without a decimal part,
    // dates as dd/mm/yyyy, null as an empty text.
    std::string asText() const;
    // The exact decimal of a number, or of a text holding one ("." or ","); null and empty text
    // are 0; anything else throws ConversionError.
    detail::Decimal asDecimal() const;
    // Amount in whole cents, rounded once from the exact value, half away from zero.
    std::int64_t asCents() const;
    // Whole number (rounded half away from zero).
    std::int64_t asInteger() const;
    // A date column or a text "YYYY-MM-DD[ HH:MM:SS]" / "dd/mm/yyyy", without its time;
    // nullopt for null or empty.
    std::optional<TDateTime> asDate() const;

  private:
    // The text, of a value seen where its row holds it, or of a text variant.
    std::string_view textOf() const { return viewed_ ? view_ : value_.textView(); }

    mutable Variant value_;
    std::string_view view_;
    bool viewed_ = false;
};

// A value that does not convert to the kind a rule needs.
class ConversionError : public EConvertError {
  public:
    using EConvertError::EConvertError;
    ~ConversionError() override;
};

// Read access to one row by column name (names compare without regard to case).
class RowView {
  public:
    virtual ~RowView();
    // Throws MissingColumn when the row has no such column.
    virtual CellValue value(std::string_view column) const = 0;
    virtual bool hasColumn(std::string_view column) const = 0;
};

class MissingColumn : public EDatabaseError {
  public:
    explicit MissingColumn(const std::string& column);
    ~MissingColumn() override;
};

// A row held in memory: fixtures, and rows copied out of a query.
class MapRow : public RowView {
  public:
    MapRow() = default;
    MapRow(std::initializer_list<std::pair<std::string, CellValue>> cells);
    ~MapRow() override;

    MapRow& set(std::string_view column, CellValue v);
    CellValue value(std::string_view column) const override;
    bool hasColumn(std::string_view column) const override;

  private:
    const CellValue* find(std::string_view column) const;
    std::vector<std::pair<std::string, CellValue>> cells_;  // names upper-cased
};

// Shorthands for fixtures and for rows built in code.
inline CellValue T(std::string s) {
    return CellValue::text(std::move(s));
}
inline CellValue N(double v) {
    return CellValue::number(v);
}
inline CellValue N(int v) {
    return CellValue::number(static_cast<std::int64_t>(v));
}
inline CellValue N(long long v) {
    return CellValue::number(static_cast<std::int64_t>(v));
}
inline CellValue D(int y, int m, int d) {
    return CellValue::date(EncodeDate(y, m, d));
}

}  // namespace zv::remessa
