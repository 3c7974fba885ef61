#pragma once
// The Unibanco demo batch: one payment of every modality the file has a layout for (credit, DOC
// or TED, purchase order, salary card, DARF Simples, DARF, GPS with late charges, the bank's own
// title with a rebate, another bank's title), as the host's queries give them, and the lines of its
// file written by hand from the bank's layout tables.
// db/seeds/demo_remittance_unibanco.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::unibanco {

inline constexpr double kGrossTotal = 2330.00;  // VALOR_TOTAL: the sum of VALOR_BRUTO, as paid

inline MapRow batchRow() {
    return demoBatchRow(4090, 47, 409, "CNAB 320", 409);
}

inline MapRow account(const std::string& dir) {
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(409))
        .set("NUMERO_CONTA", T("123456"))
        .set("DIGITO_CONTA", T("7"));
}

// Every column the Unibanco writer reads, empty or zero.
inline MapRow blankRow() {
    MapRow r = blankItem();
    for (const char* c : {"CODIGO_COMPENSACAO", "DESCRICAO_MODALIDADE", "NUMERO_TITULO_BANCO",
                          "NOME_BANCO_FORNECEDOR"})
        r.set(c, T(""));
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA"}) r.set(c, N(0));
    return r;
}

// Item 4090 + n of the demo batch, paid by the demo company.
inline MapRow row(int n, const char* modality, const char* operation, double amount) {
    MapRow r = demoItem(blankRow(), "D", 40900 + n, 4090 + n, 4090 + n, modality);
    r.set("VALOR_BRUTO", N(amount)).set("VALOR_TOTAL", N(kGrossTotal)).set("QTD_PAGAMENTOS", N(9));
    r.set("CGC_FORNECEDOR", T("11.222.333/0001-81"))
        .set("FINALIDADE_DOC", T("1"))
        .set("CODIGO_COMPENSACAO", T(operation))
        .set("NUMERO_TITULO", T("NF-" + std::to_string(4090 + n)));
    return r;
}

inline MapRow& tax(MapRow& r, const char* revenueCode, const char* kind, const char* period) {
    return contributor(r, "Indústria Zorva", revenueCode, kind, "12.345.678/0001-95", period);
}

inline std::vector<MapRow> items() {
    std::vector<MapRow> v;

    MapRow credit = row(1, "01", "5", 150.00);
    payeeAccount(credit, "409", "1234", "3", "56789", "1");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("NOME_BANCO_FORNECEDOR", T("Unibanco"));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    MapRow ted = row(2, "02", "7", 250.00);
    payeeAccount(ted, "409", "0500", "", "12345", "6");
    payee(ted, "Zorva Filial Centro", "123.456.789-09");
    ted.set("TIPO_PESSOA_FAVORECIDO", T("F"))
        .set("FINALIDADE_DOC", T("2"))
        .set("DESCRICAO_MODALIDADE", T("DOC/TED"));
    v.push_back(ted);

    MapRow order = row(3, "03", "5", 300.00);
    payeeAccount(order, "409", "0500", "", "22222", "3");
    payee(order, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    order.set("NUMERO_TITULO_BANCO", T("OC-7788/1"))
        .set("DESCRICAO_MODALIDADE", T("Ordem de Crédito"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20));
    v.push_back(order);

    MapRow card = row(4, "04", "5", 400.00);
    payeeAccount(card, "409", "0500", "", "", "");
    payee(card, "Gráfica Moderna Ltda", "44.555.666/0001-77");
    card.set("FINALIDADE_DOC", T("3")).set("DESCRICAO_MODALIDADE", T("Cartão Salário"));
    v.push_back(payeeAddress(card, "Rua Sete, 7", "Sé", "São Paulo", "01001000", "SP"));

    MapRow simples = row(5, "05", "5", 150.00);
    tax(simples, "6106", "2", "30112026").set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00));
    v.push_back(simples);

    MapRow darf = row(6, "06", "5", 100.00);
    tax(darf, "5952", "1", "30112026")
        .set("NUMERO_REFERENCIA_TRIBUTO", T("123"))
        .set("MULTA", N(2.00))
        .set("VALOR_MORA", N(1.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(darf);

    MapRow gps = row(7, "07", "7", 300.00);
    tax(gps, "2100", "1", "122026")
        .set("TIPO_DOCUMENTO", T("1"))
        .set("DIAS_ATRASO", N(2))
        .set("MULTA", N(6.00))
        .set("VALOR_MORA", N(3.00));
    v.push_back(gps);

    MapRow own = row(8, "30", "5", 180.00);
    titleBarCode(own, "3", "1666", 180.00, "1111090012345678901333330");
    own.set("CODIGO_BANCO_FORNECEDOR", T("409"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("ABATIMENTO", N(10.00));
    v.push_back(own);

    MapRow other = row(9, "31", "5", 500.00);
    titleBarCode(other, "5", "1045", 500.00, "2222090012345678901444440");
    payee(other, "Gráfica Moderna Ltda", "44.555.666/0001-77");
    other.set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("NOSSO_NUMERO", T("98765432101"))
        .set("NUMERO_TITULO", T("Nota 4099"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(other);
    return v;
}

// The file of the demo batch written on 15/12/2026 (no line ends).
inline std::vector<std::string> goldenLines() {
    const std::string company = std::string("1234") + "123456" + "7";
    const std::string two = "2" + company;
    const std::string dates = std::string("151226") + "181226";
    const std::string fixed = std::string("14") + sp(11) + "00000000000" + "01";
    const std::string contributor =
        std::string("12345678000195") + dates + "INDUSTRIA ZORVA" + sp(15);
    return {
        // header
        std::string("0") + "1" + "REMESSA" + "08" + "CONTAS A PAGAR" + company +
            "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1) + "409UNIBANCO" + sp(7) + "151226" + sp(224) +
            "000001",

        // 01: credit at 409, agency 1234, account 56789 with a one-character digit, 150.00, DOC
        two + sp(17) + "000" + "0409" + "1234" + "0000056789" + "4" + "0" + "5" + "1" +
            "0000000015000" + "000000000004091" + dates + "FORNECEDORA ACME LTDA" + sp(9) +
            "AV. BRASIL, 500" + sp(15) + "CAMPINAS" + sp(7) + "SP" + "13010" + sp(20) +
            "AGENCIA UNIBANCO" + sp(4) + "000" + "NF-4091" + sp(8) + fixed + "0" + sp(1) +
            "204561700000358945" + "02" + "11222333000181" + sp(10) + "13010" + sp(1) + "3" + "1" +
            "000002",

        // 02: TED to a person; (040905000000012345 + 25000) x 7
        two + sp(20) + "0409" + "0500" + "0000012345" + "4" + "0" + "7" + "2" + "0000000025000" +
            "000000000004092" + dates + "ZORVA FILIAL CENTRO" + sp(11) + sp(95) + "NF-4092" +
            sp(8) + fixed + "0" + sp(1) + "286335000000261415" + "01" + "00012345678909" + sp(10) +
            "00636" + sp(2) + "6" + "000003",

        // 03: purchase order OC-7788/1 at 409, due 20/12/2026
        two + sp(20) + "0409" + "0500" + "0000022222" + "4" + "0" + "5" + "0" + "0000000030000" +
            "000000000004093" + dates + "PAPELARIA ESTRELA LTDA" + sp(8) + sp(95) +
            "000000000077881" + "14" + "77445" + "201226" + "00000000000" + "01" + sp(2) +
            "204525000000261110" + "00000000000000004093" + sp(13) + "3" + "000004",

        // 04: salary card; no account in the control field
        two + sp(17) + "000" + "0409" + "0500" + "0000000000" + "4" + "0" + "5" + "3" +
            "0000000040000" + "000000000004094" + dates + "GRAFICA MODERNA LTDA" + sp(10) +
            "RUA SETE, 7" + sp(19) + "SAO PAULO" + sp(6) + "SP" + "01001" + sp(43) + "NF-4094" +
            sp(8) + fixed + sp(2) + "204525000000200000" + "02" + "44555666000177" + sp(18) +
            "000005",

        // 05: DARF Simples, 150.00 of a revenue of 10,000.00 (1.50 %); eighteen zeros favoured
        two + sp(20) + "0000001000000" + "00150" + "4" + "0" + "5" + "1" + "0000000015000" + "2" +
            contributor + "6106" + "30112026" + "0000000015000" + zeros(13) + zeros(13) + sp(40) +
            sp(4) + sp(15) + "14" + "1" + sp(10) + "00000004095" + "01" + sp(2) +
            "000000000000075000" + sp(30) + sp(4) + "000006",

        // 06: DARF with fine and interest: its principal 97.00, fine 2.00 and interest 1.00 add up
        // to the 100.00 to pay; reference 123 enters the control field
        two + sp(20) + "00000000000000123" + sp(1) + "4" + "0" + "5" + "1" + "0000000010000" + "2" +
            contributor + "5952" + "30112026" + "0000000009700" + "0000000000200" +
            "0000000000100" + sp(40) + sp(4) + sp(15) + "14" + "1" + sp(2) + "20261218" +
            "00000004096" + "01" + sp(2) + "000000000000056150" + sp(30) + sp(4) + "000007",

        // 07: GPS two days late: the 300.00 to pay, its 9.00 of charges in a field of their own;
        // (0 + 30000) x 7 in the control field
        two + sp(38) + "4" + "0" + "7" + "1" + "0000000030000" + "1" + contributor + "2100" +
            "122026" + "0000000030000" + zeros(13) + "0000000000900" + sp(40) + sp(6) + sp(15) +
            "14" + "2" + sp(10) + "00000004097" + "01" + sp(2) + "000000000000210000" + sp(30) +
            sp(4) + "000008",

        // 30: the bank's own title with a rebate of 10.00 in its field, paid at the 180.00 to pay
        std::string("1") + company + company + company + "01" + sp(7) +
            "0000000000000000000004098" + "14" + "01" + "12345678901" + "181226" + "0000000018000" +
            zeros(13) + zeros(13) + "0000000001000" + "0000000018000" + zeros(13) + sp(147) +
            "000009",

        // 31: another bank's title
        two + sp(20) + "0237" + sp(14) + "4" + "0" + "5" + "1" + "0000000050000" +
            "000000000004099" + dates + "GRAFICA MODERNA LTDA" + sp(10) + "237" + "9" + "5" +
            "1045" + "0000050000" + "2222090012345678901444440" + sp(3) + sp(5) + sp(20) +
            "98765432101" + sp(9) + sp(3) + "NOTA 4099" + sp(6) + "14" + sp(5) + "181226" +
            "00000000000" + "01" + sp(2) + "118500000000250000" + "00000" + zeros(15) + sp(14) +
            "000010",

        // trailer: 9 payments, the batch's 2,330.00, 11 records
        std::string("9") + "000009" + "0000000233000" + "000011" + sp(288) + "000011",
    };
}

}  // namespace zv::remessa::testing::unibanco
