/*
 * Exercises the Itaú CNAB 240 writer from four sides: the composed lines, the arithmetic of the
 * amounts, the refusal of faulty batches and the check of a finished file. The layout tests put
 * rows into the demo environment, compose it in memory and compare column ranges or parsed fields.
 * The refusal tests go through runRemittance instead and look at the log, the transcript and the
 * output folder. With one row the lines run file header, lot header, details, lot trailer, file
 * trailer, so the first detail is at index 2. String offsets are one less than layout positions.
 */
#include "remittance/itau_cnab240.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo_environments.h"
#include "remittance/file_check.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Takes the environment by value, so a test can change its own copy afterwards and compose again
// without carrying anything over. The writer is new on each call too.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(ItauCnab240Writer(), std::move(env));
}

// Puts the row in place of the demo's items, so that a file has a single lot and the line indexes
// used below hold.
FakeEnvironment oneItem(MapRow item) {
    return withItems(itau::demo(), {std::move(item)});
}

// n counts from 1 and serves both to pick the line and as the line number given to the parser. A
// number outside the file makes at() throw, so a missing record fails the test instead of reading
// past the end.
ParsedRecord parse(const std::vector<std::string>& lines, int n, const char* layout) {
    return ItauCnab240Writer::layout(layout).parse(lines.at(static_cast<size_t>(n - 1)), n);
}

// With no items there is no file header either. The trailer then counts 000000 lots and 000001
// records, itself, and its pieces add up to 3+4+1+9+6+6+211 = 240 characters.
TEST(ItauCnab240, BatchWithoutLotsIsOnlyTheFileTrailer) {
    FakeEnvironment env = itau::demo();
    env.items.clear();
    EXPECT_EQ(compose(env), std::vector<std::string>{"341"
                                                     "9999"
                                                     "9" +
                                                     sp(9) + "000000" + "000001" + sp(211)});
}

TEST(ItauCnab240, DetailRecordsAndSequenceInLotByModality) {
    struct Case {
        const char* modality;
        std::vector<std::string> segments;  // position 14 (and 18-19 for J-52) of each detail line
    };
    const Case cases[] = {
        {"03", {"A", "B"}},        {"47", {"A", "B", "J", "J52"}},
        {"30", {"J", "J52", "B"}}, {"19", {"O"}},
        {"16", {"N", "B"}},
    };
    for (const auto& c : cases) {
        MapRow item = itau::row(1, "D", c.modality, 10);
        // The modalities share one row shape, so the segments found depend on the modality alone.
        item.set("RAZAO_SOCIAL_FAVORECIDO", T("X"));
        const auto lines = compose(oneItem(item));
        // The 4 are the header and trailer of the file and of the lot. This must stop the test on
        // a mismatch, since the loop below indexes the lines by the expected segments.
        ASSERT_EQ(lines.size(), c.segments.size() + 4) << c.modality;
        for (size_t i = 0; i < c.segments.size(); ++i) {
            const std::string& l = lines[i + 2];
            std::string seg = l.substr(13, 1);
            // J and J-52 carry the same letter at position 14, so positions 18-19 tell them apart.
            if (seg == "J" && l.substr(17, 2) == "52") seg = "J52";
            EXPECT_EQ(seg, c.segments[i]) << c.modality << " record " << i + 1;
            // The sequence at positions 9-13 counts records, not items: for modality 47 the one
            // item takes 00001 to 00004, with J and J-52 numbered separately.
            EXPECT_EQ(l.substr(8, 5), PreencherZeros(std::to_string(i + 1), 5)) << c.modality;
        }
        // The lot trailer counts the details plus the lot's own header and trailer, so modality 47
        // gives 4 + 2 = 000006.
        EXPECT_EQ(lines[lines.size() - 2].substr(17, 6),
                  PreencherZeros(std::to_string(c.segments.size() + 2), 6));
    }
}

TEST(ItauCnab240, RowAmounts) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, CellValue>> cells;
        // Expected results in cents, while the cells hold whole currency units: a fine of 2 and
        // interest of 1.5 give 350.
        int64_t additions, discounts;
    };
    // The two dates differ so that the cases show which one a rule uses. A fixed or percent
    // discount is held against the payment date, and the 18th itself still counts. A daily
    // discount runs from today: 15 to 20 December is 5 days, 5 × 1.25 = 6.25, where counting from
    // the payment date would give 2.50.
    const TDateTime pay = EncodeDate(2026, 12, 18), today = EncodeDate(2026, 12, 15);
    const Case cases[] = {
        {"late: fine and interest",
         {{"DIAS_ATRASO", N(2)}, {"MULTA", N(2)}, {"VALOR_MORA", N(1.5)}},
         350,
         0},
        {"late with expenses: expenses and the fine",
         {{"DIAS_ATRASO", N(2)}, {"DESPESAS", N(5)}, {"MULTA", N(2)}, {"VALOR_MORA", N(1.5)}},
         700,
         0},
        {"late with expenses, no fine: interest when there is a daily rate",
         {{"DIAS_ATRASO", N(2)},
          {"DESPESAS", N(5)},
          {"MORA_DIARIA", N(0.5)},
          {"VALOR_MORA", N(1.5)}},
         650,
         0},
        {"not late: only the expenses", {{"DESPESAS", N(5)}, {"MULTA", N(2)}}, 500, 0},
        {"percent discount up to the payment date",
         {{"DATA_DESCONTO1", D(2026, 12, 18)}, {"TIPO_DESCONTO", T("P")}, {"DESCONTO", N(10)}},
         0,
         2000},
        {"discount date passed", {{"DATA_DESCONTO1", D(2026, 12, 17)}, {"DESCONTO", N(10)}}, 0, 0},
        {"daily discount until the original due date",
         {{"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)}, {"DESCONTO_DIARIO", N(1.25)}},
         0,
         625},
        {"rebate and a fixed discount",
         {{"ABATIMENTO", N(10)}, {"DATA_DESCONTO1", D(2026, 12, 19)}, {"DESCONTO", N(3)}},
         0,
         1300},
        {"rebate and a daily discount",
         {{"ABATIMENTO", N(10)},
          {"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)},
          {"DESCONTO_DIARIO", N(1)}},
         0,
         1500},
    };
    for (const auto& c : cases) {
        MapRow r = itau::row(1, "D", "31", 200);
        for (const auto& [col, v] : c.cells) r.set(col, v);
        const ItemAmounts a = itauRowAmounts(r, pay, today);
        // The payment stays at 200.00 in every case, because additions and discounts are returned
        // beside it and not worked into it.
        EXPECT_EQ(a.payment, 20000) << c.what;
        EXPECT_EQ(a.additions, c.additions) << c.what;
        EXPECT_EQ(a.discounts, c.discounts) << c.what;

        // The same row turned from title into transfer must lose its additions and discounts,
        // whatever its cells hold. The change comes after the title's checks because it alters the
        // row in place.
        r.set("TIPO", T("T"));
        const ItemAmounts t = itauRowAmounts(r, pay, today);
        EXPECT_EQ(t.additions + t.discounts, 0) << "transfer: " << c.what;
    }
}

// Positions 18-43 hold 3 digits, the bank, the agency zero-filled to 5, a blank, the account
// zero-filled to 12 and 2 places for the check digit. A single digit goes to the right, as in "
// 5", and a double one fills both. Modalities 02 and 10 zero the account and digit although the
// row has them, and 45 blanks everything after its leading 009.
TEST(ItauCnab240, PayeeAccountInSegmentA) {
    struct Case {
        const char* bank;
        const char* modality;
        const char* digit;
        std::string positions18to43;
    };
    const Case cases[] = {
        {"237", "03", "45",
         "000"
         "237"
         "01111"
         " "
         "000000033333"
         "45"},
        {"237", "03", "5",
         "000"
         "237"
         "01111"
         " "
         "000000033333"
         " 5"},
        {"341", "02", "5",
         "000"
         "341"
         "01111"
         " "
         "000000000000"
         " 0"},
        {"341", "10", "5",
         "000"
         "341"
         "01111"
         " "
         "000000000000"
         " 0"},
        {"341", "01", "5",
         "000"
         "341"
         "01111"
         " "
         "000000033333"
         " 5"},
        {"341", "45", "5", "009" + sp(23)},
    };
    for (const auto& c : cases) {
        MapRow item = itau::row(1, "D", c.modality, 10);
        item.set("CODIGO_BANCO_FORNECEDOR", T(c.bank))
            .set("CODIGO_AGENCIA_FORNECEDOR", T("1111"))
            .set("CONTA_CORRENTE", T("33333"))
            .set("DIGITO_CONTA_CORRENTE", T(c.digit));
        const auto lines = compose(oneItem(item));
        EXPECT_EQ(lines.at(2).substr(17, 26), c.positions18to43) << c.bank << "/" << c.modality;
    }
}

TEST(ItauCnab240, TaxFormsNotInTheDemo) {
    MapRow darf = itau::row(1, "D", "16", 100);
    darf.set("CODIGO_RECEITA_TRIBUTO", T("5952"))
        .set("TIPO_CONTRIBUINTE", T("2"))
        .set("ID_CONTRIBUINTE", T("12.345.678/0001-95"))
        .set("EXERCICIO", T("30112026"))
        .set("NUMERO_REFERENCIA_TRIBUTO", T("123"))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    auto lines = compose(oneItem(darf));
    // The slice is the whole tax form, 178 characters. The contributor's id loses its punctuation
    // and the reference 123 is zero-filled to 17 digits. Without charges the two middle sums are
    // zero, and the principal equals the total of 100.00.
    EXPECT_EQ(lines.at(2).substr(17, 178),
              "02"
              "5952"
              "2"
              "12345678000195"
              "30112026"
              "00000000000000123"
              "00000000010000" +
                  zeros(14) + zeros(14) + "00000000010000" + "18122026" + "18122026" + sp(30) +
                  sp(30));
    EXPECT_EQ(parse(lines, 5, "trailer_lote_tributo").text("valor_outras"), zeros(14));

    MapRow simples = itau::row(1, "D", "18", 1234.56);
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(100000))
        .set("MULTA", N(1))
        .set("VALOR_MORA", N(2));
    lines = compose(oneItem(simples));
    const ParsedRecord n03 = parse(lines, 3, "segmento_N03");
    // The revenue is in cents on 9 digits. The percentage has two implied decimals: 1,234.56 of
    // 100,000.00 is 1.23456 percent, written 0123.
    EXPECT_EQ(n03.text("receita_bruta"), "010000000");
    EXPECT_EQ(n03.text("percentual"), "0123");
    EXPECT_EQ(n03.text("valor_multa"), "00000000000100");
    EXPECT_EQ(n03.text("valor_mora"), "00000000000200");

    // DPVAT keeps its discounts out of the trailer; only IPVA lots sum them there. Either way
    // the trailer's principals, less the discounts it carries, are the amount paid.
    MapRow dpvat = itau::row(1, "D", "27", 50);
    // No discount type is set, so the 5 is taken as a fixed amount. The row's 50.00 is already net
    // of it, which is why the record shows a revenue of 50.00 + 5.00 = 55.00.
    dpvat.set("DATA_DESCONTO1", D(2026, 12, 18)).set("DESCONTO", N(5));
    lines = compose(oneItem(dpvat));
    EXPECT_EQ(parse(lines, 3, "segmento_N08").text("tributo"), "08");
    EXPECT_EQ(parse(lines, 3, "segmento_N08").text("valor_receita"), "00000000005500");
    EXPECT_EQ(parse(lines, 3, "segmento_N08").text("valor_desconto"), "00000000000500");
    const ParsedRecord dpvatTrailer = parse(lines, 5, "trailer_lote_tributo");
    EXPECT_EQ(dpvatTrailer.text("valor_principal"), "00000000005000");
    EXPECT_EQ(dpvatTrailer.text("valor_outras"), zeros(14));
    EXPECT_EQ(dpvatTrailer.text("valor_total"), "00000000005000");
    MapRow ipva = dpvat;
    // Changing nothing but the modality shows that the trailer's form follows from it: 55.00 less
    // 5.00 here, a plain 50.00 for the DPVAT, and the same total for both.
    ipva.set("MODALIDADE_PAGAMENTO", T("25"));
    const ParsedRecord ipvaTrailer = parse(compose(oneItem(ipva)), 5, "trailer_lote_tributo");
    EXPECT_EQ(ipvaTrailer.text("valor_principal"), "00000000005500");
    EXPECT_EQ(ipvaTrailer.text("valor_outras"), "00000000000500");
    EXPECT_EQ(ipvaTrailer.text("valor_total"), "00000000005000");
    // The lines are still those of the DPVAT file, because the IPVA one was composed into a
    // temporary.
    EXPECT_EQ(parse(lines, 4, "segmento_B_tributo").text("telefone"), sp(11));
}

// The arguments are payment and revenue in cents, and the result is hundredths of a percent:
// payment × 10000 / revenue. Two halves are needed to tell this rounding from rounding up or down,
// as 12.5 falls and 37.5 rises. A zero revenue throws instead of dividing.
TEST(ItauCnab240, RevenuePercentageRoundsHalvesToEven) {
    EXPECT_EQ(itauRevenuePercentage(123456, 10000000), 123);
    EXPECT_EQ(itauRevenuePercentage(125, 10000), 125);
    EXPECT_EQ(itauRevenuePercentage(1, 800), 12);  // 12.5 → 12
    EXPECT_EQ(itauRevenuePercentage(3, 800), 38);  // 37.5 → 38
    EXPECT_THROW(itauRevenuePercentage(100, 0), ConversionError);
}

TEST(ItauCnab240, EmptyLotKeepsTheTrailerFormOfTheLotBefore) {
    // Lot 2 has a modality without records: its trailer takes the tax form of lot 1's N.
    FakeEnvironment env = itau::demo();
    env.items = {itau::row(1, "D", "17", 10), itau::row(2, "D", "99", 10)};
    const auto lines = compose(env);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6].substr(0, 23),
              "341"
              "0002"
              "5" +
                  sp(9) + "000002");
    EXPECT_EQ(lines[6].substr(23, 56), zeros(56));  // the tax form: four 14-digit sums
}

// Itaú's own validation, each case on a batch of the demo plus one faulty row; the log holds the
// messages in the order given.
TEST(ItauCnab240, ValidationCases) {
    // Shared ending of the message for an item that reached no lot. It can follow a more specific
    // message about the same row, so some cases expect two or three entries.
    const std::string leftOut =
        " não entrou em nenhum lote do arquivo (modalidade ou finalidade sem lote/registro)! O "
        "arquivo "
        "não pode ser gerado sem ele.";
    struct Case {
        const char* what;
        MapRow row;
        std::vector<std::string> log;
    };
    // The row number shows up in the log as 6000 plus itself, so row 10 is item 6010.
    MapRow noModality = itau::row(10, "D", "", 10);
    MapRow noModalityTransfer = itau::row(11, "T", " ", 10);
    MapRow noFinalidade = itau::row(12, "D", "01", 10);
    noFinalidade.set("FINALIDADE_DOC", T("  "));
    MapRow billWithoutLine = itau::row(13, "D", "28", 10);
    MapRow unknownModality = itau::row(14, "D", "99", 10);
    MapRow longQrCode = itau::row(15, "D", "47", 10);
    // One character more than the 77 the field takes. The item key of 21 characters below passes
    // its field of 20 in the same way, and neither may be cut to fit.
    longQrCode.set("PIX_QRCODE", T(std::string(78, 'Q')));
    MapRow zeroRevenue = itau::row(16, "D", "18", 10);
    MapRow longItemKey = itau::row(17, "D", "01", 10);
    longItemKey.set("SEQUENCIAL_ITEM_PAGAMENTO", T("123456789012345678901"));

    const Case cases[] = {
        {"title without modality",
         noModality,
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!",
          "Modalidade de pagamento inválida ou não preenchida!", "Item 6010" + leftOut}},
        {"transfer without modality",
         noModalityTransfer,
         {"Modalidade de pagamento inválida ou não preenchida!", "Item 6011" + leftOut}},
        {"title without service type",
         noFinalidade,
         {"\"Tipo de Serviço\" inválido ou não preenchido!", "Item 6012" + leftOut}},
        {"bill without typed line",
         billWithoutLine,
         {"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"}},
        {"modality without segments", unknownModality, {"Item 6014" + leftOut}},
        {"QR code longer than its field",
         longQrCode,
         {"Item 6015: campo pix_qrcode do registro segmento_J52_pix (posição 132, 77 caracteres) "
          "recebeu '" +
          std::string(78, 'Q') + "', maior que o campo!"}},
        {"gross revenue zero",
         zeroRevenue,
         {"Item 6016: registro segmento_N03: campo VALOR_RECEITA_BRUTA_ACUMULADA: receita bruta "
          "acumulada "
          "zero, sem percentual para o pagamento"}},
        {"item key longer than its field",
         longItemKey,
         {"Item 123456789012345678901: campo seu_numero do registro segmento_A (posição 74, 20 "
          "caracteres) "
          "recebeu '123456789012345678901', maior que o campo!"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that finding it empty at the end speaks for that case
        // alone.
        const fs::path dir = test::freshFolder("validation");
        FakeEnvironment env = itau::demo(dir);
        env.items.push_back(c.row);
        EXPECT_EQ(runRemittance(ItauCnab240Writer(), env).end, RunEnd::Cancelled) << c.what;
        EXPECT_EQ(env.log, c.log) << c.what;
        // One report and one closing message, however many entries the log has.
        EXPECT_EQ(env.transcript,
                  (std::vector<std::string>{"report", "info: Envio do arquivo cancelado !"}))
            << c.what;
        EXPECT_TRUE(env.sent.empty()) << c.what;
        EXPECT_TRUE(fs::is_empty(dir)) << c.what;
    }
}

// Tax forms whose charges pass the amount to pay are inconsistencies of the one report, each
// naming its item, beside the batch's other problems; nothing is written.
TEST(ItauCnab240, SpoiltTaxFormsAreReportedWithTheBatchsOtherProblems) {
    MapRow darf = itau::row(20, "D", "16", 10);
    // Charges of 8.00 and 5.00 against 10.00 to pay would leave a principal of -3.00. The GARE row
    // below gets the same sums, but its message lists fine and interest apart where the DARF's
    // gives their total.
    itau::lateCharges(darf, 2, 8, 5);
    MapRow gare = itau::row(21, "D", "22", 10);
    gare.set("MULTA", N(8)).set("VALOR_MORA", N(5));
    MapRow bill = itau::row(22, "D", "28", 10);
    bill.set("LINHA_DIGITAVEL_BOLETO", T("123"));
    const fs::path dir = test::freshFolder("spoilt");
    FakeEnvironment env = itau::demo(dir);
    for (const MapRow& r : {darf, gare, bill}) env.items.push_back(r);
    EXPECT_EQ(runRemittance(ItauCnab240Writer(), env).end, RunEnd::Cancelled);
    // The entries do not follow the row order: the bill was added last, yet its typed line is
    // reported before the two tax forms.
    EXPECT_EQ(
        env.log,
        (std::vector<std::string>{
            "Item 6022: a linha digitável (campo LINHA_DIGITAVEL_BOLETO) '123' deve ter 47 "
            "dígitos (boleto) ou 48 (conta ou tributo), só dígitos!",
            "Item 6020: registro segmento_N02: o valor a pagar 10,00 é menor que acréscimos "
            "13,00: o principal seria negativo!",
            "Item 6021: registro segmento_N05: o valor a pagar 10,00 é menor que multa 8,00 + "
            "juros 5,00: o principal seria negativo!",
        }));
    EXPECT_EQ(env.transcript,
              (std::vector<std::string>{"report", "info: Envio do arquivo cancelado !"}));
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(ItauCnab240, CheckFindsEveryItemOnceWithItsPayment) {
    const fs::path dir = test::freshFolder("check");
    const auto golden = itau::goldenLines();
    ItauCnab240Writer writer;
    FakeEnvironment env = itau::demo();
    ComposeState state;
    LinesSink sink;
    // The lambda takes its layout from this same writer, so this has to run before the first
    // check. The lines in the sink are not used.
    writer.compose(env, sink, state);  // the amounts of the batch's items, as a run reads them

    auto check = [&](std::vector<std::string> lines, RunCounters counters) {
        // Binary mode keeps the line ends exactly as written here. Opening the file again empties
        // it, so the second check sees nothing of the first.
        std::ofstream out(dir / "f.REM", std::ios::binary);
        for (const auto& l : lines) out << l << "\r\n";
        // The check opens the file by its path, so the buffered lines must be on disk by then.
        out.close();
        CheckRequest req;
        req.bankCode = 341;
        req.layoutName = "CNAB 240";
        req.path = (dir / "f.REM").string();
        req.counters = counters;
        req.batch = BatchTotals{9, 435575};
        req.layout = &writer.fileLayout();
        return checkRemittanceFile(req);
    };
    // 38 lines are 18 headers and trailers, two for each of the 8 lots and two for the file, plus
    // 20 details.
    const RunCounters ok{38, 18, 20, Currency::parse("4355.75"), Currency::parse("4355.75")};
    const CheckOutcome passed = check(golden, ok);
    EXPECT_FALSE(passed.failed) << (passed.messages.empty() ? "" : passed.messages.front());

    // The title of lot 6 (J, J-52, B) dropped with its lot: one item and its amount missing.
    auto lost = golden;
    // Indexes 22 to 26 go: the lot header, three details and the lot trailer. The file trailer is
    // rewritten to 7 lots and 33 records, and the counters below drop to 16 + 17 = 33, so the file
    // agrees with itself and only the comparison with the batch can fail.
    lost.erase(lost.begin() + 22, lost.begin() + 27);
    lost[lost.size() - 1] =
        "341"
        "9999"
        "9" +
        sp(9) + "000007" + "000033" + sp(211);
    const CheckOutcome failed =
        check(lost, {33, 16, 17, Currency::parse("4355.75"), Currency::parse("4355.75")});
    ASSERT_TRUE(failed.failed);
    EXPECT_EQ(failed.messages.size(), 2u);
    EXPECT_EQ(
        failed.messages.front(),
        "O arquivo contém 8 pagamento(s), mas o lote de pagamento tem 9! Tente gerá-lo novamente!");
}

}  // namespace
}  // namespace zv::remessa
