#pragma once
// The CNAB 240 records of the payment files, once for the writers that send them and the readers
// that read the bank's return: file and lot headers, detail segments, trailers, and the bank
// variants whose positions differ. Fields the bank fills in its return carry names too.

#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"

namespace zv::layouts::cnab240 {

inline constexpr int kRecordLength = 240;

// FEBRABAN positions, shared by every bank that keeps them.
const RecordShape& fileHeader();
const RecordShape& lotHeader();
const RecordShape& segmentA();
const RecordShape& segmentB();
const RecordShape& segmentJ();
const RecordShape& segmentJ52();
const RecordShape& segmentO();
const RecordShape& segmentN();
const RecordShape& lotTrailer();
const RecordShape& fileTrailer();

// Bank variants.
const RecordShape& bradescoSegmentA();
const RecordShape& bradescoSegmentBPix();
const RecordShape& bradescoSegmentJ52Pix();

const RecordShape& itauFileHeader();
const RecordShape& itauLotHeader();
const RecordShape& itauSegmentA();
const RecordShape& itauSegmentB();
const RecordShape& itauSegmentBTax();
const RecordShape& itauSegmentJ();
const RecordShape& itauSegmentJ52();
const RecordShape& itauSegmentJ52Pix();
const RecordShape& itauSegmentO();
const RecordShape& itauSegmentN();
// The tax form ("01", "02", "03", "05", "07" or "08") in 18-165 of Itaú's segment N.
const RecordShape& itauSegmentNForm(std::string_view form);
const RecordShape& itauLotTrailer();
const RecordShape& itauLotTrailerTax();
const RecordShape& itauLotTrailerBill();
const RecordShape& itauFileTrailer();

const RecordShape& santanderSegmentI();

// Every shape above (the start-up check proves each when it is built).
std::vector<const RecordShape*> allShapes();

// Banco do Brasil's segment J, proved as it is built by the one writer that binds it.
const RecordShape& brasilSegmentJ();

// A named field, or the characters offset..offset+width-1 (1-based) of it.
struct FieldPart {
    const char* field = nullptr;
    int offset = 1;
    int width = 0;  // 0: the whole field

    bool empty() const { return field == nullptr; }
    // Absolute 1-based position and width in the record of `shape`.
    int first(const RecordShape& shape) const;
    int length(const RecordShape& shape) const;
    // The part's text on a record parsed with `shape`.
    std::string text(const ParsedRecord& record) const;
};

}  // namespace zv::layouts::cnab240
