#pragma once
// The Banco do Brasil demo batch: a credit at Banco do Brasil and a transfer through the
// clearing house (A, B), an FGTS bill (O, W), a DARF, a GPS, a DARF Simples, a DARJ and a GARE
// (N), and a title with a percentage discount (J, J-52), as the host's queries give them, and the
// lines of its file written by hand from the bank's layout tables.
// db/seeds/demo_remittance_brasil.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::brasil {

inline MapRow batchRow() {
    return demoBatchRow(1001, 44, 1, "CNAB 240", 101);
}

inline MapRow account(const std::string& dir) {
    return demoAccount(dir).set("CODIGO_BANCO", N(1));
}

// Every column the writers of banks 001 and 356 read, empty or zero.
inline MapRow blankRow() {
    MapRow r = blankItem();
    for (const char* c :
         {"CODIGO_COMPENSACAO", "RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA"})
        r.set(c, T(""));
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA"}) r.set(c, N(0));
    return r;
}

// Item 1100 + n of the demo batch, paid by the demo company.
inline MapRow row(int n, const char* tipo, const char* modality, double amount) {
    const int title = tipo[0] == 'D' ? 11000 + n : 0;
    MapRow r = demoItem(blankRow(), tipo, title, 1100 + n, 1100 + n, modality);
    r.set("VALOR_BRUTO", N(amount)).set("VALOR_TOTAL", N(3083.95)).set("QTD_PAGAMENTOS", N(9));
    return r;
}

// The demo company's CNPJ.
inline const char* const kCompany = "12.345.678/0001-95";

// The items the demo batches of banks 001 and 356 share, on the batch's row `r`: an FGTS bill, a
// DARF with fine, interest and other entities, a DARF Simples of 10,000.00 of revenue and a GARE.
inline MapRow fgtsBill(MapRow r) {
    contributor(r, "", "0115", "1", kCompany, "");
    r.set("CODIGO_BARRA_BOLETO", T("85800000001234500001234567890123456789012345"))
        .set("RAZAO_SOCIAL_FAVORECIDO", T("Caixa Econômica Federal"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20))
        .set("PAGAMENTO_FGTS", N(1))
        .set("ID_FGTS", T("1234567890123456"))
        .set("NUMERO_LACRE_CONECT_SOCIAL", T("123456789"))
        .set("DIGITO_LACRE_CONECT_SOCIAL", T("12"));
    return r;
}

inline MapRow darf(MapRow r) {
    contributor(r, "Indústria Zorva", "5952", "2", kCompany, "30112026");
    r.set("NUMERO_REFERENCIA_TRIBUTO", T("123"))
        .set("MULTA", N(2.00))
        .set("VALOR_MORA", N(1.00))
        .set("VALOR_OUTRAS_ENTIDADES", N(0.50))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    return r;
}

inline MapRow darfSimples(MapRow r) {
    contributor(r, "Indústria Zorva", "6106", "2", kCompany, "30112026");
    return r.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00));
}

inline MapRow gare(MapRow r) {
    contributor(r, "Indústria Zorva", "0462", "1", kCompany, "122026");
    r.set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("VALOR_MORA", N(2.00))
        .set("MULTA", N(8.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    return r;
}

inline std::vector<MapRow> items() {
    const char* const company = kCompany;
    std::vector<MapRow> v;

    MapRow credit = row(1, "D", "01", 1500.50);
    payeeAccount(credit, "001", "1111", "2", "33333", "4");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("CODIGO_COMPENSACAO", T("018")).set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    MapRow transfer = row(2, "T", "01", 250.00);
    payeeAccount(transfer, "237", "0500", "", "12345", "6");
    payee(transfer, "Zorva Filial Centro", "12.345.678/0002-76");
    transfer.set("CODIGO_COMPENSACAO", T("018"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(transfer, "Rua Sete, 7", "Sé", "São Paulo", "01001000", "SP"));

    v.push_back(fgtsBill(row(3, "D", "11", 123.45)));
    v.push_back(darf(row(4, "D", "16", 100.00)));

    MapRow gps = row(5, "D", "17", 300.00);
    contributor(gps, "Indústria Zorva", "2100", "1", company, "122026");
    v.push_back(gps.set("VALOR_OUTRAS_ENTIDADES", N(30.00)));

    v.push_back(darfSimples(row(6, "D", "18", 150.00)));

    MapRow darj = row(7, "D", "21", 80.00);
    contributor(darj, "Indústria Zorva", "0617", "2", company, "122026");
    darj.set("INSCRICAO_ESTADUAL_TRIBUTO", T("12.345.67-8"))
        .set("NUMERO_TITULO", T("NF-2026/001"))
        .set("VALOR_MORA", N(1.20))
        .set("MULTA", N(1.60))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(darj);

    v.push_back(gare(row(8, "D", "22", 400.00)));

    MapRow title = row(9, "D", "31", 180.00);
    titleBarCode(title, "1", "1045", 198.00, "1111090012345678901333330");
    payee(title, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    drawer(title, "J", "33.444.555/0001-66", "Estrela Holding SA");
    title.set("FINALIDADE_DOC", T("98"))
        .set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("CODIGO_INDICE", T("02"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("TIPO_DESCONTO", T("P"))
        .set("DESCONTO", N(10));
    v.push_back(title);
    return v;
}

// The file of the demo batch written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> goldenLines() {
    const std::string company = std::string("2") + "12345678000195" + "1234567890126" + sp(7) +
                                "01234" + "5" + "000000098765" + "7" + " " +
                                "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
    auto lotHeader = [&](const char* lot, const char* fin, const char* modality) {
        return std::string("001") + lot + "1" + "C" + fin + modality + "020" + sp(1) + company +
               sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + sp(5) + sp(15) + "SAO PAULO" + sp(11) +
               "01310" + "100" + "SP" + sp(18);
    };
    auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("001") + lot + "3" + seq + segment;
    };
    auto trailer = [](const char* lot, const char* count, const char* amount18,
                      const char* notice) {
        return std::string("001") + lot + "5" + sp(9) + count + amount18 + zeros(18) + notice +
               sp(165) + sp(10);
    };
    auto key = [](int n) { return std::to_string(1100 + n) + sp(16); };
    // N positions 1-110 of item n: its key, the contributor and the payment.
    auto taxStart = [&](const char* lot, int n, const char* amount15) {
        return start(lot, "00001", "N") + "0" + "00" + key(n) + sp(20) + "INDUSTRIA ZORVA" +
               sp(15) + "18122026" + amount15;
    };
    const std::string contributor = std::string("12345678000195");

    return {
        // file header
        std::string("001") + "0000" + "0" + sp(9) + company + "BANCO DO BRASIL" + sp(15) + sp(10) +
            "1" + "15122026" + "083005" + "000044" + "030" + "00000" + sp(20) + sp(20) + sp(11) +
            sp(3) + "000" + sp(2) + sp(10),

        // lot 1, modality 01: a credit at bank 001, then a transfer through the clearing house
        lotHeader("0001", "01", "01"),
        start("0001", "00001", "A") + "0" + "00" + "000" + "001" + "01111" + "2" + "000000033333" +
            "4" + " " + "FORNECEDORA ACME LTDA" + sp(9) + key(1) + "18122026" + "BRL" + zeros(15) +
            "000000000150050" + sp(20) + zeros(8) + zeros(15) + sp(40) + sp(12) + "0" + sp(10),
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" +
            "18122026" + "000000000150050" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            sp(15) + sp(15),
        start("0001", "00003", "A") + "0" + "00" + "700" + "237" + "00500" + " " + "000000012345" +
            "6" + " " + "ZORVA FILIAL CENTRO" + sp(11) + key(2) + "18122026" + "BRL" + zeros(15) +
            "000000000025000" + sp(20) + zeros(8) + zeros(15) + sp(40) + sp(12) + "0" + sp(10),
        start("0001", "00004", "B") + sp(3) + "2" + "12345678000276" + "RUA SETE, 7" + sp(19) +
            sp(5) + sp(15) + "SE" + sp(13) + "SAO PAULO" + sp(11) + "01001" + "000" + "SP" +
            "18122026" + "000000000025000" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            sp(15) + sp(15),
        trailer("0001", "000006", "000000000000175050", "      "),

        // lot 2, modality 11: an FGTS bill and its complement
        lotHeader("0002", "01", "11"),
        start("0002", "00001", "O") + "0" + "00" + "85800000001234500001234567890123456789012345" +
            "CAIXA ECONOMICA FEDERAL" + sp(7) + "20122026" + "18122026" + "000000000012345" +
            key(3) + sp(20) + sp(68) + sp(10),
        start("0002", "00002", "W") + "1" + "1" + sp(80) + sp(80) + "01" + "0115" + sp(2) + "1" +
            sp(1) + contributor + "1234567890123456" + "123456789" + "12" + sp(1) + sp(2) + sp(10),
        trailer("0002", "000004", "000000000000012345", "      "),

        // lot 3, modality 16: DARF with fine, interest and other entities: of the 100.00 paid,
        // 96.50 of principal, 2.00 of fine and 1.50 of interest with other entities
        lotHeader("0003", "01", "16"),
        taxStart("0003", 4, "000000000010000") + "005952" + "02" + contributor + "16" + "30112026" +
            "00000000000000123" + "000000000009650" + "000000000000200" + "000000000000150" +
            "18122026" + sp(18) + sp(10),
        trailer("0003", "000003", "000000000000010000", "      "),

        // lot 4, modality 17: GPS with other entities: 270.00 of INSS and 30.00 of other entities
        lotHeader("0004", "01", "17"),
        taxStart("0004", 5, "000000000030000") + "002100" + "01" + contributor + "17" + "122026" +
            "000000000027000" + "000000000003000" + zeros(15) + sp(45) + sp(10),
        trailer("0004", "000003", "000000000000030000", "      "),

        // lot 5, modality 18: DARF Simples, 150.00 of a revenue of 10,000.00
        lotHeader("0005", "01", "18"),
        taxStart("0005", 6, "000000000015000") + "006106" + "02" + contributor + "18" + "30112026" +
            "000000001000000" + "0000150" + "000000000015000" + zeros(15) + zeros(15) + sp(21) +
            sp(10),
        trailer("0005", "000003", "000000000000015000", "      "),

        // lot 6, modality 21: DARJ: 77.20 of principal, 1.20 of interest and 1.60 of fine
        lotHeader("0006", "01", "21"),
        taxStart("0006", 7, "000000000008000") + "000617" + "02" + contributor + "12345678" +
            "0000000002026001" + "000000000007720" + zeros(15) + "000000000000120" +
            "000000000000160" + "18122026" + "122026" + sp(10),
        trailer("0006", "000003", "000000000000008000", "      "),

        // lot 7, modality 22: GARE-SP ICMS: 390.00 of revenue, 2.00 of interest and 8.00 of fine
        lotHeader("0007", "01", "22"),
        taxStart("0007", 8, "000000000040000") + "000462" + "01" + contributor + "22" + "18122026" +
            "110042490114" + zeros(13) + "122026" + zeros(13) + "000000000039000" +
            "00000000000200" + "00000000000800" + sp(1) + sp(10),
        trailer("0007", "000003", "000000000000040000", "      "),

        // lot 8, modality 31: a title of 198.00 paid with 10 % off
        lotHeader("0008", "98", "31"),
        start("0008", "00001", "J") + "0" + "00" + "237" + "9" + "1" + "1045" + "0000019800" +
            "1111090012345678901333330" + "PAPELARIA ESTRELA LTDA" + sp(8) + "18122026" +
            "000000000019800" + "000000000001800" + zeros(15) + "18122026" + "000000000018000" +
            zeros(15) + key(9) + "12345678901" + sp(9) + "02" + sp(6) + sp(10),
        start("0008", "00002", "J") + sp(1) + "00" + "52" + "2" + "012345678000195" +
            "INDUSTRIA ZORVA DE PECAS LTDA" + sp(11) + "2" + "098765432000110" +
            "PAPELARIA ESTRELA LTDA" + sp(18) + "2" + "033444555000166" + "ESTRELA HOLDING SA" +
            sp(22) + sp(53),
        trailer("0008", "000004", "000000000000018000", "000000"),

        // file trailer: 8 lots, 31 records
        std::string("001") + "9999" + "9" + sp(9) + "000008" + "000031" + "000000" + sp(205),
    };
}

}  // namespace zv::remessa::testing::brasil
