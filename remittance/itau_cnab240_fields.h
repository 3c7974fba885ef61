#pragma once
// Building blocks of the Itaú record tables shared by its control, credit and tax records.

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/rotinas.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa::itau {

using namespace fields;
using Ctx = ItauContext;
using L = ItauLayout;
using Fld = L::Field;
using Maker = L::Maker;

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

// Positions 1-23 of every lot trailer.
std::vector<Fld> lotControl();
// Positions 33-127 of both forms of segment B: the payee's address.
std::vector<Fld> payeeAddress();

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
