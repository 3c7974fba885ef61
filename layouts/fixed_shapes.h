#pragma once
// The one-record-per-line payment files: Bradesco's PAGFOR 500 and Safra's 400-position file,
// header, detail and trailer, for the writer that sends them and the reader of the bank's return.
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

}  // namespace zv::layouts
