// The CNAB 240 return readers through the built library, as the host runs them, on a real
// embedded database made from the DDL files.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "return_lines.h"
#include "return_run_fixture.h"

namespace zv {
namespace {

using namespace retorno::testing;

// A generic file: two lots, every segment kind, a J-52 complement, an unmatched and an
// already-returned detail.
std::vector<std::string> genericFile(const std::string& bank, const std::string& j52At15 = " ") {
    // Fourteen records that other tests change by index, so their order must stay. The lots start
    // at indexes 1 and 6. Keys 1, 2, 5, 6 and 1234 give rows, 99 matches nothing and 3 is already
    // returned. Each trailer counts its own lot's header and itself, hence 5 and 7, and the second
    // lot sums 5200 cents.
    return {
        fileHeader(bank),
        lotHeader(bank, "20", "41"),
        detail(bank, 'A',
               {{21, "341"},
                {24, "01234"},
                {29, "5"},
                {30, "000000456789"},
                {42, "0"},
                {44, "FORNECEDORA ACME LTDA"},
                {74, "1"},
                {94, "18122026"},
                {120, "000000000150050"},
                {155, "18122026"},
                {163, "000000000150050"},
                {231, "00"}}),
        detail(bank, 'J',
               {{18, "34191000000000009901234567890123456789012345"},
                {62, "CEDENTE J"},
                {92, "10122026"},
                {100, "000000000001000"},
                {145, "11122026"},
                {153, "000000000000990"},
                {183, "2"},
                {231, "BD"}}),
        detail(bank, 'J', {{15, j52At15}, {18, "52"}, {183, "5"}}),
        lotTrailer(bank, 5, 150050),  // a J in a lot of A's adds nothing (a PIX's second record)
        lotHeader(bank, "22", "11"),
        detail(bank, 'O',
               {{18, "3569"},
                {38, "0987"},
                {42, "6543210"},
                {62, "LUZ E FORCA"},
                {92, "05122026"},
                {100, "06122026"},
                {108, "000000000004321"},
                {123, "5"},
                {231, "AB"}}),
        detail(bank, 'O',
               {{18, "8369"},
                {38, "0987"},
                {62, "AGUA"},
                {92, "05122026"},
                {100, "00000000"},
                {108, "000000000000100"},
                {123, "6"}}),
        detail(bank, 'N', {{18, "99"}, {58, "NINGUEM"}, {88, "07122026"}, {96, "000000000000001"}}),
        detail(bank, 'A',
               {{74, "3"}, {155, "07122026"}, {120, "000000000000001"}, {163, "000000000000001"}}),
        detail(bank, 'N',
               {{18, "  000123-4"},
                {58, "CONTRIBUINTE"},
                {88, "07122026"},
                {96, "000000000000777"},
                {231, "00HA"}}),
        lotTrailer(bank, 7, 4321 + 100 + 1 + 1 + 777),
        fileTrailer(bank, 2, 14),
    };
}

// The generic reader runs under two layout names and must give the same rows. row() joins the
// columns with bars, so an empty column shows as two bars side by side, and amounts lose their
// final zeros: 150050 cents reads "1500,5".
TEST_F(ReturnRun, GenericFileGivesOneRowPerMatchedDetail) {
    for (const char* layout : {"cnab240", "brasil"}) {
        const Result r = run(layout, genericFile("001"));
        ASSERT_EQ(r.rows.size(), 5u) << layout;
        EXPECT_EQ(r.row(0),
                  "1|OK|FORNECEDORA ACME LTDA|341|01234|5|456789|0|341/01234-5/456789-0|1|"
                  "1500,5|1500,5|0|41|18/12/2026|18/12/2026|00|9001|D|1|71|0");
        // The J's bank, 341, is the start of its bar code, as the line has no bank field filled.
        // BD with a paid-on date counts as OK, and the 1 at the end tells this scheduling from a
        // payment.
        EXPECT_EQ(r.row(1),
                  "2|OK|CEDENTE J|341|||||341/CEDENTE J|2|9,9|9,9|0|41|10/12/2026|11/12/2026|"
                  "BD|9002|D|1|72|1");
        // Code AB is a rejection, so the payment date stays empty even though the line carries
        // 06/12/2026 at position 100. The bank 356 is again the first three digits of the code.
        EXPECT_EQ(r.row(2),
                  "3|REJEITADO|LUZ E FORCA|356|0987||6543210||356/0987-/6543210-|5|43,21|43,21|"
                  "0|11|05/12/2026||AB|9005|D|1|75|0");
        // No occurrence code and a date of zeros: the row is still shown, with its amount, but its
        // status, payment date and scheduling mark are empty.
        EXPECT_EQ(r.row(3), "4||AGUA|836|||||836/AGUA|6|1|1|0|11|05/12/2026|||9006|D|1|76|");
        // The unmatched and the returned details still count: ID skips 5 and 6.
        EXPECT_EQ(r.row(4),
                  "7|OK|CONTRIBUINTE|1|||||1/-/-|0001234|7,77|7,77|0|11|07/12/2026|07/12/2026|"
                  "00|10234|D|1|1304|0");
        // The occurrence field "00HA" is cut into codes of two characters: 00 is shown in the row
        // above and HA goes to the next column.
        EXPECT_EQ(r.rows[4].at("IR2"), "HA");
        EXPECT_EQ(r.label, "Confirmação de Pagamentos");
        EXPECT_EQ(r.flag, 0);
        EXPECT_TRUE(r.processa);
    }
}

TEST_F(ReturnRun, BradescoShowsTheKeyAsANumberAndPassesEveryJ52Over) {
    // Passes "0" at position 15 of the J-52, the value with which the generic reader would take
    // that line as a payment of key 5.
    const Result r = run("bradescocnab240", genericFile("237", "0"));
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(r.rows[4].at("NUMERO_PAGAMENTO"), "1234");
    // The A and the J took numbers 1 and 2, so a 3 on the first O shows that the J-52 between them
    // was passed over without being counted.
    EXPECT_EQ(r.rows[2].at("ID"), "3");
    // The payee's bank in that line is 341, so 237 shows that this column holds the bank of the
    // file.
    EXPECT_EQ(r.rows[0].at("CODIGO_BANCO"), "237");
}

// The same stored item, 1234, is looked up through differently written keys. Some readers drop the
// characters that are not digits, others take the field just when it is a number once trimmed, and
// what is shown may keep its zeros on the left.
TEST_F(ReturnRun, KeysAreWholeNumbersBoundExactly) {
    struct Case {
        const char* layout;
        const char* field;
        const char* shown;  // nullptr: not found
    } cases[] = {
        {"cnab240", "000123-4", "0001234"},
        {"bradescocnab240", "000123-4", "1234"},
        {"itau", "000123-4", nullptr},
        {"cnab240", "AB12C34", "1234"},
        {"itau", "  1234  ", "1234"},
        {"real", "12A4", nullptr},
        {"cnab240", "00000000000000001234", nullptr},  // 20 digits
        {"bradescocnab240", "ABC", nullptr},           // looked up as 0
    };
    for (const Case& c : cases) {
        const std::string bank = bankOf(c.layout);
        // A complete file around a single detail, with right counts and total, so an empty result
        // can come from the key alone and not from a refusal of the file.
        const Result r = run(c.layout, {fileHeader(bank), lotHeader(bank, "20", "41"),
                                        detail(bank, 'A',
                                               {{74, c.field},
                                                {120, "000000000000100"},
                                                {155, "00000000"},
                                                {163, "000000000000100"}}),
                                        lotTrailer(bank, 3, 100), fileTrailer(bank, 1, 5)});
        // A key that is not found is no error: the run ends normally and leaves the line out. The
        // 20-digit key ends in 1234 and still must not match that item.
        if (!c.shown) {
            EXPECT_TRUE(r.rows.empty()) << c.layout << " " << c.field;
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1u) << c.layout << " " << c.field;
        EXPECT_EQ(r.rows[0].at("NUMERO_PAGAMENTO"), c.shown) << c.layout;
        // The title number comes from the database and not from the line, so it proves which item
        // was matched, however the key is shown.
        EXPECT_EQ(r.rows[0].at("NUMERO_TITULO"), "10234");
    }
}

// Each case runs one detail and checks both its row and what the whole run leaves on the form. The
// same codes mean different things per reader: HA00 is rejected by cnab240 and paid for itau, and
// BD is a scheduling for itau but a rejection for santander.
TEST_F(ReturnRun, StatusModeAndButtonPerReader) {
    struct Case {
        const char* layout;
        const char* mode;  // HSBC's 181
        const char* codes;
        const char* paidOn;
        const char* situacao;
        const char* agendamento;
        int flag;
        const char* caption;
        bool processa;
    } cases[] = {
        {"cnab240", " ", "00", "18122026", "OK", "0", 0, "Confirmação de Pagamentos", true},
        {"cnab240", " ", "BD", "18122026", "OK", "1", 0, "Confirmação de Pagamentos", true},
        {"cnab240", " ", "BD", "00000000", "", "", 0, "Confirmação de Pagamentos", true},
        {"cnab240", " ", "HA00", "18122026", "REJEITADO", "0", 0, "Confirmação de Pagamentos",
         true},
        {"real", " ", "BD", "18122026", "OK", "", 0, "Confirmação de Pagamentos", true},
        {"real", " ", "HA", "18122026", "REJEITADO", "", 0, "Confirmação de Pagamentos", true},
        {"itau", " ", "BD", "18122026", "OK", "", 1, "Confirmação de Agendamento", false},
        {"itau", " ", "HA", "18122026", "REJEITADO", "", 1, "Confirmação de Agendamento", true},
        {"itau", " ", "HA00", "18122026", "OK", "", 0, "Confirmação de Pagamentos", true},
        {"itau", " ", "HA", "00000000", "", "", 1, "Confirmação de Agendamento", false},
        {"santander", " ", "BD00", "18122026", "OK", "", 0, "Confirmação de Pagamentos", true},
        {"santander", " ", "BD", "18122026", "REJEITADO", "", 1, "Confirmação de Agendamento",
         false},
        {"hsbc", "1", "BD", "18122026", "OK", "", 1, "Consistência de Arquivo", false},
        {"hsbc", "1", "HA", "18122026", "REJEITADO", "", 1, "Consistência de Arquivo", true},
        {"hsbc", "0", "BD", "18122026", "REJEITADO", "", 0, "Confirmação de Pagamentos", true},
        {"hsbc", "2", "00", "18122026", "OK", "", 2, "Confirmação de Pagamentos", true},
    };
    for (const Case& c : cases) {
        // Names the case in each failure message, since the loop runs them all through the same
        // expectations.
        const std::string at = std::string(c.layout) + " " + c.codes + " " + c.paidOn;
        // Paid-on at 94 (HSBC, Real) and at 155 (the others) alike; a stale caption before the run.
        const std::string bank = bankOf(c.layout);
        // The mode goes into the file header, where hsbc reads it: 1 gives the consistency
        // caption, 0 and 2 the payment one. The other layouts get a blank there.
        const Result r = run(c.layout,
                             write({fileHeader(bank, "2", c.mode), lotHeader(bank, "20", "41"),
                                    detail(bank, 'A',
                                           {{74, "1"},
                                            {94, c.paidOn},
                                            {120, "000000000000100"},
                                            {155, c.paidOn},
                                            {163, "000000000000100"},
                                            {231, c.codes}}),
                                    lotTrailer(bank, 3, 100), fileTrailer(bank, 1, 5)}),
                             "legenda anterior");
        ASSERT_EQ(r.rows.size(), 1u) << at;
        EXPECT_EQ(r.rows[0].at("SITUACAO"), c.situacao) << at;
        // The date is shown for an OK row alone. A rejected line carries the same 18122026 and
        // must leave the column empty.
        EXPECT_EQ(r.rows[0].at("DATA_PAGAMENTO"),
                  std::string(c.situacao) == "OK" ? "18/12/2026" : "")
            << at;
        EXPECT_EQ(r.rows[0].at("AGENDAMENTO"), c.agendamento) << at;
        EXPECT_EQ(r.flag, c.flag) << at;
        EXPECT_EQ(r.label, c.caption) << at;
        // The button follows the outcome as well as the flag: for itau a lone scheduling turns it
        // off, while a rejection under the same caption leaves it on.
        EXPECT_EQ(r.processa, c.processa) << at;
    }
}

TEST_F(ReturnRun, ItauPaymentAmongSchedulingsEndsAsPaymentConfirmation) {
    // A payment between two schedulings, so neither the first nor the last record can decide the
    // caption. The trailer's 300 is the sum of the three amounts at 120; the paid amounts at 163
    // would give 290.
    const Result r = run("itau", {fileHeader("341"), lotHeader("341", "20", "41"),
                                  detail("341", 'A',
                                         {{74, "1"},
                                          {155, "18122026"},
                                          {120, "000000000000100"},
                                          {163, "000000000000090"},
                                          {231, "BD"}}),
                                  detail("341", 'A',
                                         {{74, "2"},
                                          {155, "18122026"},
                                          {120, "000000000000100"},
                                          {163, "000000000000100"},
                                          {231, "00"}}),
                                  detail("341", 'A',
                                         {{74, "5"},
                                          {155, "18122026"},
                                          {120, "000000000000100"},
                                          {163, "000000000000100"},
                                          {231, "BD"}}),
                                  lotTrailer("341", 5, 300), fileTrailer("341", 1, 7)});
    ASSERT_EQ(r.rows.size(), 3u);
    for (const auto& row : r.rows) EXPECT_EQ(row.at("SITUACAO"), "OK");
    // The two amounts of a segment A are kept apart: 100 cents at position 120 is the document's
    // and 90 cents at 163 the paid one.
    EXPECT_EQ(r.rows[0].at("VALOR_DOCUMENTO"), "1");
    EXPECT_EQ(r.rows[0].at("VALOR_PAGAMENTO"), "0,9");
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.label, "Confirmação de Pagamentos");  // follows the flag, not the last record
    EXPECT_TRUE(r.processa);
}

TEST_F(ReturnRun, BankVariantsReadTheirOwnPositions) {
    // Itaú O: bank 341 shows branch and account; a GPS (N-01) keeps its amounts at 44 and 86.
    Result r = run("itau", {fileHeader("341"), lotHeader("341", "22", "13"),
                            detail("341", 'O',
                                   {{18, "3419"},
                                    {38, "1234"},
                                    {42, "0056789"},
                                    {66, "CONCESSIONARIA"},
                                    {96, "05122026"},
                                    {122, "000000000004321"},
                                    {137, "06122026"},
                                    {175, "5"},
                                    {231, "00"}}),
                            detail("341", 'N',
                                   {{18, "01"},
                                    {44, "00000000000500"},
                                    {86, "00000000000550"},
                                    {100, "07122026"},
                                    {166, "CONTRIBUINTE ITAU"},
                                    {196, "6"},
                                    {231, "00"}}),
                            itauTaxLotTrailer(4, 4321 + 550), fileTrailer("341", 1, 6)});
    // The lot mixes an O and an N, and its trailer holds the two kinds apart from the payments'
    // usual total. The amounts are 4321 for the bill and 550 for the tax.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.row(0),
              "1|OK|CONCESSIONARIA|341|1234||56789||341/1234-/56789-|5|43,21|43,21|0|13|"
              "05/12/2026|06/12/2026|00|9005|D|341|75|");
    // The GPS shows 5 as the document's amount and 5,5 as paid, from its two places. Its one date,
    // at position 100, fills both the due and the payment column.
    EXPECT_EQ(r.row(1),
              "2|OK|CONTRIBUINTE ITAU|341|||||341/-/-|6|5|5,5|0|13|07/12/2026|07/12/2026|00|"
              "9006|D|341|76|");

    // Santander I: a 40-character name cut to 26, the file's bank, the name shape. It carries
    // the face amount, not the payment amount its trailer sums: that lot's total is not checked.
    r = run("santander", {fileHeader("033"), lotHeader("033", "20", "41"),
                          detail("033", 'I',
                                 {{33, "FAVORECIDA COM UM NOME BEM MAIS LONGO"},
                                  {113, "000000000012345"},
                                  {128, "08122026"},
                                  {136, "1"},
                                  {231, "00"}}),
                          lotTrailer("033", 3), fileTrailer("033", 1, 5)});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.row(0),
              "1|OK|FAVORECIDA COM UM NOME BEM|33|||||33/FAVORECIDA COM UM NOME BEM|1|123,45|"
              "123,45|0|41|08/12/2026|08/12/2026|00|9001|D|33|71|");
}

TEST_F(ReturnRun, HsbcTransferLotAndSplitAmounts) {
    // Three transfers for the lot of type 50: 41 and 43 are open, and 42 is marked as returned
    // already, so its line must give no row.
    sql("INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (ID_ITEM_PAGAMENTO_TRANSF,"
        " SEQUENCIAL_PAGAMENTO, RETORNO) VALUES (41, 501, NULL)");
    sql("INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (ID_ITEM_PAGAMENTO_TRANSF,"
        " SEQUENCIAL_PAGAMENTO, RETORNO) VALUES (42, 501, 'O')");
    sql("INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (ID_ITEM_PAGAMENTO_TRANSF,"
        " SEQUENCIAL_PAGAMENTO, RETORNO) VALUES (43, 501, NULL)");
    // hsbc reads the amount in two pieces: from "000000001234567" at 120 it takes 00000012345 at
    // 122-132 and the cents 67 at 133-134. In the second lot the trailer sums the two credits,
    // 10000 + 10000, and the J's 990 adds nothing.
    const Result r = run(
        "hsbc",
        {fileHeader("399", "2", "0"), lotHeader("399", "20", "03"),
         detail("399", 'A',
                {{21, "399"},
                 {24, "01234"},
                 {30, "000000056789"},
                 {42, "7"},
                 {44, "FAVORECIDO A"},
                 {74, "1"},
                 {94, "18122026"},
                 {120, "000000001234567"},
                 {231, "00"}}),
         lotTrailer("399", 3, 1234567), lotHeader("399", "50", "01"),
         detail("399", 'A', {{74, "41"}, {94, "18122026"}, {120, "000000000010000"}, {231, "00"}}),
         detail("399", 'A', {{74, "42"}, {94, "18122026"}, {120, "000000000010000"}, {231, "00"}}),
         detail("399", 'J',
                {{62, "CEDENTE     43"},
                 {92, "10122026"},
                 {145, "11122026"},
                 {153, "000000000000990"},
                 {183, "TRANSF-J"},
                 {231, "HA"}}),
         lotTrailer("399", 5, 20000), fileTrailer("399", 2, 10)});
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.row(0),
              "1|OK|FAVORECIDO A|399|01234||56789|7|399/01234-/56789-7|1|12345,67|12345,67|20|3|"
              "18/12/2026|18/12/2026|00|9001|D|399|71|");
    // Origin T marks a row matched as a transfer, with the transfer's own number in place of a
    // title. The last 0 is the modality, which a transfer does not have.
    EXPECT_EQ(r.row(1), "2|OK|||||||/-/-|41|100|100|50|1|18/12/2026|18/12/2026|00|41|T|399|0|");
    // The J line of a transfer lot is keyed at 74/16 but shows 183/20.
    EXPECT_EQ(r.row(2),
              "4|REJEITADO|CEDENTE     43||||||/CEDENTE     43|TRANSF-J|9,9|9,9|50|1|10/12/2026||"
              "HA|43|T|399|0|");
    EXPECT_EQ(r.label, "Confirmação de Pagamentos");
}

// With no detail to decide, the form keeps what each reader starts from: itau and santander end as
// a scheduling with the button off, the others as a payment with it on.
TEST_F(ReturnRun, FileWithoutLotsAppliesEachEndRule) {
    struct Case {
        const char* layout;
        int flag;
        bool processa;
    } cases[] = {{"cnab240", 0, true}, {"brasil", 0, true},     {"bradescocnab240", 0, true},
                 {"itau", 1, false},   {"santander", 1, false}, {"hsbc", 0, true},
                 {"real", 0, true}};
    for (const Case& c : cases) {
        const std::string bank = bankOf(c.layout);
        // The smallest complete file, header and trailer, which therefore counts no lots and two
        // records. It must pass the checks on structure, since being empty is not an error.
        const Result r = run(c.layout, std::vector<std::string>{fileHeader(bank, "2", "0"),
                                                                fileTrailer(bank, 0, 2)});
        EXPECT_TRUE(r.rows.empty()) << c.layout;
        EXPECT_EQ(r.flag, c.flag) << c.layout;
        EXPECT_EQ(r.processa, c.processa) << c.layout;
    }
}

TEST_F(ReturnRun, EveryReaderRefusesARemittanceFile) {
    for (const char* layout :
         {"cnab240", "brasil", "bradescocnab240", "itau", "santander", "hsbc", "real"}) {
        // The rest of the file stays good, so the refusal can come from the header's code alone.
        std::vector<std::string> remittance = genericFile(bankOf(layout));
        remittance[0] = fileHeader(bankOf(layout), "1");
        SCOPED_TRACE(layout);
        expectRefused(layout, remittance, kRemessa);
        // The refusal comes after this reader has set its starting flag, so the flag is 1 even
        // though no row was read.
        if (std::string(layout) == "santander") {
            EXPECT_EQ(last_.flag, 1);
        }
    }
}

TEST_F(ReturnRun, LineEndsAndEndOfFileByteAreAccepted) {
    const std::vector<std::string> lines = genericFile("001");
    // Unix line ends, Windows line ends with one empty line after the last record, and a closing
    // end-of-file byte must all give the same five rows.
    EXPECT_EQ(run("cnab240", write(lines, "\n")).rows.size(), 5u);
    EXPECT_EQ(run("cnab240", write(lines, "\r\n", "\r\n")).rows.size(), 5u);  // final empty line
    EXPECT_EQ(run("cnab240", write(lines, "\r\n", "\x1a")).rows.size(), 5u);
    // A name in Windows-1252 arrives as text, cut by characters.
    std::vector<std::string> accented = lines;
    // Six bytes replace six, in a code page where each letter is one byte, so the line still has
    // 240 positions and the fields after the name do not move.
    accented[2].replace(43, 6, "ACME\xc7\xc3");
    const Result r = run("cnab240", write(accented));
    EXPECT_EQ(r.rows.at(0).at("FORNECEDOR"), "ACMEÇÃEDORA ACME LTDA");
}

TEST_F(ReturnRun, MalformedFilesNameLineAndPositionsAndPostNothing) {
    const std::vector<std::string> good = genericFile("001");
    // Returns a copy of the good file with one record replaced. Indexes start at 0 and the
    // messages count from 1, so a change at index 4 is reported as linha 5.
    auto with = [&](size_t index, const std::string& line) {
        auto l = good;
        l[index] = line;
        return l;
    };
    std::vector<std::string> noHeader(good.begin() + 1, good.end());
    std::vector<std::string> shortLine = with(4, good[4].substr(0, 239));
    // HSBC's: every record of the header's bank.
    std::vector<std::string> hsbc = genericFile("399");
    std::vector<std::string> badSplit = hsbc;
    badSplit[2] = hsbc[2].substr(0, 121) + "0000001234X" + hsbc[2].substr(132);
    // The header gets a valid mode, so the run goes past position 181 and reaches the amount on
    // the third line.
    badSplit[0] = fileHeader("399", "2", "0");
    // Cents are two digits: "5 " is a value read one place off, not 0,05.
    std::vector<std::string> badCents = badSplit;
    // Rebuilt from the good line, so the bad whole part set above is gone and the cents at
    // positions 133-134 are the single thing wrong.
    badCents[2] = hsbc[2].substr(0, 132) + "5 " + hsbc[2].substr(134);
    std::vector<std::string> badMode = hsbc;
    // The mode must be a digit. It is checked with the header, before the lots are read.
    badMode[0] = fileHeader("399", "2", "X");
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"cnab240", shortLine, ", linha 5: tamanho 239, esperado 240."},
        {"cnab240", with(4, "00100017" + good[4].substr(8)),
         ", linha 5, posição 8: tipo de registro '7' inválido."},
        {"cnab240", noHeader,
         ", linha 1, posição 8: o arquivo não começa com o header de arquivo (tipo 0)."},
        {"cnab240", with(2, good[2].substr(0, 29) + "0000004567A9" + good[2].substr(41)),
         ", linha 3, posições 30-41 (conta_favorecido): '0000004567A9' não é um número."},
        {"cnab240", with(2, good[2].substr(0, 154) + "31022026" + good[2].substr(162)),
         ", linha 3, posições 155-162 (data_real_pagamento): '31022026' não é uma data."},
        {"cnab240", with(1, good[1].substr(0, 11) + "4X" + good[1].substr(13)),
         ", linha 2, posições 12-13 (forma_lancamento): '4X' não é um número."},
        {"cnab240", with(2, "002" + good[2].substr(3)),
         ", linha 3, posições 1-3: o registro traz o banco '002', o header de arquivo '001'."},
        {"cnab240", with(2, "00100023" + good[2].substr(8)),
         ", linha 3, posições 4-7: lote '0002' onde o lote da linha 2 pede '0001'."},
        {"hsbc", badMode, ", linha 1, posição 181 (consistencia): 'X' não é um dígito."},
        {"hsbc", badSplit,
         ", linha 3, posições 122-132 (valor_pagamento): '0000001234X' não é um valor."},
        {"hsbc", badCents, ", linha 3, posições 133-134 (valor_pagamento): '5' não são centavos."},
    };
    // Each message gives the line, the positions and, where there is one, the field with the text
    // found, so whoever gets the file can find the place without knowing the layout.
    for (const Case& c : cases) expectFailure(c.layout, c.lines, c.message);
    // The file's own records carry the lots "0000" and "9999".
    expectFailure("cnab240", with(0, "0010001" + good[0].substr(7)),
                  ", linha 1, posições 4-7: lote '0001' onde o header de arquivo pede '0000'.");
    // The file trailer is the last record, so its line number is the size of the list. Zeros there
    // belong to the header, and the trailer has to carry 9999.
    expectFailure("cnab240", with(good.size() - 1, "0010000" + good.back().substr(7)),
                  ", linha " + std::to_string(good.size()) +
                      ", posições 4-7: lote '0000' onde o trailer de arquivo pede '9999'.");
    // A due date that is no date only leaves the column empty.
    const Result r =
        run("cnab240", with(2, good[2].substr(0, 93) + "32122026" + good[2].substr(101)));
    // Day 32 is forgiven in the due date, while the impossible 31/02 in the paid-on date above
    // refuses the file. The payment itself is still read as OK.
    EXPECT_EQ(r.rows.at(0).at("DATA_VENCIMENTO"), "");
    EXPECT_EQ(r.rows.at(0).at("SITUACAO"), "OK");
}

TEST_F(ReturnRun, ItauTaxFormsComeBackWithTheAmountsWhereTheyAreWritten) {
    // Each form's document amount, the field after it, its total, then due and payment dates:
    // a field read one digit too wide takes the neighbour's first digit.
    struct Case {
        // The form's code, which goes to positions 18-19 and decides where the reader looks for
        // the other fields.
        const char* form;
        // Just the places that differ per form. The amounts are chosen to add up, so a wrong place
        // is seen at once: form 02 has 30000 + 1111 = 31111, and form 07 takes 999 off 120000 to
        // give 119001.
        Placed fields;
        const char* expected;  // VALOR_DOCUMENTO|VALOR_PAGAMENTO|DATA_VENCIMENTO|DATA_PAGAMENTO
    } cases[] = {
        {"01",
         {{44, "00000000030000"},
          {58, "00000000003500"},
          {86, "00000000033500"},
          {100, "07122026"}},
         "300|335|07/12/2026|07/12/2026"},
        {"02",
         {{64, "00000000030000"},
          {78, "00000000001111"},
          {106, "00000000031111"},
          {120, "30112026"},
          {128, "07122026"}},
         "300|311,11|30/11/2026|07/12/2026"},
        {"03",
         {{47, "000100000"},
          {56, "0300"},
          {64, "00000000030000"},
          {78, "00000000001111"},
          {106, "00000000031111"},
          {120, "30112026"},
          {128, "07122026"}},
         "300|311,11|30/11/2026|07/12/2026"},
        {"05",
         {{83, "00000000249011"},
          {97, "00000000002222"},
          {125, "00000000251233"},
          {139, "30112026"},
          {147, "07122026"}},
         "2490,11|2512,33|30/11/2026|07/12/2026"},
        {"07",
         {{67, "00000000120000"},
          {81, "00000000000999"},
          {95, "00000000119001"},
          {109, "31012027"},
          {117, "07122026"}},
         "1200|1190,01|31/01/2027|07/12/2026"},
        {"08",
         {{67, "00000000010000"},
          {81, "00000000000000"},
          {95, "00000000010000"},
          {109, "31012027"},
          {117, "07122026"}},
         "100|100|31/01/2027|07/12/2026"},
    };
    std::vector<std::string> lines{fileHeader("341"), lotHeader("341", "22", "16")};
    int key = 11;
    for (const Case& c : cases) {
        // Creates the item that the line will match. It must run before key is raised further
        // down, so that the item and the line of one form get the same number, from 11 up.
        item(key, 9000 + key, 70 + key);
        Placed fields = c.fields;
        fields.push_back({18, c.form});
        fields.push_back({166, "CONTRIBUINTE"});
        // The increment after use gives this line the current key and moves on to the next form's.
        fields.push_back({196, std::to_string(key++)});
        fields.push_back({231, "00"});
        lines.push_back(detail("341", 'N', fields));
    }
    // Six details with their header and trailer make 8 records, and the lot's total adds the six
    // form totals. With the wrong place read in one form, the sum would not agree and the file
    // would be refused.
    lines.push_back(itauTaxLotTrailer(8, 33500 + 31111 + 31111 + 251233 + 119001 + 10000));
    lines.push_back(fileTrailer("341", 1, 10));
    const Result r = run("itau", lines);
    ASSERT_EQ(r.rows.size(), std::size(cases));
    for (size_t i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(
            r.row(i, {"VALOR_DOCUMENTO", "VALOR_PAGAMENTO", "DATA_VENCIMENTO", "DATA_PAGAMENTO"}),
            cases[i].expected)
            << cases[i].form;
        EXPECT_EQ(r.rows[i].at("SITUACAO"), "OK") << cases[i].form;
        // The keys were given out in the order of the cases, so row i must show 11 + i: the rows
        // keep the order of the lines.
        EXPECT_EQ(r.rows[i].at("NUMERO_PAGAMENTO"), std::to_string(11 + i));
    }

    // A form the layout does not have is refused, not read at guessed places.
    lines[2].replace(17, 2, "99");
    const fs::path file = write(lines);
    try {
        run("itau", file);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Arquivo " + file.string() +
                      ", linha 3, posições 18-19 (tributo): '99' não é um tributo do segmento N "
                      "(01, 02, 03, 05, 07 ou 08).");
    }
    // The lines after the refused one are good, yet no row may be left: a file is taken whole or
    // not at all.
    EXPECT_TRUE(last_.rows.empty());
}

// A blank amount is unknown and not zero, so its column must stay empty instead of showing 0,
// while the status and the date are still read. The lot trailer gives no total, as there is
// nothing to add.
TEST_F(ReturnRun, BlankAmountsAreEmptyColumns) {
    struct Case {
        const char* layout;
        char segment;
        Placed fields;
    } cases[] = {
        {"cnab240", 'A', {{74, "1"}, {155, "18122026"}, {231, "00"}}},
        {"santander", 'A', {{74, "1"}, {155, "18122026"}, {231, "00"}}},
        {"hsbc", 'A', {{74, "1"}, {94, "18122026"}, {231, "00"}}},
        {"itau", 'N', {{18, "02"}, {128, "18122026"}, {196, "1"}, {231, "00"}}},
    };
    for (const Case& c : cases) {
        const std::string bank = bankOf(c.layout);
        const Result r = run(c.layout, {fileHeader(bank, "2", "0"), lotHeader(bank, "20", "41"),
                                        detail(bank, c.segment, c.fields), lotTrailer(bank, 3),
                                        fileTrailer(bank, 1, 5)});
        ASSERT_EQ(r.rows.size(), 1u) << c.layout;
        EXPECT_EQ(r.row(0, {"SITUACAO", "VALOR_DOCUMENTO", "VALOR_PAGAMENTO", "DATA_PAGAMENTO"}),
                  "OK|||18/12/2026")
            << c.layout;
    }
}

// A bar-code payment to bank 521, a J-52 with 15 blank (key 2) and one with "0" at 15 (key 5).
TEST_F(ReturnRun, J52ComplementsArePassedOverByEachReadersRule) {
    struct Case {
        const char* layout;
        // Written as pairs such as "2:5", the second row holding key 5. The bradescocnab240 case
        // is empty because that reader goes by the "52" at positions 18-19 alone, which also
        // passes over a real title whose bar code starts with bank 521.
        const char* rows;  // ID:key of each row
    } cases[] = {
        {"cnab240", "1:1 2:5"},  {"brasil", "1:1 2:5"},   {"santander", "1:1 2:5"},
        {"hsbc", "1:1 2:5"},     {"bradescocnab240", ""}, {"itau", "1:1 2:2 3:5"},
        {"real", "1:1 2:2 3:5"},
    };
    for (const Case& c : cases) {
        const std::string bank = bankOf(c.layout);
        const Result r =
            run(c.layout, {fileHeader(bank, "2", "0"), lotHeader(bank, "20", "31"),
                           detail(bank, 'J',
                                  {{15, "000"},
                                   {18, "52191000000000009901234567890123456789012345"},
                                   {62, "CEDENTE 52"},
                                   {92, "10122026"},
                                   {100, "000000000001000"},
                                   {145, "11122026"},
                                   {153, "000000000001000"},
                                   {183, "1"},
                                   {231, "00"}}),
                           detail(bank, 'J', {{18, "52"}, {183, "2"}}),
                           detail(bank, 'J', {{15, "0"}, {18, "52"}, {183, "5"}}),
                           lotTrailer(bank, 5, 1000), fileTrailer(bank, 1, 7)});
        std::string rows;
        // The seeded titles are numbered 9000 plus the key, so taking 9000 off turns title 9005
        // back into key 5.
        for (size_t i = 0; i < r.rows.size(); ++i)
            rows += (i ? " " : "") + r.rows[i].at("ID") + ":" +
                    std::to_string(std::stoi(r.rows[i].at("NUMERO_TITULO")) - 9000);
        EXPECT_EQ(rows, c.rows) << c.layout;
    }
}

// No reader drops a line because its key came before: a scheduling and then the payment of one
// item give a row each.
TEST_F(ReturnRun, ARepeatedKeyGivesARowPerLine) {
    for (const char* layout :
         {"cnab240", "brasil", "bradescocnab240", "itau", "santander", "hsbc", "real"}) {
        const std::string bank = bankOf(layout);
        // Dates and amounts are given at both places the readers use, 94 and 155, 120 and 163, so
        // one line serves all seven layouts and just the occurrence code differs.
        auto credit = [&](const char* code) {
            return detail(bank, 'A',
                          {{74, "1"},
                           {94, "18122026"},
                           {120, "000000000000100"},
                           {155, "18122026"},
                           {163, "000000000000100"},
                           {231, code}});
        };
        const Result r =
            run(layout, {fileHeader(bank, "2", "0"), lotHeader(bank, "20", "41"), credit("BD"),
                         credit("00"), lotTrailer(bank, 4, 200), fileTrailer(bank, 1, 6)});
        ASSERT_EQ(r.rows.size(), 2u) << layout;
        // The first row keeps its BD and its number, so the later payment has been added after it
        // and has not replaced it.
        EXPECT_EQ(r.row(0, {"ID", "NUMERO_TITULO", "IR1"}), "1|9001|BD") << layout;
        EXPECT_EQ(r.row(1, {"ID", "NUMERO_TITULO", "IR1"}), "2|9001|00") << layout;
    }
}

TEST_F(ReturnRun, IncompleteFilesAndWrongCountsOrTotalsAreRefusedWhole) {
    const std::vector<std::string> good = genericFile("001");  // 14 lines, lots at 2 and 7
    // Drops the records at the given indexes and leaves the others as they are, so the counts in
    // the trailers no longer agree with what is left.
    auto without = [&](std::initializer_list<size_t> indexes) {
        std::vector<std::string> l;
        for (size_t i = 0; i < good.size(); ++i)
            if (std::find(indexes.begin(), indexes.end(), i) == indexes.end()) l.push_back(good[i]);
        return l;
    };
    auto with = [&](size_t index, const std::string& line) {
        auto l = good;
        l[index] = line;
        return l;
    };
    // A good detail placed after the file trailer: valid as a record, refused for where it stands.
    std::vector<std::string> after = good;
    after.push_back(good[2]);
    // Blank lines after the file trailer are no end of file.
    std::vector<std::string> blankAfter = good;
    blankAfter.push_back(std::string(240, ' '));
    blankAfter.push_back(std::string(240, ' '));
    // Two empty lines, where a single one at the end is accepted. The first of them is then a gap
    // before the end of the file and is the one reported.
    std::vector<std::string> emptyAfter = good;
    emptyAfter.push_back("");
    emptyAfter.push_back("");
    // The first lot's trailer naming another lot.
    std::string otherLot = good[5];
    // Positions 4-7 hold the lot number. The rest of the trailer still fits the first lot, so the
    // lot number is what gets it refused.
    otherLot.replace(3, 4, "0002");
    // One lot of a detail, closed by `trailer`.
    auto oneLot = [](const std::string& bank, const std::vector<std::string>& details,
                     const std::string& trailer) {
        std::vector<std::string> l{fileHeader(bank, "2", "0"), lotHeader(bank, "20", "41")};
        l.insert(l.end(), details.begin(), details.end());
        l.push_back(trailer);
        // The file counts the details and four more records: its own header and trailer and those
        // of the lot. Both are right here, which leaves the trailer passed in as the one thing
        // under test.
        l.push_back(fileTrailer(bank, 1, static_cast<int>(details.size()) + 4));
        return l;
    };
    const std::string hsbcCredit =
        detail("399", 'A', {{74, "1"}, {94, "18122026"}, {120, "000000000150050"}});
    // Real's trailer sums the face amount at 100, not the document's at 153.
    const std::string realTitle = detail("356", 'J',
                                         {{18, "35691000000000009901234567890123456789012345"},
                                          {100, "000000000001000"},
                                          {153, "000000000000990"},
                                          {183, "1"}});
    const std::string itauGps =
        detail("341", 'N', {{18, "01"}, {44, "00000000000500"}, {86, "00000000000550"}});
    const std::string itauBill = detail("341", 'O', {{18, "8369"}, {122, "000000000004321"}});
    // The usual total at 24 is right, 4321, and the one at 42 is a cent short. The refusal must
    // name positions 42-56, which shows where the total of a lot of bills is checked.
    const std::string itauBillTrailer = record({{1, "341"},
                                                {4, "0001"},
                                                {8, "5"},
                                                {18, "000003"},
                                                {24, zeros(4321, 18)},
                                                {42, zeros(4320, 15)}});
    std::string itauGpsTrailer = itauTaxLotTrailer(3, 550);
    // Positions 66-79 hold the tax lot's total. It says 505 where the detail's total is 550, and
    // the document's amount, 500, matches neither.
    itauGpsTrailer.replace(65, 14, zeros(505, 14));
    // A PIX payment: its A, then a J of a bar code of zeros with the same amount.
    const std::vector<std::string> itauPix{
        detail("341", 'A', {{74, "8"}, {120, "000000000012000"}}),
        detail("341", 'J',
               {{18, std::string(44, '0')}, {100, "000000000012000"}, {153, "000000000012000"}})};
    // The details numbered in their lots, then one repeated, one missing, two swapped.
    const std::vector<std::string> numbered = numberDetails(good);
    // Three copies, each broken in one way. The reader meets the wrong number at the detail
    // itself, before the trailer's count, so that is the message expected.
    std::vector<std::string> repeated = numbered, missing = numbered, swapped = numbered;
    repeated.insert(repeated.begin() + 3, numbered[2]);
    missing.erase(missing.begin() + 3);
    std::swap(swapped[7], swapped[8]);
    struct Case {
        std::vector<std::string> lines;
        const char* message;
        // Most cases use the generic reader and leave this out; the cases on a total kept at a
        // bank's own place name their layout.
        const char* layout = "cnab240";
    } cases[] = {
        {repeated,
         ", linha 4, posições 9-13 (sequencial): o registro traz o número '00001'; o lote da linha "
         "2 "
         "pede o número 2."},
        {missing,
         ", linha 4, posições 9-13 (sequencial): o registro traz o número '00003'; o lote da linha "
         "2 "
         "pede o número 2."},
        {swapped,
         ", linha 8, posições 9-13 (sequencial): o registro traz o número '00002'; o lote da linha "
         "7 "
         "pede o número 1."},
        {without({13}), ", linha 13: o arquivo termina sem o trailer de arquivo (tipo 9)."},
        {without({12, 13}),
         ", linha 12: o arquivo termina sem o trailer do lote da linha 7 nem o de arquivo."},
        {with(5, lotTrailer("001", 6)),
         ", linha 6, posições 18-23 (quantidade_registros): o trailer de lote conta 6 registros; "
         "o lote tem 5."},
        {with(13, fileTrailer("001", 2, 15)),
         ", linha 14, posições 24-29 (quantidade_registros): o trailer de arquivo conta 15 "
         "registros; o arquivo tem 14."},
        {with(13, fileTrailer("001", 1, 14)),
         ", linha 14, posições 18-23 (quantidade_lotes): o trailer de arquivo conta 1 lotes; o "
         "arquivo tem 2."},
        // Each count refused in both directions: one too few as well as one too many.
        {with(5, lotTrailer("001", 4)),
         ", linha 6, posições 18-23 (quantidade_registros): o trailer de lote conta 4 registros; "
         "o lote tem 5."},
        {with(13, fileTrailer("001", 2, 13)),
         ", linha 14, posições 24-29 (quantidade_registros): o trailer de arquivo conta 13 "
         "registros; o arquivo tem 14."},
        {with(13, fileTrailer("001", 3, 14)),
         ", linha 14, posições 18-23 (quantidade_lotes): o trailer de arquivo conta 3 lotes; o "
         "arquivo tem 2."},
        {with(1, fileHeader("001")),
         ", linha 2, posição 8: header de arquivo fora do lugar (tipo 0)."},
        {with(5, record({{1, "001"}, {4, "0001"}, {8, "5"}, {18, "00000X"}})),
         ", linha 6, posições 18-23 (quantidade_registros): '00000X' não é um número."},
        {after, ", linha 15: registro depois do trailer de arquivo."},
        {blankAfter, ", linha 15, posição 8: tipo de registro ' ' inválido."},
        {emptyAfter, ", linha 15: linha em branco antes do fim do arquivo."},
        {with(5, otherLot),
         ", linha 6, posições 4-7: lote '0002' onde o lote da linha 2 pede '0001'."},
        {without({5}), ", linha 6, posição 8: header de lote antes do trailer do lote da linha 2."},
        {without({1}), ", linha 2, posição 8: registro tipo 3 fora de um lote."},
        {without({12}),
         ", linha 13, posição 8: trailer de arquivo antes do trailer do lote da linha 7."},
        {with(12, lotTrailer("001", 7, 5199)),
         ", linha 13, posições 24-41 (somatorio_valores): o trailer de lote soma 51,99; os "
         "detalhes do lote somam 52,00."},
        {with(5,
              record(
                  {{1, "001"}, {4, "0001"}, {8, "5"}, {18, "000005"}, {24, "00000000000015005X"}})),
         ", linha 6, posições 24-41 (somatorio_valores): '00000000000015005X' não é um valor."},
        {oneLot("356", {realTitle}, lotTrailer("356", 3, 1000)),
         ", linha 4, posições 24-41 (somatorio_valores): o trailer de lote soma 10,00; os detalhes "
         "do lote somam 9,90.",
         "real"},
        {oneLot("399", {hsbcCredit}, lotTrailer("399", 3, 150051)),
         ", linha 4, posições 27-41 (somatorio_valores): o trailer de lote soma 1.500,51; os "
         "detalhes do lote somam 1.500,50.",
         "hsbc"},
        {oneLot("341", {itauGps}, itauGpsTrailer),
         ", linha 4, posições 66-79 (valor_total): o trailer de lote soma 5,05; os detalhes do "
         "lote somam 5,50.",
         "itau"},
        {oneLot("341", {itauBill}, itauBillTrailer),
         ", linha 4, posições 42-56 (valor_pagamento): o trailer de lote soma 43,20; os detalhes "
         "do lote somam 43,21.",
         "itau"},
        {oneLot("341", itauPix, lotTrailer("341", 4, 24000)),
         ", linha 5, posições 24-41 (valor_total): o trailer de lote soma 240,00; os detalhes do "
         "lote somam 120,00.",
         "itau"},
    };
    // The cases are independent, as each one writes its own file. The expected text is the part
    // after the file's name.
    for (const Case& c : cases) expectFailure(c.layout, c.lines, c.message);
}

TEST_F(ReturnRun, AnotherBanksFileIsRefusedNamingWhatItHolds) {
    // The generic cnab240 is left out because it takes the file of any bank; it is checked on its
    // own after the loop.
    for (const char* layout : {"brasil", "bradescocnab240", "itau", "santander", "hsbc", "real"}) {
        std::vector<std::string> lines = genericFile("748");
        // Adds a mode that hsbc accepts, so the bank code stays the one reason for refusing in all
        // the layouts.
        lines[0] = fileHeader("748", "2", "0");
        const fs::path file = write(lines);
        try {
            run(layout, file);
            ADD_FAILURE() << "no error: " << layout;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Arquivo " + file.string() +
                          ", linha 1, posições 1-3: o header traz '748' no lugar do banco; este "
                          "retorno é do banco " +
                          bankOf(layout) + ".")
                << layout;
        }
    }
    // The same file, with its own header, is good: what refused it above was the reader chosen and
    // not its content.
    EXPECT_EQ(run("cnab240", genericFile("748")).rows.size(), 5u);  // the generic reads any bank
    // A 500-position file is no CNAB 240 file.
    const fs::path file = write({record({{1, "0"}, {2, "00012345"}}, 500)});
    try {
        run("bradescocnab240", file);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Arquivo " + file.string() + ", linha 1: a linha passa de 240 caracteres.");
    }
}

TEST_F(ReturnRun, FileSystemAndLineBoundErrorsArePortuguese) {
    const fs::path missing = dir_ / "nada.ret";
    const fs::path noBreaks = dir_ / "sem_quebra.ret";
    {
        // A megabyte without a line end: refused at the first line, never read whole.
        std::ofstream out(noBreaks, std::ios::binary);
        out << std::string(1 << 20, '0');
    }
    std::vector<std::string> longLine = genericFile("001");
    // One character too many gives an exact length, 241, in the message, while the line without an
    // end is reported just as passing 240.
    longLine[3] += "9";
    struct Case {
        fs::path file;
        std::string message;
    } cases[] = {
        {missing, "Arquivo " + missing.string() + " não encontrado."},
        {dir_, dir_.string() + " é uma pasta, não um arquivo comum: só um arquivo comum é lido."},
        {noBreaks, "Arquivo " + noBreaks.string() + ", linha 1: a linha passa de 240 caracteres."},
        {write(longLine),
         "Arquivo " + (dir_ / "RETORNO.RET").string() + ", linha 4: tamanho 241, esperado 240."},
    };
    // Each failure has to arrive as an Exception whose text is exactly the one listed, path
    // included, and not as an error text of the system.
    for (const Case& c : cases) {
        try {
            run("cnab240", c.file);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // last_ is checked after each failure, so a file that breaks at its fourth line leaves
        // none of the rows before it.
        EXPECT_TRUE(last_.rows.empty()) << c.message;
    }
}

TEST_F(ReturnRun, Utf8FileIsReadAsUtf8) {
    // "ACMEÇÃ" in UTF-8: 240 characters in 242 bytes.
    std::vector<std::string> lines = genericFile("001");
    // Six characters take the place of six, but the two accented letters need two bytes each. The
    // later fields are found just when positions are counted in characters.
    lines[2].replace(43, 6, "ACME\xc3\x87\xc3\x83");
    const Result r = run("cnab240", write(lines));
    EXPECT_EQ(r.rows.at(0).at("FORNECEDOR"), "ACMEÇÃEDORA ACME LTDA");
    // With two characters too few its length is told in characters, the file named as UTF-8.
    lines[2].erase(60, 2);
    // Taking out two plain letters leaves 240 bytes but 238 characters. A check on bytes would let
    // this line through with its fields moved by two, so the message has to count characters.
    const fs::path file = write(lines);
    try {
        run("cnab240", file);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Arquivo " + file.string() +
                      ", linha 3: tamanho 238, esperado 240 (arquivo em UTF-8).");
    }
}

TEST_F(ReturnRun, DatabaseErrorOfTheLookUpEndsTheRun) {
    // The file is good and the table is gone, so the error comes from the database look-up. It has
    // to leave the run as a database error and not be taken for an item that was not found.
    sql("DROP TABLE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
    try {
        run("cnab240", genericFile("001"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ITEM_PAGAMENTO_ELETRONICO"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(last_.rows.empty());
    // The button stays off after the failure, so a run that ended half-way cannot be processed.
    EXPECT_FALSE(last_.processa);
}

TEST_F(ReturnRun, SecondRunReplacesRowsAndSkipsItemsReturnedMeanwhile) {
    // Built by hand instead of through run(), because both runs have to work on the same form to
    // show that the second one clears the rows of the first.
    TF_Processar_Retorno form(nullptr, kHostAlias);
    host::prepareHostReturnForm(form, write(genericFile("001")).string());
    TF_Processar_Retorno* ref = &form;
    session_->job("ex_processar_retorno_cnab240")(&ref, nullptr, nullptr);
    EXPECT_EQ(collect(form).rows.size(), 5u);
    // Marks two of the five items as returned between the runs, as another user posting them
    // would.
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET RETORNO = 'O' WHERE "
        "SEQUENCIAL_ITEM_PAGAMENTO IN (1, 2)");
    session_->job("ex_processar_retorno_cnab240")(&ref, nullptr, nullptr);
    const Result r = collect(form);
    // Three rows and not eight: the old ones were replaced and the two marked items left out. The
    // first has ID 3, since the lines of items 1 and 2 are still counted.
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].at("ID"), "3");
}

// A long run of near keys is read in one go: it must answer as the look-up of each key would,
// keys missing or returned inside the run and far keys outside it included.
TEST_F(ReturnRun, ManyNearKeysAnswerAsOneLookUpEach) {
    // Makes a run of 39 items with one hole, 105, and two already returned, 110 in the middle and
    // 139 at the end. Titles and modalities are derived from the key, so a row that got its
    // neighbour's data would show.
    for (int k = 100; k < 140; ++k)
        if (k != 105) item(k, 5000 + k, 600 + k, k == 110 || k == 139 ? "O" : "");
    std::vector<int> keys;
    // Starts at 99, one before the first item, to test the edge of the run. The extra keys add one
    // far above it, the returned 3 far below, and 100 and 138 for a second time.
    for (int k = 99; k < 140; ++k) keys.push_back(k);
    for (int k : {1234, 3, 100, 138}) keys.push_back(k);
    std::vector<std::string> lines{fileHeader("001"), lotHeader("001", "20", "41")};
    for (int k : keys) lines.push_back(detail("001", 'A', {{74, std::to_string(k)}}));
    // The 45 details give 47 records for the lot and 49 for the file. They carry no amounts, so
    // the trailer has no total to compare.
    lines.push_back(lotTrailer("001", static_cast<int>(keys.size()) + 2));
    lines.push_back(fileTrailer("001", 1, static_cast<int>(keys.size()) + 4));

    const Result r = run("cnab240", lines);
    std::vector<std::string> found;
    for (size_t i = 0; i < r.rows.size(); ++i)
        found.push_back(
            r.row(i, {"ID", "NUMERO_PAGAMENTO", "NUMERO_TITULO", "ID_TITULO_PAGAR_MODALIDADE"}));
    std::vector<std::string> expected;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int k = keys[i];
        // States by rule which keys must be found, apart from the reader's own way of looking them
        // up: inside the run, but not the missing 105 nor the returned 110 and 139, and the seeded
        // 1234.
        const bool open = (k >= 100 && k < 139 && k != 105 && k != 110) || k == 1234;
        if (!open) continue;
        const int titulo = k == 1234 ? 10234 : 5000 + k;
        const int modalidade = k == 1234 ? 1304 : 600 + k;
        // The ID is the place of the line among the details, found or not. Key 100 comes second
        // and gives "2|100|5100|700", and its repeat near the end gives the same item under ID 44.
        expected.push_back(std::to_string(i + 1) + "|" + std::to_string(k) + "|" +
                           std::to_string(titulo) + "|" + std::to_string(modalidade));
    }
    EXPECT_EQ(found, expected);
}

// A file much longer than the lines the run looks up at a time reads as a short one: a lot whose
// header ends one stretch keeps its payment form on the details of the next, an item seen long
// before is found again, and a bad line far in is refused with nothing shown.
TEST_F(ReturnRun, ALongFileReadsAsAShortOne) {
    // The helpers write lot 0001, so the records of the second lot get their number at positions
    // 4-7 afterwards. The line is taken by value, which leaves the caller's text as it was.
    auto inLot = [](std::string line, const char* lot) { return line.replace(3, 4, lot); };
    auto credit = [&](int place, int key, const char* lot, const char* paid = "000000000000100") {
        return inLot(detail("001", 'A',
                            {{9, zeros(place, 5)},
                             {74, std::to_string(key)},
                             {155, "18122026"},
                             {163, paid},
                             {231, "00"}}),
                     lot);
    };
    const int firstLot = 8188;  // the second lot's header is line 8192
    const int secondLot = 120;
    const int keys[] = {1, 2, 5, 6};
    // Builds the whole file, with one unreadable amount at detail badPlace of the second lot. The
    // details count from 1, so 0 gives a good file.
    auto file = [&](int badPlace) {
        std::vector<std::string> lines{fileHeader("001"), lotHeader("001", "20", "41")};
        // The four open items are repeated in turn. Detail 8188 leaves no remainder by 4 and so
        // has key 1, the value expected of the first lot's last row.
        for (int k = 1; k <= firstLot; ++k) lines.push_back(credit(k, keys[k % 4], "0001"));
        lines.push_back(lotTrailer("001", firstLot + 2));
        lines.push_back(inLot(lotHeader("001", "20", "03"), "0002"));
        for (int k = 1; k <= secondLot; ++k)
            lines.push_back(k == badPlace ? credit(k, 5, "0002", "00000000000012A")
                                          : credit(k, k == 7 ? 1234 : keys[k % 4], "0002"));
        lines.push_back(inLot(lotTrailer("001", secondLot + 2), "0002"));
        // The file has the 8308 details and six more records: its own header and trailer and a
        // pair for each lot.
        lines.push_back(fileTrailer("001", 2, firstLot + secondLot + 6));
        return lines;
    };

    const Result r = run("cnab240", file(0));
    ASSERT_EQ(r.rows.size(), static_cast<size_t>(firstLot + secondLot));
    EXPECT_EQ(r.row(firstLot - 1, {"ID", "NUMERO_TITULO", "FORMA_PAGAMENTO"}), "8188|9001|41");
    // The first detail after the second header must show payment form 3. If the header's form were
    // lost between two stretches, the 41 of the first lot or an empty column would appear.
    EXPECT_EQ(r.row(firstLot, {"ID", "NUMERO_TITULO", "FORMA_PAGAMENTO"}), "8189|9002|3");
    // Key 1234 is used once, at the seventh detail of the second lot, so an item not seen before
    // is still looked up this far into the file: 8188 + 7 = 8195.
    EXPECT_EQ(r.row(firstLot + 6, {"ID", "NUMERO_PAGAMENTO", "NUMERO_TITULO"}), "8195|1234|10234");
    EXPECT_EQ(r.row(firstLot + secondLot - 1, {"ID", "NUMERO_TITULO", "FORMA_PAGAMENTO"}),
              "8308|9001|3");

    expectFailure("cnab240", file(100),
                  ", linha 8292, posições 163-177 (valor_real_pagamento): '00000000000012A' não "
                  "é um valor.");
}

}  // namespace
}  // namespace zv
