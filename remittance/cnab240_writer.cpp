#include "remittance/cnab240_writer.h"

#include "remittance/field_filling.h"

namespace zv::remessa {

namespace {

ItemTag tagFor(const RemittanceWriter& w, const RowView* item) {
    ItemTag t;
    if (!item) return t;
    t.sequencial = item->value("SEQUENCIAL_TITULO_PAGAR").asNumber();
    t.codigo = item->value("CODIGO_FORNECEDOR").asNumber();
    if (item->hasColumn("NUMERO_TITULO")) t.numeroTitulo = trim(item->value("NUMERO_TITULO").asText());
    t.key = w.itemKey(*item);
    return t;
}

std::string whoIs(const ItemTag& tag) {
    if (!tag.numeroTitulo.empty()) return "Título " + tag.numeroTitulo + ": ";
    if (!tag.key.empty()) return "Item " + tag.key + ": ";
    return {};
}

std::string overflowMessage(const FieldOverflow& o, const ItemTag& tag) {
    return whoIs(tag) + "campo " + o.field + " do registro " + o.record + " (posição " +
           std::to_string(o.first) + ", " + std::to_string(o.width) + " caracteres) recebeu '" +
           o.value + "', maior que o campo!";
}

}  // namespace

bool Cnab240Writer::modalityHasRecords(const std::string& modality) const {
    Cnab240Context ctx;
    ctx.modality = modality;
    return !detailRecords(ctx).empty();
}

void Cnab240Writer::compose(RunEnvironment& env, LineSink& out, ComposeState& state) const {
    Cnab240Context ctx;
    ctx.batch = &env.batch();
    ctx.account = env.account();
    ctx.today = env.today();
    ctx.secondsOfDay = env.secondsOfDay();
    if (auto d = ctx.batch->value("DATA_PAGAMENTO").asDate()) ctx.paymentDate = *d;
    ctx.lotRecordCount = 1;

    MapRow noAccount;
    if (!ctx.account) ctx.account = &noAccount;

    // Renders a record; in a dry run a value too long for its field, or one that does not
    // convert, is collected for the item instead of raised.
    auto write = [&](const Cnab240Layout& layout) {
        if (!state.dryRun) {
            out.writeLine(layout.render(ctx));
            return;
        }
        std::vector<FieldOverflow> overflows;
        std::string line;
        try {
            line = layout.render(ctx, &overflows);
        } catch (const ConversionError& e) {
            const ItemTag tag = tagFor(*this, ctx.item);
            state.problems.push_back({tag, whoIs(tag) + "registro " + layout.name() + ": " + e.what()});
            line.assign(static_cast<size_t>(layout.length()), ' ');
        }
        if (!overflows.empty()) {
            const ItemTag tag = tagFor(*this, ctx.item);
            for (const auto& o : overflows) state.problems.push_back({tag, overflowMessage(o, tag)});
        }
        out.writeLine(line);
    };

    bool headerWritten = false;
    env.forEachLot([&](const RowView& lot) {
        ctx.lot = &lot;
        ctx.item = nullptr;
        ctx.modality = trim(lot.value("MODALIDADE_PAGAMENTO").asText());
        ctx.lotCount = lot.value("QTDE_LOTES").asInteger();
        if (!headerWritten) {
            write(fileHeader());
            headerWritten = true;
            ++state.QtdeRegistrosConferidos;
            ++state.QtdeRegistrosArquivo;
        }
        write(lotHeader());
        ++ctx.lotRecordCount;
        ++state.QtdeRegistrosConferidos;
        ++state.QtdeRegistrosArquivo;

        ctx.sequenceInLot = 0;
        env.forEachItemOfLot(lot, profile().lots, [&](const RowView& item) {
            ctx.item = &item;
            std::vector<const Cnab240Layout*> records;
            try {
                ctx.amounts = itemAmounts(ctx);
                records = detailRecords(ctx);
                if (records.empty()) return;  // reported as an item left out of the file
                ++ctx.sequenceInLot;
                for (size_t i = 0; i < records.size(); ++i) {
                    if (i > 0) {
                        ++ctx.sequenceInLot;
                        ++state.QtdeRegistrosRemessa;
                        ++ctx.lotRecordCount;
                        ++state.QtdeRegistrosArquivo;
                    }
                    write(*records[i]);
                }
            } catch (const ConversionError& e) {
                if (!state.dryRun) throw;
                const ItemTag tag = tagFor(*this, &item);
                state.problems.push_back({tag, whoIs(tag) + e.what()});
            }
            ++state.QtdeRegistrosRemessa;
            ++ctx.lotRecordCount;
            ++state.QtdeRegistrosArquivo;
            ctx.lotAmountCents += ctx.amounts.payment;
            state.writtenKeys.push_back(itemKey(item));
        });
        ctx.item = nullptr;

        write(lotTrailer());
        ++state.QtdeRegistrosArquivo;
        ++state.QtdeRegistrosConferidos;
        ctx.lotRecordCount = 1;
        ctx.lotAmountCents = 0;
    });
    ctx.lot = nullptr;
    ctx.item = nullptr;

    ++state.QtdeRegistrosArquivo;
    ++state.QtdeRegistrosConferidos;
    ctx.fileRecordCount = state.QtdeRegistrosArquivo;
    write(fileTrailer());
}

}  // namespace zv::remessa
