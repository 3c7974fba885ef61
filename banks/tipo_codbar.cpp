/*
 * Maintains the bar-code types of a bank with their layout rows, and copies a type to another
 * bank. The type form owns the layout query, its update SQL and data source; the row form binds
 * its controls to that source and gets the same query as its MainTable, so both work on one
 * current row. A type under edit is posted before a row is added or changed, and the layout is
 * reopened afterwards. Column names are checked against the database catalogue on leaving the
 * field and again on saving. The copy dialog wraps the whole copy in a transaction, so a failure
 * half way leaves nothing behind.
 */
#include "banks/tipo_codbar.h"

#include "banks/banco_aberto.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/search_dialogs.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_Copia_Config_Boleto* F_Copia_Config_Boleto = nullptr;

namespace {

using form_parts::make;

// Owner and parent are the same component. `ds` may be null, which leaves the control built but
// unbound; the row form relies on this when its owner is not a type form.
template <class T>
T* dbControl(TComponent* owner, const std::string& name, TDataSource* ds,
             const std::string& field) {
    T* c = make<T>(owner, dynamic_cast<TWinControl*>(owner), name);
    c->SetDataSource(ds);
    c->SetDataField(field);
    c->TabStop = true;
    return c;
}

// A null dataset counts as not being edited, so the save checks are skipped when there is nothing
// to post.
bool editando(TDataSet* d) {
    return d && (d->State() == dsInsert || d->State() == dsEdit);
}

// The message comes before the throw because EAbort is by convention silent: it stops the running
// action without a second message.
[[noreturn]] void campoInvalido() {
    MessageDlg("Nome de Campo Inválido!", mtError, {mbOK}, 0);
    throw EAbort();
}

}  // namespace

// Asks the catalogue for a column of exactly this name; a query that fails answers false too, so
// callers treat an unreachable catalogue like an unknown name.
bool CampoModalidadeValido(const std::string& nome) {
    try {
        TQuery q;
        q.SQL().Add(
            "SELECT /*PRG# 3467*/ COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'ZORVA_FIN'"
            " AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE' AND COLUMN_NAME = :NOME_CAMPO");
        q.ParamByName("NOME_CAMPO").SetAsString(nome);
        q.Open();
        return !q.IsEmpty();
    } catch (const Exception&) {
        return false;
    }
}

// Neither starts nor ends a transaction: the caller holds it, so that an error in the middle of
// the rows can also undo the type already inserted. An unknown source answers 0 before a sequence
// number is drawn or a row is written.
std::int64_t CopiaTipoCodBar(std::int64_t tipoOrigem, std::int64_t destino) {
    TQuery origem;
    origem.SQL().Add("SELECT DESCRICAO FROM ZORVA_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :ID");
    origem.ParamByName("ID").SetAsLargeInt(tipoOrigem);
    origem.Open();
    if (origem.IsEmpty()) return 0;
    const auto novo = ProximoSequencial("ZORVA_FIN.SQ_TIPO_CODBAR");
    TQuery tipo;
    // CODIGO_BARRA_PADRAO is left out of the insert, so the source's mark as default is not
    // carried over to the target bank.
    tipo.SQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO)"
        " VALUES (:ID, :BANCO, :DESCRICAO)");
    tipo.ParamByName("ID").SetAsLargeInt(novo);
    tipo.ParamByName("BANCO").SetAsLargeInt(destino);
    tipo.ParamByName("DESCRICAO").SetValue(origem.Fields(0).Value());
    tipo.ExecSQL();
    TQuery linhas;
    // Read in order of the old row numbers, so the new numbers drawn below follow the same order.
    linhas.SQL().Add(
        "SELECT ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO FROM ZORVA_FIN.CONFIG_BOLETO"
        " WHERE ID_TIPO_CODBAR = :ID ORDER BY SEQUENCIAL_CONFIG_BOLETO");
    linhas.ParamByName("ID").SetAsLargeInt(tipoOrigem);
    linhas.Open();
    // One insert statement serves for the whole loop; each pass sets every parameter again.
    TQuery insere;
    insere.SQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO,"
        " ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO)"
        " VALUES (:SEQ, :ID, :BANCO, :ORDEM, :DESCRICAO, :NOME_CAMPO, :POSICAO, :TAMANHO, :TIPO)");
    for (; !linhas.Eof(); linhas.Next()) {
        insere.ParamByName("SEQ").SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_CONFIG_BOLETO"));
        insere.ParamByName("ID").SetAsLargeInt(novo);
        insere.ParamByName("BANCO").SetAsLargeInt(destino);
        // Column and parameter names are the same, so one list drives both sides. A further column
        // to copy has to go into the SELECT, the INSERT and this list.
        for (const char* c : {"ORDEM", "DESCRICAO", "NOME_CAMPO", "POSICAO", "TAMANHO", "TIPO"})
            insere.ParamByName(c).SetValue(linhas.FieldByName(c).Value());
        insere.ExecSQL();
    }
    return novo;
}

// ------------------------------------------------------------------------------------------------

TF_TipoCodBar::TF_TipoCodBar(TComponent* AOwner)
    : TF_DetailGrid2(AOwner),
      Q_ConfigBoleto(std::make_unique<TQuery>()),
      UpdateConfigBoleto(std::make_unique<TUpdateSQL>()),
      DS_ConfigBoleto(std::make_unique<TDataSource>()) {
    SetName("F_TipoCodBar");
    Caption = "Tipo de CodBar";
    TDataSource* ds = FonteTiposCodBar(AOwner);
    E_Codigo = dbControl<TDBEdit>(this, "E_Codigo", ds, "ID_TIPO_CODBAR");
    // The id is drawn from a sequence in Novo, so the user can neither type it nor tab into it.
    E_Codigo->ReadOnly = true;
    E_Codigo->TabStop = false;
    E_Descricao = dbControl<TDBEdit>(this, "E_Descricao", ds, "DESCRICAO");
    CB_Padrao = dbControl<TDBCheckBox>(this, "CB_Padrao", ds, "CODIGO_BARRA_PADRAO");
    CB_Padrao->Caption = "Padrão";
    // These two values match the 0 that Novo writes and the 1 that ExisteTipoCodBarPadrao tests
    // for.
    CB_Padrao->ValueChecked = "1";
    CB_Padrao->ValueUnchecked = "0";

    // Reads the view for the sake of DESCRICAO_TIPO, the grid's group heading. Sorting by TIPO
    // first keeps the rows of each group together.
    Q_ConfigBoleto->SQL().Add(
        "SELECT /*PRG# 3467*/ SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM,"
        " NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO, DESCRICAO_TIPO FROM ZORVA_FIN.V_CONFIG_BOLETO"
        " WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR ORDER BY TIPO, ORDEM");
    // DESCRICAO_TIPO is missing on purpose: it comes from the view and is not among the columns
    // written to the table.
    const std::string cols =
        "SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO, "
        "DESCRICAO, POSICAO, TAMANHO";
    UpdateConfigBoleto->InsertSQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.CONFIG_BOLETO (" + cols +
        ") VALUES (:SEQUENCIAL_CONFIG_BOLETO, :ID_TIPO_CODBAR, :CODIGO_BANCO, :TIPO, :ORDEM,"
        " :NOME_CAMPO, :DESCRICAO, :POSICAO, :TAMANHO)");
    // The key is itself among the columns set, so the row is found by its OLD_ value, the one it
    // had before the edit.
    UpdateConfigBoleto->ModifySQL().Add(
        "UPDATE /*PRG# 3467*/ ZORVA_FIN.CONFIG_BOLETO SET SEQUENCIAL_CONFIG_BOLETO ="
        " :SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR = :ID_TIPO_CODBAR, CODIGO_BANCO ="
        " :CODIGO_BANCO, TIPO = :TIPO, ORDEM = :ORDEM, NOME_CAMPO = :NOME_CAMPO, DESCRICAO ="
        " :DESCRICAO, POSICAO = :POSICAO, TAMANHO = :TAMANHO"
        " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    UpdateConfigBoleto->DeleteSQL().Add(
        "DELETE /*PRG# 3467*/ FROM ZORVA_FIN.CONFIG_BOLETO"
        " WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO");
    // Rows are read from a view but written to the table, so changes are cached and go out through
    // the three statements above.
    Q_ConfigBoleto->SetCachedUpdates(true);
    Q_ConfigBoleto->SetUpdateObject(UpdateConfigBoleto.get());
    DS_ConfigBoleto->SetDataSet(Q_ConfigBoleto.get());
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->ReadOnly = true;
    DBGrid1->SetDataSource(DS_ConfigBoleto.get());
    // Hidden as a column because its text already heads the groups.
    DBGrid1->AddColumn("DESCRICAO_TIPO", "Tipo")->Visible = false;
    DBGrid1->GroupField = "DESCRICAO_TIPO";
    DBGrid1->AddColumn("ORDEM", "Ordem");
    DBGrid1->AddColumn("DESCRICAO", "Descrição Campo");
    DBGrid1->AddColumn("NOME_CAMPO", "Campo");
    DBGrid1->AddColumn("POSICAO", "Posição");
    DBGrid1->AddColumn("TAMANHO", "Tamanho");
    B_Adiciona = make<TButton>(this, this, "B_Adiciona", "Adiciona");
    B_Modifica = make<TButton>(this, this, "B_Modifica", "Modifica");
    B_Exclui = make<TButton>(this, this, "B_Exclui", "Exclui");
    B_Adiciona->OnClick = [this](TObject*) { CampoClick('N'); };
    B_Modifica->OnClick = [this](TObject*) { CampoClick('A'); };
    B_Exclui->OnClick = [this](TObject*) { CampoClick('E'); };
    FirstTabField = E_Descricao;
}

// Members are destroyed before the base class, so without this the controls would still point at a
// data source that is already gone.
TF_TipoCodBar::~TF_TipoCodBar() {
    DBGrid1->SetDataSource(nullptr);
    E_Codigo->SetDataSource(nullptr);
    E_Descricao->SetDataSource(nullptr);
    CB_Padrao->SetDataSource(nullptr);
}

// The row form must be created with this form as owner: its constructor finds DS_ConfigBoleto
// through the owner. Its MainTable is the very query behind the grid, so it edits the row selected
// there.
void TF_TipoCodBar::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    F_Config_Boleto = CreateForm<TF_Config_Boleto>(this);
    F_Config_Boleto->MainTable = Q_ConfigBoleto.get();
}

// Closes first, so that the query runs again with the current type's id. Without a MainTable it
// asks for id 0.
void TF_TipoCodBar::AbreLayout() {
    Q_ConfigBoleto->Close();
    Q_ConfigBoleto->ParamByName("ID_TIPO_CODBAR")
        .SetAsLargeInt(MainTable ? MainTable->FieldByName("ID_TIPO_CODBAR").AsLargeInt() : 0);
    Q_ConfigBoleto->Open();
}

void TF_TipoCodBar::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    AbreLayout();
    if (!Q_ConfigBoleto->IsEmpty()) DBGrid1->FullExpand();
}

// The base call comes first because the fields need the new row to exist. The default mark starts
// at 0, so a new type passes the single-default check until the user ticks it.
void TF_TipoCodBar::Novo() {
    TF_DetailGrid2::Novo();
    TQuery& t = *MainTable;
    t.FieldByName("ID_TIPO_CODBAR").SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_TIPO_CODBAR"));
    t.FieldByName("CODIGO_BANCO").SetAsLargeInt(CodigoBancoAberto());
    t.FieldByName("CODIGO_BARRA_PADRAO").SetAsInteger(0);
}

// Allows one default type per bank. A row not marked as default passes at once; a marked one
// passes if no other type of its bank is marked. With type 5 already the default of bank 341,
// marking type 7 answers false after a message, while saving type 5 again passes, as the query
// leaves out the row's own id.
bool TF_TipoCodBar::ExisteTipoCodBarPadrao() {
    TQuery& t = *MainTable;
    if (t.FieldByName("CODIGO_BARRA_PADRAO").AsInteger() != 1) return true;
    TQuery q;
    q.SQL().Add(
        "SELECT 1 FROM ZORVA_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :CODIGO_BANCO"
        " AND ID_TIPO_CODBAR <> :ID_TIPO_CODBAR AND CODIGO_BARRA_PADRAO = 1");
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(t.FieldByName("CODIGO_BANCO").AsLargeInt());
    q.ParamByName("ID_TIPO_CODBAR").SetAsLargeInt(t.FieldByName("ID_TIPO_CODBAR").AsLargeInt());
    q.Open();
    if (!q.IsEmpty()) {
        Application->MessageBox(
            "Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco.",
            ".:: Informação ::.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    t.FieldByName("CODIGO_BARRA_PADRAO").SetAsInteger(1);
    return true;
}

// A refused default mark throws before gravaRegistro, so nothing is posted. As CampoClick also
// saves through here, the throw keeps its row dialog from opening as well.
void TF_TipoCodBar::Grava() {
    ExecutaOnExit();
    if (editando(MainTable) && !ExisteTipoCodBarPadrao()) throw EAbort();
    gravaRegistro();
}

// 'N' adds a row, 'E' deletes the current one, and other values change the current one. Deleting
// or changing does nothing when the layout is empty.
void TF_TipoCodBar::CampoClick(char operacao) {
    TQuery& t = *MainTable;
    if (operacao == 'E') {
        if (Q_ConfigBoleto->IsEmpty()) return;
        F_Config_Boleto->ExcluiRegistro(*Q_ConfigBoleto);
        if (t.State() == dsBrowse) t.Edit();
        return;
    }
    // The type is posted first, because the new layout rows refer to its id; it is then put back
    // into edit.
    if (editando(&t)) Grava();
    if (t.State() == dsBrowse) t.Edit();
    // The current row's key is kept now because reopening the query below loses the position.
    const Variant atual = Q_ConfigBoleto->Active() && !Q_ConfigBoleto->IsEmpty()
                              ? Q_ConfigBoleto->FieldByName("SEQUENCIAL_CONFIG_BOLETO").Value()
                              : Null();
    if (!Q_ConfigBoleto->Active()) AbreLayout();
    if (operacao == 'N')
        F_Config_Boleto->NovoRegistro(*Q_ConfigBoleto);
    else if (!Q_ConfigBoleto->IsEmpty())
        F_Config_Boleto->AlteraRegistro(*Q_ConfigBoleto);
    // Runs the query again so that a changed TIPO or ORDEM shows in its sorted place. The cursor
    // then returns to the row that was current before, which after an addition is the earlier row
    // and not the new one.
    AbreLayout();
    if (!VarIsNull(atual)) {
        try {
            Q_ConfigBoleto->Locate("SEQUENCIAL_CONFIG_BOLETO", atual);
        } catch (const Exception&) {
            // the remembered row may be gone
        }
    }
}

// ------------------------------------------------------------------------------------------------

TF_Config_Boleto::TF_Config_Boleto(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Config_Boleto");
    Caption = "Detalhes Pagamento Eletrônico";
    auto* tipo = dynamic_cast<TF_TipoCodBar*>(AOwner);
    // Under another kind of owner there is no layout to bind to, and the controls get a null
    // source.
    TDataSource* ds = tipo ? tipo->DS_ConfigBoleto.get() : nullptr;
    E_Ordem = dbControl<TDBEdit>(this, "E_Ordem", ds, "ORDEM");
    E_Campo = dbControl<TDBEdit>(this, "E_Campo", ds, "NOME_CAMPO");
    B_PesquisaCampo = make<TSpeedButton>(this, this, "B_PesquisaCampo");
    B_PesquisaCampo->Hint = "Pesquisa Proprietário";
    E_Descricao = dbControl<TDBEdit>(this, "E_Descricao", ds, "DESCRICAO");
    E_Posicao = dbControl<TDBEdit>(this, "E_Posicao", ds, "POSICAO");
    E_Tamanho = dbControl<TDBEdit>(this, "E_Tamanho", ds, "TAMANHO");
    RG_Tipo = dbControl<TDBRadioGroup>(this, "RG_Tipo", ds, "TIPO");
    RG_Tipo->Caption = " Tipo ";
    RG_Tipo->Items = {"Código Barra", "Linha Digitável"};
    // Paired with Items by position: "Código Barra" stores 0 and "Linha Digitável" stores 1.
    RG_Tipo->Values = {"0", "1"};
    E_Campo->OnExit = [this](TObject* s) { E_CampoExit(s); };
    // F3 in the field does the same as a click on the search button.
    E_Campo->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        if (k == VK_F3) B_PesquisaCampo->Click();
    };
    B_PesquisaCampo->OnClick = [this](TObject* s) { B_PesquisaCampoClick(s); };
    FirstTabField = E_Campo;
}

TF_Config_Boleto::~TF_Config_Boleto() {
    // Finds the edits by type, so one added later is covered too. The radio group is not a TDBEdit
    // and needs its own line.
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* e = dynamic_cast<TDBEdit*>(Components(i))) e->SetDataSource(nullptr);
    }
    RG_Tipo->SetDataSource(nullptr);
}

void TF_Config_Boleto::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    // Focusing a control that cannot take the focus is an error in this kind of form library,
    // hence the test.
    if (E_Campo->CanFocus()) E_Campo->SetFocus();
}

// Ties the row to the type shown in the owner form and proposes the next free ORDEM. With bar-code
// rows numbered 1, 2 and 3 the query gives 4; with none, NVL turns the null maximum into 0 and the
// result is 1. The TIPO = 0 in the query has to match the TIPO set just above it.
void TF_Config_Boleto::Novo() {
    TF_DetailGrid2::Novo();
    TQuery& t = *MainTable;
    auto* tipo = dynamic_cast<TF_TipoCodBar*>(Owner());
    const std::int64_t idTipo =
        tipo && tipo->MainTable ? tipo->MainTable->FieldByName("ID_TIPO_CODBAR").AsLargeInt() : 0;
    t.FieldByName("SEQUENCIAL_CONFIG_BOLETO")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_CONFIG_BOLETO"));
    t.FieldByName("ID_TIPO_CODBAR").SetAsLargeInt(idTipo);
    t.FieldByName("TIPO").SetAsInteger(0);
    TQuery q;
    q.SQL().Add(
        "SELECT NVL(MAX(ORDEM), 0) + 1 FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID"
        " AND TIPO = 0");
    q.ParamByName("ID").SetAsLargeInt(idTipo);
    q.Open();
    t.FieldByName("ORDEM").SetAsInteger(q.Fields(0).AsInteger());
}

// A blank name passes, so the user can leave the field and come back. On a new row a valid name
// also becomes the description, but only if that is still blank, so typed text is kept.
void TF_Config_Boleto::E_CampoExit(TObject*) {
    TQuery& t = *MainTable;
    const std::string nome = E_Campo->Text();
    if (nome.empty()) return;
    if (!CampoModalidadeValido(nome)) campoInvalido();
    if (t.State() == dsInsert && t.FieldByName("DESCRICAO").AsString().empty())
        t.FieldByName("DESCRICAO").SetAsString(nome);
}

// Checks the name again because it may have come from the search dialog or been left blank, cases
// that the exit handler does not stop.
void TF_Config_Boleto::Grava() {
    ExecutaOnExit();
    if (editando(MainTable) &&
        !CampoModalidadeValido(MainTable->FieldByName("NOME_CAMPO").AsString()))
        campoInvalido();
    gravaRegistro();
}

void TF_Config_Boleto::B_PesquisaCampoClick(TObject*) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT COLUMN_NAME \"Nome do Campo\" FROM ALL_TAB_COLUMNS WHERE OWNER = 'ZORVA_FIN'"
        " AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE' ORDER BY COLUMN_ID");
    // The result is the first column, the name itself. Word search is off because this SQL has no
    // :WordSearch parameter.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const Variant v = F_PesquisaGlobal->Open();
    // No choice was made, so the field and the state of the row stay as they are.
    if (VarIsNull(v)) return;
    TQuery& t = *MainTable;
    if (t.State() == dsBrowse) t.Edit();
    t.FieldByName("NOME_CAMPO").SetValue(v);
}

// ------------------------------------------------------------------------------------------------

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Copia_Config_Boleto");
    Caption = "Copiar Configuração do Boleto de um Banco para Outro";
    L_BancoOrigem = make<TLabel>(this, this, "L_BancoOrigem");
    L_TipoCodBar = make<TLabel>(this, this, "L_TipoCodBar");
    E_BancoDestino = make<TEdit>(this, this, "E_BancoDestino");
    E_BancoDestino->TabStop = true;
    B_PesquisaBanco = make<TSpeedButton>(this, this, "B_PesquisaBanco");
    L_NomeBancoDestino = make<TLabel>(this, this, "L_NomeBancoDestino");
    E_BancoDestino->OnExit = [this](TObject* s) { E_BancoDestinoExit(s); };
    E_BancoDestino->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        if (k == VK_F3) B_PesquisaBanco->Click();
    };
    B_PesquisaBanco->OnClick = [this](TObject* s) { B_PesquisaBancoClick(s); };
}

TF_Copia_Config_Boleto::~TF_Copia_Config_Boleto() = default;

// Shows the name of the typed bank: " 341 " is trimmed and looked up as 341. Blank or non-numeric
// text becomes 0, which skips the lookup and clears the label.
void TF_Copia_Config_Boleto::E_BancoDestinoExit(TObject*) {
    const int destino = StrToIntDef(Trim(E_BancoDestino->Text()), 0);
    const Variant nome =
        destino == 0 ? Null()
                     : BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(destino), "");
    L_NomeBancoDestino->Caption = VarIsNull(nome) ? "" : nome.AsString();
}

void TF_Copia_Config_Boleto::B_PesquisaBancoClick(TObject*) {
    F_PesquisaGlobal->Query->SQL().Clear();
    F_PesquisaGlobal->Query->SQL().Add(
        "SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO"
        " WHERE UPPER(NOME) LIKE :WordSearch ORDER BY NOME");
    // Takes the second column, the bank code, although the list is searched and sorted by name.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const Variant v = F_PesquisaGlobal->Open();
    if (VarIsNull(v)) return;
    E_BancoDestino->SetText(v.AsString());
    // Text set from code does not pass through the field's exit event, so the handler is called by
    // hand to refresh the bank name.
    E_BancoDestinoExit(E_BancoDestino);
}

void TF_Copia_Config_Boleto::B_OKClick(TObject* Sender) {
    // The destructor runs the base OK handling on each way out, the error returns included. Being
    // declared first, this object is destroyed last, after the commit or rollback and after the
    // query below is gone.
    struct Fecha {
        TF_Copia_Config_Boleto* w;
        TObject* s;
        ~Fecha() { w->TFilter::B_OKClick(s); }
    } fecha{this, Sender};
    // The typed text is kept so that the message can quote it; the number alone would show 0 for
    // anything that does not parse.
    const std::string typed = Trim(E_BancoDestino->Text());
    const int destino = StrToIntDef(typed, 0);
    const Variant existe =
        BuscaCampo("ZORVA_FIN.BANCO", "CODIGO_BANCO", "CODIGO_BANCO", Variant(destino), "");
    if (VarIsNull(existe)) {
        Application->MessageBox("Banco Destino informado (" + typed + ") não encontrado !\n" +
                                    "Informe um Banco válido!",
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        return;
    }
    TQuery conexao;
    TDatabase& db = conexao.Database();
    const bool propria = !db.InTransaction();
    if (propria) db.StartTransaction();
    try {
        CopiaTipoCodBar(TipoOrigem, destino);
    } catch (const Exception& e) {
        // The rollback comes before the message box, so no locks are held while the user reads.
        // The test covers an error that has already ended the transaction.
        if (db.InTransaction()) db.Rollback();
        Application->MessageBox("Problemas ao Copiar Tipo. Processo Cancelado!\n\n" + e.Message(),
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        return;
    }
    if (db.InTransaction()) db.Commit();
}

}  // namespace zv
