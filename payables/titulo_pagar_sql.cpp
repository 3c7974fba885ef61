/*
 * Builds the SQL text with which payable titles are listed, searched, inserted, changed and
 * deleted; it runs nothing itself. The insert, the update and the list query draw on one table of
 * stored columns, so a column added there reaches all three. The insert and update pass each
 * column through a common rule that decides how its parameter is wrapped. The list query carries
 * its optional conditions as marked blocks, and the lists of block names and search fields must
 * stay in step with those blocks. Fixed lists are built on first use and returned by reference,
 * while each statement is put together anew at every call.
 */
#include "payables/titulo_pagar_sql.h"

#include <set>

namespace zv::titulo_pagar_sql {

namespace {

// Stored on insert only: the modify statement leaves them as they are.
const std::set<std::string> kSoInsercao = {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_USUARIO",
                                           "SEQUENCIAL_NOTA_ENTRADA", "ID_ADIANTAMENTO_FORNECEDOR",
                                           "SEQUENCIAL_ROMANEIO"};
// These are stored without their time: the 20th at 14:35 becomes the 20th at 00:00. The list's
// criteria depend on it, as they compare emission and due dates for equality and the due date with
// :HOJE. A date column not named here is stored just as it is bound.
const std::set<std::string> kDatas = {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO",
                                      "DATA_DESCONTO"};
// A null in these is written as 0, because in SQL a single null makes a whole sum null. Other
// amounts, DESCONTO for one, are stored as bound.
const std::set<std::string> kZeroQuandoNulo = {"MULTA",      "MORA_DIARIA",     "ABATIMENTO",
                                               "DESPESAS",   "DESCONTO_DIARIO", "JUROS_MULTA",
                                               "JUROS_MORA", "VALOR_JUROS"};

// Columns of the title the list reads beyond the stored ones.
const char* const kColunasLidas[] = {"CODIGO_TIPO_BAIXA",
                                     "NUMERO_RECNO_DATAFLEX",
                                     "FINALIDADE_CHEQUE",
                                     "FINALIDADE_TITULO",
                                     "CODIGO_REPRESENTANTE",
                                     "CODIGO_CLIENTE",
                                     "PEDIDO_CHEQUE",
                                     "ANO_NOSSO_NUMERO",
                                     "STATUS_PAGFOR",
                                     "DATA_BAIXA_PAGFOR",
                                     "USUARIO_APROVACAO_PAGTO",
                                     "DATA_APROVACAO_PAGTO",
                                     "SITUACAO_APROVACAO",
                                     "USUARIO_REDIRECIONAMENTO",
                                     "DATA_INTEGRACAO",
                                     "DATA_ENVIO",
                                     "DATA_CRIACAO",
                                     "EXCLUIR_FLUXO_CAIXA",
                                     "DATA_REDIRECIONAMENTO",
                                     "ID_INTEGRACAO_CONTABIL",
                                     "TITULO_ICMS_FRETE",
                                     "PAGAMENTO_ANTECIPADO_LIBERADO",
                                     "DATA_BAIXA",
                                     "VALOR_PAGO",
                                     "JUSTIFICATIVA",
                                     "USUARIO_BAIXA"};

// Gives the value expression for one column, whose parameter bears the column's own name. The
// first matching rule wins: DATA_EMISSAO gives TRUNC(:DATA_EMISSAO), MULTA gives NVL(:MULTA, 0),
// and CODIGO_BANCO matches no rule and gives :CODIGO_BANCO.
std::string valorGravado(const std::string& c, bool insere) {
    if (kDatas.count(c)) return "TRUNC(:" + c + ")";
    if (kZeroQuandoNulo.count(c)) return "NVL(:" + c + ", 0)";
    // Oracle treats an empty text as null, so an empty bank number is stored as '.' too.
    if (c == "NUMERO_TITULO_BANCO") return "NVL(:" + c + ", '.')";
    // The zero applies to the insert alone; an update can set VALOR_DOCUMENTO back to null.
    if (insere && c == "VALOR_DOCUMENTO") return "NVL(:" + c + ", 0)";
    // The reverse case: only the update turns a null into 0, while the insert stores what it is
    // given.
    if (!insere && c == "VALOR_FECHAMENTO_CAMBIO") return "NVL(:" + c + ", 0)";
    return ":" + c;
}

// A criteria block on one line; the search blocks hold "column = :PARAMETER".
std::string bloco(const std::string& nome, const std::string& condicao) {
    // The AND sits between the two markers, so cutting a block out from marker to marker leaves
    // valid SQL. The markers are ordinary SQL comments: a block left in place is simply an active
    // condition. A block can therefore stand only after a WHERE that already has a condition.
    return "   /*CRITERIO-" + nome + "(I)*/ AND " + condicao + " /*CRITERIO-" + nome + "(F)*/\n";
}

// True when the title has an electronic payment item with no return yet. It refers to the alias T,
// so it works only inside the inner query, where the RETORNO column and block R share it.
const char* const kRetornoPendente =
    "EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IT "
    "WHERE IT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IT.RETORNO IS NULL)";

// A value over the title's payments: the single one, or `diversos` when they differ. Two values
// differ when the least is not the greatest: no set of distinct values is built for every title.
std::string unicoOuDiversos(const std::string& expr, const std::string& diversos) {
    // Payments with banks 1 and 1 give '1', banks 1 and 33 give the `diversos` text, and a title
    // with no payments gives null. MIN and MAX skip nulls, so callers wrap their columns in NVL to
    // make a missing value count as different. The expression must be text, because both branches
    // of the CASE need one type.
    return "(SELECT CASE WHEN MIN(" + expr + ") <> MAX(" + expr + ") THEN '" + diversos +
           "' ELSE MAX(" + expr +
           ") END FROM ZORVA_FIN.PAGAMENTO_TITULO PG WHERE PG.SEQUENCIAL_TITULO_PAGAR = "
           "T.SEQUENCIAL_TITULO_PAGAR)";
}

// Describes the latest approval step of one kind: its moment as text when coluna is "DATA",
// otherwise the user who made it. Both start from the same latest date, so user and moment belong
// to the same step. A title without such a step gives null.
std::string aprovacao(const std::string& tipo, const std::string& coluna) {
    std::string ultima =
        "(SELECT MAX(A2.DATA) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A2 WHERE "
        "A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = '" +
        tipo + "')";
    if (coluna == "DATA") return "TO_CHAR(" + ultima + ", 'DD/MM/YYYY HH24:MI:SS')";
    // MAX keeps the subquery to one row: if ANA and RUI have steps at the very same moment, RUI is
    // returned instead of the query failing.
    return "(SELECT MAX(A.USUARIO) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A WHERE "
           "A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = '" +
           tipo + "' AND A.DATA = " + ultima + ")";
}

}  // namespace

// Each name serves as a column of the table, as a parameter of the insert and update, and as a
// field of the list, so it must be spelled alike in all of them. A column that must not change
// after the insert also has to be entered in kSoInsercao.
const std::vector<std::string>& colunasGravadas() {
    static const std::vector<std::string> c = {"SEQUENCIAL_TITULO_PAGAR",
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
                                               "SEQUENCIAL_ESPECIE_TITULO",
                                               "ORIGEM",
                                               "ABATIMENTO",
                                               "DESPESAS",
                                               "CODIGO_EMPRESA",
                                               "CODIGO_INDICE",
                                               "NUMERO_TITULO_BANCO",
                                               "CODIGO_OBJETO_CUSTO",
                                               "CODIGO_BANCO",
                                               "DESCONTO_DIARIO",
                                               "JUROS_MULTA",
                                               "JUROS_MORA",
                                               "CODIGO_USUARIO",
                                               "ID_CONTRATO",
                                               "VALOR_JUROS",
                                               "OBSERVACAO",
                                               "USUARIO_CRIACAO",
                                               "CODIGO_EMPRESA_LOCAL",
                                               "MODALIDADE_PAGAMENTO",
                                               "CAMPO_LIVRE",
                                               "CODIGO_AGENCIA_FORNECEDOR",
                                               "DIGITO_AGENCIA_FORNECEDOR",
                                               "CODIGO_BANCO_FORNECEDOR",
                                               "CONTA_CORRENTE_FORNECEDOR",
                                               "DIGITO_CONTA_FORNECEDOR",
                                               "TIPO_DOCUMENTO",
                                               "FINALIDADE_DOC",
                                               "TIPO_CONTA",
                                               "INSTRUCAO",
                                               "CARTEIRA",
                                               "FATOR_VENCIMENTO",
                                               "DIGITO_CODIGO_BARRA",
                                               "NOSSO_NUMERO",
                                               "RAZAO_SOCIAL_FAVORECIDO",
                                               "TIPO_PESSOA_FAVORECIDO",
                                               "CNPJ_CPF_FAVORECIDO",
                                               "VALOR_DOCUMENTO",
                                               "VALOR_CARTEIRA",
                                               "DOCUMENTO",
                                               "TAXA_BOLETO",
                                               "TIPO_DESCONTO",
                                               "SEQUENCIAL_NOTA_ENTRADA",
                                               "DATA_FECHAMENTO_CAMBIO",
                                               "VALOR_FECHAMENTO_CAMBIO",
                                               "COMPRA_GADO_APROVADA",
                                               "ID_BOLETIM_OCORRENCIA_DEV",
                                               "ID_BOLETIM_OCORRENCIA_GNRE",
                                               "SEQUENCIAL_TRIBUTACAO_ENTRADA",
                                               "CODIGO_FAVORECIDO",
                                               "ID_CTE_VIAGEM",
                                               "ID_ADIANTAMENTO_FORNECEDOR",
                                               "SEQUENCIAL_ROMANEIO",
                                               "OBSERVACAO_PAGFOR",
                                               "ID_CONTA_CORRENTE_ENTIDADE",
                                               "ID_CONTRATO_CAMBIO",
                                               "ID_ORDEM_VENDA"};
    return c;
}

// Both lists grow in the same loop, which keeps the nth value under the nth column whatever the
// order of the table.
std::string insercao() {
    std::string cols, vals;
    for (const std::string& c : colunasGravadas()) {
        // The separator goes before each item except the first, so no comma is left at the end.
        cols += (cols.empty() ? "" : ",\n   ") + c;
        vals += (vals.empty() ? "" : ",\n   ") + valorGravado(c, true);
    }
    return "INSERT /*PRG #4043*/ INTO ZORVA_FIN.TITULO_PAGAR\n  (" + cols + ")\nVALUES\n  (" +
           vals + ")";
}

// Sets the stored columns other than the insert-only ones. The key is among those skipped, so an
// update can't renumber a title.
std::string alteracao() {
    std::string sets;
    for (const std::string& c : colunasGravadas()) {
        // The first column of the table is one of those skipped. Since the separator depends on
        // whether sets is still empty, not on the position, no comma is left in front.
        if (kSoInsercao.count(c)) continue;
        sets += (sets.empty() ? "" : ",\n   ") + c + " = " + valorGravado(c, false);
    }
    // The row is found by the key as it was before the edit, which the OLD_ parameter carries.
    return "UPDATE /*PRG #4043*/ ZORVA_FIN.TITULO_PAGAR SET\n   " + sets +
           "\n WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR";
}

// Finds the row by its key alone, through the same OLD_ parameter the update uses.
std::string exclusao() {
    return "DELETE /*PRG #4043*/ FROM ZORVA_FIN.TITULO_PAGAR\n WHERE SEQUENCIAL_TITULO_PAGAR = "
           ":OLD_SEQUENCIAL_TITULO_PAGAR";
}

// What a user can search by: the caption, the parameter and a kind, which is T for texts, N for
// numbers and D for dates. The order matters, as position n corresponds to block n of the list
// query: Codigo_Especie is at position 2 and block 02 tests :CODIGO_ESPECIE. The supplier code is
// of kind T because its block compares it as text.
const std::vector<CampoPesquisa>& camposPesquisa() {
    static const std::vector<CampoPesquisa> c = {
        {"Numero_Titulo", "NUMERO_TITULO", 'T'},
        {"Sequencial_Titulo_Pagar", "CHAVE_PESQUISA", 'N'},
        {"Codigo_Especie", "CODIGO_ESPECIE", 'T'},
        {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", 'T'},
        {"Favorecido", "FAVORECIDO", 'T'},
        {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", 'T'},
        {"Data_Emissao", "DATA_EMISSAO", 'D'},
        {"Data_Vencimento", "DATA_VENCIMENTO", 'D'},
        {"Data_Baixa", "DATA_BAIXA", 'D'},
        {"Valor", "VALOR", 'N'},
        {"Código Fornecedor", "CODIGO_FORNECEDOR", 'T'},
        {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", 'T'},
        {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", 'T'},
        {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", 'T'},
    };
    return c;
}

// The first three share the operator LIKE, so the operator can't tell them apart. Containing,
// starting with and ending with differ only in the caption and position, and in where the
// wildcards must go.
const std::vector<OperadorPesquisa>& operadoresPesquisa() {
    static const std::vector<OperadorPesquisa> o = {
        {"Contendo", "LIKE"}, {"Iniciado", "LIKE"}, {"Finalizado", "LIKE"},
        {"=", "="},           {"<", "<"},           {"<=", "<="},
        {">", ">"},           {">=", ">="},         {"<>", "<>"},
    };
    return o;
}

// Names of the blocks that can be switched in the list query: 00 to 13 for the search fields, then
// the letters for the fixed filters. Each must match a bloco call in consultaTitulos. CRITERIO-U
// is also the beginning of CRITERIO-U2, so a search for the former has to include the "(" that
// follows the name.
const std::vector<std::string>& blocos() {
    static const std::vector<std::string> b = [] {
        std::vector<std::string> v;
        // Pads to two digits, so 7 gives CRITERIO-07, as the query spells it.
        for (int i = 0; i <= 13; ++i)
            v.push_back(std::string("CRITERIO-") + (i < 10 ? "0" : "") + std::to_string(i));
        for (const char* n : {"A", "B", "C", "D", "E", "U", "U2", "R", "F", "K"})
            v.push_back(std::string("CRITERIO-") + n);
        return v;
    }();
    return b;
}

// Builds the list query in two levels: the inner one, V, computes the columns of each title, and
// the outer one filters on results that exist only once V is built. The text contains all the
// blocks at once, and some exclude each other, such as A (open) and D (settled). Run as returned
// it would find no title, so the unwanted blocks must be removed first.
std::string consultaTitulos() {
    std::string s = "SELECT /*PRG #4043*/ V.*\n  FROM (SELECT ";
    bool primeiro = true;
    // Appends one column and takes care of the comma. A computed expression has to bring its own
    // alias, which becomes the field name.
    auto col = [&](const std::string& c) {
        s += (primeiro ? "" : ",\n       ") + c;
        primeiro = false;
    };
    // The stored columns come first under their own names, so the fields of the list match the
    // parameters of the insert and update.
    for (const std::string& c : colunasGravadas())
        col(c == "OBSERVACAO" ? "SUBSTR(T.OBSERVACAO, 1, 255) OBSERVACAO" : "T." + c);
    for (const char* c : kColunasLidas) col(std::string("T.") + c);

    // True when the title is kept in the national currency. MAX makes sure the subquery yields a
    // single value.
    const std::string nacional =
        "T.CODIGO_INDICE = (SELECT MAX(MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA)";
    const std::string cotacaoHoje = "ZORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)";
    // Rate used to convert the title's face value: for origin "T" the rate agreed in the exchange
    // contract, when there is one, otherwise today's quotation. The contract is reached by an
    // outer join, so without one its rate is null and the ELSE applies.
    const std::string cambio =
        "(CASE WHEN T.ORIGEM = 'T' AND CC.VALOR_CAMBIO IS NOT NULL THEN "
        "CC.VALOR_CAMBIO ELSE " +
        cotacaoHoje + " END)";
    // Expressed in the title's own index, so that it can be taken from T.VALOR before any
    // conversion.
    const std::string liquidado =
        "ROUND(ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, "
        "T.CODIGO_INDICE), 2)";
    const std::string atualizado =
        "ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE)";
    // A title of 1000 in a foreign index at a rate of 5.20 shows 5200; in the national currency it
    // stays 1000 and no rate is applied.
    col("CASE WHEN " + nacional + " THEN T.VALOR ELSE T.VALOR * " + cambio + " END VALOR_TITULO");
    col(cambio + " VALOR_CAMBIO");
    col(cotacaoHoje + " COTACAO_HOJE");
    // Shows the day and the quotation rounded to three places, so 5.12345 appears as 5.123. It is
    // display text: the calculations use the unrounded quotation.
    col("TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(ROUND(" + cotacaoHoje +
        ", 3)) COTACAO_DIA");
    col(atualizado + " VALOR_LIQUIDO");
    // In the national currency the package's figure is taken as it is. In a foreign index, the
    // remainder is converted at today's quotation and not at the contract's rate: with 1000, of
    // which 400 settled, at 5.00, the result is (1000 - 400) * 5.00 = 3000.
    col("CASE WHEN " + nacional + " THEN " + atualizado + " ELSE (T.VALOR - " + liquidado + ") * " +
        cotacaoHoje + " END VALOR_ATUALIZADO");
    // The counterpart of the column above, in the foreign unit: a national figure of 3000 at 5.00
    // gives 600, and a foreign title of 1000 with 400 settled also gives 600, without conversion.
    col("CASE WHEN " + nacional + " THEN " + atualizado + " / " + cotacaoHoje + " ELSE T.VALOR - " +
        liquidado + " END VALOR_ATUALIZADO_DOLAR");
    col(liquidado + " VALOR_LIQUIDO_DOLAR");
    col("ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ABERTO");
    // The face value once more under another name, unconverted, unlike VALOR_TITULO.
    col("T.VALOR VALOR_TOTAL");
    col("E.CODIGO_ESPECIE");
    col("E.DESCRICAO DESCRICAO_ESPECIE_TITULO");
    col("I.MASCARA");
    col("I.CIFRA");
    col("I.DESCRICAO DESCRICAO_INDICE");
    // FAVORECIDO holds the name of the supplier, and block 04 searches the same column. The
    // favored party's name comes from the join FF, as RAZAO_FAVORECIDO.
    col("F.RAZAO_SOCIAL FAVORECIDO");
    col("F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR");
    col("F.CODIGO_BANCO CODIGO_BANCO_F");
    col("F.CODIGO_AGENCIA CODIGO_AGENCIA_F");
    col("F.DIGITO_AGENCIA DIGITO_AGENCIA_F");
    col("F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F");
    col("F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F");
    // This column and the next three switch together: when the title has a client, identity data
    // come from the client, otherwise from the supplier. A fifth column of this sort should use
    // the same test, or one row would mix two parties.
    col("CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.CGC ELSE L.CGC END CGC_FORNECEDOR");
    // BeforePost refuses a title whose name here is null, so this column must find a name for
    // client titles too.
    col("CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.RAZAO_SOCIAL ELSE L.RAZAO_SOCIAL END "
        "RAZAO_SOCIAL_FORNECEDOR");
    col("CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.TIPO_PESSOA ELSE L.TIPO_PESSOA END "
        "TIPO_PESSOA_FORNECEDOR");
    col("CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.CODIGO_FORNECEDOR ELSE L.CODIGO_CLIENTE END "
        "CODIGO_CLIENTE_FORNECEDOR");
    col("FF.RAZAO_SOCIAL RAZAO_FAVORECIDO");
    col("P.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA");
    col("LOCAL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL");
    col("B.NOME NOME_BANCO");
    col(aprovacao("V", "USUARIO") + " USUARIO_VISTO");
    col(aprovacao("V", "DATA") + " DATA_VISTO");
    col(aprovacao("A", "USUARIO") + " USUARIO_APROVACAO");
    col(aprovacao("A", "DATA") + " DATA_APROVACAO");
    // A state outside these four gives null. AfterEdit repeats the same texts when it refreshes
    // the row.
    col("DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', "
        "'Não Aprovado') SITUACAO");
    // A settled title gives 0 without looking at its payment items. The value 1 thus marks the
    // same titles that block R selects: open ones with an item still waiting for its return.
    col(std::string("CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0 WHEN ") + kRetornoPendente +
        " THEN 1 ELSE 0 END RETORNO");
    // A count, not a flag: a title approved twice gives 2, so test for more than 0.
    col("(SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR "
        "= T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') EXISTE_APROVACAO");
    col("(SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR "
        "= T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') EXISTE_VISTO");
    col("TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') DATA_HORA_REDIRECIONAMENTO");
    // Turns the stored letter into the sign the user sees. AjustaTipoDesconto turns it back before
    // the post.
    col("DECODE(T.TIPO_DESCONTO, 'P', '%', 'V', '$') DESC_TIPO_DESCONTO");
    // Same comparison of least and greatest as unicoOuDiversos, written out because it reads the
    // title's modalities and not its payments.
    col("(SELECT CASE WHEN MIN(M.DESCRICAO_MODALIDADE) <> MAX(M.DESCRICAO_MODALIDADE) THEN "
        "'DIVERSAS' ELSE MAX(M.DESCRICAO_MODALIDADE) END FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M "
        "WHERE "
        "M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DESCRICAO_MODALIDADE_PAGAMENTO");
    // NVL makes a payment without a bank count as '0', so one without and one with bank 33 give
    // DIVERSOS. TO_CHAR is needed because the other branch is text.
    col(unicoOuDiversos("TO_CHAR(NVL(PG.CODIGO_BANCO, 0))", "DIVERSOS") +
        " CODIGO_BANCO_PAGAMENTO");
    col(unicoOuDiversos("NVL(PG.CODIGO_AGENCIA, '0')", "DIVERSAS") + " CODIGO_AGENCIA_PAGAMENTO");
    col(unicoOuDiversos("NVL(PG.NUMERO_CONTA, '0')", "DIVERSAS") + " NUMERO_CONTA_PAGAMENTO");
    // Kind and document are joined before they are compared, so (1) 100 and (2) 100 count as
    // different although the number is the same.
    col(unicoOuDiversos("'(' || NVL(PG.ESPECIE_MOVIMENTO, '0') || ') ' || "
                        "NVL(PG.DOCUMENTO_MOVIMENTO, '0')",
                        "DIVERSOS") +
        " DOCUMENTO_PAGAMENTO");
    // BeforePost reads this count: above 0, a title of origin "T" needs no other contract.
    col("(SELECT COUNT(*) FROM ZORVA_FIN.CONTRATO_CAMBIO X WHERE X.SEQUENCIAL_TITULO_PAGAR = "
        "T.SEQUENCIAL_TITULO_PAGAR) CONTRATO_CAMBIO");
    // Sales orders are reached only through an incoming invoice: a title with none asks nothing.
    const std::string temNota =
        "T.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL OR EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA "
        "VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)";
    // Adds one column of sales orders, tipo selecting what the package returns. The CASE has no
    // ELSE, so a title without an invoice gives null and the function isn't called for it.
    auto ordens = [&](const char* tipo, const char* nome) {
        col("CASE WHEN " + temNota +
            " THEN ZORVA_FIN.PKG_TITULO_PAGAR.ORDENS_VENDA(T.SEQUENCIAL_TITULO_PAGAR, '" + tipo +
            "') END " + nome);
    };
    ordens("ID", "NUMERO_ORDEM_VENDA");
    ordens("FRIG", "NUMERO_REFERENCIA_FRIGORIFICO");
    ordens("CLIENTE", "NUMERO_REFERENCIA_CLIENTE");
    // Here and in the columns below, the data of the linked account come first and the favored
    // supplier's record fills the gaps. The choice is made column by column.
    col("NVL(CCE.CGC, FF.CGC) CGC_FAVORECIDO");
    // Joining text with null in Oracle keeps the rest, so a title without a favored party shows
    // just "-". The bank name comes from B2, whose join uses this same NVL, so code and name
    // belong together.
    col("NVL(CCE.CODIGO_BANCO, FF.CODIGO_BANCO) || '-' || B2.NOME BANCO_FAV");
    col("NVL(CCE.AGENCIA, FF.CODIGO_AGENCIA) || '-' || NVL(CCE.DIGITO_AGENCIA, "
        "FF.DIGITO_AGENCIA) CODIGO_AGENCIA_FAV");
    col("NVL(CCE.CONTA, FF.CONTA_CORRENTE_FORNECEDOR) || '-' || NVL(CCE.DIGITO_CONTA, "
        "FF.DIGITO_CONTA_CORRENTE) CONTA_CORRENTE_FAV");
    col("NVL(CCE.TIPO_PESSOA, FF.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO_CCE");
    col("NVL(CCE.CODIGO_BANCO, FF.CODIGO_BANCO) CODIGO_BANCO_FAVORECIDO_CCE");
    col("NVL(CCE.CONTA, FF.CONTA_CORRENTE_FORNECEDOR) CONTA_FAVORECIDO_CCE");
    col("NVL(CCE.DIGITO_CONTA, FF.DIGITO_CONTA_CORRENTE) DIGITO_CONTA_FAVORECIDO_CCE");
    col("NVL(CCE.AGENCIA, FF.CODIGO_AGENCIA) AGENCIA_FAVORECIDO_CCE");
    col("NVL(CCE.DIGITO_AGENCIA, FF.DIGITO_AGENCIA) DIGITO_AGENCIA_CCE");
    // The parameters, echoed so that each keeps its value while its blocks are switched off.
    col(":ABERTO P_ABERTO");
    col(":VENCIDO P_VENCIDO");
    col(":LIQUIDADO P_LIQUIDADO");
    col(":CHAVE P_CHAVE");
    col(":CHAVE_PESQUISA P_CHAVE_PESQUISA");
    col(":HOJE P_HOJE");
    // Echoed under the parameter's own name, without the P_ the others carry.
    col(":USUARIO USUARIO");
    col(":EMPRESA P_EMPRESA");
    col(":NUMERO_TITULO P_NUMERO_TITULO");
    col(":CODIGO_ESPECIE P_CODIGO_ESPECIE");
    col(":NUMERO_TITULO_BANCO P_NUMERO_TITULO_BANCO");
    col(":FAVORECIDO P_FAVORECIDO");
    col(":NOME_FANTASIA P_NOME_FANTASIA");
    col(":DATA_EMISSAO P_DATA_EMISSAO");
    col(":DATA_VENCIMENTO P_DATA_VENCIMENTO");
    col(":DATA_BAIXA P_DATA_BAIXA");
    col(":VALOR P_VALOR");
    col(":CODIGO_FORNECEDOR P_CODIGO_FORNECEDOR");
    col(":RETORNO_PAGFOR P_RETORNO_PAGFOR");
    col(":NUMERO_ORDEM_VENDA P_NUMERO_ORDEM_VENDA");
    // The alias is shortened: with the full parameter name it would have 31 characters, one more
    // than older Oracle releases accept.
    col(":NUMERO_REFERENCIA_FRIGORIFICO P_NUMERO_REF_FRIGORIFICO");
    col(":NUMERO_REFERENCIA_CLIENTE P_NUMERO_REFERENCIA_CLIENTE");

    // A title must have its index, species and both companies to be listed, as these are inner
    // joins. Supplier, client, banks, favored party, account and exchange contract are outer
    // joins, so their absence only leaves columns null. The two company conditions are permanent:
    // they limit the list to permitted companies and also give the WHERE the condition that the
    // blocks' AND needs in front.
    s += "\n          FROM ZORVA_FIN.TITULO_PAGAR T\n"
         "          JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
         "          JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
         "T.SEQUENCIAL_ESPECIE_TITULO\n"
         "          JOIN ZORVA_FIS.EMPRESA P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
         "          JOIN ZORVA_FIS.EMPRESA LOCAL ON LOCAL.CODIGO_EMPRESA = "
         "T.CODIGO_EMPRESA_LOCAL\n"
         "          LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
         "T.CODIGO_FORNECEDOR\n"
         "          LEFT JOIN ZORVA_FIN.CLIENTE L ON L.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
         "          LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO\n"
         "          LEFT JOIN ZORVA_MAT.FORNECEDOR FF ON FF.CODIGO_FORNECEDOR = "
         "T.CODIGO_FAVORECIDO\n"
         "          LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON "
         "CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE\n"
         "          LEFT JOIN ZORVA_FIN.BANCO B2 ON B2.CODIGO_BANCO = NVL(CCE.CODIGO_BANCO, "
         "FF.CODIGO_BANCO)\n"
         "          LEFT JOIN ZORVA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = "
         "T.ID_CONTRATO_CAMBIO\n"
         "         WHERE T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
         "ZORVA.EMPRESAS_PERMITIDAS)\n"
         "           AND LOCAL.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
         "ZORVA.EMPRESAS_PERMITIDAS)\n";
    s += bloco("A", "T.DATA_BAIXA IS NULL");
    // B and C split the titles at today: one due today still counts as not overdue, one due
    // yesterday falls under C. Neither looks at settlement; that is the part of A.
    s += bloco("B", "T.DATA_VENCIMENTO >= :HOJE");
    s += bloco("C", "T.DATA_VENCIMENTO < :HOJE");
    // A null date fails the comparison, so this leaves only settled titles.
    s += bloco("D", "T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')");
    // Not yet due, or settled whatever the due date. What it leaves out are the open titles
    // already overdue.
    s += bloco("F", "(T.DATA_VENCIMENTO >= :HOJE OR T.DATA_BAIXA IS NOT NULL)");
    // U keeps the titles the user created; U2 below keeps those whose species the user may use,
    // ignoring upper and lower case.
    s += bloco("U", "T.USUARIO_CRIACAO = :USUARIO");
    s += bloco("U2",
               "EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO EU WHERE "
               "EU.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND "
               "UPPER(EU.USUARIO) = UPPER(:USUARIO))");
    s += bloco("E", "T.CODIGO_EMPRESA = :EMPRESA");
    s += bloco("R", std::string("T.DATA_BAIXA IS NULL AND ") + kRetornoPendente);
    // Selects a single title by key. Block 01 tests the same column through a parameter of its
    // own, so the key typed in a search doesn't disturb :CHAVE.
    s += bloco("K", "T.SEQUENCIAL_TITULO_PAGAR = :CHAVE");
    // Blocks 00 to 10 test columns of the joined tables, so they can stand in the inner query and
    // cut down the titles before V is complete. Their numbers are the positions in camposPesquisa.
    s += bloco("00", "T.NUMERO_TITULO = :NUMERO_TITULO");
    s += bloco("01", "T.SEQUENCIAL_TITULO_PAGAR = :CHAVE_PESQUISA");
    s += bloco("02", "E.CODIGO_ESPECIE = :CODIGO_ESPECIE");
    s += bloco("03", "T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO");
    s += bloco("04", "F.RAZAO_SOCIAL = :FAVORECIDO");
    s += bloco("05", "F.NOME_FANTASIA = :NOME_FANTASIA");
    s += bloco("06", "T.DATA_EMISSAO = :DATA_EMISSAO");
    s += bloco("07", "T.DATA_VENCIMENTO = :DATA_VENCIMENTO");
    s += bloco("08", "T.DATA_BAIXA = :DATA_BAIXA");
    s += bloco("09", "T.VALOR = :VALOR");
    // The code is turned into text so that LIKE can work on part of it: "12" can then be found
    // within 3124.
    s += bloco("10", "TO_CHAR(T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR");
    // The condition that is true for each row lets the blocks below begin with AND even when only
    // one of them, or none, remains.
    s += "       ) V\n WHERE 1 = 1\n";
    // These three filter on columns computed in the inner query, whose aliases its own WHERE can't
    // see, hence their place out here.
    s += bloco("11", "V.NUMERO_ORDEM_VENDA = :NUMERO_ORDEM_VENDA");
    s += bloco("12", "V.NUMERO_REFERENCIA_FRIGORIFICO = :NUMERO_REFERENCIA_FRIGORIFICO");
    s += bloco("13", "V.NUMERO_REFERENCIA_CLIENTE = :NUMERO_REFERENCIA_CLIENTE");
    return s;
}

}  // namespace zv::titulo_pagar_sql
