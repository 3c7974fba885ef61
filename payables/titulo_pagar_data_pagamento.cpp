/*
 * Builds the printed receipts for a selection of payable titles, and runs the small dialog that
 * asks for the payment date. The constructor prepares the queries from SQL composed here;
 * `MontaRecibo` lays out a report over them, and the bands' `BeforePrint` handlers fill in the
 * texts as each receipt is reached. Layout A prints from its own query, while the others walk
 * `Q_Recibo` and bring the supplier's payments up to date for each row. The returned report reads
 * this form's queries and members, so the form must outlive it.
 */
#include "payables/titulo_pagar_data_pagamento.h"

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/report_logo.h"
#include "payables/titulo_pagar_comum.h"
#include "platform/db/field.h"
#include "platform/report/quick_report.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

namespace {

using form_parts::make;

// The month of a date written out in Portuguese, in SQL.
std::string mesPorExtenso(const std::string& data) {
    // `data` is pasted in as SQL text, so it must be an expression such as X.DATA_VENCIMENTO, not
    // a value. The unpaired last word is DECODE's default, which is how month 12 gives Dezembro.
    return "DECODE(TO_CHAR(" + data +
           ", 'MM'), '01', 'Janeiro', '02', 'Fevereiro', '03', 'Março', '04', 'Abril', '05', "
           "'Maio', '06', 'Junho', '07', 'Julho', '08', 'Agosto', '09', 'Setembro', '10', "
           "'Outubro', '11', 'Novembro', 'Dezembro')";
}

// The selected titles are the rows stored under key 0, so they must be in that table before any
// receipt query opens. The queries for the rows, the payments and the history share this text and
// therefore see the same selection.
const char* const kSelecionados = "(SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)";

// The quoted column names keep their case and accent, and the report fields ask for them exactly
// so. "Filial" holds street and number, "Endereço" holds city and postal code. Only the formatted
// variant has CGC_FORMATADO and INSCRICAO_ESTADUAL_FORMATADO, which layout F prints.
std::string sqlEmpresa(bool formatado) {
    std::string s =
        "SELECT /*PRG #4043*/ E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.UF,\n"
        "       E.ENDERECO || ' ' || E.NUMERO \"Filial\",\n"
        "       E.CIDADE || '-' || E.CEP \"Endereço\", E.CIDADE,\n"
        "       E.CIDADE || ' - ' || E.UF CIDADE_UF, E.TELEFONE FAX, E.CGC, E.INSCRICAO_ESTADUAL";
    if (formatado)
        s += ",\n       DECODE(E.TIPO_PESSOA, 'J', ZORVA.FORMATA_CNPJ(E.CGC), "
             "ZORVA.FORMATA_CPF(E.CGC)) CGC_FORMATADO,\n"
             "       ZORVA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL, E.TIPO_PESSOA, E.UF) "
             "INSCRICAO_ESTADUAL_FORMATADO";
    return s + "\n  FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";
}

// An amount as "1.234,56": the server writes the group and decimal marks of its own session.
std::string moedaBR(const std::string& expr) {
    // The marks are swapped through a temporary '#', because a direct swap would merge them:
    // 1,234.56 becomes 1#234.56, then 1#234,56, then 1.234,56. This relies on a session that
    // writes commas for groups and a point for decimals.
    return "REPLACE(REPLACE(REPLACE(TO_CHAR(" + expr +
           ", 'FM999G999G990D00'), ',', '#'), '.', ','), '#', '.')";
}

// Days late of V: to the settlement date, or to today, never below zero.
const char* const kDiasAtraso =
    "GREATEST(TRUNC(NVL(V.DATA_BAIXA, SYSDATE)) - TRUNC(V.DATA_VENCIMENTO), 0)";
// Days still to run until the original due date, counted from today: due in 10 days gives 10,
// already past gives 0. Like `kDiasAtraso`, it only works inside a query that names the title view
// V.
const char* const kDiasAntes = "GREATEST(TRUNC(V.DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE), 0)";

// The inner query works out each charge and deduction per title, and the outer one adds them up,
// since a column alias cannot be reused at its own level. Each optional part goes through NVL
// because one null would make the whole sum null. A title 5 days late with a MORA_DIARIA of 2 gets
// 10 from that part.
std::string sqlReciboLayoutA() {
    std::string dias = kDiasAtraso;
    return "SELECT /*PRG #4043*/ X.*,\n"
           "       X.MULTA + X.MORA_DIARIA + X.VALOR_JUROS ACRESCIMOS,\n"
           "       X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO DESCONTOS,\n"
           "       UPPER(X.CIDADE_EMPRESA) || ', ' || TO_CHAR(X.DATA_VENCIMENTO, 'DD') || ' de ' "
           "|| " +
           mesPorExtenso("X.DATA_VENCIMENTO") +
           " || ' de ' || TO_CHAR(X.DATA_VENCIMENTO, 'YYYY') DATA_VENCIMENTO_DESC,\n"
           "       'Recebemos de ' || UPPER(X.RAZAO_SOCIAL_EMPRESA) RECEBEMOS_DE,\n"
           "       DECODE(X.TIPO_PESSOA, 'J', ZORVA.FORMATA_CNPJ(X.CNPJ), "
           "ZORVA.FORMATA_CPF(X.CNPJ)) CGC\n"
           "  FROM (SELECT V.SEQUENCIAL_TITULO_PAGAR, V.VALOR, V.NUMERO_TITULO,\n"
           "               " +
           dias +
           " * NVL(V.MORA_DIARIA, 0) MORA_DIARIA,\n"
           "               NVL(V.VALOR_JUROS, 0) VALOR_JUROS,\n"
           "               CASE WHEN V.VALOR = V.VALOR_LIQUIDO THEN 0 ELSE " +
           dias +
           " * NVL(V.MULTA, 0) END MULTA,\n"
           "               CASE WHEN V.VALOR = V.VALOR_LIQUIDO THEN 0 ELSE " +
           dias +
           " * NVL(V.DESCONTO, 0) END DESCONTO,\n"
           "               NVL(V.ABATIMENTO, 0) ABATIMENTO,\n"
           "               " +
           kDiasAntes +
           " * NVL(V.DESCONTO_DIARIO, 0) DESCONTO_DIARIO,\n"
           "               " +
           dias +
           " DIAS, V.DATA_VENCIMENTO, V.VALOR_LIQUIDO,\n"
           "               V.TIPO_PESSOA, V.RAZAO_SOCIAL NOME, V.ENDERECO || ' ' || V.NUMERO "
           "ENDERECO, V.UF, V.CIDADE, V.CGC CNPJ, V.TELEFONE FONE,\n"
           "               V.BANCO_FORNECEDOR BANCO, V.AGENCIA_FORNECEDOR || '-' || "
           "V.DIGITO_AGENCIA AGENCIA,\n"
           "               V.CONTA_FORNECEDOR || '-' || V.DIGITO_CONTA CONTA,\n"
           "               E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA\n"
           "          FROM ZORVA_FIN.V_TITULO_PAGAR V, ZORVA_FIS.EMPRESA E\n"
           "         WHERE E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
           "           AND V.SEQUENCIAL_TITULO_PAGAR IN " +
           kSelecionados +
           ") X\n"
           " ORDER BY X.NUMERO_TITULO";
}

// One row per supplier (or customer) of the selected titles of permitted companies.
std::string sqlRecibo(bool soPagosNaData) {
    std::string dias = kDiasAtraso;
    // The party of a title is its customer when it has one, otherwise its supplier, and is called
    // CODIGO_FORNECEDOR from here on. The payment and history queries filter with the same NVL
    // expression, so a change to it has to be made in all of them. A null :DATA makes the issue
    // text fall back to the server's current date.
    std::string s =
        "SELECT /*PRG #4043*/ X.CODIGO_EMPRESA, X.TIPO_PESSOA, X.CODIGO_FORNECEDOR, X.NOME,\n"
        "       X.ENDERECO, X.UF, X.CIDADE, X.CNPJ, X.FONE, X.BANCO, X.AGENCIA, X.CONTA,\n"
        "       X.RAZAO_SOCIAL_EMPRESA, X.CIDADE_EMPRESA, X.BAIXA_LIQUIDADA,\n"
        "       TO_CHAR(NVL(:DATA, SYSDATE), 'DD') || ' de ' || TRIM(" +
        mesPorExtenso("NVL(:DATA, SYSDATE)") +
        ") || ' de ' || TO_CHAR(NVL(:DATA, SYSDATE), 'YYYY') ATUAL_EMISSAO,\n"
        "       SUM(X.VALOR_LIQUIDO) VALOR_LIQUIDO,\n"
        "       DECODE(X.TIPO_PESSOA, 'J', ZORVA.FORMATA_CNPJ(X.CNPJ), ZORVA.FORMATA_CPF(X.CNPJ)) "
        "CGC,\n"
        "       SUM(X.MULTA + X.MORA_DIARIA + X.VALOR_JUROS) ACRESCIMOS,\n"
        "       SUM(X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO) DESCONTOS,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(X.CODIGO_FORNECEDOR, :DATA) "
        "NUMERO_TITULO,\n"
        "       TRIM(ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(X.CODIGO_FORNECEDOR, "
        ":DATA)) "
        "EMISSAO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(X.CODIGO_FORNECEDOR, :DATA) "
        "VENCIMENTO,\n"
        "       TRIM(ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(X.CODIGO_FORNECEDOR, "
        ":DATA)) OBSERVACAO,\n"
        "       SUM(X.VALOR) VALOR_TOTAL,\n"
        "       (SELECT SUM(T2.VALOR) FROM ZORVA_FIN.TITULO_PAGAR T2 WHERE "
        "T2.SEQUENCIAL_TITULO_PAGAR IN " +
        std::string(kSelecionados) +
        " AND NVL(T2.CODIGO_CLIENTE, T2.CODIGO_FORNECEDOR) = X.CODIGO_FORNECEDOR) VALOR_TITULO,\n"
        "       0 SEQUENCIAL_TITULO_PAGAR, :LISTA_VALOR_LIQUIDADO MODO\n"
        "  FROM (SELECT V.CODIGO_EMPRESA, V.TIPO_PESSOA,\n"
        "               NVL(V.CODIGO_CLIENTE, V.CODIGO_FORNECEDOR) CODIGO_FORNECEDOR,\n"
        "               V.RAZAO_SOCIAL NOME, V.ENDERECO || ' ' || V.NUMERO ENDERECO, V.UF, "
        "V.CIDADE, V.CGC CNPJ, V.TELEFONE FONE,\n"
        "               V.BANCO_FORNECEDOR BANCO, V.AGENCIA_FORNECEDOR || '-' || V.DIGITO_AGENCIA "
        "AGENCIA,\n"
        "               V.CONTA_FORNECEDOR || '-' || V.DIGITO_CONTA CONTA,\n"
        "               E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA,\n"
        "               CASE WHEN V.DATA_BAIXA IS NOT NULL THEN 1 ELSE 0 END BAIXA_LIQUIDADA,\n"
        "               CASE WHEN TRUNC(SYSDATE) > TRUNC(V.DATA_VENCIMENTO_ORIGINAL) THEN "
        "NVL(V.MULTA, 0) ELSE 0 END MULTA,\n"
        "               " +
        dias +
        " * NVL(V.MORA_DIARIA, 0) MORA_DIARIA,\n"
        "               NVL(V.VALOR_JUROS, 0) VALOR_JUROS,\n"
        "               CASE WHEN V.VALOR = V.VALOR_LIQUIDO THEN 0 ELSE " +
        dias +
        " * NVL(V.DESCONTO, 0) END DESCONTO,\n"
        "               NVL(V.ABATIMENTO, 0) ABATIMENTO,\n"
        "               " +
        kDiasAntes +
        " * NVL(V.DESCONTO_DIARIO, 0) DESCONTO_DIARIO,\n"
        "               V.VALOR_LIQUIDO, V.VALOR\n"
        "          FROM ZORVA_FIN.V_TITULO_PAGAR V, ZORVA_FIS.EMPRESA E\n"
        "         WHERE E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
        "           AND V.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
        "ZORVA.EMPRESAS_PERMITIDAS)\n"
        "           AND V.SEQUENCIAL_TITULO_PAGAR IN " +
        kSelecionados + "\n";
    if (soPagosNaData)
        s += "           AND EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PT WHERE "
             "PT.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR AND TRUNC(PT.DATA_PAGAMENTO) "
             "= TRUNC(:DATA))\n";
    // BAIXA_LIQUIDADA is part of the grouping, so a party with both settled and open titles gives
    // two rows, and a second company gives further ones. The order by party keeps those rows next
    // to each other for the report's group header.
    s += "       ) X\n"
         " GROUP BY X.CODIGO_EMPRESA, X.TIPO_PESSOA, X.CODIGO_FORNECEDOR, X.NOME, X.ENDERECO, "
         "X.UF, X.CIDADE, X.CNPJ, X.FONE, X.BANCO, X.AGENCIA, X.CONTA, X.RAZAO_SOCIAL_EMPRESA, "
         "X.CIDADE_EMPRESA, X.BAIXA_LIQUIDADA\n"
         " ORDER BY X.CODIGO_FORNECEDOR";
    return s;
}

// The four sources of what a supplier received for the selected titles.
std::string sqlLinhasPagamento() {
    // UNION ALL keeps equal rows, which a plain UNION would drop: two payments of 100.00 on the
    // same day with the same document must add up to 200.00. The branches read title payments,
    // invoice payments and numeric occurrences that update the title; the last one gives rows only
    // when :LISTA_VALOR_LIQUIDADO is 'N'.
    return "SELECT PT.DATA_PAGAMENTO DATA, PT.VALOR_LIQUIDO VALOR, TB.DESCRICAO TIPO_BAIXA,\n"
           "       '(' || NVL(PT.ESPECIE_MOVIMENTO, '0') || ') ' || NVL(PT.DOCUMENTO_MOVIMENTO, "
           "'0') DOCUMENTO\n"
           "  FROM ZORVA_FIN.PAGAMENTO_TITULO PT, ZORVA_FIN.TITULO_PAGAR T, "
           "ZORVA_FIN.TIPO_BAIXA TB\n"
           " WHERE T.SEQUENCIAL_TITULO_PAGAR = PT.SEQUENCIAL_TITULO_PAGAR AND "
           "TB.CODIGO_TIPO_BAIXA = PT.CODIGO_TIPO_BAIXA\n"
           "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n"
           "   AND T.SEQUENCIAL_TITULO_PAGAR IN " +
           std::string(kSelecionados) +
           "\n"
           "UNION ALL\n"
           "SELECT PF.DATA_PAGAMENTO, PF.VALOR_LIQUIDO, TB.DESCRICAO,\n"
           "       '(' || NVL(PF.CODIGO_ESPECIE, '0') || ') ' || NVL(PF.NUMERO_TITULO, '0')\n"
           "  FROM ZORVA_FIN.PAGAMENTO_FATURA PF, ZORVA_FIN.TITULO_PAGAR T, "
           "ZORVA_FIN.TIPO_BAIXA TB\n"
           " WHERE T.SEQUENCIAL_TITULO_PAGAR = PF.SEQUENCIAL_TITULO_PAGAR AND "
           "TB.CODIGO_TIPO_BAIXA = PF.CODIGO_TIPO_BAIXA\n"
           "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n"
           "   AND T.SEQUENCIAL_TITULO_PAGAR IN " +
           std::string(kSelecionados) +
           "\n"
           "UNION ALL\n"
           "SELECT H.DATA, TO_NUMBER(H.COMPLEMENTO), O.DESCRICAO, '(OCOR.)'\n"
           "  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H, ZORVA_FIN.OCORRENCIA_PAGAR O, "
           "ZORVA_FIN.TITULO_PAGAR T\n"
           " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR AND T.SEQUENCIAL_TITULO_PAGAR = "
           "H.SEQUENCIAL_TITULO_PAGAR\n"
           "   AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1 AND "
           "O.CAMPO_MODIFICACAO = 'A'\n"
           "   AND :LISTA_VALOR_LIQUIDADO = 'N'\n"
           "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n"
           "   AND T.SEQUENCIAL_TITULO_PAGAR IN " +
           std::string(kSelecionados);
}

// Payments of the supplier's selected titles on the payment date, by bank, cheque or cash.
std::string sqlHistorico() {
    // QTD_BAIXAS counts a title's payments on all dates and from both tables, not just those of
    // the asked date. `pagamentosDoDia` needs that full count to tell a single payment from one of
    // several.
    const std::string linha =
        "       (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_TITULO P2, ZORVA_FIN.TIPO_BAIXA B2 "
        "WHERE P2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND B2.CODIGO_TIPO_BAIXA = "
        "P2.CODIGO_TIPO_BAIXA AND B2.PAGAR = 1 AND B2.TIPO IN ('B', 'C', 'D')) +\n"
        "       (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_FATURA F2, ZORVA_FIN.TIPO_BAIXA B3 "
        "WHERE F2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND B3.CODIGO_TIPO_BAIXA = "
        "F2.CODIGO_TIPO_BAIXA AND B3.PAGAR = 1 AND B3.TIPO IN ('B', 'C', 'D')) QTD_BAIXAS,\n";
    // Writes one half of the union for a payment table and its alias. Both halves come from here
    // so that their columns stay equal in number, order and type, as UNION ALL requires.
    auto ramo = [&](const char* tabela, const char* alias, bool fatura) {
        std::string a = alias;
        // An invoice payment always states its amount; a title payment states it only when the
        // title has more than one row in PAGAMENTO_TITULO. For settlement type 29 the document
        // number is left out, since Oracle joins an empty string as nothing.
        std::string descricao =
            "TB.DESCRICAO || " +
            std::string(fatura ? "' Nº ' || " + a + ".NUMERO_TITULO"
                               : "DECODE(TB.CODIGO_TIPO_BAIXA, 29, '', ' Nº ' || " + a +
                                     ".DOCUMENTO_MOVIMENTO)") +
            " || ' do Banco ' || TO_CHAR(" + a +
            ".CODIGO_BANCO) || ' - ' || NVL((SELECT BC.NOME FROM ZORVA_FIN.BANCO BC WHERE "
            "BC.CODIGO_BANCO = " +
            a + ".CODIGO_BANCO), '')" +
            (fatura ? " || ' no valor de ' || I.CIFRA || " + moedaBR(a + ".VALOR_LIQUIDO")
                    : " || CASE WHEN (SELECT COUNT(*) FROM ZORVA_FIN.PAGAMENTO_TITULO P3 WHERE "
                      "P3.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) > 1 THEN ' no "
                      "valor de ' || I.CIFRA || " +
                          moedaBR(a + ".VALOR_LIQUIDO") + " ELSE '' END");
        return "SELECT " + a + ".DATA_PAGAMENTO DATA_PAGAMENTO, T.DATA_BAIXA DATA_BAIXA,\n" +
               "       " + a + ".VALOR_LIQUIDO VALOR_LIQUIDO,\n" + linha + "       " + descricao +
               " DESCRICAO,\n       T.SEQUENCIAL_TITULO_PAGAR, 'Título No. ' || T.NUMERO_TITULO "
               "|| ': ' NUMERO_TITULO, " +
               a + ".OBSERVACAO OBSERVACAO\n  FROM ZORVA_FIN." + tabela + " " + a +
               ", ZORVA_FIN.TITULO_PAGAR T, ZORVA_FIN.TIPO_BAIXA TB, ZORVA_FIN.INDICE I"
               "\n WHERE T.SEQUENCIAL_TITULO_PAGAR = " +
               a + ".SEQUENCIAL_TITULO_PAGAR AND TB.CODIGO_TIPO_BAIXA = " + a +
               ".CODIGO_TIPO_BAIXA\n   AND I.CODIGO_INDICE = T.CODIGO_INDICE\n   AND TB.PAGAR = 1 "
               "AND TB.TIPO IN ('B', 'C', 'D')\n   AND "
               "TRUNC(" +
               a +
               ".DATA_PAGAMENTO) = TRUNC(:DATA)\n   AND NVL(T.CODIGO_CLIENTE, "
               "T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR\n   AND T.SEQUENCIAL_TITULO_PAGAR IN " +
               kSelecionados + "\n";
    };
    // The window sum repeats the total of all returned payments on every row, so the reader can
    // take it from the first one without a second query.
    return "SELECT /*PRG #4044*/ H.*, SUM(H.VALOR_LIQUIDO) OVER () TOTAL_VALOR_LIQUIDO FROM (\n" +
           ramo("PAGAMENTO_TITULO", "PT", false) + "UNION ALL\n" +
           ramo("PAGAMENTO_FATURA", "PF", true) +
           ") H ORDER BY H.SEQUENCIAL_TITULO_PAGAR, H.DATA_PAGAMENTO";
}

}  // namespace

// The match is exact and case-sensitive, and any other text, an empty one included, gives layout
// A.
LayoutRecibo layoutRecibo(const std::string& valor) {
    if (valor == "LAYOUT_B") return LayoutRecibo::B;
    if (valor == "LAYOUT_F") return LayoutRecibo::F;
    if (valor == "LAYOUT_E") return LayoutRecibo::E;
    if (valor == "LAYOUT_C") return LayoutRecibo::C;
    if (valor == "LAYOUT_D") return LayoutRecibo::D;
    return LayoutRecibo::A;
}

// These are the layouts whose receipt goes through `pagamentosDoDia`, which reads the date typed
// in the dialog. `MontaRecibo` tests for the same two, so the lists must change together.
bool pedeDataPagamento(LayoutRecibo layout) {
    return layout == LayoutRecibo::C || layout == LayoutRecibo::D;
}

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Titulo_Pagar_DataPagamento");
    Caption = "Informe a data";
    Label2 = make<TLabel>(this, this, "Label2", "Data Pagamento");
    data_pagamento = make<TMaskEdit>(this, this, "data_pagamento");
    data_pagamento->TabStop = true;
    data_pagamento->EditMask = "!99/99/9999;1;_";
    // The words are found by position: singular and plural of the unit, then of the cents. The
    // list is cleared first so that words already there cannot shift them.
    Extenso1.Currency().Clear();
    for (const char* w : {"real", "reais", "centavo", "centavos"}) Extenso1.Currency().Add(w);

    // Only creates the query and gives it its text; nothing is opened until a report or one of the
    // methods below needs it.
    auto consulta = [](std::string sql) {
        auto q = std::make_unique<TQuery>("Data_Base");
        q->SQL().SetText(sql);
        return q;
    };
    Q_Empresa_Report = consulta(sqlEmpresa(true));
    Q_Firma = consulta(sqlEmpresa(false));
    Q_Recibo = consulta(sqlRecibo(false));
    Q_Pagamento = consulta("SELECT /*PRG #4043*/ SUM(L.VALOR) VALOR_PAGO FROM (" +
                           sqlLinhasPagamento() + ") L");
    Q_FormaPagamento = consulta(
        "SELECT /*PRG #4043*/ 'Tipo: ' || RPAD(NVL(L.TIPO_BAIXA, ' '), 30) TIPO,\n"
        "       'Documento: ' || RPAD(L.DOCUMENTO, 35) DOCUMENTO,\n"
        "       'Data: ' || TO_CHAR(L.DATA, 'DD/MM/YYYY') DATA,\n"
        "       'Valor : ' || " +
        moedaBR("L.VALOR") +
        " VALOR\n"
        "  FROM (" +
        sqlLinhasPagamento() + ") L ORDER BY L.DATA");
    Q_HistoricoPagamento = consulta(sqlHistorico());
    Q_Recibo_layoutA = consulta(sqlReciboLayoutA());
    // These two get their parameters at the moment they open, whoever opens them. The company,
    // payment and history queries have no such handler and get theirs from the method that opens
    // them; layout A's query takes none.
    Q_Recibo->BeforeOpen = [this](TDataSet& d) { Q_ReciboBeforeOpen(d); };
    Q_FormaPagamento->BeforeOpen = [this](TDataSet& d) { Q_FormaPagamentoBeforeOpen(d); };
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento() = default;

// The dialog closes with mrOk only on a date that parses; otherwise it stays open with the focus
// back on the edit. The mask keeps its slashes in the text, so a complete entry arrives as
// 05/03/2024 and a blank one fails to parse.
void TF_Titulo_Pagar_DataPagamento::B_OKClick(TObject*) {
    TDateTime d;
    if (!TryStrToDate(data_pagamento->Text(), d)) {
        MessageDlg("Informe uma data válida !", mtError, {mbOK});
        if (data_pagamento->CanFocus()) data_pagamento->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

void TF_Titulo_Pagar_DataPagamento::Q_ReciboBeforeOpen(TDataSet& DataSet) {
    auto& q = dynamic_cast<TQuery&>(DataSet);
    TDateTime d;
    // A date counts only from 01/01/1970 up to 3650 days after the server's date. Text that does
    // not parse or falls outside, such as 31/12/1969, is passed as null, and the query then uses
    // the current date. The parse comes first in the test because `d` means nothing without it.
    TDateTime limite = IncDay(DataServidor().datePart(), 3650);
    if (TryStrToDate(data_pagamento->Text(), d) && EncodeDate(1970, 1, 1) <= d && d <= limite)
        q.ParamByName("DATA").SetAsDateTime(d);
    else
        q.ParamByName("DATA").SetValue(Null());
    q.ParamByName("LISTA_VALOR_LIQUIDADO").SetAsString(v_lista_valor_liquidado);
}

// The supplier comes from the current row of `Q_Recibo`, so that query must be open and standing
// on the receipt being printed.
void TF_Titulo_Pagar_DataPagamento::Q_FormaPagamentoBeforeOpen(TDataSet& DataSet) {
    auto& q = dynamic_cast<TQuery&>(DataSet);
    q.ParamByName("CODIGO_FORNECEDOR").SetValue(Q_Recibo->FieldByName("CODIGO_FORNECEDOR").Value());
    q.ParamByName("LISTA_VALOR_LIQUIDADO").SetAsString(v_lista_valor_liquidado);
}

std::string TF_Titulo_Pagar_DataPagamento::PorExtenso(Currency valor) {
    return "(" + Extenso1.GetExtenso(valor) + ")";
}

}  // namespace zv

namespace zv {

namespace {

using pagar::campo;
using pagar::rotulo;

// The height of one copy of a supplier's receipt.
const int kAlturaVia = 400;

// The full discharge is the initial closing sentence of every copy built by `montaVia`; only
// layout F may replace it, in `preencheVias`.
const char* const kQuitacaoPlena =
    "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada "
    "mais tendo a receber. ";

// Stretch fits the picture into a fixed 90 by 40 box, so a logo of another size cannot run into
// the title that starts at 100.
TQRImage* logotipo(TQRBand* b, int top) {
    auto* i = new TQRImage(b);
    i->Left = 1;
    i->Top = top;
    i->Width = 90;
    i->Height = 40;
    i->Stretch = true;
    i->Picture = companyLogoPng();
    return i;
}

// The width is fixed and only the height grows with the lines, which lets two memos stand side by
// side without overlapping.
TQRMemo* memo(TQRBand* b, int left, int top, int width) {
    auto* m = new TQRMemo(b);
    m->Left = left;
    m->Top = top;
    m->AutoSize = false;
    m->Width = width;
    m->AutoStretch = true;
    return m;
}

// Layout A's detail: the receipt of one title, its values and its supplier.
void detalheLayoutA(TQRBand* d, TQuery& a) {
    d->Height = 330;
    const std::string m = "#,0.00;-#,0.00";
    rotulo(d, 300, 0, "R E C I B O", true);
    struct Valor {
        int top;
        const char* texto;
        const char* coluna;
    };
    // Each entry gives one line of the value block: its position, its caption and the query column
    // printed beside it through the shared mask.
    for (auto [top, texto, coluna] : {Valor{30, "VALOR .....................", "VALOR"},
                                      Valor{50, "ACRÉSCIMOS..........", "ACRESCIMOS"},
                                      Valor{70, "DESCONTOS...........", "DESCONTOS"},
                                      Valor{90, "LÍQUIDO...................", "VALOR_LIQUIDO"}}) {
        rotulo(d, 1, top, texto);
        rotulo(d, 200, top, "R$");
        campo(d, &a, 230, top, coluna, m);
    }
    // Upper case of accented names is the run time's, not the database's.
    TQRLabel* recebemos = rotulo(d, 1, 120, "");
    TQRLabel* local = rotulo(d, 1, 300, "");
    // The handler runs while the report prints, long after this function has returned. It holds
    // the labels as copied pointers, and `a` refers to the form's query, not to anything local.
    d->BeforePrint = [&a, recebemos, local](TObject*, bool&) {
        recebemos->Caption =
            "Recebemos de " + AnsiUpperCase(a.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString());
        // The query's text starts with the city, so that many characters are cut off and the city
        // is put back in upper case made here. With "Santos" and "SANTOS, 05 de Março de 2024" the
        // cut leaves ", 05 de Março de 2024". The `min` keeps `substr` from throwing when the text
        // is shorter than the city, for example empty.
        std::string desc = a.FieldByName("DATA_VENCIMENTO_DESC").AsString();
        std::string cidade = a.FieldByName("CIDADE_EMPRESA").AsString();
        local->Caption = AnsiUpperCase(cidade) + desc.substr(std::min(desc.size(), cidade.size()));
    };
    rotulo(d, 1, 150, "Referente a:");
    campo(d, &a, 100, 150, "NUMERO_TITULO");
    rotulo(d, 1, 180, "BANCO");
    campo(d, &a, 60, 180, "BANCO");
    rotulo(d, 200, 180, "AGENCIA");
    campo(d, &a, 270, 180, "AGENCIA");
    rotulo(d, 400, 180, "C/ CORRENTE");
    campo(d, &a, 500, 180, "CONTA");
    campo(d, &a, 1, 210, "NOME");
    campo(d, &a, 1, 230, "ENDERECO");
    campo(d, &a, 1, 250, "CIDADE");
    campo(d, &a, 300, 250, "UF");
    rotulo(d, 1, 270, "CNPJ/CPF:");
    campo(d, &a, 80, 270, "CGC");
    rotulo(d, 300, 270, "FONE:");
    campo(d, &a, 350, 270, "FONE");
}

// The paying company of a copy: layout F gives its address, state registration and CNPJ; the
// others its branch, address, phone and registrations.
void empresaDaVia(TQRBand* d, TQuery& emp, int y, LayoutRecibo layout) {
    // The column called "Filial" holds street and number, so this layout prints it under the
    // caption Endereço. The formatted columns exist only in `Q_Empresa_Report`, so `emp` cannot be
    // replaced by `Q_Firma`.
    if (layout == LayoutRecibo::F) {
        rotulo(d, 1, y + 60, "Endereço");
        campo(d, &emp, 90, y + 60, "Filial");
        rotulo(d, 1, y + 75, "Inscrição Estadual");
        campo(d, &emp, 130, y + 75, "INSCRICAO_ESTADUAL_FORMATADO");
        rotulo(d, 300, y + 75, "CNPJ");
        campo(d, &emp, 350, y + 75, "CGC_FORMATADO");
        return;
    }
    rotulo(d, 1, y + 60, "Filial");
    campo(d, &emp, 90, y + 60, "Filial");
    rotulo(d, 1, y + 75, "Endereço");
    campo(d, &emp, 90, y + 75, "Endereço");
    rotulo(d, 300, y + 75, "Fone/Fax");
    campo(d, &emp, 370, y + 75, "FAX");
    rotulo(d, 1, y + 90, "CNPJ");
    campo(d, &emp, 90, y + 90, "CGC");
    rotulo(d, 300, y + 90, "Inscr. Est.");
    campo(d, &emp, 370, y + 90, "INSCRICAO_ESTADUAL");
}

// The titles paid: their numbers and issue dates, and by layout their due dates or remark.
void titulosDaVia(TQRBand* d, TQuery& rec, int y, LayoutRecibo layout) {
    // A row stands for several titles, so these fields print lists already joined by the query,
    // not one value per title.
    rotulo(d, 1, y + 175, "Título(s):");
    campo(d, &rec, 90, y + 175, "NUMERO_TITULO");
    rotulo(d, 1, y + 190, layout == LayoutRecibo::F ? "Data de Emissão:" : "Emissão(ões):");
    campo(d, &rec, 120, y + 190, "EMISSAO");
    if (layout == LayoutRecibo::E) {
        rotulo(d, 300, y + 190, "Vencimento(s):");
        campo(d, &rec, 410, y + 190, "VENCIMENTO");
    }
    if (layout == LayoutRecibo::F) {
        rotulo(d, 1, y + 205, "Observação:");
        campo(d, &rec, 100, y + 205, "OBSERVACAO");
    }
}

// The memos of the payment forms (C, D and F) and of the titles' remarks (C); nullptr where the
// layout has none.
void formasDaVia(TQRBand* d, int y, LayoutRecibo layout, TQRMemo*& formas, TQRMemo*& observacoes) {
    // The two pointers are written only for layouts that have the memo, so the caller must pass
    // them in as null; `preencheVias` relies on that to skip the missing ones.
    if (layout == LayoutRecibo::C || layout == LayoutRecibo::D || layout == LayoutRecibo::F) {
        rotulo(d, 1, y + 220,
               layout == LayoutRecibo::F ? "Através das formas de Pagamento:"
                                         : "Através das formas de pagamento:");
        // Layout C stops at 390 because its remarks start at 400; the others use the whole width.
        // The memo grows downwards from 235 and the closing sentence stands at 310, which leaves
        // 75 for the lines.
        formas = memo(d, 1, y + 235, layout == LayoutRecibo::C ? 390 : 700);
        formas->Height = 17;
    }
    if (layout == LayoutRecibo::C) {
        rotulo(d, 400, y + 220, "Observações:");
        observacoes = memo(d, 400, y + 235, 300);
    }
}

// The place and date, and the receiving supplier who signs.
void assinaturaDaVia(TQRBand* d, TQuery& rec, TQuery& firma, int y, LayoutRecibo layout) {
    // The lowest line of a copy is at offset 385, inside the 400 of `kAlturaVia`. Anything placed
    // past 400 would print over the start of the second copy.
    campo(d, &firma, 1, y + 330, layout == LayoutRecibo::F ? "CIDADE_UF" : "CIDADE");
    rotulo(d, 150, y + 330, ",");
    campo(d, &rec, 160, y + 330, "ATUAL_EMISSAO");
    rotulo(d, 400, y + 345, "Assinatura");
    rotulo(d, 1, y + 355, "Nome");
    campo(d, &rec, 60, y + 355, "NOME");
    rotulo(d, 1, y + 370, "Endereço");
    campo(d, &rec, 60, y + 370, "ENDERECO");
    rotulo(d, 300, y + 370, "Cidade");
    campo(d, &rec, 350, y + 370, "CIDADE");
    rotulo(d, 1, y + 385, "CPF/CNPJ:");
    campo(d, &rec, 80, y + 385, "CGC");
}

}  // namespace

// The texts of a copy that each supplier's receipt fills in.
struct TF_Titulo_Pagar_DataPagamento::ViaRecibo {
    // The pointers do not own anything: the parts are created on the band and live as long as it
    // does, so the struct can be copied freely. `montaVia` sets all the labels, while the two
    // memos stay null in layouts without them.
    TQRLabel* valor = nullptr;
    TQRLabel* importancia = nullptr;
    TQRLabel* extenso = nullptr;
    TQRLabel* referente = nullptr;
    TQRLabel* quitacao = nullptr;
    TQRMemo* formas = nullptr;
    TQRMemo* observacoes = nullptr;
};

std::unique_ptr<TQuickRep> TF_Titulo_Pagar_DataPagamento::MontaRecibo(LayoutRecibo layout) {
    auto r = std::make_unique<TQuickRep>(nullptr);
    r->ReportTitle = "Recibo";
    // Layout A has its own query, grouping and detail, so it leaves before any of the supplier
    // bands below are created.
    if (layout == LayoutRecibo::A) {
        montaReciboLayoutA(*r);
        return r;
    }
    r->DataSet = Q_Recibo.get();
    TQRBand* g = r->CreateBand(rbGroupHeader);
    // A new group starts when the supplier changes, which works because `Q_Recibo` is ordered by
    // that code. Layout F also starts each group on a new page.
    g->Expression = "CODIGO_FORNECEDOR";
    g->KeepTogether = true;
    g->ForceNewPage = layout == LayoutRecibo::F;
    g->Height = 1;
    TQRBand* d = r->CreateBand(rbDetail);
    // Layout D prints a single copy in a band of 400; the others print two in a band of 800. The
    // first copy starts at 0 and the second at 400.
    const bool duasVias = layout != LayoutRecibo::D;
    const bool valorDoDia = layout == LayoutRecibo::C || layout == LayoutRecibo::D;
    d->Height = duasVias ? 2 * kAlturaVia : kAlturaVia;
    // The handler below takes its own copy of this list, because the local one is gone by the time
    // the report prints.
    std::vector<ViaRecibo> vias;
    for (int v = 0; v < (duasVias ? 2 : 1); ++v) vias.push_back(montaVia(d, v, layout, duasVias));
    d->BeforePrint = [this, vias, layout, valorDoDia](TObject*, bool&) {
        preencheVias(vias, layout, valorDoDia);
    };
    return r;
}

// One receipt per selected title, its value spelled in the title's group header.
void TF_Titulo_Pagar_DataPagamento::montaReciboLayoutA(TQuickRep& r) {
    // The group breaks on NUMERO_TITULO, the column this query is ordered by. The order and the
    // expression must stay the same, or one number could open several groups.
    TQuery& a = *Q_Recibo_layoutA;
    r.DataSet = &a;
    TQRBand* g = r.CreateBand(rbGroupHeader);
    g->Expression = "NUMERO_TITULO";
    g->KeepTogether = true;
    g->Height = 20;
    TQRLabel* importancia = rotulo(g, 1, 2, "A Importância de :");
    // The words spell VALOR, the title's face amount, and not the VALOR_LIQUIDO that the detail
    // prints as the net value.
    g->BeforePrint = [this, &a, importancia](TObject*, bool&) {
        importancia->Caption =
            "A Importância de : " + PorExtenso(a.FieldByName("VALOR").AsCurrency());
    };
    detalheLayoutA(r.CreateBand(rbDetail), a);
}

TF_Titulo_Pagar_DataPagamento::ViaRecibo TF_Titulo_Pagar_DataPagamento::montaVia(
    TQRBand* d, int v, LayoutRecibo layout, bool duasVias) {
    // Every position in the copy is an offset from `y`, so the same code draws both copies.
    // Database fields are bound here once, while texts that depend on calculations are kept in
    // `via` and filled in at print time.
    const int y = v * kAlturaVia;
    TQuery& emp = *Q_Empresa_Report;
    TQuery& firma = *Q_Firma;
    ViaRecibo via;
    logotipo(d, y);
    rotulo(d, 100, y, "  Recibo", true);
    // The copy number makes sense only when there are two, so a single-copy layout leaves it out.
    if (duasVias) rotulo(d, 600, y, v == 0 ? "1ª Via" : "2ª Via");
    rotulo(d, 400, y + 20, "Valor Recebido");
    via.valor = rotulo(d, 520, y + 20, "R$");
    rotulo(d, 1, y + 45, "Empresa");
    campo(d, &emp, 90, y + 45, "RAZAO_SOCIAL");
    empresaDaVia(d, emp, y, layout);
    rotulo(d, 1, y + 115,
           layout == LayoutRecibo::F
               ? "DECLARO, para os devidos fins de direito, ter recebido da empresa "
               : "DECLARO, para os devidos fins de direito, ter recebido da firma");
    campo(d, &firma, 500, y + 115, "RAZAO_SOCIAL");
    // These captions are only starting texts; `preencheVias` replaces them before each receipt
    // prints.
    via.importancia = rotulo(d, 1, y + 130, "a importância líquida de R$");
    via.extenso = rotulo(d, 1, y + 145, "");
    via.referente = rotulo(d, 1, y + 160, "referente ao pagamento do(s):");
    titulosDaVia(d, *Q_Recibo, y, layout);
    formasDaVia(d, y, layout, via.formas, via.observacoes);
    via.quitacao = rotulo(d, 1, y + 310, kQuitacaoPlena);
    assinaturaDaVia(d, *Q_Recibo, firma, y, layout);
    return via;
}

void TF_Titulo_Pagar_DataPagamento::preencheVias(const std::vector<ViaRecibo>& vias,
                                                 LayoutRecibo layout, bool valorDoDia) {
    TQuery& rec = *Q_Recibo;
    // Read from the row the report stands on. All the queries reopened below depend on it, so this
    // must run from the band's `BeforePrint`, when that row is current.
    Variant fornecedor = rec.FieldByName("CODIGO_FORNECEDOR").Value();
    // The company block is that of the receipt's own titles.
    reabreEmpresas(rec.FieldByName("CODIGO_EMPRESA").Value());
    // Every supplier's receipt shows what that supplier was paid.
    Q_Pagamento->Close();
    // The query was closed just above, because new parameter values take effect only when it opens
    // again; left open, it would still show the previous supplier's sum. The aggregate gives one
    // row even without payments, its value then null.
    Q_Pagamento->ParamByName("CODIGO_FORNECEDOR").SetValue(fornecedor);
    Q_Pagamento->ParamByName("LISTA_VALOR_LIQUIDADO").SetAsString(v_lista_valor_liquidado);
    Q_Pagamento->Open();
    Currency pago = Q_Pagamento->FieldByName("VALOR_PAGO").AsCurrency();
    std::string referente = "referente ao pagamento do(s):";
    std::vector<std::string> formas, observacoes;
    // Layouts C and D show the payments of the asked date and take the reference text from them;
    // the others keep the general text and the supplier's whole paid sum. This must come before
    // the amount is chosen below, because `pagamentosDoDia` is what sets `v_valor_titulo`.
    if (valorDoDia)
        referente = pagamentosDoDia(fornecedor, layout, formas, observacoes);
    else if (layout == LayoutRecibo::F)
        formas = formasPagamento();
    // The words spell the amount the receipt shows.
    Currency mostrado = valorDoDia ? v_valor_titulo : pago;
    // Both copies get the same texts, so they cannot differ. The memo lines are replaced and not
    // added to, which clears those of the previous supplier.
    for (const ViaRecibo& v : vias) {
        v.valor->Caption = "R$" + moneyText(mostrado);
        v.importancia->Caption = "a importância líquida de R$" + moneyText(mostrado);
        v.extenso->Caption = PorExtenso(mostrado);
        v.referente->Caption = referente;
        if (v.formas) v.formas->Lines = formas;
        if (v.observacoes) v.observacoes->Lines = observacoes;
        // Full discharge is given only when the row's titles are settled. One flag is enough for
        // the whole receipt because the query groups by it and never mixes settled and open titles
        // in a row.
        if (layout == LayoutRecibo::F)
            v.quitacao->Caption = rec.FieldByName("BAIXA_LIQUIDADA").AsString() != "0"
                                      ? kQuitacaoPlena
                                      : "Por ser verdade, firmo o presente recibo. ";
    }
}

void TF_Titulo_Pagar_DataPagamento::reabreEmpresas(const Variant& empresa) {
    for (TQuery* e : {Q_Empresa_Report.get(), Q_Firma.get()}) {
        // Consecutive receipts of the same company reuse the open queries. The codes are compared
        // as text, so a difference in variant type between parameter and field does not force a
        // reopening.
        if (e->Active() && VarToStr(e->ParamByName("CODIGO_EMPRESA").Value()) == VarToStr(empresa))
            continue;
        e->Close();
        e->ParamByName("CODIGO_EMPRESA").SetValue(empresa);
        e->Open();
    }
}

// The supplier's payments of the asked date: the reference text they make (partial, total or
// final), their total into v_valor_titulo, their descriptions and, for layout C, the titles'
// remarks.
std::string TF_Titulo_Pagar_DataPagamento::pagamentosDoDia(const Variant& fornecedor,
                                                           LayoutRecibo layout,
                                                           std::vector<std::string>& formas,
                                                           std::vector<std::string>& observacoes) {
    // Cleared before the early return below, so a supplier with no payment on the date shows zero
    // and not the amount of the supplier printed before.
    v_valor_titulo = Currency();
    TQuery& h = *Q_HistoricoPagamento;
    h.Close();
    // Unlike `TryStrToDate`, this raises an error on text that is not a date. `B_OKClick` gives
    // mrOk only after the same text has parsed, so the dialog must be confirmed before such a
    // receipt prints.
    h.ParamByName("DATA").SetAsDateTime(StrToDate(data_pagamento->Text()));
    h.ParamByName("CODIGO_FORNECEDOR").SetValue(fornecedor);
    h.Open();
    std::string referente;
    // With no payment on that date the empty text goes back to the caller, which leaves the
    // reference line blank.
    if (h.IsEmpty()) return referente;
    // The count and the two dates are taken from the first row, the title with the lowest
    // SEQUENCIAL_TITULO_PAGAR, and set the wording for the whole receipt.
    int qtd = h.FieldByName("QTD_BAIXAS").AsInteger();
    // Only the first ten characters are compared, so a time after dd/mm/yyyy does not matter. A
    // title not yet settled has no settlement date and therefore counts as different.
    bool diferente = VarToStr(h.FieldByName("DATA_BAIXA").Value()).substr(0, 10) !=
                     VarToStr(h.FieldByName("DATA_PAGAMENTO").Value()).substr(0, 10);
    // A title paid on 10/05 and 10/06 and settled on 10/06 has a count of 2: the receipt for 10/05
    // says partial and the one for 10/06 says final. A single payment on the settlement date says
    // total.
    if (qtd == 1)
        referente = diferente ? "referente ao pagamento parcial do(s):"
                              : "referente ao pagamento total do(s):";
    else if (qtd > 1)
        referente = diferente ? "referente ao pagamento parcial do(s):"
                              : "referente ao pagamento final do(s):";
    // Every row carries the same total, so the first one is enough, and the amount includes
    // payments that the line limit below leaves out of the memo.
    v_valor_titulo = h.FieldByName("TOTAL_VALOR_LIQUIDO").AsCurrency();
    std::string anterior;
    for (h.First(); !h.Eof(); h.Next()) {
        // Layout D lists every payment, since no second copy follows it. Layout C stops at four
        // lines: of six payments it describes the first four.
        if (layout == LayoutRecibo::D || formas.size() < 4)
            formas.push_back(h.FieldByName("DESCRICAO").AsString());
        std::string obs = h.FieldByName("OBSERVACAO").AsString();
        // Each remark takes two lines, a heading and the text. The limit is tested before both are
        // added, so the list ends at 8 lines, or four remarks.
        if (layout == LayoutRecibo::C && !obs.empty() && observacoes.size() < 8) {
            std::string tit = h.FieldByName("NUMERO_TITULO").AsString();
            // The title number is written once for a run of remarks on the same title; later ones
            // get a blank heading, which keeps the two-line pattern.
            observacoes.push_back(tit != anterior ? tit : " ");
            observacoes.push_back(obs);
            anterior = tit;
        }
    }
    return referente;
}

// Layout F's lines of what the supplier received: type, document, date and value.
std::vector<std::string> TF_Titulo_Pagar_DataPagamento::formasPagamento() {
    // Reopening fires `Q_FormaPagamentoBeforeOpen`, which picks up the current supplier; without
    // the close, the lines of the previous receipt would remain.
    Q_FormaPagamento->Close();
    Q_FormaPagamento->Open();
    std::vector<std::string> formas;
    // A freshly opened query stands on its first row, so the loop needs no call to `First`. With
    // no rows the result is empty and the memo prints no lines.
    for (TQuery& f = *Q_FormaPagamento; !f.Eof(); f.Next())
        formas.push_back(
            f.FieldByName("TIPO").AsString() + " " + f.FieldByName("DOCUMENTO").AsString() + " " +
            f.FieldByName("DATA").AsString() + " " + f.FieldByName("VALOR").AsString());
    return formas;
}

}  // namespace zv
