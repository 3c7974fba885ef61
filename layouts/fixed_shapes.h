#pragma once
// The one-record-per-line payment files: Bradesco's PAGFOR 500 and Safra's 400-position file,
// header, detail and trailer, for the writer that sends them and the reader of the bank's return;
// and the records of Unibanco's 500-position return.
// Fields the bank fills in its return carry names of their own (codes, paid-on, status).

#include <vector>

#include "layouts/layout.h"

namespace zv::layouts {

namespace pagfor500 {
inline constexpr int kRecordLength = 500;
const RecordShape& header();
const RecordShape& detail();
const RecordShape& trailer();
std::vector<const RecordShape*> allShapes();
}  // namespace pagfor500

namespace safra400 {
inline constexpr int kRecordLength = 400;
const RecordShape& header();
// Positions 1-142 as the remittance writes them; from 143 the places the return reads, whose
// meaning depends on the payment kind at 108 (the remittance's group tails are its own).
const RecordShape& detail();
const RecordShape& trailer();
std::vector<const RecordShape*> allShapes();
}  // namespace safra400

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
