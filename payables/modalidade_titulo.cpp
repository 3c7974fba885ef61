/*
 * Keeps the payment-method rows of one payable title: which bank pays, by which form, to which
 * account and for how much. Abre binds the title's key and opens the row query that feeds both the
 * grid and the detail window; the after-open handler then works out what is still uncovered,
 * whether a row may be added and the VALOR_CARTEIRA figure. The button handlers, shared with the
 * popup menu, ask PagamentoQueRetem whether a payment holds the row before changing or deleting
 * it, hand the query to the window, and reopen it afterwards. Posting a row passes through the
 * before-post handler, where the first failing check stops it. The SELECT, INSERT and UPDATE texts
 * are built from one column list, so they stay in step.
 */
#include "payables/modalidade_titulo.h"

#include <algorithm>

#include "core/rotinas.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/db/database.h"
#include "platform/rtl/check_cpf_cgc.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

// The constructor points this at the newest instance; the destructor clears it only if it still
// points at the one being destroyed, so a later instance is not lost.
TModalidadesTitulo* ModalidadesTitulo = nullptr;

namespace {

using form_parts::item;
using form_parts::make;

// Columns whose value the query defaults from the supplier or its entity's account; the query
// gives them ahead of the row's own columns, so the row's field carries the default.
const std::vector<std::string> kDefaultadas = {"CODIGO_BANCO_FORNECEDOR",
                                               "CODIGO_AGENCIA_FORNECEDOR",
                                               "DIGITO_AGENCIA_FORNECEDOR",
                                               "CONTA_CORRENTE_FORNECEDOR",
                                               "DIGITO_CONTA_FORNECEDOR",
                                               "TIPO_PESSOA_FAVORECIDO",
                                               "TIPO_CHAVE",
                                               "CHAVE_PIX"};

// Names the SELECT gets from joins or expressions. They are kept out of colunasModalidade()
// because the INSERT and UPDATE are built from that list and these are not written back.
const std::vector<std::string> kCalculadas = {"BANCO_CREDITO",
                                              "BANCO_MODALIDADE",
                                              "LEIAUTE_PAGFOR",
                                              "CODIGO_PARAMETRO_PAG_INSS",
                                              "DESCRICAO_PARAMETRO_PAG_INSS",
                                              "VALOR_TOTAL_LIQUIDADO",
                                              "VALOR_TOTAL_REJEITADO",
                                              "VALOR_TOTAL_LANCADO",
                                              "LINHA_DIGITAVEL_BLOCO1",
                                              "LINHA_DIGITAVEL_BLOCO2",
                                              "LINHA_DIGITAVEL_BLOCO3",
                                              "LINHA_DIGITAVEL_BLOCO4"};

// Puts together the row query in three parts: the defaulted columns, the remaining stored columns,
// then the calculated ones. A column added to colunasModalidade() arrives here by itself, but a
// new calculated one needs both its expression here and its name in kCalculadas.
std::string sqlConsulta() {
    // Bank and account fields fall back from the row to the supplier and then to the entity's
    // account: a row with no bank and a supplier with '237' gives 237, whatever the account says.
    // The conversions give both sides of each NVL one type. Person type and PIX key stop at the
    // supplier.
    std::string s =
        "SELECT /*PRG #4044*/\n"
        "  NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(TO_NUMBER(F.CODIGO_BANCO), "
        "TO_NUMBER(CCE.CODIGO_BANCO))) CODIGO_BANCO_FORNECEDOR,\n"
        "  NVL(TO_CHAR(M.CODIGO_AGENCIA_FORNECEDOR), NVL(F.CODIGO_AGENCIA, CCE.AGENCIA)) "
        "CODIGO_AGENCIA_FORNECEDOR,\n"
        "  NVL(M.DIGITO_AGENCIA_FORNECEDOR, NVL(F.DIGITO_AGENCIA, CCE.DIGITO_AGENCIA)) "
        "DIGITO_AGENCIA_FORNECEDOR,\n"
        "  NVL(TO_CHAR(M.CONTA_CORRENTE_FORNECEDOR), NVL(F.CONTA_CORRENTE_FORNECEDOR, CCE.CONTA)) "
        "CONTA_CORRENTE_FORNECEDOR,\n"
        "  NVL(M.DIGITO_CONTA_FORNECEDOR, NVL(F.DIGITO_CONTA_CORRENTE, CCE.DIGITO_CONTA)) "
        "DIGITO_CONTA_FORNECEDOR,\n"
        "  NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO,\n"
        "  NVL(M.TIPO_CHAVE, F.TIPO_CHAVE) TIPO_CHAVE,\n"
        "  NVL(M.CHAVE_PIX, F.CHAVE_PIX) CHAVE_PIX";
    // The defaulted columns are already selected above under the same names; taking them again
    // from M would put two columns of one name in the result.
    for (const std::string& c : colunasModalidade())
        if (std::find(kDefaultadas.begin(), kDefaultadas.end(), c) == kDefaultadas.end())
            s += ",\n  M." + c;
    // Return items are reduced to 0/1 flags per row before the sum, so a row of 100 with two 'R'
    // items adds 100 to REJEITADO, not 200. The totals repeat on each result row. MIN picks one
    // active account per entity, which keeps the join from multiplying rows. The typed line is cut
    // into four pieces of 12, starting at 1, 13, 25 and 37. Title and supplier are inner joins, so
    // both must exist for a row to show.
    s += ",\n"
         "  BF.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,\n"
         "  PI.CODIGO_PAGAMENTO_INSS CODIGO_PARAMETRO_PAG_INSS,\n"
         "  SUBSTR(PI.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,\n"
         "  NVL(TOT.LIQUIDADO, 0) VALOR_TOTAL_LIQUIDADO, NVL(TOT.REJEITADO, 0) "
         "VALOR_TOTAL_REJEITADO,\n"
         "  NVL(TOT.LANCADO, 0) VALOR_TOTAL_LANCADO,\n"
         "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,\n"
         "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,\n"
         "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,\n"
         "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4\n"
         "FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
         "JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR\n"
         // The title's totals, summed once for all its rows.
         "LEFT JOIN (SELECT A.SEQUENCIAL_TITULO_PAGAR,\n"
         "    SUM(CASE WHEN I.PAGO = 1 THEN A.VALOR ELSE 0 END) LIQUIDADO,\n"
         "    SUM(CASE WHEN I.REJEITADO = 1 THEN A.VALOR ELSE 0 END) REJEITADO,\n"
         "    SUM(A.VALOR) LANCADO\n"
         "  FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE A\n"
         "  LEFT JOIN (SELECT ID_TITULO_PAGAR_MODALIDADE,\n"
         "                    MAX(CASE WHEN RETORNO = 'O' THEN 1 ELSE 0 END) PAGO,\n"
         "                    MAX(CASE WHEN RETORNO = 'R' THEN 1 ELSE 0 END) REJEITADO\n"
         "               FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE RETORNO IN ('O', 'R')\n"
         "              GROUP BY ID_TITULO_PAGAR_MODALIDADE) I\n"
         "    ON I.ID_TITULO_PAGAR_MODALIDADE = A.ID_TITULO_PAGAR_MODALIDADE\n"
         "  WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
         "  GROUP BY A.SEQUENCIAL_TITULO_PAGAR) TOT ON TOT.SEQUENCIAL_TITULO_PAGAR =\n"
         "  M.SEQUENCIAL_TITULO_PAGAR\n"
         "JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
         "LEFT JOIN (SELECT ID_ENTIDADE, MIN(ID_CONTA_CORRENTE_ENTIDADE) ID_CONTA\n"
         "             FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ATIVA = 1\n"
         "            GROUP BY ID_ENTIDADE) X ON X.ID_ENTIDADE = F.ID_ENTIDADE\n"
         "LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = "
         "X.ID_CONTA\n"
         "LEFT JOIN ZORVA_FIN.BANCO BF ON BF.CODIGO_BANCO = NVL(M.CODIGO_BANCO_FORNECEDOR,\n"
         "  NVL(TO_NUMBER(F.CODIGO_BANCO), TO_NUMBER(CCE.CODIGO_BANCO)))\n"
         "LEFT JOIN ZORVA_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE\n"
         "LEFT JOIN ZORVA_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS =\n"
         "  M.ID_PARAMETRO_PAGAMENTO_INSS\n"
         "WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";
    return s;
}

// Title totals for the limit check, repeated on each row, so reading the first is enough; a title
// without rows gives an empty result. EXISTS counts a row once however many items it has. With
// rows of 100, 50 (rejected) and 30 (settled), VALOR_TOTAL is 130 and VALOR_MODALIDADE_BAIXADA is
// 30.
const char* const kSqlTotal =
    "SELECT /*PRG #4044*/ TOT.VALOR_TOTAL, TOT.VALOR_MODALIDADE_BAIXADA\n"
    "FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "JOIN (SELECT A.SEQUENCIAL_TITULO_PAGAR,\n"
    "        SUM(A.VALOR) - SUM(CASE WHEN EXISTS (SELECT 1 FROM "
    "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "          WHERE I.ID_TITULO_PAGAR_MODALIDADE = A.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = "
    "'R')\n"
    "          THEN A.VALOR ELSE 0 END) VALOR_TOTAL,\n"
    "        SUM(CASE WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    "          WHERE P.ID_TITULO_PAGAR_MODALIDADE = A.ID_TITULO_PAGAR_MODALIDADE)\n"
    "          THEN A.VALOR ELSE 0 END) VALOR_MODALIDADE_BAIXADA\n"
    "      FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE A\n"
    "     WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "     GROUP BY A.SEQUENCIAL_TITULO_PAGAR) TOT ON TOT.SEQUENCIAL_TITULO_PAGAR =\n"
    "  M.SEQUENCIAL_TITULO_PAGAR\n"
    "WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";

// Called once with an empty prefix for the column names and once with ":" for the parameters; both
// walk the same list, so names and values of the INSERT line up by position.
std::string listaCampos(const std::string& prefixo, const std::string& sep) {
    std::string out;
    for (const std::string& c : colunasModalidade()) out += (out.empty() ? "" : sep) + prefixo + c;
    return out;
}

// Goes on after a match because the statements here use one parameter name in several places and
// each occurrence may be its own entry. A name that is not found sets nothing and raises nothing.
void defineParametro(TQuery& q, const std::string& nome, const Variant& valor) {
    for (int i = 0; i < q.Params().Count(); ++i)
        if (SameText(q.Params()[i].Name(), nome)) q.Params()[i].SetValue(valor);
}

bool editando(const TDataSet& d) {
    return d.State() == dsEdit || d.State() == dsInsert;
}

// A null field and an empty text are both empty.
bool vazio(const TField& f) {
    return f.IsNull() || f.AsString().empty();
}

// A missing field, a null and an empty text all come back as "", so callers cannot tell them
// apart.
std::string texto(const TDataSet& d, const std::string& campo) {
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Anything that does not parse as a whole number, blanks included, gives 0. Bank comparisons rely
// on this: a row without a bank matches none of the codes tested.
long long numero(const TDataSet& d, const std::string& campo) {
    std::string t = Trim(texto(d, campo));
    long long v = 0;
    std::int64_t n = 0;
    if (TryStrToInt64(t, n)) v = n;
    return v;
}

// A missing or null amount counts as zero, so sums and differences need no null tests of their
// own.
Currency dinheiro(const TDataSet& d, const std::string& campo) {
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Compares the text exactly: "1" does not match "01".
bool em(const std::string& v, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (v == x) return true;
    return false;
}

using pagar::recusa;

// Amounts are compared after rounding to two places, so fractions below a cent neither refuse a
// row nor trigger a write.
Currency centavos(Currency v) {
    return v.rounded(2);
}

// Does nothing for a missing control or one that cannot take focus, so moving the focus does not
// get in the way of the Abort that follows in the callers.
void focaSePuder(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

}  // namespace

// The columns stored in TITULO_PAGAR_MODALIDADE. Each name must exist in the table, since it goes
// into the SELECT, the INSERT and, apart from the key, the UPDATE.
const std::vector<std::string>& colunasModalidade() {
    static const std::vector<std::string> c = {"ID_TITULO_PAGAR_MODALIDADE",
                                               "SEQUENCIAL_TITULO_PAGAR",
                                               "VALOR",
                                               "MODALIDADE_PAGAMENTO",
                                               "RAZAO_SOCIAL_FAVORECIDO",
                                               "TIPO_PESSOA_FAVORECIDO",
                                               "CNPJ_CPF_FAVORECIDO",
                                               "CODIGO_BANCO_FORNECEDOR",
                                               "CODIGO_AGENCIA_FORNECEDOR",
                                               "DIGITO_AGENCIA_FORNECEDOR",
                                               "CONTA_CORRENTE_FORNECEDOR",
                                               "DIGITO_CONTA_FORNECEDOR",
                                               "TIPO_DOCUMENTO",
                                               "CAMPO_LIVRE",
                                               "FINALIDADE_DOC",
                                               "TIPO_CONTA",
                                               "INSTRUCAO",
                                               "CARTEIRA",
                                               "VALOR_DOCUMENTO",
                                               "FATOR_VENCIMENTO",
                                               "CODIGO_BANCO",
                                               "CODIGO_EMPRESA_LOCAL",
                                               "DIGITO_CODIGO_BARRA",
                                               "NOSSO_NUMERO",
                                               "HORA_CONSULTA_SALDO",
                                               "CODIGO_BANCO_MODALIDADE",
                                               "CODIGO_COMPENSACAO",
                                               "ID_PARAMETRO_PAGAMENTO_INSS",
                                               "DESCRICAO_MODALIDADE",
                                               "TIPO_CONTRIBUINTE",
                                               "ID_CONTRIBUINTE",
                                               "NOME_CONTRIBUINTE",
                                               "CODIGO_RECEITA_TRIBUTO",
                                               "NUMERO_REFERENCIA_TRIBUTO",
                                               "CODIGO_DIVIDA_ATIVA",
                                               "INSCRICAO_ESTADUAL",
                                               "NUMERO_PARCELA_NOTIFICACAO",
                                               "EXERCICIO",
                                               "RENAVAM",
                                               "NOVO_RENAVAM",
                                               "UNIDADE_FEDERATIVA",
                                               "CODIGO_MUNICIPIO",
                                               "PLACA",
                                               "VALOR_RECEITA_BRUTA_ACUMULADA",
                                               "VALOR_HONORARIO",
                                               "VALOR_OUTRAS_ENTIDADES",
                                               "PAGAMENTO_FGTS",
                                               "ID_FGTS",
                                               "NUMERO_LACRE_CONECT_SOCIAL",
                                               "DIGITO_LACRE_CONECT_SOCIAL",
                                               "CODIGO_FILIAL",
                                               "LINHA_DIGITAVEL_BOLETO",
                                               "CODIGO_INDICE",
                                               "CODIGO_BARRA_BOLETO",
                                               "ID_TIPO_CODBAR",
                                               "CODIGO_RASTREAMENTO",
                                               "RECONHECIMENTO_DIVIDA",
                                               "CODIGO_MOTIVO_ALEGACAO",
                                               "MOEDA",
                                               "DATA_VENCIMENTO_BOLETO",
                                               "DATA_PAGAMENTO_BOLETO",
                                               "RAZAO_SOCIAL_PAGADOR",
                                               "TIPO_PESSOA_PAGADOR",
                                               "CNPJ_CPF_PAGADOR",
                                               "RAZAO_SOCIAL_SACADOR",
                                               "TIPO_PESSOA_SACADOR",
                                               "CNPJ_CPF_SACADOR",
                                               "TIPO_CHAVE",
                                               "CHAVE_PIX",
                                               "PIX_QRCODE",
                                               "INDICATIVO_FORMA_PAGAMENTO",
                                               "COMP_TIPO_SERVICO",
                                               "FINALIDADE_TED"};
    return c;
}

// Stored columns followed by the calculated ones, built once on the first call. The detail window
// receives this list, so it must name the same columns that sqlConsulta() selects.
const std::vector<std::string>& colunasConsultaModalidade() {
    static const std::vector<std::string> c = [] {
        std::vector<std::string> out = colunasModalidade();
        out.insert(out.end(), kCalculadas.begin(), kCalculadas.end());
        return out;
    }();
    return c;
}

// Builds the queries, the write statements and the tab's controls but opens nothing; the caller
// has to call Abre once the title has a current row. The links in ligacoes are optional: each is
// tested before use, and where a figure is needed the title's own field stands in.
TModalidadesTitulo::TModalidadesTitulo(TComponent* owner, TWinControl* TabSheet4, TQuery& titulo,
                                       TLigacoesTitulo ligacoes)
    : owner_(owner), titulo_(titulo), lig_(std::move(ligacoes)) {
    Q_Titulo_Modalidade = std::make_unique<TQuery>("Data_Base");
    Q_Titulo_Modalidade->SQL().SetText(sqlConsulta());
    // Posted rows wait in the cache until updates are applied. The SELECT joins several tables, so
    // the writing is done by the three statements of the update object instead.
    Q_Titulo_Modalidade->SetCachedUpdates(true);
    Upd_Titulo_Modalidade = std::make_unique<TUpdateSQL>();
    Upd_Titulo_Modalidade->Name = "Upd_Titulo_Modalidade";
    Upd_Titulo_Modalidade->InsertSQL().SetText(
        "INSERT /*PRG #4044*/ INTO ZORVA_FIN.TITULO_PAGAR_MODALIDADE (" + listaCampos("", ", ") +
        ")\nVALUES (" + listaCampos(":", ", ") + ")");
    // The key is left out of the SET list; it only identifies the row in the WHERE clause.
    std::string sets;
    for (const std::string& c : colunasModalidade())
        if (c != "ID_TITULO_PAGAR_MODALIDADE")
            sets += (sets.empty() ? "" : ",\n  ") + c + " = :" + c;
    // The OLD_ prefix binds the value the field had when the row was read, so the statement finds
    // the stored row even if the field in memory has changed.
    Upd_Titulo_Modalidade->ModifySQL().SetText(
        "UPDATE /*PRG #4044*/ ZORVA_FIN.TITULO_PAGAR_MODALIDADE SET\n  " + sets +
        "\nWHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    Upd_Titulo_Modalidade->DeleteSQL().SetText(
        "DELETE /*PRG #4044*/ FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE\n"
        "WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    Q_Titulo_Modalidade->SetUpdateObject(Upd_Titulo_Modalidade.get());
    DS_Titulo_Modalidade = std::make_unique<TDataSource>();
    DS_Titulo_Modalidade->SetDataSet(Q_Titulo_Modalidade.get());
    Q_Total_Modalidade = std::make_unique<TQuery>("Data_Base");
    Q_Total_Modalidade->SQL().SetText(kSqlTotal);

    // Hooked up before the first Open, because the after-open handler is what fills the label and
    // sets the add button.
    Q_Titulo_Modalidade->AfterOpen = [this](TDataSet& d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade->AfterInsert = [this](TDataSet& d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade->BeforePost = [this](TDataSet& d) { Q_Titulo_ModalidadeBeforePost(d); };

    pnlValorCarteira = make<TPanel>(owner, TabSheet4, "pnlValorCarteira");
    pnlValorCarteira->Align = alTop;
    lblValorCarteira = make<TLabel>(owner, pnlValorCarteira, "lblValorCarteira", "Valor Carteira");
    lblValorCarteiraValor = make<TLabel>(owner, pnlValorCarteira, "lblValorCarteiraValor");
    SpeedButton1 = make<TSpeedButton>(owner, pnlValorCarteira, "SpeedButton1", "Ad&iciona");
    SpeedButton2 = make<TSpeedButton>(owner, pnlValorCarteira, "SpeedButton2", "&Modifica");
    SpeedButton3 = make<TSpeedButton>(owner, pnlValorCarteira, "SpeedButton3", "Excl&ui");
    DBGrid3 = make<TDBGrid>(owner, TabSheet4, "DBGrid3");
    DBGrid3->Align = alClient;
    // Rows are edited only in the detail window; the grid just shows them and marks the current
    // one, which the modify and delete handlers act on.
    DBGrid3->ReadOnly = true;
    DBGrid3->SetDataSource(DS_Titulo_Modalidade.get());
    DBGrid3->AddColumn("CODIGO_BANCO_MODALIDADE", "Banco");
    DBGrid3->AddColumn("MODALIDADE_PAGAMENTO", "Modalidade");
    DBGrid3->AddColumn("DESCRICAO_MODALIDADE", "Descrição");
    DBGrid3->AddColumn("VALOR", "Valor");
    DBGrid3->AddColumn("CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor");
    DBGrid3->AddColumn("CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor");
    DBGrid3->AddColumn("DIGITO_AGENCIA_FORNECEDOR", "Dígito");
    DBGrid3->AddColumn("CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor");
    DBGrid3->AddColumn("DIGITO_CONTA_FORNECEDOR", "Dígito");
    PopupMenuModalidade = make<TPopupMenu>(owner, nullptr, "PopupMenuModalidade");
    Adiciona2 = item(owner, PopupMenuModalidade, "Adiciona2", "Ad&iciona", "Ins");
    Modifica2 = item(owner, PopupMenuModalidade, "Modifica2", "&Modifica", "Enter");
    Exclui2 = item(owner, PopupMenuModalidade, "Exclui2", "Excl&ui", "Ctrl+Del");
    DBGrid3->PopupMenu = PopupMenuModalidade;

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    // The menu items run the same handlers as the buttons. Disabling a button does not disable its
    // menu item, which is why the add and delete handlers test the button's Enabled themselves.
    Adiciona2->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Modifica2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Exclui2->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    DBGrid3->OnDblClick = [this](TObject* s) { DBGrid3DblClick(s); };
    ModalidadesTitulo = this;
}

// The window goes first: it was built on the row query and its data source, which are members and
// are destroyed only after this body has run.
TModalidadesTitulo::~TModalidadesTitulo() {
    if (ModalidadesTitulo == this) ModalidadesTitulo = nullptr;
    if (janela_) {
        // Cleared only when the global still points at this window, so one opened elsewhere keeps
        // its pointer.
        if (F_Titulo_Pagar_Detalhe_Modalidade == janela_)
            F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
        freeComponent(janela_);
        janela_ = nullptr;
    }
    // The grid was created under the owner and can outlive this object, so it must let go of the
    // data source before that is destroyed.
    DBGrid3->SetDataSource(nullptr);
}

// Creates the window on first use and keeps the same one until the destructor. FonteTitulo is
// asked only at that moment, so a different source given later would not reach a window that
// already exists.
TF_Titulo_Pagar_Detalhe_Modalidade* TModalidadesTitulo::Janela() {
    if (!janela_) {
        // No owner is passed, so freeing the window is left to the destructor of this class.
        janela_ = new TF_Titulo_Pagar_Detalhe_Modalidade(
            nullptr, {*Q_Titulo_Modalidade, *DS_Titulo_Modalidade, colunasConsultaModalidade(),
                      titulo_, lig_.FonteTitulo ? lig_.FonteTitulo() : nullptr});
        janela_->FormCreate(janela_);
        F_Titulo_Pagar_Detalhe_Modalidade = janela_;
    }
    return janela_;
}

bool TModalidadesTitulo::tituloEditando() const {
    return editando(titulo_);
}

// Rereads the rows from the database for the title's current key. Opening fires the after-open
// handler, so each call also recalculates the wallet figure, which may write to the title. The
// button handlers end with it to show what the window changed.
void TModalidadesTitulo::Abre() {
    TQuery& q = *Q_Titulo_Modalidade;
    // The query is closed before the new key is bound, so that Open runs the statement again
    // instead of keeping the previous title's rows.
    q.Close();
    defineParametro(q, "SEQUENCIAL_TITULO_PAGAR",
                    titulo_.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
    reabreTotais();
}

// Runs the totals again from the database. Changes still waiting in the row query's cache are not
// part of these sums.
void TModalidadesTitulo::reabreTotais() {
    TQuery& t = *Q_Total_Modalidade;
    t.Close();
    defineParametro(t, "SEQUENCIAL_TITULO_PAGAR",
                    titulo_.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    t.Open();
}

// What the title's rows already cover: neither rejected nor settled.
Currency TModalidadesTitulo::totalAberto() {
    // Requeries on each call, so the limit is checked against what is stored now and not against
    // what was read when the tab opened.
    reabreTotais();
    TQuery& t = *Q_Total_Modalidade;
    // A title without rows returns no record at all, which means nothing is covered yet.
    if (t.IsEmpty()) return {};
    t.First();
    // With 130 not rejected and 30 of it settled, 100 is still open.
    return dinheiro(t, "VALOR_TOTAL") - dinheiro(t, "VALOR_MODALIDADE_BAIXADA");
}

// Saves the title before its rows are touched. The form's own save is used when it was linked;
// otherwise the title is posted here, and only if it is being edited.
void TModalidadesTitulo::gravaTitulo() {
    if (lig_.Grava) {
        lig_.Grava();
    } else if (editando(titulo_)) {
        titulo_.Post();
        // With cached updates, Post alone leaves the title in memory: ApplyUpdates sends it to the
        // database and CommitUpdates then empties the cache.
        if (titulo_.CachedUpdates()) {
            titulo_.ApplyUpdates();
            titulo_.CommitUpdates();
        }
    }
    // Saving leaves the title in browse state; it is put back in edit so the user can go on
    // working on it.
    if (titulo_.State() == dsBrowse) titulo_.Edit();
}

// Shows the wallet figure and stores it on the title when it differs. The label is refreshed in
// every case, before the early return.
void TModalidadesTitulo::guardaCarteira(Currency valor) {
    valorCarteira_ = valor;
    lblValorCarteiraValor->Caption = moneyText(valor);
    TField& carteira = titulo_.FieldByName("VALOR_CARTEIRA");
    // A null field is written even when the new figure is zero. When the cents already agree,
    // neither the write nor the recalculation of the net value below takes place, so reopening the
    // rows does not keep touching the title.
    if (!carteira.IsNull() && centavos(carteira.AsCurrency()) == centavos(valor)) return;
    if (titulo_.State() == dsInsert) {
        // A title not stored yet takes the figure with its own save.
        carteira.SetAsCurrency(valor);
    } else {
        // The table is updated first and the field in memory second, so if the update raises, the
        // field keeps its earlier figure.
        gravaCarteira(valor);
        titulo_.setStoredFieldValue(carteira, Variant(valor));
    }
    // The net value is recalculated only while the title is being edited; a title that is merely
    // viewed keeps its figures.
    if (tituloEditando() && lig_.Calcula_Valor_Liquido) lig_.Calcula_Valor_Liquido();
}

// The stored title takes a changed figure even while it is only viewed, but as that one column:
// the title's row is not posted, so its checks and the user's unsaved typing wait for the user's
// own save.
void TModalidadesTitulo::gravaCarteira(Currency valor) {
    TQuery u("Data_Base");
    // The WHERE clause skips a row whose figure already agrees to the cent: 10.004 against 10.00
    // changes nothing. Null is tested separately because in SQL a comparison with null is not
    // true.
    u.SQL().SetText(
        "UPDATE /*PRG #4044*/ ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = :VALOR_CARTEIRA\n"
        "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
        "  AND (VALOR_CARTEIRA IS NULL OR ROUND(VALOR_CARTEIRA, 2) <> ROUND(:VALOR_CARTEIRA, 2))");
    // The name occurs three times in the statement; defineParametro fills each entry that carries
    // it.
    defineParametro(u, "VALOR_CARTEIRA", Variant(valor));
    defineParametro(u, "SEQUENCIAL_TITULO_PAGAR",
                    Variant(static_cast<std::int64_t>(numero(titulo_, "SEQUENCIAL_TITULO_PAGAR"))));
    titulo_.Database().runInTransaction([&] { u.ExecSQL(); });
}

// Derives the tab's state from the title and its rows. N is the net value, B the part already
// paid, D what is left to pay and E what no live row covers yet. With N = 1000, B = 200 and rows
// of 500, 100 of them rejected, D is 800 and E is 800 - (500 - 100) = 400, so a row can be added
// and the wallet shows 400.
void TModalidadesTitulo::Q_Titulo_ModalidadeAfterOpen(TDataSet& DataSet) {
    for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA",
                          "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        if (TField* f = DataSet.FindField(c)) f->DisplayFormat = "##,###,##0.00";
    Currency N = lig_.ValorLiquidoCalculado ? lig_.ValorLiquidoCalculado()
                                            : dinheiro(titulo_, "VALOR_LIQUIDO");
    Currency B =
        lig_.ValorBrutoBaixado ? lig_.ValorBrutoBaixado() : dinheiro(titulo_, "VALOR_PAGO");
    if (lig_.ReabreBaixa) lig_.ReabreBaixa();
    Currency D = N - B;
    bool semLinhas = DataSet.IsEmpty();
    Currency E = D;
    // The totals are read from the current row, which will do because the query repeats them on
    // every row.
    if (!semLinhas)
        E = D -
            (dinheiro(DataSet, "VALOR_TOTAL_LANCADO") - dinheiro(DataSet, "VALOR_TOTAL_REJEITADO"));
    // A new row is allowed only while something remains uncovered.
    SpeedButton1->Enabled = E > Currency();
    valorCarteira_ = dinheiro(titulo_, "VALOR_CARTEIRA");
    lblValorCarteiraValor->Caption = moneyText(valorCarteira_);
    TField* baixa = titulo_.FindField("DATA_BAIXA");
    // Once the title has a settlement date its wallet figure is left as stored. Before that, a
    // title without rows keeps the whole of D in the wallet and one with rows keeps E, neither
    // below zero. With rows but nothing left to pay, the figure is not touched.
    if (!baixa || baixa->IsNull()) {
        if (semLinhas)
            guardaCarteira(std::max(D, Currency()));
        else if (D > Currency())
            guardaCarteira(std::max(E, Currency()));
    }
    // The linked favored-party controls can be used only while the title has no rows.
    if (lig_.edtFavorecido) lig_.edtFavorecido->Enabled = semLinhas;
    if (lig_.btnFavorecido) lig_.btnFavorecido->Enabled = semLinhas;
}

// Fills a new row with its key, its title and starting values that the user may change in the
// window.
void TModalidadesTitulo::Q_Titulo_ModalidadeAfterInsert(TDataSet& DataSet) {
    // The key is set as soon as the row is inserted, so the row can be identified before it is
    // stored.
    DataSet.FieldByName("ID_TITULO_PAGAR_MODALIDADE")
        .SetAsLargeInt(
            static_cast<std::int64_t>(ProximoSequencial("ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    DataSet.FieldByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo_.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    DataSet.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
    DataSet.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito Conta Corrente");
    DataSet.FieldByName("VALOR_RECEITA_BRUTA_ACUMULADA").SetAsInteger(0);
    DataSet.FieldByName("PAGAMENTO_FGTS").SetAsInteger(0);
    DataSet.FieldByName("VALOR_OUTRAS_ENTIDADES").SetAsInteger(0);
    DataSet.FieldByName("CODIGO_INDICE").SetAsInteger(1);
    // Proposes what the open rows leave over: an updated value of 1000 with 100 already open gives
    // 900. This is only a default; checaValorAPagar later holds the typed amount against
    // VALOR_LIQUIDO, which is a different figure.
    DataSet.FieldByName("VALOR").SetAsCurrency(dinheiro(titulo_, "VALOR_ATUALIZADO") -
                                               totalAberto());
    std::string fornecedor =
        lig_.CodigoFornecedor ? lig_.CodigoFornecedor() : texto(titulo_, "CODIGO_FORNECEDOR");
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #4044*/ TIPO_CONTA FROM ZORVA_MAT.FORNECEDOR "
        "WHERE CODIGO_FORNECEDOR = :CODIGO");
    q.ParamByName("CODIGO").SetAsString(fornecedor);
    q.Open();
    // Only a supplier marked "2" starts the row with "2"; a supplier that is not found, or has any
    // other value, gives "1". For PIX forms contaPix later turns these into "02" and "01".
    bool poupanca = !q.IsEmpty() && q.FieldByName("TIPO_CONTA").AsString() == "2";
    DataSet.FieldByName("TIPO_CONTA").SetAsString(poupanca ? "2" : "1");
}

// Returns a short text naming a payment that holds the current row, or an empty text when the row
// is free. Callers test it for emptiness and put it into their message. An electronic payment
// holds the row unless it was rejected; a settlement holds it in any case.
std::string TModalidadesTitulo::PagamentoQueRetem() {
    TQuery& m = *Q_Titulo_Modalidade;
    // With no current row, or one still being inserted, there is nothing stored that a payment
    // could refer to.
    if (!m.Active() || m.IsEmpty() || m.State() == dsInsert) return {};
    // The key as read from the database is preferred, since payments refer to the stored row; the
    // current value serves only when there is no old one.
    Variant id = m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").OldValue();
    if (VarIsNull(id) || VarIsEmpty(id)) id = m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").Value();
    TQuery q("Data_Base");
    // NVL turns a missing return code into a blank, so an item still waiting for the bank's answer
    // also holds the row; comparing null with 'R' directly would let it through.
    q.SQL().SetText(
        "SELECT /*PRG #4044*/ 'pagamento eletrônico ' || I.SEQUENCIAL_PAGAMENTO PAGAMENTO\n"
        "  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        " WHERE I.ID_TITULO_PAGAR_MODALIDADE = :ID AND NVL(I.RETORNO, ' ') <> 'R'\n"
        "UNION ALL\n"
        "SELECT 'baixa ' || P.ID_PAGAMENTO_TITULO FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
        " WHERE P.ID_TITULO_PAGAR_MODALIDADE = :ID");
    defineParametro(q, "ID", id);
    q.Open();
    // Only the first payment found is named, even when several hold the row.
    return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
}

// Checks the favored party's CPF or CNPJ, but only when the setting validar_cnpj_cpf is "1"; a
// missing setting turns the check off.
void TModalidadesTitulo::ValidaDocumentoFavorecido() {
    TQuery& m = *Q_Titulo_Modalidade;
    Variant v = ValorConfiguracao("validar_cnpj_cpf");
    if (VarIsNull(v) || VarIsEmpty(v) || v.AsString() != "1") return;
    std::string nome = Trim(texto(m, "RAZAO_SOCIAL_FAVORECIDO"));
    std::string doc = Trim(texto(m, "CNPJ_CPF_FAVORECIDO"));
    // A row with neither name nor document passes. Once one of the two is filled, a valid document
    // is required, so a name alone is refused.
    if (nome.empty() && doc.empty()) return;
    // Only "J" is checked as a CNPJ; any other person type, an empty one included, is checked as a
    // CPF.
    if (texto(m, "TIPO_PESSOA_FAVORECIDO") == "J") {
        if (doc.empty() || !CNPJValido(doc)) recusa("CNPJ do Favorecido inválido !", mtError);
    } else if (doc.empty() || !CPFValido(doc)) {
        recusa("CPF do Favorecido inválido !", mtError);
    }
}

namespace {

// PIX rows keep the account type with two digits.
void contaPix(TDataSet& d) {
    TField& tc = d.FieldByName("TIPO_CONTA");
    // Other values, including "01" and "02", stay as they are, so running this again on a later
    // post changes nothing.
    if (tc.AsString() == "1") tc.SetAsString("01");
    if (tc.AsString() == "2") tc.SetAsString("02");
}

// Refuses a key type without a key. When both are empty it lets the row pass, and obrigatorios
// then reports the missing fields.
void chaveMarcada(TDataSet& d) {
    if (!vazio(d.FieldByName("TIPO_CHAVE")) && vazio(d.FieldByName("CHAVE_PIX")))
        recusa("O tipo de chave está marcado, necessário informar a chave pix.");
}

// Tests the shape of the key for two types only: "02" must contain an '@', and "03" must have 11
// or 14 characters once trimmed. Other types pass unchecked.
void chaveFormato(TDataSet& d) {
    std::string tipo = texto(d, "TIPO_CHAVE");
    std::string chave = texto(d, "CHAVE_PIX");
    if (tipo == "02" && chave.find('@') == std::string::npos)
        recusa("O padrão do Tipo Chave E-mail está incorreto\nFavor verificar.", mtError);
    std::size_t n = utf8::length(Trim(chave));
    if (tipo == "03" && n != 14 && n != 11)
        recusa("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.",
               mtError);
}

// The first empty field is enough to refuse the row; the message names the whole set, not the one
// that is missing.
void obrigatorios(TDataSet& d, std::initializer_list<const char*> campos, const std::string& msg) {
    for (const char* c : campos)
        if (vazio(d.FieldByName(c))) recusa(msg + "\nFavor Verificar!");
}

// A boleto row needs its bar code and its due and payment dates.
void regrasBoleto(TDataSet& d) {
    if (vazio(d.FieldByName("CODIGO_BARRA_BOLETO")))
        recusa("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
               mtError);
    for (auto [campo, nome] : {std::pair{"DATA_VENCIMENTO_BOLETO", "data vencimento"},
                               std::pair{"DATA_PAGAMENTO_BOLETO", "data pagamento"}}) {
        TField& f = d.FieldByName(campo);
        // A date of zero counts as not filled in, just like a null.
        if (f.IsNull() || f.AsFloat() == 0)
            recusa(std::string("Atenção! É obrigatório o preenchimento da ") + nome +
                       " Por favor verique.",
                   mtError);
    }
}

}  // namespace

// Runs each time a row is about to be posted; a refusal here keeps the row in edit so it can be
// corrected. The checks may also change the row, such as the account type or bank code, so their
// order matters. The window may not exist yet, hence the tests on janela.
void TModalidadesTitulo::Q_Titulo_ModalidadeBeforePost(TDataSet& DataSet) {
    TQuery& m = *Q_Titulo_Modalidade;
    TF_Titulo_Pagar_Detalhe_Modalidade* janela = janela_;
    const long long banco = numero(DataSet, "CODIGO_BANCO_MODALIDADE");
    const std::string forma = texto(DataSet, "MODALIDADE_PAGAMENTO");
    // Only a row already stored can be held by a payment. This repeats the test of the modify
    // button, since a payment may have taken the row while the window was open.
    if (m.State() == dsEdit) {
        std::string retem = PagamentoQueRetem();
        if (!retem.empty())
            recusa("Esta modalidade está no(a) " + retem +
                   " e pode ser consultada, mas não alterada.");
    }
    checaFavorecidoEPix(DataSet, banco, forma);
    if (janela) janela->SetaValorCampoBoleto(true);
    checaValorAPagar(DataSet);
    checaValorBoleto(DataSet);
    regrasDoBanco(DataSet, banco, forma);
}

// The favored party's document where the bank's form carries it, and the PIX fields of forms 45
// (key) and 47 (QR code).
void TModalidadesTitulo::checaFavorecidoEPix(TDataSet& DataSet, long long banco,
                                             const std::string& forma) {
    // Reads the form as a number for the lists below, so "05" and "5" both match 5. A form that is
    // not numeric becomes 0, which is in none of the lists.
    long long formaN = 0;
    {
        std::int64_t n = 0;
        if (TryStrToInt64(Trim(forma), n)) formaN = n;
    }
    auto inN = [&](std::initializer_list<int> l) {
        return std::find(l.begin(), l.end(), formaN) != l.end();
    };
    // For bank 237 the document is checked whatever the form, after the PIX fields. The
    // missing-key test comes before the format test, so an empty key gets the message that fits
    // it.
    if (banco == 237) {
        if (forma == "45") {
            chaveMarcada(DataSet);
            chaveFormato(DataSet);
            contaPix(DataSet);
            obrigatorios(DataSet, {"TIPO_CHAVE", "CHAVE_PIX", "TIPO_CONTA", "FINALIDADE_DOC"},
                         "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                         "obrigatórios para a modalidade 45.");
        }
        if (forma == "47") {
            contaPix(DataSet);
            obrigatorios(DataSet, {"PIX_QRCODE", "TIPO_CONTA", "FINALIDADE_DOC"},
                         "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios "
                         "para a modalidade 47.");
        }
        ValidaDocumentoFavorecido();
    } else {
        // Banks not named here skip the document check at this point; 756 gets its own in
        // regrasDoBanco.
        bool valida = false;
        if (banco == 399) valida = Trim(texto(DataSet, "FINALIDADE_DOC")) != "22";
        // The lists hold the forms that are exempt. Bank 341 with form "16" is not checked, while
        // with "01" it is. Bank 399 decides by FINALIDADE_DOC instead of the form.
        if (banco == 1) valida = !inN({11, 16, 17, 18, 21, 22, 23, 24});
        if (banco == 275) valida = !inN({16, 17, 18, 22, 23, 24, 25, 26, 27});
        if (banco == 409) valida = !inN({5, 6, 7});
        if (banco == 341) valida = !inN({16, 17, 18, 19, 22, 25, 27, 28});
        if (valida) ValidaDocumentoFavorecido();
        // Same PIX checks as for 237, except that the account type is normalized but not required.
        if (banco == 341 && forma == "45") {
            chaveMarcada(DataSet);
            contaPix(DataSet);
            chaveFormato(DataSet);
            obrigatorios(DataSet, {"TIPO_CHAVE", "CHAVE_PIX", "FINALIDADE_DOC"},
                         "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios "
                         "para a modalidade 45.");
        }
        if (banco == 341 && forma == "47") {
            contaPix(DataSet);
            obrigatorios(DataSet, {"PIX_QRCODE", "FINALIDADE_DOC"},
                         "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a "
                         "modalidade 47.");
        }
    }
}

// Refuses the row if the title's open rows, with this one at its new amount, would exceed the net
// value.
void TModalidadesTitulo::checaValorAPagar(TDataSet& DataSet) {
    TQuery& m = *Q_Titulo_Modalidade;
    TF_Titulo_Pagar_Detalhe_Modalidade* janela = janela_;
    // The limit counts only the rows still open: a rejected or settled row's old value is not in
    // VALOR_TOTAL - VALOR_MODALIDADE_BAIXADA, so it is not taken out again.
    Currency T = totalAberto() + dinheiro(DataSet, "VALOR");
    // An edited row is already inside the stored total, so its old amount comes out before the
    // comparison. With a net value of 1000 and 700 open, 300 of it this row, a change to 500 gives
    // 700 + 500 - 300 = 900 and passes; a change to 650 gives 1050 and is refused.
    if (m.State() == dsEdit && PagamentoQueRetem().empty()) {
        TField& v = DataSet.FieldByName("VALOR");
        Variant antigo = v.OldValue();
        bool rejeitada = false;
        TQuery q("Data_Base");
        q.SQL().SetText(
            "SELECT /*PRG #4044*/ COUNT(*) N FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I "
            "WHERE I.ID_TITULO_PAGAR_MODALIDADE = :ID AND I.RETORNO = 'R'");
        q.ParamByName("ID").SetValue(DataSet.FieldByName("ID_TITULO_PAGAR_MODALIDADE").OldValue());
        q.Open();
        rejeitada = q.Fields(0).AsInteger() > 0;
        if (!rejeitada && !VarIsNull(antigo) && !VarIsEmpty(antigo)) T -= antigo.AsCurrency();
    }
    // Compared in cents, and equality passes, so the rows may cover the title exactly.
    if (centavos(dinheiro(titulo_, "VALOR_LIQUIDO")) < centavos(T)) {
        MessageDlg("O valor a pagar não pode ser maior que o valor do título!", mtWarning, {mbOK});
        if (janela) focaSePuder(janela->DBEdit1);
        // Abort raises the silent exception that cancels the post; the user has already seen the
        // message above.
        Abort();
    }
}

void TModalidadesTitulo::checaValorBoleto(TDataSet& DataSet) {
    TF_Titulo_Pagar_Detalhe_Modalidade* janela = janela_;
    // Boleto value against the title's figures, each as "0.00" text read back.
    Currency doc = dinheiro(DataSet, "VALOR_DOCUMENTO");
    // Rows whose supplier bank is 33, and rows without a boleto value, are not compared.
    if (numero(DataSet, "CODIGO_BANCO_FORNECEDOR") != 33 && doc > Currency()) {
        auto c2 = [](Currency v) { return v.rounded(2); };
        // Agreeing with one of the three figures is enough: a boleto of 150.00 passes on an open
        // value of 150.00 even when the title was issued for 200.00.
        if (c2(doc) != c2(dinheiro(titulo_, "VALOR")) &&
            c2(doc) != c2(dinheiro(titulo_, "VALOR_ABERTO")) &&
            c2(doc) != c2(dinheiro(titulo_, "VALOR_ATUALIZADO"))) {
            MessageDlg(
                "Atenção! O valor aberto do título é diferente do valor contido na linha "
                "digitável do Boleto. Verifique!",
                mtWarning, {mbOK});
            if (janela) focaSePuder(janela->DBComboBox1);
            Abort();
        }
    }
}

// The paying bank's own rules: forms allowed between accounts of one bank or of two, the
// Bradesco account digits, the boleto fields, the bank code defaulted.
void TModalidadesTitulo::regrasDoBanco(TDataSet& DataSet, long long banco,
                                       const std::string& forma) {
    TF_Titulo_Pagar_Detalhe_Modalidade* janela = janela_;
    const long long favorecido = numero(DataSet, "CODIGO_BANCO_FORNECEDOR");
    // Depends on the supplier's bank, not the paying one. Both check digits are recalculated from
    // the agency and account numbers and replace whatever was typed. The account is refused first
    // if it holds a dot or a hyphen, because the digit is worked out from that text.
    if (favorecido == 237 && forma == "31") {
        std::string conta = texto(DataSet, "CONTA_CORRENTE_FORNECEDOR");
        if (conta.find('.') != std::string::npos || conta.find('-') != std::string::npos)
            recusa("Atenção! A Conta Corrente informada(" + conta +
                   ") possui caracteres especiais. Verifique o cadastro de Entidades!");
        DataSet.FieldByName("DIGITO_AGENCIA_FORNECEDOR")
            .SetAsString(DigitoModulo11Pesos7(texto(DataSet, "CODIGO_AGENCIA_FORNECEDOR")));
        DataSet.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString(DigitoModulo11Pesos7(conta));
    }
    // The field itself is tested because banco is already 0 for a null and could not tell that
    // apart from other unreadable values.
    if (DataSet.FieldByName("CODIGO_BANCO_MODALIDADE").IsNull())
        recusa("É necessário informar o Banco! ", mtError);
    // The two lists share no form: the first needs both accounts at 399, the second needs the
    // supplier elsewhere. Form "01" to bank 341 is refused, and so is "31" to bank 399.
    if (banco == 399) {
        if (em(forma, {"01", "02", "05", "07", "34", "30"}) && favorecido != banco)
            recusa(
                "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
        if (em(forma, {"03", "31"}) && favorecido == banco)
            recusa(
                "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos "
                "diferentes");
    }
    if (banco == 409 && em(forma, {"02", "03", "04"}) && favorecido != 409)
        recusa(
            "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
            "409-Unibanco!.");
    if (banco == 33) {
        // For bank 33 only forms 11, 30 and 31 keep a bar code; with any other form, one left from
        // an earlier choice is erased before the row is stored.
        if (!em(forma, {"11", "30", "31"})) DataSet.FieldByName("CODIGO_BARRA_BOLETO").Clear();
        // Form 01 at this bank needs a supplier account at the same bank, and the account number
        // must be filled in.
        if (forma == "01" &&
            (favorecido != 33 || Trim(texto(DataSet, "CONTA_CORRENTE_FORNECEDOR")).empty())) {
            Application->MessageBox(kMensagemContaSantander,
                                    ".:: Somente Transferência Bancária ::.",
                                    MB_OK | MB_ICONINFORMATION);
            Abort();
        }
    }
    // The layout is read from the detail window, so a row posted before the window exists skips
    // this block.
    if (banco == 237 && janela && janela->leiaute_pagfor == "CNAB 240") {
        // Filled only when null, so a code already in the row is kept.
        if (DataSet.FieldByName("CODIGO_BANCO").IsNull())
            DataSet.FieldByName("CODIGO_BANCO").SetAsLargeInt(banco);
        if (forma == "11") regrasBoleto(DataSet);
    }
    // Same default and boleto rules as above, but without a layout condition, plus the document
    // check that checaFavorecidoEPix leaves out for this bank.
    if (banco == 756) {
        ValidaDocumentoFavorecido();
        if (DataSet.FieldByName("CODIGO_BANCO").IsNull())
            DataSet.FieldByName("CODIGO_BANCO").SetAsLargeInt(banco);
        if (forma == "11") regrasBoleto(DataSet);
        // Forms other than 16 drop the reference number and the INSS parameter. The code and
        // description come from the join and are not stored, but they are cleared as well so the
        // screen does not go on showing a parameter the row no longer has.
        if (forma != "16")
            for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                  "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                DataSet.FieldByName(c).Clear();
    }
}

// The title is saved before the window inserts the row, because the row takes its key and its
// proposed value from the title.
void TModalidadesTitulo::SpeedButton1Click(TObject*) {
    if (SpeedButton1->Enabled && tituloEditando()) {
        gravaTitulo();
        Janela()->NovoRegistro(*Q_Titulo_Modalidade);
    }
    // When the form's own save is linked, a title in browse state is put into edit even if no row
    // was added above.
    if (titulo_.State() == dsBrowse && lig_.Grava) titulo_.Edit();
    Abre();
}

// Opens the current row for change, or for viewing only when a payment holds it. The title need
// not be in edit: only one never stored is saved first.
void TModalidadesTitulo::SpeedButton2Click(TObject*) {
    TQuery& m = *Q_Titulo_Modalidade;
    if (!m.Active() || m.IsEmpty()) return;
    if (titulo_.State() == dsInsert) gravaTitulo();
    std::string retem = PagamentoQueRetem();
    if (!retem.empty()) {
        MessageDlg(
            "Esta modalidade está no(a) " + retem + " e pode ser consultada, mas não alterada.",
            mtInformation, {mbOK});
        Janela()->ConsultaRegistro(m);
    } else {
        Janela()->AlteraRegistro(m);
    }
    // Reopened after viewing too, so payments and returns recorded meanwhile show up in the
    // figures.
    Abre();
}

// Deletes the current row unless a payment holds it; in that case it returns without reopening, as
// nothing has changed.
void TModalidadesTitulo::SpeedButton3Click(TObject*) {
    TQuery& m = *Q_Titulo_Modalidade;
    if (!SpeedButton3->Enabled || !m.Active() || m.IsEmpty()) return;
    std::string retem = PagamentoQueRetem();
    if (!retem.empty()) {
        MessageDlg("Esta modalidade está no(a) " + retem + " e não pode ser excluída.",
                   mtInformation, {mbOK});
        return;
    }
    Janela()->ExcluiRegistro(m);
    Abre();
}

void TModalidadesTitulo::DBGrid3DblClick(TObject* Sender) {
    // A double click follows the button's state, which SpeedButton2Click does not test itself.
    if (SpeedButton2->Enabled) SpeedButton2Click(Sender);
}

}  // namespace zv
