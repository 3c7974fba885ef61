/*
 * Builds the input rows of three demo batches and, beside them, the lines their files must hold.
 * For each bank a row function starts from blankRow, adds the demo supplier or the batch totals,
 * and the items function then sets what makes each payment different. The golden functions don't
 * read those rows: they put the expected text together by hand, so a change to an item has to be
 * repeated there, in the batch totals carried by every row and in the file trailer.
 */
#pragma once
// The demo batches of the files without lots, as the host's queries give them: Bradesco PAGFOR
// 500 with every modality it pays (01, 02, 03, 05, 07, 08, 30, 31 at Bradesco and elsewhere),
// Safra 400 with every detail shape (credit, cheque, bill) and Citibank 600 with a payee at
// Citibank and one elsewhere. db/seeds/demo_remittance_pagfor.sql, demo_remittance_safra.sql and
// demo_remittance_citibank.sql hold the same batches for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::record {

// Every column the three writers read beyond blankItem(), empty or zero.
inline MapRow blankRow() {
    // Starting from a full row lets an item set only the columns it is about. A column that a
    // writer begins to read has to be added here or in blankItem.
    MapRow r = blankItem();
    for (const char* c :
         {"TIPO_PESSOA", "CPF_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "CPF_FAVORECIDO",
          "TIPO_CONTA", "CODIGO_RASTREAMENTO", "MOEDA", "RECONHECIMENTO_DIVIDA",
          "CODIGO_MOTIVO_ALEGACAO", "INSTRUCAO", "DATA_VENCIMENTO", "DATA_EMISSAO",
          "HORA_CONSULTA_SALDO", "ORIGEM", "INDICATIVO_FORMA_PAGAMENTO", "CODIGO_FILIAL",
          "CODIGO_COMPENSACAO", "CODIGO_ISPB", "LINHA_DIGITAVEL_BOLETO"})
        r.set(c, T(""));
    // Dates start as a CellValue without content rather than as empty text, and the counts and
    // amounts below as the number zero, so each column is empty in its own way.
    for (const char* c : {"DATA_DESCONTO", "DATA_PAGAMENTO_SEM_FORMATO"}) r.set(c, CellValue());
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA"}) r.set(c, N(0));
    return r;
}

// Changes the row in place and returns the same row, so calls can be chained. It fills the
// supplier's columns alone; an item paid to somebody else also calls payee. CNPJ and CPF have a
// column each, and kind, J or F, tells which sort of person the supplier is.
inline MapRow& supplier(MapRow& r, const char* kind, const char* cgc, const char* cpf,
                        const char* name, const char* street, const char* cep) {
    return r.set("TIPO_PESSOA", T(kind))
        .set("CGC_FORNECEDOR", T(cgc))
        .set("CPF_FORNECEDOR", T(cpf))
        .set("RAZAO_SOCIAL_FORNECEDOR", T(name))
        .set("ENDERECO_FORNECEDOR", T(street))
        .set("CEP_FORNECEDOR", T(cep));
}

// --- Bradesco PAGFOR 500 ------------------------------------------------------------------

inline MapRow pagforBatch() {
    return demoBatchRow(2370, 45, 237, "CNAB 500", 237)
        .set("DATA_PAGAMENTO_ARQUIVO", T("20261218"));
}

// The company's identification 123456 is written in the file header zero-filled to 8 digits, as
// 00123456.
inline MapRow pagforAccount(const std::string& dir) {
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(237))
        .set("IDENTIFICACAO_EMPRESA", T("123456"))
        .set("CONTA_COMPLEMENTAR", T("98765"));
}

// Item 2100 + n of the PAGFOR demo batch, from the demo supplier.
inline MapRow pagforRow(int n, const char* tipo, const char* modality, double amount) {
    // Only a row of tipo D has a title number, 21000 + n; a T row gets 0. The tipo and the item
    // number together make the control text of the line, such as D2101 or T2104.
    MapRow r =
        demoItem(blankRow(), tipo, tipo[0] == 'D' ? 21000 + n : 0, 2100 + n, 2100 + n, modality);
    supplier(r, "J", "11.222.333/0001-81", "", "Fornecedora Ácme Ltda", "Av. Brasil, 500",
             "13010-000");
    // VALOR_TOTAL and QTD_PAGAMENTOS describe the whole batch and are repeated on every row. The
    // nine amounts add up to 9,455.50, so a new item or a changed amount means changing both here
    // and the trailer line.
    r.set("VALOR_BRUTO", N(amount))
        .set("VALOR_TOTAL", N(9455.50))
        .set("QTD_PAGAMENTOS", N(9))
        .set("DATA_VENCIMENTO", T("20261218"))
        .set("DATA_EMISSAO", T("20261201"))
        .set("NUMERO_TITULO", T("NF " + std::to_string(2100 + n)));
    return r;
}

inline std::vector<MapRow> pagforItems() {
    std::vector<MapRow> v;

    // The document amount is worked back from what is paid: 1,500.00 plus the rebate of 100.00
    // less the expenses of 20.00 gives 1,580.00. The rebate fills the discount field, while the
    // expenses stay out of the surcharge field. NUMERO_TITULO is written twice: whole, and as the
    // number 0012345678, without its last part.
    MapRow credit = pagforRow(1, "D", "01", 1500.00);
    payeeAccount(credit, "237", "1111", "2", "33333", "4");
    credit.set("TIPO_CONTA", T("1"))
        .set("TIPO_DOCUMENTO", T("01"))
        .set("NUMERO_TITULO", T("12-34/5678-9"))
        .set("ABATIMENTO", N(100.00))
        .set("DESPESAS", N(20.00))
        .set("ORIGEM", T("L"));
    v.push_back(credit);

    // A person, so the line starts its payee with 1 and the CPF. The 15 digits are the nine of the
    // CPF, four zeros and the two check digits. A cheque has an agency but no account: the account
    // is zero-filled, and the bank is written as 237 though the item sets none.
    MapRow cheque = pagforRow(2, "D", "02", 300.00);
    supplier(cheque, "F", "123.456.789-09", "123456789000009", "José da Silva", "Rua Um, 10",
             "01001-000");
    v.push_back(cheque.set("CODIGO_AGENCIA_FORNECEDOR", T("2222"))
                    .set("DIGITO_AGENCIA_FORNECEDOR", T("3"))
                    .set("INSTRUCAO", T("Pagar no caixa")));

    // The payee differs from the supplier, so the line takes the payee's name and CNPJ and leaves
    // the supplier's street blank and CEP zero. Fine 5.00 and interest 1.50 make the surcharge
    // 6.50, and the document amount is 250.00 less 6.50, that is 243.50.
    MapRow doc = pagforRow(3, "D", "03", 250.00);
    payeeAccount(doc, "341", "4444", "", "55555", "6");
    payee(doc, "Transportes Ômega SA", "98.765.432/0001-10");
    v.push_back(doc.set("TIPO_CONTA_TITULO_PAGAR", T("01"))
                    .set("CAMPO_LIVRE", T("c"))
                    .set("DIAS_ATRASO", N(2))
                    .set("MULTA", N(5.00))
                    .set("VALOR_MORA", N(1.50)));

    // A transfer has no title behind it: the document amount and document number are zeros and the
    // text number is blank, while the payment field still carries 1,000.00. The CEP comes without
    // its hyphen here, and both shapes must give the same 8 digits.
    MapRow transfer = pagforRow(4, "T", "05", 1000.00);
    supplier(transfer, "J", "12.345.678/0002-76", "", "Zorva Filial Centro", "Rua Sete, 7",
             "01001000");
    payeeAccount(transfer, "237", "1234", "5", "98765", "7");
    v.push_back(transfer.set("TIPO_CONTA", T("2")).set("NUMERO_TITULO", T("")));

    // Without discount or charges the document amount equals the payment, 5,000.00. FINALIDADE_DOC
    // and TIPO_CONTA_TITULO_PAGAR end the used part of the information field, as 05 and 01.
    MapRow ted = pagforRow(5, "D", "07", 5000.00);
    payeeAccount(ted, "033", "0101", "", "777", "8");
    v.push_back(ted.set("FINALIDADE_DOC", T("05")).set("TIPO_CONTA_TITULO_PAGAR", T("01")));

    // No TIPO_DESCONTO is set, so DESCONTO is an amount: 720.00 paid plus 20.00 gives a document
    // of 740.00. The account digit X shows that this field takes letters.
    MapRow ted2 = pagforRow(6, "D", "08", 720.00);
    payeeAccount(ted2, "104", "0202", "", "888", "X");
    v.push_back(ted2.set("FINALIDADE_DOC", T("10"))
                    .set("TIPO_CONTA_TITULO_PAGAR", T("02"))
                    .set("DESCONTO", N(20.00))
                    .set("DATA_DESCONTO1", D(2026, 12, 18))
                    .set("DATA_DESCONTO", T("20261218")));

    // The tracking code takes the place of D2107 as the control text. This is also the one item
    // with a balance hour, 0830, which comes with a 5 in the balance field where the other items
    // have 0.
    MapRow other = pagforRow(7, "D", "30", 410.00);
    v.push_back(other.set("CODIGO_BANCO_FORNECEDOR", T("341"))
                    .set("CODIGO_RASTREAMENTO", T("RAST0001"))
                    .set("HORA_CONSULTA_SALDO", T("0830"))
                    .set("CAMPO_LIVRE", T("1090012345678901333330001"))
                    .set("DIGITO_CODIGO_BARRA", T("3"))
                    .set("MOEDA", T("9")));

    // With TIPO_DESCONTO P, DESCONTO is a percentage of VALOR_BRUTO: 10% of 180.00 is 18.00, and
    // 180.00 plus 18.00 is the 198.00 held by the bar code. A title at Bradesco keeps its agency
    // and account in the line, with CARTEIRA and NOSSO_NUMERO zero-filled to 3 and 12 digits.
    MapRow own = pagforRow(8, "D", "31", 180.00);
    payeeAccount(own, "237", "1111", "2", "33333", "4");
    titleBarCode(own, "8", "1666", 198.00, "1111090012345678901333330");
    v.push_back(own.set("CARTEIRA", T("09"))
                    .set("NOSSO_NUMERO", T("12345678901"))
                    .set("CODIGO_INDICE", T("0"))
                    .set("TIPO_DESCONTO", T("P"))
                    .set("DESCONTO", N(10))
                    .set("DATA_DESCONTO1", D(2026, 12, 18)));

    // The same modality at another bank: the agency and account set here are left out of the line,
    // which has zeros and blanks in their place. The bar code has no amount, so the document
    // amount stays zero and only the payment field carries 95.50.
    MapRow bill = pagforRow(9, "D", "31", 95.50);
    payeeAccount(bill, "341", "0303", "", "999", "1");
    titleBarCode(bill, "9", "1670", 0, "3419100012345678901234560");
    v.push_back(bill.set("CODIGO_INDICE", T("1")).set("DESPESAS", N(3.00)));
    return v;
}

// The PAGFOR demo file written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> pagforGoldenLines() {
    // The text must not be longer than n: the subtraction is unsigned and would wrap to a huge
    // length instead of cutting the text.
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    // Positions 2 to 95 of a line paid to the demo supplier: kind 1, CNPJ 15, name 30, street 40
    // and CEP 8, together 94 characters. Accents and lower case are gone, as the file has neither.
    const std::string acme = std::string("2") + "011222333000181" +
                             pad("FORNECEDORA ACME LTDA", 30) + pad("AV. BRASIL, 500", 40) +
                             "13010000";
    // Positions 96-165 (bank to the blanks after our-number), 166-189 dates, 190-194, amounts
    // 195-249, 250-261, then modality to the end.
    struct Detail {
        // The details below are filled by position, so these members must keep their order. They
        // are all strings, and a swapped pair would compile and only show as a wrong line.
        std::string payee, bank, agency, agencyDigit, account, accountDigit, control, carteira,
            nossoNumero, discountDate, factor, document, payment, discount, surcharge, docType,
            docNumber, modality, balance, information, number, origin, accountType, sequence;
        // Last and with a default, so that a detail may leave it out.
        std::string balanceHour = std::string(4, ' ');  // 292-295
    };
    // Only control and number are padded here. Every other member must arrive at its full width,
    // as a short one would shift all that follows and the line would no longer have 500
    // characters.
    auto detail = [&](const Detail& d) {
        return "1" + d.payee + d.bank + d.agency + d.agencyDigit + d.account + d.accountDigit +
               pad(d.control, 16) + d.carteira + d.nossoNumero + sp(15) + "20261218" + "20261201" +
               d.discountDate + "0" + d.factor + d.document + d.payment + d.discount + d.surcharge +
               d.docType + d.docNumber + sp(2) + d.modality + "20261218" + sp(3) + "01" + sp(10) +
               d.balance + "00" + d.balanceHour + sp(78) + d.information + "00" +
               pad(d.number, 35) + sp(22) + d.origin + sp(1) + d.accountType + "0098765" + sp(8) +
               d.sequence;
    };
    const std::string z15 = zeros(15);
    // The last six digits number the records from the header on: header 000001, items 000002 to
    // 000010, trailer 000011. The trailer also gives that count of 11 and the sum of the payment
    // fields, 9,455.50, in cents.
    return {
        std::string("0") + "00123456" + "2" + "012345678000195" +
            pad("INDUSTRIA ZORVA DE PECAS LTDA", 40) + "20" + "1" + "00045" + "00000" + "20261215" +
            "083005" + sp(13) + "0" + sp(388) + "000001",
        detail({acme,
                "237",
                "01111",
                "2",
                "0000000033333",
                "4 ",
                "D2101",
                "000",
                zeros(12),
                "20261218",
                "0000",
                "0000158000",
                "000000000150000",
                "000000000010000",
                z15,
                "01",
                "0012345678",
                "01",
                "0",
                sp(40),
                "12-34/5678-9",
                "00298",
                "1",
                "000002"}),
        detail({std::string("1") + "123456789000009" + pad("JOSE DA SILVA", 30) +
                    pad("RUA UM, 10", 40) + "01001000",
                "237",
                "02222",
                "3",
                zeros(13),
                sp(2),
                "D2102",
                "000",
                zeros(12),
                "00000000",
                "0000",
                "0000030000",
                "000000000030000",
                z15,
                z15,
                "04",
                zeros(10),
                "02",
                "0",
                pad("PAGAR NO CAIXA", 40),
                "NF 2102",
                "00000",
                "0",
                "000003"}),
        detail({std::string("2") + "098765432000110" + pad("TRANSPORTES OMEGA SA", 30) + sp(40) +
                    "00000000",
                "341",
                "04444",
                " ",
                "0000000055555",
                "6 ",
                "D2103",
                "000",
                zeros(12),
                "00000000",
                "0000",
                "0000024350",
                "000000000025000",
                z15,
                "000000000000650",
                "04",
                zeros(10),
                "03",
                "0",
                "C" + std::string("000000") + "01" + "01" + sp(29),
                "NF 2103",
                "00000",
                "0",
                "000004"}),
        detail({std::string("2") + "012345678000276" + pad("ZORVA FILIAL CENTRO", 30) +
                    pad("RUA SETE, 7", 40) + "01001000",
                "237",
                "01234",
                "5",
                "0000000098765",
                "7 ",
                "T2104",
                "000",
                zeros(12),
                "00000000",
                "0000",
                zeros(10),
                "000000000100000",
                z15,
                z15,
                "01",
                zeros(10),
                "05",
                "0",
                sp(40),
                "",
                "00000",
                "2",
                "000005"}),
        detail({acme,
                "033",
                "00101",
                " ",
                "0000000000777",
                "8 ",
                "D2105",
                "000",
                zeros(12),
                "00000000",
                "0000",
                "0000500000",
                "000000000500000",
                z15,
                z15,
                "04",
                zeros(10),
                "07",
                "0",
                " " + std::string("000000") + "05" + "01" + sp(29),
                "NF 2105",
                "00000",
                "0",
                "000006"}),
        detail({acme,
                "104",
                "00202",
                " ",
                "0000000000888",
                "X ",
                "D2106",
                "000",
                zeros(12),
                "20261218",
                "0000",
                "0000074000",
                "000000000072000",
                "000000000002000",
                z15,
                "04",
                zeros(10),
                "08",
                "0",
                " " + std::string("000000") + "10" + "02" + sp(29),
                "NF 2106",
                "00000",
                "0",
                "000007"}),
        detail({acme,
                "341",
                "00000",
                " ",
                zeros(13),
                sp(2),
                "RAST0001",
                "000",
                zeros(12),
                "00000000",
                "0000",
                "0000041000",
                "000000000041000",
                z15,
                z15,
                "04",
                zeros(10),
                "30",
                "5",
                "1090012345678901333330001" + std::string("3") + "9" + sp(2) + sp(4) + sp(7),
                "NF 2107",
                "00000",
                "0",
                "000008",
                "0830"}),
        detail({acme,
                "237",
                "01111",
                "2",
                "0000000033333",
                "4 ",
                "D2108",
                "009",
                "012345678901",
                "20261218",
                "1666",
                "0000019800",
                "000000000018000",
                "000000000001800",
                z15,
                "04",
                zeros(10),
                "31",
                "0",
                "1111090012345678901333330" + std::string("8") + "0" + sp(13),
                "NF 2108",
                "00000",
                "0",
                "000009"}),
        detail({acme,
                "341",
                "00000",
                " ",
                zeros(13),
                sp(2),
                "D2109",
                "000",
                zeros(12),
                "00000000",
                "1670",
                zeros(10),
                "000000000009550",
                z15,
                z15,
                "04",
                zeros(10),
                "31",
                "0",
                "3419100012345678901234560" + std::string("9") + "1" + sp(13),
                "NF 2109",
                "00000",
                "0",
                "000010"}),
        std::string("9") + "000011" + "00000000000945550" + sp(470) + "000011",
    };
}

// The second PAGFOR writer's file: the DOC of item 2103 names the supplier, not its payee.
inline std::vector<std::string> pagforV2GoldenLines() {
    std::vector<std::string> lines = pagforGoldenLines();
    lines[3].replace(1, 94,
                     std::string("2") + "011222333000181" + "FORNECEDORA ACME LTDA" + sp(9) +
                         "AV. BRASIL, 500" + sp(25) + "13010000");
    return lines;
}

// --- Safra 400 --------------------------------------------------------------------------------

inline MapRow safraBatch() {
    return demoBatchRow(4220, 46, 422, "CNAB 400", 422);
}

// The file header holds these two as 00654321 and as BANCO SAFRA blank-filled to 15.
inline MapRow safraAccount(const std::string& dir) {
    return demoAccount(dir)
        .set("CODIGO_BANCO", N(422))
        .set("BANCO", T("Banco Safra"))
        .set("IDENTIFICACAO_EMPRESA", T("654321"));
}

// Item 3100 + n of the Safra demo batch; CPF_FORNECEDOR as the host shapes it.
inline MapRow safraRow(int n, const char* tipo, const char* modality, double amount) {
    MapRow r =
        demoItem(blankRow(), tipo, tipo[0] == 'D' ? 31000 + n : 0, 3100 + n, 3100 + n, modality);
    // The 15 digits of CPF_FORNECEDOR are a CNPJ with one more zero before its two check digits:
    // 11222333 0001 0 81. The line holds the usual 14, 11222333000181.
    supplier(r, "J", "11.222.333/0001-81", "112223330001081", "Fornecedora Ácme Ltda", "", "");
    // The sum and count of the five items, 2,030.50 in all; the bill counts with the 185.00 paid,
    // not with its document amount of 200.00.
    r.set("VALOR_BRUTO", N(amount))
        .set("VALOR_TOTAL", N(2030.50))
        .set("QTD_PAGAMENTOS", N(5))
        .set("TIPO_DOCUMENTO", T("NF"))
        .set("NUMERO_TITULO", T("NF " + std::to_string(3100 + n)))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_PAGAMENTO_SEM_FORMATO", D(2026, 12, 18));
    return r;
}

inline std::vector<MapRow> safraItems() {
    std::vector<MapRow> v;

    // The line has the agency as 0000123 and the account as 0000456789, neither with its check
    // digit joined on. The expenses of 10.00 change no amount: both the document and the payment
    // are 1,200.00.
    MapRow ted = safraRow(1, "D", "TED", 1200.00);
    payeeAccount(ted, "341", "0123", "4", "456789", "0");
    v.push_back(ted.set("NUMERO_TITULO", T("12-34/5678-9"))
                    .set("INDICATIVO_FORMA_PAGAMENTO", T("03"))
                    .set("CODIGO_ISPB", T("60701190"))
                    .set("DESPESAS", N(10.00)));

    // The CPF is written in 14 positions as 00012345678909, without the four zeros inside the
    // host's shape. No bank, agency or account is set, and the line has zeros for all three.
    MapRow cheque = safraRow(2, "D", "CHQ", 300.00);
    supplier(cheque, "F", "123.456.789-09", "123456789000009", "José da Silva", "", "");
    v.push_back(cheque.set("TIPO_DOCUMENTO", T("RC")));

    // The one item whose document and paid amounts differ: 200.00 less the rebate of 20.00 plus
    // fine 4.00 and interest 1.00 gives 185.00. Each part has its own field in the line. Of the 20
    // digits of NOSSO_NUMERO the last 16 are written.
    MapRow bill = safraRow(3, "D", "COB", 185.00);
    payee(bill, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    v.push_back(bill.set("CPF_FAVORECIDO", T("987654320001010"))
                    .set("CODIGO_BANCO_FORNECEDOR", T("237"))
                    .set("NOSSO_NUMERO", T("00000000000000012345"))
                    .set("CODIGO_BARRA_BOLETO", T("23797166600000185001111090012345678901333330"))
                    .set("VALOR_DOCUMENTO", N(200.00))
                    .set("ABATIMENTO", N(20.00))
                    .set("DIAS_ATRASO", N(1))
                    .set("MULTA", N(4.00))
                    .set("VALOR_MORA", N(1.00)));

    // Paid by bar code alone, with no payee account. The expenses of 3.00 are not a surcharge, so
    // that field stays zero and 95.50 is both the document and the paid amount.
    MapRow bar = safraRow(4, "D", "CAB", 95.50);
    v.push_back(bar.set("CODIGO_BANCO_FORNECEDOR", T("104"))
                    .set("CODIGO_BARRA_BOLETO", T("10491167000000095501234567890123456789012345"))
                    .set("DESPESAS", N(3.00)));

    // Without a title, the title number is written as ten zeros, and the document type and number
    // as blanks. Bank, agency and account are filled as for the TED of item 3101.
    MapRow transfer = safraRow(5, "T", "DOC", 250.00);
    supplier(transfer, "J", "12.345.678/0002-76", "123456780002076", "Zorva Filial Centro", "", "");
    payeeAccount(transfer, "237", "0500", "", "12345", "6");
    v.push_back(transfer.set("CODIGO_ISPB", T("60746948"))
                    .set("TIPO_DOCUMENTO", T(""))
                    .set("NUMERO_TITULO", T("")));
    return v;
}

// The Safra demo file written on 15/12/2026 (no line ends).
inline std::vector<std::string> safraGoldenLines() {
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    // Positions 1-142.
    auto common = [&](const std::string& tipo, const char* item, const std::string& person,
                      const std::string& docType, const std::string& docNumber,
                      const std::string& payeeKind, const std::string& form,
                      const std::string& title, const std::string& amount, const std::string& m) {
        // The amount that ends this part is the document's, 200.00 for the bill; the paid amount
        // comes later in each line, after the payment date.
        return std::string("1") + "02" + "12345678000195" + "00654321" + sp(3) + "0001234" + sp(2) +
               tipo + zeros(20) + item + person + docType + docNumber + "1" + sp(16) + payeeKind +
               "C" + form + title + "181226" + amount + m;
    };
    const std::string tail = "181226";  // DATA_PAGAMENTO_SEM_FORMATO
    // These two must stay equal to CODIGO_BARRA_BOLETO of items 3103 and 3104, as the writer
    // copies the 44 digits unchanged.
    const std::string bill1 = "23797166600000185001111090012345678901333330";
    const std::string bill2 = "10491167000000095501234567890123456789012345";
    // The header carries the day of writing, 151226, and the file number 46 of the batch row. In
    // the trailer both large totals are the sum of VALOR_BRUTO, 2,030.50; between them stand the
    // surcharges, 5.00, and the rebates, 20.00, which here come from the bill alone.
    return {
        std::string("0") + "1" + "REMESSA" + "11" + "PAGTOS FORNECED" + "00654321" + "S" + sp(2) +
            "0001234" + sp(2) + pad("INDUSTRIA ZORVA DE PECAS LTDA", 30) + "422" +
            pad("BANCO SAFRA", 15) + "151226" + sp(287) + "S" + "000046" + "000001",
        common("D", "3101", "11222333000181", "NF ", "12345678  ", "2", "03", "0000031001",
               "0000000120000", "TED") +
            "341" + "0000123" + "000" + "0000456789" + sp(20) + "0001234" + sp(16) + "60701190" +
            sp(31) + zeros(16) + pad("FORNECEDORA ACME LTDA", 30) + sp(54) + zeros(13) + tail +
            "0000000120000" + "R$  " + sp(8) + "4" + sp(2) + "000002",
        common("D", "3102", "00012345678909", "RC ", "NF 3102   ", " ", "00", "0000031002",
               "0000000030000", "CHQ") +
            zeros(23) + sp(20) + zeros(7) + sp(55) + zeros(16) + pad("JOSE DA SILVA", 30) + sp(54) +
            zeros(13) + tail + "0000000030000" + "R$  " + sp(11) + "000003",
        common("D", "3103", "98765432000110", "NF ", "NF 3103   ", " ", "00", "0000031003",
               "0000000020000", "COB") +
            "237" + zeros(20) + sp(20) + "0001234" + "0000000000012345" + sp(39) + "237" +
            "0000000002000" + pad("PAPELARIA ESTRELA LTDA", 30) + sp(10) + bill1 + "0000000000500" +
            tail + "0000000018500" + "R$  " + sp(11) + "000004",
        common("D", "3104", "11222333000181", "NF ", "NF 3104   ", " ", "00", "0000031004",
               "0000000009550", "CAB") +
            "104" + zeros(20) + sp(20) + "0001234" + zeros(16) + sp(39) + "104" + zeros(13) +
            pad("FORNECEDORA ACME LTDA", 30) + sp(10) + bill2 + zeros(13) + tail + "0000000009550" +
            "R$  " + sp(11) + "000005",
        common("T", "3105", "12345678000276", sp(3), sp(10), "2", "00", "0000000000",
               "0000000025000", "DOC") +
            "237" + "0000500" + "000" + "0000012345" + sp(20) + "0001234" + sp(16) + "60746948" +
            sp(31) + zeros(16) + pad("ZORVA FILIAL CENTRO", 30) + sp(54) + zeros(13) + tail +
            "0000000025000" + "R$  " + sp(8) + " " + sp(2) + "000006",
        std::string("9") + sp(123) + "000000000203050" + sp(109) + "000000000000500" + sp(82) +
            "000000000002000" + sp(4) + "000000000203050" + sp(15) + "000007",
    };
}

// --- Citibank 600 ----------------------------------------------------------------------------

inline MapRow citibankBatch() {
    return demoBatchRow(7450, 47, 745, "CNAB 600", 745);
}

inline MapRow citibankAccount(const std::string& dir) {
    return demoAccount(dir).set("CODIGO_BANCO", N(745));
}

inline MapRow citibankRow(int n, const char* tipo, const char* modality, double amount) {
    // The item has two different numbers here, 4100 + n and 7450 + n. The file must show the
    // second, as in 000000000007451 for the first item, so a writer that took the other would be
    // noticed.
    MapRow r =
        demoItem(blankRow(), tipo, tipo[0] == 'D' ? 41000 + n : 0, 4100 + n, 7450 + n, modality);
    r.set("VALOR_BRUTO", N(amount)).set("VALOR_TOTAL", N(1135.00)).set("QTD_PAGAMENTOS", N(4));
    return r;
}

inline std::vector<MapRow> citibankItems() {
    std::vector<MapRow> v;

    // The discount of 10 percent must leave the PAY amount at 200.00. The agency and account are
    // written without their digits, 0123 and 000000000456789.
    MapRow credit = citibankRow(1, "D", "001", 200.00);
    payeeAccount(credit, "341", "0123", "4", "456789", "0");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP");
    v.push_back(credit.set("CODIGO_COMPENSACAO", T("018"))
                    .set("TIPO_DOCUMENTO", T("01"))
                    .set("TIPO_DESCONTO", T("P"))
                    .set("DESCONTO", N(10))
                    .set("DATA_DESCONTO1", D(2026, 12, 18)));

    // The payee is at Citibank, and the bank code must be recognised with its leading zero, 0745.
    // The line then has zeros for bank, agency and account, and gives the account as 0001234567 in
    // a field of its own, followed by the mark 01 and the branch 012. The state comes in lower
    // case and is written as SP.
    MapRow cheque = citibankRow(2, "D", "073", 500.00);
    payeeAccount(cheque, "0745", "0001", "", "1234567", "");
    payee(cheque, "Transportes Ômega SA", "98.765.432/0001-10");
    payeeAddress(cheque, "Rua do Porto, 12", "Centro", "Santos", "11010-100", "sp");
    v.push_back(cheque.set("TIPO_DOCUMENTO", T("01"))
                    .set("CODIGO_FILIAL", T("012"))
                    .set("DIAS_ATRASO", N(3))
                    .set("MULTA", N(6.00))
                    .set("VALOR_MORA", N(2.40)));

    // No TIPO_DOCUMENTO is set, and the line has 00 for it. The clearing code 700 is copied as
    // given.
    MapRow transfer = citibankRow(3, "T", "001", 250.00);
    payeeAccount(transfer, "237", "0500", "", "12345", "6");
    payee(transfer, "Zorva Filial Centro", "12.345.678/0002-76");
    payeeAddress(transfer, "Rua Sete, 7", "Sé", "São Paulo", "01001000", "SP");
    v.push_back(transfer.set("CODIGO_COMPENSACAO", T("700")));

    // The typed line of the bill has 47 digits in a field of 50, so the file puts three zeros
    // before it. With no clearing code set, that field is 000.
    MapRow bill = citibankRow(4, "D", "031", 185.00);
    payeeAccount(bill, "237", "1111", "2", "33333", "4");
    payee(bill, "Papelaria Estrela Ltda", "33.444.555/0001-66");
    payeeAddress(bill, "Rua B, 2", "Centro", "Curitiba", "80010-000", "PR");
    v.push_back(
        bill.set("TIPO_DOCUMENTO", T("03"))
            .set("LINHA_DIGITAVEL_BOLETO", T("12345678971234567890323456789017145678901234567")));
    return v;
}

// The Citibank demo file of a payment on 18/12/2026 (no line ends): every PAY asks for its item's
// VALOR_BRUTO, whatever its discount or charges, and the TRL states their sum.
inline std::vector<std::string> citibankGoldenLines() {
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    auto pay = [&](const char* clearing, const char* item, const char* sequence, const char* cnpj,
                   const char* amount, const char* docType, const char* name, const char* street,
                   const char* city, const char* uf, const char* cep, const std::string& payeeBank,
                   const std::string& citiAccount, const char* atCiti, const char* branch,
                   const std::string& line) {
        // Name, street and city are padded here, while the other arguments must come at full width
        // for the line to reach 600 characters. The two zero runs after the amount and the texts
        // are fixed because no item of the batch fills them.
        return std::string("PAY") + "076" + "0000098765" + "261218" + clearing + item + sequence +
               cnpj + "BRL" + sp(10) + amount + zeros(6) + sp(30) + sp(30) + zeros(6) + docType +
               "01" + pad(name, 80) + pad(street, 30) + pad(city, 15) + uf + cep + zeros(11) +
               payeeBank + sp(1) + "01" + sp(30) + sp(15) + sp(2) + zeros(10) + zeros(20) +
               zeros(15) + citiAccount + atCiti + branch + line + sp(5) + sp(45) + sp(52);
    };
    // Positions 313-338: bank, agency, four blanks, account.
    auto bank = [](const char* b, const char* agency, const std::string& account) {
        // Always 26 characters, provided that the account comes with its 15 digits.
        return std::string(b) + agency + sp(4) + account;
    };
    // The sequence of the first PAY is 2, not 1, and rises by one to 5. The TRL is shorter, 100
    // characters, and gives the count of 4 payments twice, with the total of 1,135.00 after the
    // first.
    return {
        pay("018", "000000000007451", "00000002", "11222333000181", "000000000020000", "01",
            "FORNECEDORA ACME LTDA", "AV. BRASIL, 500", "CAMPINAS", "SP", "13010000",
            bank("341", "0123", "000000000456789"), zeros(10), "00", "000", zeros(50)),
        pay("000", "000000000007452", "00000003", "98765432000110", "000000000050000", "01",
            "TRANSPORTES OMEGA SA", "RUA DO PORTO, 12", "SANTOS", "SP", "11010100",
            bank("000", "0000", zeros(15)), "0001234567", "01", "012", zeros(50)),
        pay("700", "000000000007453", "00000004", "12345678000276", "000000000025000", "00",
            "ZORVA FILIAL CENTRO", "RUA SETE, 7", "SAO PAULO", "SP", "01001000",
            bank("237", "0500", "000000000012345"), zeros(10), "00", "000", zeros(50)),
        pay("000", "000000000007454", "00000005", "33444555000166", "000000000018500", "03",
            "PAPELARIA ESTRELA LTDA", "RUA B, 2", "CURITIBA", "PR", "80010000",
            bank("237", "1111", "000000000033333"), zeros(10), "00", "000",
            "000" + std::string("12345678971234567890323456789017145678901234567")),
        std::string("TRL") + "000000000000004" + "000000000113500" + zeros(15) + "000000000000004" +
            sp(37),
    };
}

}  // namespace zv::remessa::testing::record
