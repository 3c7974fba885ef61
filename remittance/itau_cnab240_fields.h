#pragma once
// Building blocks of the Itaú record tables shared by its control, credit and tax records.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/rotinas.h"
#include "layouts/cnab240_shapes.h"
#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"
#include "remittance/itau_context.h"
#include "remittance/row_amount.h"

namespace zv::remessa::itau {

using Ctx = ItauContext;
using L = ItauLayout;
using Fld = L::Field;
using Maker = L::Maker;
using Rules = std::vector<L::Rule>;
namespace shapes = layouts::cnab240;

// Positions 1-14 of every detail segment.
inline Rules detailStart(const char* segment) {
    return fields::detailRules<Ctx>("341", segment);
}

// Positions 1-23 of every lot trailer.
Rules lotControl();
// Positions 33-127 of both forms of segment B: the payee's address, as rules of Itaú's shape.
Rules payeeAddress();

// The tables of the tax and bill segments and their lot trailers.
const L& segmentOLayout();
const L& segmentNLayout(const std::string& lotModality);  // the form of the lot's modality
const L& segmentBTaxLayout();
const L& lotTrailerTaxLayout();
const L& lotTrailerBillLayout();
std::vector<const L*> taxLayouts();
// "01", "02", "03", "05", "07", "08" for the tax modalities, empty for the others.
std::string taxForm(const std::string& lotModality);
// The principal a row's N form carries: its amount to pay less the fine, interest or additions the
// form carries beside it (IPVA and DPVAT: the payment plus the discount); the principal and the
// parts add up to the form's total, the amount to pay. A principal below 0 raises ConversionError.
int64_t taxPrincipal(const Ctx& c);
// The additions the row's N form carries beside its principal (the fine and interest of 03 and 05).
int64_t taxAdditions(const Ctx& c);

}  // namespace zv::remessa::itau
