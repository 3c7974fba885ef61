#include "remittance/host_environment.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "core/data_module.h"
#include "include/zorvafin/remittance_marker.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/run_lock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"
#include "remittance/field_filling.h"
#include "remittance/relatorio_log_remessa.h"

namespace zv::remessa {

namespace {

constexpr const char* kAlias = "Data_Base";

TDateTime toDateTime(const CellValue& v) {
    return v.asDate().value_or(TDateTime());
}

// Only a plain column name goes into the configuration query's text.
bool plainIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

HostFormsEnvironment::HostFormsEnvironment(TF_Enviar_Pagamento_Banco& form,
                                           TF_Enviar_Pagamento_Banco_Senha& senha,
                                           const WriterProfile& profile)
    : form_(form), senha_(senha), profile_(profile) {}

HostFormsEnvironment::~HostFormsEnvironment() = default;

std::string HostFormsEnvironment::tagged(const std::string& rest, const char* verb) const {
    return std::string(verb) + " " + std::string(profile_.programTag) + " " + rest;
}

const RowView& HostFormsEnvironment::batch() {
    if (!batch_) batch_ = std::make_unique<QueryRow>(*form_.Q_Pagamento);
    return *batch_;
}

const RowView* HostFormsEnvironment::account() {
    if (!accountRead_) {
        accountRead_ = true;
        TQuery& q = *form_.Q_Parametro;
        if (!q.Active()) q.Open();
        if (!q.IsEmpty()) account_ = std::make_unique<QueryRow>(q);
    }
    return account_.get();
}

void HostFormsEnvironment::walk(TDataSet& ds, const RowFn& fn) {
    const QueryRow row(ds);
    ds.First();
    while (!ds.Eof()) {
        fn(row);
        ds.Next();
    }
}

void HostFormsEnvironment::reopenFileQuery(const std::string* modality,
                                           const std::string* finalidade, LotFilter filter) {
    TQuery& q = *form_.Q_Arquivo;
    q.Close();
    // Every pass reopens the items and walks them once forward, so only the current row is held;
    // the writers count records as they walk and never ask RecordCount (the rows read so far).
    q.SetUniDirectional(true);
    q.SQL().Clear();
    size_t start = 0;
    const std::string& text = form_.sSQLArquivo;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        q.SQL().Add(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const bool byLot = modality != nullptr;
    const bool noFinalidade = byLot && trim(*finalidade).empty();
    if (byLot) {
        if (filter == LotFilter::FinalidadeFirst) {
            q.SQL().Add("WHERE V.FINALIDADE_DOC = :FINALIDADE_DOC");
            q.SQL().Add("  AND V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO ");
        } else {
            q.SQL().Add("WHERE V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO ");
            q.SQL().Add(noFinalidade ? "  AND V.FINALIDADE_DOC is null "
                                     : "  AND V.FINALIDADE_DOC = :FINALIDADE_DOC ");
        }
    }
    const RowView& b = batch();
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(b.value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.ParamByName("data_pagamento").SetAsDateTime(toDateTime(b.value("DATA_PAGAMENTO")));
    if (byLot) {
        q.ParamByName("MODALIDADE_PAGAMENTO").SetAsString(*modality);
        if (filter == LotFilter::FinalidadeFirst || !noFinalidade)
            q.ParamByName("FINALIDADE_DOC").SetAsString(*finalidade);
    }
    q.Open();
}

namespace {

// The lot's filter as the database applies it to a kept row: a text equal to the parameter's,
// an empty parameter (bound as null) equal to nothing.
bool sameText(const CellValue& v, const std::string& parameter) {
    if (parameter.empty() || v.isNull()) return false;
    if (v.kind() == CellValue::Kind::Text) return v.variant().textView() == parameter;
    return v.asText() == parameter;
}

}  // namespace

// A walk already read in this run is given again from the kept rows; the whole batch is kept as
// it is read, and a lot whose filter compares texts only is taken from it. Rows the kept ones
// could not give are read from the database.
void HostFormsEnvironment::walkItems(const std::string* modality, const std::string* finalidade,
                                     LotFilter filter, const RowFn& fn) {
    const bool byLot = modality != nullptr;
    // The query and everything bound to it.
    const RowView& b = batch();
    const std::string whole = form_.sSQLArquivo + '\0' + b.value("SEQUENCIAL_PAGAMENTO").asText() +
                              '\0' + b.value("DATA_PAGAMENTO").asText();
    std::string key = whole;
    if (byLot) {
        key += '\0';
        key += static_cast<char>('0' + static_cast<int>(filter));
        key += *modality + '\0' + *finalidade;
    }
    int64_t skip = 0;
    RowSpool::Replay replayed = itemRows_.replay(key, fn, skip);
    // "IS NULL" is left to the database: a stored empty text reads as null here.
    const bool textFilter =
        byLot && !(filter == LotFilter::ModalityFirst && trim(*finalidade).empty());
    if (replayed == RowSpool::Replay::NotKept && textFilter && profile_.lots != LotFilter::None &&
        itemRows_.kept(whole)) {
        const std::function<bool(const RowView&)> keep = [&](const RowView& row) {
            return sameText(row.value("MODALIDADE_PAGAMENTO"), *modality) &&
                   sameText(row.value("FINALIDADE_DOC"), *finalidade);
        };
        replayed = itemRows_.replay(whole, fn, skip, &keep);
    }
    if (replayed == RowSpool::Replay::Done) return;

    reopenFileQuery(modality, finalidade, filter);
    TDataSet& ds = *form_.Q_Arquivo;
    const QueryRow row(ds);
    ds.First();
    const bool resumed = skip > 0;
    for (; skip > 0 && !ds.Eof(); --skip) ds.Next();
    keeping_ = true;
    // The whole batch is kept for the walks after the validation; a lot only by a writer with lots.
    const bool keep = !resumed && (!byLot || profile_.lots != LotFilter::None);
    RowSpool::Recording kept = keep ? itemRows_.record(key, ds) : RowSpool::Recording();
    while (!ds.Eof()) {
        kept.add();
        fn(row);
        if (!keeping_) kept.abandon();
        ds.Next();
    }
    kept.commit();
}

void HostFormsEnvironment::forEachItem(const RowFn& fn) {
    walkItems(nullptr, nullptr, LotFilter::None, fn);
}

void HostFormsEnvironment::forEachLot(const RowFn& fn) {
    TQuery& q = *form_.Q_Lote;
    q.Close();
    q.ParamByName("SEQUENCIAL_PAGAMENTO")
        .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.Open();
    walk(q, fn);
}

void HostFormsEnvironment::forEachItemOfLot(const RowView& lot, LotFilter filter, const RowFn& fn) {
    const std::string modality = lot.value("MODALIDADE_PAGAMENTO").asText();
    const std::string finalidade = lot.value("FINALIDADE_DOC").asText();
    walkItems(&modality, &finalidade, filter, fn);
}

bool HostFormsEnvironment::titleSettled(const RowView& item) {
    const int64_t title = item.value("SEQUENCIAL_TITULO_PAGAR").asInteger();
    if (!settledRead_) {
        settledRead_ = true;
        TQuery q(kAlias);
        q.SQL().Add(
            tagged("I.SEQUENCIAL_TITULO_PAGAR, (T.DATA_BAIXA IS NOT NULL) LIQUIDADO", "SELECT"));
        q.SQL().Add("  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I, ZORVA_FIN.TITULO_PAGAR T");
        q.SQL().Add(" WHERE I.SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
        q.SQL().Add("   AND T.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_PAGAR");
        q.ParamByName("sequencial_pagamento")
            .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
        q.SetUniDirectional(true);
        q.Open();
        TField& key = q.Fields(0);
        TField& settled = q.Fields(1);
        for (; !q.Eof(); q.Next()) {
            titlesOfBatch_.push_back(key.AsLargeInt());
            if (settled.AsInteger() != 0) settledOfBatch_.push_back(key.AsLargeInt());
        }
        for (auto* v : {&titlesOfBatch_, &settledOfBatch_}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
            v->shrink_to_fit();
        }
    }
    if (std::binary_search(titlesOfBatch_.begin(), titlesOfBatch_.end(), title))
        return std::binary_search(settledOfBatch_.begin(), settledOfBatch_.end(), title);
    if (!settled_) {
        settled_ = std::make_unique<TQuery>(kAlias);
        settled_->SQL().Add(tagged(
            "sequencial_titulo_pagar, codigo_fornecedor from zorva_fin.Titulo_Pagar ", "SELECT"));
        settled_->SQL().Add("  where sequencial_titulo_pagar = :sequencial");
        settled_->SQL().Add("    and data_baixa is not null");
    }
    settled_->Close();
    settled_->ParamByName("sequencial").SetAsLargeInt(title);
    settled_->Open();
    const bool found = !settled_->IsEmpty();
    settled_->Close();
    return found;
}

std::string HostFormsEnvironment::supplierPersonType(const RowView& item) {
    TQuery q(kAlias);
    q.SQL().Add(tagged("tipo_pessoa from zorva_mat.fornecedor", "select"));
    q.SQL().Add(" where codigo_fornecedor = :codigo_fornecedor");
    q.ParamByName("codigo_fornecedor").SetAsLargeInt(item.value("CODIGO_FORNECEDOR").asInteger());
    q.Open();
    return q.IsEmpty() ? std::string() : q.FieldByName("tipo_pessoa").AsString();
}

std::string HostFormsEnvironment::configValue(const std::string& column) {
    if (!plainIdentifier(column)) throw Exception("Nome de configuração inválido: " + column);
    TQuery q(kAlias);
    q.SQL().Add("SELECT " + column + " FROM ZORVA.CONFIG_ZORVA");
    q.Open();
    if (q.IsEmpty()) return {};
    return q.FieldByName(column).AsString();
}

bool HostFormsEnvironment::validCpf(const std::string& number) {
    senha_.CheckCPF1->SetCPF(number);
    return senha_.CheckCPF1->Valido();
}

bool HostFormsEnvironment::validCnpj(const std::string& number) {
    senha_.CheckCGC1->SetCGC(number);
    return senha_.CheckCGC1->Valido();
}

void HostFormsEnvironment::clearLog() {
    TQuery q(kAlias);
    q.SQL().Add("DELETE ZORVA_FIN.LOG_REMESSA_PAGFOR");
    q.ExecSQL();
}

void HostFormsEnvironment::gravarLogRemessa(const std::string& mensagem, int64_t sequencial,
                                            int64_t codigo) {
    TQuery q(kAlias);
    q.SQL().Add("Begin ");
    q.SQL().Add(
        "INSERT INTO ZORVA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
        "OBSERVACAO) ");
    q.SQL().Add(" VALUES (:SEQUENCIAL, :CODIGO, :MENSAGEM); ");
    q.SQL().Add(" COMMIT; ");
    q.SQL().Add("End; ");
    q.ParamByName("SEQUENCIAL").SetAsLargeInt(sequencial);
    q.ParamByName("CODIGO").SetAsLargeInt(codigo);
    q.ParamByName("MENSAGEM").SetAsString(mensagem);
    q.ExecSQL();
}

bool HostFormsEnvironment::logHasRows() {
    TQuery q(kAlias);
    q.SQL().Add(tagged("* from zorva_fin.log_remessa_pagfor", "Select"));
    q.Open();
    return !q.IsEmpty();
}

void HostFormsEnvironment::showInconsistencyReport(int64_t unlisted) {
    const RowView& b = batch();
    senha_.InconsistenciasNaoListadas = unlisted;
    mostraRelatorioLogRemessa(&form_, b.value("RAZAO_SOCIAL_EMPRESA").asText(),
                              b.value("SEQUENCIAL_PAGAMENTO").asText(),
                              b.value("DATA_PAGAMENTO").asText(), unlisted);
}

std::string HostFormsEnvironment::nextFileNumber() {
    TQuery& q = *form_.Q_Remessa;
    q.Close();
    q.ParamByName("data").SetAsDateTime(toDateTime(batch().value("DATA_PAGAMENTO")));
    q.Open();
    return QueryRow(q).value("remessa").asText();
}

void HostFormsEnvironment::showInformation(const std::string& m) {
    MessageDlg(m, mtInformation, {mbOK}, 0);
}
void HostFormsEnvironment::showError(const std::string& m) {
    MessageDlg(m, mtError, {mbOK}, 0);
}
void HostFormsEnvironment::showWarning(const std::string& m) {
    MessageDlg(m, mtWarning, {mbOK}, 0);
}
void HostFormsEnvironment::showPlainMessage(const std::string& m) {
    ShowMessage(m);
}

std::optional<std::string> HostFormsEnvironment::chooseOtherFile(const std::string& path) {
    TOpenDialog& d = *senha_.OpenDialog1;
    d.FileName = path;
    if (!d.Execute()) return std::nullopt;
    return d.FileName;
}

bool HostFormsEnvironment::fileNameUsed(const std::string& bareName) {
    TQuery q(kAlias);
    q.SQL().Add(tagged("1 FROM ZORVA_FIN.PAGAMENTO_ELETRONICO", "SELECT"));
    q.SQL().Add(" WHERE NOME_ARQUIVO = :nome_arquivo");
    q.SQL().Add("   AND SEQUENCIAL_PAGAMENTO <> :sequencial_pagamento");
    q.ParamByName("nome_arquivo").SetAsString(bareName);
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.Open();
    return !q.IsEmpty();
}

bool HostFormsEnvironment::fileNameSent(const std::string& bareName) {
    TQuery q(kAlias);
    q.SQL().Add(tagged("1 FROM ZORVA_FIN.PAGAMENTO_ELETRONICO", "SELECT"));
    q.SQL().Add(" WHERE NOME_ARQUIVO = :nome_arquivo");
    q.SQL().Add("   AND SITUACAO = 'E'");
    q.ParamByName("nome_arquivo").SetAsString(bareName);
    q.Open();
    return !q.IsEmpty();
}

std::string HostFormsEnvironment::databaseIdentity() {
    sqlite3* h = TDatabase::byAlias(kAlias).Handle();
    const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
    return zv::databaseIdentity(file ? file : "");
}

void HostFormsEnvironment::closingUpdates(const std::string& bareName) {
    const RowView& b = batch();
    TQuery seq(kAlias);
    seq.SQL().Add("UPDATE " + std::string(profile_.programTag) +
                  " ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO ");
    seq.SQL().Add("   SET SEQUENCIAL_PAGA_ELETRONICO = NVL(SEQUENCIAL_PAGA_ELETRONICO,0) + 1 ");
    seq.SQL().Add(" WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL");
    seq.ParamByName("SEQUENCIAL").SetAsLargeInt(b.value("SEQUENCIAL_CONTA_CORRENTE").asInteger());
    seq.ExecSQL();

    TQuery name(kAlias);
    name.SQL().Add("UPDATE " + std::string(profile_.programTag) +
                   " ZORVA_FIN.PAGAMENTO_ELETRONICO ");
    name.SQL().Add("   SET NOME_ARQUIVO = :nome_arquivo_puro ");
    name.SQL().Add("WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento ");
    name.ParamByName("nome_arquivo_puro").SetAsString(bareName);
    name.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(b.value("SEQUENCIAL_PAGAMENTO").asInteger());
    name.ExecSQL();

    TQuery sent(kAlias);
    sent.SQL().Add("UPDATE " + std::string(profile_.programTag) +
                   " ZORVA_FIN.PAGAMENTO_ELETRONICO ");
    sent.SQL().Add("   SET SITUACAO = 'E' ");
    sent.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    sent.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(b.value("SEQUENCIAL_PAGAMENTO").asInteger());
    sent.ExecSQL();
}

void HostFormsEnvironment::markSent(const std::string& bareName) {
    publishAndMarkSent(bareName, [] {});
}

// The three closing updates run in one transaction that commits only once the file is in place.
void HostFormsEnvironment::publishAndMarkSent(const std::string& bareName,
                                              const std::function<void()>& publish) {
    TDatabase::byAlias(kAlias).runInTransaction([&] {
        closingUpdates(bareName);
        publish();
    });
}

// Plain inserts in one transaction: a batch whose every item is inconsistent is logged at once.
void HostFormsEnvironment::writeLogEntries(const std::vector<LogEntry>& entries) {
    TDatabase::byAlias(kAlias).runInTransaction([&] {
        TQuery q(kAlias);
        q.SQL().Add(
            "INSERT INTO ZORVA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "OBSERVACAO) ");
        q.SQL().Add(" VALUES (:SEQUENCIAL, :CODIGO, :MENSAGEM) ");
        for (const auto& e : entries) {
            q.ParamByName("SEQUENCIAL").SetAsLargeInt(e.sequencial);
            q.ParamByName("CODIGO").SetAsLargeInt(e.codigo);
            q.ParamByName("MENSAGEM").SetAsString(e.mensagem);
            q.ExecSQL();
        }
    });
}

namespace {

class DatabaseLockHold : public RunLockHold {
  public:
    explicit DatabaseLockHold(std::unique_ptr<DatabaseRunLock> lock) : lock_(std::move(lock)) {}

  private:
    std::unique_ptr<DatabaseRunLock> lock_;
};

}  // namespace

std::unique_ptr<RunLockHold> HostFormsEnvironment::lockRun() {
    auto lock =
        DatabaseRunLock::tryAcquire(TDatabase::byAlias(kAlias).Handle(), kRemittanceRunLock);
    if (!lock) return nullptr;
    return std::make_unique<DatabaseLockHold>(std::move(lock));
}

bool HostFormsEnvironment::batchSentAs(int64_t sequencialPagamento, const std::string& bareName) {
    TQuery q(kAlias);
    q.SQL().Add(tagged("SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO", "SELECT"));
    q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    q.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencialPagamento);
    q.Open();
    return !q.IsEmpty() && q.FieldByName("SITUACAO").AsString() == "E" &&
           q.FieldByName("NOME_ARQUIVO").AsString() == bareName;
}

void HostFormsEnvironment::fileSent(const std::string& realPath, int64_t records) {
    senha_.ArquivoRemessaGerado = realPath;
    senha_.QtdeLinhasArquivo = static_cast<double>(records);
}

void HostFormsEnvironment::recovered(const std::string& what) {
    senha_.RemessasRecuperadas.push_back(what);
}

void HostFormsEnvironment::showProgress(RunPhase phase, int64_t done, int64_t total) {
    static const char* const names[] = {"validação", "gravação", "conferência", "gravação"};
    static const char* const units[] = {"itens", "registros", "registros", "itens"};
    const auto i = static_cast<size_t>(phase);
    ReportProgress(names[i], done, total, units[i]);
}

TDateTime HostFormsEnvironment::today() {
    return Date();
}

int HostFormsEnvironment::secondsOfDay() {
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(Now(), h, mi, s, ms);
    return h * 3600 + mi * 60 + s;
}

// Windows-1252 unless the settings file's [remessa] codepage names another.
CodePage HostFormsEnvironment::codePage() {
    const std::string name = trim(settingValue("remessa", "codepage"));
    if (auto cp = codePageByName(name)) return *cp;
    throw Exception("Página de código do arquivo de remessa desconhecida: " + name +
                    " (configuração [remessa] codepage)");
}

}  // namespace zv::remessa
