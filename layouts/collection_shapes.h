#pragma once
// The records of the collection files (boleto remittances and returns): banks 341 and 653 in
// Itaú's 400-character layout, bank 104 (Caixa) in 240 and 400 characters. The remittance writer
// binds its value rules to the remittance records by field name; the return reader reads the
// bank's records through theirs. Field names are the ones the collection messages show.

#include <vector>

#include "layouts/layout.h"

namespace zv::layouts::collection {

namespace itau400 {
const RecordShape& header();
const RecordShape& detail();
const RecordShape& trailer();
const RecordShape& returnHeader();
const RecordShape& returnDetail();
}  // namespace itau400

namespace caixa240 {
const RecordShape& fileHeader();
const RecordShape& lotHeader();
const RecordShape& segmentP();
const RecordShape& segmentQ();
const RecordShape& lotTrailer();
const RecordShape& fileTrailer();
const RecordShape& returnFileHeader();
// Any record of the return as its control reads it: its bank, lot, type and a detail's segment.
const RecordShape& returnRecord();
const RecordShape& returnLotHeader();
const RecordShape& returnSegmentT();
const RecordShape& returnSegmentU();
}  // namespace caixa240

namespace caixa400 {
const RecordShape& header();
const RecordShape& detail();
const RecordShape& trailer();
const RecordShape& returnHeader();
const RecordShape& returnDetail();
}  // namespace caixa400

// Every shape above (the start-up check proves each when it is built).
std::vector<const RecordShape*> allShapes();

}  // namespace zv::layouts::collection
