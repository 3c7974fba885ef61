/*
 * Turns a column value, held as a variant or as a view of the row's own text, into the text,
 * decimal, cents, whole number or date a caller asks for. Conversions start from the value's kind
 * or variant type. Cents and whole numbers both go through the exact decimal, so rounding happens
 * once, at the end. Text that does not parse and amounts out of range throw ConversionError. The
 * in-memory row at the end finds its cells by name without regard to case.
 */
#include "remittance/cell_value.h"

#include "platform/db/server.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv::remessa {

// As the first non-inline virtual functions of their classes, these destructors anchor the vtables
// in this unit under the Itanium C++ ABI.
ConversionError::~ConversionError() = default;
RowView::~RowView() = default;
MissingColumn::~MissingColumn() = default;
MapRow::~MapRow() = default;

namespace {

// Trim's blanks: nothing but them, or nothing at all.
bool isBlank(std::string_view s) {
    // Without the unsigned cast, accented bytes would be negative where char is signed and would
    // count as blanks.
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

}  // namespace

MissingColumn::MissingColumn(const std::string& column)
    : EDatabaseError("Campo '" + column + "' não encontrado na consulta.") {}

CellValue::Kind CellValue::kind() const {
    // Views must be tested first: their variant stays empty until variant() fills it, so the next
    // test would report them as null.
    if (viewed_) return Kind::Text;
    if (VarIsClear(value_)) return Kind::Null;
    if (value_.type() == varDate) return Kind::Date;
    if (VarIsStr(value_)) return Kind::Text;
    return Kind::Number;
}

std::string CellValue::asText() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return std::string(textOf());
        case Kind::Date:
            return FormatDateTime("dd/mm/yyyy", value_.AsDateTime());
        case Kind::Number:
            break;
    }
    if (VarIsOrdinal(value_)) return std::to_string(value_.AsInt64());
    return detail::plainText(asDecimal());
}

detail::Decimal CellValue::asDecimal() const {
    if (viewed_ || value_.type() == varString) {
        const std::string_view text = textOf();
        detail::Decimal d;
        if (isBlank(text)) return d;
        // The point is tried before the comma, so a text that both readings accept is read with
        // the point.
        if (detail::parseDecimal(text, d, '.') || detail::parseDecimal(text, d, ',')) return d;
        throw ConversionError("'" + std::string(text) + "' não é um número válido");
    }
    if (VarIsOrdinal(value_)) return detail::toDecimal(value_.AsInt64(), 0);
    switch (value_.type()) {
        case varEmpty:
        case varNull:
            return {};
        case varCurrency:
            // The raw currency integer counts ten-thousandths: 12.34 is held as 123400 and passed
            // on with scale 4, with no trip through floating point.
            return detail::toDecimal(value_.AsCurrency().raw(), 4);
        case varSingle:
        case varDouble:
            // The shortest decimal that reads back as the stored double.
            return detail::toDecimal(value_.AsFloat(), 15);
        case varDate:
            return detail::toDecimal(value_.AsDateTime().dayNumber(), 0);
        default:
            break;
    }
    const std::string text = value_.AsString();
    detail::Decimal d;
    if (Trim(text).empty()) return d;
    if (detail::parseDecimal(text, d, '.') || detail::parseDecimal(text, d, ',')) return d;
    throw ConversionError("'" + text + "' não é um número válido");
}

std::int64_t CellValue::asCents() const {
    std::int64_t cents = 0;
    // Scale 2 gives cents: 12.345 becomes 1235 and -12.345 becomes -1235. A false result means the
    // value does not fit.
    if (!detail::toScaled(asDecimal(), 2, cents))
        throw ConversionError("'" + asText() + "' está fora do limite de valores");
    return cents;
}

std::int64_t CellValue::asInteger() const {
    std::int64_t n = 0;
    if (!detail::toScaled(asDecimal(), 0, n))
        throw ConversionError("'" + asText() + "' está fora do limite de valores");
    return n;
}

std::optional<TDateTime> CellValue::asDate() const {
    switch (kind()) {
        case Kind::Date:
            return value_.AsDateTime().datePart();
        case Kind::Text:
            break;
        // A number gives nullopt just as null does; only text that fails to parse throws.
        default:
            return std::nullopt;
    }
    const std::string_view text = textOf();
    const std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    TDateTime d;
    if (parseIsoDateTime(s, d)) return d.datePart();
    // The slash form needs exactly ten characters, so 5/3/2024 is refused while 05/03/2024 is read
    // as day 5, month 3. TryEncodeDate then turns down impossible days such as 31/02/2024.
    if (s.size() == 10 && s[2] == '/' && s[5] == '/') {
        const auto num = [&](std::size_t at, std::size_t n, int& out) {
            out = 0;
            for (std::size_t i = at; i < at + n; ++i) {
                if (s[i] < '0' || s[i] > '9') return false;
                out = out * 10 + (s[i] - '0');
            }
            return true;
        };
        int y = 0, m = 0, day = 0;
        if (num(0, 2, day) && num(3, 2, m) && num(6, 4, y) && TryEncodeDate(y, m, day, d)) return d;
    }
    throw ConversionError("'" + std::string(text) + "' não é uma data válida");
}

MapRow::MapRow(std::initializer_list<std::pair<std::string, CellValue>> cells) {
    for (const auto& [name, v] : cells) set(name, v);
}

// A repeated name overwrites the earlier cell in place, so in an initializer list the last
// duplicate wins.
MapRow& MapRow::set(std::string_view column, CellValue v) {
    for (auto& [name, cell] : cells_)
        if (SameText(name, column)) {
            cell = std::move(v);
            return *this;
        }
    cells_.emplace_back(UpperCase(column), std::move(v));
    return *this;
}

// The pointer leads into cells_, so a later set() that adds a column can invalidate it.
const CellValue* MapRow::find(std::string_view column) const {
    for (const auto& [name, cell] : cells_)
        if (SameText(name, column)) return &cell;
    return nullptr;
}

CellValue MapRow::value(std::string_view column) const {
    if (const CellValue* v = find(column)) return *v;
    throw MissingColumn(std::string(column));
}

bool MapRow::hasColumn(std::string_view column) const {
    return find(column) != nullptr;
}

}  // namespace zv::remessa
