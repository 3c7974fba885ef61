#pragma once
// The host's own queries of its payment-sending form, over the embedded schema: the batch, the
// paying account, the next file number of a payment date, the lots and the file query. Header-only
// so that the host program uses them without linking the library's code.

#include <cstdint>
#include <string>

#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"

namespace zv::host {

inline const char* const kHostFileQuery =
    "SELECT V.* FROM (SELECT I.*, T.VALOR_TOTAL, T.QTD_PAGAMENTOS\n"
    "  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I, ZORVA_FIN.PAGAMENTO_ELETRONICO P,\n"
    "       (SELECT SEQUENCIAL_PAGAMENTO, SUM(VALOR_BRUTO) VALOR_TOTAL, COUNT(*) QTD_PAGAMENTOS\n"
    "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO GROUP BY SEQUENCIAL_PAGAMENTO) T\n"
    " WHERE I.SEQUENCIAL_PAGAMENTO = :sequencial_pagamento\n"
    "   AND P.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO\n"
    "   AND P.DATA_PAGAMENTO = :data_pagamento\n"
    "   AND T.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO\n"
    " ORDER BY I.SEQUENCIAL_ITEM_PAGAMENTO) V";

// Opens Q_Pagamento on the batch and Q_Parametro on its account and gives the other queries
// their texts. Raises when the batch is not an electronic payment waiting to be sent.
inline void prepareHostRemittanceForm(TF_Enviar_Pagamento_Banco& f,
                                      std::int64_t sequencialPagamento) {
    TQuery& p = *f.Q_Pagamento;
    p.Close();
    p.SQL().Clear();
    p.SQL().Add(
        "SELECT P.SEQUENCIAL_PAGAMENTO, P.NUMERO_PAGAMENTO, P.DATA_PAGAMENTO, P.REMESSA_PIX,");
    p.SQL().Add("       P.SEQUENCIAL_CONTA_CORRENTE, P.SITUACAO, P.NOME_ARQUIVO, A.CODIGO_BANCO,");
    p.SQL().Add("       TO_CHAR(P.DATA_PAGAMENTO, 'YYYYMMDD') DATA_PAGAMENTO_ARQUIVO,");
    p.SQL().Add("       A.LEIAUTE_PAGFOR, A.RAZAO_SOCIAL_EMPRESA");
    p.SQL().Add(
        "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO P, ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO A");
    p.SQL().Add(" WHERE P.SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    p.SQL().Add("   AND A.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE");
    p.SQL().Add("   AND P.TIPO = 'E' AND P.SITUACAO <> 'E'");
    p.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencialPagamento);
    p.Open();
    if (p.IsEmpty())
        throw Exception("Pagamento eletrônico " + std::to_string(sequencialPagamento) +
                        " não encontrado ou já enviado.");

    TQuery& a = *f.Q_Parametro;
    a.Close();
    a.SQL().Clear();
    // The bank row's layout data and Santander's convention (bank, agency and company id).
    a.SQL().Add(
        "SELECT A.*, B.NOME BANCO, B.VERSAO_LEIAUTE_ARQUIVO_PAGFOR, B.VERSAO_LEIAUTE_LOTE_PAGFOR,");
    a.SQL().Add(
        "       B.DENSIDADE_GRAVACAO_PAGFOR, LPAD(A.CODIGO_BANCO, 3, '0') || A.CODIGO_AGENCIA ||");
    a.SQL().Add("       LPAD(A.IDENTIFICACAO_EMPRESA, 12, '0') CODIGO_CONVENIO_SANTANDER");
    a.SQL().Add("  FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO A, ZORVA_FIN.BANCO B");
    a.SQL().Add(" WHERE A.SEQUENCIAL_CONTA_CORRENTE = :sequencial_conta_corrente");
    a.SQL().Add("   AND B.CODIGO_BANCO(+) = A.CODIGO_BANCO");
    a.ParamByName("sequencial_conta_corrente")
        .SetAsLargeInt(p.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsLargeInt());
    a.Open();

    TQuery& r = *f.Q_Remessa;
    r.Close();
    r.SQL().Clear();
    r.SQL().Add("SELECT NVL(MAX(TO_NUMBER(SUBSTR(NOME_ARQUIVO, -2))) + 1, 0) REMESSA");
    r.SQL().Add("  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO");
    r.SQL().Add(" WHERE DATA_PAGAMENTO = :data AND NOME_ARQUIVO IS NOT NULL");
    // Only names the run gives ("PG" + day, month and number, all digits) count: a name chosen
    // in the file dialog neither sets the number nor breaks the conversion.
    r.SQL().Add("   AND LENGTH(NOME_ARQUIVO) = 8 AND SUBSTR(NOME_ARQUIVO, 1, 2) = 'PG'");
    for (int i = 3; i <= 8; ++i)
        r.SQL().Add("   AND SUBSTR(NOME_ARQUIVO, " + std::to_string(i) +
                    ", 1) BETWEEN '0' AND '9'");

    TQuery& l = *f.Q_Lote;
    l.Close();
    l.SQL().Clear();
    l.SQL().Add(
        "SELECT ROW_NUMBER() OVER (ORDER BY X.FINALIDADE_DOC, X.MODALIDADE_PAGAMENTO) "
        "NUMERO_LOTE,");
    l.SQL().Add("       X.FINALIDADE_DOC, X.MODALIDADE_PAGAMENTO, COUNT(*) OVER () QTDE_LOTES");
    l.SQL().Add("  FROM (SELECT DISTINCT FINALIDADE_DOC, MODALIDADE_PAGAMENTO");
    l.SQL().Add("          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
    l.SQL().Add("         WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO");
    l.SQL().Add("           AND FINALIDADE_DOC IS NOT NULL) X");
    l.SQL().Add(" ORDER BY X.FINALIDADE_DOC, X.MODALIDADE_PAGAMENTO");

    f.sSQLArquivo = kHostFileQuery;
}

// The writers the library exports, with the bank (0: any) and the account layout (nullptr: any)
// each serves.
struct HostRemittanceLayout {
    const char* suffix;  // after "ex_gera_pagamento_eletronico_"
    int bank;
    const char* leiaute;
    const char* name;
};

inline constexpr HostRemittanceLayout kHostRemittanceLayouts[] = {
    {"bradesco", 237, "CNAB 500", "Bradesco PAGFOR 500"},
    {"bradesco_v2", 237, "CNAB 500", "Bradesco PAGFOR 500, favorecido sempre o fornecedor"},
    {"safra", 422, nullptr, "Safra 400"},
    {"brasil", 1, nullptr, "Banco do Brasil CNAB 240"},
    {"citibank", 745, nullptr, "Citibank"},
    {"hsbc", 399, nullptr, "HSBC CNAB 240"},
    {"itau", 341, nullptr, "Itaú CNAB 240"},
    {"real", 356, nullptr, "Real CNAB 240"},
    {"unibanco", 409, nullptr, "Unibanco 320"},
    {"santander", 33, nullptr, "Santander CNAB 240"},
    {"bradescocnab240", 237, "CNAB 240", "Bradesco CNAB 240"},
    {"cnab240", 0, nullptr, "CNAB 240 de qualquer banco"},
};

// The batches, newest first: number, date, bank, layout, items, total, state and the account's
// remittance folder. Totals are summed in whole cents: a sum of floating values loses the cents of
// a total of 16 digits.
inline const char* const kHostBatchListQuery =
    "SELECT P.SEQUENCIAL_PAGAMENTO, P.NUMERO_PAGAMENTO, P.DATA_PAGAMENTO, A.CODIGO_BANCO,\n"
    "       A.LEIAUTE_PAGFOR, P.SITUACAO, P.NOME_ARQUIVO, A.DIRETORIO_ARQUIVO_REMESSA,\n"
    "       (SELECT COUNT(*) FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "         WHERE I.SEQUENCIAL_PAGAMENTO = P.SEQUENCIAL_PAGAMENTO) ITENS,\n"
    "       (SELECT NVL(SUM(CAST(ROUND(I.VALOR_BRUTO * 100) AS INTEGER)), 0)\n"
    "          FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "         WHERE I.SEQUENCIAL_PAGAMENTO = P.SEQUENCIAL_PAGAMENTO) TOTAL_CENTAVOS\n"
    "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO P, ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO A\n"
    " WHERE P.TIPO = 'E' AND A.SEQUENCIAL_CONTA_CORRENTE (+) = P.SEQUENCIAL_CONTA_CORRENTE\n"
    " ORDER BY P.DATA_PAGAMENTO DESC, P.SEQUENCIAL_PAGAMENTO DESC";

// Lots, items and total (in whole cents) of one batch, for the summary after its file is written,
// in one reading of its items. A lot, a distinct (FINALIDADE_DOC, MODALIDADE_PAGAMENTO) pair with a
// finalidade, is counted by its JSON array: one text per pair and none shared by two pairs (a null
// modality included), where a GROUP BY of the pairs would sort every item.
inline const char* const kHostBatchSummaryQuery =
    "SELECT COUNT(DISTINCT CASE WHEN FINALIDADE_DOC IS NOT NULL\n"
    "                      THEN JSON_ARRAY(FINALIDADE_DOC, MODALIDADE_PAGAMENTO) END) LOTES,\n"
    "       COUNT(*) ITENS, NVL(SUM(CAST(ROUND(VALOR_BRUTO * 100) AS INTEGER)), 0) TOTAL_CENTAVOS\n"
    "  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO\n"
    " WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento";

}  // namespace zv::host
