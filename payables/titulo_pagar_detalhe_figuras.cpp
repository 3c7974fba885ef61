// The detail window's figures: the settlements' currency summary of "Histórico Pagamento", the
// exchange figures, the conversion grids, the advance totals and the advance titles that paid
// the title.

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/field.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

using form_parts::make;

// Settlements of the title, the five sets of the payment history; "/*FILTRO*/" is where the
// settled gross total drops the payments of a payment modality. A payment's bank, agency and
// account are those of its bank movement (0 without one), and so is its document.
const char* const kSqlBaixa =
    "SELECT /*PRG #4044*/ B.*,\n"
    "       (SELECT T.DESCONTO_DIARIO * 1.0 FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) DESCONTO_DIARIO,\n"
    "       (SELECT CASE WHEN (SELECT T.CODIGO_INDICE FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "                           WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL)\n"
    "                         <> (SELECT C.MOEDA_NACIONAL FROM ZORVA.CONFIG_ZORVA C)\n"
    "                THEN ROUND((SELECT T.VALOR FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "                             WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL)\n"
    "                           - ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(:SEQUENCIAL, :HOJE), "
    "2)\n"
    "                     * NVL(ZORVA_FIN.VALOR_INDICE((SELECT T.CODIGO_INDICE\n"
    "                             FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "                            WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL), :HOJE), 0)\n"
    "                ELSE ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(:SEQUENCIAL, :HOJE) END * 1.0\n"
    "          FROM DUAL) VALOR_ABERTO,\n"
    "       (SELECT NVL(SUM(P.VALOR_LIQUIDO), 0) * 1.0 FROM (\n"
    "          SELECT VALOR_LIQUIDO FROM ZORVA_FIN.PAGAMENTO_TITULO\n"
    "           WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "          UNION ALL\n"
    "          SELECT VALOR_LIQUIDO FROM ZORVA_FIN.PAGAMENTO_FATURA\n"
    "           WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) P) VALOR_LIQUIDADO\n"
    "  FROM\n"
    "       (SELECT 0 ESTORNO, 'Aprovado' SITUACAO, PAGAMENTO_TITULO.DATA_PAGAMENTO DATA,\n"
    "               PAGAMENTO_TITULO.CODIGO_TIPO_BAIXA,\n"
    "               NVL(AG.CODIGO_BANCO, 0) CODIGO_BANCO, NVL(AG.CODIGO_AGENCIA, '0') "
    "CODIGO_AGENCIA,\n"
    "               NVL(TO_CHAR(CC.NUMERO_CONTA), '0') NUMERO_CONTA,\n"
    "               '(' || M.CODIGO_ESPECIE_MOVIMENTO || ') ' || M.DOCUMENTO DOCUMENTO,\n"
    "               (NVL(PAGAMENTO_TITULO.ACRESCIMO1, 0) + NVL(PAGAMENTO_TITULO.ACRESCIMO2, 0))\n"
    "                 * 1.0 ACRESCIMOS,\n"
    "               (NVL(PAGAMENTO_TITULO.DESCONTO1, 0) + NVL(PAGAMENTO_TITULO.DESCONTO2, 0))\n"
    "                 * 1.0 DESCONTOS,\n"
    "               PAGAMENTO_TITULO.VALOR_LIQUIDO,\n"
    "               NVL(PAGAMENTO_TITULO.VALOR_BRUTO, PAGAMENTO_TITULO.VALOR_LIQUIDO) "
    "VALOR_BRUTO,\n"
    "               CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END CONCILIADO,\n"
    "               PAGAMENTO_TITULO.OBSERVACAO,\n"
    "               (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I, ZORVA.CONFIG_ZORVA C\n"
    "                 WHERE I.CODIGO_INDICE = NVL(PAGAMENTO_TITULO.MOEDA_PAGAMENTO, "
    "C.MOEDA_NACIONAL)) CIFRA,\n"
    "               PAGAMENTO_TITULO.VALOR_COTACAO, NULL USUARIO, NULL DATA_CRIACAO,\n"
    "               '' ORIGEM_LANCAMENTO, 'Pagar' DESCRICAO_ORIGEM_LANCAMENTO\n"
    "          FROM ZORVA_FIN.PAGAMENTO_TITULO PAGAMENTO_TITULO\n"
    "          LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M\n"
    "            ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
    "PAGAMENTO_TITULO.SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "          LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC\n"
    "            ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "          LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "         WHERE PAGAMENTO_TITULO.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL /*FILTRO*/\n"
    "        UNION ALL\n"
    "        SELECT 0, 'Aprovado', F.DATA_PAGAMENTO, F.CODIGO_TIPO_BAIXA, NVL(F.CODIGO_BANCO, 0),\n"
    "               '0', '0',\n"
    "               CASE WHEN ND.ID_NOTA_DEVOLUCAO IS NULL\n"
    "                    THEN '(' || F.CODIGO_ESPECIE || ') ' || F.NUMERO_TITULO\n"
    "                    ELSE '(DEV-NF: ' || ND.NUMERO_NOTA || ')' END,\n"
    "               0.0, 0.0, F.VALOR_LIQUIDO, F.VALOR_LIQUIDO, '', F.OBSERVACAO, NULL, NULL, "
    "NULL,\n"
    "               NULL, NVL(F.ORIGEM_LANCAMENTO, ''),\n"
    "               CASE WHEN F.ORIGEM_LANCAMENTO = 'LTR' THEN 'Receber' ELSE 'Pagar' END\n"
    "          FROM ZORVA_FIN.PAGAMENTO_FATURA F\n"
    "          LEFT JOIN ZORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO NA\n"
    "            ON NA.ID_PAGAMENTO_FATURA = F.ID_PAGAMENTO_FATURA\n"
    "          LEFT JOIN ZORVA_MAT.NOTA_DEVOLUCAO ND ON ND.ID_NOTA_DEVOLUCAO = "
    "NA.ID_NOTA_DEVOLUCAO\n"
    "         WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "        UNION ALL\n"
    "        SELECT 0, 'Aguardando Aprovação', W.DATA_PAGAMENTO, W.CODIGO_TIPO_BAIXA, 0, '0', "
    "'0',\n"
    "               '(' || W.CODIGO_ESPECIE || ') ' || W.NUMERO_TITULO, 0.0, 0.0, "
    "W.VALOR_LIQUIDO,\n"
    "               W.VALOR_LIQUIDO, '', W.OBSERVACAO, NULL, NULL, W.USUARIO, W.DATA_CRIACAO, '',\n"
    "               'Pagar'\n"
    "          FROM ZORVA_GER.PAGAMENTO_FATURA_WF W\n"
    "         WHERE W.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL AND W.SITUACAO = 'P'\n"
    "        UNION ALL\n"
    "        SELECT 0, 'Aprovado', M.DATA, NULL, NVL(AG.CODIGO_BANCO, 0), NVL(AG.CODIGO_AGENCIA, "
    "'0'),\n"
    "               NVL(TO_CHAR(CC.NUMERO_CONTA), '0'),\n"
    "               '(' || M.CODIGO_ESPECIE_MOVIMENTO || ') ' || M.DOCUMENTO, 0.0, 0.0,\n"
    "               X.VALOR_LIQUIDO, X.VALOR_BRUTO,\n"
    "               CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END, NULL, NULL, NULL, NULL, "
    "NULL,\n"
    "               '', 'Pagar'\n"
    "          FROM ZORVA_FIN.ESTORNO_PAGAMENTO E\n"
    "          JOIN ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X ON X.ID_ESTORNO_PAGAMENTO = "
    "E.ID_ESTORNO_PAGAMENTO\n"
    "          LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
    "E.ID_MOVIMENTO_ESTORNADO\n"
    "          LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC\n"
    "            ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "          LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "         WHERE X.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "        UNION ALL\n"
    "        SELECT 1, 'Aprovado', E.DATA, NULL, NVL(AG.CODIGO_BANCO, 0), NVL(AG.CODIGO_AGENCIA, "
    "'0'),\n"
    "               NVL(TO_CHAR(CC.NUMERO_CONTA), '0'),\n"
    "               '(' || M.CODIGO_ESPECIE_MOVIMENTO || ') ' || M.DOCUMENTO, 0.0, 0.0,\n"
    "               X.VALOR_LIQUIDO, X.VALOR_BRUTO,\n"
    "               CASE WHEN M.SITUACAO = 'C' THEN '*' ELSE '' END, NULL, NULL, NULL, E.USUARIO,\n"
    "               NULL, '', 'Pagar'\n"
    "          FROM ZORVA_FIN.ESTORNO_PAGAMENTO E\n"
    "          JOIN ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X ON X.ID_ESTORNO_PAGAMENTO = "
    "E.ID_ESTORNO_PAGAMENTO\n"
    "          LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = "
    "E.ID_MOVIMENTO_GERADO\n"
    "          LEFT JOIN ZORVA_FIN.CONTA_CORRENTE CC\n"
    "            ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "          LEFT JOIN ZORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n"
    "         WHERE X.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) B\n"
    " ORDER BY B.DATA, B.DATA_CRIACAO, B.ESTORNO";

// The configured currencies with their symbols, and the first and second foreign currency the
// title's payments went out in (in the order of their bank movements).
const char* const kSqlConfigZorva =
    "SELECT /*PRG #4044*/ X.*,\n"
    "       (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = X.MOEDA_NACIONAL)\n"
    "         CIFRA_NACIONAL,\n"
    "       (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = "
    "X.MOEDA_ESTRANGEIRA1)\n"
    "         CIFRA_ESTRANGEIRA1,\n"
    "       (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = "
    "X.MOEDA_INTERNACIONAL1)\n"
    "         CIFRA_INTERNACIONAL1,\n"
    "       (SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE =\n"
    "          (SELECT P.MOEDA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    "            WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "              AND P.MOEDA_PAGAMENTO <> X.MOEDA_NACIONAL\n"
    "              AND P.MOEDA_PAGAMENTO <> X.MOEDA_INTERNACIONAL1\n"
    "            ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO, P.ID_PAGAMENTO_TITULO))\n"
    "         CIFRA_INTERNACIONAL2,\n"
    "       (SELECT P.MOEDA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    "         WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "           AND P.MOEDA_PAGAMENTO <> X.MOEDA_NACIONAL\n"
    "           AND P.MOEDA_PAGAMENTO <> X.MOEDA_INTERNACIONAL1\n"
    "         ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO, P.ID_PAGAMENTO_TITULO)\n"
    "         MOEDA_INTERNACIONAL2\n"
    "  FROM (SELECT C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1,\n"
    "               NVL(C.CONTA_MOEDA_INTERNACIONAL, 0) CONTA_MOEDA_INTERNACIONAL,\n"
    "               (SELECT P.MOEDA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    "                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL\n"
    "                   AND P.MOEDA_PAGAMENTO <> C.MOEDA_NACIONAL\n"
    "                 ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO, P.ID_PAGAMENTO_TITULO)\n"
    "                 MOEDA_INTERNACIONAL1\n"
    "          FROM ZORVA.CONFIG_ZORVA C) X";

// What was settled: in the national currency (each payment at its rate) and in each of the two
// foreign payment currencies; what is open in the title's own currency.
const char* const kSqlResumo =
    "SELECT /*PRG #4044*/\n"
    "       NVL(SUM(P.VALOR_LIQUIDO * NVL(P.VALOR_COTACAO, 1)), 0) * 1.0 VALOR_LIQUIDADO_N,\n"
    "       NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :MOEDA_INTERNACIONAL1\n"
    "                    THEN P.VALOR_LIQUIDO * NVL(P.VALOR_COTACAO, 1) END), 0) * 1.0\n"
    "         VALOR_LIQUIDADO1_N,\n"
    "       NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :MOEDA_INTERNACIONAL1\n"
    "                    THEN P.VALOR_LIQUIDO END), 0) * 1.0 VALOR_LIQUIDADO1_E,\n"
    "       NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :MOEDA_INTERNACIONAL2\n"
    "                    THEN P.VALOR_LIQUIDO * NVL(P.VALOR_COTACAO, 1) END), 0) * 1.0\n"
    "         VALOR_LIQUIDADO2_N,\n"
    "       NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :MOEDA_INTERNACIONAL2\n"
    "                    THEN P.VALOR_LIQUIDO END), 0) * 1.0 VALOR_LIQUIDADO2_E,\n"
    "       (SELECT T.VALOR - NVL(T.ABATIMENTO, 0) - ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(\n"
    "               T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE))\n"
    "          FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) * 1.0\n"
    "         VALOR_ABERTO_E\n"
    "  FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    " WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL";

// VALOR_CAMBIO is the title's own rate when ORIGEM is 'T' and the index rate otherwise, while
// COTACAO_HOJE is the index rate in both cases. With a title rate of 5.10 and an index rate of
// 5.25, 'T' gives 5.10 and 5.25, and another origin gives 5.25 twice. The parameters are filled in
// by Q_Cotacao's BeforeOpen.
const char* const kSqlCotacao =
    "SELECT /*PRG #4044*/\n"
    "       CASE WHEN :ORIGEM = 'T' THEN :VALOR_CAMBIO\n"
    "            ELSE ZORVA_FIN.VALOR_INDICE(:INDICE, :HOJE) END * 1.0 VALOR_CAMBIO,\n"
    "       ZORVA_FIN.VALOR_INDICE(:INDICE, :HOJE) * 1.0 COTACAO_HOJE\n"
    "  FROM DUAL";

// The titles on one side of a conversion, of the conversion's company: the sources with the
// item's value, the destinations once each with their own value.
std::string sqlConversao(bool origem) {
    // The same item table serves both sides; this column decides whether the joined title is the
    // source or the destination of the item.
    std::string lado = origem ? "SEQUENCIAL_TITULO_ORIGEM" : "SEQUENCIAL_TITULO_DESTINO";
    // DISTINCT matters when several sources go into one title. Sources of 100 and 200 converted
    // into one title of 300 make two items: the source side shows 100 and 200, and the destination
    // side would show 300 twice without it. The sort column must stay in the select list, because
    // Oracle requires that of a DISTINCT query. The supplier and the title kind are left joins, so
    // a title lacking either is still listed.
    return std::string("SELECT /*PRG #4044*/ ") + (origem ? "" : "DISTINCT ") +
           "T.SEQUENCIAL_TITULO_PAGAR CHAVE, F.RAZAO_SOCIAL FORNECEDOR,\n"
           "       T.DATA_EMISSAO EMISSAO, T.DATA_VENCIMENTO VENCIMENTO, " +
           (origem ? "I.VALOR" : "T.VALOR") +
           ",\n"
           "       T.CODIGO_EMPRESA_LOCAL LOCAL, T.CODIGO_EMPRESA EMPRESA, T.NUMERO_TITULO,\n"
           "       C.SEQUENCIAL_CONVERSAO CONVERSAO, C.DATA, E.CODIGO_ESPECIE ESP\n"
           "  FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR I\n"
           "  JOIN ZORVA_FIN.CONVERSAO_TITULO_PAGAR C ON C.SEQUENCIAL_CONVERSAO = "
           "I.SEQUENCIAL_CONVERSAO\n"
           "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = I." +
           lado +
           "\n"
           "   AND T.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
           "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
           "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
           "T.SEQUENCIAL_ESPECIE_TITULO\n"
           " WHERE I.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO\n"
           " ORDER BY T.SEQUENCIAL_TITULO_PAGAR";
}

// Lists the advances that paid the title given as parameter. TOTAL_PAGO repeats the whole sum on
// each row, so a text bound to the current row shows the same total wherever the cursor is:
// payments of 40 and 60 give 100 on both rows.
const char* const kSqlTitulosAdiantamento =
    "SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR CHAVE, A.NUMERO_TITULO, A.VALOR,\n"
    "       P.DATA_BAIXA, F.RAZAO_SOCIAL FORNECEDOR, P.VALOR_PAGO,\n"
    "       (SELECT SUM(P2.VALOR_PAGO) FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P2\n"
    "         WHERE P2.SEQUENCIAL_TITULO_PAGO = :SEQUENCIAL_TITULO_PAGAR) * 1.0 TOTAL_PAGO\n"
    "  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = "
    "P.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
    "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR\n"
    " WHERE P.SEQUENCIAL_TITULO_PAGO = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY P.DATA_BAIXA, A.SEQUENCIAL_TITULO_PAGAR";

// Reads the same payment table as kSqlTitulosAdiantamento from the other end: CHAVE is the
// advance, and the rows are the titles it paid.
const char* const kSqlTipoBaixa =
    "SELECT /*PRG #4044*/ P.SEQUENCIAL_TITULO_PAGO, F.RAZAO_SOCIAL FORNECEDOR, T.NUMERO_TITULO,\n"
    "       P.DATA_BAIXA, P.VALOR_PAGO\n"
    "  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGO\n"
    "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
    " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE\n"
    " ORDER BY P.DATA_BAIXA, P.SEQUENCIAL_TITULO_PAGO";

// Two nulls do not count as equal, so a missing key or currency does not match another missing
// one. The values are compared as large integers, which suits the numeric keys and currency codes
// passed here.
bool igual(const TField& a, const TField& b) {
    return !a.IsNull() && !b.IsNull() && a.AsLargeInt() == b.AsLargeInt();
}

// The data source refers to the query without owning it; callers keep both in members of the
// window so that the bound controls have something to point at.
std::unique_ptr<TDataSource> fonte(TQuery* q) {
    return std::make_unique<TDataSource>(q);
}

// The text is bound while its query may still be closed. formataCampos binds it again after
// opening, once the fields and their formats exist.
TDBText* texto(TComponent* dono, TWinControl* pai, const char* nome, TDataSource* ds,
               const char* campo, int top) {
    auto* t = make<TDBText>(dono, pai, nome);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    t->Top = top;
    return t;
}

TLabel* rotulo(TComponent* dono, TWinControl* pai, const char* nome, const char* titulo, int top) {
    auto* l = make<TLabel>(dono, pai, nome, titulo);
    l->Top = top;
    return l;
}

// A read-only grid over a query of its own, named "Q_" + the grid's name.
TDBGrid* grade(TComponent* dono, TWinControl* pai, const char* nome, std::unique_ptr<TQuery>& q,
               std::unique_ptr<TDataSource>& ds, const std::string& sql) {
    // The query and its source are stored in the caller's members, since the grid receives a plain
    // pointer to the source and does not own it.
    q = std::make_unique<TQuery>("Data_Base");
    // This is a default name. The callers in this unit replace it straight away, for instance
    // Q_dbg_Origem becomes Q_ConversaoOrigem.
    q->Name = std::string("Q_") + nome;
    q->SQL().SetText(sql);
    ds = fonte(q.get());
    auto* g = make<TDBGrid>(dono, pai, nome);
    g->ReadOnly = true;
    g->SetDataSource(ds.get());
    return g;
}

// The grid's columns: field and title.
void colunas(TDBGrid* g, std::initializer_list<std::pair<const char*, const char*>> cs) {
    for (auto [campo, titulo] : cs) g->AddColumn(campo, titulo);
}

}  // namespace

// Builds the controls and queries of the figures. The methods that open them, such as AbreResumo
// and AbreConversoes, and also ResumoMoeda use these members without a null test, so this has to
// run before them.
void TF_Titulo_Pagar_Detalhe::criaFiguras() {
    criaHistoricoBaixas();
    criaResumoMoeda();
    criaTotaisAdiantamento();
    criaConversoes();
    criaTitulosAdiantamento();
    criaHistoricos();
}

// Gives the existing payment query its full text and lays out the columns of its grid. The query
// is not opened here.
void TF_Titulo_Pagar_Detalhe::criaHistoricoBaixas() {
    Q_Baixa->SQL().SetText(kSqlBaixa);
    // The handler already set on the query is captured before the assignment replaces it and is
    // called first; otherwise its work would be lost. An empty handler is skipped.
    Q_Baixa->AfterOpen = [this, antes = Q_Baixa->AfterOpen](TDataSet& d) {
        if (antes) antes(d);
        formataCampos(d, {"DESCONTO_DIARIO", "VALOR_COTACAO", "VALOR_LIQUIDADO"}, "##,###,##0.00");
    };
    // The columns are rebuilt from nothing, so earlier ones do not stay beside the new ones.
    DBGrid1->ClearColumns();
    // The query returns more than the grid shows. ESTORNO, for example, has no column, but it
    // sorts a reversal after the other entries of equal date and creation date.
    colunas(DBGrid1, {{"CONCILIADO", "Conc."},
                      {"DATA", "Data"},
                      {"CODIGO_TIPO_BAIXA", "Tipo"},
                      {"CIFRA", "Moeda"},
                      {"VALOR_BRUTO", "Bruto"},
                      {"ACRESCIMOS", "Acréscimos"},
                      {"DESCONTOS", "Descontos"},
                      {"VALOR_LIQUIDO", "Líquido"},
                      {"VALOR_COTACAO", "Cotação"},
                      {"CODIGO_BANCO", "Banco"},
                      {"CODIGO_AGENCIA", "Agência"},
                      {"NUMERO_CONTA", "Conta"},
                      {"SITUACAO", "Situação"},
                      {"DOCUMENTO", "Documento"},
                      {"OBSERVACAO", "Observações"},
                      {"USUARIO", "Usuário"},
                      {"DATA_CRIACAO", "Data Criação"},
                      {"DESCRICAO_ORIGEM_LANCAMENTO", "Origem"}});
}

// The summary: rows of settled values per currency and the open value, in the columns of the
// legend, the national currency, the rate and the title's foreign currency.
void TF_Titulo_Pagar_Detalhe::criaResumoMoeda() {
    Panel3 = make<TPanel>(this, TabSheet3, "Panel3");
    Panel3->Align = alBottom;
    Panel3->Height = 83;
    // These four panels exist already and are moved into the new bottom panel, where they form the
    // columns of the summary.
    for (TPanel* p : {pLegenda, pMoedaNacional, pCotacao, pMoedaEstrangeira}) p->SetParent(Panel3);
    // The rows are 26 apart: 16, 42 and 68. LbEstrangeira2 and Label42 share the top 68 because
    // the second foreign row starts hidden; ResumoMoeda moves the open row to 94 when it needs the
    // space.
    LbNacional = rotulo(this, pLegenda, "LbNacional", "Liquidado", 16);
    LbEstrangeira1 = rotulo(this, pLegenda, "LbEstrangeira1", "Liquidado", 42);
    LbEstrangeira2 = rotulo(this, pLegenda, "LbEstrangeira2", "Liquidado", 68);
    Label42 = rotulo(this, pLegenda, "Label42", "Em Aberto", 68);
    // The data sources must exist before the texts below are bound, because their pointers are
    // read immediately.
    criaConsultasResumo();

    TDataSource* resumo = DS_Resumo.get();
    DBText_LiquidadoN =
        texto(this, pMoedaNacional, "DBText_LiquidadoN", resumo, "VALOR_LIQUIDADO_N", 16);
    DBText27 = texto(this, pMoedaNacional, "DBText27", resumo, "VALOR_LIQUIDADO1_N", 42);
    DBText15 = texto(this, pMoedaNacional, "DBText15", resumo, "VALOR_LIQUIDADO2_N", 68);
    DBText11->Top = 68;
    // This figure comes from the payment history query and not from Q_Resumo. Its VALOR_LIQUIDADO
    // adds the rows of PAGAMENTO_FATURA to those of PAGAMENTO_TITULO, while the sums of Q_Resumo
    // cover PAGAMENTO_TITULO: with 70 in the latter and 30 in the former it shows 100.
    DBText_LiquidadoE =
        texto(this, pMoedaEstrangeira, "DBText_LiquidadoE", DSQ_Baixa.get(), "VALOR_LIQUIDADO", 16);
    DBText41 = texto(this, pMoedaEstrangeira, "DBText41", resumo, "VALOR_LIQUIDADO1_E", 42);
    DBText43 = texto(this, pMoedaEstrangeira, "DBText43", resumo, "VALOR_LIQUIDADO2_E", 68);
    DBText35 = texto(this, pMoedaEstrangeira, "DBText35", resumo, "VALOR_ABERTO_E", 68);
    DBText_Cambio = texto(this, pCotacao, "DBText_Cambio", DS_Cotacao.get(), "VALOR_CAMBIO", 16);
    DBText42 = texto(this, pCotacao, "DBText42", DS_Cotacao.get(), "COTACAO_HOJE", 68);
    // The second foreign row lies over the open row at 68, so it has to start hidden.
    for (TControl* c : std::initializer_list<TControl*>{LbEstrangeira2, DBText15, DBText43})
        c->Visible = false;
}

// Creates the three queries of the summary with their formats, without opening them. AbreResumo
// opens them in the order their parameters need. Q_ConfigZorva gets no data source, because its
// fields are read in code and no control shows them.
void TF_Titulo_Pagar_Detalhe::criaConsultasResumo() {
    Q_ConfigZorva = std::make_unique<TQuery>("Data_Base");
    Q_ConfigZorva->Name = "Q_ConfigZorva";
    Q_ConfigZorva->SQL().SetText(kSqlConfigZorva);
    Q_Resumo = std::make_unique<TQuery>("Data_Base");
    Q_Resumo->Name = "Q_Resumo";
    Q_Resumo->SQL().SetText(kSqlResumo);
    Q_Resumo->AfterOpen = [this](TDataSet& d) {
        formataCampos(d,
                      {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_N", "VALOR_LIQUIDADO1_E",
                       "VALOR_LIQUIDADO2_N", "VALOR_LIQUIDADO2_E", "VALOR_ABERTO_E"},
                      ",0.00");
    };
    DS_Resumo = fonte(Q_Resumo.get());
    Q_Cotacao = std::make_unique<TQuery>("Data_Base");
    Q_Cotacao->Name = "Q_Cotacao";
    Q_Cotacao->SQL().SetText(kSqlCotacao);
    // The parameters are taken again at each opening, so closing and reopening the query is enough
    // to follow a change of the rate's origin or of the title.
    Q_Cotacao->BeforeOpen = [this](TDataSet&) {
        TQuery& t = titulo();
        // ItemIndex is -1 when no option is chosen, so the index is checked against both ends
        // before Values is read.
        int i = RG_Origem->ItemIndex();
        Q_Cotacao->ParamByName("ORIGEM").SetAsString(
            i >= 0 && i < static_cast<int>(RG_Origem->Values.size())
                ? RG_Origem->Values[static_cast<std::size_t>(i)]
                : std::string());
        Q_Cotacao->ParamByName("VALOR_CAMBIO").SetValue(t.FieldByName("VALOR_CAMBIO").Value());
        // Despite its name, HOJE receives the title's issue date, so both index rates of this
        // query are those of that day.
        Q_Cotacao->ParamByName("HOJE").SetValue(t.FieldByName("DATA_EMISSAO").Value());
        Q_Cotacao->ParamByName("INDICE").SetValue(t.FieldByName("CODIGO_INDICE").Value());
    };
    Q_Cotacao->AfterOpen = [this](TDataSet& d) {
        formataCampos(d, {"VALOR_CAMBIO", "COTACAO_HOJE"}, ",0.00");
    };
    DS_Cotacao = fonte(Q_Cotacao.get());
}

// Advance totals and what the advance paid ("Compensação").
void TF_Titulo_Pagar_Detalhe::criaTotaisAdiantamento() {
    // Q_Total exists already; its data source is created first because the texts below are bound
    // to it.
    DS_Total = fonte(Q_Total.get());
    Q_Total->AfterOpen = [this](TDataSet& d) {
        formataCampos(d, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"},
                      "##,###,##0.00");
    };
    p_Total = make<TPanel>(this, TabSheet6, "p_Total");
    TDataSource* total = DS_Total.get();
    // The pointers of these labels are not kept, since their captions do not change. Those of the
    // value texts are kept, because desligaFiguras has to detach them.
    rotulo(this, p_Total, "Label_ValorTitulo", "Valor Título", 8);
    DBText_ValorAdiantamento =
        texto(this, p_Total, "DBText_ValorAdiantamento", total, "VALOR_ADIANTAMENTO", 8);
    rotulo(this, p_Total, "Label_Compensado", "Compensado", 28);
    DBText_Compensado = texto(this, p_Total, "DBText_Compensado", total, "T_COMPENSADO", 28);
    rotulo(this, p_Total, "Label_Ressarcido", "Ressarcido", 48);
    DBText_Ressarcido = texto(this, p_Total, "DBText_Ressarcido", total, "T_RESARCIDO", 48);
    rotulo(this, p_Total, "Label_Saldo", "Saldo", 68);
    DBText_Saldo = texto(this, p_Total, "DBText_Saldo", total, "SALDO", 68);
    gbTipoBaixa = make<TGroupBox>(this, TabSheet6, "gbTipoBaixa", "Tipo Baixa");
    DBGrid_TipoBaixa = make<TDBGrid>(this, gbTipoBaixa, "DBGrid_TipoBaixa");
    DBGrid_TipoBaixa->ReadOnly = true;
    // This query shows which titles the advance paid. Its parameter is set in AbreTipoBaixa, so it
    // is left closed here.
    Q_TipoBaixa = std::make_unique<TQuery>("Data_Base");
    Q_TipoBaixa->Name = "Q_TipoBaixa";
    Q_TipoBaixa->SQL().SetText(kSqlTipoBaixa);
    Q_TipoBaixa->AfterOpen = [this](TDataSet& d) { formataCampos(d, {"VALOR_PAGO"}, ",0.00"); };
    DS_TipoBaixa = fonte(Q_TipoBaixa.get());
    DBGrid_TipoBaixa->SetDataSource(DS_TipoBaixa.get());
    colunas(DBGrid_TipoBaixa, {{"FORNECEDOR", "Fornecedor"},
                               {"NUMERO_TITULO", "Número Título"},
                               {"DATA_BAIXA", "Data Baixa"},
                               {"VALOR_PAGO", "Valor Pago"}});
    // Both start hidden, and AbreTipoBaixa loads the grid without changing that; showing them is a
    // separate step.
    p_Total->Visible = false;
    gbTipoBaixa->Visible = false;
}

// Conversions: the row of this title stands out in both grids.
void TF_Titulo_Pagar_Detalhe::criaConversoes() {
    // Both grids use the same query builder and the same columns. They differ in the side of the
    // conversion they list and in which value appears under "Valor".
    dbg_Origem = grade(this, tbs_Conversao, "dbg_Origem", Q_ConversaoOrigem, DS_ConversaoOrigem,
                       sqlConversao(true));
    Q_ConversaoOrigem->Name = "Q_ConversaoOrigem";
    dbg_Destino = grade(this, tbs_Conversao, "dbg_Destino", Q_ConversaoDestino, DS_ConversaoDestino,
                        sqlConversao(false));
    Q_ConversaoDestino->Name = "Q_ConversaoDestino";
    for (auto [g, q] : {std::pair{dbg_Origem, Q_ConversaoOrigem.get()},
                        std::pair{dbg_Destino, Q_ConversaoDestino.get()}}) {
        colunas(g, {{"CHAVE", "Chave"},
                    {"FORNECEDOR", "Fornecedor"},
                    {"EMISSAO", "Emissão"},
                    {"VENCIMENTO", "Vencimento"},
                    {"VALOR", "Valor"},
                    {"LOCAL", "Local"},
                    {"EMPRESA", "Empresa"},
                    {"NUMERO_TITULO", "Número Título"},
                    {"CONVERSAO", "Conversão"},
                    {"DATA", "Data"},
                    {"ESP", "Esp"}});
        // The second part of the format is for negative values: with English separators, 1234.5
        // shows as 1,234.50 and -1234.5 as -1,234.50.
        q->AfterOpen = [this](TDataSet& d) { formataCampos(d, {"VALOR"}, ",0.00;-,0.00"); };
        // Init-captures: Clang 14 captures no structured binding by name.
        g->OnDrawColumnCell = [this, g = g, q = q](int, TColumn*, bool selecionada) {
            // The selected cell of the focused grid gets white text so that it can be read on the
            // highlight. It returns early, so the title's own row loses its navy bold text while
            // it is selected there.
            if (selecionada && g->Focused()) {
                g->Canvas.Font.Color = clWhite;
                g->Canvas.Font.Style.clear();
                return;
            }
            // During drawing the query stands on the row being painted, so its CHAVE can be
            // compared directly with the key of the title on display.
            bool este =
                igual(q->FieldByName("CHAVE"), titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR"));
            // Colour and style are set for ordinary rows as well, so that nothing from a
            // highlighted cell carries over to the next one.
            g->Canvas.Font.Color = este ? clNavy : clBlack;
            if (este)
                g->Canvas.Font.Style = {fsBold};
            else
                g->Canvas.Font.Style.clear();
        };
    }
}

// The advance titles that paid this title.
void TF_Titulo_Pagar_Detalhe::criaTitulosAdiantamento() {
    // The grid lists single payments. Their sum goes to a text below it, bound to the same source,
    // because the query repeats the total on each row.
    dbg_TitulosAdiantamento =
        grade(this, tabTitulosAdiantamento, "dbg_TitulosAdiantamento", Q_TitulosAdiantamento,
              DS_TitulosAdiantamento, kSqlTitulosAdiantamento);
    Q_TitulosAdiantamento->Name = "Q_TitulosAdiantamento";
    Q_TitulosAdiantamento->AfterOpen = [this](TDataSet& d) {
        formataCampos(d, {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"}, ",0.00;-,0.00");
    };
    colunas(dbg_TitulosAdiantamento, {{"CHAVE", "Chave"},
                                      {"NUMERO_TITULO", "Número Título"},
                                      {"VALOR", "Valor Título"},
                                      {"DATA_BAIXA", "Data Baixa"},
                                      {"FORNECEDOR", "Fornecedor"},
                                      {"VALOR_PAGO", "Valor Pago"}});
    rotulo(this, tabTitulosAdiantamento, "Label_TotalPago", "Total Pago", 300);
    DBText_TotalPago = texto(this, tabTitulosAdiantamento, "DBText_TotalPago",
                             DS_TitulosAdiantamento.get(), "TOTAL_PAGO", 300);
}

// Sets the display format of the named fields and makes the form's texts use it. It is called from
// AfterOpen handlers, when the result's fields are available.
void TF_Titulo_Pagar_Detalhe::formataCampos(TDataSet& d, std::initializer_list<const char*> campos,
                                            const char* formato) {
    // A name the result does not contain is skipped without an error.
    for (const char* c : campos)
        if (TField* f = d.FindField(c)) f->DisplayFormat = formato;
    // A text bound earlier may already have drawn its value without the format. Assigning its own
    // field name again makes it bind anew; texts of other datasets, or without a source, are left
    // alone.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* t = dynamic_cast<TDBText*>(Components(i));
            t && t->DataSource() && t->DataSource()->DataSet() == &d)
            t->SetDataField(t->DataField());
}

// Detaches the controls before the data sources are destroyed, so that none keeps a pointer to a
// freed source. The pointers are used without a null test, so the controls must have been created,
// including the three cancellation and approval grids that the create methods above do not build.
void TF_Titulo_Pagar_Detalhe::desligaFiguras() {
    for (TDBText* t : {DBText_LiquidadoN, DBText27, DBText15, DBText_LiquidadoE, DBText41, DBText43,
                       DBText35, DBText_Cambio, DBText42, DBText_ValorAdiantamento,
                       DBText_Compensado, DBText_Ressarcido, DBText_Saldo, DBText_TotalPago})
        t->SetDataSource(nullptr);
    for (TDBGrid* g :
         {DBGrid_TipoBaixa, dbg_Origem, dbg_Destino, dbg_TitulosAdiantamento,
          DBGrid_CancelamentoPagFor, DBGrid_HistoricoCancelamento, DBGrid_HistoricoAprovacao})
        g->SetDataSource(nullptr);
}

// Writes the currency symbols into the captions and decides which rows the summary shows. It runs
// from the plainest case to the fullest and returns as soon as one fits: no configuration,
// national currency only, one configured foreign currency, and finally the currencies the payments
// really went out in.
void TF_Titulo_Pagar_Detalhe::ResumoMoeda() {
    TQuery& t = titulo();
    // AbreResumo uses this query too. Both close it, set the key and open it again, so neither
    // depends on the other having run first.
    Q_ConfigZorva->Close();
    Q_ConfigZorva->ParamByName("SEQUENCIAL")
        .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_ConfigZorva->Open();
    // Each showing starts from the design captions, so that a second showing (a new title after
    // a save) does not append the symbols twice.
    lbMoedaNacional->Caption = "Moeda Nacional";
    LbEstrangeira1->Caption = "Liquidado";
    LbEstrangeira2->Caption = "Liquidado";
    // Moves the open row, made of its label and three values, and adjusts the panel's height to
    // match. Top 68 puts it in the third row, and 94 leaves room for a second foreign currency
    // above it.
    auto linhas = [&](int top, int altura) {
        for (TControl* c : std::initializer_list<TControl*>{Label42, DBText11, DBText35, DBText42})
            c->Top = top;
        Panel3->Height = altura;
    };
    auto mostra = [](std::initializer_list<TControl*> cs, bool v) {
        for (TControl* c : cs) c->Visible = v;
    };
    if (Q_ConfigZorva->IsEmpty()) {
        mostra({LbEstrangeira1, DBText27, DBText41}, false);
        linhas(68, 83);
        return;
    }
    TQuery& c = *Q_ConfigZorva;
    lbMoedaNacional->Caption += " (" + c.FieldByName("CIFRA_NACIONAL").AsString() + ") ";
    // This is the starting value. A title in a foreign currency has it replaced below by the
    // symbol of its index.
    lbMoedaEstrangeira->Caption = t.FieldByName("CIFRA").AsString();
    const TField& indice = t.FieldByName("CODIGO_INDICE");
    // A title without a currency counts as national. With national currency 1, a title with index
    // 2 is foreign, while one with index 1 or null is not.
    bool estrangeira = !indice.IsNull() && !igual(indice, c.FieldByName("MOEDA_NACIONAL"));
    ExibePaineisMoeda(estrangeira);
    if (estrangeira) lbMoedaEstrangeira->Caption = CifraIndice(indice.Value());
    const TField& cifra1 = c.FieldByName("CIFRA_INTERNACIONAL1");
    const TField& cifra2 = c.FieldByName("CIFRA_INTERNACIONAL2");
    const int conta = c.FieldByName("CONTA_MOEDA_INTERNACIONAL").AsInteger();
    bool semInternacional = cifra1.IsNull() && cifra2.IsNull();
    // No foreign currency is configured by symbol, the international account setting is 0 and no
    // payment has a foreign symbol: the settled row in national currency and the open row are
    // enough.
    if (c.FieldByName("CIFRA_ESTRANGEIRA1").IsNull() && conta == 0 && semInternacional) {
        mostra({LbEstrangeira1, LbEstrangeira2, DBText27, DBText41, DBText15, DBText43}, false);
        linhas(68, 83);
        return;
    }
    // The payments have no foreign symbol, so the first foreign row is headed with the configured
    // foreign currency and the second stays hidden.
    if (conta != 1 && semInternacional) {
        LbEstrangeira1->Caption += " (" + c.FieldByName("CIFRA_ESTRANGEIRA1").AsString() + ") ";
        mostra({LbEstrangeira1, DBText27, DBText41}, true);
        mostra({LbEstrangeira2, DBText15, DBText43}, false);
        linhas(94, 110);
        return;
    }
    lbMoedaEstrangeira->Caption += " (" + cifra1.AsString() + ") ";
    // Shows a currency's row only if the currency has a symbol, and adds the symbol to its
    // caption. With "US$" as the first and null as the second, the first row reads "Liquidado
    // (US$) " and the second is hidden.
    auto linha = [&](TLabel* l, TDBText* n, TDBText* e, const TField& cifra) {
        if (!cifra.IsNull()) l->Caption += " (" + cifra.AsString() + ") ";
        mostra({l, n, e}, !cifra.IsNull());
    };
    linha(LbEstrangeira1, DBText27, DBText41, cifra1);
    linha(LbEstrangeira2, DBText15, DBText43, cifra2);
    if (LbEstrangeira1->Visible || LbEstrangeira2->Visible)
        linhas(94, 93);
    else
        linhas(68, 83);
}

// Puts back the captions to which ResumoMoeda appends symbols. Row positions and visibility are
// not touched, and lbMoedaEstrangeira is left out because ResumoMoeda assigns it afresh when there
// is a configuration row.
void TF_Titulo_Pagar_Detalhe::RestauraResumoMoeda() {
    LbNacional->Caption = "Liquidado";
    LbEstrangeira1->Caption = "Liquidado";
    LbEstrangeira2->Caption = "Liquidado";
    lbMoedaNacional->Caption = "Moeda Nacional";
}

// Opens the summary's queries for the title on display. The order matters: Q_ConfigZorva supplies
// the two foreign payment currencies that Q_Resumo needs as parameters.
void TF_Titulo_Pagar_Detalhe::AbreResumo() {
    const Variant chave = titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value();
    Q_ConfigZorva->Close();
    Q_ConfigZorva->ParamByName("SEQUENCIAL").SetValue(chave);
    Q_ConfigZorva->Open();
    Q_Resumo->Close();
    Q_Resumo->ParamByName("SEQUENCIAL").SetValue(chave);
    // The fields and the parameters have the same names, so one loop copies both. Without a
    // configuration row they become null; the comparisons in the sums then match no payment, and
    // the foreign figures come out as 0.
    for (const char* m : {"MOEDA_INTERNACIONAL1", "MOEDA_INTERNACIONAL2"})
        Q_Resumo->ParamByName(m).SetValue(
            Q_ConfigZorva->IsEmpty() ? Null() : Q_ConfigZorva->FieldByName(m).Value());
    Q_Resumo->Open();
    // No parameters are set here, because the query's BeforeOpen handler takes them from the title
    // and the chosen origin.
    Q_Cotacao->Close();
    Q_Cotacao->Open();
}

// Passes the title on display as the advance and so loads the titles it paid.
void TF_Titulo_Pagar_Detalhe::AbreTipoBaixa() {
    Q_TipoBaixa->Close();
    Q_TipoBaixa->ParamByName("CHAVE").SetValue(
        titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_TipoBaixa->Open();
}

// Finds the conversion in which the title is a source or a destination, then loads both sides of
// it. With several conversions, the one in the first row returned is shown.
void TF_Titulo_Pagar_Detalhe::AbreConversoes() {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4044*/ SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR\n"
        " WHERE SEQUENCIAL_TITULO_ORIGEM = :SEQ OR SEQUENCIAL_TITULO_DESTINO = :SEQ",
        {{"SEQ", titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
    // Null stands for a title without conversion. The condition on the conversion then matches no
    // row, so both grids open empty and the tab is hidden below.
    Variant conversao = q->IsEmpty() ? Null() : q->Fields(0).Value();
    for (TQuery* c : {Q_ConversaoOrigem.get(), Q_ConversaoDestino.get()}) {
        c->Close();
        c->ParamByName("SEQUENCIAL_CONVERSAO").SetValue(conversao);
        c->Open();
    }
    // The tab follows the destination side: a conversion whose destination titles are not found in
    // its own company leaves it hidden, even if the source grid has rows.
    tbs_Conversao->TabVisible = !Q_ConversaoDestino->IsEmpty();
}

// Loads the advances that paid the title and shows their tab only if there is at least one. The
// visibility is set again at each call, so moving to another title does not leave the tab in its
// earlier state.
void TF_Titulo_Pagar_Detalhe::AbreTitulosAdiantamento() {
    Q_TitulosAdiantamento->Close();
    Q_TitulosAdiantamento->ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_TitulosAdiantamento->Open();
    tabTitulosAdiantamento->TabVisible = !Q_TitulosAdiantamento->IsEmpty();
}

}  // namespace zv
