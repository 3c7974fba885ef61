// One cost-apportionment row of a payable title: its record window and the checks of its
// commitment (or account) and cost object, which the detail window's row checks share.

#include "payables/titulo_pagar_detalhe_custo.h"

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_comum.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

// Checks one cost-apportionment row of a payable title while it is edited and fills in the texts
// that go with its codes. The free functions ask the database whether a commitment, account or
// cost object may be used, and the window's exit handlers combine them according to
// plano_contas_unificado. LigaDados must run before FormShow, because the checks read the title's
// company through lig_, and FormShow loads plano_contas_unificado before the handlers use it. A
// failed check shows a message and calls Abort, so the steps after it do not run.
// verifica_conta_contabil also decides whether the cost object can be typed at all.
TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

using form_parts::make;
using namespace pagar;

// Finds the account whose CONTA equals the commitment code, in the given company or in a company
// that lists it as a branch. If FILIAL records company 5 as a branch of company 1, a call for
// company 5 also accepts accounts of company 1. When several accounts match, the one with the
// lowest CODIGO_CONTA_CONTABIL is used.
ContaEmpenho contaDoEmpenho(const Variant& empenho, const Variant& empresa) {
    TQuery* q = nullptr;
    // The rows are read through q, while dono keeps the query alive until the function returns;
    // the values are therefore copied into the struct first.
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4046*/ NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,\n"
        "       (SELECT COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
        "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,\n"
        "       (SELECT MIN(X.CODIGO_OBJETO_CUSTO) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
        "         WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) CODIGO_OBJETO_CUSTO,\n"
        "       C.CODIGO_CONTA_CONTABIL, C.CONTA, C.DESCRICAO, E.CODIGO_EMPENHO\n"
        "  FROM ZORVA_FIS.CONTA_CONTABIL C, ZORVA_GER.EMPENHO E\n"
        " WHERE E.CODIGO_EMPENHO = :EMPENHO AND C.CONTA = E.CODIGO_EMPENHO\n"
        "   AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN\n"
        "        (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F\n"
        "          WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
        " ORDER BY C.CODIGO_CONTA_CONTABIL",
        {{"EMPENHO", empenho}, {"EMPRESA", empresa}}));
    ContaEmpenho c;
    // With no matching account the defaults go back: existe is false and possuiCentroCusto is 0,
    // which verifica_conta_contabil treats like an account without cost centre.
    if (q->IsEmpty()) return c;
    c.existe = true;
    c.possuiCentroCusto = q->Fields(0).AsInteger();
    c.objetos = q->Fields(1).AsInteger();
    // The query returns the lowest linked cost object even when there are several, so that value
    // counts only when the number of links is exactly 1. With 3 links objetoUnico stays null and
    // the user has to choose.
    if (c.objetos == 1) {
        c.objetoUnico = q->Fields(2).Value();
        c.descricaoObjeto =
            BuscaCampo("ZORVA_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", c.objetoUnico);
    }
    c.codigoConta = q->Fields(3).Value();
    c.conta = q->Fields(4).AsString();
    c.descricao = q->Fields(5).AsString();
    return c;
}

// This fragment is appended after an AND, so it keeps its outer parentheses around the OR, and the
// host query must give the alias X to a table that has CODIGO_OBJETO_CUSTO. USER is the Oracle
// session user, compared without regard to case.
const char* const kObjetoDoUsuario =
    "(X.CODIGO_OBJETO_CUSTO = 0 OR EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OF\n"
    "   WHERE OF.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND UPPER(OF.USERNAME) = "
    "UPPER(USER)))";

// Passes when at least one EMPENHO_CONTA row of the commitment has a cost object open to the user;
// one row with cost object 0 is enough. The company must match exactly here, without the widening
// to parent companies that contaDoEmpenho does.
bool empenhoDoUsuario(const Variant& empenho, const Variant& empresa) {
    return existe(std::string("SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA X\n"
                              " WHERE X.CODIGO_EMPENHO = :E AND X.CODIGO_EMPRESA = :EMP AND ") +
                      kObjetoDoUsuario,
                  {{"E", empenho}, {"EMP", empresa}});
}

bool empenhoFinanceiro(const Variant& empenho) {
    return existe(
        "SELECT 1 FROM ZORVA_GER.EMPENHO E, ZORVA_GER.GRUPO_EMPENHO G\n"
        " WHERE E.CODIGO_EMPENHO = :E AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
        "   AND G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I')",
        {{"E", empenho}});
}

// Narrows empenhoDoUsuario to one cost object. A null object matches no row, since SQL equality
// with null is not true. Whether the object is active is not tested here; DBEdit2Exit adds that
// test.
bool objetoDoEmpenho(const Variant& objeto, const Variant& empenho, const Variant& empresa) {
    return existe(std::string("SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA X\n"
                              " WHERE X.CODIGO_EMPENHO = :E AND X.CODIGO_EMPRESA = :EMP\n"
                              "   AND X.CODIGO_OBJETO_CUSTO = :O AND ") +
                      kObjetoDoUsuario,
                  {{"E", empenho}, {"EMP", empresa}, {"O", objeto}});
}

// Requires a link between account and cost object and an active object. The user condition is
// optional, and it can be appended because the link table carries the alias X that
// kObjetoDoUsuario expects.
bool objetoDaConta(const Variant& objeto, const Variant& conta, bool doUsuario) {
    std::string sql =
        "SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZORVA_GER.OBJETO_CUSTO O\n"
        " WHERE X.CODIGO_CONTA_CONTABIL = :C AND X.CODIGO_OBJETO_CUSTO = :O\n"
        "   AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1";
    if (doUsuario) sql += std::string(" AND ") + kObjetoDoUsuario;
    return existe(sql, {{"C", conta}, {"O", objeto}});
}

// The tests run from left to right and stop at the first failure, so POSSUI_FILHOS is not called
// with a null account code when the commitment has no account. An account with children is refused
// because the result must be 0.
bool contaVisivel(const Variant& empenho, const Variant& empresa) {
    ContaEmpenho c = contaDoEmpenho(empenho, empresa);
    return c.existe && empenhoFinanceiro(empenho) &&
           numero(primeiro("SELECT ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:C) FROM DUAL",
                           {{"C", c.codigoConta}})) == 0;
}

// Record window --------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner)
    : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Custo");
    Caption = "Distribuição Financeira";
    auto* p = make<TPanel>(this, this, "Panel_Destino", "Destino");
    p->Align = alClient;
    DBEdit1 = make<TDBEdit>(this, p, "DBEdit1");
    DBEdit2 = make<TDBEdit>(this, p, "DBEdit2");
    b_objeto = make<TSpeedButton>(this, p, "b_objeto");
    DBText_Objeto = make<TDBText>(this, p, "DBText_Objeto");
    Label_Empenho = make<TLabel>(this, p, "Label_Empenho", "Empenho");
    DBEdit3 = make<TDBEdit>(this, p, "DBEdit3");
    b_empenho = make<TSpeedButton>(this, p, "b_empenho");
    DBText_Empenho = make<TDBText>(this, p, "DBText_Empenho");
    L_Conta_Contabil = make<TLabel>(this, p, "L_Conta_Contabil");
    DBMemo1 = make<TDBMemo>(this, p, "DBMemo1");
    DBMemo1->MaxLength = 500;
    Panelhistorico = make<TPanel>(this, p, "Panelhistorico", "Histórico Contábil");
    DBEdit4 = make<TDBEdit>(this, Panelhistorico, "DBEdit4");
    btn_historico = make<TSpeedButton>(this, Panelhistorico, "btn_historico");
    DBText_Historico = make<TDBText>(this, Panelhistorico, "DBText_Historico");
    DBText_Distribuido = make<TDBText>(this, p, "DBText_Distribuido");
    DBText12 = make<TDBText>(this, p, "DBText12");
    for (TWinControl* w :
         std::initializer_list<TWinControl*>{DBEdit1, DBEdit2, DBEdit3, DBMemo1, DBEdit4})
        w->TabStop = true;
    FirstTabField = DBEdit1;
    // The checks hang on leaving a field: DBEdit2 checks the cost object, DBEdit3 the commitment
    // or account, and DBEdit4 looks up the history text.
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() {
    // The data sources are handed in through LigaDados and are not freed here, so the controls are
    // detached before they go away themselves.
    for (TDBText* t :
         {DBText_Objeto, DBText_Empenho, DBText_Historico, DBText_Distribuido, DBText12})
        t->SetDataSource(nullptr);
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4}) e->SetDataSource(nullptr);
    DBMemo1->SetDataSource(nullptr);
    // The global pointer is cleared only if it refers to this instance; destroying another
    // instance must leave it as it is.
    if (F_Titulo_Pagar_Detalhe_Custo == this) F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

// Binds the controls to the row in custo and the distributed total to total. It also stores the
// links that later give the title's query and the refresh of the totals, so the exit handlers
// depend on this call.
void TF_Titulo_Pagar_Detalhe_Custo::LigaDados(TDataSource* custo, TDataSource* total,
                                              TLigacoesTitulo ligacoes) {
    lig_ = std::move(ligacoes);
    TDataSource* ds = custo;
    auto liga = [&](auto* c, const char* campo) {
        c->SetDataSource(ds);
        c->SetDataField(campo);
    };
    liga(DBEdit1, "VALOR");
    liga(DBEdit2, "CODIGO_OBJETO_CUSTO");
    liga(DBText_Objeto, "DESCRICAO_OBJETO_CUSTO");
    liga(DBEdit3, "CODIGO_EMPENHO");
    liga(DBText_Empenho, "DESCRICAO_EMPENHO");
    liga(DBMemo1, "OBSERVACAO");
    liga(DBEdit4, "CODIGO_HISTORICO");
    liga(DBText_Historico, "DESCRICAO_HISTORICO");
    DBText_Distribuido->SetDataSource(total);
    DBText_Distribuido->SetDataField("VALOR_DISTRIBUIDO");
}

// Prepares the window for the current row. The base class goes first, then the chart setting is
// loaded, because the checks called further down branch on it.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    B_Grava->Enabled = true;
    Grava1->Enabled = true;
    plano_contas_unificado =
        static_cast<int>(numero(ValorConfiguracao("plano_contas_unificado")).trunc());
    TQuery& c = *MainTable;
    // Rows with ORIGEM 'A' keep their commitment and cost object locked. verifica_conta_contabil
    // repeats this test before it unlocks the cost object, so the lock survives a later check.
    bool destino = c.FieldByName("ORIGEM").AsString() != "A";
    for (TControl* k : std::initializer_list<TControl*>{DBEdit2, DBEdit3, b_objeto, b_empenho})
        k->Enabled = destino;
    // A new row has no account to show yet. For an existing row the exit handler is called
    // directly to fill the account label; when the field is disabled it takes its display-only
    // branch and shows no warning.
    if (c.State() == dsInsert)
        L_Conta_Contabil->Caption.clear();
    else
        DBEdit2Exit(this);
    // With the unified chart the cost object's lock depends on the account, so it is worked out
    // again for a row opened in edit state.
    if (c.State() == dsEdit && plano_contas_unificado == 1)
        verifica_conta_contabil(c.FieldByName("CODIGO_EMPENHO").Value());
    Label_Empenho->Caption = plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho";
    L_Conta_Contabil->Visible = plano_contas_unificado != 1;
    Panelhistorico->Visible =
        numero(primeiro("SELECT VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = "
                        "'p$_visualiza_historico_titulo_pagar'",
                        {})) == 1;
}

// The totals are reopened only if the window really closes; caNone means the close was refused.
// The callback is optional and is tested before the call.
void TF_Titulo_Pagar_Detalhe_Custo::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action != caNone && lig_.ReabreTotalCusto) lig_.ReabreTotalCusto();
}

// Stops a row without commitment before the base class stores it. The focus goes back to the
// commitment field only if it can take it, since that field is disabled for rows with ORIGEM 'A'.
void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(TObject* Sender) {
    if (MainTable->FieldByName("CODIGO_EMPENHO").IsNull()) {
        MessageDlg("Cadastre um empenho válido!", mtInformation, {mbOK});
        if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
        Abort();
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

// Sets the cost object and its lock from the account. Cost centre 1 with one linked object fills
// that object in and locks the field; 1 with 3 objects leaves the choice to the user; 0, or no
// account found, clears the object and locks the field.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const Variant& codigo_empenho) {
    TQuery& c = *MainTable;
    TQuery& t = lig_.Titulo();
    ContaEmpenho conta = contaDoEmpenho(codigo_empenho, t.FieldByName("CODIGO_EMPRESA").Value());
    // The row must be in edit or insert state before its fields can be written.
    if (c.State() != dsEdit && c.State() != dsInsert) c.Edit();
    if (conta.possuiCentroCusto == 1 && conta.objetos == 1) {
        c.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(conta.objetoUnico);
        c.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(conta.descricaoObjeto);
        DBEdit2->ReadOnly = true;
        b_objeto->Enabled = false;
    } else if (conta.possuiCentroCusto != 0) {
        if (c.FieldByName("ORIGEM").AsString() != "A") {
            DBEdit2->ReadOnly = false;
            b_objeto->Enabled = true;
        }
    } else {
        c.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
        c.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
        DBEdit2->ReadOnly = true;
        b_objeto->Enabled = false;
    }
}

// Checks the commitment or account and then builds its display text. A disabled or empty field is
// passed over; B_GravaClick catches the empty one when the row is saved.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(TObject*) {
    if (!DBEdit3->Enabled || Trim(DBEdit3->Text()).empty()) return;
    TQuery& c = *MainTable;
    Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
    Variant empresa = lig_.Titulo().FieldByName("CODIGO_EMPRESA").Value();
    bool unificado = plano_contas_unificado == 1;
    // This runs before the validity check, so the cost object may already be filled or cleared
    // when the warning appears.
    if (unificado) verifica_conta_contabil(empenho);
    bool ok = unificado ? contaVisivel(empenho, empresa)
                        : empenhoFinanceiro(empenho) && empenhoDoUsuario(empenho, empresa);
    if (!ok) {
        MessageDlg(unificado
                       ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou "
                         "não estar marcada como visível para o módulo financeiro! Verifique o "
                         "cadastro de Conta Contábil!"
                       : "Este empenho pode não estar cadastrado ou então não permitido para o "
                         "usuário, pode não estar ativo ou não ser um empenho financeiro! "
                         "Verifique no cadastro de empenho!",
                   mtWarning, {mbOK});
        Abort();
    }
    std::string descricao =
        VarToStr(BuscaCampo("ZORVA_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", empenho));
    // Code 100 with the description "Aluguel" gives "(100) Aluguel".
    c.FieldByName("DESCRICAO_EMPENHO")
        .SetAsString("(" + Trim(VarToStr(empenho)) + ") " + Trim(descricao));
}

// Checks the cost object against the commitment or, in the unified chart, against the account,
// then fills in its description and the account label.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(TObject*) {
    TQuery& c = *MainTable;
    Variant objeto = c.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
    Variant empresa = lig_.Titulo().FieldByName("CODIGO_EMPRESA").Value();
    auto rotuloConta = [&] {
        Variant conta = primeiro("SELECT ZORVA_FIN.PROCURA_CONTA_EMPENHO(:E, :EMP, :O) FROM DUAL",
                                 {{"E", empenho}, {"EMP", empresa}, {"O", objeto}});
        if (VarIsNull(conta)) {
            L_Conta_Contabil->Caption.clear();
            return;
        }
        Variant descricao = BuscaCampo("ZORVA_FIS.CONTA_CONTABIL", "DESCRICAO", "CONTA", conta);
        L_Conta_Contabil->Caption = VarToStr(conta) + " - " + VarToStr(descricao);
    };
    bool unificado = plano_contas_unificado == 1;
    // A locked field is not checked, because the user cannot correct it. Only the label is
    // refreshed, and it is left blank if the object is missing or does not belong to the
    // commitment for this user.
    if (!DBEdit2->Enabled || DBEdit2->ReadOnly) {
        if (!VarIsNull(objeto) && objetoDoEmpenho(objeto, empenho, empresa))
            rotuloConta();
        else
            L_Conta_Contabil->Caption.clear();
        return;
    }
    if (Trim(DBEdit2->Text()).empty()) return;
    if (unificado) verifica_conta_contabil(empenho);
    bool ok;
    if (unificado) {
        ContaEmpenho conta = contaDoEmpenho(empenho, empresa);
        // With 0 or 1 linked objects the link itself is not tested: an active object open to the
        // user is enough. From 2 links on, the object must be among those linked to the account.
        ok = conta.objetos <= 1
                 ? existe(std::string("SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO X WHERE "
                                      "X.CODIGO_OBJETO_CUSTO = :O AND X.ATIVO = 1 AND ") +
                              kObjetoDoUsuario,
                          {{"O", objeto}})
                 : objetoDaConta(objeto, conta.codigoConta, true);
    } else {
        ok = objetoDoEmpenho(objeto, empenho, empresa) &&
             existe(
                 "SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :O AND "
                 "ATIVO = 1",
                 {{"O", objeto}});
    }
    if (!ok) {
        MessageDlg(unificado
                       ? "Este objeto de custo pode não estar cadastrado ou então não permitido "
                         "para o usuário, pode não estar ativo ou não pertencer a esta conta "
                         "contábil! Verifique no cadastro de Conta Contábil!"
                       : "Este objeto de custo pode não estar cadastrado ou então não permitido "
                         "para o usuário, pode não estar ativo ou não pertencer a este empenho! "
                         "Verifique no cadastro de empenho!",
                   mtWarning, {mbOK});
        Abort();
    }
    c.FieldByName("DESCRICAO_OBJETO_CUSTO")
        .SetValue(BuscaCampo("ZORVA_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", objeto));
    rotuloConta();
}

// Fills in the history description without rejecting the code. The field is written only in edit
// or insert state, so leaving the control while browsing changes nothing.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(TObject*) {
    TQuery& c = *MainTable;
    Variant d = BuscaCampo("ZORVA_FIS.HISTORICO", "DESCRICAO", "CODIGO_HISTORICO",
                           c.FieldByName("CODIGO_HISTORICO").Value());
    if (c.State() == dsEdit || c.State() == dsInsert)
        c.FieldByName("DESCRICAO_HISTORICO").SetValue(d);
}

}  // namespace zv
