#pragma once
// The record-per-row frame of the fixed-width files without lots (PAGFOR 500, Safra 400,
// Citibank 600): an optional file header, one detail record per row of the file query and a
// trailer, with the record sequence, the run's counters and its totals. A bank adds its record
// tables, the detail shape of each row and the sums of its own trailer.

#include <cstdint>
#include <optional>
#include <string>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/field_filling.h"
#include "remittance/remittance_run.h"
#include "remittance/row_amount.h"

namespace zv::remessa {

// What a record's fields are made from.
struct RecordContext {
    const RowView* batch = nullptr;    // Q_Pagamento
    const RowView* account = nullptr;  // Q_Parametro
    const RowView* item = nullptr;     // Q_Arquivo (nullptr in the header and the trailer)
    std::string modality;              // the row's MODALIDADE_PAGAMENTO, trimmed
    TDateTime today;                   // the date, without its time
    int secondsOfDay = 0;
    TDateTime paymentDate;
    int64_t sequence = 1;     // record sequence: 1 for the header, +1 before each later record
    int64_t detailCount = 0;  // detail records written so far (QtdeRegistrosRemessa)
    int64_t totalCents = 0;   // VALOR_BRUTO of the details so far (ValorTotalGerado)
    ItemAmounts amounts;
};

// How a layout family advances the counters of the file check.
enum class RecordCounters {
    DetailsOnly,  // PAGFOR and Safra: QtdeRegistrosRemessa +1 per detail
    PayTrl,       // Citibank: Arquivo +1 per PAY, Remessa +1 per PAY and TRL, Conferidos +1 TRL
};

template <class Ctx>
class RecordFrame : public RemittanceWriter {
  public:
    using Layout = RecordLayout<Ctx>;

    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override;
    bool modalityHasRecords(const std::string& modality) const override {
        Ctx ctx;
        ctx.modality = trim(modality);
        return detailRecord(ctx) != nullptr;
    }

  protected:
    virtual RecordCounters counters() const = 0;
    // The file starts: a bank sets the options and sums of its own context.
    virtual void prepare(Ctx&) const {}
    virtual const Layout* fileHeader() const = 0;  // nullptr: the file has none
    // The detail of the row's modality; nullptr when the layout has no shape for it (the
    // writer's validation refuses such rows).
    virtual const Layout* detailRecord(const Ctx& ctx) const = 0;
    virtual const Layout& fileTrailer() const = 0;
    virtual ItemAmounts itemAmounts(const Ctx& ctx) const = 0;
    // A detail is written: what it adds to the bank's own trailer sums.
    virtual void addDetail(Ctx&) const {}
};

template <class Ctx>
void RecordFrame<Ctx>::compose(RunEnvironment& env, LineSink& out, ComposeState& state) const {
    Ctx ctx;
    MapRow noAccount;
    startContext(ctx, env, noAccount);

    auto write = [&](const Layout& layout) { writeRecord(*this, layout, ctx, out, state); };
    const bool payTrl = counters() == RecordCounters::PayTrl;

    prepare(ctx);
    ctx.sequence = 1;
    if (const Layout* header = fileHeader()) write(*header);

    env.forEachItem([&](const RowView& item) {
        ctx.item = &item;
        ctx.modality = trim(item.value("MODALIDADE_PAGAMENTO").asText());
        const Layout* detail = detailRecord(ctx);
        if (!detail) {
            // Refused by the validation with its own message; in a real run the check's item
            // count tells.
            if (state.collecting()) state.writtenKeys.push_back(itemKey(item));
            return;
        }
        try {
            ctx.amounts = itemAmounts(ctx);
        } catch (const ConversionError& e) {
            setItemAside(state, *this, item, e);
            return;
        }
        ++ctx.sequence;
        if (payTrl) ++state.QtdeRegistrosArquivo;
        write(*detail);
        ++state.QtdeRegistrosRemessa;
        state.ValorTotalGeradoCents += ctx.amounts.payment;
        ctx.detailCount = state.QtdeRegistrosRemessa;
        ctx.totalCents = state.ValorTotalGeradoCents;
        addDetail(ctx);
        state.writtenKeys.push_back(itemKey(item));
    });
    ctx.item = nullptr;
    ctx.modality.clear();
    ctx.amounts = {};

    ++ctx.sequence;
    if (payTrl) {
        ++state.QtdeRegistrosRemessa;
        ++state.QtdeRegistrosConferidos;
    }
    write(fileTrailer());
}

extern template class RecordFrame<RecordContext>;

namespace fields {

// Dates as the fixed-width files write them ("yyyymmdd", "ddmmyy", "yymmdd"); an absent date
// gives an empty text.
std::string datePattern(const std::optional<TDateTime>& d, const char* pattern);

// A code column read as a number ("0745" is 745); nullopt when it holds anything but digits.
inline std::optional<int64_t> codeNumber(const RowView* r, const char* column) {
    return layouts::strictWholeNumber(trim(r->value(column).asText()));
}

// The first ten characters of a title number without their first "-" and first "/": a key
// that is a number only when digits alone remain.
std::string titleNumberKey(const std::string& numeroTitulo);
bool titleKeyIsNumber(const std::string& key);

}  // namespace fields

}  // namespace zv::remessa
