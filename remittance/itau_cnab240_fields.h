#pragma once
// Building blocks of the Itaú record tables: how a field reads its row and the table shorthands
// (Z zero-filled, B blank-filled, K constant, S blanks, Zeros).

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/rotinas.h"
#include "remittance/field_filling.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa::itau {

using Ctx = ItauContext;
using L = ItauLayout;
using Fld = L::Field;
using Maker = L::Maker;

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

inline std::string dmy(const CivilDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d.day % 100, d.month % 100, d.year % 10000);
    return buf;
}

inline std::string dmy(const RowView* r, const char* column) {
    auto d = dateOf(r, column);
    return d ? dmy(*d) : std::string();
}

inline std::string hms(int seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", seconds / 3600 % 100, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

inline bool modIn(const std::string& m, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (m == s) return true;
    return false;
}
inline bool modIn(const Ctx& c, std::initializer_list<const char*> set) {
    return modIn(c.modality, set);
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

inline Fld Z(int firstPos, int width, std::string n, Maker m) {
    return {{std::move(n), firstPos, width, Fill::Zeros}, std::move(m)};
}
inline Fld B(int firstPos, int width, std::string n, Maker m) {
    return {{std::move(n), firstPos, width, Fill::Blanks}, std::move(m)};
}
inline Fld K(int firstPos, std::string text, std::string n = {}) {
    const int width = static_cast<int>(lengthChars(text));
    return {{std::move(n), firstPos, width, Fill::Blanks}, [text](const Ctx&) { return text; }};
}
inline Fld S(int firstPos, int width) {
    return {{{}, firstPos, width, Fill::Blanks}, [](const Ctx&) { return std::string(); }};
}
inline Fld Zeros(int firstPos, int width) {
    return {{{}, firstPos, width, Fill::Zeros}, [](const Ctx&) { return std::string(); }};
}

inline std::vector<Fld> cat(std::vector<Fld> a, std::vector<Fld> b) {
    for (auto& x : b) a.push_back(std::move(x));
    return a;
}

// Positions 1-14 of every detail segment.
inline std::vector<Fld> detailStart(const char* segment) {
    return {
        K(1, "341", "banco"),
        Z(4, 4, "lote", [](const Ctx& c) { return txt(c.lot, "NUMERO_LOTE"); }),
        K(8, "3", "tipo_registro"),
        Z(9, 5, "sequencial", [](const Ctx& c) { return std::to_string(c.sequenceInLot); }),
        K(14, segment, "segmento"),
    };
}

inline std::string seuNumero(const RowView* item) {
    return trim(txt(item, "SEQUENCIAL_ITEM_PAGAMENTO"));
}

// The tables of the tax and bill segments and their lot trailers.
const L& segmentOLayout();
const L& segmentNLayout(const std::string& lotModality);  // the form of the lot's modality
const L& segmentBTaxLayout();
const L& lotTrailerTaxLayout();
const L& lotTrailerBillLayout();
std::vector<const L*> taxLayouts();
// "01", "02", "03", "05", "07", "08" for the tax modalities, empty for the others.
std::string taxForm(const std::string& lotModality);

}  // namespace zv::remessa::itau
