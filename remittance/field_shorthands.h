#pragma once
// Shorthands of the record tables (Z zero-filled, B blank-filled, K constant, S blanks, Zeros,
// cat) and the row readers their rules use, for the layouts of every writer. A field made here
// joins the table of whichever context its rule can be called with.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "remittance/cell_value.h"
#include "remittance/field_filling.h"
#include "remittance/layout.h"

namespace zv::remessa::fields {

// --- reading the rows ---------------------------------------------------------------------

inline std::string txt(const RowView* r, const char* column) {
    return r->value(column).asText();
}

// A value that does not convert names its column.
template <class F>
auto convert(const char* column, F&& f) {
    try {
        return f();
    } catch (const ConversionError& e) {
        throw ConversionError("campo " + std::string(column) + ": " + e.what());
    }
}

inline int64_t cents(const RowView* r, const char* column) {
    return convert(column, [&] { return r->value(column).asCents(); });
}

inline std::optional<CivilDate> dateOf(const RowView* r, const char* column) {
    return convert(column, [&] { return r->value(column).asDate(); });
}

// "1" for an individual ("F"), "2" otherwise.
inline std::string personDigit(const RowView* r, const char* column) {
    return trim(txt(r, column)) == "F" ? "1" : "2";
}

// Text for a name or address field: accents out, upper case, then its first n characters.
inline std::string name(const RowView* r, const char* column, int n) {
    return firstChars(plainUpper(txt(r, column)), n);
}

inline std::string digits(const RowView* r, const char* column, int n) {
    return firstChars(SomenteNumeros(txt(r, column)), n);
}

inline std::string first(const RowView* r, const char* column, int n) {
    return firstChars(txt(r, column), n);
}

inline std::string amount(int64_t c, int n) {
    return centsText(c, n);
}

// A date as DDMMYYYY, a time of day as HHMMSS; an empty date as an empty text.
inline std::string ddmmyyyy(const CivilDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d.day % 100, d.month % 100, d.year % 10000);
    return buf;
}
inline std::string ddmmyyyy(const RowView* r, const char* column) {
    const auto d = dateOf(r, column);
    return d ? ddmmyyyy(*d) : std::string();
}
inline std::string hhmmss(int seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
    return buf;
}

// Two-digit form of a modality code, for comparisons.
inline std::string modality2(const std::string& m) { return PreencherZeros(trim(m), 2); }

// --- building the tables ------------------------------------------------------------------

template <class M>
FieldPlan<M> Z(int firstPos, int width, std::string n, M m) {
    return {{std::move(n), firstPos, width, Fill::Zeros}, std::move(m)};
}
template <class M>
FieldPlan<M> B(int firstPos, int width, std::string n, M m) {
    return {{std::move(n), firstPos, width, Fill::Blanks}, std::move(m)};
}
inline auto K(int firstPos, std::string text, std::string n = {}) {
    const int width = static_cast<int>(lengthChars(text));
    auto make = [text](const auto&) { return text; };
    return FieldPlan<decltype(make)>{{std::move(n), firstPos, width, Fill::Blanks}, make};
}
inline auto S(int firstPos, int width) {
    auto make = [](const auto&) { return std::string(); };
    return FieldPlan<decltype(make)>{{{}, firstPos, width, Fill::Blanks}, make};
}
inline auto Zeros(int firstPos, int width) {
    auto make = [](const auto&) { return std::string(); };
    return FieldPlan<decltype(make)>{{{}, firstPos, width, Fill::Zeros}, make};
}

template <class F>
std::vector<F> cat(std::vector<F> a, std::vector<F> b) {
    for (auto& x : b) a.push_back(std::move(x));
    return a;
}

}  // namespace zv::remessa::fields
