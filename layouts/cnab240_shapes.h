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
// The FGTS complement after a segment O.
const RecordShape& segmentW();

// The tax forms of segment N, each from 111 on.
enum class TaxForm { Darf, Gps, Simples, Darj, Gare, Vehicle };
inline constexpr TaxForm kTaxForms[] = {TaxForm::Darf, TaxForm::Darj,    TaxForm::Gps,
                                        TaxForm::Gare, TaxForm::Simples, TaxForm::Vehicle};
const RecordShape& taxSegmentN(TaxForm form);
// Banco do Brasil zero-fills the revenue code and the DARF's reference.
const RecordShape& brasilTaxSegmentN(TaxForm form);
// Banco Real zero-fills the DARF's reference and blank-fills the GARE's modality.
const RecordShape& realTaxSegmentN(TaxForm form);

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
// Santander's tax forms: the company's identification in 38-57, zero-filled DARF reference,
// blank-filled GARE modality, the vehicles' new RENAVAM.
const RecordShape& santanderTaxSegmentN(TaxForm form);
const RecordShape& santanderLicensingSegmentN();

// What a line says of itself: its record type (position 8: "0" file header, "1" lot header, "3"
// detail, "5" lot trailer, "9" file trailer) and a detail's segment letter (position 14). Empty
// when the line is too short to say.
std::string_view recordType(std::string_view line);
std::string_view segmentLetter(std::string_view line);

// How a layout tells the optional J-52 complement among its segment J lines: always by "52" in
// 18-19 (where a bar code has its bank), and more by the layout's own mark.
enum class J52Mark {
    BlankMovement,  // 15 blank (a title's J carries its movement type there)
    None,           // nothing more
    NoCurrency,     // 21 other than "9" (a bar code's currency)
};
bool isJ52(std::string_view line, J52Mark mark);

// Every shape of this header (the start-up check proves each when it is built).
std::vector<const RecordShape*> allShapes();
// The bank records of layouts/cnab240_bank_shapes.cpp.
std::vector<const RecordShape*> bankShapes();

// Banco do Brasil: the account's digit of two characters in 71-72 of the headers, the payee's
// account blank in a payment order, a notice number blank but in bill lots.
const RecordShape& brasilFileHeader();
const RecordShape& brasilLotHeader();
const RecordShape& brasilSegmentA();
const RecordShape& brasilSegmentJ();
const RecordShape& brasilLotTrailer();

// Banco Real: Banco do Brasil's records with the blanks of FEBRABAN's at 212-240 of the file
// header and 223-224 of segment J, the due date in 94-101 of segment A.
const RecordShape& realFileHeader();
const RecordShape& realSegmentA();
const RecordShape& realSegmentJ();

// The generic CNAB 240 writer: Bradesco's records with the differences of the other banks.
const RecordShape& genericSegmentA();
const RecordShape& genericSegmentB();
const RecordShape& genericSegmentW();

// Santander: zero-filled agreement and digits in the headers, the company's identification
// where FEBRABAN has the bank's number.
const RecordShape& santanderFileHeader();
const RecordShape& santanderLotHeader();
const RecordShape& santanderSegmentA();
const RecordShape& santanderSegmentB();
const RecordShape& santanderSegmentJ();
const RecordShape& santanderSegmentO();

// A file trailer with no account count: blanks from 30 (Santander, HSBC).
const RecordShape& fileTrailerWithoutAccounts();

// HSBC: the company's identification in the headers, a segment D for the INSS, amounts of 13
// digits.
const RecordShape& hsbcFileHeader();
const RecordShape& hsbcLotHeader();
const RecordShape& hsbcSegmentA();
const RecordShape& hsbcSegmentB();
const RecordShape& hsbcSegmentD();
const RecordShape& hsbcSegmentJ();
const RecordShape& hsbcLotTrailer();
const RecordShape& hsbcTitleLotTrailer();
// HSBC's return file header: its consistency flag.
const RecordShape& hsbcReturnFileHeader();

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
