/*
 * Compares the 320-character lines of the Unibanco layouts with hand-written ones, and checks the
 * arithmetic behind the control field and the revenue share. A demo row goes into a
 * UnibancoContext beside the shared batch and account rows, its modality picks the layout, and the
 * layout renders the line. Whole lines are compared first, then single positions after one column
 * of a row is changed, and last the control and revenue functions on inputs given directly. The
 * dates are fixed constants, so the result does not depend on the day of the run.
 */
#include "remittance/unibanco320_records.h"

#include <gtest/gtest.h>

#include "remittance/field_filling.h"
#include "unibanco/demo_batch.h"

namespace zv::remessa {
namespace {

namespace demo = testing::unibanco;

// Static because a context keeps only the address of this row, which must still be valid when the
// layout renders.
const MapRow& batch() {
    static const MapRow b = demo::batchRow();
    return b;
}
const MapRow& account() {
    static const MapRow a = demo::account("remessas");
    return a;
}

// The detail of `item` as the writer renders it, numbered `sequence`.
std::string detail(const MapRow& item, int64_t sequence = 2) {
    UnibancoContext c;
    c.batch = &batch();
    c.account = &account();
    c.item = &item;
    c.modality = trim(item.value("MODALIDADE_PAGAMENTO").asText());
    c.today = EncodeDate(2026, 12, 15);
    c.paymentDate = EncodeDate(2026, 12, 18);
    c.sequence = sequence;
    // Reads the two dates set above, so it has to stay below them.
    c.amounts = rowAmounts(item, RowAmountRule::Plain, c.paymentDate, c.today);
    const UnibancoLayout* layout = unibanco::detailLayout(c.modality);
    // detailLayout gives null for a modality without a layout; the marker text then fails the
    // comparison instead of a null dereference ending the whole test program.
    if (!layout) return "<no layout>";
    return layout->render(c);
}

TEST(UnibancoRecords, EveryModalityLayoutGivesItsHandWrittenLine) {
    const auto golden = demo::goldenLines();
    const auto items = demo::items();
    // The golden file has a header before the items and a trailer after them, so item i is
    // golden[i + 1] with sequence i + 2: item 0 is the second line. Asserted, since the loop
    // indexes golden by this count.
    ASSERT_EQ(golden.size(), items.size() + 2);
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(golden[i + 1].size(), 320u) << "golden line " << i + 2;
        EXPECT_EQ(detail(items[i], static_cast<int64_t>(i) + 2), golden[i + 1])
            << "modality " << items[i].value("MODALIDADE_PAGAMENTO").asText();
    }

    UnibancoContext c;
    c.batch = &batch();
    c.account = &account();
    c.today = EncodeDate(2026, 12, 15);
    EXPECT_EQ(unibanco::headerLayout().render(c), golden.front());
    // The trailer reuses the header's context with the totals added. Sequence 11 follows the
    // header and nine items numbered 2 to 10; 233000 cents are 2330.00.
    c.sequence = 11;
    c.generatedCents = 233000;
    c.paymentCount = "9";
    EXPECT_EQ(unibanco::trailerLayout().render(c), golden.back());
}

TEST(UnibancoRecords, ModalitiesWithoutLayout) {
    for (const char* m : {"08", "10", "32", "", "1a"})
        EXPECT_EQ(unibanco::detailLayout(m), nullptr) << m;
    EXPECT_NE(unibanco::detailLayout("1"), nullptr);  // read as "01"
}

// Positions of one record kind as a row's values change them.
TEST(UnibancoRecords, FieldsThatFollowTheRow) {
    struct Case {
        const char* what;
        int item;  // index in the demo batch
        const char* column;
        CellValue value;
        int from;  // 1-based
        std::string expected;
    };
    // Some columns feed two places, so they have two cases. Digit "12" after account 56789 gives
    // "000056789" and "1" at 41 to 50, and its "2" goes to 314.
    const Case cases[] = {
        {"two-character digit: nine account characters and its first", 0, "DIGITO_CONTA_CORRENTE",
         T("12"), 41, "0000567891"},
        {"two-character digit: its second at 314", 0, "DIGITO_CONTA_CORRENTE", T("12"), 314, "2"},
        {"long bank name is cut to 20", 0, "NOME_BANCO_FORNECEDOR",
         T("União de Bancos Brasileiros"), 197, "AGENCIA UNIAO DE BAN"},
        {"CEP without hyphen", 0, "CEP_FORNECEDOR", T("13010000"), 172, "13010"},
        {"CEP with hyphen, complement", 0, "CEP_FORNECEDOR", T("13010-123"), 30, "123"},
        {"empty purpose: 0 at 54", 1, "FINALIDADE_DOC", T(""), 54, "0"},
        {"empty purpose: blanks at 307", 1, "FINALIDADE_DOC", T(""), 307, "     "},
        {"purpose 4", 1, "FINALIDADE_DOC", T("4"), 307, "00606"},
        {"another bank's order", 2, "CODIGO_BANCO_FORNECEDOR", T("237"), 237, "77500"},
        {"contributor kind 2", 5, "TIPO_CONTRIBUINTE", T("2"), 68, "1"},
        {"contributor kind other", 5, "TIPO_CONTRIBUINTE", T("3"), 68, "0"},
        {"revenue share rounded half to even", 4, "VALOR_RECEITA_BRUTA_ACUMULADA", N(600000.00), 46,
         "00002"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so a changed column does not reach the next one.
        MapRow item = demo::items()[static_cast<size_t>(c.item)];
        item.set(c.column, c.value);
        const std::string line = detail(item);
        // The length of the expected text sets how many characters are compared, so the blanks in
        // it must match too.
        EXPECT_EQ(charsAt(line, c.from, static_cast<int64_t>(c.expected.size())), c.expected)
            << c.what;
    }
}

// The product is (favoured + value) * operation, padded with zeros to at least 18 digits, and the
// field is its low-order 18. First case: 40912340000056789 + 15000 = 40912340000071789, times 5 is
// 204561700000358945.
TEST(UnibancoRecords, ControlFieldOfHandComputedInputs) {
    struct Case {
        const char* favoured;
        const char* value;
        const char* operation;
        const char* product;
        const char* field;
    };
    const Case cases[] = {
        // credit at 409, agency 1234, account 56789, 150.00, DOC
        {"040912340000056789", "0000000015000", "5", "204561700000358945", "204561700000358945"},
        // tax without payee, 150.00, TED
        {"000000000000000000", "0000000015000", "7", "000000000000105000", "000000000000105000"},
        // a 19-digit product keeps its low-order 18 digits
        {"999999999999999990", "0000000015000", "9", "9000000000000134910", "000000000000134910"},
        // the widest the layouts give: 18 and 13 nines
        {"999999999999999999", "9999999999999", "9", "9000089999999999982", "000089999999999982"},
        // an amount beyond 13 digits is added whole
        {"000000000000000000", "100000000000000", "1", "000100000000000000", "000100000000000000"},
        {"000000000000000001", "0000000000000", "0", "000000000000000000", "000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unibanco::controlProduct(c.favoured, c.value, c.operation), c.product)
            << c.favoured << " " << c.value << " " << c.operation;
        EXPECT_EQ(unibanco::controlField(c.favoured, c.value, c.operation), c.field) << c.favoured;
    }
    // Input that is not all digits, or is empty, gives no field at all; a leading blank is not
    // read as a zero.
    for (const char* bad : {"04091234000005678X", "", " 40912340000056789"})
        EXPECT_EQ(unibanco::controlField(bad, "0000000015000", "5"), std::nullopt) << bad;
    EXPECT_EQ(unibanco::controlField("040912340000056789", "0000000015000", "A"), std::nullopt);
}

TEST(UnibancoRecords, ControlFieldInputsByModality) {
    const auto items = demo::items();
    struct Case {
        size_t item;
        const char* favoured;
    };
    const Case cases[] = {
        {0, "040912340000056789"}, {1, "040905000000012345"}, {2, "040905000000022222"},
        {3, "040905000000000000"}, {4, "000000000000000000"}, {5, "000000000000001230"},
        {6, "000000000000000000"}, {8, "023700000000000000"},
    };
    for (const auto& c : cases) {
        // Only the item and its modality are set, so both calls below have to manage without
        // batch, account, dates or amounts.
        UnibancoContext ctx;
        ctx.item = &items[c.item];
        ctx.modality = items[c.item].value("MODALIDADE_PAGAMENTO").asText();
        EXPECT_EQ(unibanco::controlInputs(ctx).favoured, c.favoured) << ctx.modality;
        EXPECT_EQ(unibanco::controlProblem(ctx), "") << ctx.modality;
    }
}

// The share is amount * 10000 / gross, with both in the same unit, rounded half to even: 1500 *
// 10000 / 6000000 = 2.5 gives 2, while 7.5 gives 8. A gross of zero has no share.
TEST(UnibancoRecords, RevenueShare) {
    EXPECT_EQ(unibanco::revenueShare(15000, 1000000), 150);
    EXPECT_EQ(unibanco::revenueShare(15000, 6000000), 25);  // 25.0
    EXPECT_EQ(unibanco::revenueShare(1500, 6000000), 2);    // 2.5 to even
    EXPECT_EQ(unibanco::revenueShare(4500, 6000000), 8);    // 7.5 to even
    EXPECT_EQ(unibanco::revenueShare(100, 0), std::nullopt);
}

}  // namespace
}  // namespace zv::remessa
