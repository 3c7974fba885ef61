#include "returns/return_run.h"

#include <memory>
#include <set>
#include <utility>

#include "core/rotinas.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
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

}  // namespace

void runReturn(const ReturnProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    ReturnFile file = readReturnFile(form().Edit2->Text(), cnab::kRecordLength, "0123459");
    RunState state;
    if (profile.startFlag >= 0) form().ConfirmacaoAgendamento = profile.startFlag;
    state.flag = form().ConfirmacaoAgendamento;

    const ParsedRecord header = cnab::fileHeader().parse(file.lines[0], 1);
    if (header.text("codigo_remessa") == "1") refuseRemittance();
    if (profile.startCaption) state.caption = profile.startCaption;
    if (profile.readHeader) profile.readHeader(state, header, file);

    ItemLookup lookup(profile.programTag);
    ReturnRows rows;
    const auto lineCount = static_cast<int64_t>(file.lines.size());
    int64_t looked = 0;  // L: details looked up, found or not
    std::optional<int64_t> formaPagamento, tipoServico;
    std::string servico;
    // A PIX payment is sent as segments A and J with the same key: one row per item and file.
    std::set<std::pair<bool, int64_t>> matched;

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
        // The optional J-52 complement of a bar-code payment carries no item.
        if (segment == "J" &&
            cnab::segmentJ52().parse(line, lineNumber).text("registro_opcional") == "52")
            continue;
        const SegmentMap* map = segmentOf(profile, segment[0]);
        if (!map) continue;

        const ParsedRecord record = map->shape->parse(line, lineNumber);
        const Reader r(file, record);
        Codes codes;
        for (int c = 0; c < profile.codeCount; ++c)
            codes.ir[c] = r.text({"ocorrencias", 1 + 2 * c, 2});
        if (profile.candidate) profile.candidate(state, codes);

        const bool transfer = profile.lotKind && servico == "50";
        const Key key = keyOf(profile.key, r.raw(transfer ? map->transferKey : map->key));
        ++looked;
        if (!key.value || matched.count({transfer, *key.value})) continue;
        const auto item = transfer ? lookup.transfer(*key.value) : lookup.titleItem(*key.value);
        if (!item) continue;
        matched.insert({transfer, *key.value});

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

    if (profile.finish) profile.finish(state);
    // The file's text and the look-up state go before the work set grows by a row per detail.
    std::vector<std::string>().swap(file.lines);
    matched.clear();
    endRun(form(), work, state, rows);
}

void runReturn(const LineProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    ReturnFile file = readReturnLines(form().Edit2->Text());
    if (profile.isRemittance && profile.isRemittance(file)) refuseRemittance();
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
