// zorvafin-host retorno: reads a bank's payment return file into the return window's work set.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host_texts.h"
#include "host/job.h"
#include "host/return_form.h"
#include "host/session.h"
#include "platform/db/field.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/variant.h"

namespace zv::host {
namespace {

// The readers the library exports, by the word that follows "ex_processar_retorno_".
constexpr const char* kLayouts[] = {"cnab240", "brasil", "bradescocnab240", "itau",     "santander",
                                    "hsbc",    "real",   "bradesco",        "unibanco", "safra"};

std::string knownLayouts() {
    std::string list;
    for (const char* l : kLayouts) list += std::string(list.empty() ? "" : ", ") + l;
    return list;
}

// The test is for presence, not for value: zero cents is shown as an amount, and only a missing
// one becomes "?".
std::string reais(std::optional<int64_t> cents) {
    return cents ? moneyText(Currency::fromCents(*cents)) : std::string("?");
}

// One line of the records the work set does not settle as they stand.
std::string noteLine(const ReturnNote& n) {
    // Every note starts with the file line and key, so that it can be traced back to the return
    // file. The row ID is added only for the kinds that have a row in the work set, which leaves
    // out NotFound.
    std::string t = "linha " + std::to_string(n.line) + ", chave " + n.key + ": ";
    switch (n.kind) {
        case ReturnNote::Kind::NotFound:
            t += "item não encontrado ou já processado";
            if (n.paidCents) t += " (valor " + reais(n.paidCents) + ")";
            break;
        case ReturnNote::Kind::OtherBank:
            // The parentheses around each conditional are needed, since + binds tighter than ?:
            // and would otherwise pull the text before it into the condition.
            t += "item de um lote enviado a outro banco (lote " +
                 (n.batch ? std::to_string(*n.batch) : "?") + ", banco " +
                 (n.bank ? std::to_string(*n.bank) : "?") + "), valor " + reais(n.paidCents) +
                 " (linha ID " + std::to_string(n.rowId) + ", fora dos totais)";
            break;
        case ReturnNote::Kind::OtherBatch:
            t += "item de outro lote (lote " + (n.batch ? std::to_string(*n.batch) : "?") +
                 "), valor " + reais(n.paidCents) + " (linha ID " + std::to_string(n.rowId) +
                 ", fora dos totais)";
            break;
        case ReturnNote::Kind::AmountDiffers:
            t += "pago " + reais(n.paidCents) + ", o item tem " + reais(n.itemCents) +
                 " a pagar (linha ID " + std::to_string(n.rowId) + ")";
            break;
        case ReturnNote::Kind::Repeated:
            t += "pagamento repetido: o item já veio na linha " + std::to_string(n.earlierLine) +
                 " (linha ID " + std::to_string(n.rowId) + ", contada uma vez)";
            break;
    }
    return t;
}

// The value of the last fixed cell converted, kept while the cells that follow are equal to it (a
// return's dates and amounts repeat from row to row).
template <class Value>
class RunOfEqualCells {
  public:
    // Only the last value is kept, so cells A, A, B, A cost three conversions, not two. The
    // reference returned is good until a later call converts another value. The caller must pass
    // fixed cells only, because a cell is recognised by its type and bits alone.
    template <class Convert>
    const Value& get(const PackedCell& c, Convert convert) {
        // The type is compared along with the bits, as equal bits under another type can stand for
        // another value.
        if (!known_ || c.type != type_ || c.bits != bits_) {
            // Converted before the key is updated: if convert throws, the old key and value still
            // belong together.
            value_ = convert();
            known_ = true;
            type_ = c.type;
            bits_ = c.bits;
        }
        return value_;
    }

  private:
    // Needed because a first cell could happen to equal the initial type and bits, and would then
    // be given the empty value_ without any conversion.
    bool known_ = false;
    TVarType type_ = varEmpty;
    std::int64_t bits_ = 0;
    Value value_{};
};

// A column of the work set shown as AsString shows it, read where the row holds it: a text as it
// lies, an integer by its digits, and any other value converted once for each run of equal values.
class ShownColumn {
  public:
    // The field's type is examined once here, so each cell costs only a test of two flags. Text
    // held in one of the excluded types is not copied as it lies but goes through AsString.
    explicit ShownColumn(const TField& f)
        : field_(&f),
          asIs_(f.DataType() != ftDate && f.DataType() != ftTime && f.DataType() != ftDateTime &&
                f.DataType() != ftFloat && f.DataType() != ftBCD && f.DataType() != ftCurrency &&
                f.DataType() != ftBoolean),
          integral_(isIntegerFieldType(f.DataType())) {}

    // Appends to the caller's line rather than returning a string, which spares a temporary for
    // text and integers. The cell is that of the query's current row, so moving the query is
    // enough to reach the next value.
    void appendTo(std::string& out) {
        const PackedCell c = field_->cell();
        // A clear cell adds nothing, which leaves the column empty between its separators.
        if (c.isClear()) return;
        if (c.type == varString && asIs_) {
            out += c.text;
        } else if (integral_ && isIntegerKind(c.type)) {
            // The longest 64-bit integer, -9223372036854775808, has 20 characters, so to_chars
            // cannot run out of room and its error code need not be looked at.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, c.bits).ptr;
            out.append(digits, end);
        } else if (!c.isFixed()) {
            // A cell that is not fixed cannot be recognised by its bits, so it is converted every
            // time and stays out of the run's cache.
            out += field_->AsString();
        } else {
            out += shown_.get(c, [&] { return field_->AsString(); });
        }
    }

  private:
    // Not owned: the field belongs to the query and must outlive this object.
    const TField* field_;
    bool asIs_, integral_;
    RunOfEqualCells<std::string> shown_;
};

// An amount column's value, converted once for each run of equal values.
class AmountColumn {
  public:
    explicit AmountColumn(const TField& f) : field_(&f) {}
    Currency value() {
        const PackedCell c = field_->cell();
        // Same rule as in ShownColumn: only fixed cells may use the cached value.
        if (!c.isFixed()) return field_->AsCurrency();
        return value_.get(c, [&] { return field_->AsCurrency(); });
    }

  private:
    const TField* field_;
    RunOfEqualCells<Currency> value_;
};

// Runs the reader, then goes over its results: the notes are sorted into rows to leave out of the
// totals, the rows are printed and summed, and the notes are counted and printed ahead of the
// summary.
void runRetorno(JobContext& ctx) {
    if (ctx.args.size() != 2) throw UsageError("retorno precisa do leiaute e do arquivo");
    const std::string& layout = ctx.args[0];
    bool known = false;
    for (const char* l : kLayouts) known = known || layout == l;
    if (!known)
        throw UsageError("leiaute de retorno desconhecido: " + layout +
                         " (leiautes: " + knownLayouts() + ")");
    // The name is built only from a word found in kLayouts. Being known there does not mean that
    // the loaded library has the export; that is settled by this lookup.
    JobExport job = ctx.session.job("ex_processar_retorno_" + layout);

    TF_Processar_Retorno form(nullptr, kHostAlias);
    // Gives the form the file's path and must come before the job, whose results are then read
    // from the same form: the rows, the notes and the window's controls.
    prepareHostReturnForm(form, ctx.args[1]);
    TF_Processar_Retorno* formRef = &form;
    job(&formRef, nullptr, nullptr);

    // The rows shown but not added: a payment repeated in the file (counted once) and an item of
    // another batch or bank (totalled apart).
    std::vector<int64_t> apart;
    std::size_t repeated = 0;
    for (const ReturnNote& n : form.Conta.notes) {
        if (n.kind == ReturnNote::Kind::Repeated) ++repeated;
        // AmountDiffers is not set apart: such a row stays in the totals with the amount paid, and
        // is only counted as differing further down.
        if (n.kind == ReturnNote::Kind::Repeated || n.kind == ReturnNote::Kind::OtherBank ||
            n.kind == ReturnNote::Kind::OtherBatch)
            apart.push_back(n.rowId);
    }
    // binary_search below needs ascending order; on an unsorted list it could miss a row and add
    // it to the totals.
    std::sort(apart.begin(), apart.end());

    TQuery& rows = *form.Q_Retorno;
    // Each column's field found once, before the first row.
    std::vector<ShownColumn> cells;
    // Goes through the same array as the heading line, which keeps each value under its own column
    // name.
    for (const char* c : kReturnColumns) cells.emplace_back(rows.FieldByName(c));
    TField& id = rows.FieldByName("ID");
    TField& situacao = rows.FieldByName("SITUACAO");
    AmountColumn valorDocumento(rows.FieldByName("VALOR_DOCUMENTO"));
    AmountColumn valorPagamento(rows.FieldByName("VALOR_PAGAMENTO"));
    std::int64_t found = 0, rejected = 0;
    Currency documents, paid, rejectedAmount, unresolved;
    std::string head;
    for (const char* c : kReturnColumns) head += std::string(head.empty() ? "" : "|") + c;
    ctx.out << head << "\n";
    std::string line;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        line.clear();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) line += '|';
            cells[i].appendTo(line);
        }
        line += '\n';
        ctx.out.write(line.data(), static_cast<std::streamsize>(line.size()));
        // The row has been printed by now; the skip only keeps it out of the counts and sums.
        if (std::binary_search(apart.begin(), apart.end(), id.AsLargeInt())) continue;
        ++found;
        const PackedCell state = situacao.cell();
        const std::string_view shown = state.type == varString ? state.text : std::string_view();
        // Added for every counted row, whatever its status. Take documents of 100, 50 and 30 paid
        // in full, with the statuses OK, REJEITADO and a third one: found is 3, documents 180,
        // paid 100 and the rejected amount 50. The third row shows up only in the first two
        // figures.
        documents = documents + valorDocumento.value();
        if (shown == "OK") {
            paid = paid + valorPagamento.value();
        } else if (shown == "REJEITADO") {
            ++rejected;
            rejectedAmount = rejectedAmount + valorPagamento.value();
        }
    }
    ctx.out << "Label8: " << form.Label8->Caption << "\n";
    ctx.out << "ConfirmacaoAgendamento: " << form.ConfirmacaoAgendamento << "\n";
    ctx.out << "b_processa: " << (form.b_processa->Enabled ? "habilitado" : "desabilitado") << "\n";

    // Sums what the row totals leave out. A NotFound of 10.00 and an OtherBatch of 25.00 give
    // 35.00 unresolved; a note without an amount is counted but adds nothing.
    std::int64_t notFound = 0, foreign = 0, differs = 0;
    for (const ReturnNote& n : form.Conta.notes) {
        switch (n.kind) {
            case ReturnNote::Kind::NotFound:
                ++notFound;
                if (n.paidCents) unresolved = unresolved + Currency::fromCents(*n.paidCents);
                break;
            case ReturnNote::Kind::OtherBank:
            case ReturnNote::Kind::OtherBatch:
                ++foreign;
                if (n.paidCents) unresolved = unresolved + Currency::fromCents(*n.paidCents);
                break;
            case ReturnNote::Kind::AmountDiffers:
                ++differs;
                break;
            // Already counted in the first pass over the notes, and its money belongs to a payment
            // that is in the totals once.
            case ReturnNote::Kind::Repeated:
                break;
        }
    }
    if (!form.Conta.notes.empty()) {
        ctx.out << hostText("registros a conferir") << ":\n";
        for (const ReturnNote& n : form.Conta.notes) ctx.out << "  " << noteLine(n) << "\n";
    }
    auto money = [](Currency c) { return moneyText(c); };
    ctx.out << hostText("resumo", "resumo") << ":\n"
            << "  " << hostText("arquivo de retorno") << ": " << ctx.args[1] << "\n"
            << "  " << hostText("linhas lidas") << ": " << form.Conta.records << "\n"
            << "  " << hostText("itens encontrados") << ": " << found << "\n"
            << "  " << hostText("valor dos documentos") << ": " << money(documents) << "\n"
            << "  " << hostText("valor pago") << ": " << money(paid) << "\n"
            << "  " << hostText("itens rejeitados") << ": " << rejected << "\n"
            << "  " << hostText("valor rejeitado") << ": " << money(rejectedAmount) << "\n"
            << "  " << hostText("itens não encontrados") << ": " << notFound << "\n"
            << "  " << hostText("itens de outro lote ou banco") << ": " << foreign << "\n"
            << "  " << hostText("valor não resolvido") << ": " << money(unresolved) << "\n"
            << "  " << hostText("pagos com valor diferente do item") << ": " << differs << "\n"
            << "  " << hostText("pagamentos repetidos") << ": " << repeated << "\n";
}

}  // namespace

// With both limits at 2, the program refuses a wrong number of arguments before it opens the
// database or loads the library. The layouts are typed by hand here, so a reader added to kLayouts
// must be added to this text as well.
ZV_HOST_JOB(
    retorno,
    {
        .usage = "retorno <leiaute> <arquivo>   (leiaute: cnab240, brasil, bradescocnab240, itau, "
                 "santander, hsbc, real, bradesco, unibanco, safra)",
        .summary = "lê um arquivo retorno de pagamento eletrônico e mostra as linhas para baixa",
        .minArgs = 2,
        .maxArgs = 2,
        .run = runRetorno,
    });

}  // namespace zv::host
