#pragma once
// The CNAB 240 frame: file header, one lot per row of the host's lot query with its detail
// segments, lot trailers and the file trailer, with the run's counters and totals. A bank adds
// its record tables, says which segments each row writes, and may carry sums of its own in a
// context derived from Cnab240Context.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/field_filling.h"
#include "remittance/remittance_run.h"
#include "remittance/row_amount.h"

namespace zv::remessa {

// What a CNAB 240 record's fields are made from.
struct Cnab240Context {
    const RowView* batch = nullptr;    // Q_Pagamento
    const RowView* account = nullptr;  // Q_Parametro
    const RowView* lot = nullptr;      // Q_Lote
    const RowView* item = nullptr;     // Q_Arquivo
    std::string modality;              // the lot's MODALIDADE_PAGAMENTO
    TDateTime today;                   // the date, without its time
    int secondsOfDay = 0;
    TDateTime paymentDate;
    int64_t sequenceInLot = 0;
    int64_t lotRecordCount = 0;
    int64_t lotAmountCents = 0;
    int64_t fileRecordCount = 0;
    int64_t lotCount = 0;     // QTDE_LOTES
    int64_t lotsWritten = 0;  // lots the file holds so far
    ItemAmounts amounts;
};

using Cnab240Layout = RecordLayout<Cnab240Context>;

// The control records of a CNAB 240 file.
template <class Ctx>
struct Cnab240Controls {
    const RecordLayout<Ctx>* fileHeader = nullptr;
    const RecordLayout<Ctx>* lotHeader = nullptr;
    const RecordLayout<Ctx>* lotTrailer = nullptr;  // of every lot, unless the bank picks one
    const RecordLayout<Ctx>* fileTrailer = nullptr;
};

// The format's counts: a lot numbers its details in 5 digits, a file counts its records in 6.
inline constexpr int64_t kCnab240LotSequenceLimit = 99'999;
inline constexpr int64_t kCnab240RecordLimit = 999'999;

// The one problem of a lot or a file past its format's count, raised outside a dry run.
std::string lotPastLimitProblem(int64_t lot);

// The lot loop over a context Ctx (Cnab240Context or one derived from it).
template <class Ctx>
class Cnab240Frame : public RemittanceWriter {
  public:
    using Layout = RecordLayout<Ctx>;
    using Records = std::vector<const Layout*>;

    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override;
    bool modalityHasRecords(const std::string& modality) const override;
    int64_t recordsPerItemAtMost() const override { return 3; }
    int64_t fileRecordLimit() const override { return kCnab240RecordLimit; }

    // VALOR_BRUTO of each item key the last composition read, for the check of a bank whose
    // records carry another amount (empty unless keepsItemPayments).
    const std::unordered_map<std::string, int64_t>& itemPayments() const { return itemPayments_; }

  protected:
    virtual Cnab240Controls<Ctx> controls() const = 0;
    // The trailer of the lot at hand; a bank whose trailer depends on the lot picks it here.
    virtual const Layout& lotTrailer(const Ctx&) const { return *controls().lotTrailer; }
    // The detail records of the row at hand (or of any row of the lot's modality when there is
    // none), in order; empty when the layout has none for it.
    virtual Records detailRecords(const Ctx& ctx) const = 0;
    virtual ItemAmounts itemAmounts(const Ctx& ctx) const = 0;

    // A lot starts: a bank clears the sums of its own trailers.
    virtual void beginLot(Ctx&) const {}
    // A row's records are written: what it adds to its lot. The lot amount takes its payment
    // unless the bank sums another amount.
    virtual void addToLot(Ctx& ctx, const Records&) const {
        ctx.lotAmountCents += ctx.amounts.payment;
    }
    // The lot header waits for the lot's first row that writes records; a lot without one gets
    // neither header nor trailer.
    virtual bool lotHeaderAtFirstRecord() const { return false; }
    // The file header opens the file even when the batch has no lot (else it comes with the
    // first lot).
    virtual bool fileHeaderAlways() const { return false; }
    // All records of one row share its sequence number in the lot (else each record takes one).
    virtual bool sequencePerRow() const { return false; }
    virtual bool keepsItemPayments() const { return false; }

  private:
    mutable std::unordered_map<std::string, int64_t> itemPayments_;
};

// Keeps the item's VALOR_BRUTO under its key.
void keepItemPayment(std::unordered_map<std::string, int64_t>& payments, const std::string& key,
                     const RowView& item);

using Cnab240Writer = Cnab240Frame<Cnab240Context>;

template <class Ctx>
bool Cnab240Frame<Ctx>::modalityHasRecords(const std::string& modality) const {
    Ctx ctx;
    ctx.modality = trim(modality);
    return !detailRecords(ctx).empty();
}

template <class Ctx>
void Cnab240Frame<Ctx>::compose(RunEnvironment& env, LineSink& out, ComposeState& state) const {
    Ctx ctx;
    MapRow noAccount;
    startContext(ctx, env, noAccount);
    ctx.lotRecordCount = 1;

    auto write = [&](const Layout& layout) { writeRecord(*this, layout, ctx, out, state); };
    const Cnab240Controls<Ctx> control = controls();
    const bool keepPayments = keepsItemPayments();
    itemPayments_.clear();

    bool headerWritten = false;
    bool fileReported = false;
    if (fileHeaderAlways()) {
        write(*control.fileHeader);
        headerWritten = true;
        ++state.QtdeRegistrosConferidos;
        ++state.QtdeRegistrosArquivo;
    }
    const bool perRow = sequencePerRow();
    env.forEachLot([&](const RowView& lot) {
        ctx.lot = &lot;
        ctx.item = nullptr;
        ctx.modality = trim(lot.value("MODALIDADE_PAGAMENTO").asText());
        ctx.lotCount = lot.value("QTDE_LOTES").asInteger();
        if (!headerWritten) {
            write(*control.fileHeader);
            headerWritten = true;
            ++state.QtdeRegistrosConferidos;
            ++state.QtdeRegistrosArquivo;
        }
        bool lotOpen = false;
        auto openLot = [&] {
            write(*control.lotHeader);
            lotOpen = true;
            ++ctx.lotsWritten;
            ++ctx.lotRecordCount;
            ++state.QtdeRegistrosConferidos;
            ++state.QtdeRegistrosArquivo;
        };
        if (!lotHeaderAtFirstRecord()) openLot();
        beginLot(ctx);
        bool lotReported = false;

        ctx.sequenceInLot = 0;
        env.forEachItemOfLot(lot, profile().lots, [&](const RowView& item) {
            ctx.item = &item;
            Records records;
            try {
                records = detailRecords(ctx);
                if (records.empty()) return;  // reported as an item left out of the file
                if (keepPayments) keepItemPayment(itemPayments_, itemKey(item), item);
                ctx.amounts = itemAmounts(ctx);
            } catch (const ConversionError& e) {
                setItemAside(state, *this, item, e);
                return;
            }
            // Past the format's counts the batch cannot be written: one problem for the lot or
            // the file, and its items are left out of the measuring.
            const auto added = static_cast<int64_t>(records.size());
            const int64_t sequenceAfter = ctx.sequenceInLot + (perRow ? 1 : added);
            const bool lotFull = sequenceAfter > kCnab240LotSequenceLimit;
            const bool fileFull = state.QtdeRegistrosArquivo + added + 3 > kCnab240RecordLimit;
            if (lotFull || fileFull) {
                const std::string problem = fileFull ? filePastLimitProblem(kCnab240RecordLimit)
                                                     : lotPastLimitProblem(ctx.lotsWritten);
                if (!state.collecting()) throw Exception(problem);
                if (fileFull ? !fileReported : !lotReported)
                    addComposeProblem(state, *this, nullptr, problem);
                (fileFull ? fileReported : lotReported) = true;
                state.writtenKeys.push_back(itemKey(item));
                return;
            }
            if (!lotOpen) openLot();
            if (perRow) ++ctx.sequenceInLot;
            for (const Layout* record : records) {
                if (!perRow) ++ctx.sequenceInLot;
                write(*record);
                ++state.QtdeRegistrosRemessa;
                ++ctx.lotRecordCount;
                ++state.QtdeRegistrosArquivo;
            }
            state.ValorTotalGeradoCents += ctx.amounts.payment;
            try {
                addToLot(ctx, records);
            } catch (const ConversionError&) {
                // The item's own records met the same value and named it: the pass goes on.
                if (!state.collecting()) throw;
            }
            state.writtenKeys.push_back(itemKey(item));
        });
        ctx.item = nullptr;

        if (lotOpen) {
            write(lotTrailer(ctx));
            ++state.QtdeRegistrosArquivo;
            ++state.QtdeRegistrosConferidos;
        }
        ctx.lotRecordCount = 1;
        ctx.lotAmountCents = 0;
    });
    ctx.lot = nullptr;
    ctx.item = nullptr;

    ++state.QtdeRegistrosArquivo;
    ++state.QtdeRegistrosConferidos;
    ctx.fileRecordCount = state.QtdeRegistrosArquivo;
    write(*control.fileTrailer);
}

extern template class Cnab240Frame<Cnab240Context>;

}  // namespace zv::remessa
