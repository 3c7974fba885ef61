/*
 * Builds and runs the window that shows one payable title, edits it and saves it through the
 * list's dataset. The constructor creates the controls, queries and event links, LigaDados binds
 * the controls to the title's row, and FormShow opens the dependent queries for its key and then
 * works out which controls are locked. While the clerk edits, the exit handlers keep charges,
 * discounts and dates consistent and note the columns they changed themselves in
 * alteradasPorRegra_, which the lock check before each post consults. Grava runs the pending exit
 * rules, removes invoice links if that was agreed, and writes the row in one transaction.
 * FormClose may refuse to close; otherwise it lifts the locks and cancels what is still in edit,
 * so the next title starts from a known state.
 */
#include "payables/titulo_pagar_detalhe.h"

#include <utility>

#include "core/control_enabling.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_detalhe_anexos.h"
#include "payables/titulo_pagar_detalhe_custo.h"
#include "payables/titulo_pagar_detalhe_ocorrencias.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe = nullptr;

namespace {

using form_parts::make;
using pagar::mudou;
using pagar::numero;
using pagar::primeiro;

// A null column reads as zero, so the charge rules can compare and multiply without testing for
// null. Null and a typed 0 therefore look the same to every rule that goes through here.
Currency moeda(const TField& f) {
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// Unlike the amounts, a null date stays distinguishable: the net value calculation receives an
// empty optional and not a zero date that would compare as long past.
std::optional<TDateTime> data(const TField& f) {
    if (f.IsNull()) return std::nullopt;
    return f.AsDateTime();
}

// The apportionment rows of one title. The join to EMPENHO is an inner one, so a row without a
// matching empenho does not appear, while a missing cost object or history just leaves its columns
// null. The CASE keeps a row without cost object from showing an empty "() " text.
const char* const kSqlCusto =
    "SELECT /*PRG #4044*/ C.SEQUENCIAL_TITULO_PAGAR, C.ID_CUSTO_TITULO_PAGAR,\n"
    "       C.CODIGO_OBJETO_CUSTO, C.VALOR, C.CODIGO_EMPENHO, C.ORIGEM, C.OBSERVACAO,\n"
    "       C.ID_HISTORICO,\n"
    "       CASE WHEN C.CODIGO_OBJETO_CUSTO IS NULL THEN NULL ELSE '(' ||\n"
    "            TRIM(TO_CHAR(O.CODIGO_OBJETO_CUSTO)) || ') ' || TRIM(O.DESCRICAO) END\n"
    "         DESCRICAO_OBJETO_CUSTO,\n"
    "       '(' || TRIM(TO_CHAR(E.CODIGO_EMPENHO)) || ') ' || TRIM(E.DESCRICAO) "
    "DESCRICAO_EMPENHO,\n"
    "       H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO\n"
    "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C\n"
    "  JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO\n"
    "  LEFT JOIN ZORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO\n"
    "  LEFT JOIN ZORVA_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO\n"
    " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY C.CODIGO_OBJETO_CUSTO";

// Finds the title's invoices by three routes: the invoice key on the title itself, the due dates
// stored for an invoice, and a settlement in ACERTO. UNION ALL removes no duplicates, so the NOT
// EXISTS tests do that work: an invoice with due dates is left to the second part, and a title
// with a settlement is left to the third. The first part names the result columns, so the aliases
// used by the grid, such as NOTA_ENTRADA and VALOR_PAGO, must stay there.
const char* const kSqlNotaEntrada =
    "SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA NOTA_ENTRADA, N.ESPECIE, "
    "N.SERIE,\n"
    "       N.DATA_ENTRADA, N.DATA_EMISSAO,\n"
    "       N.NUMERO_CATEGORIA || ' - ' || C.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL,\n"
    "       N.VALOR_TOTAL VALOR_PAGO,\n"
    "       CASE WHEN T.ORIGEM = 'A' THEN T.VALOR ELSE 0 END ADIANTAMENTO,\n"
    "       SUBSTR(NVL(ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(\n"
    "              N.SEQUENCIAL_NOTA_ENTRADA), '0'), 1, 250) ORDEM_COMPRA\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "  JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
    "  LEFT JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA C ON C.NUMERO_CATEGORIA = N.NUMERO_CATEGORIA\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO A\n"
    "                    WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "UNION ALL\n"
    "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA,\n"
    "       N.DATA_EMISSAO, N.NUMERO_CATEGORIA || ' - ' || C.DESCRICAO, N.VALOR_TOTAL,\n"
    "       VN.VALOR_PAGO,\n"
    "       NVL((SELECT SUM(V2.VALOR_PAGO) FROM ZORVA_MAT.VENCIMENTOS_NOTA V2,\n"
    "                   ZORVA_FIN.TITULO_PAGAR T2\n"
    "             WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n"
    "               AND T2.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR\n"
    "               AND T2.ORIGEM = 'A'), 0),\n"
    "       SUBSTR(NVL(ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(\n"
    "              N.SEQUENCIAL_NOTA_ENTRADA), '0'), 1, 250)\n"
    "  FROM ZORVA_MAT.VENCIMENTOS_NOTA VN\n"
    "  JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA\n"
    "  LEFT JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA C ON C.NUMERO_CATEGORIA = N.NUMERO_CATEGORIA\n"
    " WHERE VN.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO A\n"
    "                    WHERE A.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR)\n"
    "UNION ALL\n"
    "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA,\n"
    "       N.DATA_EMISSAO, N.NUMERO_CATEGORIA || ' - ' || C.DESCRICAO, N.VALOR_TOTAL,\n"
    "       N.VALOR_TOTAL, NVL(AC.VALOR_ADIANTAMENTO, 0),\n"
    "       AC.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(AC.DATA, 'DD/MM/YYYY')\n"
    "  FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
    "  JOIN ZORVA_PEC.ACERTO AC ON AC.ID_ACERTO = AF.ID_ACERTO\n"
    "  JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO\n"
    "  JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA\n"
    "  LEFT JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA C ON C.NUMERO_CATEGORIA = N.NUMERO_CATEGORIA\n"
    " WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";

// The advance's value, what it compensated and reimbursed, and what is left of it.
const char* const kSqlTotalAdiantamento =
    "SELECT /*PRG #4044*/ T.VALOR VALOR_ADIANTAMENTO,\n"
    "       NVL((SELECT SUM(P.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_FATURA P\n"
    "             WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) "
    "T_COMPENSADO,\n"
    "       NVL((SELECT SUM(R.VALOR) FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO R\n"
    "             WHERE R.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) "
    "T_RESARCIDO,\n"
    "       T.VALOR - NVL((SELECT SUM(P.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_FATURA P\n"
    "             WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)\n"
    "         - NVL((SELECT SUM(R.VALOR) FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO R\n"
    "             WHERE R.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) SALDO\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND T.ORIGEM = 'A'\n"
    "   AND NVL(T.SITUACAO_APROVACAO, 'N') <> 'R'";

// A data edit the Tab key stops at.
TDBEdit* edicao(TComponent* dono, TWinControl* pai, const char* nome) {
    // TabStop is set by hand for these edits; one created directly with make would need the same
    // line to be reached with the Tab key.
    auto* e = make<TDBEdit>(dono, pai, nome);
    e->TabStop = true;
    return e;
}

// The columns RecarregaTitulo rereads: the stored and read columns the list also reads.
const char* const kColunasRecarga[] = {"CODIGO_OBJETO_CUSTO",
                                       "CODIGO_EMPENHO",
                                       "CODIGO_FORNECEDOR",
                                       "DATA_EMISSAO",
                                       "DATA_VENCIMENTO_ORIGINAL",
                                       "DATA_VENCIMENTO",
                                       "VALOR",
                                       "NUMERO_TITULO",
                                       "MULTA",
                                       "MORA_DIARIA",
                                       "DESCONTO",
                                       "DATA_DESCONTO",
                                       "DATA_BAIXA",
                                       "VALOR_PAGO",
                                       "SEQUENCIAL_ESPECIE_TITULO",
                                       "ORIGEM",
                                       "JUSTIFICATIVA",
                                       "USUARIO_BAIXA",
                                       "ABATIMENTO",
                                       "DESPESAS",
                                       "CODIGO_EMPRESA",
                                       "CODIGO_INDICE",
                                       "NUMERO_TITULO_BANCO",
                                       "CODIGO_TIPO_BAIXA",
                                       "NUMERO_RECNO_DATAFLEX",
                                       "CODIGO_USUARIO",
                                       "CODIGO_BANCO",
                                       "DESCONTO_DIARIO",
                                       "SEQUENCIAL_NOTA_ENTRADA",
                                       "JUROS_MULTA",
                                       "JUROS_MORA",
                                       "OBSERVACAO",
                                       "PEDIDO_CHEQUE",
                                       "STATUS_PAGFOR",
                                       "ID_CONTRATO",
                                       "VALOR_JUROS",
                                       "SITUACAO_APROVACAO",
                                       "DOCUMENTO",
                                       "USUARIO_CRIACAO",
                                       "CODIGO_EMPRESA_LOCAL",
                                       "DATA_INTEGRACAO",
                                       "VALOR_CARTEIRA",
                                       "TAXA_BOLETO",
                                       "TIPO_DESCONTO",
                                       "DATA_FECHAMENTO_CAMBIO",
                                       "VALOR_FECHAMENTO_CAMBIO",
                                       "SEQUENCIAL_TRIBUTACAO_ENTRADA",
                                       "CODIGO_FAVORECIDO",
                                       "OBSERVACAO_PAGFOR"};

}  // namespace

// The order of the steps matters. The pages must exist before the tabs are filled, because their
// controls take a tab sheet as parent, and the queries must exist before ligaEventos, which hangs
// handlers on them. No title is read here: the parameters get their values in FormShow.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe");
    Caption = "Título Pagar Detalhe";
    b_parcela = make<TSpeedButton>(this, ToolBar1, "b_parcela", "G&erar Parcelas");
    b_parcela->Hint = "Gera as parcelas do Título";
    b_parcela->OnClick = [this](TObject* s) { b_parcelaClick(s); };
    criaCabecalho();
    criaPaginas();
    criaAbaDocumento();
    criaAbaDistribuicao();
    criaAbasSatelites();
    // Stays empty for a title whose ORIGEM is not A, since the statement filters on it. For an
    // advance of 1000 with 300 compensated and 200 reimbursed it gives T_COMPENSADO 300,
    // T_RESARCIDO 200 and SALDO 500; the NVL calls keep the balance from turning null when there
    // are no payments or reimbursements.
    Q_Total = std::make_unique<TQuery>("Data_Base");
    Q_Total->SQL().SetText(kSqlTotalAdiantamento);
    criaConsultasCusto();
    criaConsultasBaixaENota();
    ligaEventos();
    criaBuscas();
    criaFiguras();
}

void TF_Titulo_Pagar_Detalhe::criaCabecalho() {
    // The component's name differs from the member's: looking this panel up by name needs
    // "Panel_Dados". Names matter throughout the build, because the locks find their controls with
    // FindComponent, and a renamed control would silently drop out of the locking.
    Panel_Cabecalho = make<TPanel>(this, this, "Panel_Dados");
    Panel_Cabecalho->Align = alTop;
    TPanel* cab = Panel_Cabecalho;
    DBText_Chave = make<TDBText>(this, cab, "DBText_Chave");
    DBEdit20 = edicao(this, cab, "DBEdit20");
    b_Empresa = make<TSpeedButton>(this, cab, "b_Empresa");
    DBText_Empresa = make<TDBText>(this, cab, "DBText_Empresa");
    DBEdit15 = edicao(this, cab, "DBEdit15");
    B_Especie = make<TSpeedButton>(this, cab, "B_Especie");
    DBText_Especie = make<TDBText>(this, cab, "DBText_Especie");
    DBEdit1 = edicao(this, cab, "DBEdit1");
    DBEdit2 = edicao(this, cab, "DBEdit2");
    b_Fornecedor = make<TSpeedButton>(this, cab, "b_Fornecedor");
    DBText_Fornecedor = make<TDBText>(this, cab, "DBText_Fornecedor");
    DBEdit13 = edicao(this, cab, "DBEdit13");
    B_Local = make<TSpeedButton>(this, cab, "B_Local");
    DBText_Local = make<TDBText>(this, cab, "DBText_Local");
    Label40 = make<TLabel>(this, cab, "Label40", "Contrato");
    DBEdit18 = edicao(this, cab, "DBEdit18");
    B_Contrato = make<TSpeedButton>(this, cab, "B_Contrato");
    lblDocumento = make<TLabel>(this, cab, "lblDocumento", "Documento");
    dbdtDocumento = edicao(this, cab, "dbdtDocumento");
    b_Matricula = make<TSpeedButton>(this, cab, "b_Matricula");
    // Hidden until the origin calls for them: RG_OrigemChange shows the contract group for origin
    // T without an exchange contract, and the document group for origin C.
    for (TControl* c : std::initializer_list<TControl*>{Label40, DBEdit18, B_Contrato, lblDocumento,
                                                        dbdtDocumento, b_Matricula})
        c->Visible = false;
    // Has no choices yet. preencheOrigem fills them in FormCreate, since they depend on the
    // configuration.
    RG_Origem = make<TDBRadioGroup>(this, cab, "RG_Origem", "Origem");
    Label32 = make<TLabel>(this, cab, "Label32", "Emissão");
}

void TF_Titulo_Pagar_Detalhe::criaPaginas() {
    PageControl1 = make<TPageControl>(this, this, "PageControl1");
    PageControl1->Align = alClient;
    // The sheet is created without a parent and then attached to the page control, so the order of
    // the calls below is the order of the tabs.
    auto pagina = [&](const char* nome, const char* titulo) {
        auto* t = make<TTabSheet>(this, nullptr, nome, titulo);
        t->SetPageControl(PageControl1);
        return t;
    };
    TabSheet1 = pagina("TabSheet1", "Documento");
    TabSheet2 = pagina("TabSheet2", "Distribuição Financeira");
    tbFavorecido = pagina("tbFavorecido", "Favorecido");
    TabSheet4 = pagina("TabSheet4", "Modalidade Pagamento");
    TabSheet3 = pagina("TabSheet3", "Histórico Pagamento");
    TabSheet5 = pagina("TabSheet5", "Ocorrências");
    tabAnexos = pagina("tabAnexos", "Anexos");
    TabSheet6 = pagina("TabSheet6", "Nota Entrada");
    TabSheet7 = pagina("TabSheet7", "Histórico Cancelamento PagFor");
    tbs_Conversao = pagina("tbs_Conversao", "Conversão");
    tabTitulosAdiantamento = pagina("tabTitulosAdiantamento", "Títulos de Adiantamento");
    tbHistoricoCancelamentoBaixa =
        pagina("tbHistoricoCancelamentoBaixa", "Hist. Cancelamento Baixa");
    tbsHistoricoAprovacao = pagina("tbsHistoricoAprovacao", "Histórico Aprovação");
    // These tabs start out hidden, so whatever fills one of them has to make it visible as well.
    for (TTabSheet* t : {TabSheet7, tbs_Conversao, tabTitulosAdiantamento, tbsHistoricoAprovacao})
        t->TabVisible = false;
}

void TF_Titulo_Pagar_Detalhe::criaAbaDocumento() {
    TTabSheet* doc = TabSheet1;
    Label6 = make<TLabel>(this, doc, "Label6", "Emissão");
    DBDateEdit1 = make<TDBDateEdit>(this, doc, "DBDateEdit1");
    DBDateEdit1->TabStop = true;
    // The emission date starts disabled, and habilitaCabecalho skips it when it reopens the other
    // controls, so opening it is left to the showing of a title.
    DBDateEdit1->Enabled = false;
    DBDateEdit2 = make<TDBDateEdit>(this, doc, "DBDateEdit2");
    DBDateEdit3 = make<TDBDateEdit>(this, doc, "DBDateEdit3");
    DBEdit7 = edicao(this, doc, "DBEdit7");
    AdrockDBCalcEdit4 = edicao(this, doc, "AdrockDBCalcEdit4");
    DBComboBox1 = make<TDBComboBox>(this, doc, "DBComboBox1");
    // The discount can be a percentage or an amount. The choice is bound to DESC_TIPO_DESCONTO,
    // and ValorLiquidoCalculado passes that text on as it stands, so these strings are data and
    // not just captions.
    DBComboBox1->Items = {"%", "$"};
    DBDateEdit4 = make<TDBDateEdit>(this, doc, "DBDateEdit4");
    for (TWinControl* w :
         std::initializer_list<TWinControl*>{DBDateEdit2, DBDateEdit3, DBComboBox1, DBDateEdit4})
        w->TabStop = true;
    DBEdit16 = edicao(this, doc, "DBEdit16");
    DBEdit14 = edicao(this, doc, "DBEdit14");
    DBEdit11 = edicao(this, doc, "DBEdit11");
    DBEdit4 = edicao(this, doc, "DBEdit4");
    b_indice = make<TSpeedButton>(this, doc, "b_indice");
    DBEdit8 = edicao(this, doc, "DBEdit8");
    dbMultaPerc = edicao(this, doc, "dbMultaPerc");
    DBEdit9 = edicao(this, doc, "DBEdit9");
    dbMoraPerc = edicao(this, doc, "dbMoraPerc");
    DBEdit12 = edicao(this, doc, "DBEdit12");
    DBText_ValorAtualizado = make<TDBText>(this, doc, "DBText_ValorAtualizado");
    DBEdit10 = edicao(this, doc, "DBEdit10");
    b_Banco = make<TSpeedButton>(this, doc, "b_Banco");
    dbEdtTaxaBoleto = edicao(this, doc, "dbEdtTaxaBoleto");
    Label45 = make<TLabel>(this, doc, "Label45", "Cotação Dia");
    DBText28 = make<TDBText>(this, doc, "DBText28");
    pnlFechamentoCambio = make<TPanel>(this, doc, "pnlFechamentoCambio", "Fechamento Câmbio");
    cxDBDateEdit1 = make<TDBDateEdit>(this, pnlFechamentoCambio, "cxDBDateEdit1");
    DBEdit3 = edicao(this, pnlFechamentoCambio, "DBEdit3");
    // The amount edits' labels: a refused amount names its field by them.
    const std::pair<TDBEdit*, const char*> rotulos[] = {{DBEdit7, "Valor"},
                                                        {AdrockDBCalcEdit4, "Desconto"},
                                                        {DBEdit16, "Desconto Diário"},
                                                        {DBEdit14, "Despesas"},
                                                        {DBEdit8, "Multa"},
                                                        {DBEdit9, "Mora Diária"},
                                                        {DBEdit12, "Valor Juros"},
                                                        {dbEdtTaxaBoleto, "Taxa de Boleto"}};
    // The label's name comes from the edit's, for example "lblDBEdit7" for the amount.
    // FocusControl is the link by which the caption can be found from the edit.
    for (const auto& [campo, texto] : rotulos)
        make<TLabel>(this, doc, "lbl" + campo->Name(), texto)->FocusControl = campo;
    pnlOrdemVenda = make<TPanel>(this, doc, "pnlOrdemVenda", "Ordem de Venda");
    pnlOrdemVenda->Visible = false;
    lblOrdemVenda = make<TLabel>(this, pnlOrdemVenda, "lblOrdemVenda");
    pgcObservacao = make<TPageControl>(this, doc, "pgcObservacao");
    tsObservacao = make<TTabSheet>(this, nullptr, "tsObservacao", "Observação");
    tsObservacao->SetPageControl(pgcObservacao);
    tsObservacaoPagEletronico = make<TTabSheet>(this, nullptr, "tsObservacaoPagEletronico",
                                                "Observação Pagamento Eletrônico");
    tsObservacaoPagEletronico->SetPageControl(pgcObservacao);
    edmObservacao = make<TDBMemo>(this, tsObservacao, "edmObservacao");
    edmObservacaoPagEletronico =
        make<TDBMemo>(this, tsObservacaoPagEletronico, "edmObservacaoPagEletronico");
}

void TF_Titulo_Pagar_Detalhe::criaAbaDistribuicao() {
    TTabSheet* dist = TabSheet2;
    DBGrid2 = make<TDBGrid>(this, dist, "DBGrid2");
    // Rows are changed through the buttons, the popup menu or a double click, which all lead to
    // the same handlers, and not by typing in the grid.
    DBGrid2->ReadOnly = true;
    b_adiciona = make<TSpeedButton>(this, dist, "b_adiciona", "A&diciona");
    b_modifica = make<TSpeedButton>(this, dist, "b_modifica", "M&odifica");
    b_exclui = make<TSpeedButton>(this, dist, "b_exclui", "E&xclui");
    DBText_ValorTitulo = make<TDBText>(this, dist, "DBText_ValorTitulo");
    DBText_Distribuido = make<TDBText>(this, dist, "DBText_Distribuido");
    DBText12 = make<TDBText>(this, dist, "DBText12");
    // FormShow makes this panel visible when plano_contas_unificado is 1 and hides it for any
    // other value.
    Panel12 = make<TPanel>(this, dist, "Panel12", "Tabela");
    Edit2 = make<TEdit>(this, Panel12, "Edit2");
    Edit2->TabStop = true;
    SpeedButton4 = make<TSpeedButton>(this, Panel12, "SpeedButton4");
    SpeedButton5 = make<TSpeedButton>(this, Panel12, "SpeedButton5");
    Label44 = make<TLabel>(this, Panel12, "Label44");
}

// The tabs whose rows other windows and queries fill: modality, payment history, occurrences,
// attachments and the incoming invoice.
void TF_Titulo_Pagar_Detalhe::criaAbasSatelites() {
    SpeedButton2 = make<TSpeedButton>(this, TabSheet4, "SpeedButton2");
    SpeedButton3 = make<TSpeedButton>(this, TabSheet4, "SpeedButton3");
    DBGrid1 = make<TDBGrid>(this, TabSheet3, "DBGrid1");
    DBGrid1->ReadOnly = true;
    b_imprimir = make<TSpeedButton>(this, TabSheet3, "b_imprimir", "Imprimir");
    // The strip under the payment history. ExibePaineisMoeda decides which of these panels are
    // visible and how wide the national one is, depending on the title's currency.
    pLegenda = make<TPanel>(this, TabSheet3, "pLegenda");
    pMoedaNacional = make<TPanel>(this, TabSheet3, "pMoedaNacional");
    pCotacao = make<TPanel>(this, TabSheet3, "pCotacao");
    pMoedaEstrangeira = make<TPanel>(this, TabSheet3, "pMoedaEstrangeira");
    lbMoedaNacional = make<TLabel>(this, pMoedaNacional, "lbMoedaNacional", "Moeda Nacional");
    lbMoedaEstrangeira = make<TLabel>(this, pMoedaEstrangeira, "lbMoedaEstrangeira");
    DBText11 = make<TDBText>(this, pMoedaNacional, "DBText11");
    b_add_ocorrencia = make<TSpeedButton>(this, TabSheet5, "b_add_ocorrencia");
    b_del_ocorrencia = make<TSpeedButton>(this, TabSheet5, "b_del_ocorrencia");
    cxGridAnexos = make<TDBGrid>(this, tabAnexos, "cxGridAnexos");
    DBGrid_NotaEntrada = make<TDBGrid>(this, TabSheet6, "gbNotaEntrada");
    DBGrid_NotaEntrada->ReadOnly = true;
    SpeedButton6 = make<TSpeedButton>(this, TabSheet6, "SpeedButton6", "&Vencimentos");
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
}

// The apportionment rows with their cached updates and grid, and the distributed total.
void TF_Titulo_Pagar_Detalhe::criaConsultasCusto() {
    Q_Custo_Titulo_Pagar = std::make_unique<TQuery>("Data_Base");
    Q_Custo_Titulo_Pagar->Name = "Q_Custo_Titulo_Pagar";
    Q_Custo_Titulo_Pagar->SQL().SetText(kSqlCusto);
    Upd_Custo_Titulo_Pagar = std::make_unique<TUpdateSQL>();
    // The query joins several tables, so the statements that write the rows are given explicitly.
    // The OLD_ parameter carries the key as it was read, which finds the stored row even if the
    // field was changed in the cache. ORIGEM is read by the query but is not written by the update
    // or the insert.
    Upd_Custo_Titulo_Pagar->ModifySQL().SetText(
        "UPDATE /*PRG #4044*/ ZORVA_FIN.CUSTO_TITULO_PAGAR SET\n"
        "  SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,\n"
        "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO,\n"
        "  VALOR = :VALOR, OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO\n"
        " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
    // A row added without an amount is stored as 0, so the sum of the distribution does not meet a
    // null from here. The key ID_CUSTO_TITULO_PAGAR comes from the dataset and must be filled
    // before the row is applied.
    Upd_Custo_Titulo_Pagar->InsertSQL().SetText(
        "INSERT /*PRG #4044*/ INTO ZORVA_FIN.CUSTO_TITULO_PAGAR\n"
        "  (SEQUENCIAL_TITULO_PAGAR, ID_CUSTO_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, VALOR,\n"
        "   CODIGO_EMPENHO, OBSERVACAO, ID_HISTORICO)\n"
        "VALUES (:SEQUENCIAL_TITULO_PAGAR, :ID_CUSTO_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO,\n"
        "   NVL(:VALOR, 0), :CODIGO_EMPENHO, :OBSERVACAO, :ID_HISTORICO)");
    Upd_Custo_Titulo_Pagar->DeleteSQL().SetText(
        "DELETE /*PRG #4044*/ FROM ZORVA_FIN.CUSTO_TITULO_PAGAR\n"
        " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR");
    // With cached updates a posted row waits in memory until the updates are applied.
    // Q_Total_Custo sums the table, so its figures follow what the database holds and not rows
    // still waiting in this cache.
    Q_Custo_Titulo_Pagar->SetCachedUpdates(true);
    Q_Custo_Titulo_Pagar->SetUpdateObject(Upd_Custo_Titulo_Pagar.get());
    DS_Custo_Titulo_Pagar = std::make_unique<TDataSource>(Q_Custo_Titulo_Pagar.get());
    DS_Custo_Titulo_Pagar->Name = "DS_Custo_Titulo_Pagar";
    DBGrid2->SetDataSource(DS_Custo_Titulo_Pagar.get());
    DBGrid2->AddColumn("VALOR", "Valor");
    DBGrid2->AddColumn("DESCRICAO_OBJETO_CUSTO", "Objeto Custo");
    // Must remain the third column: FormShow retitles Columns(2) as "Conta Contábil" or "Empenho".
    // Inserting a column before it would put that title over the wrong data.
    DBGrid2->AddColumn("DESCRICAO_EMPENHO", "Empenho");

    Q_Total_Custo = std::make_unique<TQuery>("Data_Base");
    // A title of 1000 with rows of 600 and 250 gives VALOR_DISTRIBUIDO 850 and A_DISTRIBUIR 150.
    // Without any apportionment row the join and GROUP BY give no row at all, not a row of zeros,
    // and ReabreTotalCusto relies on that emptiness to show the full title value.
    Q_Total_Custo->SQL().SetText(
        "SELECT /*PRG #4044*/ SUM(C.VALOR) * 1.0 VALOR_DISTRIBUIDO,\n"
        "       (T.VALOR - SUM(C.VALOR)) * 1.0 A_DISTRIBUIR\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T, ZORVA_FIN.CUSTO_TITULO_PAGAR C\n"
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
        "   AND C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
        " GROUP BY T.VALOR");
    DS_Total_Custo = std::make_unique<TDataSource>(Q_Total_Custo.get());
    DS_Total_Custo->Name = "DS_Total_Custo";
    DBText_Distribuido->SetDataSource(DS_Total_Custo.get());
    DBText_Distribuido->SetDataField("VALOR_DISTRIBUIDO");
}

// The settlements of "Histórico Pagamento" (their text comes with the figures), the invoice tab's
// invoices, the conversion items and the updated value.
void TF_Titulo_Pagar_Detalhe::criaConsultasBaixaENota() {
    Q_Baixa = std::make_unique<TQuery>("Data_Base");
    Q_Baixa->Name = "Q_Baixa";
    DSQ_Baixa = std::make_unique<TDataSource>(Q_Baixa.get());
    DBGrid1->SetDataSource(DSQ_Baixa.get());
    // The selected row of the focused grid is white on the highlight even when it is a reversal,
    // which is why that test returns first. Other rows are red when ESTORNO is 1 and black
    // otherwise, so the colour has to be set again for each cell.
    DBGrid1->OnDrawColumnCell = [this](int, TColumn*, bool selecionada) {
        if (selecionada && DBGrid1->Focused()) {
            DBGrid1->Canvas.Font.Color = clWhite;
            return;
        }
        TField* e = Q_Baixa->FindField("ESTORNO");
        DBGrid1->Canvas.Font.Color = e && e->AsInteger() == 1 ? clRed : clBlack;
    };
    // Runs at each opening of Q_Baixa, also when ValorBrutoBaixado reopens it with a filter.
    // Columns are looked up with FindField, so a text of the query that lacks one of them still
    // opens.
    Q_Baixa->AfterOpen = [this](TDataSet& d) {
        for (const char* c :
             {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "VALOR_ABERTO"})
            if (TField* f = d.FindField(c)) f->DisplayFormat = "##,###,##0.00";
        // The open amount comes from the settlements when there are any. Without them DBText11 is
        // pointed at the title's own VALOR_ATUALIZADO, because an empty result would leave the
        // field blank.
        if (!d.IsEmpty()) {
            DBText11->SetDataSource(DSQ_Baixa.get());
            DBText11->SetDataField("VALOR_ABERTO");
        } else if (Lista.fonte) {
            DBText11->SetDataSource(Lista.fonte);
            DBText11->SetDataField("VALOR_ATUALIZADO");
        }
    };

    Q_NotaEntrada = std::make_unique<TQuery>("Data_Base");
    Q_NotaEntrada->Name = "Q_NotaEntrada";
    Q_NotaEntrada->SQL().SetText(kSqlNotaEntrada);
    Q_NotaEntrada->AfterOpen = [](TDataSet& d) {
        for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
            if (TField* f = d.FindField(c)) f->DisplayFormat = ",0.00";
    };
    DS_NotaEntrada = std::make_unique<TDataSource>(Q_NotaEntrada.get());
    DBGrid_NotaEntrada->SetDataSource(DS_NotaEntrada.get());
    for (auto [campo, titulo] :
         {std::pair{"NOTA_ENTRADA", "Nota"}, std::pair{"DATA_ENTRADA", "Entrada"},
          std::pair{"VALOR_TOTAL", "Valor Total"}, std::pair{"VALOR_PAGO", "Valor Pago"}})
        DBGrid_NotaEntrada->AddColumn(campo, titulo);

    // A row here means the title is the result of a conversion. FormClose opens this query to
    // exempt such titles from the minimum term.
    Q_Conversao = std::make_unique<TQuery>("Data_Base");
    Q_Conversao->SQL().SetText(
        "SELECT /*PRG #4044*/ * FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR\n"
        " WHERE SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO_PAGAR");
    // Only the key and today's date on the server go to the database function, so amounts typed
    // and not yet saved have no influence on this value. ValorLiquidoCalculado is the counterpart
    // that works on the edited row.
    Q_ValorAtualizado = std::make_unique<TQuery>("Data_Base");
    Q_ValorAtualizado->SQL().SetText(
        "SELECT /* PRG #4044 */ ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(\n"
        "       :SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO FROM DUAL");
}

void TF_Titulo_Pagar_Detalhe::ligaEventos() {
    // The rules of the apportionment hang on the dataset and not on the buttons, so they hold
    // however a row is changed. After a post GeraCustoTituloPagar runs, and moving to another row
    // reopens the total.
    Q_Custo_Titulo_Pagar->BeforePost = [this](TDataSet& d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar->BeforeDelete = [this](TDataSet& d) {
        Q_Custo_Titulo_PagarBeforeDelete(d);
    };
    Q_Custo_Titulo_Pagar->AfterInsert = [this](TDataSet& d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar->AfterPost = [this](TDataSet&) { GeraCustoTituloPagar(); };
    Q_Custo_Titulo_Pagar->AfterScroll = [this](TDataSet&) { ReabreTotalCusto(); };

    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    // The group's click also arrives when the value changes from code or from the row. Visibility
    // must follow in all those cases, so RG_OrigemChange runs first and unconditionally. The
    // questions and changes of RG_OrigemClick are meant for the clerk's own choice, hence the
    // tests for focus and for a choice being put back.
    RG_Origem->OnClick = [this](TObject* s) {
        RG_OrigemChange();
        if (ActiveControl() == RG_Origem && !voltandoOrigem_) RG_OrigemClick(s);
    };
    RG_Origem->OnEnter = [this](TObject* s) { RG_OrigemEnter(s); };
    RG_Origem->OnExit = [this](TObject* s) { RG_OrigemExit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit15->OnExit = [this](TObject* s) { DBEdit15Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBDateEdit2->OnExit = [this](TObject* s) { DBDateEdit2Exit(s); };
    DBDateEdit3->OnExit = [this](TObject* s) { DBDateEdit3Exit(s); };
    DBDateEdit4->OnExit = [this](TObject* s) { DataDescontoExit(s); };
    DBEdit8->OnExit = [this](TObject* s) { DataDescontoExit(s); };
    dbMultaPerc->OnExit = [this](TObject* s) { dbMultaPercExit(s); };
    dbMoraPerc->OnExit = [this](TObject* s) { dbMoraPercExit(s); };
    DBEdit12->OnExit = [this](TObject* s) { DBEdit12Exit(s); };
    DBEdit9->OnExit = [this](TObject*) { Calcula_Valor_Liquido(); };
    DBEdit16->OnExit = [this](TObject* s) { DBEdit16Exit(s); };
    AdrockDBCalcEdit4->OnExit = [this](TObject* s) { AdrockDBCalcEdit4Exit(s); };
    dbEdtTaxaBoleto->OnExit = [this](TObject* s) { dbEdtTaxaBoletoExit(s); };
    // A new amount changes the distribution and the charges derived from percentages, so both
    // amount edits share ValorExit.
    DBEdit7->OnExit = [this](TObject* s) { ValorExit(s); };
    DBEdit3->OnExit = [this](TObject* s) { ValorExit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    b_adiciona->OnClick = [this](TObject* s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](TObject* s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](TObject* s) { b_excluiClick(s); };
    DBGrid2->OnDblClick = [this](TObject* s) { b_modificaClick(s); };
    Adiciona1->OnClick = [this](TObject* s) { b_adicionaClick(s); };
    Modifica1->OnClick = [this](TObject* s) { b_modificaClick(s); };
    Exclui1->OnClick = [this](TObject* s) { b_excluiClick(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
}

// custo_ is destroyed first because it is bound to this form's data sources and holds callbacks
// that capture this form; it must not live on while they are taken apart.
TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
    custo_.reset();
    soltaBuscas();
    desligaFiguras();
    modalidades_.reset();
    // The data sources are members and disappear before the base class destroys the controls it
    // owns. Each text and grid therefore lets go of its source here, or it would still point to a
    // destroyed object.
    for (TDBText* t : {DBText_Chave, DBText_Empresa, DBText_Especie, DBText_Fornecedor,
                       DBText_Local, DBText_ValorAtualizado, DBText28, DBText_ValorTitulo,
                       DBText_Distribuido, DBText12, DBText11})
        t->SetDataSource(nullptr);
    DBGrid1->SetDataSource(nullptr);
    DBGrid2->SetDataSource(nullptr);
    DBGrid_NotaEntrada->SetDataSource(nullptr);
}

// MainTable must be set before this is called, as it is dereferenced without a test. Code that can
// run earlier asks editando or tests MainTable itself, as ReabreTotalCusto does.
TQuery& TF_Titulo_Pagar_Detalhe::titulo() const {
    return *MainTable;
}

// Gives the cost window and the occurrence and attachment tabs what they need from this form
// without exposing the form itself. The functions look up the title and the list when they are
// called, so they follow a change of row, but they capture this form and must not be used after it
// is gone.
TLigacoesTitulo TF_Titulo_Pagar_Detalhe::ligacoes() {
    TLigacoesTitulo lig;
    lig.Titulo = [this]() -> TQuery& { return titulo(); };
    lig.FonteTitulo = [this] { return Lista.fonte; };
    lig.AnotaLogLista = [this](const std::string& texto) {
        if (Lista.anotaLog) Lista.anotaLog(texto);
    };
    lig.Grava = [this] { Grava(); };
    lig.GravaCache = [this] { Gravar(titulo()); };
    lig.RecarregaTitulo = [this] { RecarregaTitulo(); };
    lig.ReabreTotalCusto = [this] { ReabreTotalCusto(); };
    lig.Calcula_Valor_Liquido = [this] { Calcula_Valor_Liquido(); };
    lig.ValorLiquidoCalculado = [this] { return ValorLiquidoCalculado(); };
    lig.ValorBrutoBaixado = [this] { return ValorBrutoBaixado(); };
    // Puts the text kept in sql_baixa back before opening. ValorBrutoBaixado leaves a filter in
    // the same query, and without this step the history would go on hiding the settlements that
    // the filter excludes. Before the first showing sql_baixa is empty and the current text
    // stands.
    lig.ReabreBaixa = [this] {
        Q_Baixa->Close();
        if (!sql_baixa.empty()) Q_Baixa->SQL().SetText(sql_baixa);
        Q_Baixa->ParamByName("SEQUENCIAL")
            .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
        Q_Baixa->ParamByName("HOJE").SetAsDateTime(DataServidor().datePart());
        Q_Baixa->Open();
    };
    lig.CodigoFornecedor = [this] { return DBEdit2->Text(); };
    // These two are looked up once, when the bundle is made, unlike the functions above. Each is
    // null if no control of that name and kind exists at that moment.
    lig.edtFavorecido = dynamic_cast<TControl*>(FindComponent("edtFavorecido"));
    lig.btnFavorecido = dynamic_cast<TControl*>(FindComponent("btnFavorecido"));
    return lig;
}

// False without a table, so handlers that fire while the window is being built or closed can ask
// it freely. It covers a new title as well as an existing one being changed.
bool TF_Titulo_Pagar_Detalhe::editando() const {
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

// Records that a rule, not the clerk, changed this column. Without the mark
// VerificaColunasBloqueadas would refuse the save when a rule writes to a column whose control is
// locked. Upper case is used so that the name matches however the caller wrote it; FormShow and a
// successful Grava empty the set.
void TF_Titulo_Pagar_Detalhe::marcaRegra(const std::string& coluna) {
    alteradasPorRegra_.insert(UpperCase(coluna));
}

// Can be called again with another source, and with null to unbind the controls; in that case no
// dataset is found and the chaining at the end is skipped.
void TF_Titulo_Pagar_Detalhe::LigaDados(TDataSource* fonte) {
    auto liga = [&](auto* c, const char* campo) {
        c->SetDataSource(fonte);
        c->SetDataField(campo);
    };
    liga(DBText_Chave, "SEQUENCIAL_TITULO_PAGAR");
    liga(DBEdit20, "CODIGO_EMPRESA");
    liga(DBText_Empresa, "RAZAO_SOCIAL_EMPRESA");
    liga(DBEdit15, "CODIGO_ESPECIE");
    liga(DBText_Especie, "DESCRICAO_ESPECIE_TITULO");
    liga(DBEdit1, "NUMERO_TITULO");
    liga(DBEdit2, "CODIGO_FORNECEDOR");
    liga(DBText_Fornecedor, "RAZAO_SOCIAL_FORNECEDOR");
    liga(DBEdit13, "CODIGO_EMPRESA_LOCAL");
    liga(DBText_Local, "RAZAO_SOCIAL_LOCAL");
    liga(DBEdit18, "ID_CONTRATO");
    liga(dbdtDocumento, "DOCUMENTO");
    liga(RG_Origem, "ORIGEM");
    liga(DBDateEdit1, "DATA_EMISSAO");
    liga(DBDateEdit2, "DATA_VENCIMENTO_ORIGINAL");
    liga(DBDateEdit3, "DATA_VENCIMENTO");
    liga(DBEdit7, "VALOR");
    liga(AdrockDBCalcEdit4, "DESCONTO");
    liga(DBComboBox1, "DESC_TIPO_DESCONTO");
    liga(DBDateEdit4, "DATA_DESCONTO");
    liga(DBEdit16, "DESCONTO_DIARIO");
    liga(DBEdit14, "DESPESAS");
    liga(DBEdit11, "NUMERO_TITULO_BANCO");
    liga(DBEdit4, "CODIGO_INDICE");
    liga(DBEdit8, "MULTA");
    liga(dbMultaPerc, "JUROS_MULTA");
    liga(DBEdit9, "MORA_DIARIA");
    liga(dbMoraPerc, "JUROS_MORA");
    liga(DBEdit12, "VALOR_JUROS");
    liga(DBText_ValorAtualizado, "VALOR_ATUALIZADO");
    liga(DBEdit10, "CODIGO_BANCO");
    liga(dbEdtTaxaBoleto, "TAXA_BOLETO");
    liga(DBText28, "COTACAO_DIA");
    liga(cxDBDateEdit1, "DATA_FECHAMENTO_CAMBIO");
    liga(DBEdit3, "VALOR_FECHAMENTO_CAMBIO");
    liga(edmObservacao, "OBSERVACAO");
    liga(edmObservacaoPagEletronico, "OBSERVACAO_PAGFOR");
    liga(DBText_ValorTitulo, "VALOR");
    ligaBuscas(fonte);
    // The locks are checked last, after the record rules of the title.
    if (auto* q = dynamic_cast<TQuery*>(fonte ? fonte->DataSet() : nullptr); q && !encadeado_) {
        // Set before the handler is replaced, so binding again does not wrap the chain a second
        // time and run the title's own rules behind several layers.
        encadeado_ = true;
        auto anterior = q->BeforePost;
        // The earlier handler is copied into the closure because the property it came from is
        // overwritten here. If it raises, the post stops and the locks are not examined. The
        // comparison with MainTable limits the check to the dataset this window is working on.
        q->BeforePost = [this, anterior](TDataSet& d) {
            if (anterior) anterior(d);
            if (MainTable == &d) VerificaColunasBloqueadas();
        };
    }
}

// Items and Values run in parallel: position 0 is M, 1 T, 2 A, 3 D and 4 P. With the academic
// option C takes position 5 and O and L move to 6 and 7; without it they sit at 5 and 6. Other
// methods address these choices by position, so adding or reordering one means changing them too.
void TF_Titulo_Pagar_Detalhe::preencheOrigem() {
    bool academico = numero(ValorConfiguracao("utiliza_academico")) == 1;
    RG_Origem->Items = {"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas",
                        "Previsões"};
    RG_Origem->Values = {"M", "T", "A", "D", "P"};
    if (academico) {
        RG_Origem->Items.push_back("Acadêmico");
        RG_Origem->Values.push_back("C");
    }
    for (auto [item, codigo] : {std::pair{"Conversão", "O"}, std::pair{"Folha Pagamento", "L"}}) {
        RG_Origem->Items.push_back(item);
        RG_Origem->Values.push_back(codigo);
    }
    RG_Origem->EnableAllItems();
    // An advance can be shown in the group but not chosen by hand; habilitaCabecalho repeats this
    // after enabling all items.
    RG_Origem->SetItemEnabled(2, false);
}

void TF_Titulo_Pagar_Detalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    // The cost window is created once with the form and kept in custo_. The global pointer only
    // refers to it and owns nothing.
    custo_ = std::make_unique<TF_Titulo_Pagar_Detalhe_Custo>(nullptr);
    F_Titulo_Pagar_Detalhe_Custo = custo_.get();
    // Comes after the constructor has made both data sources, which the cost window shares with
    // this form, so a row changed there is the row shown in this grid.
    custo_->LigaDados(DS_Custo_Titulo_Pagar.get(), DS_Total_Custo.get(), ligacoes());
    Ocorrencias = std::make_unique<AbaOcorrencias>(this, TabSheet5, b_add_ocorrencia,
                                                   b_del_ocorrencia, ligacoes());
    Anexos = std::make_unique<AbaAnexos>(this, tabAnexos, cxGridAnexos, TabSheet6, *Q_NotaEntrada,
                                         ligacoes());
    b_imprimir->OnClick = [this](TObject* s) { b_imprimirClick(s); };
    preencheOrigem();
}

// Showing --------------------------------------------------------------------------------------

EntradaBloqueio TF_Titulo_Pagar_Detalhe::entradaBloqueio() {
    // Gathers the facts the locking decision needs from the row, the configuration, the database
    // and the list, so that EstadoFinalControles can decide from this structure alone. FormShow
    // must have opened Q_Baixa before, and must have set a default origin, because both are read
    // here.
    TQuery& t = titulo();
    EntradaBloqueio e;
    e.estado = t.State() == dsInsert ? EntradaBloqueio::Estado::Inserindo
               : t.State() == dsEdit ? EntradaBloqueio::Estado::Editando
                                     : EntradaBloqueio::Estado::Consultando;
    e.ativaOuDesativa = AtivaOuDesativa;
    e.aprovacaoPagamento = numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) == 1;
    std::string sit = t.FieldByName("SITUACAO_APROVACAO").AsString();
    // An empty text has no first character worth reading, so a blank stands for "no situation".
    // The origin below and the stored situation are handled the same way.
    e.situacaoAprovacao = sit.empty() ? ' ' : sit[0];
    std::string origem = t.FieldByName("ORIGEM").AsString();
    e.origem = origem.empty() ? ' ' : origem[0];
    // Both signs are required: an integration date and a record number other than 0. A date alone
    // does not mark the title as integrated.
    e.integrado = !t.FieldByName("DATA_INTEGRACAO").IsNull() &&
                  numero(t.FieldByName("NUMERO_RECNO_DATAFLEX").Value()) != 0;
    e.metodoC = VarToStr(ValorConfiguracao("CALCULO_FATURAMENTO")) == "METODO_C";
    // These facts come from the stored row and not from the dataset, so a due date typed but not
    // saved does not move the lock. A title due in ten days gives 10, one due yesterday gives -1.
    // q is just a view of the query; dono owns it and frees it at the end of the block.
    if (e.metodoC) {
        TQuery* q = nullptr;
        std::unique_ptr<TQuery> dono(AbreConsulta(
            q,
            "SELECT /*PRG #4044*/ TRUNC(DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE) DIAS,\n"
            "       NUMERO_RECNO_DATAFLEX, SITUACAO_APROVACAO FROM ZORVA_FIN.TITULO_PAGAR\n"
            " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ",
            {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
        if (!q->IsEmpty()) {
            e.diasVencimento = static_cast<long>(numero(q->Fields(0).Value()).trunc());
            e.recnoGravado = !q->Fields(1).IsNull();
            std::string s = q->Fields(2).AsString();
            e.situacaoGravada = s.empty() ? ' ' : s[0];
        }
    }
    e.replicacao = numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1;
    e.academico = numero(ValorConfiguracao("utiliza_academico")) == 1;
    // The window can be used without a list that supplies this query. The fields set here then
    // keep the defaults of the structure.
    if (Lista.bloqueioAlteracao) {
        TQuery& b = *Lista.bloqueioAlteracao;
        e.alteraTituloPagar =
            b.Active() && !b.IsEmpty() && numero(b.FieldByName("ALTERA_TITULO_PAGAR").Value()) != 0;
        e.listaVisivel = Lista.visivel();
        e.dataEmissaoLiberada = Lista.dataEmissaoLiberada(t);
    }
    TQuery* f = nullptr;
    // USER is the database login of the session. A login without an employee record yields no row,
    // and the right to change the distribution keeps its default.
    std::unique_ptr<TQuery> dono(AbreConsulta(f,
                                              "SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM "
                                              "ZORVA_RH.FUNCIONARIO\nWHERE USERNAME = USER",
                                              {}));
    if (!f->IsEmpty()) e.alterarDistribuicao = numero(f->Fields(0).Value()) != 0;
    e.temBaixas = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
    // Asked just for invoice titles, which saves the query for the other origins. It tells whether
    // the user has a collection location defined for the title's company.
    if (e.origem == 'M')
        e.localCobrancaUsuario = !VarIsNull(
            primeiro("SELECT /*PRG #4044*/ P.CODIGO_EMPRESA_LOCAL FROM "
                     "ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA P\n"
                     " WHERE P.CODIGO_EMPRESA = :EMPRESA AND UPPER(P.USUARIO) = UPPER(USER)",
                     {{"EMPRESA", t.FieldByName("CODIGO_EMPRESA").Value()}}));
    e.tributacao = !t.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull();
    return e;
}

// Turns the decision into control states. FormShow calls it once the dependent data is open, and
// the result stays in bloqueios_ because the check before each post needs to know what was locked.
void TF_Titulo_Pagar_Detalhe::aplicaBloqueios() {
    bloqueios_ = EstadoFinalControles(entradaBloqueio());
    altera_distribuicao = bloqueios_.altera_distribuicao;
    // The general switch-off has to come before the loop below. Reversed, it would close again the
    // controls that remain usable in a read-only title.
    if (bloqueios_.somenteLeitura) {
        HabilitaControles(Panel_Cabecalho, false);
        HabilitaControles(PageControl1, false);
    }
    // A name that matches no component gives null, each cast fails and the entry is skipped. The
    // order of the tests matters as well: edits and radio groups are controls too, and reaching
    // the last branch first would leave their read-only state and colour unchanged.
    for (const auto& [nome, on] : bloqueios_.usavel) {
        TComponent* c = FindComponent(nome);
        if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
            e->ReadOnly = !on;
            e->Enabled = on;
            e->Color = on ? clWindow : clBtnFace;
        } else if (auto* m = dynamic_cast<TMenuItem*>(c)) {
            m->Enabled = on;
        } else if (auto* rg = dynamic_cast<TDBRadioGroup*>(c)) {
            rg->Enabled = on;
            rg->ReadOnly = !on;
        } else if (auto* k = dynamic_cast<TControl*>(c)) {
            k->Enabled = on;
        }
    }
    // The decision lists the choices by position, in the order preencheOrigem filled them.
    for (std::size_t i = 0; i < bloqueios_.itensOrigem.size(); ++i)
        RG_Origem->SetItemEnabled(static_cast<int>(i), bloqueios_.itensOrigem[i]);
    B_Novo->Visible = bloqueios_.novoVisivel;
    Novo1->Visible = bloqueios_.novoVisivel;
    // With the New button hidden, the remaining buttons move left to close the gap. The shortcut
    // is cleared too, so the key does not stay available for a command that is no longer shown.
    if (!bloqueios_.novoVisivel) {
        Novo1->ShortCut = 0;
        B_Grava->Left = 0;
        B_Sair->Left = 76;
        b_parcela->Left = 160;
    }
    Label32->Visible = bloqueios_.notaVisivel;
    TabSheet6->TabVisible = bloqueios_.notaVisivel;
}

// Undoes aplicaBloqueios when the window closes. The locks are set from a list that need not name
// each control, so a control locked for one title could otherwise stay locked for the next.
void TF_Titulo_Pagar_Detalhe::habilitaCabecalho() {
    for (const std::string& nome : ControlesBloqueaveis()) {
        // The emission date is set by each showing alone.
        if (nome == "DBDateEdit1") continue;
        TComponent* c = FindComponent(nome);
        if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
            e->ReadOnly = false;
            e->Enabled = true;
            e->Color = clWindow;
        } else if (auto* m = dynamic_cast<TMenuItem*>(c)) {
            m->Enabled = true;
        } else if (auto* rg = dynamic_cast<TDBRadioGroup*>(c)) {
            rg->Enabled = true;
            rg->ReadOnly = false;
        } else if (auto* k = dynamic_cast<TControl*>(c)) {
            k->Enabled = true;
        }
    }
    RG_Origem->EnableAllItems();
    RG_Origem->SetItemEnabled(2, false);
    lbMoedaNacional->Caption = "Moeda Nacional";
}

// Prepares everything for the title now current, in an order that counts: the key is read first,
// the queries are opened with it, then the origin gets its default, and the locks are decided
// after that. Visibility by origin follows the locks.
void TF_Titulo_Pagar_Detalhe::FormShow(TObject* Sender) {
    TQuery& t = titulo();
    // What a rule changed in the previous title must not excuse a change in this one, and an
    // agreed but unsaved removal of invoices is dropped as well.
    alteradasPorRegra_.clear();
    desvincularNotas_ = false;
    const Variant chave = t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
    pgcObservacao->SetActivePage(tsObservacao);
    Q_Total->Close();
    Q_Total->ParamByName("CHAVE").SetValue(chave);
    Q_Total->Open();
    if (t.FieldByName("ORIGEM").AsString() != "A")
        TabSheet6->Caption = "Nota Entrada";
    else
        TabSheet6->Caption = "Compensação";
    p_Total->Visible = gbTipoBaixa->Visible = t.FieldByName("ORIGEM").AsString() == "A";
    // Kept from the first showing on, while the text still contains the filter mark. FormShow,
    // ReabreBaixa and ValorBrutoBaixado all start from this copy.
    if (sql_baixa.empty()) sql_baixa = Q_Baixa->SQL().Text();
    if (VarToStr(ValorConfiguracao("CALCULO_FATURAMENTO")) == "METODO_C")
        Label6->Caption = "Movimento";
    plano_contas_unificado =
        static_cast<int>(numero(ValorConfiguracao("plano_contas_unificado")).trunc());
    PageControl1->SetActivePage(TabSheet1);
    // The charges follow the format of the title's amount, so that a title in another currency
    // shows its figures alike.
    const std::string formato = t.FieldByName("VALOR").DisplayFormat;
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO",
                          "VALOR_LIQUIDO", "DESCONTO", "DESCONTO_DIARIO"})
        t.FieldByName(c).DisplayFormat = formato;

    Variant nacional = ValorConfiguracao("MOEDA_NACIONAL");
    Variant estrangeira = ValorConfiguracao("MOEDA_ESTRANGEIRA1");
    const TField& indice = t.FieldByName("CODIGO_INDICE");
    // The day's rate is shown for a third currency alone. With national 1 and foreign 2
    // configured, index 3 shows it, while 1, 2 or an empty index hide it.
    bool cotacao = !indice.IsNull() && numero(indice.Value()) != numero(nacional) &&
                   numero(indice.Value()) != numero(estrangeira);
    ResumoMoeda();
    Label45->Visible = cotacao;
    DBText28->Visible = cotacao;

    Q_Baixa->Close();
    Q_Baixa->SQL().SetText(sql_baixa);
    Q_Baixa->ParamByName("SEQUENCIAL").SetValue(chave);
    Q_Baixa->ParamByName("HOJE").SetAsDateTime(DataServidor().datePart());
    Q_Baixa->Open();
    b_imprimir->Enabled = !Q_Baixa->IsEmpty();
    AbreResumo();

    reabreCusto();
    AbreHistoricoCancelamentoPagFor();
    AbreHistoricoAprovacao();
    abreAbaModalidade();
    Q_NotaEntrada->Close();
    Q_NotaEntrada->ParamByName("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
    Q_NotaEntrada->Open();
    if (Ocorrencias) Ocorrencias->Reabre();
    if (Anexos) Anexos->Reabre();
    AbreTipoBaixa();

    // A title in edit without an origin becomes an invoice title. This must happen before
    // aplicaBloqueios, whose decision depends on the origin, and it is marked as a rule so that a
    // locked origin group does not block the save.
    if (editando() && t.FieldByName("ORIGEM").AsString().empty()) {
        t.FieldByName("ORIGEM").SetAsString("M");
        marcaRegra("ORIGEM");
    }
    if (numero(primeiro("SELECT PEDIDO_CHEQUE FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
                        {{"SEQ", chave}})) == 1)
        MessageDlg("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !", mtInformation,
                   {mbOK});

    gerou_parcela = 0;
    // Needs Q_Baixa open, since existing settlements are one of its inputs, and the origin settled
    // by the default above.
    aplicaBloqueios();
    // The collection location the user's parameter gives a new invoice title.
    if (editando() && t.FieldByName("ORIGEM").AsString() == "M" &&
        (t.State() == dsInsert || numero(t.FieldByName("CODIGO_EMPRESA_LOCAL").Value()) == 0)) {
        // An existing title receives the location only if it has none, a new one in any case. The
        // name is written along with the code so the header shows both without a new read, and the
        // mark lets the column through when its edit is locked.
        TQuery* q = nullptr;
        std::unique_ptr<TQuery> dono(AbreConsulta(
            q,
            "SELECT /*PRG #4044*/ P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL\n"
            "  FROM ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA P, ZORVA_FIS.EMPRESA E\n"
            " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL AND P.CODIGO_EMPRESA = :EMPRESA\n"
            "   AND UPPER(P.USUARIO) = UPPER(USER)",
            {{"EMPRESA", t.FieldByName("CODIGO_EMPRESA").Value()}}));
        if (!q->IsEmpty()) {
            t.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(q->Fields(0).Value());
            t.FieldByName("RAZAO_SOCIAL_LOCAL").SetValue(q->Fields(1).Value());
            marcaRegra("CODIGO_EMPRESA_LOCAL");
        }
    }
    Panel12->Visible = plano_contas_unificado == 1;
    DBGrid2->Columns(2)->Title.Caption = plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho";
    AtualizaPainelFechamentoCambio();
    // After aplicaBloqueios on purpose: both set the visibility of the emission label and the
    // invoice tab, and the origin has the last word.
    RG_OrigemChange();

    AbreConversoes();
    AbreTitulosAdiantamento();
    AbreHistoricoCancelamento();
    ExibePainelOrdemVenda();

    // The focus goes to the first usable control in the order origin, location, company, with the
    // kind of title as the last resort. The locks must be in place by now, and the value is set
    // before the base class finishes the showing.
    FirstTabField = RG_Origem->Enabled  ? static_cast<TWinControl*>(RG_Origem)
                    : DBEdit13->Enabled ? static_cast<TWinControl*>(DBEdit13)
                    : DBEdit20->Enabled ? static_cast<TWinControl*>(DBEdit20)
                                        : static_cast<TWinControl*>(DBEdit15);
    TF_DetailGrid2::FormShow(Sender);
}

// Closing first is what makes the new key take effect. The format is set after opening because
// that is when the field can be expected to exist.
void TF_Titulo_Pagar_Detalhe::reabreCusto() {
    Q_Custo_Titulo_Pagar->Close();
    Q_Custo_Titulo_Pagar->ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Custo_Titulo_Pagar->Open();
    if (TField* f = Q_Custo_Titulo_Pagar->FindField("VALOR")) f->DisplayFormat = "##,###,##0.00";
    ReabreTotalCusto();
}

// Can be called by a scroll of the apportionment rows before a title is open, hence the early
// return. The mask comes from the title's own row, so the totals follow its currency.
void TF_Titulo_Pagar_Detalhe::ReabreTotalCusto() {
    if (!MainTable || !MainTable->Active()) return;
    Q_Total_Custo->Close();
    Q_Total_Custo->ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Total_Custo->Open();
    std::string mascara = titulo().FieldByName("MASCARA").AsString();
    for (const char* c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
        Q_Total_Custo->FieldByName(c).DisplayFormat = mascara;
    // Both displays of the amount still to distribute, here and in the cost window, follow the
    // same choice. A title of 1000 without apportionment rows has no total row, so the text is
    // pointed at VALOR and shows 1000 as still to distribute.
    auto liga = [&](TDBText* t) {
        if (!Q_Total_Custo->IsEmpty()) {
            t->SetDataSource(DS_Total_Custo.get());
            t->SetDataField("A_DISTRIBUIR");
        } else if (Lista.fonte) {
            t->SetDataSource(Lista.fonte);
            t->SetDataField("VALOR");
        }
    };
    liga(DBText12);
    if (custo_) liga(custo_->DBText12);
}

// Closing and saving ---------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::FormClose(TObject* Sender, TCloseAction& Action) {
    // The base class decides first, and if it keeps the window open nothing below may run, as the
    // title is still being worked on.
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == caNone) return;
    TQuery& t = titulo();
    if (AtivaOuDesativa) {
        Verifica_Rateio();
        auto [minimo, dias] = pagar::prazoVencimento(t);
        if (t.UpdatesPending() || RegistroAlterado(&t)) {
            // The shortest term among the title's empenhos replaces the company's. With 5 for the
            // company and empenhos of 10 and 15 days the minimum is 10. The -1 means no empenho
            // defines a term and leaves the company's value in force, whereas a 0 is a real
            // setting that switches the check off.
            Variant empenho = primeiro(
                "SELECT NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1)\n"
                "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR C, ZORVA_FIN.PARAMETROS P,\n"
                "       ZORVA_FIN.PARAMETROS_EMPENHO PE\n"
                " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQ AND P.CODIGO_EMPRESA = :EMPRESA\n"
                "   AND PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PE.CODIGO_EMPENHO = "
                "C.CODIGO_EMPENHO",
                {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()},
                 {"EMPRESA", t.FieldByName("CODIGO_EMPRESA").Value()}});
            if (numero(empenho) >= 0) minimo = numero(empenho);
            Q_Conversao->Close();
            Q_Conversao->ParamByName("SEQUENCIAL_TITULO_PAGAR")
                .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
            Q_Conversao->Open();
            // Reached with a positive minimum alone, and a title made by a conversion is exempt.
            // With a minimum of 10 a term of 7 days is refused and exactly 10 passes.
            if (minimo > 0 && dias < minimo && Q_Conversao->IsEmpty() && !t.Modified()) {
                MessageDlg(
                    "O prazo de vencimento deve ser maior que " + CurrToStr(minimo) + " dias!",
                    mtInformation, {mbOK});
                PageControl1->SetActivePage(TabSheet1);
                if (DBDateEdit2->CanFocus()) DBDateEdit2->SetFocus();
                // Setting the action keeps the window open, and Abort leaves before the clean-up
                // below, so the locks and the row in edit stay as the clerk left them.
                Action = caNone;
                Abort();
            }
        }
    }
    // From here on the window really closes. Gravar puts the row back in edit after a save, so a
    // title can still be in edit with nothing left to store; the Cancel below releases it. The
    // emptied lock state then makes VerificaColunasBloqueadas pass until the next showing.
    habilitaCabecalho();
    RestauraResumoMoeda();
    if (editando()) t.Cancel();
    desvincularNotas_ = false;
    bloqueios_ = EstadoControles{};
}

void TF_Titulo_Pagar_Detalhe::emTransacao(const std::function<void()>& f) {
    titulo().Database().runInTransaction(f);
}

// Leaving a field is what normally triggers its rules, and pressing save by shortcut does not
// leave it. ExecutaOnExit therefore comes first, before the key and the flag are read.
void TF_Titulo_Pagar_Detalhe::Grava() {
    ExecutaOnExit();
    TQuery& t = titulo();
    const Variant chave = t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
    // A copy, so that the member can stay set until the transaction has succeeded. If the save
    // fails, the agreed removal is still pending and the next attempt carries it out.
    bool desvincula = desvincularNotas_;
    try {
        emTransacao([&] {
            // The links are removed in the same transaction as the row is written. Either both are
            // stored or neither, so a failed save does not leave an invoice title without its
            // invoices. The key on the title and the due date rows are separate links, and both
            // have to go.
            if (desvincula) {
                TQuery u("Data_Base");
                u.SQL().SetText(
                    "UPDATE ZORVA_FIN.TITULO_PAGAR\n"
                    "SET SEQUENCIAL_NOTA_ENTRADA = NULL\n"
                    "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ");
                u.ParamByName("SEQ").SetValue(chave);
                u.ExecSQL();
                u.SQL().SetText(
                    "DELETE FROM ZORVA_MAT.VENCIMENTOS_NOTA\n"
                    "WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ");
                u.ParamByName("SEQ").SetValue(chave);
                u.ExecSQL();
            }
            gravaRegistro();
        });
    } catch (...) {
        // The database has gone back to its former state, so a cache that still has pending
        // updates is told too. The exception then goes on to the caller, because the title has not
        // been saved.
        if (t.CachedUpdates() && t.UpdatesPending()) t.applyRolledBack();
        throw;
    }
    // The invoice key is stored on insert only: the cached row keeps showing it.
    if (desvincula) desvincularNotas_ = false;
    alteradasPorRegra_.clear();
}

// The row is posted to the cache, sent to the database and then marked as stored. It is left in
// edit, so the clerk can go on typing after a save without a further step. On failure the row also
// returns to edit, and the exception is passed on to let an enclosing transaction roll back.
void TF_Titulo_Pagar_Detalhe::Gravar(TQuery& tabela) {
    try {
        if (tabela.State() == dsEdit || tabela.State() == dsInsert) tabela.Post();
        tabela.ApplyUpdates();
        tabela.CommitUpdates();
        tabela.Edit();
    } catch (...) {
        if (tabela.State() != dsEdit && tabela.State() != dsInsert) tabela.Edit();
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick(TObject* Sender) {
    TQuery& t = titulo();
    // Blanks do not count as a number. These two checks come before anything is written, and Abort
    // ends the click without a further message.
    if (Trim(t.FieldByName("NUMERO_TITULO").AsString()).empty()) {
        MessageDlg("Numero do Titulo Precisa Ser Preenchido !", mtError, {mbOK});
        Abort();
    }
    if (Trim(t.FieldByName("CODIGO_ESPECIE").AsString()).empty()) {
        MessageDlg("Espécie de Título não permitida para o usuário! Por favor, verifique!", mtError,
                   {mbOK});
        Abort();
    }
    // A row that is merely being viewed is put in edit, so the base class finds it in the same
    // state as one the clerk has changed.
    if (t.State() == dsBrowse) t.Edit();
    TF_DetailGrid2::B_GravaClick(Sender);
}

// The current title is distributed and its apportionment verified before the base class moves on
// to a new one; afterwards it would no longer be the current row.
void TF_Titulo_Pagar_Detalhe::B_NovoClick(TObject* Sender) {
    GeraCustoTituloPagar();
    Verifica_Rateio();
    if (titulo().State() == dsBrowse) titulo().Edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    b_parcela->Enabled = true;
    if (B_Novo->Enabled && RG_Origem->CanFocus()) RG_Origem->SetFocus();
    // These controls may still be locked from the title shown before. aplicaBloqueios runs at a
    // showing, not here, so the new title needs them opened by hand.
    for (TWinControl* w : std::initializer_list<TWinControl*>{
             DBEdit20, AdrockDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico}) {
        w->Enabled = true;
        if (auto* e = dynamic_cast<TCustomEdit*>(w)) e->ReadOnly = false;
    }
    DBEdit20->Color = clWindow;
    b_Empresa->Enabled = true;
}

// The last guard before a post: a disabled control does not stop code or a lookup from changing
// its column. If VALOR belongs to a locked control and went from 100 to 120 without a rule's mark,
// the clerk is told and Abort stops the post. New titles are not checked, nor is anything before
// the locks have been decided.
void TF_Titulo_Pagar_Detalhe::VerificaColunasBloqueadas() {
    TQuery& t = titulo();
    if (t.State() != dsEdit || bloqueios_.usavel.empty()) return;
    for (const auto& [controle, coluna] : ColunaDoControle()) {
        if (bloqueios_.usa(controle) || alteradasPorRegra_.count(coluna)) continue;
        TField* f = t.FindField(coluna);
        if (!f || !mudou(*f)) continue;
        MessageDlg("O campo " + coluna + " não pode ser alterado neste título!", mtError, {mbOK});
        Abort();
    }
}

// Work that depends on the tab is done on entering it. The distribution is brought up to date
// before its tab is read, and the mask of the payee follows the kind of person in the row.
void TF_Titulo_Pagar_Detalhe::PageControl1Change(TObject*) {
    TTabSheet* p = PageControl1->ActivePage();
    if (p == TabSheet4 && AoMostrarModalidade) AoMostrarModalidade(*this);
    if (p == TabSheet2) GeraCustoTituloPagar();
    desabilita_origem_avulso();
    if (p == tbFavorecido)
        MascaraFavorecido(titulo().FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").AsString());
    if (p == TabSheet3) {
        TQuery& t = titulo();
        const TField& indice = t.FieldByName("CODIGO_INDICE");
        bool estrangeira = numero(indice.Value()) != numero(ValorConfiguracao("MOEDA_NACIONAL"));
        ExibePaineisMoeda(estrangeira);
        if (estrangeira) lbMoedaEstrangeira->Caption = CifraIndice(indice.Value());
        // A display figure: only a new title takes it, so that a title left untouched is not
        // asked to be saved.
        if (t.State() == dsInsert && numero(t.FieldByName("VALOR_ABERTO").Value()) == 0 &&
            numero(t.FieldByName("COTACAO_HOJE").Value()) != 0)
            t.FieldByName("COTACAO_HOJE").SetAsCurrency(0);
    }
}

// The row as stored, read again; nothing is written and nothing stays pending.
void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
    TQuery& t = titulo();
    // Its destructor runs on each way out of the method, including the early return and an
    // exception, so the apportionment is reread and the identifying fields are closed in all
    // cases. Errors from the reread are swallowed because an exception leaving a destructor during
    // another one would end the program.
    struct Fim {
        TF_Titulo_Pagar_Detalhe& j;
        ~Fim() {
            try {
                j.reabreCusto();
            } catch (...) {
            }
            for (TControl* c : std::initializer_list<TControl*>{
                     j.RG_Origem, j.DBEdit20, j.b_Empresa, j.DBEdit15, j.B_Especie, j.DBEdit1,
                     j.DBDateEdit2, j.DBDateEdit3, j.DBEdit4, j.b_indice, j.DBEdit7, j.DBEdit2,
                     j.b_Fornecedor})
                c->Enabled = false;
            std::string o = j.titulo().FieldByName("ORIGEM").AsString();
            bool nota = o == "M" || o == "T" || o == "A";
            j.Label32->Visible = nota;
            j.TabSheet6->TabVisible = nota;
        }
    } fim{*this};
    // Field names are joined into the select list and matched by name again below, so a column is
    // added to the reread by naming it in the array alone.
    std::string colunas;
    for (const char* c : kColunasRecarga) colunas += std::string(colunas.empty() ? "" : ", ") + c;
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4043*/ " + colunas +
            ",\n       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(SEQUENCIAL_TITULO_PAGAR, "
            "TRUNC(SYSDATE)) VALOR_ATUALIZADO\n  FROM ZORVA_FIN.TITULO_PAGAR\n"
            " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ",
        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
    // The title no longer exists in the database. The row is left as it was, and fim still does
    // its part.
    if (q->IsEmpty()) return;
    // What was read is what is stored: the row takes it as read, so no update is left to apply
    // nor check to run for it, and what the clerk typed stays to be saved.
    for (int i = 0; i < q->FieldCount(); ++i)
        if (TField* f = t.FindField(q->Fields(i).FieldName()))
            t.setStoredFieldValue(*f, q->Fields(i).Value());
    // VALOR_LIQUIDO is not among the reread columns, so it takes the updated value the database
    // has just calculated.
    t.setStoredFieldValue(t.FieldByName("VALOR_LIQUIDO"),
                          q->FieldByName("VALOR_ATUALIZADO").Value());
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
}

// Two figures with different sources: VALOR_ATUALIZADO comes from the database and reflects the
// stored title, while VALOR_LIQUIDO is worked out from the row with the clerk's unsaved changes.
// Outside edit the query is refreshed but the row is not touched.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
    TQuery& t = titulo();
    Q_ValorAtualizado->Close();
    Q_ValorAtualizado->ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_ValorAtualizado->Open();
    if (!editando()) return;
    t.FieldByName("VALOR_ATUALIZADO").SetValue(Q_ValorAtualizado->Fields(0).Value());
    t.FieldByName("VALOR_LIQUIDO").SetAsCurrency(ValorLiquidoCalculado());
}

// Figures --------------------------------------------------------------------------------------

Currency TF_Titulo_Pagar_Detalhe::ValorBrutoBaixado() {
    // Sums the gross value of the settlements that belong to no payment modality. It uses the
    // shared Q_Baixa and leaves it open with the filter, so a caller that wants the full history
    // back must use ReabreBaixa or go through FormShow.
    TQuery& t = titulo();
    Q_Baixa->Close();
    Q_Baixa->SQL().SetText(sql_baixa.empty() ? Q_Baixa->SQL().Text() : sql_baixa);
    SubstituiNoSQL(*Q_Baixa, "/*FILTRO*/",
                   "AND pagamento_titulo.id_titulo_pagar_modalidade is null");
    Q_Baixa->ParamByName("SEQUENCIAL").SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Baixa->ParamByName("HOJE").SetAsDateTime(DataServidor().datePart());
    Q_Baixa->Open();
    if (Q_Baixa->IsEmpty()) return Currency();
    std::vector<LinhaBaixa> linhas;
    // The payment grid is attached to this query. Its controls are held still during the loop and
    // the position is restored, so the clerk does not see the grid run through its rows. Each line
    // carries its reversal flag along, leaving the sign to SomaBrutoBaixado.
    TBookmark aqui = Q_Baixa->GetBookmark();
    Q_Baixa->DisableControls();
    for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next())
        linhas.push_back({Q_Baixa->FieldByName("ESTORNO").AsInteger() != 0,
                          moeda(Q_Baixa->FieldByName("VALOR_BRUTO"))});
    if (aqui) Q_Baixa->GotoBookmark(aqui);
    Q_Baixa->EnableControls();
    return SomaBrutoBaixado(linhas);
}

Currency TF_Titulo_Pagar_Detalhe::ValorLiquidoCalculado() {
    TQuery& t = titulo();
    // Copies the figures out of the row, so the calculation depends on no dataset. Null amounts
    // arrive as zero and null dates as absent.
    FigurasTitulo f;
    f.dataBaixa = data(t.FieldByName("DATA_BAIXA"));
    f.valor = moeda(t.FieldByName("VALOR"));
    f.abatimento = moeda(t.FieldByName("ABATIMENTO"));
    f.vencimentoOriginal = data(t.FieldByName("DATA_VENCIMENTO_ORIGINAL"));
    f.multa = moeda(t.FieldByName("MULTA"));
    f.moraDiaria = moeda(t.FieldByName("MORA_DIARIA"));
    f.valorJuros = moeda(t.FieldByName("VALOR_JUROS"));
    f.dataDesconto = data(t.FieldByName("DATA_DESCONTO"));
    f.desconto = moeda(t.FieldByName("DESCONTO"));
    f.descTipoDesconto = t.FieldByName("DESC_TIPO_DESCONTO").AsString();
    f.descontoDiario = moeda(t.FieldByName("DESCONTO_DIARIO"));
    f.taxaBoleto = moeda(t.FieldByName("TAXA_BOLETO"));
    // The zv:: is needed: inside this class the plain name means this method, which takes no
    // arguments. The date is the server's, so a wrong clock on the workstation does not change
    // fines or interest.
    return Arredonda(2, zv::ValorLiquidoCalculado(f, DataServidor()));
}

void TF_Titulo_Pagar_Detalhe::AtualizaPainelFechamentoCambio() {
    TQuery& t = titulo();
    bool mostra = false;
    try {
        Variant nacional = primeiro("SELECT moeda_nacional FROM zorva.config_zorva", {});
        // EAbort is caught separately below because it is also an Exception; without its own
        // branch the broader one would swallow a cancellation.
        mostra = numero(t.FieldByName("CODIGO_INDICE").Value()) != numero(nacional);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // A database error leaves the panel and the row as they are.
        return;
    }
    // For a title in national currency the hidden panel must not leave old exchange data behind,
    // so its fields are emptied. Each is tested first, since writing an equal value would mark an
    // untouched row as changed.
    pnlFechamentoCambio->Visible = mostra;
    if (mostra || !editando()) return;
    if (!t.FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull())
        t.FieldByName("DATA_FECHAMENTO_CAMBIO").Clear();
    // Stored as 0 when null: only a value is cleared.
    if (numero(t.FieldByName("VALOR_FECHAMENTO_CAMBIO").Value()) != 0)
        t.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsCurrency(0);
}

std::string TF_Titulo_Pagar_Detalhe::CifraIndice(const Variant& codigo) {
    return VarToStr(BuscaCampo("ZORVA_FIN.INDICE", "CIFRA", "CODIGO_INDICE", codigo));
}

// Without a foreign currency the national panel takes the width of the others, 608 instead of 409.
// The positions are set again each time the foreign panels appear.
void TF_Titulo_Pagar_Detalhe::ExibePaineisMoeda(bool estrangeira) {
    pLegenda->Visible = true;
    pMoedaNacional->Visible = true;
    pCotacao->Visible = estrangeira;
    pMoedaEstrangeira->Visible = estrangeira;
    if (estrangeira) {
        pCotacao->Left = 602;
        pMoedaEstrangeira->Left = 680;
        pMoedaNacional->Left = 185;
        pLegenda->Left = 0;
        pMoedaNacional->Width = 409;
    } else {
        pMoedaNacional->Width = 608;
    }
}

// Origin ---------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::RG_OrigemChange() {
    // Can be called while the table is closed, in which case no origin is assumed and the
    // dependent controls are hidden. It changes visibility alone and leaves the row as it is, so
    // calling it again does no harm.
    std::string v = titulo().Active() ? titulo().FieldByName("ORIGEM").AsString() : "";
    bool nota = v == "M" || v == "T" || v == "A";
    Label32->Visible = nota;
    TabSheet6->TabVisible = nota;
    bool contrato = v == "T" && titulo().Active() &&
                    numero(titulo().FieldByName("CONTRATO_CAMBIO").Value()) == 0;
    for (TControl* c : std::initializer_list<TControl*>{Label40, DBEdit18, B_Contrato})
        c->Visible = contrato;
    bool academico = v == "C";
    if (academico) {
        dbdtDocumento->Top = 100;
        dbdtDocumento->Left = 622;
        lblDocumento->Top = 104;
        lblDocumento->Left = 565;
        b_Matricula->Top = 99;
        b_Matricula->Left = 698;
    }
    for (TControl* c : std::initializer_list<TControl*>{dbdtDocumento, lblDocumento, b_Matricula})
        c->Visible = academico;
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(TObject*) {
    TQuery& t = titulo();
    // The position and not the value decides from here on: 0 to 2 are the origins with a related
    // tab of invoices or compensation, 3 and above have none.
    int pos = RG_Origem->ItemIndex();
    if (pos == 0) {
        TabSheet6->TabVisible = true;
        DBEdit20->Enabled = false;
        if (editando()) t.FieldByName("ORIGEM").SetAsString("M");
    } else if (pos == 4) {
        TabSheet6->TabVisible = false;
        DBEdit20->Enabled = true;
    } else if (pos == 1 || pos == 2) {
        TabSheet6->TabVisible = true;
        DBEdit20->Enabled = false;
    } else {
        TabSheet6->TabVisible = false;
        DBEdit20->Enabled = true;
    }
    // For an existing title this replaces what the branches above decided about the company: it is
    // open unless data replication is in use. The colours are set afterwards, so they match the
    // final state.
    if (t.State() == dsEdit) {
        bool livre = numero(ValorConfiguracao("utiliza_replicacao_dados")) != 1;
        DBEdit20->Enabled = livre;
        DBEdit20->ReadOnly = !livre;
        b_Empresa->Enabled = livre;
    }
    DBEdit2->Color = DBEdit2->Enabled ? clWindow : clBtnFace;
    DBEdit20->Color = DBEdit20->Enabled ? clWindow : clBtnFace;
    // The new origin has no place for invoices, so existing links need the clerk's consent. An
    // empty or closed query means there is nothing to lose and no question is asked.
    if (pos > 2 && Q_NotaEntrada->Active() && !Q_NotaEntrada->IsEmpty()) {
        int r =
            MessageDlg("As notas relacionadas ao título serão excluidas!\r\nConfirma a exclusão?",
                       mtWarning, {mbYes, mbNo});
        if (r == mrYes) {
            // Unlinked with the title's save; until then the tab shows none.
            desvincularNotas_ = true;
            // Closing the query empties the tab at once, and it also keeps the question from
            // coming up again if the origin is changed once more before saving.
            Q_NotaEntrada->Close();
        } else {
            // Putting the choice back raises the group's click again, and the flag keeps OnClick
            // from running this method a second time. It is lowered on both paths, because left
            // raised it would make the group ignore the clerk's later choices.
            voltandoOrigem_ = true;
            try {
                RG_Origem->SetItemIndex(oldOrigem);
            } catch (...) {
                voltandoOrigem_ = false;
                throw;
            }
            voltandoOrigem_ = false;
            if (RG_Origem->CanFocus()) RG_Origem->SetFocus();
        }
    }
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(TObject*) {
    // Taken on entering the group, so a refusal returns to the choice that stood then. Entering at
    // 0, going to 3 and answering No gives 0 again.
    oldOrigem = RG_Origem->ItemIndex();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(TObject*) {
    TQuery& t = titulo();
    // Leads the clerk on to the contract number, which origin T without an exchange contract
    // needs. CanFocus avoids an error when the edit is hidden or locked.
    if (t.FieldByName("ORIGEM").AsString() == "T" &&
        numero(t.FieldByName("CONTRATO_CAMBIO").Value()) == 0 && DBEdit18->CanFocus())
        DBEdit18->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() {
    // Works on the list's current row and not on the window's own table, so it does nothing when
    // the window is used without a visible list. For origins D and P it leaves position 3, other
    // expenses, as the choice that can be made.
    if (!Lista.titulos || !Lista.visivel()) return;
    TQuery& t = *Lista.titulos;
    if (!t.Active() || t.IsEmpty()) return;
    std::string origem = t.FieldByName("ORIGEM").AsString();
    if (origem != "D" && origem != "P") return;
    for (int i : {0, 1, 2, 4, 5, 6}) RG_Origem->SetItemEnabled(i, false);
    RG_Origem->SetItemEnabled(3, true);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() {
    TQuery& t = titulo();
    std::string sit = t.FieldByName("SITUACAO_APROVACAO").AsString();
    // Applies to a stored forecast in situation N or V. Its dates, amount and apportionment are
    // opened, and the origin can be changed to position 3 alone, which is how a forecast turns
    // into another expense.
    if (t.State() != dsEdit || t.FieldByName("ORIGEM").AsString() != "P" ||
        (sit != "N" && sit != "V"))
        return;
    for (TControl* c : std::initializer_list<TControl*>{
             DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit1, DBEdit15, B_Especie, edmObservacao,
             edmObservacaoPagEletronico, b_adiciona, b_modifica, b_exclui, RG_Origem})
        c->Enabled = true;
    for (int i : {0, 1, 2, 4, 5, 6}) RG_Origem->SetItemEnabled(i, false);
    RG_Origem->SetItemEnabled(3, true);
}

// Fields and charges ---------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(TObject*) {
    TQuery& t = titulo();
    std::string texto = DBEdit1->Text();
    std::string normal = NormalizaNumeroTitulo(texto);
    // Written only when the normalised number differs, so passing through the field does not mark
    // the title as changed.
    if (editando() && normal != t.FieldByName("NUMERO_TITULO").AsString())
        t.FieldByName("NUMERO_TITULO").SetAsString(normal);
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(TObject*) {
    // A title only shown has nothing to check or clear.
    if (!editando()) return;
    TQuery& t = titulo();
    Variant descricao;
    // The lookup succeeds for a kind of title that exists and is assigned to the current user. An
    // unknown code and a forbidden one end the same way: code and description are cleared and
    // Abort stops the action.
    if (!Trim(DBEdit15->Text()).empty())
        descricao = BuscaCampo(
            "ZORVA_FIN.ESPECIE_TITULO E", "E.DESCRICAO", "E.CODIGO_ESPECIE",
            t.FieldByName("CODIGO_ESPECIE").Value(),
            "EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U WHERE "
            "U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)",
            {{"USUARIO", UpperCase(Trim(UsuarioAtual()))}});
    if (Trim(DBEdit15->Text()).empty() || VarIsNull(descricao) || VarIsEmpty(descricao)) {
        MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!",
                   mtInformation, {mbOK});
        t.FieldByName("CODIGO_ESPECIE").Clear();
        t.FieldByName("DESCRICAO_ESPECIE_TITULO").Clear();
        Abort();
    }
    t.FieldByName("DESCRICAO_ESPECIE_TITULO").SetValue(descricao);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(TObject*) {
    if (!editando() || Trim(DBEdit2->Text()).empty()) return;
    TQuery& t = titulo();
    TQuery* q = nullptr;
    // Only active suppliers are found. The condition on situacao tests the table's column, since
    // an alias of the select list is not visible in WHERE; the alias of the same name carries the
    // function's result, which is tested for B below.
    std::unique_ptr<TQuery> dono(
        AbreConsulta(q,
                     "SELECT /*PRG #4044*/ razao_social, cgc, tipo_pessoa, id_entidade,\n"
                     "       ZORVA_MAT.SITUACAO_FORNECEDOR(codigo_fornecedor) situacao\n"
                     "  FROM zorva_mat.fornecedor WHERE codigo_fornecedor = :F AND situacao = 'A'",
                     {{"F", t.FieldByName("CODIGO_FORNECEDOR").Value()}}));
    // An unknown or inactive code is not refused here; the name is emptied, which shows the clerk
    // that nothing was found.
    if (q->IsEmpty()) {
        t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear();
        return;
    }
    t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetValue(q->Fields(0).Value());
    t.FieldByName("CGC_FORNECEDOR").SetValue(q->Fields(1).Value());
    t.FieldByName("TIPO_PESSOA_FORNECEDOR").SetValue(q->Fields(2).Value());
    // The name and document are already in the row when this stops the clerk, so the message
    // refers to a supplier that can be seen. A supplier without an entity key skips this test.
    if (!q->Fields(3).IsNull() && EntidadeAtiva(q->Fields(3).AsLargeInt()) == 0) {
        MessageDlg(
            "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ",
            mtError, {mbOK});
        Abort();
    }
    if (q->Fields(4).AsString() == "B") {
        Application->MessageBox("Não é possível realizar esta operação com um fornecedor bloqueado",
                                "Fornecedor bloqueado", MB_OK | MB_ICONWARNING);
        Abort();
    }
}

// Proposes the original due date as the due date, but solely when none has been entered, so a date
// that was postponed is kept.
void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(TObject*) {
    TQuery& t = titulo();
    if (!editando() || !DBDateEdit3->CanFocus() || !t.FieldByName("DATA_VENCIMENTO").IsNull())
        return;
    if (t.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull()) return;
    t.FieldByName("DATA_VENCIMENTO").SetValue(t.FieldByName("DATA_VENCIMENTO_ORIGINAL").Value());
}

// A missing due date stops here and the discount rule is not reached. With a date present the
// discount limit is tested again, because moving the due date forward can put it before the limit.
void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(TObject* Sender) {
    TQuery& t = titulo();
    if (t.FieldByName("DATA_VENCIMENTO").IsNull()) {
        MessageDlg("Atenção! Informe a data de vencimento! ", mtInformation, {mbOK});
        Abort();
    }
    DataDescontoExit(Sender);
}

void TF_Titulo_Pagar_Detalhe::DataDescontoExit(TObject*) {
    TQuery& t = titulo();
    const TField& desconto = t.FieldByName("DATA_DESCONTO");
    const TField& venc = t.FieldByName("DATA_VENCIMENTO");
    if (desconto.IsNull() || venc.IsNull()) return;
    // Whole days are compared, so the time of day plays no part. Due on the 10th, a limit on the
    // 10th is accepted and one on the 11th is cleared and asked for again.
    if (venc.AsDateTime().datePart() >= desconto.AsDateTime().datePart()) return;
    MessageDlg(
        "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do "
        "Título!",
        mtInformation, {mbOK});
    if (editando()) t.FieldByName("DATA_DESCONTO").Clear();
    if (DBDateEdit4->CanFocus()) DBDateEdit4->SetFocus();
}

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(TObject*) {
    TQuery& t = titulo();
    // With 2 percent on a title of 1500 the fine becomes 2 * 1500 / 100 = 30. A percentage of zero
    // leaves a fine typed as an amount alone, and an equal result is not written, so the row is
    // not marked as changed for nothing.
    if (editando() && moeda(t.FieldByName("JUROS_MULTA")) > Currency()) {
        Currency multa =
            divide(moeda(t.FieldByName("JUROS_MULTA")) * moeda(t.FieldByName("VALOR")), 100);
        if (multa != moeda(t.FieldByName("MULTA"))) {
            t.FieldByName("MULTA").SetAsCurrency(multa);
            marcaRegra("MULTA");
        }
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(TObject*) {
    if (!editando()) return;
    TQuery& t = titulo();
    // A rate of 0.1 percent on 1500 gives 1.50 a day. As with the fine, the column is marked
    // because its own edit may be locked while the percentage is open.
    if (moeda(t.FieldByName("JUROS_MORA")) > Currency()) {
        Currency mora =
            divide(moeda(t.FieldByName("JUROS_MORA")) * moeda(t.FieldByName("VALOR")), 100);
        if (mora != moeda(t.FieldByName("MORA_DIARIA"))) {
            t.FieldByName("MORA_DIARIA").SetAsCurrency(mora);
            marcaRegra("MORA_DIARIA");
        }
    }
    // Daily interest and a fixed interest amount exclude each other. Leaving this field the daily
    // one wins; DBEdit12Exit decides the other way round, so the last field filled in prevails.
    if (moeda(t.FieldByName("MORA_DIARIA")) != Currency() &&
        moeda(t.FieldByName("VALOR_JUROS")) != Currency()) {
        t.FieldByName("VALOR_JUROS").SetAsCurrency(0);
        marcaRegra("VALOR_JUROS");
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(TObject*) {
    if (!editando()) return;
    TQuery& t = titulo();
    // The percentage has to go together with the daily amount. If it stayed, the next
    // dbMoraPercExit, which also runs after a change of the title's amount, would calculate the
    // daily interest again and wipe out the fixed one.
    if (moeda(t.FieldByName("VALOR_JUROS")) != Currency() &&
        moeda(t.FieldByName("MORA_DIARIA")) != Currency()) {
        t.FieldByName("MORA_DIARIA").SetAsCurrency(0);
        t.FieldByName("JUROS_MORA").SetAsCurrency(0);
        marcaRegra("MORA_DIARIA");
        marcaRegra("JUROS_MORA");
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(TObject*) {
    if (!editando()) return;
    TQuery& t = titulo();
    // A daily discount replaces the one with a limit date, so that amount and its date go
    // together. AdrockDBCalcEdit4Exit does the reverse, and the title does not keep both kinds.
    if (moeda(t.FieldByName("DESCONTO_DIARIO")) > Currency() &&
        moeda(t.FieldByName("DESCONTO")) > Currency()) {
        t.FieldByName("DESCONTO").SetAsCurrency(0);
        t.FieldByName("DATA_DESCONTO").Clear();
        marcaRegra("DESCONTO");
        marcaRegra("DATA_DESCONTO");
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit(TObject*) {
    if (!editando()) return;
    TQuery& t = titulo();
    // A discount needs its kind and limit date, so those controls open and the focus moves to the
    // kind. Without a discount the date would have no meaning: it is cleared, the controls close
    // and the focus goes on to the daily discount.
    if (moeda(t.FieldByName("DESCONTO")) != Currency()) {
        DBDateEdit4->Enabled = true;
        DBDateEdit4->Color = clWindow;
        DBComboBox1->Enabled = true;
        DBComboBox1->Color = clWindow;
        if (DBComboBox1->CanFocus()) DBComboBox1->SetFocus();
        if (moeda(t.FieldByName("DESCONTO_DIARIO")) != Currency()) {
            t.FieldByName("DESCONTO_DIARIO").SetAsCurrency(0);
            marcaRegra("DESCONTO_DIARIO");
        }
    } else {
        if (!t.FieldByName("DATA_DESCONTO").IsNull()) {
            t.FieldByName("DATA_DESCONTO").Clear();
            marcaRegra("DATA_DESCONTO");
        }
        DBDateEdit4->Enabled = false;
        DBComboBox1->Enabled = false;
        DBComboBox1->Color = clMenu;
        if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(TObject*) {
    if (editando() && moeda(titulo().FieldByName("TAXA_BOLETO")) != Currency())
        Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::ValorExit(TObject* Sender) {
    // The distribution is redone for the new amount, then the charges given as percentages are
    // recalculated from it. At 2 percent, raising the amount from 1500 to 2000 takes the fine from
    // 30 to 40. Both calls end in a new net value, so none is needed here.
    GeraCustoTituloPagar();
    dbMultaPercExit(Sender);
    dbMoraPercExit(Sender);
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(TObject*) {
    TQuery& t = titulo();
    if (editando()) {
        // The description is refreshed from the typed code. An empty code brings a warning but
        // does not stop the clerk, and the panels below are updated either way.
        if (!Trim(DBEdit4->Text()).empty())
            t.FieldByName("DESCRICAO_INDICE")
                .SetValue(BuscaCampo("ZORVA_FIN.INDICE", "Descricao", "CODIGO_INDICE",
                                     t.FieldByName("CODIGO_INDICE").Value()));
        else
            MessageDlg("Moeda Inválida", mtWarning, {mbOK});
    }
    // The exchange panel, the currency panels and the symbol all depend on the currency just left,
    // so they follow at once and not at the next showing.
    AtualizaPainelFechamentoCambio();
    const TField& indice = t.FieldByName("CODIGO_INDICE");
    bool estrangeira = numero(indice.Value()) != numero(ValorConfiguracao("MOEDA_NACIONAL"));
    ExibePaineisMoeda(estrangeira);
    if (estrangeira) lbMoedaEstrangeira->Caption = CifraIndice(indice.Value());
}

}  // namespace zv
