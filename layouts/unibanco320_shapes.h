#pragma once
// The records of Unibanco's 320-position supplier-payment remittance: a header, a detail per
// payment in the layout of its modality (type "1" for the bank's own titles, type "2" with the
// control field at 263 for the others) and a trailer, every record numbered at 315-320.

#include <string_view>
#include <vector>

#include "layouts/layout.h"

namespace zv::layouts::unibanco320 {

inline constexpr int kRecordLength = 320;

const RecordShape& header();
// The detail of a modality ("01" to "07", "30", "31"); nullptr for any other.
const RecordShape* detail(std::string_view modality);
const RecordShape& trailer();

// Every shape above (the start-up check proves each when it is built).
std::vector<const RecordShape*> allShapes();

}  // namespace zv::layouts::unibanco320
