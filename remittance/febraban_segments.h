#pragma once
// The FEBRABAN bill and tax segments of the CNAB 240 payment files: O for bar-coded bills, W as
// the FGTS complement after an O, and N for taxes without bar code with its complement by tax.
// Each bank that writes them gives the few ways its file differs.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layouts/cnab240_shapes.h"
#include "remittance/cnab240_writer.h"
#include "remittance/file_check.h"

namespace zv::remessa {

using layouts::Fill;

struct FebrabanSegmentRules {
    std::string bank{};  // positions 1-3
    // Positions 1-3 made from the row, in place of `bank`.
    Cnab240Layout::Maker bankCode{};
    // O 92-107: DATA_VENCIMENTO_BOLETO and DATA_PAGAMENTO_BOLETO of the row; else its
    // DATA_VENCIMENTO_SEM_FORMATO and the batch's payment date.
    bool boletoDates = false;
    // The shapes of the tax forms of N, with the bank's pictures.
    const RecordShape& (*taxShape)(layouts::cnab240::TaxForm) = layouts::cnab240::taxSegmentN;
    // Interest fields of N: VALOR_MORA + VALOR_OUTRAS_ENTIDADES, else VALOR_MORA alone.
    bool interestWithOtherEntities = true;
    // GPS 156-170: the row's additions total, else VALOR_OUTRAS_ENTIDADES.
    bool gpsAdditions = false;
    bool darj = true;       // modality 21 has its complement
    bool vehicles = false;  // modalities 25, 26, 27 have theirs
    // O 123-142 and N 18-37: the item's reference, unfilled.
    Cnab240Layout::Maker yourNumber;
};

class FebrabanSegments {
  public:
    explicit FebrabanSegments(const FebrabanSegmentRules& rules);
    ~FebrabanSegments();

    const Cnab240Layout& segmentO() const { return *o_; }
    const Cnab240Layout& segmentW() const { return *w_; }
    // The segment N of a lot modality (two digits), nullptr when the bank has none for it.
    const Cnab240Layout* segmentN(const std::string& modality) const;
    // O, then O and W for an FGTS payment; N for a tax; empty for any other modality.
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const;
    std::vector<const Cnab240Layout*> all() const;
    // A bank's tables: `before`, these segments, then `after`.
    std::vector<const Cnab240Layout*> around(std::vector<const Cnab240Layout*> before,
                                             const std::vector<const Cnab240Layout*>& after) const;

  private:
    std::unique_ptr<Cnab240Layout> o_, w_, darf_, gps_, simples_, darj_, gare_, vehicle_;
};

// The payee's address of a FEBRABAN segment B from the item, its state upper case (`foldState`:
// accents folded too).
std::vector<Cnab240Layout::Rule> payeeAddressRules(bool foldState);
// The charges of a FEBRABAN segment B: the due date, the amount to pay, the item's rebate, the
// discounts and the interest.
std::vector<Cnab240Layout::Rule> payeeChargeRules();

// The item's reference as the title and tax records of banks 001 and 356 carry it: its first 20
// characters, upper case, accents out.
std::string upperReference(const Cnab240Context& c);

// The share of `amountCents` in `revenueCents` in hundredths of a percent, halves to even; 0 when
// there is no revenue.
int64_t revenueShare(int64_t amountCents, int64_t revenueCents);

// The control records of a CNAB 240 file as its check reads them.
struct Cnab240ControlRecords {
    const RecordShape* fileHeader = nullptr;
    const RecordShape* lotHeader = nullptr;
    const RecordShape* lotTrailer = nullptr;
    const RecordShape* fileTrailer = nullptr;
};

// The detail segments of a file by their letter.
using Cnab240Segments = std::initializer_list<std::pair<std::string_view, const RecordShape*>>;

// What the check reads of a CNAB 240 file: the control records, and the lot modality from the
// lot header's field `modalityField`. A bank tells its detail segments.
class Cnab240FileLayout : public FileLayout {
  public:
    Cnab240FileLayout(const Cnab240ControlRecords& records, const char* modalityField);
    template <class Ctx>
    Cnab240FileLayout(const Cnab240Controls<Ctx>& c, const char* modalityField)
        : Cnab240FileLayout(
              Cnab240ControlRecords{c.fileHeader, c.lotHeader, c.lotTrailer, c.fileTrailer},
              modalityField) {}
    ~Cnab240FileLayout() override;

    std::string lotModality(const ParsedRecord& record) const override;
    // A lot trailer (a record named "trailer_lote...") states its field "valor_total", else
    // "somatorio_valores".
    std::optional<int64_t> lotTotal(const ParsedRecord& record, std::string_view line,
                                    const std::string& lotModality) const override;

  protected:
    // The record a line is, by its record type (position 8): one of the control records, or for
    // a detail (type 3) the segment of its letter (position 14); nullptr for any other line.
    const RecordShape* identifyIn(std::string_view line, Cnab240Segments segments) const;

  private:
    Cnab240ControlRecords records_;
    const char* modalityField_;
};

// The bar code of a bill row (lot modality 11, segment O) refused when it is no sound 44-digit
// code, its problem appended.
void checkBillBarCode(const RowView& item, std::vector<std::string>& problems);
// The columns it reads.
ItemColumns billBarCodeColumns();

// The item of a record whose amount is not the payment: its key from the record's "seu_numero",
// its payment from what the composition read for that key (0 when it read none).
ItemRef paidItem(const ParsedRecord& r, const std::unordered_map<std::string, int64_t>& payments);

}  // namespace zv::remessa
