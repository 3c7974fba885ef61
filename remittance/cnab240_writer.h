#pragma once
// The CNAB 240 frame: file header, one lot per row of the host's lot query with its detail
// segments, lot trailers and the file trailer, with the run's counters. A bank adds its record
// tables and says which segments each modality writes.

#include <cstdint>
#include <string>
#include <vector>

#include "remittance/cell_value.h"
#include "remittance/layout.h"
#include "remittance/remittance_run.h"

namespace zv::remessa {

// Amounts of one item in whole cents.
struct ItemAmounts {
    int64_t payment = 0;    // VALOR_BRUTO
    int64_t additions = 0;  // charges on a title
    int64_t discounts = 0;  // rebate and discounts on a title
};

// What a CNAB 240 record's fields are made from.
struct Cnab240Context {
    const RowView* batch = nullptr;    // Q_Pagamento
    const RowView* account = nullptr;  // Q_Parametro
    const RowView* lot = nullptr;      // Q_Lote
    const RowView* item = nullptr;     // Q_Arquivo
    std::string modality;              // the lot's MODALIDADE_PAGAMENTO
    CivilDate today;
    int secondsOfDay = 0;
    CivilDate paymentDate;
    int64_t sequenceInLot = 0;
    int64_t lotRecordCount = 0;
    int64_t lotAmountCents = 0;
    int64_t fileRecordCount = 0;
    int64_t lotCount = 0;  // QTDE_LOTES
    ItemAmounts amounts;
};

using Cnab240Layout = RecordLayout<Cnab240Context>;

class Cnab240Writer : public RemittanceWriter {
public:
    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override;
    bool modalityHasRecords(const std::string& modality) const override;

protected:
    virtual const Cnab240Layout& fileHeader() const = 0;
    virtual const Cnab240Layout& lotHeader() const = 0;
    virtual const Cnab240Layout& lotTrailer() const = 0;
    virtual const Cnab240Layout& fileTrailer() const = 0;
    // The detail records of one row of a lot of this modality, in order; empty when the
    // layout has none for it.
    virtual std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const = 0;
    virtual ItemAmounts itemAmounts(const Cnab240Context& ctx) const = 0;
};

}  // namespace zv::remessa
