#pragma once
// Shorthands of the record tables (Z zero-filled, B blank-filled, K constant, S blanks, Zeros,
// cat) and the row readers their rules use, for the layouts of every writer. A field made here
// joins the table of whichever context its rule can be called with.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "remittance/cell_value.h"
#include "remittance/field_filling.h"
#include "layouts/layout.h"

// The record tables are shared with the return readers.
namespace zv::remessa {
using namespace layouts;
}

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
