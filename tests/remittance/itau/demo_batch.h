/*
 * Builds both sides of a golden-file comparison: items() makes the input rows and goldenLines()
 * the exact records expected from them. Each row starts as blankRow(), gets its keys and amount in
 * row(), and is then filled by the shared helpers for its kind of payment. Nothing links the two
 * sides in code, so a changed amount, name or date has to be carried by hand into the matching
 * record, its lot trailer and, for a new item, the record counts and the totals in blankRow(). The
 * inputs carry accents, punctuation and lower case on purpose of the comparison: the expected
 * records show what becomes of them.
 */
#pragma once
// The Itaú demo batch: one item of every kind the bank's file carries (credit to another bank,
// transfer to an own Itaú account, bill by typed line, INSS, GARE with fees, IPVA with discount,
// title with charges and rebate, PIX by key, PIX by QR code), as the host's queries give them,
// and the lines of its file written by hand from the bank's layout tables.
// db/seeds/demo_remittance_itau.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "../demo_batch.h"
#include "remittance/cell_value.h"

namespace zv::remessa::testing::itau {

// 341 is the bank code that opens every expected line.
inline MapRow batchRow() {
    return demoBatchRow(601, 43, 341, "CNAB 240", 8);
}

// Every column the writer reads, empty or zero.
inline MapRow blankRow() {
    // blankItem() supplies the columns common to the demo batches; the ones added here come on
    // top, text as empty strings and numbers as zero, so a builder below sets only what its kind
    // of payment uses.
    MapRow r = blankItem();
    for (const char* c :
         {"LINHA_DIGITAVEL_BOLETO", "CODIGO_ISPB", "EMAIL_FORNECEDOR", "CODIGO_PARAMETRO_PAG_INSS",
          "RENAVAM", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA", "FONE_FORNECEDOR"})
        r.set(c, T(""));
    for (const char* c : {"DIAS_ATRASO", "MORA_DIARIA", "VALOR_HONORARIO"}) r.set(c, N(0));
    // Not blank like the rest: every item is paid on 18/12/2026, the 18122026 found in the detail
    // records.
    r.set("DATA_PAGAMENTO_SEM_FORMATO", D(2026, 12, 18));
    // Batch totals, repeated on each row. They must follow any change to items(): 1500.50 + 210.00
    // + 300.00 + 400.00 + 500.00 + 1000.00 + 75.25 + 120.00 + 250.00 = 4355.75 over nine items.
    r.set("VALOR_TOTAL", N(4355.75)).set("QTD_PAGAMENTOS", N(9));
    return r;
}

// All keys derive from n, so rows stay distinct as long as each n is used once. Item 1 of type "D"
// gets title 9101, 401 and 6001; the "T" transfer, item 9, has title 0 with 409 and 6009. The last
// of these is the key that goldenLines() expects in the record.
inline MapRow row(int n, const char* tipo, const char* modality, double amount) {
    const int title = tipo[0] == 'D' ? 9100 + n : 0;
    MapRow r = demoItem(blankRow(), tipo, title, 400 + n, 6000 + n, modality);
    r.set("VALOR_BRUTO", N(amount));
    return r;
}

// Changes the caller's row and returns it, so further set() calls can be chained. The amount of
// the row is not touched: it already is what is to be paid, charges included.
inline MapRow& lateCharges(MapRow& r, int days, double fine, double interest) {
    return r.set("DIAS_ATRASO", N(days)).set("MULTA", N(fine)).set("VALOR_MORA", N(interest));
}

inline std::vector<MapRow> items() {
    std::vector<MapRow> v;
    // The payer's own tax number, used as contributor in the three tax payments; the expected
    // records have it without punctuation, 12345678000195.
    const char* const company = "12.345.678/0001-95";

    // The two-character account digit "45" fills both of its columns, while the transfer's "6" is
    // expected as " 6". Agency "1111" becomes 01111, and the accented name comes out as
    // FORNECEDORA ACME LTDA.
    MapRow credit = row(1, "D", "01", 1500.50);
    payeeAccount(credit, "237", "1111", "", "33333", "45");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    credit.set("EMAIL_FORNECEDOR", T("compras@acme.com.br"));
    v.push_back(payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP"));

    // The typed line has 48 digits and goes into the record whole. The due date, 20/12, differs
    // from the payment date, 18/12, so that swapping the two columns would show. The name is
    // expected in its own mixed case here, unlike the payee names in segment A.
    MapRow bill = row(2, "D", "13", 210.00);
    bill.set("LINHA_DIGITAVEL_BOLETO", T("836600000027000000012344678901234560890123456786"))
        .set("NOME_CONTRIBUINTE", T("Companhia de Saneamento"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 20));
    v.push_back(bill);

    // 300.00 is the sum paid, not the tax: taking off the 2.00 fine and 1.50 interest leaves
    // 296.50 as principal and 3.50 as additions. The revenue code travels in its own column, 2100,
    // so the contributor helper gets empty strings.
    MapRow inss = row(3, "D", "17", 300.00);
    contributor(inss, "Indústria Zorva", "", "", company, "122026");
    lateCharges(inss, 3, 2.00, 1.50).set("CODIGO_PARAMETRO_PAG_INSS", T("2100"));
    v.push_back(
        payeeAddress(inss, "Av. Paulista, 1000", "Bela Vista", "São Paulo", "01310-100", "SP"));

    // Of the 400.00 paid, 8.00 is fine and 2.00 interest, leaving 390.00 of revenue. The 15.00 of
    // fees stands outside that sum and is expected only in segment B.
    MapRow gare = row(4, "D", "22", 400.00);
    contributor(gare, "Indústria Zorva", "0462", "1", company, "122026");
    // Punctuated input on purpose of the digit columns: the state registration is expected as
    // 110042490114 and the phone as 4133334444. The lower-case "pr" in the address is expected as
    // PR.
    lateCharges(gare, 1, 8.00, 2.00)
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("FONE_FORNECEDOR", T("(41) 3333-4444"))
        .set("VALOR_HONORARIO", N(15.00));
    v.push_back(
        payeeAddress(gare, "Rua XV de Novembro, 50", "Centro", "Curitiba", "80020-310", "pr"));

    // The amount is already net of the discount, so the record has to rebuild the gross: 500.00 +
    // 20.00 = 520.00.
    MapRow ipva = row(5, "D", "25", 500.00);
    contributor(ipva, "Indústria Zorva", "", "1", company, "2026");
    // The discount date equals the payment date, and the discount is still expected in the record,
    // so its last day counts. The seven-digit municipality 3550308 appears as its first five
    // digits, 35503.
    ipva.set("RENAVAM", T("123456789"))
        .set("UNIDADE_FEDERATIVA", T("SP"))
        .set("CODIGO_MUNICIPIO", T("3550308"))
        .set("PLACA", T("ABC1D23"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T("1"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("TIPO_DESCONTO", T("V"))
        .set("DESCONTO", N(20.00));
    v.push_back(
        payeeAddress(ipva, "Av. Paulista, 1000", "Bela Vista", "São Paulo", "01310-100", "SP"));

    // The bar code holds 1001.00 and the payment is 1000.00: 1001.00 - 10.00 rebate + 5.00
    // expenses + 4.00 fine. The two must keep to this sum when one of them is changed.
    MapRow title = row(6, "D", "31", 1000.00);
    // The check digit "1" covers the bank set below, the factor, the amount and the free field.
    // Their weighted sum is 538, 538 mod 11 is 10, and 11 - 10 = 1; a change to any of them needs
    // a new digit.
    titleBarCode(title, "1", "1045", 1001.00, "1111090012345678901333330");
    payee(title, "Papelaria Estrela Ltda", "98.765.432/0001-10");
    // The drawer is a different company from the payee, so the second J record shows whether each
    // party lands in its own place.
    drawer(title, "J", "33.444.555/0001-66", "Estrela Holding SA");
    lateCharges(title, 2, 4.00, 0)
        .set("CODIGO_BANCO_FORNECEDOR", T("237"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("DESPESAS", N(5.00))
        .set("ABATIMENTO", N(10.00))
        .set("EMAIL_FORNECEDOR", T("financeiro@estrela.com"));
    v.push_back(payeeAddress(title, "Rua das Flores, 12", "Jardim América", "Belo Horizonte",
                             "30130-000", "MG"));

    // A payment by key has no bank account: segment A is expected with 23 blanks where bank,
    // agency and account stand in a credit. The key itself, an e-mail, goes to segment B in
    // capitals.
    MapRow pixKey = row(7, "D", "45", 75.25);
    payee(pixKey, "Maria da Silva", "123.456.789-09");
    pixPayment(pixKey, "02", "maria.silva@exemplo.com", "", "");
    // "F" marks a person: segment B is expected with type 1 and the eleven-digit number filled
    // with zeros to fourteen.
    pixKey.set("TIPO_PESSOA_FAVORECIDO", T("F")).set("CODIGO_ISPB", T("18236120"));
    v.push_back(payeeAddress(pixKey, "Rua Um, 1", "Vila Nova", "Santos", "11010-000", "SP"));

    // A payment by QR code takes four details, segments A and B and then two J records. The code's
    // text and the key are expected in the last one with their case unchanged, and the account
    // columns of segment A hold zeros, not the blanks of a payment by key.
    MapRow pixQr = row(8, "D", "47", 120.00);
    payee(pixQr, "Loja Exemplo", "11.222.333/0001-81");
    pixPayment(pixQr, "", "loja-exemplo-qr", "00020126580014BR.GOV.BCB.PIX0136loja-exemplo-qr", "");
    pixQr.set("CODIGO_ISPB", T("60701190")).set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    v.push_back(payeeAddress(pixQr, "Av. Atlântica, 200", "Copacabana", "Rio de Janeiro",
                             "22021-001", "RJ"));

    // Added last but expected in the first lot, next to the credit with the same modality 01: the
    // lots follow the modality, not the order of the rows. The postal code has no hyphen here, so
    // both spellings are covered.
    MapRow transfer = row(9, "T", "01", 250.00);
    payeeAccount(transfer, "341", "0500", "", "12345", "6");
    payee(transfer, "Zorva Filial Centro", "12.345.678/0002-76");
    v.push_back(payeeAddress(transfer, "Rua Sete, 7", "Sé", "São Paulo", "01001000", "SP"));
    return v;
}

// The file of the demo batch written on 15/12/2026 at 08:30:05 (no line ends).
inline std::vector<std::string> goldenLines() {
    // The 85 columns that the file header and every lot header share, from the payer's tax number
    // to a name filled to 30 columns.
    const std::string company = std::string("2") + "12345678000195" + sp(20) + "01234" + " " +
                                "000000098765" + " " + "7" + "INDUSTRIA ZORVA DE PECAS LTDA" +
                                sp(1);
    // Only the lot number and the modality vary. The widths add up to 240: 17 columns before the
    // company block, 85 in it and 138 after it.
    auto lotHeader = [&](const char* lot, const char* modality) {
        return std::string("341") + lot + "1" + "C" + "01" + modality + "040" + sp(1) + company +
               sp(30) + sp(10) + "RUA DAS ACACIAS, 100" + sp(10) + zeros(5) + sp(15) + "SAO PAULO" +
               sp(11) + "01310" + "100" + "SP" + sp(8) + sp(10);
    };
    // The first 14 columns of a detail. The sequence restarts at 00001 in each lot and counts
    // every record, the second J included, not every payment.
    auto start = [](const char* lot, const char* seq, const char* segment) {
        return std::string("341") + lot + "3" + seq + segment;
    };
    // The count takes in the lot's own header and trailer: four details in lot 1 give 000006. The
    // amount there is 1500.50 + 250.00 = 1750.50 in 18 digits of cents.
    auto creditTrailer = [](const char* lot, const char* count, const char* amount18) {
        return std::string("341") + lot + "5" + sp(9) + count + amount18 + zeros(18) + sp(171) +
               sp(10);
    };
    // The principals, the other amount of the form, the additions, then the payments.
    auto taxTrailer = [](const char* lot, const char* principal, const char* other,
                         const char* additions, const char* paid) {
        // The count is fixed at 000004 because each tax lot has one payment: header, N, B and
        // trailer. For the discounted tax the second amount is taken off, 520.00 - 20.00 = 500.00;
        // for the other two it is zero and the additions count, 390.00 + 10.00 = 400.00. Arguments
        // made with zeros(14).c_str() last until the call is over, and the text is copied here.
        return std::string("341") + lot + "5" + sp(9) + "000004" + principal + other + additions +
               paid + sp(151) + sp(10);
    };
    // Four digits and 16 blanks fill the 20-column key; a longer number would need fewer blanks.
    auto key = [](int n) { return std::to_string(6000 + n) + sp(16); };
    // The second J record has wider fields than the headers: 15 digits for the tax number and 40
    // columns for the name, hence a block of its own.
    const std::string payer =
        std::string("2") + "012345678000195" + "INDUSTRIA ZORVA DE PECAS LTDA" + sp(11);
    const std::string contributor = "INDUSTRIA ZORVA" + sp(15);
    // Address block of 95 columns for segment B, shared by the two tax payments that have the same
    // address.
    const std::string paulista = std::string("AV. PAULISTA, 1000") + sp(12) + sp(5) + sp(15) +
                                 "BELA VISTA" + sp(5) + "SAO PAULO" + sp(11) + "01310100" + "SP";

    // Lots run from 0001 to 0008 in rising order of modality, and each record adds up to 240
    // columns, so a field made longer must take its blanks from the fill beside it. The file
    // trailer counts every record: the lots have 6, 3, 4, 4, 4, 5, 4 and 6, which is 36, and the
    // file's header and trailer make 38. Adding a detail therefore changes the lot trailer's count
    // and the file's.
    return {
        // file header
        std::string("341") + "0000" + "0" + sp(6) + "080" + company + "BANCO ITAU SA" + sp(17) +
            sp(10) + "1" + "15122026" + "083005" + zeros(9) + zeros(5) + sp(69),

        // lot 1, modality 01: credit to bank 237, then a transfer to an own account at Itaú
        lotHeader("0001", "01"),
        start("0001", "00001", "A") + "000" + "000" + "237" + "01111" + " " + "000000033333" +
            "45" + "FORNECEDORA ACME LTDA" + sp(9) + key(1) + "18122026" + "009" + zeros(8) + "00" +
            zeros(5) + "000000000150050" + sp(15) + sp(5) + zeros(8) + zeros(15) + sp(18) + sp(2) +
            zeros(6) + "11222333000181" + sp(2) + sp(5) + sp(5) + "0" + sp(10),
        start("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010000" + "SP" +
            "COMPRAS@ACME.COM.BR" + sp(81) + sp(3) + sp(10),
        start("0001", "00003", "A") + "000" + "000" + "341" + "00500" + " " + "0000000" + "12345" +
            " 6" + "ZORVA FILIAL CENTRO" + sp(11) + key(9) + "18122026" + "009" + zeros(8) + "00" +
            zeros(5) + "000000000025000" + sp(15) + sp(5) + zeros(8) + zeros(15) + sp(18) + sp(2) +
            zeros(6) + "12345678000276" + sp(2) + sp(5) + sp(5) + "0" + sp(10),
        start("0001", "00004", "B") + sp(3) + "2" + "12345678000276" + "RUA SETE, 7" + sp(19) +
            sp(5) + sp(15) + "SE" + sp(13) + "SAO PAULO" + sp(11) + "01001000" + "SP" + sp(100) +
            sp(3) + sp(10),
        creditTrailer("0001", "000006", "000000000000175050"),

        // lot 2, modality 13: bill by its typed line
        lotHeader("0002", "13"),
        start("0002", "00001", "O") + "000" + "836600000027000000012344678901234560890123456786" +
            "Companhia de Saneamento" + sp(7) + "20122026" + "REA" + "000000000021000" +
            "000000000021000" + "18122026" + zeros(15) + sp(15) + key(2) + sp(21) + sp(15) + sp(10),
        std::string("341") + "0002" + "5" + sp(9) + "000003" + "000000000000021000" +
            "000000000021000" + sp(174) + sp(10),

        // lot 3, modality 17: INSS paid late (fine 2.00, interest 1.50): 300.00 paid, of which
        // 296.50 of INSS and 3.50 of additions; the trailer's principal, other entities (none) and
        // additions add up to the amount collected
        lotHeader("0003", "17"),
        start("0003", "00001", "N") + "000" + "01" + "2100" + "122026" + "12345678000195" +
            "00000000029650" + "00000000000350" + zeros(14) + "00000000030000" + "18122026" +
            sp(8) + sp(50) + contributor + key(3) + sp(15) + sp(10),
        start("0003", "00002", "B") + sp(18) + paulista + sp(39) + sp(74),
        taxTrailer("0003", "00000000029650", zeros(14).c_str(), "00000000000350", "00000000030000"),

        // lot 4, modality 22: GARE paid late, with the lawyer's fees in segment B: 400.00 paid,
        // of which 390.00 of revenue, 2.00 of interest and 8.00 of fine
        lotHeader("0004", "22"),
        start("0004", "00001", "N") + "000" + "05" + "0462" + "1" + "12345678000195" +
            "110042490114" + zeros(13) + "122026" + zeros(13) + "00000000039000" +
            "00000000000200" + "00000000000800" + "00000000040000" + "18122026" + "18122026" +
            sp(11) + contributor + key(4) + sp(15) + sp(10),
        start("0004", "00002", "B") + sp(18) + "RUA XV DE NOVEMBRO, 50" + sp(8) + sp(5) + sp(15) +
            "CENTRO" + sp(9) + "CURITIBA" + sp(12) + "80020310" + "PR" + "4133334444" + sp(1) +
            "00000000001000" + "00000000001500" + sp(74),
        taxTrailer("0004", "00000000039000", zeros(14).c_str(), "00000000001000", "00000000040000"),

        // lot 5, modality 25: IPVA with a 20.00 discount: 520.00 of revenue, 500.00 paid
        lotHeader("0005", "25"),
        start("0005", "00001", "N") + "000" + "07" + sp(4) + "1" + "12345678000195" + "2026" +
            "123456789" + "SP" + "35503" + "0000123" + "1" + "00000000052000" + "00000000002000" +
            "00000000050000" + "18122026" + "18122026" + sp(41) + contributor + key(5) + sp(15) +
            sp(10),
        start("0005", "00002", "B") + sp(18) + paulista + sp(39) + sp(74),
        taxTrailer("0005", "00000000052000", "00000000002000", zeros(14).c_str(), "00000000050000"),

        // lot 6, modality 31: title with expenses 5.00, fine 4.00 and a 10.00 rebate; the face
        // amount 1,001.00 in 100-114, less 10.00 at 115, plus 9.00 at 130, the 1,000.00 to pay in
        // 153-167 and in the lot's sum
        lotHeader("0006", "31"),
        start("0006", "00001", "J") + "000" + "237" + "9" + "1" + "1045" + "0000100100" +
            "1111090012345678901333330" + "PAPELARIA ESTRELA LTDA" + sp(8) + "18122026" +
            "000000000100100" + "000000000001000" + "000000000000900" + "18122026" +
            "000000000100000" + zeros(15) + key(6) + sp(13) + sp(15) + sp(10),
        start("0006", "00002", "J") + "000" + "52" + payer + "2" + "098765432000110" +
            "PAPELARIA ESTRELA LTDA" + sp(18) + "2" + "033444555000166" + "ESTRELA HOLDING SA" +
            sp(22) + sp(53),
        start("0006", "00003", "B") + sp(3) + "2" + "98765432000110" + "RUA DAS FLORES, 12" +
            sp(12) + sp(5) + sp(15) + "JARDIM AMERICA" + sp(1) + "BELO HORIZONTE" + sp(6) +
            "30130000" + "MG" + "FINANCEIRO@ESTRELA.COM" + sp(78) + sp(3) + sp(10),
        creditTrailer("0006", "000005", "000000000000100000"),

        // lot 7, modality 45: PIX by e-mail key
        lotHeader("0007", "45"),
        start("0007", "00001", "A") + "000" + "009" + sp(23) + "MARIA DA SILVA" + sp(16) + key(7) +
            "18122026" + "009" + "18236120" + "04" + zeros(5) + "000000000007525" + sp(15) + sp(5) +
            zeros(8) + zeros(15) + sp(18) + sp(2) + zeros(6) + "00012345678909" + sp(2) + sp(5) +
            sp(5) + "0" + sp(10),
        start("0007", "00002", "B") + "02 " + "1" + "00012345678909" + "RUA UM, 1" + sp(21) +
            sp(5) + sp(15) + "VILA NOVA" + sp(6) + "SANTOS" + sp(14) + "11010000" + "SP" +
            "MARIA.SILVA@EXEMPLO.COM" + sp(77) + sp(3) + sp(10),
        creditTrailer("0007", "000004", "000000000000007525"),

        // lot 8, modality 47: PIX by QR code
        lotHeader("0008", "47"),
        start("0008", "00001", "A") + "000" + "000" + "000" + "00000" + " " + zeros(12) + sp(2) +
            "LOJA EXEMPLO" + sp(18) + key(8) + "18122026" + "009" + "60701190" + "04" + zeros(5) +
            "000000000012000" + sp(15) + sp(5) + zeros(8) + zeros(15) + sp(18) + sp(2) + zeros(6) +
            "11222333000181" + sp(2) + sp(5) + sp(5) + "0" + sp(10),
        start("0008", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. ATLANTICA, 200" +
            sp(12) + sp(5) + sp(15) + "COPACABANA" + sp(5) + "RIO DE JANEIRO" + sp(6) + "22021001" +
            "RJ" + sp(100) + sp(3) + sp(10),
        start("0008", "00003", "J") + "000" + zeros(44) + "LOJA EXEMPLO" + sp(18) + "18122026" +
            "000000000012000" + zeros(15) + zeros(15) + "18122026" + "000000000012000" + zeros(15) +
            key(8) + sp(13) + sp(15) + sp(10),
        start("0008", "00004", "J") + "000" + "52" + payer + "2" + "011222333000181" +
            "LOJA EXEMPLO" + sp(28) + "00020126580014BR.GOV.BCB.PIX0136loja-exemplo-qr" + sp(30) +
            "loja-exemplo-qr" + sp(17),
        creditTrailer("0008", "000006", "000000000000012000"),

        // file trailer: 8 lots, 38 records
        std::string("341") + "9999" + "9" + sp(9) + "000008" + "000038" + sp(211),
    };
}

}  // namespace zv::remessa::testing::itau
