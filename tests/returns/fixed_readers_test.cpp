// The Bradesco 500, Unibanco 500 and Safra 400 return readers through the built library, on a
// real embedded database: files written by hand from the record positions.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "return_lines.h"
#include "return_run_fixture.h"

namespace zv {
namespace {

using namespace retorno::testing;

// The two captions a run may leave in its label. The Bradesco cases expect the scheduling one when
// the header's mode digit is "1" and the payments one for "0" and "2"; the Safra and Unibanco runs
// that check the label expect the payments one.
const char* const kPagamentos = "Confirmação de Pagamentos";
const char* const kAgendamento = "Confirmação de Agendamento";

// The expected cells of every column, joined as Result::row joins them.
std::string cells(std::initializer_list<const char*> values) {
    // A non-fatal check: a list with a cell too few or too many is reported here, yet the string
    // is still built, so the row comparison that follows also shows where the two texts part.
    EXPECT_EQ(values.size(), std::size(kReturnColumns));
    std::string s;
    bool first = true;
    for (const char* v : values) {
        // The bar goes before each value but the first, so an empty cell still takes its place:
        // "1", "", "X" gives "1||X". Without that, a blank column would shift the ones after it.
        s += (first ? "" : "|") + std::string(v);
        first = false;
    }
    return s;
}

// Positions in a Placed list count from 1, as in the error messages the readers give; the second
// argument of record is the width of the line, 500 for Bradesco and Unibanco and 400 for Safra.
std::string line500(Placed at) {
    return record(at, 500);
}
std::string line400(Placed at) {
    return record(at, 400);
}

// Bradesco: mode digit at 68, "0" at 106 for a remittance.
std::string bradescoHeader(const std::string& mode = "0", const std::string& at106 = "1") {
    // Position 2 holds eight digits because the reader checks 2-9 as the communication code and
    // refuses text there. The defaults make a return in mode "0"; passing "0" as at106 turns the
    // same header into the remittance that the reader must refuse.
    return line500({{1, "0"}, {2, "00012345"}, {68, mode}, {106, at106}});
}
// Amounts are zeros unless a test puts others.
std::string bradescoDetail(Placed at) {
    // The defaults go in front so that a caller's entry for the same position is laid over them. A
    // test that puts "000000000150050" at 205 therefore gets 1500,50 and not zero; inserted at the
    // end, the zeros would wipe out the test's own amounts.
    at.insert(at.begin(), {{1, "1"}, {195, "0000000000"}, {205, "000000000000000"}});
    return line500(at);
}
// Carries the record type alone. A test about the count and sum of the trailer builds its own with
// those two fields filled in.
std::string trailer500() {
    return line500({{1, "9"}});
}

// Safra: "1" at 2 for a remittance; the item kind and key at 38.
std::string safraHeader(const std::string& at2 = "2") {
    // The bank code 422 at 77-79 is what the Safra reader compares before it accepts the file, so
    // a header with another code there is refused as another bank's.
    return line400({{1, "0"}, {2, at2}, {77, "422BANCO SAFRA"}});
}
std::string safraDetail(const std::string& item, Placed at) {
    // The type and the item go in front of the caller's fields. The item is passed as a ready
    // string, not as a number, so that a test can also give a kind with no key after it, as in
    // safraDetail("D", ...).
    at.insert(at.begin(), {{1, "1"}, {38, item}});
    return line400(at);
}
// Builds the 25 characters of positions 38-62: one letter for the kind, then the key padded with
// zeros to 24 digits. safraKey('T', 41) is "T", 22 zeros and "41". The key must not be negative,
// or the minus sign would land among the zeros.
std::string safraKey(char kind, int key) {
    const std::string k = std::to_string(key);
    return std::string(1, kind) + std::string(24 - k.size(), '0') + k;
}
// Unibanco: its code and name at 67.
std::string unibancoHeader() {
    // Both marks matter to the reader: "2" with RETORNO tells a return from a remittance, and 409
    // at 67-69 is compared with the reader's own bank code.
    return line500({{1, "0"}, {2, "2"}, {3, "RETORNO"}, {67, "409UNIBANCO"}});
}
std::string trailer400() {
    return line400({{1, "9"}});
}

// Adds to the shared run fixture the two kinds of row these layouts look up beyond plain payment
// items: transfers, named by a "T" key, and title modalities, named by a tracking code.
class FixedReturn : public ReturnRun {
  protected:
    // The retorno argument is pasted into the statement as SQL text, not as a quoted value, which
    // is why the default is the word NULL. A caller who wants a string there must include the
    // quotes.
    void transfer(int id, const char* retorno = "NULL") {
        sql("INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (ID_ITEM_PAGAMENTO_TRANSF,"
            " SEQUENCIAL_PAGAMENTO, RETORNO) VALUES (" +
            std::to_string(id) + ", 501, " + retorno + ")");
    }
    void modality(int id, const char* tracking) {
        // The new row names title 1, so the title is put in place first. A test may add several
        // modalities, so this call is repeated for the same title.
        title(1);
        sql("INSERT INTO ZORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
            " SEQUENCIAL_TITULO_PAGAR, CODIGO_RASTREAMENTO) VALUES (" +
            std::to_string(id) + ", 1, '" + tracking + "')");
    }
};

// --- Bradesco 500 ------------------------------------------------------------------------

TEST_F(FixedReturn, BradescoKindsAndTrackingCodes) {
    // Sets up the lookups by kind: transfer 41 for the "T" key, and three modalities for the
    // tracking codes. Modality 801 belongs to item 20, 802 to item 21, which is marked "O", and
    // 803 to no item at all, so that each outcome of a tracking lookup is met once.
    transfer(41);
    modality(801, "TRK801");
    modality(802, "TRK802");
    modality(803, "TRK803");
    item(20, 9020, 801);
    item(21, 9021, 802, "O");
    // Seven details, of which five give rows. D99 names no item and DTRK802 leads to an item
    // already returned, so both are dropped without ending the run. The keys also come in several
    // shapes: with a kind letter, as bare digits, and with a blank where the letter would stand.
    const Result r =
        run("bradesco",
            {bradescoHeader("0"),
             bradescoDetail({{3, "012345678000195"},
                             {18, "FORNECEDORA ACME LTDA COM NOME LONGO"},
                             {96, "341"},
                             {99, "01234"},
                             {104, "5"},
                             {105, "0000000456789"},
                             {118, "0 "},
                             {120, "D1"},
                             {166, "20261218"},
                             {195, "0000150050"},
                             {205, "000000000150050"},
                             {250, "04"},
                             {264, "01"},
                             {266, "20261218"},
                             {279, "BW"},
                             {416, "NF-1001/ESTE NUMERO TEM MAIS DE 26"}}),
             bradescoDetail({{120, "D99"}, {266, "20261218"}}),  // no such item
             bradescoDetail({{18, "TRANSFERENCIA"},
                             {96, "237"},
                             {120, "T41"},
                             {195, "0000010000"},
                             {205, "000000000010000"},
                             {264, "05"},
                             {266, "00000000"}}),
             bradescoDetail({{18, "SEM LETRA"},
                             {120, "0000000000000005"},
                             {195, "0000000012"},
                             {205, "000000000001234"},
                             {264, "03"},
                             {266, "20261219"},
                             {279, "AB"}}),
             bradescoDetail({{18, "RASTREADO"},
                             {120, "DTRK801"},
                             {166, "20261220"},
                             {205, "000000000080000"},
                             {264, "30"},
                             {266, "20261218"},
                             {279, "AAHF"}}),
             bradescoDetail({{120, "DTRK802"}, {264, "30"}}),  // its item was returned
             bradescoDetail({{121, "TRK803"}, {264, "30"}, {266, "00000000"}}), trailer500()});
    // A fatal check, since the lines below index the rows directly; with fewer rows they would
    // read past the end instead of reporting a mismatch.
    ASSERT_EQ(r.rows.size(), 5u);
    // Shows how raw fields become cells. The name and the title number are cut at 26 characters,
    // the account "0000000456789" loses its leading zeros while the agency "01234" keeps them, and
    // 0000150050 is read as cents and written 1500,5, without the trailing zero. The 71 near the
    // end comes from the item found, not from the file.
    EXPECT_EQ(r.row(0, kReturnColumns), cells({"1",
                                               "OK",
                                               "012345678000195",
                                               "FORNECEDORA ACME LTDA COM ",
                                               "341",
                                               "01234",
                                               "5",
                                               "456789",
                                               "0",
                                               "341/01234-5/456789-0",
                                               "1",
                                               "1500,5",
                                               "1500,5",
                                               "4",
                                               "1",
                                               "18/12/2026",
                                               "18/12/2026",
                                               "BW",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "NF-1001/ESTE NUMERO TEM MA",
                                               "D",
                                               "",
                                               "71",
                                               "",
                                               ""}));
    // ID is 3, not 2, because the dropped D99 line still used up its number. The paid-on date of
    // zeros leaves both the status and the payment date empty, and a transfer has no title
    // modality, so that column holds 0.
    EXPECT_EQ(r.row(1, kReturnColumns), cells({"3",   "",        "",   "TRANSFERENCIA",
                                               "237", "",        "",   "",
                                               "",    "237/-/-", "41", "100",
                                               "100", "",        "5",  "",
                                               "",    "",        "",   "",
                                               "",    "",        "",   "T",
                                               "",    "0",       "",   ""}));
    // The key without a letter finds item 5, as the modality 75 shows, but the row gets kind "X"
    // and keeps the key as written, zeros included. Code AB is not accepted in mode "0", so the
    // row is rejected and its paid-on date of 19/12/2026 is left out.
    EXPECT_EQ(
        r.row(2, kReturnColumns),
        cells(
            {"4",    "REJEITADO", "", "SEM LETRA", "", "", "",   "", "", "/-/-", "0000000000000005",
             "0,12", "12,34",     "", "3",         "", "", "AB", "", "", "",     "",
             "",     "X",         "", "75",        "", ""}));
    // Form 30: the item's key found through its modality, or "0" when it has none.
    EXPECT_EQ(
        r.row(3, kReturnColumns),
        cells({"5",  "OK", "",    "RASTREADO", "",   "",           "",           "",   "",   "/-/-",
               "20", "0",  "800", "",          "30", "20/12/2026", "18/12/2026", "AA", "HF", "",
               "",   "",   "",    "D",         "",   "801",        "",           ""}));
    // The ID jumps from 5 to 7 over the line whose item was returned. The code TRK803 is read
    // although position 120 is blank; its modality has no item, so the payment number is 0 and the
    // kind is "X", while the modality itself is still reported.
    EXPECT_EQ(
        r.row(4, {"ID", "NUMERO_PAGAMENTO", "TIPO", "ID_TITULO_PAGAR_MODALIDADE", "SITUACAO"}),
        "7|0|X|803|");
    EXPECT_EQ(r.label, kPagamentos);
    EXPECT_EQ(r.flag, 0);
    EXPECT_TRUE(r.processa);
}

TEST_F(FixedReturn, BradescoStatusByModeCodesAndPaidOn) {
    // Each case is a file with one detail for D1, so the outcome depends on three things alone:
    // the header's mode, the two-letter codes at 279 and the paid-on date at 266. The last column
    // tells whether the run may be processed afterwards.
    struct Case {
        const char* mode;
        const char* codes;
        const char* paidOn;
        const char* situacao;
        const char* caption;
        bool processa;
    } cases[] = {
        {"1", "BD", "20261218", "OK", kAgendamento, false},
        {"1", "AAHA", "20261218", "OK", kAgendamento, false},
        {"1", "BW", "20261218", "REJEITADO", kAgendamento, true},
        {"1", "HFBW", "20261218", "OK", kAgendamento, false},  // judged as a payment
        {"1", "HF", "20261218", "OK", kAgendamento, false},
        {"1", "AB", "00000000", "", kAgendamento, false},
        {"0", "BD", "20261218", "REJEITADO", kPagamentos, true},
        {"0", "AABW", "20261218", "OK", kPagamentos, true},
        {"0", "HF", "20261218", "OK", kPagamentos, true},
        {"2", "BW", "20261218", "OK", kPagamentos, true},
    };
    // Codes are taken in pairs, and one accepted pair is enough: "AABW" is OK in mode "0" because
    // of BW. The same BW alone is a rejection in mode "1", where BD is the accepted one, and BD in
    // turn is a rejection in mode "0". A date of zeros leaves the status empty.
    for (const Case& c : cases) {
        const std::string at = std::string(c.mode) + " " + c.codes + " " + c.paidOn;
        // The run starts with an older caption, so the label check below fails if the reader
        // leaves the caller's text in place instead of setting its own.
        const Result r = run(
            "bradesco",
            write({bradescoHeader(c.mode),
                   bradescoDetail(
                       {{120, "D1"}, {205, "000000000000100"}, {266, c.paidOn}, {279, c.codes}}),
                   trailer500()},
                  "\r\n", "", true),
            "legenda anterior");
        ASSERT_EQ(r.rows.size(), 1u) << at;
        EXPECT_EQ(r.rows[0].at("SITUACAO"), c.situacao) << at;
        // The file gives 18/12/2026 in nine of the ten cases, yet the column is filled in the OK
        // ones alone. A rejected payment must not show a payment date, even if the bank sent one.
        EXPECT_EQ(r.rows[0].at("DATA_PAGAMENTO"),
                  std::string(c.situacao) == "OK" ? "18/12/2026" : "")
            << at;
        // The flag is the mode digit as a number, so '2' must come back as 2 and not be folded
        // into 0, although both modes share the same caption.
        EXPECT_EQ(r.flag, c.mode[0] - '0') << at;
        EXPECT_EQ(r.label, c.caption) << at;
        // In the scheduling mode a run is processed when it holds a rejection: BW there gives
        // true, BD gives false. In the other modes the expected value is true whether the line was
        // OK or rejected.
        EXPECT_EQ(r.processa, c.processa) << at;
    }
}

TEST_F(FixedReturn, BradescoTrackingLookUpErrorEndsTheRun) {
    // The items let go of their modalities, which the key keeps while anything names them.
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET ID_TITULO_PAGAR_MODALIDADE = NULL");
    // With the table gone, the lookup by tracking code raises a database error, which is a
    // different thing from a code that is not found and must not be treated as one.
    sql("DROP TABLE ZORVA_FIN.TITULO_PAGAR_MODALIDADE");
    try {
        // The first detail is good and needs no tracking code; the failing one comes second. That
        // order lets the check at the end prove that the row already read is not left behind when
        // the run breaks.
        run("bradesco", {bradescoHeader(), bradescoDetail({{120, "D1"}, {264, "01"}}),
                         bradescoDetail({{120, "DTRK801"}, {264, "30"}}), trailer500()});
        // Reached when run returns normally. It records a failure without throwing, so the catch
        // below does not swallow it.
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        // The text must name the table, which ties the error to the tracking lookup; some other
        // database failure in the run would not pass as the expected one.
        EXPECT_NE(std::string(e.what()).find("TITULO_PAGAR_MODALIDADE"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(last_.rows.empty());
}

// --- Safra 400 ---------------------------------------------------------------------------

TEST_F(FixedReturn, SafraPaymentKindsExclusionsAndTransfers) {
    transfer(41);
    const Result r =
        run("safra",
            write({safraHeader(),
                   safraDetail(safraKey('D', 1), {{63, "12345678000195"},
                                                  {80, "NF1001"},
                                                  {108, "C"},
                                                  {109, "00"},
                                                  {127, "341"},
                                                  {147, "181226"},
                                                  {153, "0000000150050"},
                                                  {296, "FORNECEDOR C"},
                                                  {346, "0001234"},
                                                  {353, "0000456789"}}),
                   safraDetail(safraKey('D', 2), {{108, "L"},
                                                  {109, "00"},
                                                  {153, "0000000000800"},
                                                  {218, "0000000000790"},
                                                  {247, "237"},
                                                  {250, "0001111"},
                                                  {260, "0000033333"},
                                                  {296, "FORNECEDOR L"},
                                                  {385, "191226"}}),
                   safraDetail(safraKey('D', 5), {{108, "K"},
                                                  {109, "13"},
                                                  {166, "R01"},
                                                  {169, "R02R03R04"},
                                                  {296, "CONCESSIONARIA"},
                                                  {358, "0000000004321"},
                                                  {371, "201226"}}),
                   safraDetail(safraKey('D', 6), {{108, "K"}, {109, "11"}, {371, "201226"}}),
                   safraDetail(safraKey('D', 6), {{108, "A"}, {109, "00"}}),
                   safraDetail("D", {{108, "C"}, {109, "00"}}),  // no key
                   safraDetail(safraKey('D', 6), {{108, "B"}, {109, "14"}, {166, "R09"}}),
                   safraDetail(safraKey('T', 41),
                               {{108, "C"}, {109, "00"}, {127, "422"}, {153, "0000000010000"}}),
                   trailer400()},
                  "\r\n", "", true),
            "legenda anterior");
    ASSERT_EQ(r.rows.size(), 5u);
    // Kind "C" with status "00" has an empty SITUACAO and no payment date: the file gives it a due
    // date at 147, and nothing marks it as paid. The one amount at 153 fills both value columns.
    EXPECT_EQ(r.row(0, kReturnColumns), cells({"1",
                                               "",
                                               "12345678000195",
                                               "FORNECEDOR C",
                                               "341",
                                               "0001234",
                                               "",
                                               "456789",
                                               "",
                                               "341/0001234/456789",
                                               "1",
                                               "1500,5",
                                               "1500,5",
                                               "0",
                                               "0",
                                               "18/12/2026",
                                               "",
                                               "00",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "NF1001",
                                               "D",
                                               "",
                                               "71",
                                               "",
                                               ""}));
    // Kind "L" has two amounts, so the columns differ: 800 cents at 153 is the document's 8 and
    // 790 cents at 218 is the 7,9 paid. The status "00" counts as paid here, and the date comes
    // from 385.
    EXPECT_EQ(r.row(1, kReturnColumns), cells({"2",          "OK",
                                               "",           "FORNECEDOR L",
                                               "237",        "0001111",
                                               "",           "33333",
                                               "",           "237/0001111/33333",
                                               "2",          "8",
                                               "7,9",        "0",
                                               "0",          "",
                                               "19/12/2026", "00",
                                               "",           "",
                                               "",           "",
                                               "",           "D",
                                               "",           "72",
                                               "",           ""}));
    // Status "13" rejects the bill, so the date at 371 is not shown. The reasons follow the status
    // in IR1 to IR5: R01 from 166, then the text at 169 cut in threes, R02R03R04 giving the last
    // three columns. With no bank or account, the joined field holds the payee's name alone.
    EXPECT_EQ(r.row(2, kReturnColumns), cells({"3",     "REJEITADO",
                                               "",      "CONCESSIONARIA",
                                               "",      "",
                                               "",      "",
                                               "",      "/CONCESSIONARIA",
                                               "5",     "43,21",
                                               "43,21", "0",
                                               "0",     "",
                                               "",      "13",
                                               "R01",   "R02",
                                               "R03",   "R04",
                                               "",      "D",
                                               "",      "75",
                                               "",      ""}));
    // "K" with "11", kind "A" and the blank key are not looked up; their places stay unused.
    EXPECT_EQ(r.row(3, kReturnColumns),
              cells({"7", "", "", "",   "",    "", "", "", "", "",  "6", "0",  "0", "0",
                     "0", "", "", "14", "R09", "", "", "", "", "D", "",  "76", "",  ""}));
    // The transfer keeps its own kind "T", and its number is written as plain 41, without the
    // zeros of the key. The agency and account are blank in the file, but their separators remain,
    // which gives "422//".
    EXPECT_EQ(r.row(4, kReturnColumns),
              cells({"8", "", "", "",   "422", "", "", "", "", "422//", "41", "100", "100", "0",
                     "0", "", "", "00", "",    "", "", "", "", "T",     "",   "0",   "",    ""}));
    EXPECT_EQ(r.label, kPagamentos);
    EXPECT_EQ(r.flag, 0);
    EXPECT_TRUE(r.processa);
}

// Every place a payment kind keeps its account, amounts and paid-on, read from a line whose
// position p holds the digit p % 10 but where the record needs its own text: a place read one
// position off reads other digits. The payee's name (296-325) keeps the column's 26 characters.
TEST_F(FixedReturn, SafraKindsReadTheirOwnPositionsAmongDigits) {
    // The fields follow the order in which the checks read them. The dates are kept apart from the
    // rest because a kind's paid-on place needs a real date; the counting digits there would not
    // form one.
    struct Case {
        const char* kind;
        Placed dates;
        const char* banco;
        const char* agencia;
        const char* conta;
        const char* valorDocumento;
        const char* valorPagamento;
        const char* pagamento;
    };
    // The expected digits follow from the positions. The agency of "C" at 346-352 reads 6789012;
    // the account of "L" at 260-269 reads 0123456789 and loses its leading zero; the amount at
    // 218-230 reads 8901234567890, which is 89012345678,90 and is written with one decimal.
    const Case cases[] = {
        // 127-129; 346-352; 353-362; 153-165 both.
        {"C", {}, "789", "6789012", "3456789012", "34567890123,45", "34567890123,45", ""},
        // 247-249; 250-256; 260-269; 153-165; 218-230; paid on 385-390.
        {"L",
         {{385, "191226"}},
         "789",
         "0123456",
         "123456789",
         "34567890123,45",
         "89012345678,9",
         "19/12/2026"},
        // 358-370 both; paid on 371-376.
        {"K", {{371, "201226"}}, "", "", "", "89012345678,9", "89012345678,9", "20/12/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string line;
        for (int p = 1; p <= 400; ++p) line += static_cast<char>('0' + p % 10);
        // The fields that cannot be left as counting digits: type, item key, kind, status and due
        // date. The last six positions hold the record number, which must be 000002 since this
        // line is the second of the file; the digits 567890 would be refused.
        Placed own = {{1, "1"},    {38, safraKey('D', 1)}, {108, c.kind},
                      {109, "00"}, {147, "181226"},        {395, "000002"}};
        own.insert(own.end(), c.dates.begin(), c.dates.end());
        // The list counts positions from 1 and the string from 0, hence the minus one. Each piece
        // replaces as many characters as it has, so the line stays at 400.
        for (const auto& [pos, text] : own)
            line.replace(static_cast<size_t>(pos - 1), text.size(), text);
        const Result r = run("safra", {safraHeader(), line, trailer400()});
        ASSERT_EQ(r.rows.size(), 1u);
        // The title number at 80-89 reads 0123456789 and keeps its zero, unlike the account. The
        // due date is the same for all three kinds, as they share position 147, while the payment
        // date is empty for "C".
        EXPECT_EQ(
            r.row(0, {"BANCO", "AGENCIA", "CONTA_CORRENTE", "VALOR_DOCUMENTO", "VALOR_PAGAMENTO",
                      "DATA_VENCIMENTO", "DATA_PAGAMENTO", "NUMERO_TITULO", "FORNECEDOR"}),
            std::string(c.banco) + "|" + c.agencia + "|" + c.conta + "|" + c.valorDocumento + "|" +
                c.valorPagamento + "|18/12/2026|" + c.pagamento +
                "|0123456789|67890123456789012345678901");
    }
}

TEST_F(FixedReturn, SafraStatusAndReasons) {
    // The expected codes show that an accepted status is written as "00" whatever the file said:
    // "10" with reason R01 gives "00||||", and the reason is dropped. A rejected status is kept as
    // it came, followed by its reasons.
    struct Case {
        const char* status;
        const char* reasons;  // 166/3 then 169/105
        const char* situacao;
        const char* codes;  // IR1..IR5
    } cases[] = {
        {"00", "", "OK", "00||||"},
        {"10", "R01", "OK", "00||||"},
        {"17", "", "OK", "00||||"},
        {"11", "R01", "REJEITADO", "11|R01|||"},
        {"12", "R01", "REJEITADO", "12|R01|||"},
        {"13", "R01", "REJEITADO", "13|R01|||"},
        {"14", "R01", "REJEITADO", "14|R01|||"},
        {"15", "R01", "REJEITADO", "15|R01|||"},
        {"16", "R01", "REJEITADO", "16|R01|||"},
        {"19", "R01", "REJEITADO", "19|R01|||"},
        {"20", "R01", "REJEITADO", "20|R01|||"},
        {"21", "R01", "REJEITADO", "21|R01|||"},
        {"21", "R01R02", "REJEITADO", "21|R01|R02||"},
        {"21", "R01R02R03R04", "REJEITADO", "21|R01|R02|R03|R04"},
        {"21", "", "REJEITADO", "21||||"},
        {"1,", "", "OK", "00||||"},
    };
    for (const Case& c : cases) {
        const std::string reasons = c.reasons;
        // Kind "L" is used because it has a paid-on date at 385, so the same line can show both
        // that an accepted status fills the payment date and that a rejected one leaves it empty.
        Placed at{{108, "L"}, {109, c.status}, {385, "191226"}};
        // The reasons lie in two fields: the first three characters at 166, the rest at 169.
        // "R01R02R03R04" becomes R01 and R02R03R04. When there are none, both places stay blank
        // and the reader must give empty columns, not codes made of spaces.
        if (!reasons.empty()) at.push_back({166, reasons.substr(0, 3)});
        if (reasons.size() > 3) at.push_back({169, reasons.substr(3)});
        const Result r =
            run("safra", {safraHeader(), safraDetail(safraKey('D', 1), at), trailer400()});
        ASSERT_EQ(r.rows.size(), 1u) << c.status;
        EXPECT_EQ(r.rows[0].at("SITUACAO"), c.situacao) << c.status << " " << reasons;
        EXPECT_EQ(r.row(0, {"IR1", "IR2", "IR3", "IR4", "IR5"}), c.codes) << c.status;
        EXPECT_EQ(r.rows[0].at("DATA_PAGAMENTO"),
                  std::string(c.situacao) == "OK" ? "19/12/2026" : "")
            << c.status;
    }
}

// --- Unibanco 500 ------------------------------------------------------------------------

TEST_F(FixedReturn, UnibancoKinds) {
    // Adds the item that the last tax line names by its key 00000000007; the keys of the other
    // lines are found without any item being added in this test.
    item(7, 9007, 77);
    // The type at position 1 and, for type 2, the sub-kind at 65 decide where the key lies: 273
    // for type 1, 79 for sub-kind 0, 231 for sub-kind 9 and 357 for sub-kind 6. Eight records lie
    // between header and trailer, and six of them give rows.
    const Result r = run("unibanco",
                         write({unibancoHeader(),
                                line500({{1, "1"},
                                         {165, "FORNECEDOR UM"},
                                         {195, "1234"},
                                         {199, "056789"},
                                         {205, "7"},
                                         {215, "409"},
                                         {273, "0000000001"},
                                         {376, "17"},
                                         {378, "181226"},
                                         {399, "151226"},
                                         {405, "0000000150050"},
                                         {488, "0000000150000"}}),
                                line500({{1, "1"},
                                         {273, "0000000002"},
                                         {376, "30"},
                                         {378, "181226"},
                                         {399, "151226"},
                                         {405, "0000000000100"},
                                         {488, "0000000000100"}}),
                                line500({{1, "3"}, {65, "0"}}),
                                line500({{1, "2"},
                                         {44, "0341"},
                                         {48, "0987"},
                                         {52, "0000654321"},
                                         {65, "0"},
                                         {66, "0000000004321"},
                                         {79, "000000000000005"},
                                         {106, "FAVORECIDO DOIS"},
                                         {253, "101226"},
                                         {324, "3"},
                                         {325, "X"},
                                         {351, "111226"},
                                         {376, "52"},
                                         {384, "AB"}}),
                                line500({{1, "2"}, {65, "5"}, {79, "000000000000006"}}),
                                line500({{1, "2"},
                                         {44, "0237"},
                                         {65, "9"},
                                         {66, "0000000000990"},
                                         {100, "121226"},
                                         {106, "CEDENTE NOVE"},
                                         {231, "000000000000006"},
                                         {253, "091226"},
                                         {376, "52"}}),
                                line500({{1, "2"},
                                         {2, "0456"},
                                         {6, "123456"},
                                         {12, "1"},
                                         {13, "PREVIDENCIA"},
                                         {65, "6"},
                                         {66, "0000000088000"},
                                         {334, "2"},
                                         {351, "261220"},
                                         {357, "00000001234"},
                                         {376, "52"}}),
                                line500({{1, "2"},
                                         {13, "RECEITA"},
                                         {65, "6"},
                                         {66, "0000000010000"},
                                         {334, "1"},
                                         {351, "261221"},
                                         {357, "00000000007"},
                                         {376, "52"},
                                         {384, "XY"}}),
                                line500({{1, "9"}})}),
                         "legenda anterior");
    ASSERT_EQ(r.rows.size(), 6u);
    // The due date comes from 399 and the payment date from 378, so the later date in the line's
    // order is the earlier one on the calendar. Two different amounts, 150050 and 150000 cents,
    // show which place feeds which column.
    EXPECT_EQ(r.row(0, kReturnColumns), cells({"1",          "OK",
                                               "",           "FORNECEDOR UM",
                                               "409",        "1234",
                                               "",           "56789",
                                               "7",          "409/1234/56789-7/FORNECEDOR UM",
                                               "0000000001", "1500,5",
                                               "1500",       "0",
                                               "",           "15/12/2026",
                                               "18/12/2026", "",
                                               "",           "",
                                               "",           "",
                                               "9001",       "D",
                                               "409",        "71",
                                               "1",          ""}));
    // Status "30" is neither paid nor rejected: the row is still given, but with an empty status,
    // PROCESSAR at 0 and no payment date, although the line carries 181226 at 378.
    EXPECT_EQ(r.row(1, {"ID", "SITUACAO", "PROCESSAR", "DATA_PAGAMENTO"}), "2||0|");
    // Type 3 is passed over without counting.
    EXPECT_EQ(r.row(2, kReturnColumns), cells({"3",
                                               "REJEITADO",
                                               "",
                                               "FAVORECIDO DOIS",
                                               "341",
                                               "0987",
                                               "3",
                                               "654321",
                                               "X",
                                               "341/0987-3/654321-X",
                                               "000000000000005",
                                               "43,21",
                                               "43,21",
                                               "0",
                                               "",
                                               "10/12/2026",
                                               "",
                                               "AB",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "9005",
                                               "D",
                                               "409",
                                               "75",
                                               "1",
                                               ""}));
    // Sub-kind 5 has no key but counts: ID 4 is not used.
    EXPECT_EQ(r.row(3, kReturnColumns), cells({"5",
                                               "OK",
                                               "",
                                               "CEDENTE NOVE",
                                               "237",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "237/CEDENTE NOVE",
                                               "000000000000006",
                                               "9,9",
                                               "9,9",
                                               "0",
                                               "",
                                               "09/12/2026",
                                               "12/12/2026",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "9006",
                                               "D",
                                               "409",
                                               "76",
                                               "1",
                                               ""}));
    // A tax line has no bank field of its own, so the bank shown is 409. The "2" at 334 gives the
    // GPS label. Its date at 351 is year first, "261220" being 20/12/2026, while the other
    // sub-kinds write day first, and that one date serves as both due and payment date.
    EXPECT_EQ(r.row(4, kReturnColumns), cells({"6",
                                               "OK",
                                               "",
                                               "PREVIDENCIA",
                                               "409",
                                               "0456",
                                               "",
                                               "123456",
                                               "1",
                                               "409/GPS/PREVIDENCIA",
                                               "00000001234",
                                               "880",
                                               "880",
                                               "0",
                                               "",
                                               "20/12/2026",
                                               "20/12/2026",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "10234",
                                               "D",
                                               "409",
                                               "1304",
                                               "1",
                                               ""}));
    // The "1" at 334 gives DARF instead of GPS. The code XY at 384 turns the status "52", accepted
    // on the line before, into a rejection, and is reported in IR1.
    EXPECT_EQ(r.row(5, {"ID", "SITUACAO", "CAMPO_TOTAL", "IR1", "IR2", "DATA_VENCIMENTO"}),
              "7|REJEITADO|409/DARF/RECEITA|XY||21/12/2026");
    EXPECT_EQ(r.label, kPagamentos);
    EXPECT_EQ(r.flag, 0);
    EXPECT_TRUE(r.processa);
}

// --- every reader ------------------------------------------------------------------------

TEST_F(FixedReturn, EveryReaderRefusesARemittanceFile) {
    // The last two cases fix the order of the checks. One remittance header is 320 characters long
    // and the other has a blank at 2 and no bank code at 67; both must still be told as
    // remittances, not as a wrong length or another bank's file.
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
    } cases[] = {
        {"bradesco", {bradescoHeader("1", "0"), bradescoDetail({{120, "D1"}}), trailer500()}},
        {"safra", {safraHeader("1"), safraDetail(safraKey('D', 1), {{108, "L"}}), trailer400()}},
        {"unibanco", {record({{1, "0"}, {2, "1"}, {3, "REMESSA"}}, 320)}},
        {"unibanco", {line500({{1, "0"}, {3, "REMESSA"}}), line500({{1, "9"}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        expectRefused(c.layout, c.lines, kRemessa);
    }
}

TEST_F(FixedReturn, BlankAmountsAreEmptyColumnsSafrasZero) {
    // The Unibanco case names key 7, so the item must exist for its line to give a row at all.
    item(7, 9007, 77);
    // The Bradesco line is built with line500 and not with bradescoDetail, because the helper
    // fills 195 and 205 with zeros, and a zero amount is not the same as a blank one: zeros give
    // "0", blanks give an empty cell.
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
        const char* amounts;  // VALOR_DOCUMENTO|VALOR_PAGAMENTO
    } cases[] = {
        {"bradesco",
         {bradescoHeader(),
          line500({{1, "1"}, {120, "D1"}, {264, "01"}, {266, "20261218"}, {279, "BW"}}),
          trailer500()},
         "|"},
        {"unibanco",
         {unibancoHeader(),
          line500({{1, "1"}, {273, "0000000007"}, {376, "17"}, {378, "181226"}, {399, "151226"}}),
          trailer500()},
         "|"},
        // Safra: an empty amount counts as 0.
        {"safra",
         {safraHeader(), safraDetail(safraKey('D', 1), {{108, "K"}, {109, "00"}, {371, "181226"}}),
          trailer400()},
         "0|0"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.layout, c.lines);
        ASSERT_EQ(r.rows.size(), 1u) << c.layout;
        EXPECT_EQ(r.row(0, {"VALOR_DOCUMENTO", "VALOR_PAGAMENTO"}), c.amounts) << c.layout;
        // A missing amount does not touch the status, which comes from the codes and the date
        // alone.
        EXPECT_EQ(r.rows[0].at("SITUACAO"), "OK") << c.layout;
    }
}

TEST_F(FixedReturn, ARepeatedKeyGivesARowPerLine) {
    // Two details that differ in the code at 279 only. In mode "1" BD is accepted and BW is not,
    // so the two rows can be told apart by their status as well as by their ID.
    const std::string scheduled =
        bradescoDetail({{120, "D1"}, {264, "01"}, {266, "20261218"}, {279, "BD"}});
    const std::string paid =
        bradescoDetail({{120, "D1"}, {264, "01"}, {266, "20261218"}, {279, "BW"}});
    // Both lines name D1. The second neither replaces the first nor is dropped as a duplicate, so
    // whoever reads the rows must expect the same payment more than once.
    const Result r = run("bradesco", {bradescoHeader("1"), scheduled, paid, trailer500()});
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.row(0, {"ID", "IR1", "SITUACAO"}), "1|BD|OK");
    EXPECT_EQ(r.row(1, {"ID", "IR1", "SITUACAO"}), "2|BW|REJEITADO");
}

TEST_F(FixedReturn, AnotherBanksFileAndFileErrorsAreRefused) {
    // This one file serves two readers. Unibanco's finds the Bradesco mode digit between two
    // blanks at 67-69, which is the ' 0 ' of the message, while Safra's stops sooner because a
    // line of 500 characters exceeds its 400.
    const std::vector<std::string> bradescoFile{bradescoHeader(), bradescoDetail({{120, "D1"}}),
                                                trailer500()};
    // The path is never written to, so opening it must fail with the message that the file was not
    // found.
    const fs::path missing = dir_ / "nada.ret";
    const fs::path noBreaks = dir_ / "sem_quebra.ret";
    {
        std::ofstream out(noBreaks, std::ios::binary);
        out << std::string(1 << 20, '1');
    }
    struct Case {
        const char* layout;
        std::vector<std::string> lines;  // written to the file; none: `file` as it stands
        fs::path file;
        std::string message;
    } cases[] = {
        {"unibanco",
         bradescoFile,
         {},
         ", linha 1, posições 67-69: o header traz ' 0 ' no lugar do banco; este retorno é do "
         "banco 409."},
        {"bradesco",
         {unibancoHeader(), line500({{1, "9"}})},
         {},
         ", linha 1, posições 2-9 (codigo_comunicacao): '2RETORNO' não é o código de comunicação "
         "de um retorno PAGFOR do Bradesco."},
        {"safra",
         {line400({{1, "0"}, {2, "2"}, {77, "237BRADESCO"}}), trailer400()},
         {},
         ", linha 1, posições 77-79: o header traz '237' no lugar do banco; este retorno é do "
         "banco 422."},
        {"safra", bradescoFile, {}, ", linha 1: a linha passa de 400 caracteres."},
        {"bradesco", {}, noBreaks, ", linha 1: a linha passa de 500 caracteres."},
        {"unibanco", {}, missing, ""},
    };
    for (const Case& c : cases) {
        // A case either brings lines, which are written to a new file, or brings a path to use as
        // it is. A case with neither would run on an empty path.
        const fs::path file = c.lines.empty() ? c.file : write(c.lines);
        try {
            run(c.layout, file);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const Exception& e) {
            // An empty message stands for the file that does not exist, whose text has a form of
            // its own. The other messages all start with the file's path, so the table holds just
            // the part after it.
            const std::string expected = c.message.empty()
                                             ? "Arquivo " + missing.string() + " não encontrado."
                                             : "Arquivo " + file.string() + c.message;
            EXPECT_EQ(std::string(e.what()), expected) << c.layout;
        }
        // Checked after each case, so that rows from a refused file, or from the run before it,
        // would be noticed.
        EXPECT_TRUE(last_.rows.empty()) << c.message;
    }
}

TEST_F(FixedReturn, Utf8FileIsReadAsUtf8) {
    // "AÇÃO" in UTF-8 in the payee's name: 500 characters in 502 bytes.
    std::string detail = bradescoDetail({{18, "ACAO LTDA"}, {120, "D1"}, {264, "01"}});
    // Index 18 is position 19, the "C" of ACAO; two one-byte letters give way to two letters of
    // two bytes each. What follows moves by two bytes, so the key at 120 is found only if
    // positions are counted in characters and not in bytes.
    detail.replace(18, 2, "\xc3\x87\xc3\x83");
    const Result r = run("bradesco", {bradescoHeader(), detail, trailer500()});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].at("FORNECEDOR"), "AÇÃO LTDA");
}

TEST_F(FixedReturn, MalformedLinesNameLineAndPositionsAndPostNothing) {
    // The sound line that the Bradesco cases repeat or damage. It comes first in several files so
    // that the message must name the later line, and so that a row already read has to be given up
    // with the rest.
    const std::string good = bradescoDetail({{120, "D1"}, {205, "000000000000100"}});
    const std::string goodSafra = safraDetail(safraKey('D', 1), {{108, "C"}});
    // An amount is thirteen digits in these messages. Bradesco's paid amount at 205 has two more
    // digits after them for the cents, which is why "00000000015X050" is quoted as '00000000015X0'
    // with positions 205-217. A missing trailer is reported at the last line that was read.
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"bradesco",
         {bradescoHeader("X"), good, trailer500()},
         ", linha 1, posição 68 (codigo_origem): 'X' não é um dígito."},
        {"bradesco",
         {bradescoHeader(), good, "5" + good.substr(1), trailer500()},
         ", linha 3, posição 1: tipo de registro '5' inválido."},
        {"bradesco",
         {bradescoHeader(), good, trailer500(), good},
         ", linha 4, posição 1: registro depois do trailer de arquivo."},
        {"bradesco", {bradescoHeader(), good}, ", linha 2: falta o trailer de arquivo (tipo 9)."},
        {"bradesco",
         {bradescoHeader(), good.substr(0, 499), trailer500()},
         ", linha 2: tamanho 499, esperado 500."},
        {"bradesco",
         {bradescoHeader(), good, bradescoDetail({{120, "D2"}, {205, "00000000015X050"}}),
          trailer500()},
         ", linha 3, posições 205-217 (valor_pagamento): '00000000015X0' não é um valor."},
        {"bradesco",
         {bradescoHeader(), bradescoDetail({{120, "D1"}, {266, "20261332"}, {279, "BW"}}),
          trailer500()},
         ", linha 2, posições 266-273 (data_efetivacao): '20261332' não é uma data."},
        {"safra",
         {safraHeader(), goodSafra,
          safraDetail(safraKey('D', 2), {{108, "C"}, {153, "00000001500X0"}}), trailer400()},
         ", linha 3, posições 153-165 (valor_documento): '00000001500X0' não é um valor."},
        {"safra", {safraHeader(), goodSafra}, ", linha 2: falta o trailer de arquivo (tipo 9)."},
        {"unibanco",
         {unibancoHeader(), line500({{1, "7"}})},
         ", linha 2, posição 1: tipo de registro '7' inválido."},
        {"unibanco",
         {unibancoHeader(), line500({{1, "1"}, {273, "0000000001"}, {405, "0000000A50050"}}),
          trailer500()},
         ", linha 2, posições 405-417 (valor_documento): '0000000A50050' não é um valor."},
        // Digits one place off: "5 " is no amount of 0,05.
        {"unibanco",
         {unibancoHeader(), line500({{1, "1"}, {273, "0000000001"}, {405, "000000000005 "}}),
          trailer500()},
         ", linha 2, posições 405-417 (valor_documento): '000000000005 ' não é um valor."},
        {"safra",
         {safraHeader(), safraDetail(safraKey('D', 1), {{108, "C"}, {153, "5            "}}),
          trailer400()},
         ", linha 2, posições 153-165 (valor_documento): '5            ' não é um valor."},
    };
    for (const Case& c : cases) expectFailure(c.layout, c.lines, c.message);
}

// `l` with its own record number `n` in its last six positions.
std::string numberedAs(std::string l, int n) {
    // Works for both widths because it counts from the end: the number lands at 495-500 or at
    // 395-400. The line is taken by value, so the caller's own copy keeps its number; it must have
    // at least six characters.
    return l.replace(l.size() - 6, 6, count6(n));
}

// Each record carries its place in the file, and the trailer the file's count and sum: a record
// repeated, missing or moved, or a trailer one off, is refused at its line with both values.
TEST_F(FixedReturn, RepeatedMissingOrMovedRecordsAndTrailersOneOffAreRefused) {
    const std::string d1 = bradescoDetail({{120, "D1"}, {205, "000000000000100"}});
    const std::string d2 = bradescoDetail({{120, "D2"}, {205, "000000000000200"}});
    const std::string s1 = safraDetail(safraKey('D', 1), {{108, "C"}});
    // Bradesco's trailer: the records at 2-7, the paid sum at 8-24.
    auto trailer = [](int records, long long cents) {
        // The count takes in the header and the trailer themselves, so a file with two details has
        // 4 records. The sum is in cents, padded to 17 digits to fill 8-24: 300 stands for the
        // 3,00 of the two details.
        return line500({{1, "9"}, {2, count6(records)}, {8, zeros(cents, 17)}});
    };
    // Each file has one thing wrong. Where a record is repeated, the trailer still gives the right
    // count and sum, 4 records and 200 cents, so nothing but the record number can raise the
    // error. The two trailer cases are the reverse: the numbers are in order and one total is off
    // by one.
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"bradesco",
         {bradescoHeader(), numberedAs(d1, 2), numberedAs(d1, 2), trailer(4, 200)},
         ", linha 3, posições 495-500 (sequencial): o registro traz o número '000002'; é o "
         "registro 3 do arquivo."},
        {"bradesco",
         {bradescoHeader(), numberedAs(d1, 2), numberedAs(d2, 4), trailer(4, 300)},
         ", linha 3, posições 495-500 (sequencial): o registro traz o número '000004'; é o "
         "registro 3 do arquivo."},
        {"bradesco",
         {bradescoHeader(), numberedAs(d2, 3), numberedAs(d1, 2), trailer(4, 300)},
         ", linha 2, posições 495-500 (sequencial): o registro traz o número '000003'; é o "
         "registro 2 do arquivo."},
        {"bradesco",
         {bradescoHeader(), d1, d2, numberedAs(trailer(4, 300), 5)},
         ", linha 4, posições 495-500 (sequencial): o registro traz o número '000005'; é o "
         "registro 4 do arquivo."},
        {"bradesco",
         {bradescoHeader(), d1, d2, trailer(5, 300)},
         ", linha 4, posições 2-7 (quantidade_registros): o trailer conta 5 registros; o arquivo "
         "tem 4."},
        {"bradesco",
         {bradescoHeader(), d1, d2, trailer(4, 301)},
         ", linha 4, posições 8-24 (valor_total): o trailer soma 3,01; os registros de detalhe "
         "somam 3,00."},
        {"bradesco",
         {bradescoHeader(), bradescoHeader(), d1, trailer(4, 100)},
         ", linha 2, posição 1: header de arquivo fora do lugar (tipo 0)."},
        {"safra",
         {safraHeader(), numberedAs(s1, 2), numberedAs(s1, 2), trailer400()},
         ", linha 3, posições 395-400 (sequencial): o registro traz o número '000002'; é o "
         "registro 3 do arquivo."},
        {"safra",
         {safraHeader(), s1, numberedAs(trailer400(), 4)},
         ", linha 3, posições 395-400 (sequencial): o registro traz o número '000004'; é o "
         "registro 3 do arquivo."},
        {"safra",
         {safraHeader().replace(394, 6, "00000A"), s1, trailer400()},
         ", linha 1, posições 395-400 (sequencial): o registro traz o número '00000A'; é o "
         "registro 1 do arquivo."},
    };
    for (const Case& c : cases) expectFailure(c.layout, c.lines, c.message);
}

// A control byte is refused wherever it stands, DEL as the others; a first line too short for
// the header's marks is told by its length.
TEST_F(FixedReturn, ControlBytesAndAShortFirstLine) {
    std::string del = bradescoDetail({{18, "ACME"}, {120, "D1"}});
    // Index 19 is position 20, inside the payee's name that starts at 18. The byte replaces a
    // letter, so the line keeps its length and cannot be refused for that instead.
    del[19] = '\x7f';
    std::string tab = del;
    tab[19] = '\t';
    // The one-character files have the right type "0" but none of the marks that tell the bank or
    // a remittance, so a reader that looked for those marks first would give a misleading message.
    struct Case {
        const char* layout;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"bradesco",
         {bradescoHeader(), del, trailer500()},
         ", linha 2, posição 20: caractere de controle DEL dentro do registro."},
        {"bradesco",
         {bradescoHeader(), tab, trailer500()},
         ", linha 2, posição 20: caractere de controle TAB dentro do registro."},
        {"bradesco", {"0", trailer500()}, ", linha 1: tamanho 1, esperado 500."},
        {"safra", {"0", trailer400()}, ", linha 1: tamanho 1, esperado 400."},
        {"unibanco", {"0"}, ", linha 1: tamanho 1, esperado 500."},
    };
    for (const Case& c : cases) expectFailure(c.layout, c.lines, c.message);
}

}  // namespace
}  // namespace zv
