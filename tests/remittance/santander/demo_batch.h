#pragma once
// The Santander demo batch: a credit to another bank (A, B), a bill by its bar code (O), a GPS
// paid late (N, B), a title with a fine and a rebate (J, J-52) and an identified credit (I), as
// the host's queries give them, and the lines of its file written by hand from the bank's layout
// tables. db/seeds/demo_remittance_santander.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::santander {

inline MapRow batchRow() {
    return demoBatchRow(3300, 45, 33, "CNAB 240", 33);
}

// The host builds the convention from the bank, the agency and the company id.
inline MapRow account(const std::string& dir) {
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(33))
        .set("IDENTIFICACAO_EMPRESA", T("778899"))
        .set("CODIGO_CONVENIO_SANTANDER", T("0331234000000778899"));
}

// Every column the writer reads, empty or zero.
inline MapRow blankRow() {
    MapRow r = blankItem();
    for (const char* c :
         {"LINHA_DIGITAVEL_BOLETO", "CODIGO_ISPB", "CODIGO_COMPENSACAO", "OBSERVACAO_PAGFOR",
          "RENAVAM", "NOVO_RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA"})
        r.set(c, T(""));
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA"}) r.set(c, N(0));
    r.set("DATA_PAGAMENTO_SEM_FORMATO", D(2026, 12, 18));
    r.set("VALOR_TOTAL", N(3260.50)).set("QTD_PAGAMENTOS", N(5));
    return r;
}

inline MapRow row(int n, const char* tipo, const char* modality, double amount) {
    const int title = tipo[0] == 'D' ? 33000 + n : 0;
    MapRow r = demoItem(blankRow(), tipo, title, 500 + n, 3300 + n, modality);
    r.set("VALOR_BRUTO", N(amount));
    return r;
}

inline std::vector<MapRow> items() {
    std::vector<MapRow> v;

    MapRow credit = row(1, "D", "01", 1500.50);
    payeeAccount(credit, "237", "1111", "2", "33333", "4");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("CODIGO_COMPENSACAO", T("018"))
        .set("OBSERVACAO_PAGFOR", T("Pagamento NF 1001"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    MapRow title = row(2, "D", "31", 1000.00);
    payee(title, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    drawer(title, "J", "33.444.555/0001-66", "Estrela Holding SA");
    title.set("CODIGO_BARRA_BOLETO", T("23799104500001006001111090012345678901333330"))
        .set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("DIAS_ATRASO", N(2))
        .set("MULTA", N(4.00))
        .set("ABATIMENTO", N(10.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(title);

    MapRow oct = row(3, "T", "35", 250.00);
    payee(oct, "Zorva Filial Centro", "12.345.678/0002-76");
    v.push_back(oct);

    MapRow gps = row(4, "D", "17", 300.00);
    contributor(gps, "Industria Zorva", "2100", "1", "12.345.678/0001-95", "122026");
    payee(gps, "Instituto Nacional do Seguro Social", "12.345.678/0001-95");
    gps.set("DIAS_ATRASO", N(3))
        .set("MULTA", N(2.00))
        .set("VALOR_MORA", N(1.50))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(
        payeeAddress(gps, "Av. Paulista, 1000", "Bela Vista", "São Paulo", "01310-100", "SP"));

    MapRow bill = row(5, "D", "11", 210.00);
    bill.set("CODIGO_BARRA_BOLETO", T("83620000002100000001234567890123456789012345"))
        .set("NOME_CONTRIBUINTE", T("Companhia de Saneamento"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20));
    v.push_back(bill);
    return v;
}

// The file of the demo batch written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> goldenLines() {
    const std::string company = std::string("2") + "12345678000195" + "00331234000000778899" +
                                "01234" + "5" + "000000098765" + "7" + " " +
                                "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
    auto lotHeader = [&](const char* lot, const char* modality, const char* version) {
        return std::string("033") + lot + "1" + "C" + "01" + modality + version + sp(1) + company +
               sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + zeros(5) + sp(15) + "SAO PAULO" + sp(11) +
               "01310" + "100" + "SP" + sp(8) + sp(10);
    };
    auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("033") + lot + "3" + seq + segment;
    };
    auto trailer = [](const char* lot, const char* count, const char* amount18) {
        return std::string("033") + lot + "5" + sp(9) + count + amount18 + zeros(18) + zeros(6) +
               sp(165) + sp(10);
    };
    auto key = [](int n) { return std::to_string(3300 + n) + sp(16); };
    const std::string companyId = "00000000000000778899";

    return {
        // file header
        std::string("033") + "0000" + "0" + sp(9) + company + "Banco Santander" + sp(15) + sp(10) +
            "1" + "15122026" + "083005" + "000045" + "060" + zeros(5) + sp(20) + sp(20) + sp(19) +
            sp(10),

        // lot 1, modality 01: credit to bank 237 through the clearing house
        lotHeader("0001", "01", "031"),
        start("0001", "00001", "A") + "0" + "00" + "018" + "237" + "01111" + " " + "000000033333" +
            "4" + " " + "FORNECEDORA ACME LTDA" + sp(9) + key(1) + "18122026" + "BRL" + zeros(15) +
            "000000000150050" + zeros(20) + zeros(8) + "000000000150050" + "Pagamento NF 1001" +
            sp(23) + sp(12) + "0" + sp(10),
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010000" + "SP" +
            "18122026" + "000000000150050" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            "0830" + sp(11) + "0183" + "0" + sp(1) + sp(1) + sp(8),
        trailer("0001", "000004", "000000000000150050"),

        // lot 2, modality 11: bill by its bar code
        lotHeader("0002", "11", "010"),
        start("0002", "00001", "O") + "0" + "00" + "83620000002100000001234567890123456789012345" +
            "Companhia de Saneamento" + sp(7) + "20122026" + "18122026" + "000000000021000" +
            key(5) + companyId + sp(68) + sp(10),
        trailer("0002", "000003", "000000000000021000"),

        // lot 3, modality 17: GPS three days late (fine 2.00, interest 1.50): 300.00 paid, of
        // which 296.50 of INSS and 3.50 of additions, then its B
        lotHeader("0003", "17", "010"),
        start("0003", "00001", "N") + "0" + "00" + key(4) + companyId + "Industria Zorva" + sp(15) +
            "18122026" + "000000000030000" + "2100" + sp(2) + "01" + "12345678000195" + "17" +
            "122026" + "000000000029650" + "000000000000350" + zeros(15) + sp(45) + sp(10),
        start("0003", "00002", "B") + sp(3) + "2" + "12345678000195" + "AV. PAULISTA, 1000" +
            sp(12) + sp(5) + sp(15) + "BELA VISTA" + sp(5) + "SAO PAULO" + sp(11) + "01310100" +
            "SP" + "18122026" + "000000000029650" + zeros(15) + zeros(15) + "000000000000150" +
            "000000000000200" + "0830" + sp(11) + "0183" + "0" + sp(1) + sp(1) + sp(8),
        trailer("0003", "000004", "000000000000030000"),

        // lot 4, modality 31: title with a 4.00 fine and a 10.00 rebate: face 1,006.00 less the
        // rebate plus the fine is the 1,000.00 paid
        lotHeader("0004", "31", "030"),
        start("0004", "00001", "J") + "0" + "00" + "23799104500001006001111090012345678901333330" +
            "PAPELARIA ESTRELA LTDA" + sp(8) + "18122026" + "000000000100600" + "000000000001000" +
            "000000000000400" + "18122026" + "000000000100000" + "000000000100600" + key(2) +
            companyId + sp(2) + sp(6) + sp(10),
        std::string("033") + "0004" + "3" + "00002" + "J" + " " + "00" + "52" + "2" +
            "012345678000195" + "INDUSTRIA ZORVA DE PECAS LTDA" + sp(11) + "2" + "098765432000110" +
            "PAPELARIA ESTRELA LTDA" + sp(18) + "2" + "033444555000166" + "ESTRELA HOLDING SA" +
            sp(22) + sp(53),
        trailer("0004", "000004", "000000000000100000"),

        // lot 5, modality 35: the identified credit
        lotHeader("0005", "35", "030"),
        start("0005", "00001", "I") + "0" + "00" + sp(15) + "INDUSTRIA ZORVA DE PECAS LTDA" +
            sp(11) + "OCT identificada" + sp(24) + "000000000025000" + "18122026" + key(3) +
            companyId + "000778899" + sp(46) + sp(10),
        trailer("0005", "000003", "000000000000025000"),

        // file trailer: 5 lots, 20 records
        std::string("033") + "9999" + "9" + sp(9) + "000005" + "000020" + sp(211),
    };
}

}  // namespace zv::remessa::testing::santander
