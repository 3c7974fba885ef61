#include "returns/return_run.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "core/rotinas.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/dialogs.h"
#include "returns/item_lookup.h"

namespace zv::retorno {

namespace cnab = layouts::cnab240;

bool Codes::any(const char* code) const {
    for (const auto& c : ir)
        if (c == code) return true;
    return false;
}

namespace {

const SegmentMap* segmentOf(const ReturnProfile& p, char segment) {
    for (const auto& s : p.segments)
        if (s.segment == segment) return &s;
    return nullptr;
}

// The key to look up and the NUMERO_PAGAMENTO shown; no key when the text is no number.
struct Key {
    std::optional<int64_t> value;
    std::string shown;
};

Key keyOf(KeyForm form, const std::string& fieldText) {
    const std::string trimmed = TiraBrancos(fieldText);
    switch (form) {
        case KeyForm::Digits: {
            const std::string d = SomenteDigitos(trimmed);
            return {wholeNumber(d), d};
        }
        case KeyForm::DigitsOrZero: {
            const std::string d = SomenteDigitos(trimmed);
            const auto v = d.empty() ? std::optional<int64_t>(0) : wholeNumber(d);
            return {v, v ? std::to_string(*v) : std::string()};
        }
        case KeyForm::Trimmed:
            break;
    }
    return {wholeNumber(trimmed), trimmed};
}

}  // namespace

namespace {

// The start every run shares: the button disabled, the work set emptied of earlier rows.
TQuery& beginRun(TF_Processar_Retorno& form) {
    form.b_processa->Enabled = false;
    TQuery& work = *form.Q_Retorno;
    work.Close();
    work.Open();
    while (!work.IsEmpty()) work.Delete();
    return work;
}

// Posts the rows of the whole file and leaves the host what the rules decided.
void endRun(TF_Processar_Retorno& form, TQuery& work, const RunState& state, ReturnRows& rows) {
    postAll(work, rows);
    work.First();
    form.ConfirmacaoAgendamento = state.flag;
    if (!state.caption.empty()) form.Label8->Caption = state.caption;
    form.b_processa->Enabled = state.processa;
}

void refuseRemittance() {
    MessageDlg(kArquivoRemessa, mtWarning, {mbOK}, 0);
    throw EAbort();
}

std::string bankCode(int bank) {
    const std::string t = std::to_string(bank);
    return std::string(t.size() < 3 ? 3 - t.size() : 0, '0') + t;
}

// The file header's bank must be the reader's.
void checkBank(const ReturnProfile& profile, const ParsedRecord& header, const ReturnFile& file) {
    if (profile.bank <= 0) return;
    const std::string& found = header.text("banco");
    if (wholeNumber(found) != profile.bank) refuseBank(file, 1, found, profile.bank);
}

// A trailer's count read as a number, or the line is malformed.
int64_t countOf(const ReturnFile& file, const ParsedRecord& r, const char* field) {
    const auto& def = r.shape().field(field);
    const auto v = wholeNumber(r.text(field));
    if (!v)
        throw EReturnFileError(file.where(r.lineNumber(), def.first, def.last()) + " (" + field +
                               "): '" + r.text(field) + "' não é um número.");
    return *v;
}

// A trailer's field that does not say what was read: the line, the field and both sides.
[[noreturn]] void differs(const ReturnFile& file, const ParsedRecord& r, const FieldPart& part,
                          const std::string& written, const std::string& found) {
    const int first = part.first(r.shape());
    throw EReturnFileError(file.where(r.lineNumber(), first, first + part.length(r.shape()) - 1) +
                           " (" + part.field + "): " + written + "; " + found + ".");
}

[[noreturn]] void countDiffers(const ReturnFile& file, const ParsedRecord& r, const char* field,
                               const std::string& written, const std::string& found) {
    differs(file, r, FieldPart{field}, written, found);
}

// A whole file: every lot closed by its trailer, the file trailer last, and the counts the
// trailers carry equal to the records read. A file cut short is never taken for a complete one.
void checkLots(const ReturnFile& file) {
    const size_t count = file.lines.size();
    size_t lotStart = 0;  // line index of the open lot's header; 0: no lot open
    int64_t lots = 0;
    auto unclosed = [&] {
        return " antes do trailer do lote da linha " + std::to_string(lotStart + 1);
    };
    for (size_t i = 1; i < count; ++i) {
        const auto lineNumber = static_cast<int64_t>(i + 1);
        const char type = utf8::substr(file.lines[i], 7, 1)[0];
        if (type == '1') {
            if (lotStart)
                throw EReturnFileError(file.where(lineNumber, 8, 8) + ": header de lote" +
                                       unclosed() + ".");
            lotStart = i;
        } else if (type == '5') {
            if (!lotStart)
                throw EReturnFileError(file.where(lineNumber, 8, 8) +
                                       ": trailer de lote sem header de lote.");
            const ParsedRecord t = cnab::lotTrailer().parse(file.lines[i], lineNumber);
            const int64_t written = countOf(file, t, "quantidade_registros");
            const auto found = static_cast<int64_t>(i - lotStart + 1);
            if (written != found)
                countDiffers(file, t, "quantidade_registros",
                             "o trailer de lote conta " + std::to_string(written) + " registros",
                             "o lote tem " + std::to_string(found));
            lotStart = 0;
            ++lots;
        } else if (type == '9') {
            if (lotStart)
                throw EReturnFileError(file.where(lineNumber, 8, 8) + ": trailer de arquivo" +
                                       unclosed() + ".");
            if (i + 1 < count)
                throw EReturnFileError(file.where(lineNumber + 1) +
                                       ": registro depois do trailer de arquivo.");
            const ParsedRecord t = cnab::fileTrailer().parse(file.lines[i], lineNumber);
            const int64_t writtenLots = countOf(file, t, "quantidade_lotes");
            if (writtenLots != lots)
                countDiffers(file, t, "quantidade_lotes",
                             "o trailer de arquivo conta " + std::to_string(writtenLots) + " lotes",
                             "o arquivo tem " + std::to_string(lots));
            const int64_t written = countOf(file, t, "quantidade_registros");
            if (written != static_cast<int64_t>(count))
                countDiffers(file, t, "quantidade_registros",
                             "o trailer de arquivo conta " + std::to_string(written) + " registros",
                             "o arquivo tem " + std::to_string(count));
            return;
        } else if (!lotStart) {
            throw EReturnFileError(file.where(lineNumber, 8, 8) + ": registro tipo " +
                                   std::string(1, type) + " fora de um lote.");
        }
    }
    throw EReturnFileError(file.where(static_cast<int64_t>(count)) +
                           (lotStart ? ": o arquivo termina sem o trailer do lote da linha " +
                                           std::to_string(lotStart + 1) + " nem o de arquivo."
                                     : ": o arquivo termina sem o trailer de arquivo (tipo 9)."));
}

// The optional complement of a bar-code payment, by the reader's rule.
bool isJ52(J52Rule rule, const std::string& line) {
    if (rule == J52Rule::ReadEach || utf8::substr(line, 17, 2) != "52") return false;
    return rule == J52Rule::Code || utf8::substr(line, 14, 1) == " ";
}

// A lot's sum can pass no trailer field (18 digits) once it reaches this.
constexpr int64_t kNoTrailerSum = 1'000'000'000'000'000'000;

// Whole cents as the back office reads them ("1.234,56").
std::string reais(int64_t cents) {
    if (cents >= kNoTrailerSum) return "mais do que um trailer de lote comporta";
    // Currency keeps 1/10,000 of a real in 64 bits: an 18-digit total can pass it.
    if (cents > std::numeric_limits<int64_t>::max() / 100) {
        const std::string c = std::to_string(cents % 100);
        return std::to_string(cents / 100) + "," + (c.size() < 2 ? "0" : "") + c;
    }
    return FormatCurr("#,##0.00", Currency::fromCents(cents));
}

// The amount a detail adds to its lot's total, read where its segment keeps it.
int64_t lotAmountOf(const ReturnFile& file, const SegmentMap& map, const std::string& line,
                    int64_t lineNumber) {
    const FieldPart& part = map.lotAmount;
    const int first = part.first(*map.shape);
    const int length = part.length(*map.shape);
    const std::string t = TiraBrancos(std::string(
        utf8::substr(line, static_cast<size_t>(first - 1), static_cast<size_t>(length))));
    if (t.empty()) return 0;
    if (const auto v = wholeNumber(t)) return *v;
    throw EReturnFileError(file.where(lineNumber, first, first + length - 1) + " (" + part.field +
                           "): '" + t + "' não é um valor.");
}

// The trailer form of a lot by the segments it holds.
const LotTotal* lotTotalOf(const ReturnProfile& profile, const std::string& segments) {
    for (const auto& t : profile.lotTotals)
        if (t.segment && segments.find(t.segment) != std::string::npos) return &t;
    for (const auto& t : profile.lotTotals)
        if (!t.segment) return &t;
    return nullptr;
}

// A J-52 complement by its layout: "52" where a bar code would start with its bank and currency.
bool isComplementJ52(const std::string& line) {
    return utf8::substr(line, 17, 2) == "52" && utf8::substr(line, 20, 1) != "9";
}

// Each lot's trailer total, where the layout carries one, against the sum of the amounts its
// details carry; the refusal when one differs. The lots are whole here (checkLots). A J in a
// lot of A's is the second record of a PIX payment whose A carries the amount already.
void checkLotTotals(const ReturnFile& file, const ReturnProfile& profile) {
    if (profile.lotTotals.empty()) return;
    int64_t sum = 0, sumJ = 0;
    bool carried = true;   // every detail of the lot carries its amount
    std::string segments;  // the kinds of detail the lot holds
    for (size_t i = 1; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        const auto lineNumber = static_cast<int64_t>(i + 1);
        const std::string_view type = utf8::substr(line, 7, 1);
        if (type == "1") {
            sum = sumJ = 0;
            carried = true;
            segments.clear();
        } else if (type == "3") {
            const std::string_view segment = utf8::substr(line, 13, 1);
            if (segment.size() != 1 || (segment == "J" && isComplementJ52(line))) continue;
            const SegmentMap* map = segmentOf(profile, segment[0]);
            if (!map) continue;
            if (map->formOf) map = &map->formOf(file, line, lineNumber);
            if (segments.find(segment[0]) == std::string::npos) segments += segment[0];
            if (map->lotAmount.empty()) {
                carried = false;
                continue;
            }
            int64_t& to = segment == "J" ? sumJ : sum;
            to = std::min(to + lotAmountOf(file, *map, line, lineNumber), kNoTrailerSum);
        } else if (type == "5" && carried) {
            const LotTotal* form = lotTotalOf(profile, segments);
            if (!form) continue;
            const int64_t found =
                segments.find('A') != std::string::npos ? sum : std::min(sum + sumJ, kNoTrailerSum);
            const ParsedRecord t = form->trailer->parse(line, lineNumber);
            const Reader r(file, t);
            for (const FieldPart& part : form->sums) {
                const int64_t written = r.cents(part).value_or(0);
                if (written != found)
                    differs(file, t, part, "o trailer de lote soma " + reais(written),
                            "os detalhes do lote somam " + reais(found));
            }
        }
    }
}

}  // namespace

void refuseBank(const ReturnFile& file, int first, const std::string& found, int bank) {
    throw EReturnFileError(file.where(1, first, first + 2) + ": o header traz '" + found +
                           "' no lugar do banco; este retorno é do banco " + bankCode(bank) + ".");
}

void runReturn(const ReturnProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    ReturnFile file = readReturnFile(form().Edit2->Text(), cnab::kRecordLength, "0123459");
    RunState state;
    if (profile.startFlag >= 0) form().ConfirmacaoAgendamento = profile.startFlag;
    state.flag = form().ConfirmacaoAgendamento;

    const ParsedRecord header = cnab::fileHeader().parse(file.lines[0], 1);
    checkBank(profile, header, file);
    if (header.text("codigo_remessa") == "1") refuseRemittance();
    checkLots(file);
    // A differing total is told after the details, whose own faults name their fields first;
    // no row is posted before either.
    std::optional<std::string> totals;
    try {
        checkLotTotals(file, profile);
    } catch (const EReturnFileError& e) {
        totals = e.Message();
    }
    if (profile.startCaption) state.caption = profile.startCaption;
    if (profile.readHeader) profile.readHeader(state, header, file);

    ItemLookup lookup(profile.programTag);
    ReturnRows rows;
    const auto lineCount = static_cast<int64_t>(file.lines.size());
    int64_t looked = 0;  // L: details looked up, found or not
    std::optional<int64_t> formaPagamento, tipoServico;
    std::string servico;

    for (size_t i = 1; i < file.lines.size() && looked < lineCount - 2; ++i) {
        // A line goes once it has been read: the rows take the memory the lines give back.
        const std::string line = std::move(file.lines[i]);
        const auto lineNumber = static_cast<int64_t>(i + 1);
        const std::string_view type = utf8::substr(line, 7, 1);
        if (type == "1") {
            const ParsedRecord lot = cnab::lotHeader().parse(line, lineNumber);
            const Reader r(file, lot);
            formaPagamento = r.number({"forma_lancamento"});
            servico = r.text({"tipo_servico"});
            tipoServico = r.number({"tipo_servico"});
            continue;
        }
        if (type != "3") continue;
        const std::string_view segment = utf8::substr(line, 13, 1);
        if (segment.size() != 1) continue;
        if (segment == "J" && isJ52(profile.j52, line)) continue;
        const SegmentMap* map = segmentOf(profile, segment[0]);
        if (!map) continue;
        if (map->formOf) map = &map->formOf(file, line, lineNumber);

        const ParsedRecord record = map->shape->parse(line, lineNumber);
        const Reader r(file, record);
        Codes codes;
        for (int c = 0; c < profile.codeCount; ++c)
            codes.ir[c] = r.text({"ocorrencias", 1 + 2 * c, 2});
        if (profile.candidate) profile.candidate(state, codes);

        const bool transfer = profile.lotKind && servico == "50";
        const Key key = keyOf(profile.key, r.raw(transfer ? map->transferKey : map->key));
        ++looked;
        if (!key.value) continue;
        const auto item = transfer ? lookup.transfer(*key.value) : lookup.titleItem(*key.value);
        if (!item) continue;

        ReturnRow row;
        row.id = looked;
        row.tipo = transfer ? "T" : "D";
        row.numeroPagamento =
            cut(map->numero.empty() ? key.shown : keyOf(profile.key, r.raw(map->numero)).shown,
                kTextWidth);
        row.numeroTitulo = cut(item->numeroTitulo, kTextWidth);
        row.idModalidade = item->idModalidade;
        row.fornecedor = cut(r.text(map->fornecedor), kTextWidth);
        row.banco = r.number(map->banco);
        bool account = map->total == TotalShape::Account;
        if (map->total == TotalShape::AccountWhenBank)
            account = row.banco && *row.banco == map->accountBank;
        if (map->total != TotalShape::AccountWhenBank || account) {
            row.agencia = cut(r.text(map->agencia), kTextWidth);
            row.digitoAgencia = cut(r.text(map->digitoAgencia), kTextWidth);
            row.conta = r.number(map->conta);
            row.digitoConta = cut(r.text(map->digitoConta), kTextWidth);
        }
        row.valorDocumento = r.cents(map->valorDocumento, map->centavosDocumento);
        row.valorPagamento = r.cents(map->valorPagamento, map->centavosPagamento);
        row.tipoDocumento = profile.lotKind ? tipoServico : std::optional<int64_t>(0);
        row.formaPagamento = formaPagamento;
        for (int c = 0; c < 5; ++c) row.ir[c] = cut(codes.ir[c], kTextWidth);
        row.vencimento = r.date(map->vencimento);
        if (!r.absentDate(map->pagoEm)) {
            const Verdict v = profile.status(state, codes);
            row.agendamento = v.agendamento;
            if (v.status == Status::Ok) {
                row.situacao = "OK";
                row.pagamento = r.date(map->pagoEm);
                if (!row.pagamento)
                    r.fail(map->pagoEm, "'" + r.text(map->pagoEm) + "' não é uma data.");
            } else {
                row.situacao = "REJEITADO";
            }
        }
        row.codigoBanco = r.number({"banco"});
        row.campoTotal = campoTotal(row, account);
        rows.push_back(std::move(row));
    }

    if (totals) throw EReturnFileError(*totals);
    if (profile.finish) profile.finish(state);
    // The file's text and the look-up state go before the work set grows by a row per detail.
    std::vector<std::string>().swap(file.lines);
    endRun(form(), work, state, rows);
}

void runReturn(const LineProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    ReturnFile file = readReturnLines(form().Edit2->Text(), profile.recordLength);
    if (profile.isRemittance && profile.isRemittance(file)) refuseRemittance();
    if (profile.checkHeader) profile.checkHeader(file);
    checkReturnLines(file, profile.recordLength, 1, profile.bodyTypes);
    auto typeOf = [&](size_t i) { return utf8::substr(file.lines[i], 0, 1); };

    size_t end = file.lines.size();  // the lines before it are the records
    if (profile.trailerEnds) {
        size_t t = 1;
        while (t < end && typeOf(t) != "9") ++t;
        if (t == end)
            throw EReturnFileError(file.where(static_cast<int64_t>(end)) +
                                   ": falta o trailer de arquivo (tipo 9).");
        if (t + 1 < end)
            throw EReturnFileError(file.where(static_cast<int64_t>(t + 2), 1, 1) +
                                   ": registro depois do trailer de arquivo.");
        end = t;
    }

    RunState state;
    state.flag = form().ConfirmacaoAgendamento;
    if (profile.readHeader)
        profile.readHeader(state, profile.header->parse(file.lines[0], 1), file);

    ItemLookup lookup(profile.programTag);
    ReturnRows rows;
    const std::string_view detailTypes = profile.detailTypes;
    for (size_t i = 1; i < end; ++i) {
        // As in the CNAB 240 run, each line goes once it has been read.
        const std::string line = std::move(file.lines[i]);
        if (detailTypes.find(utf8::substr(line, 0, 1)) == std::string_view::npos) continue;
        LineContext ctx{file,   line,  static_cast<int64_t>(i + 1), static_cast<int64_t>(i), state,
                        lookup, form()};
        if (auto row = profile.detail(ctx)) rows.push_back(std::move(*row));
    }

    if (profile.finish) profile.finish(state);
    std::vector<std::string>().swap(file.lines);
    endRun(form(), work, state, rows);
}

}  // namespace zv::retorno
