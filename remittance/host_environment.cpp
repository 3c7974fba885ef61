#include "remittance/host_environment.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "core/data_module.h"
#include "include/zorvafin/remittance_marker.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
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

// Only a plain column name goes into a query's text (the configuration's, the validation's).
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
    q.SQL().SetText(form_.sSQLArquivo);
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
    bindFileQuery(q);
    if (byLot) {
        q.ParamByName("MODALIDADE_PAGAMENTO").SetAsString(*modality);
        if (filter == LotFilter::FinalidadeFirst || !noFinalidade)
            q.ParamByName("FINALIDADE_DOC").SetAsString(*finalidade);
    }
    q.Open();
}

namespace {

// A lot's value as the database compares it with the lot's parameter; empty when no parameter
// equals it (a null, or an empty text, which is bound as null).
std::string lotText(const CellValue& v) {
    if (v.isNull()) return {};
    if (v.kind() == CellValue::Kind::Text) return std::string(v.variant().textView());
    return v.asText();
}

}  // namespace

std::string HostFormsEnvironment::walkKey(const std::string* modality,
                                          const std::string* finalidade, LotFilter filter) {
    const RowView& b = batch();
    std::string key = form_.sSQLArquivo + '\0' + b.value("SEQUENCIAL_PAGAMENTO").asText() + '\0' +
                      b.value("DATA_PAGAMENTO").asText();
    if (modality) {
        key += '\0';
        key += static_cast<char>('0' + static_cast<int>(filter));
        key += *modality + '\0' + *finalidade;
    }
    return key;
}

// A walk already read in this run is given again from the kept rows. The first lot a writer with
// lots asks for reads the whole batch once, keeping each lot's rows apart for the lots after it;
// rows the kept ones could not give are read from the database.
void HostFormsEnvironment::walkItems(const std::string* modality, const std::string* finalidade,
                                     LotFilter filter, const RowFn& fn) {
    if (halted_) return;
    const bool byLot = modality != nullptr;
    const std::string key = walkKey(modality, finalidade, filter);
    int64_t skip = 0;
    const RowSpool::Replay replayed = itemRows_.replay(key, fn, skip);
    if (replayed == RowSpool::Replay::Done) return;
    // "IS NULL" is left to the database: a stored empty text reads as null here.
    const bool textFilter =
        byLot && !(filter == LotFilter::ModalityFirst && trim(*finalidade).empty());
    if (replayed == RowSpool::Replay::NotKept && textFilter && profile_.lots != LotFilter::None &&
        !consumed_.count(key)) {
        if (splitWith_ == filter) return;  // the batch was read whole and has no row of this lot
        if (splitLots(*modality, *finalidade, filter, key, fn)) return;
    }

    // A walk is kept for a later one; a lot only by a writer with lots.
    const bool keep = skip == 0 && repeat_ && (!byLot || profile_.lots != LotFilter::None);
    walkFromDatabase(modality, finalidade, filter, skip, fn, keep ? &key : nullptr);
}

// Reads the whole batch once: the rows of the lot asked for go to `fn`, every other lot's are
// kept under its key. False when they could not be kept (the lots are then read one by one).
bool HostFormsEnvironment::splitLots(const std::string& modality, const std::string& finalidade,
                                     LotFilter filter, const std::string& key, const RowFn& fn) {
    reopenFileQuery(nullptr, nullptr, LotFilter::None);
    TDataSet& ds = *form_.Q_Arquivo;
    const QueryRow row(ds);
    ds.First();
    RowSpool::Recording kept = itemRows_.record(std::string(), ds);
    int64_t given = 0;
    // Keeping failed: the lot is read from the database, past the rows already given.
    auto fromDatabase = [&] {
        if (given == 0) return false;
        walkFromDatabase(&modality, &finalidade, filter, given, fn);
        return true;
    };
    // Each lot's place in the recording, by its modality and finalidade.
    std::map<std::string, size_t, std::less<>> slots;
    std::optional<size_t> asked;
    std::string lot;
    for (; !ds.Eof(); ds.Next()) {
        if (!kept.keeping()) return fromDatabase();
        if (!watchGoesOn(row)) return true;
        const std::string m = lotText(row.value("MODALIDADE_PAGAMENTO"));
        const std::string f = lotText(row.value("FINALIDADE_DOC"));
        if (m.empty() || f.empty()) continue;
        if (m == modality && f == finalidade) {
            if (repeat_) {
                if (!asked) asked = kept.slot(key);
                kept.add(*asked);
            }
            fn(row);
            ++given;
            continue;
        }
        lot.assign(m).append(1, '\0').append(f);
        auto at = slots.find(lot);
        if (at == slots.end()) at = slots.emplace(lot, kept.slot(walkKey(&m, &f, filter))).first;
        kept.add(at->second);
    }
    if (watch_) watchDone();
    if (!kept.commit()) return fromDatabase();
    splitWith_ = filter;
    if (!repeat_) consumed_.insert(key);
    return true;
}

// The walk read from the database, past its first `skip` rows; kept under `keepAs` when given.
void HostFormsEnvironment::walkFromDatabase(const std::string* modality,
                                            const std::string* finalidade, LotFilter filter,
                                            int64_t skip, const RowFn& fn,
                                            const std::string* keepAs) {
    reopenFileQuery(modality, finalidade, filter);
    TDataSet& ds = *form_.Q_Arquivo;
    const QueryRow row(ds);
    ds.First();
    // Only a read of the whole batch from its first row is watched.
    const bool watched = watch_ && !modality && skip == 0;
    for (; skip > 0 && !ds.Eof(); --skip) ds.Next();
    RowSpool::Recording kept = keepAs ? itemRows_.record(*keepAs, ds) : RowSpool::Recording();
    for (; !ds.Eof(); ds.Next()) {
        if (watched && !watchGoesOn(row)) return;
        kept.add();
        fn(row);
    }
    if (watched) watchDone();
    kept.commit();
}

namespace {

// Raised by a row of the validation walk asked for a column it does not hold.
struct ColumnNotRead {};

// A row of the validation walk: the columns it was read with, and the names of the whole query's.
class NarrowRow : public RowView {
  public:
    NarrowRow(TDataSet& dataSet, const ColumnIndex& whole)
        : dataSet_(dataSet), columns_(dataSet), whole_(whole) {}
    CellValue value(std::string_view column) const override {
        const int i = columns_.indexOf(column);
        if (i >= 0) return cellOf(dataSet_.Fields(i));
        if (whole_.indexOf(column) >= 0) throw ColumnNotRead{};
        throw MissingColumn(std::string(column));
    }
    bool hasColumn(std::string_view column) const override { return whole_.indexOf(column) >= 0; }

  private:
    TDataSet& dataSet_;
    ColumnIndex columns_;
    const ColumnIndex& whole_;
};

}  // namespace

void HostFormsEnvironment::bindFileQuery(TQuery& q) {
    const RowView& b = batch();
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(b.value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.ParamByName("data_pagamento").SetAsDateTime(toDateTime(b.value("DATA_PAGAMENTO")));
}

// The file query wrapped as a table of its own, `select` its columns and `where` its filter.
void HostFormsEnvironment::wrapFileQuery(TQuery& q, const std::string& select,
                                         const std::string& where) {
    q.SQL().SetText("SELECT " + select + " FROM (\n" + form_.sSQLArquivo + "\n) ZV_ITENS" + where);
    bindFileQuery(q);
}

// The checks read a few of the item's columns: the walk reads only those (a batch of a million
// items is refused at the cost of a few columns each). A row asked for another column is read
// again whole, with the rest of the batch.
void HostFormsEnvironment::forEachItemToValidate(const std::vector<std::string_view>& columns,
                                                 const RowFn& fn, int64_t skip) {
    TQuery probe(kAlias);
    wrapFileQuery(probe, "ZV_ITENS.*", " WHERE 1 = 0");
    probe.Open();
    const ColumnIndex whole(probe);
    std::string select;
    std::vector<bool> taken(static_cast<size_t>(probe.FieldCount()), false);
    for (std::string_view c : columns) {
        const int i = whole.indexOf(c);
        if (i < 0 || taken[static_cast<size_t>(i)]) continue;
        const std::string name = probe.Fields(i).FieldName();
        // Only the first of equal names is the column the whole row gives by that name.
        if (!plainIdentifier(name) || whole.indexOf(name) != i) continue;
        taken[static_cast<size_t>(i)] = true;
        select += (select.empty() ? "ZV_ITENS." : ", ZV_ITENS.") + name;
    }
    probe.Close();
    if (select.empty()) {
        walkFromDatabase(nullptr, nullptr, LotFilter::None, 0, fn);
        return;
    }

    TQuery q(kAlias);
    q.SetUniDirectional(true);
    wrapFileQuery(q, select, "");
    q.Open();
    const NarrowRow row(q, whole);
    int64_t done = 0;
    for (; done < skip && !q.Eof(); ++done) q.Next();
    for (; !q.Eof(); q.Next(), ++done) {
        try {
            fn(row);
        } catch (const ColumnNotRead&) {
            q.Close();
            walkFromDatabase(nullptr, nullptr, LotFilter::None, done, fn);
            return;
        }
    }
}

// The batch's items straight from their table, forward only: stopping early reads no more.
void HostFormsEnvironment::glanceAtItems(int64_t count,
                                         const std::function<bool(const RowView&)>& fn) {
    TQuery q(kAlias);
    q.SQL().Add(tagged("* FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO", "SELECT"));
    q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.SetUniDirectional(true);
    q.Open();
    const QueryRow row(q);
    for (int64_t seen = 0; seen < count && !q.Eof(); ++seen, q.Next())
        if (!fn(row)) return;
}

std::optional<int64_t> HostFormsEnvironment::itemCount() {
    TQuery q(kAlias);
    q.SQL().Add(tagged("COUNT(*) AS N FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO", "SELECT"));
    q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.Open();
    return q.FieldByName("N").AsLargeInt();
}

bool HostFormsEnvironment::watchFirstWholeRead(const std::function<bool(const RowView&)>& fn) {
    watch_ = fn;
    watchedWhole_ = false;
    return true;
}

// Shows the row to the watch, if any; false when the watch ends the walks there.
bool HostFormsEnvironment::watchGoesOn(const RowView& row) {
    if (!watch_ || watch_(row)) return true;
    watch_ = nullptr;
    halted_ = true;
    return false;
}

bool HostFormsEnvironment::endWatch() {
    watch_ = nullptr;
    return watchedWhole_;
}

void HostFormsEnvironment::forgetWalks() {
    form_.Q_Arquivo->Close();
    itemRows_.forget();
    repeat_ = true;
    splitWith_.reset();
    consumed_.clear();
    watch_ = nullptr;
    watchedWhole_ = false;
    halted_ = false;
}

// The watch has seen the whole batch.
void HostFormsEnvironment::watchDone() {
    watch_ = nullptr;
    watchedWhole_ = true;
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

// Each of the batch's distinct values of the item column `column`, one a line, and `what` of the
// row of `table` (T) it names: nulls when the table lacks it. Opened forward only.
void HostFormsEnvironment::openBatchLookup(TQuery& q, const std::string& column,
                                           const std::string& what, const std::string& table) {
    q.SQL().Add(tagged("I." + column + ", " + what, "SELECT"));
    q.SQL().Add("  FROM (SELECT DISTINCT " + column);
    q.SQL().Add("          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
    q.SQL().Add("         WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento) I,");
    q.SQL().Add("       " + table + " T");
    q.SQL().Add(" WHERE T." + column + " (+) = I." + column);
    q.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(batch().value("SEQUENCIAL_PAGAMENTO").asInteger());
    q.SetUniDirectional(true);
    q.Open();
}

void HostFormsEnvironment::BatchValues::seal() {
    read = true;
    std::sort(values_.begin(), values_.end());
    values_.erase(std::unique(values_.begin(), values_.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  values_.end());
    values_.shrink_to_fit();
}

const char* HostFormsEnvironment::BatchValues::find(int64_t key) const {
    const auto it =
        std::lower_bound(values_.begin(), values_.end(), key,
                         [](const std::pair<int64_t, char>& e, int64_t k) { return e.first < k; });
    return it != values_.end() && it->first == key ? &it->second : nullptr;
}

bool HostFormsEnvironment::titleSettled(const RowView& item) {
    const int64_t title = item.value("SEQUENCIAL_TITULO_PAGAR").asInteger();
    if (!settledTitles_.read) {
        TQuery q(kAlias);
        // A title that is not there is unsettled.
        openBatchLookup(q, "SEQUENCIAL_TITULO_PAGAR", "(T.DATA_BAIXA IS NOT NULL) LIQUIDADO",
                        "ZORVA_FIN.TITULO_PAGAR");
        TField& key = q.Fields(0);
        TField& settled = q.Fields(1);
        for (; !q.Eof(); q.Next())
            settledTitles_.add(key.AsLargeInt(), settled.AsInteger() != 0 ? 1 : 0);
        settledTitles_.seal();
    }
    if (const char* settled = settledTitles_.find(title)) return *settled != 0;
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
    const int64_t supplier = item.value("CODIGO_FORNECEDOR").asInteger();
    if (!personTypes_.read) {
        // None for a supplier the supplier table lacks; a type of more than one character is
        // asked on its own.
        TQuery q(kAlias);
        openBatchLookup(q, "CODIGO_FORNECEDOR", "T.TIPO_PESSOA", "ZORVA_MAT.FORNECEDOR");
        TField& code = q.Fields(0);
        TField& type = q.Fields(1);
        for (; !q.Eof(); q.Next()) {
            if (code.IsNull()) continue;
            const std::string t = type.AsString();
            if (t.size() <= 1) personTypes_.add(code.AsLargeInt(), t.empty() ? '\0' : t[0]);
        }
        personTypes_.seal();
    }
    if (const char* type = personTypes_.find(supplier))
        return *type ? std::string(1, *type) : std::string();
    TQuery q(kAlias);
    q.SQL().Add(tagged("tipo_pessoa from zorva_mat.fornecedor", "select"));
    q.SQL().Add(" where codigo_fornecedor = :codigo_fornecedor");
    q.ParamByName("codigo_fornecedor").SetAsLargeInt(supplier);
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
    // An item without a title (a transfer between own accounts) refers to none.
    q.SQL().Add(" VALUES (NULLIF(:SEQUENCIAL, 0), :CODIGO, :MENSAGEM); ");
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

    // A run of the same batch from another folder may have sent it meanwhile: the transaction
    // that holds the database's write lock finds it so and refuses, and nothing is kept.
    TQuery sent(kAlias);
    sent.SQL().Add("UPDATE " + std::string(profile_.programTag) +
                   " ZORVA_FIN.PAGAMENTO_ELETRONICO ");
    sent.SQL().Add("   SET SITUACAO = 'E' ");
    sent.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    sent.SQL().Add("   AND NVL(SITUACAO, ' ') <> 'E'");
    sent.ParamByName("sequencial_pagamento")
        .SetAsLargeInt(b.value("SEQUENCIAL_PAGAMENTO").asInteger());
    sent.ExecSQL();
    if (sent.RowsAffected() != 1)
        throw Exception("O pagamento " +
                        std::to_string(b.value("SEQUENCIAL_PAGAMENTO").asInteger()) +
                        " foi enviado por outra remessa enquanto esta era gerada: este arquivo não"
                        " foi gravado e nada foi alterado.");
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
        // An item without a title (a transfer between own accounts) refers to none.
        q.SQL().Add(" VALUES (NULLIF(:SEQUENCIAL, 0), :CODIGO, :MENSAGEM) ");
        for (const auto& e : entries) {
            q.ParamByName("SEQUENCIAL").SetAsLargeInt(e.sequencial);
            q.ParamByName("CODIGO").SetAsLargeInt(e.codigo);
            q.ParamByName("MENSAGEM").SetAsString(e.mensagem);
            q.ExecSQL();
        }
    });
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
