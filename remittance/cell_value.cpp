#include "remittance/cell_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "remittance/field_filling.h"

namespace zv::remessa {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool parseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool validDate(const CivilDate& d) {
    if (d.month < 1 || d.month > 12 || d.day < 1) return false;
    return civilFromDays(daysFromCivil(d)) == d;
}

int64_t roundHalfAway(double v) { return static_cast<int64_t>(std::llround(v)); }

}  // namespace

// Howard Hinnant's civil-date algorithms.
int64_t daysFromCivil(const CivilDate& d) {
    int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (d.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

ConversionError::~ConversionError() = default;
RowView::~RowView() = default;
MissingColumn::~MissingColumn() = default;
MapRow::~MapRow() = default;

MissingColumn::MissingColumn(std::string column)
    : message_("Campo '" + column + "' não encontrado na consulta.") {}

CellValue CellValue::text(std::string s) {
    CellValue v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(s);
    return v;
}

CellValue CellValue::number(double n) {
    CellValue v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

CellValue CellValue::date(CivilDate d) {
    CellValue v;
    v.kind_ = Kind::Date;
    v.date_ = d;
    return v;
}

std::string CellValue::asText() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return text_;
        case Kind::Number: {
            if (std::nearbyint(number_) == number_ && std::fabs(number_) < 1e15)
                return std::to_string(static_cast<int64_t>(number_));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", number_);
            return buf;
        }
        case Kind::Date: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date_.day, date_.month, date_.year);
            return buf;
        }
    }
    return {};
}

double CellValue::asNumber() const {
    switch (kind_) {
        case Kind::Null:
            return 0;
        case Kind::Number:
            return number_;
        case Kind::Date:
            return static_cast<double>(daysFromCivil(date_));
        case Kind::Text: {
            std::string_view s = trimmed(text_);
            if (s.empty()) return 0;
            std::string t(s);
            for (char& c : t)
                if (c == ',') c = '.';
            double out = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), out);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size())
                throw ConversionError("'" + text_ + "' não é um número válido");
            return out;
        }
    }
    return 0;
}

int64_t CellValue::asCents() const {
    // Through 1/10,000 first so that a stored 0.285 is 28.5 cents, not 28.4999...
    const int64_t tenThousandths = roundHalfAway(asNumber() * 10000.0);
    const int64_t half = tenThousandths >= 0 ? 50 : -50;
    return (tenThousandths + half) / 100;
}

int64_t CellValue::asInteger() const { return roundHalfAway(asNumber()); }

std::optional<CivilDate> CellValue::asDate() const {
    if (kind_ == Kind::Date) return date_;
    if (kind_ != Kind::Text) return std::nullopt;
    std::string_view s = trimmed(text_);
    if (s.empty()) return std::nullopt;
    CivilDate d;
    bool ok = false;
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-')
        ok = parseInt(s.substr(0, 4), d.year) && parseInt(s.substr(5, 2), d.month) &&
             parseInt(s.substr(8, 2), d.day);
    else if (s.size() == 10 && s[2] == '/' && s[5] == '/')
        ok = parseInt(s.substr(6, 4), d.year) && parseInt(s.substr(3, 2), d.month) &&
             parseInt(s.substr(0, 2), d.day);
    if (!ok || !validDate(d)) throw ConversionError("'" + text_ + "' não é uma data válida");
    return d;
}

MapRow::MapRow(std::initializer_list<std::pair<std::string, CellValue>> cells) {
    for (const auto& [name, v] : cells) set(name, v);
}

MapRow& MapRow::set(std::string_view column, CellValue v) {
    for (auto& [name, cell] : cells_)
        if (equalsNoCase(name, column)) {
            cell = std::move(v);
            return *this;
        }
    cells_.emplace_back(upperAscii(column), std::move(v));
    return *this;
}

const CellValue* MapRow::find(std::string_view column) const {
    for (const auto& [name, cell] : cells_)
        if (equalsNoCase(name, column)) return &cell;
    return nullptr;
}

CellValue MapRow::value(std::string_view column) const {
    if (const CellValue* v = find(column)) return *v;
    throw MissingColumn(std::string(column));
}

bool MapRow::hasColumn(std::string_view column) const { return find(column) != nullptr; }

}  // namespace zv::remessa
