// The cost apportionment of a payable title: the record window of one row, and the detail
// window's rights check, row checks, generation from the purchase invoice or a table and the
// final check that the rows add up to the title's value.

#include "payables/titulo_pagar_detalhe_custo.h"

#include <exception>

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {

using form_parts::make;

Currency numero(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v) ? Currency() : v.AsCurrency();
}

Variant primeiro(const std::string& sql, const TValoresParametros& p) {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(q, sql, p));
    return q->IsEmpty() ? Null() : q->Fields(0).Value();
}

bool existe(const std::string& sql, const TValoresParametros& p) {
    return !VarIsNull(primeiro(sql, p));
}

[[noreturn]] void recusa(const std::string& mensagem, TMsgDlgType tipo = mtWarning) {
    MessageDlg(mensagem, tipo, {mbOK});
    Abort();
}

bool mudou(const TField& f) {
    return VarToStr(f.Value()) != VarToStr(f.OldValue()) ||
           VarIsNull(f.Value()) != VarIsNull(f.OldValue());
}

// The account of a commitment in the title's company (or a company it is a branch of).
struct ContaEmpenho {
    bool existe = false;
    int possuiCentroCusto = 0;
    int objetos = 0;
    Variant objetoUnico = Null();
    Variant descricaoObjeto = Null();
    Variant codigoConta = Null();
    std::string conta;
    std::string descricao;
};

ContaEmpenho contaDoEmpenho(const Variant& empenho, const Variant& empresa) {
    TQuery* q = nullptr;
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
    if (q->IsEmpty()) return c;
    c.existe = true;
    c.possuiCentroCusto = q->Fields(0).AsInteger();
    c.objetos = q->Fields(1).AsInteger();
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

// Cost object 0 stands for "none" and is open to every user.
const char* const kObjetoDoUsuario =
    "(X.CODIGO_OBJETO_CUSTO = 0 OR EXISTS (SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OF\n"
    "   WHERE OF.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND UPPER(OF.USERNAME) = "
    "UPPER(USER)))";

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

bool objetoDoEmpenho(const Variant& objeto, const Variant& empenho, const Variant& empresa) {
    return existe(std::string("SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA X\n"
                              " WHERE X.CODIGO_EMPENHO = :E AND X.CODIGO_EMPRESA = :EMP\n"
                              "   AND X.CODIGO_OBJETO_CUSTO = :O AND ") +
                      kObjetoDoUsuario,
                  {{"E", empenho}, {"EMP", empresa}, {"O", objeto}});
}

bool objetoDaConta(const Variant& objeto, const Variant& conta, bool doUsuario) {
    std::string sql =
        "SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, ZORVA_GER.OBJETO_CUSTO O\n"
        " WHERE X.CODIGO_CONTA_CONTABIL = :C AND X.CODIGO_OBJETO_CUSTO = :O\n"
        "   AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1";
    if (doUsuario) sql += std::string(" AND ") + kObjetoDoUsuario;
    return existe(sql, {{"C", conta}, {"O", objeto}});
}

bool contaVisivel(const Variant& empenho, const Variant& empresa) {
    ContaEmpenho c = contaDoEmpenho(empenho, empresa);
    return c.existe && empenhoFinanceiro(empenho) &&
           numero(primeiro("SELECT ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:C) FROM DUAL",
                           {{"C", c.codigoConta}})) == 0;
}

}  // namespace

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
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() {
    for (TDBText* t :
         {DBText_Objeto, DBText_Empenho, DBText_Historico, DBText_Distribuido, DBText12})
        t->SetDataSource(nullptr);
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4}) e->SetDataSource(nullptr);
    DBMemo1->SetDataSource(nullptr);
    if (F_Titulo_Pagar_Detalhe_Custo == this) F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Custo::LigaDados(TF_Titulo_Pagar_Detalhe& detalhe) {
    detalhe_ = &detalhe;
    TDataSource* ds = detalhe.DS_Custo_Titulo_Pagar.get();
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
    DBText_Distribuido->SetDataSource(detalhe.DS_Total_Custo.get());
    DBText_Distribuido->SetDataField("VALOR_DISTRIBUIDO");
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    B_Grava->Enabled = true;
    Grava1->Enabled = true;
    plano_contas_unificado =
        static_cast<int>(numero(ValorConfiguracao("plano_contas_unificado")).trunc());
    TQuery& c = *MainTable;
    bool destino = c.FieldByName("ORIGEM").AsString() != "A";
    for (TControl* k : std::initializer_list<TControl*>{DBEdit2, DBEdit3, b_objeto, b_empenho})
        k->Enabled = destino;
    if (c.State() == dsInsert)
        L_Conta_Contabil->Caption.clear();
    else
        DBEdit2Exit(this);
    if (c.State() == dsEdit && plano_contas_unificado == 1)
        verifica_conta_contabil(c.FieldByName("CODIGO_EMPENHO").Value());
    Label_Empenho->Caption = plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho";
    L_Conta_Contabil->Visible = plano_contas_unificado != 1;
    Panelhistorico->Visible =
        numero(primeiro("SELECT VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = "
                        "'p$_visualiza_historico_titulo_pagar'",
                        {})) == 1;
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action != caNone && detalhe_) detalhe_->ReabreTotalCusto();
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(TObject* Sender) {
    if (MainTable->FieldByName("CODIGO_EMPENHO").IsNull()) {
        MessageDlg("Cadastre um empenho válido!", mtInformation, {mbOK});
        if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
        Abort();
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const Variant& codigo_empenho) {
    TQuery& c = *MainTable;
    TQuery& t = detalhe_->titulo();
    ContaEmpenho conta = contaDoEmpenho(codigo_empenho, t.FieldByName("CODIGO_EMPRESA").Value());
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

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(TObject*) {
    if (!DBEdit3->Enabled || Trim(DBEdit3->Text()).empty()) return;
    TQuery& c = *MainTable;
    Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
    Variant empresa = detalhe_->titulo().FieldByName("CODIGO_EMPRESA").Value();
    bool unificado = plano_contas_unificado == 1;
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
    c.FieldByName("DESCRICAO_EMPENHO")
        .SetAsString("(" + Trim(VarToStr(empenho)) + ") " + Trim(descricao));
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(TObject*) {
    TQuery& c = *MainTable;
    Variant objeto = c.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
    Variant empresa = detalhe_->titulo().FieldByName("CODIGO_EMPRESA").Value();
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

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(TObject*) {
    TQuery& c = *MainTable;
    Variant d = BuscaCampo("ZORVA_FIS.HISTORICO", "DESCRICAO", "CODIGO_HISTORICO",
                           c.FieldByName("CODIGO_HISTORICO").Value());
    if (c.State() == dsEdit || c.State() == dsInsert)
        c.FieldByName("DESCRICAO_HISTORICO").SetValue(d);
}

// The detail window's apportionment ----------------------------------------------------------

namespace {

const char* const kPalavraAcao[] = {"adicionar", "alterar", "excluir"};

// Whether the user may change the apportionment of this title at all; the message of the refusal.
bool direitoRateio(TQuery& t, int acao, std::string& recusa) {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(
        AbreConsulta(q,
                     "SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO\n"
                     "  FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = USER",
                     {}));
    const std::string palavra = kPalavraAcao[acao < 0 || acao > 2 ? 0 : acao];
    if (q->IsEmpty() || numero(q->Fields(0).Value()) == 0) {
        recusa = "Usuário não possui permissão para " + palavra + " a Distribuição Financeira !";
        return false;
    }
    if (numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) != 1) return true;
    std::string sit = t.FieldByName("SITUACAO_APROVACAO").AsString();
    if (sit != "A" && sit != "V") return true;
    if (t.FieldByName("ORIGEM").AsString() != "P" && numero(q->Fields(1).Value()) == 0 &&
        !q->Fields(1).IsNull()) {
        recusa = "Usuário não possui permissão para " + palavra +
                 " a Distribuição Financeira de Títulos Aprovados ou Vistados !";
        return false;
    }
    return true;
}

}  // namespace

bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int acao) {
    std::string mensagem;
    if (!direitoRateio(titulo(), acao, mensagem)) recusa(mensagem, mtInformation);
    return true;
}

bool TF_Titulo_Pagar_Detalhe::RateioMantidoPelaNota() {
    TQuery& t = titulo();
    if (t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull() ||
        t.FieldByName("ORIGEM").AsString() != "M")
        return false;
    Variant desde = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (VarIsNull(desde) || VarIsEmpty(desde)) return false;
    return existe(
        "SELECT 1 FROM ZORVA_MAT.NOTA_ENTRADA\n"
        " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND ORIGEM = 'M'\n"
        "   AND DATA_ENTRADA IS NOT NULL AND TRUNC(DATA_ENTRADA) >= TRUNC(:DESDE)",
        {{"NOTA", t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()}, {"DESDE", desde}});
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(TDataSet& d) {
    d.FieldByName("ID_CUSTO_TITULO_PAGAR")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR"));
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    ReabreTotalCusto();
    if (!Q_Total_Custo->IsEmpty())
        d.FieldByName("VALOR").SetValue(Q_Total_Custo->FieldByName("A_DISTRIBUIR").Value());
    else
        d.FieldByName("VALOR").SetValue(titulo().FieldByName("VALOR").Value());
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(TDataSet& d) {
    TQuery& t = titulo();
    const Variant empenho = d.FieldByName("CODIGO_EMPENHO").Value();
    const Variant objeto = d.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    const Variant empresa = t.FieldByName("CODIGO_EMPRESA").Value();
    const bool temObjeto = !VarIsNull(objeto) && !VarIsEmpty(objeto);
    const bool unificado = plano_contas_unificado == 1;
    const bool metodoC = VarToStr(ValorConfiguracao("calculo_faturamento")) == "METODO_C";
    ContaEmpenho conta = unificado ? contaDoEmpenho(empenho, empresa) : ContaEmpenho{};

    if (!metodoC) {
        if (!unificado && !empenhoDoUsuario(empenho, empresa))
            recusa("Empenho Inexistente ou não permitido para o usuário!");
        if (unificado && conta.objetos > 1 &&
            !existe(
                std::string("SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, "
                            "ZORVA_GER.OBJETO_CUSTO O WHERE X.CODIGO_CONTA_CONTABIL = :C AND "
                            "O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1 AND ") +
                    kObjetoDoUsuario,
                {{"C", conta.codigoConta}}))
            recusa("Conta Contábil Inexistente ou não permitida para o usuário!");
        if (temObjeto && !unificado && !objetoDoEmpenho(objeto, empenho, empresa))
            recusa("Objeto Custo Inexistente ou não permitido para o usuário!");
        if (temObjeto && unificado && conta.objetos > 1 &&
            !objetoDaConta(objeto, conta.codigoConta, true))
            recusa(
                "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado "
                "para a conta, verifique no Plano de Contas Unificado, aba Objeto Custo!");
    }
    if (!unificado) {
        bool ligado = existe(
            "SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA WHERE CODIGO_EMPENHO = :E AND CODIGO_EMPRESA = "
            ":EMP AND CODIGO_OBJETO_CUSTO = :O",
            {{"E", empenho}, {"EMP", empresa}, {"O", temObjeto ? objeto : Variant(0)}});
        if (!ligado || !empenhoFinanceiro(empenho))
            recusa("Empenho não cadastrado ou não permitido para o objeto de custo!");
    } else if (temObjeto && conta.objetos > 1 && !objetoDaConta(objeto, conta.codigoConta, false)) {
        recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!");
    }
    if (!existe("SELECT 1 FROM ZORVA_GER.EMPENHO E, ZORVA_GER.GRUPO_EMPENHO G WHERE "
                "E.CODIGO_EMPENHO = :E AND G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO AND G.TIPO IN "
                "('D', 'I')",
                {{"E", empenho}}))
        recusa(
            "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
            "Operacionais' !",
            mtError);

    // The least term from issue to due date: the local company's, or the commitment's own.
    {
        TQuery* q = nullptr;
        std::unique_ptr<TQuery> dono(
            AbreConsulta(q,
                         "SELECT DIAS_MINIMO_VENCIMENTO, TRUNC(:VENCIMENTO) - TRUNC(:EMISSAO)\n"
                         "  FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :LOCAL",
                         {{"VENCIMENTO", t.FieldByName("DATA_VENCIMENTO").Value()},
                          {"EMISSAO", t.FieldByName("DATA_EMISSAO").Value()},
                          {"LOCAL", t.FieldByName("CODIGO_EMPRESA_LOCAL").Value()}}));
        Currency minimo = q->IsEmpty() ? Currency() : numero(q->Fields(0).Value());
        Currency dias = q->IsEmpty() ? Currency() : numero(q->Fields(1).Value());
        if (!t.FieldByName("DATA_BAIXA").IsNull()) minimo = 0;
        Currency proprio = numero(primeiro(
            "SELECT NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1)\n"
            "  FROM ZORVA_FIN.PARAMETROS_EMPENHO PE, ZORVA_FIN.TITULO_PAGAR T\n"
            " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ AND PE.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
            "   AND PE.CODIGO_EMPENHO = :E",
            {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}, {"E", empenho}}));
        if (proprio >= 0) minimo = proprio;
        if (minimo > 0 && dias < minimo &&
            VerificaLiberacaoVencimento(numero(t.FieldByName("CODIGO_EMPRESA").Value()).trunc(),
                                        numero(t.FieldByName("CODIGO_FORNECEDOR").Value()).trunc(),
                                        t.FieldByName("NUMERO_TITULO").AsString(),
                                        UpperCase(Trim(UsuarioAtual())),
                                        t.FieldByName("DATA_VENCIMENTO").AsDateTime()) == 0)
            recusa("O prazo de vencimento deve ser maior que " + CurrToStr(minimo) + " dias!",
                   mtInformation);
    }

    if (unificado) {
        if (conta.objetos >= 1 && temObjeto && !objetoDaConta(objeto, conta.codigoConta, false))
            recusa(
                "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
                "Rateio! ",
                mtError);
        if (conta.possuiCentroCusto == 0 && temObjeto) {
            d.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
            d.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
        }
        if (!contaVisivel(empenho, empresa))
            recusa(
                "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                "configurá-la no cadastro de Plano de Contas! ",
                mtError);
    }
    if (RateioMantidoPelaNota() &&
        (d.State() == dsInsert || mudou(d.FieldByName("CODIGO_EMPENHO")) ||
         mudou(d.FieldByName("CODIGO_OBJETO_CUSTO"))))
        recusa(
            "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos "
            "originados de Notas de Entrada, é necessário ajustar a Distribuição Financeira da "
            "Nota!",
            mtError);
    d.FieldByName("ID_HISTORICO")
        .SetValue(BuscaCampo("ZORVA_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO",
                             d.FieldByName("CODIGO_HISTORICO").Value()));
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(TDataSet&) {
    if (RateioMantidoPelaNota())
        recusa(
            "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos "
            "originados de Notas de Entrada, é necessário ajustar a Distribuição Financeira da "
            "Nota!",
            mtError);
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick(TObject*) {
    VerificaPermissaoDistribuicao(0);
    TQuery& t = titulo();
    if (editando() || mudou(t.FieldByName("VALOR"))) {
        Gravar(t);
        if (t.State() != dsEdit) t.Edit();
        custo_->NovoRegistro(*Q_Custo_Titulo_Pagar);
    }
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
    desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(TObject*) {
    VerificaPermissaoDistribuicao(1);
    if (!b_modifica->Enabled || Q_Custo_Titulo_Pagar->IsEmpty()) return;
    TQuery& t = titulo();
    if (t.State() == dsInsert || mudou(t.FieldByName("VALOR"))) Gravar(t);
    custo_->AlteraRegistro(*Q_Custo_Titulo_Pagar);
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick(TObject*) {
    VerificaPermissaoDistribuicao(2);
    if (Q_Custo_Titulo_Pagar->IsEmpty()) return;
    custo_->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
    ReabreTotalCusto();
    if (!Q_Total_Custo->IsEmpty()) {
        TField& falta = Q_Total_Custo->FieldByName("A_DISTRIBUIR");
        if (falta.AsCurrency() > Currency())
            MessageDlg("Atenção! Faltam " + falta.AsString() +
                           " a serem distribuídos na apuração dos custos!!!",
                       mtWarning, {mbOK});
    } else {
        MessageDlg("Atenção! Faltam " + titulo().FieldByName("Valor").AsString() +
                       " a serem distribuídos na apuração dos custos!!!",
                   mtWarning, {mbOK});
    }
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
    if (ActiveControl() == DBEdit7 && dbMultaPerc->CanFocus()) dbMultaPerc->SetFocus();
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    TQuery& t = titulo();
    // Only a title opened for editing is stored and apportioned here.
    if (!AtivaOuDesativa || t.State() != dsEdit) return;
    if (t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull()) return;
    bool semLinhas = !existe(
        "SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}});
    if (!semLinhas && !mudou(t.FieldByName("VALOR"))) return;
    Variant desde = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (VarIsNull(desde) || VarIsEmpty(desde) || t.FieldByName("DATA_EMISSAO").IsNull() ||
        desde.AsDateTime().datePart() > t.FieldByName("DATA_EMISSAO").AsDateTime().datePart())
        return;
    std::string erro;
    emTransacao([&] {
        Gravar(t);
        try {
            TQuery b("Data_Base");
            b.SQL().SetText(
                "BEGIN\n"
                "  "
                "ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,"
                ":SEQUENCIAL_TITULO_PAGAR,:DATA_VENCIMENTO); \n"
                "END; ");
            b.ParamByName("SEQUENCIAL_NOTA_ENTRADA")
                .SetValue(t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
            b.ParamByName("SEQUENCIAL_TITULO_PAGAR")
                .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
            b.ParamByName("DATA_VENCIMENTO").SetValue(t.FieldByName("DATA_VENCIMENTO").Value());
            b.ExecSQL();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            erro = e.Message();
        }
    });
    if (!erro.empty())
        MessageDlg("Erro ao atualizar a Distribuição Financeira. (" + erro + ")", mtError, {mbOK});
    reabreCusto();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(TObject*) {
    TQuery& t = titulo();
    bool salvar = t.State() == dsInsert || mudou(t.FieldByName("VALOR")) ||
                  (t.State() == dsEdit && t.FieldByName("DATA_BAIXA").IsNull());
    auto salva = [&] {
        if (!salvar) return;
        Grava();
        if (t.State() != dsEdit) t.Edit();
    };
    if (Trim(Edit2->Text()).empty()) {
        salva();
        return;
    }
    if (MessageDlg(
            "Deseja incluir a Distribuição Financeira com base na Tabela " + Label44->Caption + "?",
            mtConfirmation, {mbYes, mbNo}) != mrYes) {
        salva();
        return;
    }
    std::int64_t tabela = 0;
    if (!TryStrToInt64(Trim(Edit2->Text()), tabela))
        recusa("Tabela de rateio inválida: \"" + Edit2->Text() + "\"", mtError);
    std::exception_ptr falha;
    emTransacao([&] {
        salva();
        try {
            TQuery b("Data_Base");
            b.SQL().SetText(
                " begin     \n"
                "   "
                "zorva_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio,"
                " :p_sequencial_titulo_pagar); \n"
                " end;      ");
            b.ParamByName("p_id_tabela_rateio").SetAsLargeInt(tabela);
            b.ParamByName("p_sequencial_titulo_pagar")
                .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
            b.ExecSQL();
        } catch (...) {
            falha = std::current_exception();
        }
    });
    reabreCusto();
    if (falha) std::rethrow_exception(falha);
}

void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
    if (!AtivaOuDesativa || !MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    TQuery& t = titulo();
    Currency valor =
        t.FieldByName("VALOR").IsNull() ? Currency() : t.FieldByName("VALOR").AsCurrency();
    if (valor == Currency()) return;
    if (numero(BuscaCampo("ZORVA_FIN.ESPECIE_TITULO", "obrigatorio_rateio_custo_pagar",
                          "Codigo_Especie", t.FieldByName("Codigo_Especie").Value())) != 1)
        return;
    Currency soma(
        numero(primeiro("SELECT NVL(SUM(VALOR), 0) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
                        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}})));
    if (RateioConfere(valor, soma)) return;
    const std::string texto = "O total do rateio custo ( " + FormatCurr("##,###,###,##0.00", soma) +
                              " ) não confere com o \r\nvalor do título ( " +
                              FormatCurr("##,###,###,##0.00", valor) + " ) !";
    std::string semDireito;
    if (!direitoRateio(t, 1, semDireito)) {
        // Who may not correct the apportionment is told, and may still leave.
        MessageDlg(texto, mtWarning, {mbOK});
        return;
    }
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
    MessageDlg(texto, mtError, {mbOK});
    Abort();
}

}  // namespace zv
