/*
 * Spells out the file expected for the demo batch, one string of 240 characters for each record.
 * Small builders give the parts that recur, such as lot headers, trailers and the PIX segments,
 * and demoGoldenLines() joins them with literal fields in file order. Nothing is computed from the
 * demo rows or taken from the writer, so a mistake in the writer cannot slip into the expectation
 * as well. Blank runs stay split by field, which lets a reader count positions against the layout.
 */
#include "demo_batch.h"

namespace zv::remessa::testing {

// `n` must not be negative: the cast would turn it into a huge size and the string constructor
// would throw.
std::string sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
std::string zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

namespace {

// The name has 29 characters and its field 30. It stands here without accents and in capitals, as
// the file must show it, while the account row holds the raw form.
const std::string kCompanyName = "INDUSTRIA ZORVA DE PECAS LTDA" + sp(1);
// The payer as the J-52 records carry it: kind of person, CNPJ zero-filled to 15 digits and the
// name in 40 characters, 56 in all.
const std::string kPayer =
    "2"
    "012345678000195"
    "INDUSTRIA ZORVA DE PECAS LTDA" +
    sp(11);

// `lot` has four digits, `modality` two and `version` three; a different length would shift all
// later fields. The version depends on the segments of the lot: 045 for those with A and B, 012
// for bills and taxes, 040 for titles.
std::string lotHeader(const char* lot, const char* modality, const char* version) {
    return std::string("237") + lot + "1" + "C" + "01" + modality + version + sp(1) + "2" +
           "12345678000195" + "123456789" + sp(11) + "01234" + "5" + "000000098765" + "7" + " " +
           kCompanyName + sp(40) + "RUA DAS ACACIAS, 100" + sp(10) + sp(5) + sp(15) + "SAO PAULO" +
           sp(11) + "01310" + "100" + "SP" + "01" + sp(16);
}

// `count` has six digits and includes the lot's own header and trailer, so a lot with two detail
// records says 000004. `amount18` is the sum of the payments in cents: 1500.50 is
// 000000000000150050.
std::string lotTrailer(const char* lot, const char* count, const char* amount18) {
    return std::string("237") + lot + "5" + sp(9) + count + amount18 + zeros(18) + "000000" +
           sp(165) + sp(10);
}

// The first fields of a detail record.
std::string detail(const char* lot, const char* sequence, const char* segment) {
    // These fields take 14 characters, leaving 226 for the segment. `sequence` has five digits and
    // restarts at 00001 in each lot, counting all detail records whatever their segment.
    return std::string("237") + lot + "3" + sequence + segment;
}

// `text` must fit in `width`, since a longer one would make the count passed to sp() negative. The
// length is counted in bytes, which equals characters here because the expected text has no
// accents.
std::string padded(const std::string& text, int width) {
    return text + sp(width - static_cast<int>(text.size()));
}

// Segment A of a PIX payment: no bank account, the PIX information in the place of the
// transfer's.
std::string pixSegmentA(const char* lot, const char* name, const char* ours, const char* amount15,
                        const char* information) {
    // The sequence is fixed because A opens a PIX lot. `ours` must have two characters, as D3
    // does, and `information` 24: the blanks that follow them, 18 and 16, fill their fields to 20
    // and 40.
    return detail(lot, "00001", "A") + "0" + "00" + "009" + sp(23) + padded(name, 30) + ours +
           sp(18) + "18122026" + "BRL" + zeros(15) + amount15 + sp(20) + zeros(8) + zeros(15) +
           information + sp(16) + sp(2) + sp(5) + sp(2) + sp(3) + "0" + sp(10);
}

// Segment J of a PIX payment: no bar code, the amount as both the title's and the payment's.
std::string pixSegmentJ(const char* lot, const char* name, const char* ours, const char* amount15) {
    // Third record of a PIX lot, after A and B. The 44 zeros stand where a title has its bar code.
    // As no discount or charge applies, the same `amount15` serves for both amounts, and the due
    // date equals the payment date.
    return detail(lot, "00003", "J") + "0" + "00" + zeros(44) + padded(name, 30) + "18122026" +
           amount15 + zeros(15) + zeros(15) + "18122026" + amount15 + zeros(15) + ours + sp(18) +
           sp(20) + "00" + sp(6) + sp(10);
}

}  // namespace

std::vector<std::string> demoGoldenLines() {
    return {
        // file header
        std::string("237") + "0000" + "0" + sp(9) + "2" + "12345678000195" + "123456789012" +
            sp(8) + "01234" + "5" + "000000098765" + "7" + " " + kCompanyName + "BANCO BRADESCO" +
            sp(16) + sp(10) + "1" + "15122026" + "083005" + "000042" + "089" + "01600" + "PIX" +
            sp(17) + sp(20) + sp(29),

        // lot 1: credit by TED, A + B
        lotHeader("0001", "01", "045"),
        detail("0001", "00001", "A") + "0" + "00" + "000" + "341" + "00123" + "4" + "000000456789" +
            "0" + " " + "FORNECEDORA ACME LTDA" + sp(9) + "D1" + sp(18) + "18122026" + "BRL" +
            zeros(15) + "000000000150050" + sp(20) + zeros(8) + zeros(15) + sp(40) + sp(2) + sp(5) +
            sp(2) + sp(3) + "0" + sp(10),
        detail("0001", "00002", "B") + sp(3) + "2" + "11222333000181" + "AV. BRASIL, 500" + sp(15) +
            sp(5) + sp(15) + "CENTRO" + sp(9) + "CAMPINAS" + sp(12) + "13010" + "000" + "SP" +
            "18122026" + "000000000150050" + zeros(15) + zeros(15) + zeros(15) + zeros(15) +
            sp(15) + "0" + sp(14),
        lotTrailer("0001", "000004", "000000000000150050"),

        // lot 2: bill with FGTS complement, O + W
        lotHeader("0002", "11", "012"),
        detail("0002", "00001", "O") + "0" + "00" + "85870000012345670001000020261218000000000012" +
            "CAIXA ECONOMICA FEDERAL" + sp(7) + "20122026" + "18122026" + "000000000123456" + "D5" +
            sp(18) + "FGTS-2026-12" + sp(8) + sp(68) + sp(10),
        detail("0002", "00002", "W") + "1" + "1" + sp(80) + sp(80) + "01" + "0115  " + "1 " +
            "12345678000195" + "1234567890123456" + "000012345" + "07" + sp(1) + sp(2) + sp(10),
        lotTrailer("0002", "000004", "000000000000123456"),

        // lot 3: DARF, N: of the 500.00 paid, 487.50 of principal, 1.00 of fine and 0.25 of
        // interest
        lotHeader("0003", "16", "012"),
        detail("0003", "00001", "N") + "0" + "00" + "D6" + sp(18) + sp(20) + "INDUSTRIA ZORVA" +
            sp(15) + "18122026" + "000000000050000" + "5952  " + "02" + "12345678000195" + "16" +
            "20261130" + "REF123" + sp(11) + "000000000048750" + "000000000001000" +
            "000000000000250" + "18122026" + sp(18) + sp(10),
        lotTrailer("0003", "000003", "000000000000050000"),

        // lot 4: GPS, N: 860.00 of INSS and 20.00 of other entities
        lotHeader("0004", "17", "012"),
        detail("0004", "00001", "N") + "0" + "00" + "D7" + sp(18) + sp(20) + "ZORVA SERVICOS" +
            sp(16) + "18122026" + "000000000088000" + "2100  " + "01" + "00012345678901" + "17" +
            "112026" + "000000000086000" + "000000000002000" + zeros(15) + sp(45) + sp(10),
        lotTrailer("0004", "000003", "000000000000088000"),

        // lot 5: title, J + J-52
        lotHeader("0005", "31", "040"),
        detail("0005", "00001", "J") + "0" + "00" +
            "2379210450000080000"
            "1111090012345678901333330" +
            "PAPELARIA ESTRELA LTDA" + sp(8) + "20122026" + "000000000080250" + "000000000001250" +
            zeros(15) + "18122026" + "000000000079000" + zeros(15) + "D2" + sp(18) + sp(20) + "09" +
            sp(6) + sp(10),
        detail("0005", "00002", "J") + " " + "00" + "52" + kPayer + "2" + "022333444000105" +
            "PAPELARIA ESTRELA LTDA" + sp(18) + "1" + "000012345678909" + "JOSE SACADOR" + sp(28) +
            sp(53),
        lotTrailer("0005", "000004", "000000000000079000"),

        // lot 6: PIX by key, A + B + J + J-52
        lotHeader("0006", "45", "045"),
        pixSegmentA("0006", "SERVICOS DELTA ME", "D3", "000000000025000",
                    "3344455500011060746948CC"),
        detail("0006", "00002", "B") + "01 " + "2" + "33444555000110" + "RUA SETE, 7" + sp(19) +
            "3344455500011060746948CC" + sp(41) + "pix@fornecedor.com.br" + sp(78) + sp(14),
        pixSegmentJ("0006", "SERVICOS DELTA ME", "D3", "000000000025000"),
        detail("0006", "00004", "J") + " " + "01" + "52" + kPayer + "2" + "033444555000110" +
            "SERVICOS DELTA ME" + sp(23) + sp(109),
        lotTrailer("0006", "000006", "000000000000025000"),

        // lot 7: PIX by QR code, A + B + J + J-52
        lotHeader("0007", "47", "045"),
        pixSegmentA("0007", "CAFE OMEGA LTDA", "D4", "000000000009990", "0009876543210000000000CC"),
        detail("0007", "00002", "B") + "04 " + "1" + "00098765432100" +
            "00020126580014BR.GOV.BCB.PIX" + sp(2) + "0009876543210000000000CC" + sp(41) +
            "5d4e0f1a-key" + sp(87) + sp(14),
        pixSegmentJ("0007", "CAFE OMEGA LTDA", "D4", "000000000009990"),
        detail("0007", "00004", "J") + " " + "01" + "52" + kPayer + "1" + "000098765432100" +
            "CAFE OMEGA LTDA" + sp(25) + "00020126580014BR.GOV.BCB.PIX" + sp(51) + "5d4e0f1a-key" +
            sp(18),
        lotTrailer("0007", "000006", "000000000000009990"),

        // file trailer: 7 lots, 32 records
        std::string("237") + "9999" + "9" + sp(9) + "000007" + "000032" + "000000" + sp(205),
    };
}

}  // namespace zv::remessa::testing
