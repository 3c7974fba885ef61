#pragma once
// The HSBC demo batch: a late title paid as a credit and a transfer to an own account (A, B), an
// INSS payment with expenses (A, B, D), a title of the bank with a rebate and one of another bank
// (J), as the host's queries give them, and the lines of its file written by hand from the bank's
// layout tables. db/seeds/demo_remittance_hsbc.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::hsbc {

inline constexpr double kTotal = 2230.00;

inline MapRow batchRow() {
    return demoBatchRow(3990, 46, 399, "CNAB 240", 399);
}

inline MapRow account(const std::string& dir) {
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(399))
        .set("IDENTIFICACAO_EMPRESA", T("4321"))
        .set("NUMERO_CONTA_HSBC", T("123456"))
        .set("DIGITO_CONTA_HSBC", T("7"))
        .set("BANCO", T("HSBC Bank Brasil S.A."));
}

// Every column the HSBC writer reads, empty or zero.
inline MapRow blankRow() {
    MapRow r = blankItem();
    for (const char* c : {"CODIGO_COMPENSACAO", "CONTA_CORRENTE_HSBC", "DIGITO_CONTA_CORRENTE_HSBC",
                          "DATA_VENCIMENTO", "CODIGO_PARAMETRO_PAG_INSS"})
        r.set(c, T(""));
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA"}) r.set(c, N(0));
    return r;
}

// Item 3990 + n of the demo batch, paid by the demo company.
inline MapRow row(int n, const char* tipo, const char* modality, double amount) {
    const int title = tipo[0] == 'D' ? 39900 + n : 0;
    MapRow r = demoItem(blankRow(), tipo, title, 3990 + n, 3990 + n, modality);
    r.set("VALOR_BRUTO", N(amount)).set("VALOR_TOTAL", N(kTotal)).set("QTD_PAGAMENTOS", N(5));
    r.set("CGC_FORNECEDOR", T("11.222.333/0001-81"));
    return r;
}

inline MapRow& hsbcAccount(MapRow& r, const char* account, const char* digit) {
    return r.set("CONTA_CORRENTE_HSBC", T(account)).set("DIGITO_CONTA_CORRENTE_HSBC", T(digit));
}

inline std::vector<MapRow> items() {
    std::vector<MapRow> v;

    MapRow credit = row(1, "D", "01", 1000.00);
    payeeAccount(credit, "237", "1111", "2", "33333", "45");
    hsbcAccount(credit, "333334", "5");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("CODIGO_COMPENSACAO", T("018"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_VENCIMENTO", T("18122026"))
        .set("DIAS_ATRASO", N(3))
        .set("MULTA", N(2.00))
        .set("VALOR_MORA", N(1.50));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    MapRow transfer = row(2, "T", "01", 250.00);
    payeeAccount(transfer, "399", "0500", "", "12345", "67");
    hsbcAccount(transfer, "123456", "7");
    payee(transfer, "Zorva Filial Centro", "12.345.678/0002-76");
    transfer.set("CODIGO_COMPENSACAO", T("000"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_VENCIMENTO", T("18122026"));
    v.push_back(payeeAddress(transfer, "Rua Sete, 7", "Sé", "São Paulo", "01001000", "SP"));

    MapRow inss = row(3, "D", "34", 300.00);
    payee(inss, "Instituto Nacional do Seguro Social", "29.979.036/0001-40");
    inss.set("CODIGO_BANCO_FORNECEDOR", T("399"))
        .set("CODIGO_PARAMETRO_PAG_INSS", T("2100"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("DATA_VENCIMENTO", T("20122026"))
        .set("DESPESAS", N(5.00));
    v.push_back(payeeAddress(inss, "Setor de Autarquias Sul, Q2", "Asa Sul", "Brasília",
                             "70070-946", "DF"));

    MapRow own = row(4, "D", "30", 180.00);
    payeeAccount(own, "399", "0500", "", "12345", "6");
    titleBarCode(own, "6", "1666", 180.00, "1111090012345678901333330");
    payee(own, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    own.set("FINALIDADE_DOC", T("05"))
        .set("CARTEIRA", T("1"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("DATA_VENCIMENTO", T("20122026"))
        .set("ABATIMENTO", N(10.00));
    v.push_back(own);

    MapRow other = row(5, "D", "31", 500.00);
    titleBarCode(other, "5", "1045", 500.00, "2222090012345678901444440");
    payee(other, "Gráfica Moderna Ltda", "44.555.666/0001-77");
    other.set("FINALIDADE_DOC", T("05"))
        .set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_VENCIMENTO", T("18122026"));
    v.push_back(other);
    return v;
}

// The file of the demo batch written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> goldenLines() {
    const std::string company = std::string("2") + "12345678000195" + "004321" + sp(14) + "01234" +
                                sp(1) + "000000123456" + "7" + sp(1) +
                                "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
    auto lotHeader = [&](const char* lot, const char* modality) {
        return std::string("399") + lot + "1" + "C" + "01" + modality + "020" + sp(1) + company +
               sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + sp(20) + "SAO PAULO" + sp(11) + "01310" +
               "100" + "SP" + "N" + sp(17);
    };
    auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("399") + lot + "3" + seq + segment;
    };
    auto trailer = [](const char* lot, const char* count, const char* amount15) {
        return std::string("399") + lot + "5" + sp(9) + count + sp(3) + amount15 + sp(199);
    };
    auto titleTrailer = [](const char* lot, const char* count, const char* amount15) {
        return std::string("399") + lot + "5" + sp(9) + count + sp(3) + amount15 + sp(1) +
               zeros(15) + sp(183);
    };
    auto key = [](int n, int width) { return std::to_string(3990 + n) + sp(width - 4); };

    return {
        // file header
        std::string("399") + "0000" + "0" + sp(9) + company + "HSBC BANK BRASIL S.A." + sp(9) +
            sp(10) + "1" + "15122026" + "083005" + "000046" + "020" + "01600" + "CPG" + "Y2K" +
            sp(63),

        // lot 1, modality 01: a title three days late (1,000.00 less 3.50 of charges) and a
        // transfer to an own account
        lotHeader("0001", "01"),
        start("0001", "00001", "A") + "0" + "00" + "018" + "237" + "01111" + sp(1) +
            "000000333334" + "5" + sp(1) + "FORNECEDORA ACME LTDA" + sp(9) + key(1, 16) + sp(4) +
            "18122026" + "R$ " + sp(17) + "0000000100000" + "N" + sp(94) + "0" + sp(10),
        start("0001", "00001", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(20) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" + sp(113),
        start("0001", "00002", "A") + "0" + "00" + "000" + "399" + "00500" + sp(1) +
            "000000123456" + "7" + sp(1) + "ZORVA FILIAL CENTRO" + sp(11) + key(2, 16) + sp(4) +
            "18122026" + "R$ " + sp(17) + "0000000025000" + "N" + sp(94) + "0" + sp(10),
        start("0001", "00002", "B") + sp(3) + "2" + "12345678000276" + "RUA SETE, 7" + sp(19) +
            sp(20) + "SE" + sp(13) + "SAO PAULO" + sp(11) + "01001" + "000" + "SP" + sp(113),
        trailer("0001", "000006", "000000000125000"),

        // lot 2, modality 34: INSS with 5.00 of expenses, its D with one sequence number
        lotHeader("0002", "34"),
        start("0002", "00001", "A") + "0" + "00" + sp(3) + "399" + "00000" + sp(1) +
            "000000000000" + "0" + sp(1) + "INSTITUTO NACIONAL DO SEGURO S" + key(3, 16) + sp(4) +
            "20122026" + "R$ " + sp(17) + "0000000030000" + "N" + sp(94) + "0" + sp(10),
        start("0002", "00001", "B") + sp(3) + "2" + "29979036000140" +
            "SETOR DE AUTARQUIAS SUL, Q2" + sp(3) + sp(20) + "ASA SUL" + sp(8) + "BRASILIA" +
            sp(12) + "70070" + "946" + "DF" + sp(113),
        start("0002", "00001", "D") + sp(25) + "29979036000140" + "2100" + "122026" +
            "000000000029500" + zeros(15) + "000000000000500" + sp(132),
        trailer("0002", "000005", "000000000030000"),

        // lot 3, modality 30 (service type 05, written 01): the bank's own title with a rebate of
        // 10.00: its face 190.00 at 102, less the rebate at 117, paid at the approved 180.00 at 155
        lotHeader("0003", "30"),
        start("0003", "00001", "J") + "0" + "00" + "399" + "9" + "6" + "1666" + "0000018000" +
            "1111090012345678901333330" + "PAPELARIA ESTRELA LTDA" + sp(8) + "20122026" + sp(2) +
            "0000000019000" + sp(2) + "0000000001000" + sp(2) + zeros(13) + "18122026" + sp(2) +
            "0000000018000" + sp(2) + zeros(13) + key(4, 20) + sp(22) + "N" + sp(15),
        titleTrailer("0003", "000003", "000000000018000"),

        // lot 4, modality 31: another bank's title
        lotHeader("0004", "31"),
        start("0004", "00001", "J") + "0" + "00" + "237" + "9" + "5" + "1045" + "0000050000" +
            "2222090012345678901444440" + "GRAFICA MODERNA LTDA" + sp(10) + "18122026" + sp(2) +
            "0000000050000" + sp(2) + zeros(13) + sp(2) + zeros(13) + "18122026" + sp(2) +
            "0000000050000" + sp(2) + zeros(13) + key(5, 20) + sp(22) + "N" + sp(15),
        titleTrailer("0004", "000003", "000000000050000"),

        // file trailer: 4 lots, 19 records
        std::string("399") + "9999" + "9" + sp(9) + "000004" + "000019" + sp(211),
    };
}

}  // namespace zv::remessa::testing::hsbc
