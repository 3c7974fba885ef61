/*
 * Prints the cheques of a bank account with their backs, copies, issued list and receipts. Each
 * window keeps its candidates in a temporary table of its own, and the grid shows those of the
 * account in seq_conta, which is found by going through bank, branch and account in that order.
 * B_ChequeClick settles what an earlier run left open, numbers the next cheques, sends the fronts
 * out through the print-once step, offers the other papers and takes the run off the list. Numbers
 * stay in the temporary table until that step confirms a sheet and marcaMovimentos writes them to
 * the movements. Smaller forms add a movement, change a payee or ask for a copy number.
 */
#include "banks/impressao_cheque.h"

#include <atomic>
#include <set>

#include "banks/cheque_report_calls.h"
#include "banks/impressao_parcial.h"
#include "core/impressao_unica.h"
#include "core/library.h"
#include "core/print_sink_config.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/search_dialogs.h"
#include "include/zorvafin/rdprint.h"
#include "platform/db/database.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

// The add form reads the work table's name and the account through this pointer, so it needs the
// main window to exist.
TF_Impressao_Cheque_Pelvarin* F_Impressao_Cheque_Pelvarin = nullptr;
// Set just while the modal form is open; the Release guard in B_AdicionaClick frees it and clears
// it again.
TF_Impressao_Cheque_Adiciona_Pelvarin* F_Impressao_Cheque_Adiciona_Pelvarin = nullptr;
TF_Impressao_Cheque_Pelvarin_Numero* F_Impressao_Cheque_Pelvarin_Numero = nullptr;

namespace {

using form_parts::make;

// Numbers the windows of this process so that each gets its own table name; atomic, so two windows
// cannot draw the same number.
std::atomic<int> janelas{0};

// A validation failure: its message, then the silent abort.
[[noreturn]] void recusa(const std::string& mensagem, TMsgDlgType tipo = mtError) {
    // Nothing after a call to this runs, so callers clear captions and move the focus before they
    // call it.
    MessageDlg(mensagem, tipo, {mbOK}, 0);
    throw EAbort();
}

// Runs a print step; a refusal it raises (a setting, a cheque that does not fit) is shown and
// stops the run.
template <class F>
auto comRecusa(F passo) {
    // The handlers go from special to general: the last one would otherwise take aborts, database
    // errors and file errors as refusals too. EAbort passes untouched because its message has
    // already been shown.
    try {
        return passo();
    } catch (const EAbort&) {
        throw;
    } catch (const EDatabaseError&) {
        throw;
    } catch (const EInOutError&) {
        throw;  // a printer or file failure is an error, not a refusal
    } catch (const Exception& e) {
        // recusa does not return, so this path needs no value; on success the caller gets whatever
        // the step returned.
        recusa(e.Message(), mtWarning);
    }
}

// The whole number typed in the edit; 0 when it is empty or not a whole number.
std::int64_t numeroDe(const TEdit* e) {
    // " 12 " gives 12 and "12a" gives 0. A typed 0 looks the same as an empty edit, and callers
    // treat both as nothing given.
    const std::string t = Trim(e->Text());
    std::int64_t v = 0;
    if (t.empty() || !TryStrToInt64(t, v)) return 0;
    return v;
}

std::string inteiro(std::int64_t v) {
    return std::to_string(v);
}

// Values go in as bound parameters, so a payee with an apostrophe does not break the statement. A
// table name cannot be bound, which is why callers join workCheque_ into the text.
void exec(const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params = {}) {
    TQuery q;
    q.SQL().Add(sql);
    for (const auto& [nome, valor] : params) q.ParamByName(nome).SetValue(valor);
    q.ExecSQL();
}

}  // namespace

// ------------------------------------------------------------------------------------------------

TF_Impressao_Cheque_Pelvarin::TF_Impressao_Cheque_Pelvarin(TComponent* AOwner)
    : TF_Single_Form(AOwner),
      RDprint1(std::make_unique<TRDprint>()),
      SinkCopias(SinkImpressaoConfigurado()),
      TB_Work_Cheque(std::make_unique<TQuery>()),
      DS_Work_Cheque(std::make_unique<TDataSource>()) {
    SetName("F_Impressao_Cheque_Pelvarin");
    Caption = "Impressão dos Cheques";
    // The counter is raised before it is read, so the first window gets WORK_CHEQUE_1.
    workCheque_ = "WORK_CHEQUE_" + std::to_string(++janelas);
    // Fronts and backs print through RDprint1 and copies through SinkCopias; both take the
    // configured sink.
    RDprint1->setSink(SinkImpressaoConfigurado());
    RDprint1->Titulo = "Cheque";
    E_Banco = make<TEdit>(this, this, "E_Banco");
    L_NomeBanco = make<TLabel>(this, this, "L_NomeBanco");
    B_PesquisaBanco = make<TSpeedButton>(this, this, "B_PesquisaBanco");
    E_Agencia = make<TEdit>(this, this, "E_Agencia");
    L_NomeAgencia = make<TLabel>(this, this, "L_NomeAgencia");
    B_PesquisaAgencia = make<TSpeedButton>(this, this, "B_PesquisaAgencia");
    E_Conta = make<TEdit>(this, this, "E_Conta");
    L_NomeConta = make<TLabel>(this, this, "L_NomeConta");
    B_PesquisaConta = make<TSpeedButton>(this, this, "B_PesquisaConta");
    B_Consulta = make<TSpeedButton>(this, this, "B_Consulta", "Executa a consulta");
    E_Inicial = make<TEdit>(this, this, "E_Inicial");
    E_Final = make<TEdit>(this, this, "E_Final");
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    E_ValorTotal = make<TEdit>(this, this, "E_ValorTotal");
    E_ValorTotal->ReadOnly = true;
    B_Adiciona = make<TSpeedButton>(this, this, "B_Adiciona", "&Adiciona");
    B_Modifica = make<TSpeedButton>(this, this, "B_Modifica", "&Modifica");
    B_Exclui = make<TSpeedButton>(this, this, "B_Exclui", "&Exclui");
    B_Cheque = make<TSpeedButton>(this, ToolBar1, "B_Cheque", "&Cheque");
    B_Verso = make<TSpeedButton>(this, ToolBar1, "B_Verso", "&Verso");
    B_Copia = make<TSpeedButton>(this, ToolBar1, "B_Copia", "Cóp&ia ");
    B_Relacao = make<TSpeedButton>(this, ToolBar1, "B_Relacao", "&Relação");
    B_Recibo = make<TSpeedButton>(this, ToolBar1, "B_Recibo", "Reci&bo");
    B_SelecionaTodos = make<TSpeedButton>(this, ToolBar1, "B_SelecionaTodos", "Selecio&nar Todos");
    for (TWinControl* w : {static_cast<TWinControl*>(E_Banco), static_cast<TWinControl*>(E_Agencia),
                           static_cast<TWinControl*>(E_Conta), static_cast<TWinControl*>(E_Inicial),
                           static_cast<TWinControl*>(E_Final), static_cast<TWinControl*>(DBGrid1)})
        w->TabStop = true;
    E_Final->SetText("999999");
    // A start of 0 means no number chosen yet: E_ContaExit then proposes one, and B_ChequeClick
    // refuses to run with it.
    E_Inicial->SetText("0");

    DS_Work_Cheque->SetDataSet(TB_Work_Cheque.get());
    // Set at each opening, because AtualizaLista closes and reopens the query all the time.
    TB_Work_Cheque->AfterOpen = [](TDataSet& d) {
        d.FieldByName("VALOR").DisplayFormat = "###,###,##0.00";
    };
    DBGrid1->SetDataSource(DS_Work_Cheque.get());
    DBGrid1->ReadOnly = true;
    DBGrid1->Options.insert(dgMultiSelect);
    DBGrid1->AddColumn("DOCUMENTO", "Documento");
    DBGrid1->AddColumn("NOMINAL", "Nominal");
    DBGrid1->AddColumn("VALOR", "Valor");

    E_Banco->OnExit = [this](TObject* s) { E_BancoExit(s); };
    E_Agencia->OnExit = [this](TObject* s) { E_AgenciaExit(s); };
    E_Conta->OnExit = [this](TObject* s) { E_ContaExit(s); };
    B_PesquisaBanco->OnClick = [this](TObject* s) { B_PesquisaBancoClick(s); };
    B_PesquisaAgencia->OnClick = [this](TObject* s) { B_PesquisaAgenciaClick(s); };
    B_PesquisaConta->OnClick = [this](TObject* s) { B_PesquisaContaClick(s); };
    // F3 in a look-up edit presses the search button beside it.
    for (auto [edit, botao] :
         {std::pair{E_Banco, B_PesquisaBanco}, std::pair{E_Agencia, B_PesquisaAgencia},
          std::pair{E_Conta, B_PesquisaConta}})
        // An init-capture: Clang 14 captures no structured binding by name.
        edit->OnKeyDown = [b = botao](TObject*, std::uint16_t& k, TShiftState) {
            if (k == VK_F3) b->Click();
        };
    B_Consulta->OnClick = [this](TObject* s) { B_ConsultaClick(s); };
    B_Adiciona->OnClick = [this](TObject* s) { B_AdicionaClick(s); };
    B_Modifica->OnClick = [this](TObject* s) { B_ModificaClick(s); };
    DBGrid1->OnDblClick = [this](TObject* s) {
        // The handler is called directly here, so the button's disabled state has to be checked by
        // hand.
        if (B_Modifica->Enabled) B_ModificaClick(s);
    };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    B_Cheque->OnClick = [this](TObject* s) { B_ChequeClick(s); };
    B_Verso->OnClick = [this](TObject* s) { B_VersoClick(s); };
    B_Copia->OnClick = [this](TObject* s) { B_CopiaClick(s); };
    B_Relacao->OnClick = [this](TObject* s) { B_RelacaoClick(s); };
    B_Recibo->OnClick = [this](TObject* s) { B_ReciboClick(s); };
    B_SelecionaTodos->OnClick = [this](TObject* s) { B_SelecionaTodosClick(s); };
}

TF_Impressao_Cheque_Pelvarin::~TF_Impressao_Cheque_Pelvarin() {
    // The grid belongs to the form and can outlive the data source member, so it is unbound while
    // both still exist.
    DBGrid1->SetDataSource(nullptr);
}

void TF_Impressao_Cheque_Pelvarin::FormCreate(TObject* Sender) {
    TF_Single_Form::FormCreate(Sender);
    // The actions stay off until the first query: the table is filled below, but TB_Work_Cheque is
    // not opened yet. habilitaAcoes turns them on once there are rows.
    for (TSpeedButton* b :
         {B_Cheque, B_Copia, B_Modifica, B_Exclui, B_Recibo, B_Verso, B_Relacao, B_SelecionaTodos})
        b->Enabled = false;
    // The table must exist before it is filled.
    criaWorkCheque();
    preencheWorkCheque();
    // One payee form is made here, reused for each change and freed in FormDestroy.
    F_Modifica = CreateForm<TF_Impressao_Cheque_Modifica_Pelvarin>(this);
}

void TF_Impressao_Cheque_Pelvarin::FormDestroy(TObject* Sender) {
    TF_Single_Form::FormDestroy(Sender);
    // The query is closed first, since an open read of the table can keep it from being dropped.
    TB_Work_Cheque->Close();
    try {
        exec("DROP TABLE temp." + workCheque_);
    } catch (const Exception&) {
        // the connection may already be gone; the table goes with it
    }
    FreeAndNil(F_Modifica);
}

void TF_Impressao_Cheque_Pelvarin::criaWorkCheque() {
    // A temporary table lives in the connection only and is named for this window: two windows
    // never share rows, and nothing lands in the user's schema.
    exec("CREATE TEMP TABLE " + workCheque_ +
         " (DOCUMENTO VARCHAR2(10) NOT NULL, NOMINAL VARCHAR2(40), VALOR NUMBER(12,2) NOT NULL,"
         " IMPRIME NUMBER(1), RECIBO NUMBER(1), SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER(9) NOT NULL,"
         " SEQUENCIAL_CONTA_CORRENTE NUMBER(9) NOT NULL, DATA DATE, CORRIDA NUMBER(1) DEFAULT 0,"
         " SELECIONADO NUMBER(1) DEFAULT 0)");
    exec("CREATE INDEX temp.AK_" + workCheque_ + "_DOCUMENTO ON " + workCheque_ + " (DOCUMENTO)");
    // A movement has at most one row here. That is why AdicionaMovimento sets an old row back to
    // IMPRIME = 1 instead of inserting a second one.
    exec("CREATE UNIQUE INDEX temp.UK_" + workCheque_ + "_MOVIMENTO ON " + workCheque_ +
         " (SEQUENCIAL_MOVIMENTO_BANCARIO)");
    TB_Work_Cheque->SQL().Clear();
    // IMPRIME = 1 means the cheque is on the list. Unnumbered cheques share the document '-', so
    // the movement number settles their order and the rows do not jump about between readings.
    TB_Work_Cheque->SQL().Add(
        "SELECT DOCUMENTO, NOMINAL, VALOR, IMPRIME, RECIBO, SEQUENCIAL_MOVIMENTO_BANCARIO,"
        " SEQUENCIAL_CONTA_CORRENTE, DATA FROM " +
        workCheque_ +
        " WHERE IMPRIME = 1 AND SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA ORDER BY DOCUMENTO,"
        " SEQUENCIAL_MOVIMENTO_BANCARIO");
}

void TF_Impressao_Cheque_Pelvarin::preencheWorkCheque() {
    // Takes the cheques still without a number ('-') for every account; the list query narrows
    // them to one account later. It runs once, as the window is created, so a movement entered
    // afterwards comes in through the add form and not through a new query.
    exec("INSERT INTO " + workCheque_ +
         " (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, NOMINAL, VALOR,"
         " IMPRIME, RECIBO, DATA) SELECT /*PRG# 3466*/ SEQUENCIAL_MOVIMENTO_BANCARIO,"
         " SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, NOMINAL, VALOR, 1, IMPRIME_RECIBO, DATA"
         " FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE CODIGO_ESPECIE_MOVIMENTO = 'CHE'"
         " AND DOCUMENTO = '-' ORDER BY DOCUMENTO, NOMINAL, SEQUENCIAL_MOVIMENTO_BANCARIO");
}

void TF_Impressao_Cheque_Pelvarin::habilitaAcoes() {
    const bool linhas = TB_Work_Cheque->Active() && !TB_Work_Cheque->IsEmpty();
    for (TSpeedButton* b :
         {B_Cheque, B_Copia, B_Modifica, B_Exclui, B_Recibo, B_Verso, B_Relacao, B_SelecionaTodos})
        b->Enabled = linhas;
    // Adding stays possible on an empty list, which is when it is needed most.
    B_Adiciona->Enabled = true;
}

// Reads the list again for the account in seq_conta, sums it and brings the selection and buttons
// into line. Call it after each change to the work table that the grid should show.
void TF_Impressao_Cheque_Pelvarin::AtualizaLista() {
    // Closed before the parameter changes, so that the reopening reads the rows of the new
    // account.
    TB_Work_Cheque->Close();
    TB_Work_Cheque->ParamByName("SEQ_CONTA").SetAsLargeInt(seq_conta);
    TB_Work_Cheque->Open();
    Currency total;
    std::set<std::int64_t> listados;
    for (TB_Work_Cheque->First(); !TB_Work_Cheque->Eof(); TB_Work_Cheque->Next()) {
        total += TB_Work_Cheque->FieldByName("VALOR").AsCurrency();
        listados.insert(TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt());
    }
    // The loop leaves the query at its end; the grid and the row actions need a current row.
    TB_Work_Cheque->First();
    // Drops selected movements that are no longer listed: with {5, 8, 9} selected and 5 and 9
    // listed, 8 goes. Otherwise receipts could be asked for cheques the operator no longer sees,
    // even those of another account. erase gives the next position, so the loop does not step past
    // it.
    for (auto it = Selecionados.begin(); it != Selecionados.end();)
        it = listados.count(*it) ? std::next(it) : Selecionados.erase(it);
    E_ValorTotal->SetText(moneyText(total));
    habilitaAcoes();
}

void TF_Impressao_Cheque_Pelvarin::E_BancoExit(TObject*) {
    // The old range belonged to another account's forms; back at 0, the start lets E_ContaExit
    // propose a number for the new account.
    E_Inicial->SetText("0");
    E_Final->SetText("999999");
    const std::int64_t banco = numeroDe(E_Banco);
    if (banco == 0) return;
    TQuery q;
    q.SQL().Add(
        "SELECT /*PRG# 3466*/ NOME, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE FROM ZORVA_FIN.BANCO"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO");
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(banco);
    q.Open();
    if (q.IsEmpty()) {
        // The old name is cleared before the refusal, which does not return.
        L_NomeBanco->Caption = "";
        recusa("Banco Inexistente !");
    }
    L_NomeBanco->Caption = q.FieldByName("NOME").AsString();
    E_Agencia->SetText("");
    L_NomeAgencia->Caption = "";
    E_Conta->SetText("");
    L_NomeConta->Caption = "";
    // A bank need not have a usual account; the operator then picks branch and account by hand.
    if (q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").IsNull()) return;
    TQuery c;
    c.SQL().Add(
        "SELECT A.CODIGO_AGENCIA, C.NUMERO_CONTA FROM ZORVA_FIN.CONTA_CORRENTE C"
        " JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQ");
    c.ParamByName("SEQ").SetAsLargeInt(q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsLargeInt());
    c.Open();
    if (c.IsEmpty()) return;
    E_Agencia->SetText(c.FieldByName("CODIGO_AGENCIA").AsString());
    // The branch comes first: this call sets seq_agencia, and E_ContaExit looks for the account
    // within it.
    E_AgenciaExit(E_Agencia);
    E_Conta->SetText(c.FieldByName("NUMERO_CONTA").AsString());
    E_ContaExit(E_Conta);
}

void TF_Impressao_Cheque_Pelvarin::E_AgenciaExit(TObject*) {
    // Zeroed before anything can fail, so an empty or refused branch does not leave the former one
    // in force.
    seq_agencia = 0;
    const std::string codigo = Trim(E_Agencia->Text());
    if (codigo.empty()) return;
    TQuery q;
    q.SQL().Add(
        "SELECT /*PRG# 3466*/ SEQUENCIAL_AGENCIA, NOME FROM ZORVA_FIN.AGENCIA"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO AND CODIGO_AGENCIA = :CODIGO_AGENCIA");
    // The code is looked up within the typed bank, since two banks can use the same branch code.
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(numeroDe(E_Banco));
    q.ParamByName("CODIGO_AGENCIA").SetAsString(codigo);
    q.Open();
    if (q.IsEmpty()) {
        L_NomeAgencia->Caption = "";
        recusa("Agência Inexistente !");
    }
    seq_agencia = q.FieldByName("SEQUENCIAL_AGENCIA").AsLargeInt();
    L_NomeAgencia->Caption = q.FieldByName("NOME").AsString();
}

void TF_Impressao_Cheque_Pelvarin::E_ContaExit(TObject*) {
    // Zeroed first for the same reason as the branch: after a refusal the list must not go on with
    // the former account.
    seq_conta = 0;
    const std::int64_t numero = numeroDe(E_Conta);
    if (numero == 0) return;
    TQuery q;
    q.SQL().Add(
        "SELECT /*PRG# 3466*/ SEQUENCIAL_CONTA_CORRENTE, NOME FROM ZORVA_FIN.CONTA_CORRENTE"
        " WHERE SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA AND NUMERO_CONTA = :NUMERO_CONTA");
    q.ParamByName("SEQUENCIAL_AGENCIA").SetAsLargeInt(seq_agencia);
    q.ParamByName("NUMERO_CONTA").SetAsLargeInt(numero);
    q.Open();
    if (q.IsEmpty()) {
        L_NomeConta->Caption = "";
        recusa("Conta Inexistente !");
    }
    L_NomeConta->Caption = q.FieldByName("NOME").AsString();
    seq_conta = q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsLargeInt();
    // A start number the operator has already given is kept; just a 0 is replaced by a proposal.
    if (numeroDe(E_Inicial) != 0) return;
    // The next number: the highest whole-number cheque document of the account, plus one.
    TQuery d;
    d.SQL().Add(
        "SELECT DOCUMENTO FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE ="
        " :SEQ AND CODIGO_ESPECIE_MOVIMENTO = 'CHE' AND DOCUMENTO <> '-'");
    d.ParamByName("SEQ").SetAsLargeInt(seq_conta);
    d.Open();
    // Starts at -1 so that a document "0" still counts as found and leads to 1.
    std::int64_t maior = -1;
    for (; !d.Eof(); d.Next()) {
        const std::string doc = Trim(d.Fields(0).AsString());
        // The highest is found here by value, because as text "99" would rank above "123".
        // Documents with other characters are passed over, and the limit of 15 digits keeps the
        // conversion within 64 bits. From "000123", "A77" and "99" the highest is 123.
        if (allDigits(doc) && doc.size() <= 15) maior = std::max(maior, StrToInt64(doc));
    }
    // With no numbered cheque the start stays 0, and the operator must type the first number
    // before a run.
    if (maior >= 0) E_Inicial->SetText(inteiro(maior + 1));
}

void TF_Impressao_Cheque_Pelvarin::B_PesquisaBancoClick(TObject*) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT CODIGO_BANCO \"Código\", NOME \"Nome do Banco\" FROM ZORVA_FIN.BANCO"
        " WHERE UPPER(NOME) LIKE :WordSearch ORDER BY CODIGO_BANCO");
    // The bank code is the first column of the search.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const Variant v = F_PesquisaGlobal->Open();
    if (VarIsNull(v)) return;
    E_Banco->SetText(v.AsString());
    // Setting the text from code does not leave the edit, so the look-up that fills name, branch
    // and account is called here.
    E_BancoExit(E_Banco);
}

void TF_Impressao_Cheque_Pelvarin::B_PesquisaAgenciaClick(TObject*) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT CODIGO_AGENCIA \"Código\", NOME \"Nome\" FROM ZORVA_FIN.AGENCIA"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO AND UPPER(NOME) LIKE :WordSearch"
        " ORDER BY CODIGO_AGENCIA");
    // The search offers the branches of the typed bank.
    F_PesquisaGlobal->Query->ParamByName("CODIGO_BANCO").SetAsLargeInt(numeroDe(E_Banco));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const Variant v = F_PesquisaGlobal->Open();
    if (VarIsNull(v)) return;
    E_Agencia->SetText(v.AsString());
    E_AgenciaExit(E_Agencia);
}

void TF_Impressao_Cheque_Pelvarin::B_PesquisaContaClick(TObject*) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT NUMERO_CONTA \"Nro. da Conta\", NOME \"Nome\" FROM ZORVA_FIN.CONTA_CORRENTE"
        " WHERE SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA AND CODIGO_EMPRESA = :EMPRESA"
        " AND UPPER(NOME) LIKE :WordSearch ORDER BY NUMERO_CONTA");
    // The search depends on the branch already looked up, not on the text in its edit, and shows
    // the accounts of the current company.
    F_PesquisaGlobal->Query->ParamByName("SEQUENCIAL_AGENCIA").SetAsLargeInt(seq_agencia);
    F_PesquisaGlobal->Query->ParamByName("EMPRESA").SetValue(EmpresaAtual());
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const Variant v = F_PesquisaGlobal->Open();
    if (VarIsNull(v)) return;
    E_Conta->SetText(v.AsString());
    E_ContaExit(E_Conta);
}

void TF_Impressao_Cheque_Pelvarin::B_ConsultaClick(TObject*) {
    // The account is looked up again, so seq_conta matches the edit even when the focus has not
    // left it. An unknown account aborts here and the list is not read.
    E_ContaExit(E_Conta);
    AtualizaLista();
}

void TF_Impressao_Cheque_Pelvarin::B_AdicionaClick(TObject*) {
    Application->CreateForm(F_Impressao_Cheque_Adiciona_Pelvarin);
    // Frees the form and clears the global pointer on the way out, also when ShowModal throws.
    struct Release {
        ~Release() { FreeAndNil(F_Impressao_Cheque_Adiciona_Pelvarin); }
    } release;
    F_Impressao_Cheque_Adiciona_Pelvarin->ShowModal();
    AtualizaLista();
}

// Three cases: a movement already listed is refused; one whose row was taken off the list is
// switched on again; one without a row is copied in from the movement table.
void TF_Impressao_Cheque_Pelvarin::AdicionaMovimento(std::int64_t movimento) {
    TQuery q;
    q.SQL().Add("SELECT IMPRIME FROM " + workCheque_ +
                " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV");
    q.ParamByName("MOV").SetAsLargeInt(movimento);
    q.Open();
    if (!q.IsEmpty() && q.Fields(0).AsInteger() == 1) recusa("Este registro já existe !");
    if (!q.IsEmpty()) {
        // The row keeps the number and payee it had in this window; a later run gives it a new
        // number.
        exec(
            "UPDATE " + workCheque_ + " SET IMPRIME = 1 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
            {{"MOV", Variant(movimento)}});
    } else {
        exec("INSERT INTO " + workCheque_ +
                 " (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, NOMINAL,"
                 " VALOR, IMPRIME, RECIBO, DATA) SELECT SEQUENCIAL_MOVIMENTO_BANCARIO,"
                 " SEQUENCIAL_CONTA_CORRENTE, DOCUMENTO, NOMINAL, VALOR, 1, IMPRIME_RECIBO, DATA"
                 " FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
             {{"MOV", Variant(movimento)}});
    }
    AtualizaLista();
}

void TF_Impressao_Cheque_Pelvarin::B_ModificaClick(TObject*) {
    if (!TB_Work_Cheque->Active() || TB_Work_Cheque->IsEmpty()) return;
    // The key is read before the form opens, because reading the list again moves the query to its
    // first row.
    const std::int64_t movimento =
        TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt();
    TMemoryDataset& r = F_Modifica->Registro;
    // The payee form works on a copy with a single record, so nothing in the work table changes
    // until it is confirmed.
    r.EmptyDataSet();
    r.Append();
    r.FieldByName("DOCUMENTO").SetAsString(TB_Work_Cheque->FieldByName("DOCUMENTO").AsString());
    r.FieldByName("VALOR").SetAsCurrency(TB_Work_Cheque->FieldByName("VALOR").AsCurrency());
    r.FieldByName("NOMINAL").SetAsString(TB_Work_Cheque->FieldByName("NOMINAL").AsString());
    r.Post();
    // Cleared before each use, as the form is reused: without this, a cancelled change would look
    // confirmed after an earlier OK.
    F_Modifica->Gravado = false;
    F_Modifica->AlteraRegistro(r);
    if (F_Modifica->Gravado) {
        // The payee changes in the work table and nowhere else; the movement receives it when its
        // cheque is marked as printed.
        exec("UPDATE " + workCheque_ +
                 " SET NOMINAL = :NOMINAL WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
             {{"NOMINAL", Variant(r.FieldByName("NOMINAL").AsString())},
              {"MOV", Variant(movimento)}});
    }
    AtualizaLista();
    // Puts the cursor back on the changed cheque.
    TB_Work_Cheque->Locate("SEQUENCIAL_MOVIMENTO_BANCARIO", Variant(movimento));
}

void TF_Impressao_Cheque_Pelvarin::B_ExcluiClick(TObject*) {
    if (!TB_Work_Cheque->Active() || TB_Work_Cheque->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o registro ?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    // Removes the cheque from this window's table. The movement itself stays, and the add form can
    // bring it back.
    exec(
        "DELETE FROM " + workCheque_ + " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
        {{"MOV", Variant(static_cast<long long>(
                     TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt()))}});
    AtualizaLista();
}

// Expects SelectRow to make the row the current record, since the movement is read from there.
// Marks are kept by movement and not by row, so they survive a new reading or another order.
void TF_Impressao_Cheque_Pelvarin::MarcaLinha(int row, bool marcado) {
    DBGrid1->SelectRow(row);
    const std::int64_t m =
        TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt();
    if (marcado)
        Selecionados.insert(m);
    else
        Selecionados.erase(m);
}

void TF_Impressao_Cheque_Pelvarin::MarcaSelecionados() {
    // All flags are cleared first, so that afterwards exactly the movements in Selecionados are
    // flagged.
    exec("UPDATE " + workCheque_ + " SET SELECIONADO = 0");
    for (std::int64_t m : Selecionados)
        exec("UPDATE " + workCheque_ +
                 " SET SELECIONADO = 1 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
             {{"MOV", Variant(m)}});
}

void TF_Impressao_Cheque_Pelvarin::B_SelecionaTodosClick(TObject*) {
    // Adds to the selection; movements already in the set are not doubled.
    for (std::int64_t m : MovimentosListados()) Selecionados.insert(m);
}

std::vector<std::int64_t> TF_Impressao_Cheque_Pelvarin::MovimentosListados() {
    std::vector<std::int64_t> out;
    if (!TB_Work_Cheque->Active()) return out;
    // The walk moves the cursor the grid shows, so the current row is remembered and restored.
    const TBookmark b = TB_Work_Cheque->GetBookmark();
    for (TB_Work_Cheque->First(); !TB_Work_Cheque->Eof(); TB_Work_Cheque->Next())
        out.push_back(TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt());
    if (b && TB_Work_Cheque->BookmarkValid(b)) TB_Work_Cheque->GotoBookmark(b);
    return out;
}

// Reads the account's listed cheques in the order in which B_ChequeClick numbers them, so a change
// of ORDER BY changes which cheque gets which form. The outer joins keep a cheque whose company
// has no parameter row; its amount-in-words setting is then 0.
std::vector<TChequeFrente> TF_Impressao_Cheque_Pelvarin::ChequesExecucao() {
    TQuery q;
    q.SQL().Add(
        "SELECT W.DOCUMENTO, W.NOMINAL, W.DATA, W.VALOR, W.SEQUENCIAL_MOVIMENTO_BANCARIO,"
        " NVL(P.IMPRIMIR_VALOR_EXTENSO, 0) IMPRIMIR_VALOR_EXTENSO FROM " +
        workCheque_ +
        " W LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M"
        " ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = W.SEQUENCIAL_MOVIMENTO_BANCARIO"
        " LEFT JOIN ZORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = M.CODIGO_EMPRESA"
        " WHERE W.IMPRIME = 1 AND W.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA"
        " ORDER BY W.DOCUMENTO, W.NOMINAL, W.SEQUENCIAL_MOVIMENTO_BANCARIO");
    q.ParamByName("SEQ_CONTA").SetAsLargeInt(seq_conta);
    q.Open();
    std::vector<TChequeFrente> out;
    for (; !q.Eof(); q.Next()) {
        TChequeFrente c;
        c.Documento = q.FieldByName("DOCUMENTO").AsString();
        c.Nominal = q.FieldByName("NOMINAL").AsString();
        c.Data = q.FieldByName("DATA").AsDateTime();
        c.Valor = q.FieldByName("VALOR").AsCurrency();
        c.Movimento = q.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt();
        c.ImprimirValorExtenso = q.FieldByName("IMPRIMIR_VALOR_EXTENSO").AsInteger();
        out.push_back(c);
    }
    return out;
}

namespace {

// A cheque's number and payee reach its movement only as the print-once step marks it printed.
void marcaMovimentos(const std::vector<TDocumentoEmImpressao>& cheques) {
    // Handed to TImpressaoUnica as a callback and not called directly here. Chave carries the
    // movement's key, and one statement serves all the cheques with new parameters.
    TQuery u;
    u.SQL().Add(
        "UPDATE /*PRG# 3466*/ ZORVA_FIN.MOVIMENTO_BANCARIO SET DOCUMENTO = :DOCUMENTO,"
        " NOMINAL = :NOMINAL WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV");
    for (const TDocumentoEmImpressao& c : cheques) {
        u.ParamByName("DOCUMENTO").SetAsString(c.Numero);
        u.ParamByName("NOMINAL").SetAsString(c.Nominal);
        u.ParamByName("MOV").SetAsLargeInt(c.Chave);
        u.ExecSQL();
    }
}

// A movement an earlier run numbered: its cheque went out under that number.
bool chequeNumerado(std::int64_t movimento) {
    // The second callback of the print-once step. A movement that is not found counts as not
    // numbered.
    TQuery q;
    q.SQL().Add(
        "SELECT 1 FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV"
        " AND DOCUMENTO <> '-'");
    q.ParamByName("MOV").SetAsLargeInt(movimento);
    q.Open();
    return !q.IsEmpty();
}

// The run's cheques as the operator knows them: by the number the movement has now.
std::vector<TDocumentoEmImpressao> chequesDaCorrida(const std::vector<TChequeFrente>& run) {
    TQuery q;
    q.SQL().Add(
        "SELECT DOCUMENTO FROM ZORVA_FIN.MOVIMENTO_BANCARIO"
        " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV");
    std::vector<TDocumentoEmImpressao> out;
    for (const TChequeFrente& c : run) {
        q.Close();
        q.ParamByName("MOV").SetAsLargeInt(c.Movimento);
        q.Open();
        // A missing movement is shown like an unnumbered one. The number is read from the movement
        // because the run has not been given its new numbers yet.
        const std::string numero = q.IsEmpty() ? "-" : Trim(q.Fields(0).AsString());
        out.push_back({c.Movimento, numero, c.Nominal, c.Valor,
                       "cheque " + numero + ", " + c.Nominal + ", " + moneyText(c.Valor)});
    }
    return out;
}

// Unlike chequesDaCorrida, this uses the number given in this run: the movement does not have it
// until the sheet is confirmed.
std::vector<TDocumentoEmImpressao> documentosDaFolha(std::span<const TChequeFrente> folha) {
    std::vector<TDocumentoEmImpressao> out;
    for (const TChequeFrente& c : folha)
        out.push_back({c.Movimento, c.Documento, c.Nominal, c.Valor,
                       "cheque " + c.Documento + ", " + c.Nominal + ", " + moneyText(c.Valor)});
    return out;
}

}  // namespace

// Each sheet goes through the print-once step: its cheques are recorded as being printed before it
// goes out, and numbered once the printer took it. A failure part way stops the run: the cheques
// that went out leave the list with their numbers, and the error says which cheques were printed
// and which not.
bool TF_Impressao_Cheque_Pelvarin::imprimeFrentes(const TPosicoesCheque& p,
                                                  const std::vector<TChequeFrente>& run,
                                                  const std::string& cidade,
                                                  TImpressaoUnica& passo) {
    TDocumentosImpressos resumo{"cheque", "cheques", false, {}, {}};
    // Cheques printed and also marked; on a failure these are the ones taken off the list.
    std::vector<TChequeFrente> marcados;
    std::size_t entregues = 0;
    // Called with each sheet and a function that sends it; the order recorded, sent, confirmed is
    // what lets a later run find a sheet whose fate is unknown.
    auto entregaFolha = [&](std::span<const TChequeFrente> folha,
                            const std::function<void()>& entrega) {
        const std::vector<TDocumentoEmImpressao> documentos = documentosDaFolha(folha);
        // Recorded before sending: if the program dies in between, passo.inicia in the next run
        // still knows of these cheques.
        passo.emImpressao(documentos);
        try {
            entrega();
        } catch (...) {
            try {
                // The sending failed, so the record is withdrawn and the sheet does not count as
                // on its way.
                passo.naoImpresso(documentos);
            } catch (const Exception&) {
                // The printer's failure is the one to tell; the next run asks about the sheet.
            }
            throw;
        }
        // Counted before the marking: the sheet is already out, so if marking fails its cheques
        // must not be reported as unprinted.
        entregues += folha.size();
        try {
            passo.impresso(documentos);
        } catch (...) {
            // The operator is told that these came out although the database does not show them as
            // printed.
            for (const TChequeFrente& c : folha)
                resumo.impressos.push_back(c.Documento + " (não marcado como impresso)");
            throw;
        }
        for (const TChequeFrente& c : folha) {
            resumo.impressos.push_back(c.Documento);
            marcados.push_back(c);
        }
    };
    try {
        return ImprimeFrentesCheque(*RDprint1, p, run, cidade, entregaFolha);
    } catch (const EAbort&) {
        // An abort has had its message already and gets no summary.
        throw;
    } catch (Exception& e) {
        // A cheque or setting refused before anything went out is a refusal, as for the others.
        if (entregues == 0 && !dynamic_cast<const EInOutError*>(&e) &&
            !dynamic_cast<const EDatabaseError*>(&e))
            recusa(e.Message(), mtWarning);
        // The sheets follow the order of the run, so all from this index on did not go out: of 5
        // cheques with 3 handed over, those at indexes 3 and 4 are reported.
        for (std::size_t i = entregues; i < run.size(); ++i)
            resumo.naoImpressos.push_back(run[i].Documento);
        try {
            tiraDaLista(marcados);
        } catch (const Exception&) {
            // The run's own failure is the one to tell; the list is read again at the next query.
        }
        // The exception is caught by reference, so the summary is added to the very object that
        // the plain throw passes on.
        resumo.acrescentaA(e);
        throw;
    }
}

void TF_Impressao_Cheque_Pelvarin::tiraDaLista(const std::vector<TChequeFrente>& cheques) {
    if (cheques.empty()) return;
    for (const TChequeFrente& c : cheques)
        exec("UPDATE " + workCheque_ +
                 " SET DOCUMENTO = :DOCUMENTO, IMPRIME = 0 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO ="
                 " :MOV",
             {{"DOCUMENTO", Variant(c.Documento)},
              {"MOV", Variant(static_cast<long long>(c.Movimento))}});
    AtualizaLista();
}

void TF_Impressao_Cheque_Pelvarin::B_ChequeClick(TObject*) {
    const std::int64_t inicial = numeroDe(E_Inicial);
    const std::int64_t final_ = numeroDe(E_Final);
    // numeroDe also gives 0 for an empty edit or one with letters, so those are refused here too.
    if (inicial == 0 || final_ == 0) {
        E_Inicial->SetFocus();
        recusa("Número inicial e/ou final não pode ser ZERO !");
    }
    if (final_ < inicial) {
        E_Inicial->SetFocus();
        recusa("Número inicial não pode ser maior que o final !");
    }
    // The number of forms in the range, both ends included: 100 to 104 gives 5. The checks above
    // keep this at 1 or more.
    const std::size_t limite = static_cast<std::size_t>(final_ - inicial + 1);
    // Answering no skips the fronts but not the rest: the cheques are still numbered in the work
    // table, and backs, copies and list are still offered.
    const bool frentes =
        MessageDlg("Deseja imprimir o(s) cheque(s) ?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
    // What a killed run left on its way to the printer is settled before anything prints: the
    // cheques the operator says came out are numbered and leave the list.
    TImpressaoUnica passo("CHEQUE", "cheques", marcaMovimentos, chequeNumerado);
    if (frentes) {
        const std::vector<TDocumentoEmImpressao> saidos = passo.inicia();
        std::string usados;
        for (const TDocumentoEmImpressao& c : saidos) {
            // These came out in an earlier run, so they leave the list before this run is picked.
            exec("UPDATE " + workCheque_ +
                     " SET IMPRIME = 0 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
                 {{"MOV", Variant(static_cast<long long>(c.Chave))}});
            std::int64_t n = 0;
            // Collects the recovered numbers inside the typed range: with 100 to 110 typed, a
            // cheque that came out as 103 has used up that form. A number that is not whole is
            // passed over.
            if (TryStrToInt64(c.Numero, n) && n >= inicial && n <= final_)
                usados += (usados.empty() ? "" : ", ") + c.Numero;
        }
        if (!saidos.empty()) AtualizaLista();
        // The forms those cheques came out on are gone: the run must not number others the same.
        if (!usados.empty()) {
            E_Inicial->SetFocus();
            recusa("Os cheques " + usados +
                   " saíram da impressora com esses números: informe a numeração dos próximos "
                   "formulários.");
        }
    }

    // Picked and numbered in one ordered step; the fronts print this very list.
    std::vector<TChequeFrente> run = ChequesExecucao();
    // With 8 cheques listed and 5 forms, the first 5 are taken and the other 3 stay listed for a
    // later run.
    if (run.size() > limite) run.resize(limite);
    // A cheque added back from the printed ones gets a new number only when the operator says it
    // prints again; one left out stays listed, unnumbered by this run.
    if (frentes && !RDprint1->Preview) {
        const std::set<std::int64_t> fora = passo.confirmaReimpressao(chequesDaCorrida(run));
        // Removed before the numbering, so the cheques that do print get numbers without a gap,
        // matching the forms in the printer.
        std::erase_if(run, [&](const TChequeFrente& c) { return fora.count(c.Movimento) > 0; });
    }
    // From 100, three cheques get 100, 101 and 102, and NumeroCheque ends at 103.
    NumeroCheque = inicial;
    for (TChequeFrente& c : run) {
        c.Documento = inteiro(NumeroCheque);
        NumeroCheque += 1;
    }
    if (frentes && !run.empty()) {
        // The positions are read before the first sheet goes out, so a refused setting stops the
        // run with nothing printed.
        const TPosicoesCheque p = comRecusa([&] { return LePosicoesCheque(numeroDe(E_Banco)); });
        const Variant cidade =
            BuscaCampo("ZORVA_FIS.EMPRESA", "CIDADE", "CODIGO_EMPRESA", EmpresaAtual(), "");
        // A false answer stops here: the rows keep their old numbers and stay listed, and no
        // further paper is offered.
        if (!imprimeFrentes(p, run, VarIsNull(cidade) ? "" : cidade.AsString(), passo))
            throw EAbort();
    }
    // Cleared for the whole table, so CORRIDA = 1 marks the cheques of this run alone.
    exec("UPDATE " + workCheque_ + " SET CORRIDA = 0");
    clausula_in_movimento.clear();
    for (const TChequeFrente& c : run) {
        // Written to the work table only; the movements get their numbers through the print-once
        // step.
        exec("UPDATE " + workCheque_ +
                 " SET DOCUMENTO = :DOCUMENTO, CORRIDA = 1 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = "
                 ":MOV",
             {{"DOCUMENTO", Variant(c.Documento)},
              {"MOV", Variant(static_cast<long long>(c.Movimento))}});
        // Remembers the run for encerra, which takes exactly these movements off the list.
        clausula_in_movimento.push_back(c.Movimento);
    }
    // Backs and copies walk TB_Work_Cheque, so it must be read again to carry the new numbers.
    AtualizaLista();
    // The run's cheques leave the list however the later jobs end, so that a run again after a
    // failing back or copy does not print their fronts a second time.
    auto encerra = [this] {
        for (std::int64_t m : clausula_in_movimento)
            exec("UPDATE " + workCheque_ +
                     " SET IMPRIME = 0 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV",
                 {{"MOV", Variant(m)}});
        AtualizaLista();
    };
    try {
        if (MessageDlg("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?", mtConfirmation,
                       {mbYes, mbNo}, 0) == mrYes &&
            !TB_Work_Cheque->IsEmpty())
            ImprimeVersos();
        if (MessageDlg("Deseja imprimir a(s) cópia(s) de cheque(s) ?", mtConfirmation,
                       {mbYes, mbNo}, 0) == mrYes &&
            !TB_Work_Cheque->IsEmpty())
            ImprimeCopias();
        if (MessageDlg("Deseja imprimir a relação de cheques emitidos ?", mtConfirmation,
                       {mbYes, mbNo}, 0) == mrYes)
            MostraRelacao();
    } catch (...) {
        // A refusal or cancellation in a later job comes through here as well; the list is closed
        // off and the same exception goes on.
        try {
            encerra();
        } catch (const Exception&) {
            // The job's own failure is the one to tell.
        }
        throw;
    }
    encerra();
}

void TF_Impressao_Cheque_Pelvarin::ImprimeVersos() {
    TQuery t;
    t.SQL().Add(
        "SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.NUMERO_TITULO_BANCO"
        " FROM ZORVA_FIN.PAGAMENTO_TITULO P JOIN ZORVA_FIN.TITULO_PAGAR T"
        " ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
        " JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
        "T.SEQUENCIAL_ESPECIE_TITULO"
        " WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO");
    std::vector<TVersoCheque> versos;
    // One entry for each listed cheque; a cheque that pays no title still gets one, with empty
    // text.
    for (TB_Work_Cheque->First(); !TB_Work_Cheque->Eof(); TB_Work_Cheque->Next()) {
        TVersoCheque v;
        v.Documento = TB_Work_Cheque->FieldByName("DOCUMENTO").AsString();
        t.Close();
        t.ParamByName("MOV").SetAsLargeInt(
            TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt());
        t.Open();
        for (; !t.Eof(); t.Next()) {
            std::string numero = Trim(t.Fields(2).AsString());
            // A bank number of "." or "-" stands for none, and the title's own number is used:
            // kind DP, bank number "-" and number 1234 give "DP-1234". Further titles follow after
            // a comma, as in "DP-1234, NF-77".
            if (numero == "." || numero == "-") numero = Trim(t.Fields(1).AsString());
            if (!v.Titulos.empty()) v.Titulos += ", ";
            v.Titulos += Trim(t.Fields(0).AsString()) + "-" + numero;
        }
        versos.push_back(v);
    }
    // The walk left the query at its end, so the grid gets a current row back.
    TB_Work_Cheque->First();
    // The positions are read again here because the backs can also be printed on their own, from
    // B_VersoClick.
    const TPosicoesCheque p = comRecusa([&] { return LePosicoesCheque(numeroDe(E_Banco)); });
    comRecusa([&] { return ImprimeVersosCheque(*RDprint1, p, versos); });
}

void TF_Impressao_Cheque_Pelvarin::ImprimeCopias() {
    Application->CreateForm(F_Impressao_Cheque_Pelvarin_Numero);
    struct Release {
        ~Release() { FreeAndNil(F_Impressao_Cheque_Pelvarin_Numero); }
    } release;
    // Closing the question in any way but OK prints no copies.
    if (F_Impressao_Cheque_Pelvarin_Numero->ShowModal() != mrOk) return;
    // Text that is not a whole number gives 0.
    const int primeira = StrToIntDef(Trim(F_Impressao_Cheque_Pelvarin_Numero->E_Copia->Text()), 0);

    TQuery d;
    // One row for each title the cheque paid. Number and payee come from the movement here, not
    // from the work table.
    d.SQL().Add(
        "SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO,"
        " ZORVA_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR) RAZAO_SOCIAL, P.VALOR_LIQUIDO,"
        " M.DATA, M.NOMINAL, M.DOCUMENTO, B.NOME NOME_BANCO"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M"
        " JOIN ZORVA_FIN.PAGAMENTO_TITULO P"
        " ON P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO"
        " JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
        " JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
        "T.SEQUENCIAL_ESPECIE_TITULO"
        " JOIN ZORVA_FIN.CONTA_CORRENTE C"
        " ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE"
        " JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        " JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO"
        " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV"
        " ORDER BY M.DOCUMENTO, P.SEQUENCIAL_PAGAMENTO_TITULO");
    TQuery e;
    // The fallback for a cheque that paid no title but is tied to a commitment; its description
    // then makes the single detail line.
    e.SQL().Add(
        "SELECT G.DESCRICAO, M.VALOR, M.DATA, M.NOMINAL, M.DOCUMENTO"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M JOIN ZORVA_GER.EMPENHO G"
        " ON G.CODIGO_EMPENHO = M.CODIGO_EMPENHO"
        " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOV AND M.CODIGO_ESPECIE_MOVIMENTO = 'CHE'"
        " AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P"
        " WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO)");
    std::vector<TCopiaCheque> copias;
    for (TB_Work_Cheque->First(); !TB_Work_Cheque->Eof(); TB_Work_Cheque->Next()) {
        const std::int64_t m =
            TB_Work_Cheque->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt();
        TCopiaCheque c;
        c.Valor = TB_Work_Cheque->FieldByName("VALOR").AsCurrency();
        d.Close();
        d.ParamByName("MOV").SetAsLargeInt(m);
        d.Open();
        for (; !d.Eof(); d.Next()) {
            // The heading values repeat on each title row, so setting them again on each pass
            // changes nothing.
            c.Documento = d.FieldByName("DOCUMENTO").AsString();
            c.Nominal = d.FieldByName("NOMINAL").AsString();
            c.Data = d.FieldByName("DATA").AsDateTime();
            c.NomeBanco = d.FieldByName("NOME_BANCO").AsString();
            // Names the paper, number and field for placeText; it is built after c.Documento is
            // set so that it carries the cheque's number.
            const TCampoImpresso razao{"cópia de cheque", c.Documento, "Razao_Social"};
            c.Detalhes.push_back(TDetalheCopia{
                d.FieldByName("CODIGO_ESPECIE").AsString(), comRecusa([&] {
                    return placeText(Trim(d.FieldByName("NUMERO_TITULO").AsString()), 10,
                                     TAlinhamento::Esquerda,
                                     {"cópia de cheque", c.Documento, "Numero_Titulo"});
                }),
                comRecusa([&] {
                    return placeText(d.FieldByName("RAZAO_SOCIAL").AsString(), 40,
                                     TAlinhamento::Esquerda, razao);
                }),
                d.FieldByName("VALOR_LIQUIDO").AsCurrency()});
        }
        if (c.Detalhes.empty()) {
            e.Close();
            e.ParamByName("MOV").SetAsLargeInt(m);
            e.Open();
            if (!e.IsEmpty()) {
                c.Documento = e.FieldByName("DOCUMENTO").AsString();
                c.Nominal = e.FieldByName("NOMINAL").AsString();
                c.Data = e.FieldByName("DATA").AsDateTime();
                // The fallback query does not read the bank, so its name comes from the label on
                // the form.
                c.NomeBanco = L_NomeBanco->Caption;
                // There is no title to name: a dash stands for the kind, and a dash filled out to
                // ten characters keeps the width of the title number.
                c.Detalhes.push_back(TDetalheCopia{
                    "-", " -        ", comRecusa([&] {
                        return placeText(e.FieldByName("DESCRICAO").AsString(), 38,
                                         TAlinhamento::Esquerda,
                                         {"cópia de cheque", c.Documento, "Descricao do empenho"});
                    }),
                    e.FieldByName("VALOR").AsCurrency()});
            }
        }
        // A cheque with neither titles nor a commitment still gets a copy, with its value and no
        // detail lines.
        copias.push_back(std::move(c));
    }
    TB_Work_Cheque->First();
    const std::string agencia = Trim(E_Agencia->Text());
    comRecusa([&] { return ImprimeCopiasCheque(*SinkCopias, copias, primeira, agencia); });
}

void TF_Impressao_Cheque_Pelvarin::MostraRelacao() {
    MostraRelacaoChequesEmitidos(*this);
}

void TF_Impressao_Cheque_Pelvarin::B_VersoClick(TObject*) {
    // From the toolbar the job covers all listed cheques of the account, not just the last run.
    if (TB_Work_Cheque->Active() && !TB_Work_Cheque->IsEmpty()) ImprimeVersos();
}

void TF_Impressao_Cheque_Pelvarin::B_CopiaClick(TObject*) {
    if (TB_Work_Cheque->Active() && !TB_Work_Cheque->IsEmpty()) ImprimeCopias();
}

void TF_Impressao_Cheque_Pelvarin::B_RelacaoClick(TObject*) {
    MostraRelacao();
}

void TF_Impressao_Cheque_Pelvarin::B_ReciboClick(TObject*) {
    // Receipts go by the operator's selection, not by the current row or the run.
    if (Selecionados.empty()) {
        MessageDlg("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !",
                   mtInformation, {mbOK}, 0);
        throw EAbort();
    }
    MostraRecibosCheque(*this);
}

// ------------------------------------------------------------------------------------------------

TF_Impressao_Cheque_Adiciona_Pelvarin::TF_Impressao_Cheque_Adiciona_Pelvarin(TComponent* AOwner)
    : TF_Single_Form(AOwner),
      Q_Cheques(std::make_unique<TQuery>()),
      DS_Cheques(std::make_unique<TDataSource>()) {
    SetName("F_Impressao_Cheque_Adiciona_Pelvarin");
    Caption = "Adicionar Cheques";
    RG_Situacao = make<TRadioGroup>(this, this, "RG_Situacao");
    RG_Situacao->Items = {"Não Impressos", "Impressos"};
    // Chosen before OnClick is connected, so RG_SituacaoClick does not run; the dates are switched
    // off by hand below.
    RG_Situacao->SetItemIndex(0);
    E_DataInicial = make<TEdit>(this, this, "E_DataInicial");
    E_DataFinal = make<TEdit>(this, this, "E_DataFinal");
    E_DataInicial->Enabled = false;
    E_DataFinal->Enabled = false;
    E_DataInicial->TabStop = true;
    E_DataFinal->TabStop = true;
    B_Consulta = make<TSpeedButton>(this, this, "B_Consulta", "Executa a consulta");
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->ReadOnly = true;
    B_OK = make<TSpeedButton>(this, ToolBar1, "B_OK", "&OK");
    B_Cancela = make<TSpeedButton>(this, ToolBar1, "B_Cancela", "&Cancela");
    DS_Cheques->SetDataSet(Q_Cheques.get());
    DBGrid1->SetDataSource(DS_Cheques.get());
    DBGrid1->AddColumn("DOCUMENTO", "Documento");
    DBGrid1->AddColumn("NOMINAL", "Nominal");
    DBGrid1->AddColumn("VALOR", "Valor");
    DBGrid1->AddColumn("DATA", "Data");
    RG_Situacao->OnClick = [this](TObject* s) { RG_SituacaoClick(s); };
    B_Consulta->OnClick = [this](TObject* s) { B_ConsultaClick(s); };
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    // A double click adds the cheque just as OK does.
    DBGrid1->OnDblClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
}

TF_Impressao_Cheque_Adiciona_Pelvarin::~TF_Impressao_Cheque_Adiciona_Pelvarin() {
    // As in the main window, the grid lets go of the source before the member is destroyed.
    DBGrid1->SetDataSource(nullptr);
}

void TF_Impressao_Cheque_Adiciona_Pelvarin::RG_SituacaoClick(TObject*) {
    const bool impressos = RG_Situacao->ItemIndex() == 1;
    E_DataInicial->Enabled = impressos;
    E_DataFinal->Enabled = impressos;
    // The period applies to printed cheques only, so going back to the unprinted ones empties it.
    if (!impressos) {
        E_DataInicial->SetText("");
        E_DataFinal->SetText("");
    }
}

void TF_Impressao_Cheque_Adiciona_Pelvarin::B_ConsultaClick(TObject*) {
    const bool impressos = RG_Situacao->ItemIndex() == 1;
    TDateTime inicio = 0, fim = 0;
    if (impressos) {
        // Both dates are needed; a blank or unreadable one is refused with the same message.
        const bool ok = TryStrToDate(Trim(E_DataInicial->Text()), inicio) &&
                        TryStrToDate(Trim(E_DataFinal->Text()), fim);
        if (!ok) {
            E_DataInicial->SetFocus();
            recusa("Período inicial e/ou final não pode ficar em branco !");
        }
        // Equal dates pass and give a period of one day.
        if (inicio > fim) {
            E_DataInicial->SetFocus();
            recusa("Período inicial não pode ser maior que o final !");
        }
    }
    const std::string& work = F_Impressao_Cheque_Pelvarin->WorkCheque();
    Q_Cheques->Close();
    Q_Cheques->SQL().Clear();
    Q_Cheques->SQL().Add(
        "SELECT /*PRG# 3466*/ M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.DOCUMENTO, M.NOMINAL, M.VALOR,"
        " M.DATA FROM ZORVA_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_CONTA_CORRENTE = :SEQ_CONTA"
        " AND M.CODIGO_ESPECIE_MOVIMENTO = 'CHE'");
    if (impressos)
        Q_Cheques->SQL().Add(" AND M.DOCUMENTO <> '-' AND M.DATA >= :INICIO AND M.DATA < :FIM");
    else
        Q_Cheques->SQL().Add(" AND M.DOCUMENTO = '-'");
    // Hides what the main window already lists. A cheque it took off the list has IMPRIME = 0
    // there and is offered again.
    Q_Cheques->SQL().Add(
        " AND NOT EXISTS (SELECT 1 FROM " + work +
        " W WHERE W.SEQUENCIAL_MOVIMENTO_BANCARIO ="
        " M.SEQUENCIAL_MOVIMENTO_BANCARIO AND W.IMPRIME = 1) ORDER BY M.DOCUMENTO");
    Q_Cheques->ParamByName("SEQ_CONTA").SetAsLargeInt(F_Impressao_Cheque_Pelvarin->seq_conta);
    if (impressos) {
        Q_Cheques->ParamByName("INICIO").SetAsDateTime(inicio);
        // The end is exclusive and one day later, so the last day counts in full: with 5 March as
        // the end, a movement of 5 March at 14:30 is found.
        Q_Cheques->ParamByName("FIM").SetAsDateTime(fim + 1);
    }
    Q_Cheques->Open();
}

void TF_Impressao_Cheque_Adiciona_Pelvarin::B_OKClick(TObject*) {
    if (!Q_Cheques->Active() || Q_Cheques->IsEmpty()) return;
    // The main window decides whether the movement is new to its table or switched on again.
    F_Impressao_Cheque_Pelvarin->AdicionaMovimento(
        Q_Cheques->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsLargeInt());
    // Searching again drops the added cheque from this grid, and the form stays open for the next
    // one.
    B_ConsultaClick(nullptr);
}

void TF_Impressao_Cheque_Adiciona_Pelvarin::B_CancelaClick(TObject*) {
    Close();
}

// ------------------------------------------------------------------------------------------------

TF_Impressao_Cheque_Modifica_Pelvarin::TF_Impressao_Cheque_Modifica_Pelvarin(TComponent* AOwner)
    : TF_Detail_Grid(AOwner) {
    SetName("F_Impressao_Cheque_Modifica_Pelvarin");
    Caption = "Modificar Cheque";
    // The text sizes match the work table: 10 for the document and 40 for the payee.
    Registro.addFieldDef("DOCUMENTO", ftString, 10);
    Registro.addFieldDef("VALOR", ftCurrency);
    Registro.addFieldDef("NOMINAL", ftString, 40);
    Registro.CreateDataSet();
    DS_Registro.SetDataSet(&Registro);
    E_Documento = make<TDBEdit>(this, this, "E_Documento");
    E_Valor = make<TDBEdit>(this, this, "E_Valor");
    E_Nominal = make<TDBEdit>(this, this, "E_Nominal");
    E_Documento->SetDataSource(&DS_Registro);
    E_Documento->SetDataField("DOCUMENTO");
    E_Valor->SetDataSource(&DS_Registro);
    E_Valor->SetDataField("VALOR");
    E_Nominal->SetDataSource(&DS_Registro);
    E_Nominal->SetDataField("NOMINAL");
    // Document and value are shown for reference; the payee is the one field that can be changed.
    E_Documento->Enabled = false;
    E_Valor->Enabled = false;
    E_Nominal->TabStop = true;
    FirstTabField = E_Nominal;
}

void TF_Impressao_Cheque_Modifica_Pelvarin::B_OKClick(TObject*) {
    // Posts the record first, because B_ModificaClick reads the payee from it after the form
    // closes.
    if (Registro.State() == dsEdit || Registro.State() == dsInsert) Registro.Post();
    // The sign that the change was confirmed; B_ModificaClick writes nothing without it.
    Gravado = true;
    Close();
}

TF_Impressao_Cheque_Modifica_Pelvarin::~TF_Impressao_Cheque_Modifica_Pelvarin() {
    // Record and source are members, gone before the controls that the form owns, so the edits are
    // unbound here.
    E_Documento->SetDataSource(nullptr);
    E_Valor->SetDataSource(nullptr);
    E_Nominal->SetDataSource(nullptr);
}

TF_Impressao_Cheque_Pelvarin_Numero::TF_Impressao_Cheque_Pelvarin_Numero(TComponent* AOwner)
    : TFilter(AOwner) {
    SetName("F_Impressao_Cheque_Pelvarin_Numero");
    Caption = "Informe o número da cópia cheque...";
    E_Copia = make<TEdit>(this, this, "E_Copia");
    E_Copia->TabStop = true;
    E_Copia->SetText("1");
}

TF_Impressao_Cheque_Pelvarin_Numero::~TF_Impressao_Cheque_Pelvarin_Numero() = default;

void TF_Impressao_Cheque_Pelvarin_Numero::B_OKClick(TObject*) {
    // Accepts any text; ImprimeCopias turns it into a number afterwards.
    SetModalResult(mrOk);
}

void ImpressaoChequePelvarin(void*, bool modal) {
    // Fills the global pointer that the add form relies on. The first argument is not used.
    Application->CreateForm(F_Impressao_Cheque_Pelvarin);
    ImprimeChequeComVerificacao(F_Impressao_Cheque_Pelvarin, modal);
}

}  // namespace zv
