/*
 * Builds the input rows and the expected file lines of two batches, one for each paying bank. A
 * Bank constant feeds batchRow, account and the item lists, where row lays a common base and the
 * list adds what the item's modality needs. The golden functions do not read those rows: they join
 * fixed text through the small record helpers, so a wrong row cannot slip into the expectation. A
 * changed item therefore has to be carried by hand into its golden lines, its lot trailer and the
 * batch total. The lines hold amounts in hundredths and names in capitals without accents.
 */
#pragma once
// The demo batches of the generic CNAB 240 writer, as the host's queries give them, and the lines
// of their files written by hand from the Bradesco layout tables and the generic writer's
// differences. Sicredi (748): a TED with its ISPB, a credit of modality 10, a title, an FGTS bill
// and a DARF Simples. Banrisul (41): a credit, a DARF and a title.
// db/seeds/demo_remittance_cnab240.sql holds the same batches for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::generic {

// payment is also the base from which row derives title and item numbers. The versions and the
// density are text because their leading zeros go into the file: "081" stands at positions 164-166
// of the file header and "01600" right after it.
struct Bank {
    int code;
    int payment;  // SEQUENCIAL_PAGAMENTO
    int number;   // NUMERO_PAGAMENTO
    const char* name;
    const char* fileVersion;
    const char* lotVersion;
    const char* density;
};

// The two versions differ, so a lot header that took the file's 081 in place of the lot's 040
// would not match the golden file.
inline const Bank kSicredi{748, 7480, 46, "Banco Cooperativo Sicredi S.A.", "081", "040", "01600"};
// The lot version is empty, yet the golden lot headers hold 060, 012 and 040: the first is the
// file version, and the other two cannot come from these columns.
inline const Bank kBanrisul{41,    4100, 47,     "Banco do Estado do Rio Grande do Sul",
                            "060", "",   "06250"};

inline MapRow batchRow(const Bank& b) {
    return demoBatchRow(b.payment, b.number, b.code, "CNAB 240", b.code).set("REMESSA_PIX", N(0));
}

// The paying account with its bank row's layout data.
inline MapRow account(const Bank& b, const std::string& dir) {
    // The bank's columns go on top of the shared demo account. A test can turn the payer into
    // another bank by setting CODIGO_BANCO alone; the versions and the density then stay those of
    // `b`.
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(b.code))
        .set("BANCO", T(b.name))
        .set("VERSAO_LEIAUTE_ARQUIVO_PAGFOR", T(b.fileVersion))
        .set("VERSAO_LEIAUTE_LOTE_PAGFOR", T(b.lotVersion))
        .set("DENSIDADE_GRAVACAO_PAGFOR", T(b.density));
}

// Lays the base of item `n`, to which the caller adds the columns of its modality. Three columns
// start as empty text, so a row that does not fill them, such as a title, still has them. `amount`
// is what is paid, after any rebate: 790.00 for the title with a face of 800.00.
inline MapRow row(const Bank& b, int n, const char* tipo, const char* modality, double amount) {
    // A D item gets a title number, 7480 * 10 + 1 = 74801 for the first Sicredi item; a T item,
    // which pays no title, gets 0.
    const int title = tipo[0] == 'D' ? b.payment * 10 + n : 0;
    MapRow r = blankItem();
    for (const char* c : {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "CODIGO_ISPB"})
        r.set(c, T(""));
    // The two item numbers agree for Sicredi (748 * 10 + 1 and 7480 + 1 are both 7481) but not for
    // Banrisul, where they are 411 and 4101. The golden lines show the second one after the tipo,
    // as D4101.
    r = demoItem(r, tipo, title, b.code * 10 + n, b.payment + n, modality);
    return r.set("VALOR_BRUTO", N(amount));
}

// The order matters to the tests, which reach the TED, the own-account credit and the title by
// index 0, 1 and 2. The golden file has its lots by rising modality instead: 10, 11, 18, 31, 41.
inline std::vector<MapRow> sicrediItems() {
    const Bank& b = kSicredi;
    std::vector<MapRow> v;

    MapRow ted = row(b, 1, "D", "41", 1500.50);
    // The account digit has two characters, which the A record splits: "4" at position 42 and "5"
    // at 43. A digit of one character leaves 43 blank.
    payeeAccount(ted, "237", "1111", "2", "33333", "45");
    payee(ted, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    // The fine does not change the amount paid: the A record and the lot trailer keep 1,500.50,
    // and the 2.00 stands in the B record at 196-210.
    ted.set("CODIGO_COMPENSACAO", T("018"))
        .set("COMP_TIPO_SERVICO", T("20"))
        .set("TIPO_CONTA_TITULO_PAGAR", T("02"))
        .set("CODIGO_ISPB", T("60746948"))
        .set("MULTA", N(2.00))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(ted, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    MapRow own = row(b, 2, "T", "10", 250.00);
    payeeAccount(own, "748", "0101", "1", "55555", "6");
    payee(own, "Zorva Filial Sul", "12.345.678/0003-57");
    // COMP_TIPO_SERVICO stays empty for this item, and the golden A record then has 00 at 218-219,
    // where the TED has 20.
    own.set("CODIGO_COMPENSACAO", T("000"))
        .set("CODIGO_ISPB", T("01181521"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(own, "Rua Sete, 7", "Sé", "Porto Alegre", "90010-000", "RS"));

    MapRow title = row(b, 3, "D", "31", 790.00);
    // A title needs just the bank here; the J record has no place for the payee's agency or
    // account.
    payeeAccount(title, "341", "", "", "", "");
    // The digit 7 is the modulus 11 check of the other 43 digits: with weights 2 to 9 from the
    // right the sum is 576, which leaves 4, and 11 - 4 = 7. After a change of bank, factor, amount
    // or free field it must be worked out again.
    titleBarCode(title, "7", "1045", 800.00, "1111090012345678901333330");
    payee(title, "Papelaria Estrela Ltda", "22.333.444/0001-05");
    // "F" becomes type 1 in the J-52 record and "J" becomes 2; either number is padded with zeros
    // to 15 digits, so this CPF reads 000012345678909.
    drawer(title, "F", "123.456.789-09", "José Sacador");
    // The face of 800.00 less this rebate gives the 790.00 of the row. The J record holds the
    // three apart: face at 100-114, rebate at 115-129, amount paid at 153-167.
    title.set("NOSSO_NUMERO", T("12345678901"))
        .set("CODIGO_INDICE", T("09"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20))
        .set("ABATIMENTO", N(10.00));
    v.push_back(title);

    MapRow bill = row(b, 4, "D", "11", 1234.56);
    // The due date and the payment date differ, so a swap of these neighbouring fields of the O
    // record would show. The seal number and its digit are padded to 000012345 and 07 in the W
    // record.
    bill.set("CODIGO_BARRA_BOLETO", T("85870000012345670001000020261218000000000012"))
        .set("RAZAO_SOCIAL_FAVORECIDO", T("Caixa Econômica Federal"))
        .set("DATA_VENCIMENTO_BOLETO", D(2026, 12, 20))
        .set("DATA_PAGAMENTO_BOLETO", D(2026, 12, 18))
        .set("NOSSO_NUMERO", T("FGTS-2026-12"))
        .set("PAGAMENTO_FGTS", N(1))
        .set("NUMERO_LACRE_CONECT_SOCIAL", T("12345"))
        .set("DIGITO_LACRE_CONECT_SOCIAL", T("7"));
    v.push_back(bill);

    MapRow simples = row(b, 5, "D", "18", 150.00);
    contributor(simples, "Indústria Zorva", "6106", "2", "12.345.678/0001-95", "30112026");
    // The N record also needs the rate, which follows from this revenue: 150.00 of 10,000.00 is
    // 1.5 %, written in seven digits with two decimals as 0000150.
    v.push_back(simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000.00)));

    // Every row repeats the total and the count of the whole batch: 1,500.50 + 250.00 + 790.00 +
    // 1,234.56 + 150.00 = 3,925.06. Both must follow a changed, added or removed item.
    for (auto& r : v) r.set("VALOR_TOTAL", N(3925.06)).set("QTD_PAGAMENTOS", N(5));
    return v;
}

inline std::vector<MapRow> banrisulItems() {
    const Bank& b = kBanrisul;
    std::vector<MapRow> v;

    MapRow credit = row(b, 1, "D", "01", 980.00);
    payeeAccount(credit, "041", "0100", "9", "123456", "7");
    payee(credit, "Distribuidora Sul Ltda", "44.555.666/0001-77");
    // The ISPB is filled although the golden B record ends in eight blanks: for this paying bank
    // the writer leaves it out.
    credit.set("CODIGO_COMPENSACAO", T("000"))
        .set("COMP_TIPO_SERVICO", T("01"))
        .set("TIPO_CONTA_TITULO_PAGAR", T("01"))
        .set("CODIGO_ISPB", T("92702067"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    // The district is longer than its 15 characters, so the B record cuts it to "CENTRO HISTORIC".
    v.push_back(payeeAddress(credit, "Rua da Praia, 10", "Centro Histórico", "Porto Alegre",
                             "90020-000", "RS"));

    MapRow title = row(b, 2, "D", "30", 450.00);
    payeeAccount(title, "041", "", "", "", "");
    // The modulus 11 sum is 449 here, which leaves 9, so the check digit is 11 - 9 = 2.
    titleBarCode(title, "2", "1047", 450.00, "0410100123456700000000012");
    payee(title, "Gráfica Pampa Ltda", "55.666.777/0001-88");
    drawer(title, "J", "66.777.888/0001-99", "Pampa Holding SA");
    title.set("CODIGO_INDICE", T("09")).set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 22));
    v.push_back(title);

    MapRow darf = row(b, 3, "D", "16", 500.00);
    contributor(darf, "Indústria Zorva", "5952", "2", "12.345.678/0001-95", "30112026");
    darf.set("NUMERO_REFERENCIA_TRIBUTO", T("REF123"))
        .set("MULTA", N(10.00))
        .set("VALOR_MORA", N(2.50))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(darf);

    // 980.00 + 450.00 + 500.00 = 1,930.00, repeated on every row like the count.
    for (auto& r : v) r.set("VALOR_TOTAL", N(1930.00)).set("QTD_PAGAMENTOS", N(3));
    return v;
}

// Positions 18-102 of the file header (whole convention) and of the lot header (its first 9).
inline std::string company(bool lot) {
    // The convention is padded to 20 characters in both forms (12 + 8 or 9 + 11), so the agency,
    // account and name after it keep their positions and the block stays 85 long.
    return std::string("2") + "12345678000195" +
           (lot ? "123456789" + sp(11) : "123456789012" + sp(8)) + "01234" + "5" + "000000098765" +
           "7" + " " + "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
}

// The file header written on 15/12/2026 at 08:30:05: the bank's name (30), the file number, the
// layout version and the recording density.
inline std::string fileHeader(const char* bank, const char* name, const char* number,
                              const char* version, const char* density) {
    // Nothing here pads `name`, so it must come with exactly 30 characters. Banrisul's longer name
    // is cut right after a space, which is why its argument ends in one.
    return std::string(bank) + "0000" + "0" + sp(9) + company(false) + name + sp(10) + "1" +
           "15122026" + "083005" + number + version + density + sp(20) + sp(20) + sp(29);
}

inline std::string fileTrailer(const char* bank, const char* lots, const char* records) {
    // `records` counts the two file records as well: the Sicredi lots hold 4 + 4 + 3 + 4 + 4 = 19,
    // and header and trailer make 21.
    return std::string(bank) + "9999" + "9" + sp(9) + lots + records + "000000" + sp(205);
}

inline std::string lotHeader(const char* bank, const char* lot, const char* modality,
                             const char* version, bool credit) {
    // `version` lands on positions 14-16. `credit` puts 01 at 223-224 and is true for modalities
    // 01 and 41; the modality 10 lot passes false although it too is made of A and B records.
    return std::string(bank) + lot + "1" + "C" + "01" + modality + version + sp(1) + company(true) +
           sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + sp(5) + sp(15) + "SAO PAULO" + sp(11) +
           "01310" + "100" + "SP" + (credit ? "01" : sp(2)) + sp(16);
}

inline std::string start(const char* bank, const char* lot, const char* seq, const char* segment) {
    // Gives positions 1-14 of a detail record, so what a caller appends begins at 15 and must be
    // 226 characters long.
    return std::string(bank) + lot + "3" + seq + segment;
}

inline std::string lotTrailer(const char* bank, const char* lot, const char* count,
                              const char* amount18) {
    // `count` includes the lot's own header and trailer, so a lot with one A and one B has 000004.
    // `amount18` is the sum paid in hundredths, without rebates or fines.
    return std::string(bank) + lot + "5" + sp(9) + count + amount18 + zeros(18) + "000000" +
           sp(165) + sp(10);
}

inline std::string payer() {
    // The J-52 record takes the CNPJ in 15 digits and the name in 40 characters, against 14 and 30
    // in the headers, so company() cannot serve here.
    return std::string("2") + "012345678000195" + "INDUSTRIA ZORVA DE PECAS LTDA" + sp(11);
}

// The Sicredi file written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> sicrediGolden() {
    const char* k = "748";
    // The lot number rises by one per modality, and the record sequence starts again at 00001 in
    // each lot. The second J line is the J-52, told apart by the "52" at positions 18-19.
    return {
        fileHeader(k, "BANCO COOPERATIVO SICREDI S.A.", "000046", "081", "01600"),

        // lot 1, modality 10: paid to an own account, which only bank 748 writes
        lotHeader(k, "0001", "10", "040", false),
        start(k, "0001", "00001", "A") + "0" + "00" + "000" + "748" + "00101" + "1" +
            "000000055555" + "6" + " " + "ZORVA FILIAL SUL" + sp(14) + "T7482" + sp(15) +
            "18122026" + "BRL" + zeros(15) + "000000000025000" + sp(20) + zeros(8) + zeros(15) +
            sp(40) + "00" + "00001" + sp(2) + sp(3) + "0" + sp(10),
        start(k, "0001", "00002", "B") + sp(3) + "2" + "12345678000357" + "RUA SETE, 7" + sp(19) +
            sp(5) + sp(15) + "SE" + sp(13) + "PORTO ALEGRE" + sp(8) + "90010" + "000" + "RS" +
            "18122026" + "000000000025000" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            sp(15) + "0" + zeros(6) + "01181521",
        lotTrailer(k, "0001", "000004", "000000000000025000"),

        // lot 2, modality 11: FGTS bill with its complement
        lotHeader(k, "0002", "11", "040", false),
        start(k, "0002", "00001", "O") + "0" + "00" +
            "85870000012345670001000020261218000000000012" + "CAIXA ECONOMICA FEDERAL" + sp(7) +
            "20122026" + "18122026" + "000000000123456" + "D7484" + sp(15) + "FGTS-2026-12" +
            sp(8) + sp(68) + sp(10),
        start(k, "0002", "00002", "W") + "1" + "1" + sp(80) + sp(80) + "01" + "000012345" + "07" +
            sp(37) + sp(2) + sp(10) + sp(2),
        lotTrailer(k, "0002", "000004", "000000000000123456"),

        // lot 3, modality 18: DARF Simples, 150.00 of a revenue of 10,000.00
        lotHeader(k, "0003", "18", "040", false),
        start(k, "0003", "00001", "N") + "0" + "00" + "D7485" + sp(15) + sp(20) +
            "INDUSTRIA ZORVA" + sp(15) + "18122026" + "000000000015000" + "6106" + sp(2) + "02" +
            "12345678000195" + "18" + "30112026" + "000000001000000" + "0000150" +
            "000000000015000" + zeros(15) + zeros(15) + sp(21) + sp(10),
        lotTrailer(k, "0003", "000003", "000000000000015000"),

        // lot 4, modality 31: title with a 10.00 rebate; J-52 with movement 01
        lotHeader(k, "0004", "31", "040", false),
        start(k, "0004", "00001", "J") + "0" + "00" + "341" + "9" + "7" + "1045" + "0000080000" +
            "1111090012345678901333330" + "PAPELARIA ESTRELA LTDA" + sp(8) + "20122026" +
            "000000000080000" + "000000000001000" + zeros(15) + "18122026" + "000000000079000" +
            zeros(15) + "D7483" + sp(15) + sp(20) + "09" + sp(6) + sp(10),
        start(k, "0004", "00002", "J") + " " + "01" + "52" + payer() + "2" + "022333444000105" +
            "PAPELARIA ESTRELA LTDA" + sp(18) + "1" + "000012345678909" + "JOSE SACADOR" + sp(28) +
            sp(53),
        lotTrailer(k, "0004", "000004", "000000000000079000"),

        // lot 5, modality 41: TED with the fine and the payee bank's ISPB in B
        lotHeader(k, "0005", "41", "040", true),
        start(k, "0005", "00001", "A") + "0" + "00" + "018" + "237" + "01111" + "2" +
            "000000033333" + "4" + "5" + "FORNECEDORA ACME LTDA" + sp(9) + "D7481" + sp(15) +
            "18122026" + "BRL" + zeros(15) + "000000000150050" + sp(20) + zeros(8) + zeros(15) +
            sp(40) + "20" + "00001" + sp(2) + sp(3) + "0" + sp(10),
        start(k, "0005", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" +
            sp(15) + sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" +
            "SP" + "18122026" + "000000000150050" + zeros(15) + zeros(15) + zeros(15) +
            "000000000000200" + sp(15) + "0" + zeros(6) + "60746948",
        lotTrailer(k, "0005", "000004", "000000000000150050"),

        fileTrailer(k, "000005", "000021"),
    };
}

// The Banrisul file written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> banrisulGolden() {
    const char* k = "041";
    // Compared with the Sicredi file, the J-52 has movement 00 instead of 01 and the B record has
    // no ISPB. The DARF lot comes before the title lot because 16 is below 30, although the item
    // list has them the other way round.
    return {
        fileHeader(k, "BANCO DO ESTADO DO RIO GRANDE ", "000047", "060", "06250"),

        // lot 1, modality 01: the credit lot takes the file layout version
        lotHeader(k, "0001", "01", "060", true),
        start(k, "0001", "00001", "A") + "0" + "00" + "000" + "041" + "00100" + "9" +
            "000000123456" + "7" + " " + "DISTRIBUIDORA SUL LTDA" + sp(8) + "D4101" + sp(15) +
            "18122026" + "BRL" + zeros(15) + "000000000098000" + sp(20) + zeros(8) + zeros(15) +
            sp(40) + "01" + "00001" + sp(2) + sp(3) + "0" + sp(10),
        start(k, "0001", "00002", "B") + sp(3) + "2" + "44555666000177" + "RUA DA PRAIA, 10" +
            sp(14) + sp(5) + sp(15) + "CENTRO HISTORIC" + "PORTO ALEGRE" + sp(8) + "90020" + "000" +
            "RS" + "18122026" + "000000000098000" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            sp(15) + "0" + zeros(6) + sp(8),
        lotTrailer(k, "0001", "000004", "000000000000098000"),

        // lot 2, modality 16: DARF with fine and interest: of the 500.00 paid, 487.50 of
        // principal, 10.00 of fine and 2.50 of interest
        lotHeader(k, "0002", "16", "012", false),
        start(k, "0002", "00001", "N") + "0" + "00" + "D4103" + sp(15) + sp(20) +
            "INDUSTRIA ZORVA" + sp(15) + "18122026" + "000000000050000" + "5952" + sp(2) + "02" +
            "12345678000195" + "16" + "30112026" + "REF123" + sp(11) + "000000000048750" +
            "000000000001000" + "000000000000250" + "18122026" + sp(18) + sp(10),
        lotTrailer(k, "0002", "000003", "000000000000050000"),

        // lot 3, modality 30: title of the paying bank itself
        lotHeader(k, "0003", "30", "040", false),
        start(k, "0003", "00001", "J") + "0" + "00" + "041" + "9" + "2" + "1047" + "0000045000" +
            "0410100123456700000000012" + "GRAFICA PAMPA LTDA" + sp(12) + "22122026" +
            "000000000045000" + zeros(15) + zeros(15) + "18122026" + "000000000045000" + zeros(15) +
            "D4102" + sp(15) + sp(20) + "09" + sp(6) + sp(10),
        start(k, "0003", "00002", "J") + " " + "00" + "52" + payer() + "2" + "055666777000188" +
            "GRAFICA PAMPA LTDA" + sp(22) + "2" + "066777888000199" + "PAMPA HOLDING SA" + sp(24) +
            sp(53),
        lotTrailer(k, "0003", "000004", "000000000000045000"),

        fileTrailer(k, "000003", "000013"),
    };
}

}  // namespace zv::remessa::testing::generic
