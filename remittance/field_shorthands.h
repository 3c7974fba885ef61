#pragma once
// Shorthands of the record tables (Z zero-filled, B blank-filled, K constant, S blanks, Zeros,
// cat), the row readers their rules use and the pieces every CNAB 240 layout shares (dates and
// times, modality sets, the start of a detail segment, the item's your-number). A field made
// here joins the table of whichever context its rule can be called with.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/field_filling.h"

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

inline std::optional<TDateTime> dateOf(const RowView* r, const char* column) {
    return convert(column, [&] { return r->value(column).asDate(); });
}

// "ddmmyyyy"; empty for a missing date.
std::string dmy(TDateTime d);
std::string dmy(const RowView* r, const char* column);
// "hhmmss" of the seconds since midnight.
std::string hms(int secondsOfDay);

// Two-digit form of a modality code, for comparisons.
inline std::string mod2(const std::string& m) {
    return PreencherZeros(trim(m), 2);
}
inline bool modIn(std::string_view modality, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (modality == s) return true;
    return false;
}
template <class Ctx>
requires requires(const Ctx& c) {
    c.modality;
}
bool modIn(const Ctx& c, std::initializer_list<const char*> set) {
    return modIn(std::string_view(c.modality), set);
}

// The item's reference in the file ("seu número"): its item sequence, after its TIPO when the
// layout carries both.
inline std::string seuNumero(const RowView* item, bool withType = false) {
    return trim((withType ? txt(item, "TIPO") : std::string()) +
                txt(item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}

// A numeric column equal to a whole number; text that is no number compares unequal.
bool numberEquals(const RowView* r, const char* column, int64_t v);

// The column's exact value times n, rounded once to cents (a daily rate over n days).
int64_t centsTimes(const RowView* r, const char* column, int64_t n);
// A percentage (the column) of an amount in cents, rounded once to cents.
int64_t percentOfCents(int64_t amountCents, const RowView* r, const char* column);
// Above zero, judged on the exact value (a rate below half a cent still counts).
bool exactlyPositive(const RowView* r, const char* column);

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

// Positions 1-14 of every CNAB 240 detail segment: bank, lot, record type 3, the record's
// sequence in its lot and the segment letter.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Field> detailStart(const char* bank, const char* segment) {
    return {
        K(1, bank, "banco"),
        Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }),
        K(8, "3", "tipo_registro"),
        Z(9, 5, "sequencial", [](const Ctx& c) { return std::to_string(c.sequenceInLot); }),
        K(14, segment, "segmento"),
    };
}

// Rules bound by name to the fields of a shape of layouts/: F makes the value, C writes a constant,
// Unused leaves the field empty (blanks or zeros, as its picture says).
template <class M>
FieldRule<M> F(std::string field, M m) {
    return {std::move(field), std::move(m)};
}
inline auto C(std::string field, std::string text) {
    auto make = [text](const auto&) { return text; };
    return FieldRule<decltype(make)>{std::move(field), make};
}
inline auto Unused(std::string field) {
    auto make = [](const auto&) { return std::string(); };
    return FieldRule<decltype(make)>{std::move(field), make, true};
}

// The rules of positions 1-14 of a CNAB 240 detail segment.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> detailRules(std::string bank, const char* segment) {
    return {
        C("banco", std::move(bank)),
        F("lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }),
        C("tipo_registro", "3"),
        F("sequencial", [](const Ctx& c) { return std::to_string(c.sequenceInLot); }),
        C("segmento", segment),
    };
}

// The company's address of a CNAB 240 lot header (positions 143-222), from the paying account.
template <class Ctx>
std::vector<typename RecordLayout<Ctx>::Rule> companyAddressRules() {
    return {
        F("endereco", [](const Ctx& c) { return name(c.account, "ENDERECO", 30); }),
        Unused("numero"),
        Unused("complemento"),
        F("cidade", [](const Ctx& c) { return name(c.account, "CIDADE", 20); }),
        F("cep", [](const Ctx& c) { return txt(c.account, "CEP"); }),
        F("complemento_cep", [](const Ctx& c) { return txt(c.account, "COMPLEMENTO_CEP"); }),
        F("uf", [](const Ctx& c) { return name(c.account, "UF", 2); }),
    };
}

template <class F>
std::vector<F> cat(std::vector<F> a, std::vector<F> b) {
    for (auto& x : b) a.push_back(std::move(x));
    return a;
}

}  // namespace zv::remessa::fields
