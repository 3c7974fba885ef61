#pragma once
// What Itaú's CNAB 240 records are made from, shared by its writer and its record tables.

#include <cstdint>
#include <string>

#include "remittance/cnab240_writer.h"

namespace zv::remessa {

// How the lot trailer of the lot at hand is shaped: by the last detail segment other than B the
// file holds (a lot of no detail takes the shape of the one before it).
enum class ItauTrailerForm { Credit, Tax, Bill };

// What an Itaú record's fields are made from: the CNAB 240 context plus the sums only this
// bank's trailers carry.
struct ItauContext : Cnab240Context {
    int64_t lotPrincipalCents = 0;     // principals of the lot's N rows
    int64_t lotAdditionsCents = 0;     // additions of the lot's N rows
    int64_t lotIpvaDiscountCents = 0;  // discounts of the N rows of modality 25
    ItauTrailerForm trailerForm = ItauTrailerForm::Credit;
    std::string lastTaxForm;  // "01", "02", ... of the last N written
};

using ItauLayout = RecordLayout<ItauContext>;

}  // namespace zv::remessa
