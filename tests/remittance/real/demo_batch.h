#pragma once
// The Real demo batch: a late title paid as a credit (A, B), an FGTS bill with expenses (O, W),
// a DARF, a late GPS, a DARF Simples, a GARE and an IPVA (N), and a title whose bar code is
// rebuilt from its gross amount (J), as the host's queries give them, and the lines of its file
// written by hand from the bank's layout tables.
// db/seeds/demo_remittance_real.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../brasil/demo_batch.h"
#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::real {

inline constexpr double kTotal = 2753.45;

inline MapRow batchRow() {
    return demoBatchRow(3560, 45, 356, "CNAB 240", 356);
}

inline MapRow account(const std::string& dir) {
    return demoAccount(dir).set("CODIGO_BANCO", N(356));
}

// Item 3560 + n of the demo batch, paid by the demo company.
inline MapRow row(int n, const char* tipo, const char* modality, double amount) {
    const int title = tipo[0] == 'D' ? 35600 + n : 0;
    MapRow r = demoItem(brasil::blankRow(), tipo, title, 3560 + n, 3560 + n, modality);
    r.set("VALOR_BRUTO", N(amount)).set("VALOR_TOTAL", N(kTotal)).set("QTD_PAGAMENTOS", N(8));
    r.set("CGC_FORNECEDOR", T("11.222.333/0001-81"));
    return r;
}

inline std::vector<MapRow> items() {
    const char* const company = "12.345.678/0001-95";
    std::vector<MapRow> v;

    MapRow credit = row(1, "D", "01", 1000.00);
    payeeAccount(credit, "237", "1111", "2", "33333", "45");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("CODIGO_COMPENSACAO", T("018"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DIAS_ATRASO", N(3))
        .set("MULTA", N(2.00))
        .set("VALOR_MORA", N(1.50));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    v.push_back(brasil::fgtsBill(row(2, "D", "11", 123.45)).set("DESPESAS", N(1.00)));
    v.push_back(brasil::darf(row(3, "D", "16", 100.00)));

    MapRow gps = row(4, "D", "17", 300.00);
    contributor(gps, "Indústria Zorva", "2100", "1", company, "122026");
    gps.set("VALOR_OUTRAS_ENTIDADES", N(30.00))
        .set("DIAS_ATRASO", N(2))
        .set("MULTA", N(6.00))
        .set("VALOR_MORA", N(3.00));
    v.push_back(gps);

    v.push_back(brasil::darfSimples(row(5, "D", "18", 150.00)));
    v.push_back(brasil::gare(row(6, "D", "22", 400.00)));

    MapRow ipva = row(7, "D", "25", 500.00);
    contributor(ipva, "Indústria Zorva", "", "1", company, "2026");
    ipva.set("RENAVAM", T("123456789"))
        .set("UNIDADE_FEDERATIVA", T("SP"))
        .set("CODIGO_MUNICIPIO", T("3550308"))
        .set("PLACA", T("ABC1D23"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("1"));
    v.push_back(ipva);

    MapRow title = row(8, "D", "31", 180.00);
    titleBarCode(title, "", "", 0, "1111090012345678901333330");
    payee(title, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    title.set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("TIPO_DESCONTO", T("P"))
        .set("DESCONTO", N(10));
    v.push_back(title);
    return v;
}

// The file of the demo batch written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> goldenLines() {
    const std::string company = std::string("2") + "12345678000195" + "12340098765PG" + sp(7) +
                                "01234" + "5" + "000000098765" + "7" + " " +
                                "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
    auto lotHeader = [&](const char* lot, const char* modality, const char* version) {
        return std::string("356") + lot + "1" + "C" + "01" + modality + version + sp(1) + company +
               sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + sp(5) + sp(15) + "SAO PAULO" + sp(11) +
               "01310" + "100" + "SP" + sp(8) + sp(10);
    };
    auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("356") + lot + "3" + seq + segment;
    };
    auto trailer = [](const char* lot, const char* count, const char* amount18) {
        return std::string("356") + lot + "5" + sp(9) + count + amount18 + zeros(18) + "000000" +
               sp(165) + sp(10);
    };
    auto key = [](int n) { return std::to_string(3560 + n) + sp(16); };
    // N positions 1-110 of item n: its key, the contributor and the amount paid.
    auto taxStart = [&](const char* lot, int n, const char* amount15) {
        return start(lot, "00001", "N") + "0" + "00" + key(n) + sp(20) + "INDUSTRIA ZORVA" +
               sp(15) + "18122026" + amount15;
    };
    const std::string contributor = "12345678000195";

    return {
        // file header
        std::string("356") + "0000" + "0" + sp(9) + company + "ABN AMRO REAL S.A." + sp(12) +
            sp(10) + "1" + "15122026" + "083005" + "000045" + "040" + "00000" + sp(20) + sp(20) +
            sp(29),

        // lot 1, modality 01: a title three days late paid as a credit: the approved 1,000.00
        lotHeader("0001", "01", "030"),
        start("0001", "00001", "A") + "0" + "00" + "018" + "237" + "01111" + "2" + "000000033333" +
            "45" + "FORNECEDORA ACME LTDA" + sp(9) + key(1) + "18122026" + "BRL" + zeros(15) +
            "000000000100000" + sp(20) + zeros(8) + zeros(15) + sp(40) + sp(2) + sp(10) + "0" +
            sp(10),
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" +
            zeros(8) + zeros(15) + zeros(15) + zeros(15) + "000000000000150" + "000000000000200" +
            sp(15) + "0" + sp(14),
        trailer("0001", "000004", "000000000000100000"),

        // lot 2, modality 11: an FGTS bill with 1.00 of expenses, paid at the approved 123.45, and
        // its complement
        lotHeader("0002", "11", "010"),
        start("0002", "00001", "O") + "0" + "00" + "85800000001234500001234567890123456789012345" +
            "CAIXA ECONOMICA FEDERAL" + sp(7) + "20122026" + "18122026" + "000000000012345" +
            key(2) + sp(20) + sp(68) + sp(10),
        start("0002", "00002", "W") + "1" + "1" + sp(80) + sp(80) + "01" + "0115" + sp(2) + "1" +
            sp(1) + contributor + "1234567890123456" + "123456789" + "12" + sp(1) + sp(2) + sp(10),
        trailer("0002", "000004", "000000000000012345"),

        // lot 3, modality 16: DARF; the interest field holds the interest alone, and the principal
        // is the 100.00 paid less the fine 2.00 and the interest 1.00
        lotHeader("0003", "16", "010"),
        taxStart("0003", 3, "000000000010000") + "5952" + sp(2) + "02" + contributor + "16" +
            "30112026" + "00000000000000123" + "000000000009700" + "000000000000200" +
            "000000000000100" + "18122026" + sp(18) + sp(10),
        trailer("0003", "000003", "000000000000010000"),

        // lot 4, modality 17: GPS two days late: 300.00 paid, of which the additions total 9.00
        lotHeader("0004", "17", "010"),
        taxStart("0004", 4, "000000000030000") + "2100" + sp(2) + "01" + contributor + "17" +
            "122026" + "000000000029100" + "000000000000900" + zeros(15) + sp(45) + sp(10),
        trailer("0004", "000003", "000000000000030000"),

        // lot 5, modality 18: DARF Simples, 150.00 of a revenue of 10,000.00
        lotHeader("0005", "18", "010"),
        taxStart("0005", 5, "000000000015000") + "6106" + sp(2) + "02" + contributor + "18" +
            "30112026" + "000000001000000" + "0000150" + "000000000015000" + zeros(15) + zeros(15) +
            sp(21) + sp(10),
        trailer("0005", "000003", "000000000000015000"),

        // lot 6, modality 22: GARE-SP ICMS with the modality blank-filled; the revenue is the
        // 400.00 paid less the interest 2.00 and the fine 8.00
        lotHeader("0006", "22", "010"),
        taxStart("0006", 6, "000000000040000") + "0462" + sp(2) + "01" + contributor + "22" +
            "18122026" + "110042490114" + zeros(13) + "122026" + zeros(13) + "000000000039000" +
            "00000000000200" + "00000000000800" + sp(1) + sp(10),
        trailer("0006", "000003", "000000000000040000"),

        // lot 7, modality 25: IPVA; the plate keeps its letters
        lotHeader("0007", "25", "010"),
        taxStart("0007", 7, "000000000050000") + sp(6) + "01" + contributor + "25" + "2026" +
            "123456789" + "SP" + "35503" + "0000123" + "1" + sp(1) + sp(67) + sp(10),
        trailer("0007", "000003", "000000000000050000"),

        // lot 8, modality 31: the bar code rebuilt from 180.00, due 20/12/2026 (factor 1666)
        lotHeader("0008", "31", "030"),
        start("0008", "00001", "J") + "0" + "00" + "237" + "9" + "1" + "1666" + "0000018000" +
            "1111090012345678901333330" + "PAPELARIA ESTRELA LTDA" + sp(8) + "20122026" +
            "000000000019800" + "000000000001800" + zeros(15) + "18122026" + "000000000018000" +
            zeros(15) + key(8) + "12345678901" + sp(9) + sp(2) + sp(6) + sp(10),
        trailer("0008", "000003", "000000000000018000"),

        // file trailer: 8 lots, 28 records
        std::string("356") + "9999" + "9" + sp(9) + "000008" + "000028" + "000000" + sp(205),
    };
}

}  // namespace zv::remessa::testing::real
