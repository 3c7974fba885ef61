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

constexpr int kTextWidth = 26;
constexpr int kTotalWidth = 51;

// The row of one matched record, held until the whole file has been read.
struct ReturnRow {
    int64_t id = 0;
    std::string situacao, fornecedor, agencia, digitoAgencia, digitoConta, campoTotal,
        numeroPagamento, numeroTitulo, tipo;
    std::optional<int64_t> banco, conta, valorDocumento, valorPagamento, tipoDocumento,
        formaPagamento, codigoBanco, idModalidade;
    std::optional<TDateTime> vencimento, pagamento;
    std::optional<int> agendamento;
    std::string ir[5];
};

std::string cut(std::string_view s, int width) {
    return std::string(utf8::substr(s, 0, static_cast<size_t>(width)));
}

std::optional<int64_t> wholeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Reading the fields of one record, with errors that name file, line and positions.
class Reader {
  public:
    Reader(const ReturnFile& file, const ParsedRecord& record) : file_(file), record_(record) {}

    std::string raw(const FieldPart& p) const {
        return p.empty() ? std::string() : p.text(record_);
    }
    std::string text(const FieldPart& p) const { return TiraBrancos(raw(p)); }

    [[noreturn]] void fail(const FieldPart& p, const std::string& what) const {
        const int first = p.first(record_.shape());
        throw EReturnFileError(
            file_.where(record_.lineNumber(), first, first + p.length(record_.shape()) - 1) + " (" +
            p.field + "): " + what);
    }

    // A numeric column: empty text leaves it empty; other text must be a whole number.
    std::optional<int64_t> number(const FieldPart& p) const {
        const std::string t = text(p);
        if (t.empty()) return std::nullopt;
        if (auto v = wholeNumber(t)) return v;
        fail(p, "'" + t + "' não é um número.");
    }

    // Whole cents of an amount in cents form, or of reais and cents in two parts.
    std::optional<int64_t> cents(const FieldPart& value, const FieldPart& centavos) const {
        if (value.empty()) return std::nullopt;
        const std::string t = text(value);
        auto v = wholeNumber(t);
        if (!v) fail(value, "'" + t + "' não é um valor.");
        if (centavos.empty()) return *v;
        const std::string c = text(centavos);
        auto cv = wholeNumber(c);
        if (!cv || c.size() != 2) fail(centavos, "'" + c + "' não são centavos.");
        return *v * 100 + *cv;
    }

    // ddmmyyyy; nullopt for "00000000", blanks or a text that is no date.
    std::optional<TDateTime> date(const FieldPart& p) const {
        const std::string t = text(p);
        if (t.size() != 8) return std::nullopt;
        for (char c : t)
            if (c < '0' || c > '9') return std::nullopt;
        TDateTime d;
        if (!TryEncodeDate(std::stoi(t.substr(4, 4)), std::stoi(t.substr(2, 2)),
                           std::stoi(t.substr(0, 2)), d))
            return std::nullopt;
        return d;
    }

    bool absentDate(const FieldPart& p) const {
        const std::string t = text(p);
        return t.empty() || t.find_first_not_of('0') == std::string::npos;
    }

  private:
    const ReturnFile& file_;
    const ParsedRecord& record_;
};

std::string shown(std::optional<int64_t> n) {
    return n ? std::to_string(*n) : std::string();
}

std::string campoTotal(const ReturnRow& r, bool account) {
    if (!account) return cut(shown(r.banco) + "/" + r.fornecedor, kTotalWidth);
    return cut(shown(r.banco) + "/" + r.agencia + "-" + r.digitoAgencia + "/" + shown(r.conta) +
                   "-" + r.digitoConta,
               kTotalWidth);
}

Variant numberOrNull(const std::optional<int64_t>& v) {
    return v ? Variant(static_cast<long long>(*v)) : Null();
}

Variant textOrNull(const std::string& s) {
    return s.empty() ? Null() : Variant(s);
}

void post(TQuery& q, const ReturnRow& r) {
    auto set = [&](const char* column, const Variant& v) { q.FieldByName(column).SetValue(v); };
    q.Append();
    set("ID", Variant(static_cast<long long>(r.id)));
    set("SITUACAO", textOrNull(r.situacao));
    set("FORNECEDOR", textOrNull(r.fornecedor));
    set("BANCO", numberOrNull(r.banco));
    set("AGENCIA", textOrNull(r.agencia));
    set("DIGITO_AGENCIA", textOrNull(r.digitoAgencia));
    set("CONTA_CORRENTE", numberOrNull(r.conta));
    set("DIGITO_CONTA_CORRENTE", textOrNull(r.digitoConta));
    set("CAMPO_TOTAL", textOrNull(r.campoTotal));
    set("NUMERO_PAGAMENTO", textOrNull(r.numeroPagamento));
    set("VALOR_DOCUMENTO",
        r.valorDocumento ? Variant(Currency::fromRaw(*r.valorDocumento * 100)) : Null());
    set("VALOR_PAGAMENTO",
        r.valorPagamento ? Variant(Currency::fromRaw(*r.valorPagamento * 100)) : Null());
    set("TIPO_DOCUMENTO", numberOrNull(r.tipoDocumento));
    set("FORMA_PAGAMENTO", numberOrNull(r.formaPagamento));
    set("DATA_VENCIMENTO", r.vencimento ? Variant(*r.vencimento) : Null());
    set("DATA_PAGAMENTO", r.pagamento ? Variant(*r.pagamento) : Null());
    static const char* const irColumns[5] = {"IR1", "IR2", "IR3", "IR4", "IR5"};
    for (int i = 0; i < 5; ++i) set(irColumns[i], textOrNull(r.ir[i]));
    set("NUMERO_TITULO", textOrNull(r.numeroTitulo));
    set("TIPO", textOrNull(r.tipo));
    set("CODIGO_BANCO", numberOrNull(r.codigoBanco));
    set("ID_TITULO_PAGAR_MODALIDADE", numberOrNull(r.idModalidade));
    set("AGENDAMENTO", r.agendamento ? Variant(*r.agendamento) : Null());
    q.Post();
}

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

void runReturn(const ReturnProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    form().b_processa->Enabled = false;

    // The work set holds only this run's rows.
    TQuery& work = *form().Q_Retorno;
    work.Close();
    work.Open();
    while (!work.IsEmpty()) work.Delete();

    ReturnFile file = readReturnFile(form().Edit2->Text(), cnab::kRecordLength, "0123459");
    RunState state;
    if (profile.startFlag >= 0) form().ConfirmacaoAgendamento = profile.startFlag;
    state.flag = form().ConfirmacaoAgendamento;

    const ParsedRecord header = cnab::fileHeader().parse(file.lines[0], 1);
    if (header.text("codigo_remessa") == "1") {
        MessageDlg(kArquivoRemessa, mtWarning, {mbOK}, 0);
        throw EAbort();
    }
    if (profile.startCaption) state.caption = profile.startCaption;
    if (profile.readHeader) profile.readHeader(state, header, file);

    ItemLookup lookup(profile.programTag);
    std::vector<ReturnRow> rows;
    rows.reserve(file.lines.size());
    const auto lineCount = static_cast<int64_t>(file.lines.size());
    int64_t looked = 0;  // L: details looked up, found or not
    std::optional<int64_t> formaPagamento, tipoServico;
    std::string servico;
    // A PIX payment is sent as segments A and J with the same key: one row per item and file.
    std::set<std::pair<bool, int64_t>> matched;

    for (size_t i = 1; i < file.lines.size() && looked < lineCount - 2; ++i) {
        const std::string& line = file.lines[i];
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
    for (const ReturnRow& row : rows) post(work, row);
    work.First();
    form().ConfirmacaoAgendamento = state.flag;
    if (!state.caption.empty()) form().Label8->Caption = state.caption;
    form().b_processa->Enabled = state.processa;
}

}  // namespace zv::retorno
