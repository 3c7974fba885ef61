#pragma once
// Column values of the rows a remittance writer reads: the batch, the paying account, its lots
// and its items. The run reads them through RowView so that the writers do not depend on how the
// host delivers its query rows.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::remessa {

// A calendar day; dates in the file carry no time.
struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
    friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

// Days since 1970-01-01 and back.
int64_t daysFromCivil(const CivilDate& d);
CivilDate civilFromDays(int64_t days);

class CellValue {
public:
    enum class Kind { Null, Text, Number, Date };

    CellValue() = default;
    static CellValue text(std::string s);
    static CellValue number(double v);
    static CellValue date(CivilDate d);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // The value as the host's field would give it as text: integers without a decimal part,
    // dates as dd/mm/yyyy, null as an empty text.
    std::string asText() const;
    // A number column, or a text holding one; throws ConversionError otherwise. Null is 0.
    double asNumber() const;
    // Amount in whole cents, rounded half away from zero.
    int64_t asCents() const;
    // Whole number (rounded half away from zero).
    int64_t asInteger() const;
    // A date column or a text "YYYY-MM-DD[ HH:MM:SS]" / "dd/mm/yyyy"; nullopt for null or empty.
    std::optional<CivilDate> asDate() const;

private:
    Kind kind_ = Kind::Null;
    std::string text_;
    double number_ = 0;
    CivilDate date_;
};

// A value that does not convert to the kind a rule needs.
class ConversionError : public std::exception {
public:
    explicit ConversionError(std::string message) : message_(std::move(message)) {}
    ~ConversionError() override;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Read access to one row by column name (names compare without regard to case).
class RowView {
public:
    virtual ~RowView();
    // Throws MissingColumn when the row has no such column.
    virtual CellValue value(std::string_view column) const = 0;
    virtual bool hasColumn(std::string_view column) const = 0;
};

class MissingColumn : public std::exception {
public:
    explicit MissingColumn(std::string column);
    ~MissingColumn() override;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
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
inline CellValue T(std::string s) { return CellValue::text(std::move(s)); }
inline CellValue N(double v) { return CellValue::number(v); }
inline CellValue D(int y, int m, int d) { return CellValue::date({y, m, d}); }

}  // namespace zv::remessa
