#pragma once
// The one-record-per-line payment files: Bradesco's PAGFOR 500 and Safra's 400-position file,
// header, detail and trailer, for the writer that sends them and the reader of the bank's return;
// Citibank's payment records; and the records of Unibanco's 500-position return.
// Fields the bank fills in its return carry names of their own (codes, paid-on, status).

#include <string_view>
#include <vector>

#include "layouts/layout.h"

namespace zv::layouts {

namespace pagfor500 {
inline constexpr int kRecordLength = 500;
const RecordShape& header();
const RecordShape& detail();
// The return's detail as its payment kind at 108 reads it ("C", "L", "K"): the same fields, the
// places that kind gives its bank, branch, account, amount paid and paid-on named in it.
const RecordShape& detailKindC();
const RecordShape& detailKindL();
const RecordShape& detailKindK();
// Of a kind; nullptr for a kind without such places.
const RecordShape* detailOfKind(std::string_view kind);
const RecordShape& trailer();
std::vector<const RecordShape*> allShapes();

// The 40 positions of a detail's informacao (374-413) take the block of the payment's modality:
// "informacao_01_05", "informacao_02", "informacao_03_07_08", "informacao_30" or "informacao_31".
inline constexpr int kInformationLength = 40;
const RecordShape& informationBlock(std::string_view name);
}  // namespace pagfor500

namespace safra400 {
inline constexpr int kRecordLength = 400;
const RecordShape& header();
// Positions 1-142 as the remittance writes them; from 143 the places the return reads, whose
// meaning depends on the payment kind at 108 (the remittance's group tails are its own).
const RecordShape& detail();
// The return's detail as its payment kind at 108 reads it ("C", "L", "K"): the same fields, the
// places that kind gives its bank, branch, account, amount paid and paid-on named in it.
const RecordShape& detailKindC();
const RecordShape& detailKindL();
const RecordShape& detailKindK();
// Of a kind; nullptr for a kind without such places.
const RecordShape* detailOfKind(std::string_view kind);
// The remittance's details: the same 1-142, then the stretch of each payment group.
const RecordShape& creditDetail();
const RecordShape& chequeDetail();
const RecordShape& billDetail();
const RecordShape& trailer();
std::vector<const RecordShape*> allShapes();
}  // namespace safra400

// Citibank's payment file: a PAY record of 600 positions per payment and a TRL of 100.
namespace citibank600 {
inline constexpr int kPayLength = 600;
inline constexpr int kTrlLength = 100;
const RecordShape& pay();
const RecordShape& trl();
}  // namespace citibank600

// Unibanco's 500-position payment return: type 1, and type 2 told apart by its sub-kind at 65.
namespace unibanco500 {
inline constexpr int kRecordLength = 500;
const RecordShape& type1();
const RecordShape& type2();  // sub-kinds 0-4, 7 and 8
const RecordShape& type2Sub9();
const RecordShape& type2Sub6();  // taxes
std::vector<const RecordShape*> allShapes();
}  // namespace unibanco500

}  // namespace zv::layouts
