// The row amounts of every writer, case by case from the banks' worked examples.

#include "remittance/row_amount.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zv::remessa {
namespace {

using Cells = std::vector<std::pair<const char*, CellValue>>;

// The rules measure against two different dates: a dated discount counts when DATA_DESCONTO1 is
// not before the payment date, while the daily discount counts days from today to the due date.
// Keeping the two three days apart exposes a mix-up: up to 20/12 there are 5 days from today but
// only 2 from the payment.
const TDateTime kPayment = EncodeDate(2026, 12, 18);
const TDateTime kToday = EncodeDate(2026, 12, 15);

// A title row paying `gross`, no charge or discount unless `cells` sets one.
MapRow title(double gross, const Cells& cells) {
    // Starts from a neutral title, so the expected additions and discounts of a case come only
    // from the cells it lists.
    MapRow r;
    for (const char* c :
         {"VALOR_DOCUMENTO", "DESPESAS", "TAXA_BOLETO", "VALOR_MORA", "MULTA", "ABATIMENTO",
          "DESCONTO", "DESCONTO_DIARIO", "DIAS_ATRASO", "MORA_DIARIA"})
        r.set(c, N(0));
    // "D" marks a title, the type whose charges and discounts count. With "V" the DESCONTO column
    // is an amount, with "P" a percentage of the gross. Modality 31 matters under the PAGFOR
    // options, where such a row with a zero VALOR_DOCUMENTO carries no amounts.
    r.set("TIPO", T("D")).set("TIPO_DESCONTO", T("V")).set("MODALIDADE_PAGAMENTO", T("31"));
    // Empty dates rather than zeros: with no discount date and no due date, neither the dated nor
    // the daily discount applies.
    r.set("DATA_DESCONTO1", CellValue()).set("DATA_VENCIMENTO_ORIGINAL", CellValue());
    r.set("VALOR_BRUTO", N(gross));
    // Must come after the defaults, so that a cell of the case replaces them, as "COB" replaces
    // modality "31".
    for (const auto& [c, v] : cells) r.set(c, v);
    return r;
}

// Fine 2.00 plus interest 1.50 gives additions of 350 cents under both Itau and Plain.
const Cells kLate{{"DIAS_ATRASO", N(3)}, {"MULTA", N(2)}, {"VALOR_MORA", N(1.5)}};
// The expenses push the interest out: 5.00 + 2.00 = 700 cents, not 850.
const Cells kLateWithExpenses{
    {"DIAS_ATRASO", N(3)}, {"DESPESAS", N(5)}, {"MULTA", N(2)}, {"VALOR_MORA", N(1.5)}};
// The discount date equals the payment date, the last day on which it still counts. The amount
// scales with the gross: 18.00 on 180, 20.00 on 200.
const Cells kPercentOnPaymentDate{
    {"DATA_DESCONTO1", D(2026, 12, 18)}, {"TIPO_DESCONTO", T("P")}, {"DESCONTO", N(10)}};
// Rebate 10, a fixed 3 up to the payment date and 1 a day up to 20/12.
const Cells kRebateDiscountDaily{{"ABATIMENTO", N(10)},
                                 {"DATA_DESCONTO1", D(2026, 12, 18)},
                                 {"DESCONTO", N(3)},
                                 {"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)},
                                 {"DESCONTO_DIARIO", N(1)}};
// The same discounts without the rebate. Under Plain the daily discount then joins the fixed one,
// 3.00 + 5 days at 1.00 = 800 cents; with the rebate present it is dropped, leaving 10.00 + 3.00 =
// 1300.
const Cells kDiscountAndDaily{{"DATA_DESCONTO1", D(2026, 12, 18)},
                              {"DESCONTO", N(3)},
                              {"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)},
                              {"DESCONTO_DIARIO", N(1)}};

TEST(RowAmounts, WorkedExamplesOfEveryRule) {
    // Cells and gross are in currency units, the expected additions and discounts in whole cents.
    // The initialisers are positional, so a case that passes options has to spell out kToday
    // before them.
    struct Case {
        const char* what;
        RowAmountRule rule;
        double gross;
        Cells cells;
        int64_t additions, discounts;
        TDateTime today = kToday;
        RowAmountOptions options = {};
    };
    using enum RowAmountRule;
    // The same cells appear under several rules because the rules differ in when a part counts.
    // One day past the due date, Itau gives no daily discount, while Plain multiplies by 20 - 21 =
    // -1 day and expects -100. Expenses without a fine keep the interest under Plain when a daily
    // rate is set: 5.00 + 1.50 = 650.
    const Case cases[] = {
        // Bradesco CNAB 240: percent discount of 200 plus the rebate; every charge counts.
        {"237 percent discount and rebate",
         BradescoBrasil,
         200,
         {{"DATA_DESCONTO1", D(2026, 12, 18)},
          {"TIPO_DESCONTO", T("P")},
          {"DESCONTO", N(10)},
          {"ABATIMENTO", N(5)}},
         0,
         2500},
        {"237 every charge",
         BradescoBrasil,
         200,
         {{"DESPESAS", N(1)}, {"TAXA_BOLETO", N(2)}, {"VALOR_MORA", N(3)}, {"MULTA", N(4)}},
         1000,
         0},
        // Banco do Brasil: 180 with 10 % gives 18.00 (face 198.00).
        {"001 percent discount", BradescoBrasil, 180, kPercentOnPaymentDate, 0, 1800},
        {"001 rebate, discount and daily discount from today", BradescoBrasil, 100,
         kRebateDiscountDaily, 0, 1000 + 300 + 500},
        {"001 no daily discount once today reaches the due date",
         BradescoBrasil,
         100,
         {{"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)}, {"DESCONTO_DIARIO", N(1)}},
         0,
         0,
         EncodeDate(2026, 12, 20)},
        {"001 discount date before the payment date",
         BradescoBrasil,
         100,
         {{"DATA_DESCONTO1", D(2026, 12, 17)}, {"DESCONTO", N(3)}},
         0,
         0},
        // Itaú.
        {"341 late: fine and interest", Itau, 100, kLate, 350, 0},
        {"341 late with expenses: expenses and the fine", Itau, 100, kLateWithExpenses, 700, 0},
        {"341 percent discount without rebate", Itau, 200, kPercentOnPaymentDate, 0, 2000},
        {"341 no daily discount after the due date without rebate",
         Itau,
         100,
         {{"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)}, {"DESCONTO_DIARIO", N(1)}},
         0,
         0,
         EncodeDate(2026, 12, 21)},
        // Real: 100 three days late gives 3.50 (face 96.50); with expenses 7.00.
        {"356 late: fine and interest", Plain, 100, kLate, 350, 0},
        {"356 late with expenses: interest left out", Plain, 100, kLateWithExpenses, 700, 0},
        {"356 late with expenses, no fine: interest with a daily rate",
         Plain,
         100,
         {{"DIAS_ATRASO", N(3)},
          {"DESPESAS", N(5)},
          {"MORA_DIARIA", N(0.5)},
          {"VALOR_MORA", N(1.5)}},
         650,
         0},
        {"356 rebate and dated discount: no daily discount", Plain, 100, kRebateDiscountDaily, 0,
         1300},
        {"356 without rebate: the discount and the daily discount", Plain, 100, kDiscountAndDaily,
         0, 300 + 500},
        {"356 daily discount counts even past the due date",
         Plain,
         100,
         {{"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)}, {"DESCONTO_DIARIO", N(1)}},
         0,
         -100,
         EncodeDate(2026, 12, 21)},
        // HSBC: a discount date before the payment date gives no first deduction.
        {"399 discount date passed",
         Plain,
         100,
         {{"DATA_DESCONTO1", D(2026, 12, 17)}, {"DESCONTO", N(3)}, {"ABATIMENTO", N(2)}},
         0,
         200},
        // PAGFOR: 1500.00 with rebate 100.00 and expenses 20.00.
        {"PAGFOR rebate and expenses",
         Plain,
         1500,
         {{"ABATIMENTO", N(100)}, {"DESPESAS", N(20)}, {"VALOR_DOCUMENTO", N(1580)}},
         2000,
         10000,
         kToday,
         RowAmountOptions::pagfor()},
        {"PAGFOR modality 31 without document value",
         Plain,
         1500,
         {{"ABATIMENTO", N(100)}, {"DESPESAS", N(20)}},
         0,
         0,
         kToday,
         RowAmountOptions::pagfor()},
        // Safra: COB and CAB without document value carry nothing; with one they do.
        {"Safra COB without document value",
         Plain,
         300,
         {{"MODALIDADE_PAGAMENTO", T("COB")}, {"ABATIMENTO", N(10)}, {"DESPESAS", N(4)}},
         0,
         0,
         kToday,
         RowAmountOptions::safra()},
        {"Safra COB with a rebate",
         Plain,
         300,
         {{"MODALIDADE_PAGAMENTO", T("COB")},
          {"VALOR_DOCUMENTO", N(306)},
          {"ABATIMENTO", N(10)},
          {"DESPESAS", N(4)}},
         400,
         1000,
         kToday,
         RowAmountOptions::safra()},
        {"Safra TED keeps its amounts",
         Plain,
         300,
         {{"MODALIDADE_PAGAMENTO", T("TED")}, {"ABATIMENTO", N(10)}},
         0,
         1000,
         kToday,
         RowAmountOptions::safra()},
        // Rounded once: 0.335 a day for 5 days is 1.68; 10 % of 1.15 is 0.115, so 0.12.
        {"daily discount rounded after the product",
         BradescoBrasil,
         100,
         {{"DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20)}, {"DESCONTO_DIARIO", N(0.335)}},
         0,
         168,
         EncodeDate(2026, 12, 15)},
        {"percent rounded half away from zero", Plain, 1.15, kPercentOnPaymentDate, 0, 12},
    };
    for (const auto& c : cases) {
        MapRow r = title(c.gross, c.cells);
        const ItemAmounts a = rowAmounts(r, c.rule, kPayment, c.today, c.options);
        // The cast truncates, so adding 0.5 rounds to the nearest cent for a gross that is not
        // negative. It is needed for 1.15, whose product with 100 falls just below 115 in binary.
        EXPECT_EQ(a.payment, static_cast<int64_t>(c.gross * 100 + 0.5)) << c.what;
        EXPECT_EQ(a.additions, c.additions) << c.what;
        EXPECT_EQ(a.discounts, c.discounts) << c.what;

        // Only the type changes and every other cell stays, so charges and discounts that counted
        // a moment ago must now be ignored because the row is a transfer.
        r.set("TIPO", T("T"));
        const ItemAmounts t = rowAmounts(r, c.rule, kPayment, c.today, c.options);
        EXPECT_EQ(t.additions, 0) << "transfer: " << c.what;
        EXPECT_EQ(t.discounts, 0) << "transfer: " << c.what;
        EXPECT_EQ(t.face(), t.payment) << "transfer: " << c.what;
    }
}

TEST(RowAmounts, FaceAmountOfTheWorkedExamples) {
    const ItemAmounts brasil = rowAmounts(title(180, kPercentOnPaymentDate),
                                          RowAmountRule::BradescoBrasil, kPayment, kToday);
    // The face is the payment less additions plus discounts: 18000 + 1800.
    EXPECT_EQ(brasil.face(), 19800);
    const ItemAmounts real = rowAmounts(title(100, kLate), RowAmountRule::Plain, kPayment, kToday);
    // Additions lower the face: 10000 - 350.
    EXPECT_EQ(real.face(), 9650);
    // PAGFOR's document value 1580.00 with the discount field 100.00 and no surcharge.
    MapRow pagfor =
        title(1500, {{"ABATIMENTO", N(100)}, {"DESPESAS", N(20)}, {"VALOR_DOCUMENTO", N(1)}});
    const ItemAmounts p =
        rowAmounts(pagfor, RowAmountRule::Plain, kPayment, kToday, RowAmountOptions::pagfor());
    // 150000 - 2000 + 10000. The column holds just 1.00, so a nonzero VALOR_DOCUMENTO lets the
    // amounts through, but the face is computed and not read from it.
    EXPECT_EQ(p.face(), 158000);
    const DiscountSurchargeFields f = discountSurchargeFields(p);
    EXPECT_EQ(f.discount, 10000);
    // The row has additions of 2000, yet none show as surcharge beside a discount. Without a
    // discount they do, as the next check shows, and negative additions give 0.
    EXPECT_EQ(f.surcharge, 0);
    EXPECT_EQ(discountSurchargeFields({100, 2000, 0}).surcharge, 2000);
    EXPECT_EQ(discountSurchargeFields({100, -5, 0}).surcharge, 0);
}

TEST(RowAmounts, FractionsOfACentAreNamed) {
    // A daily rate may have fractions of a cent, since rounding comes after multiplying by the
    // days.
    EXPECT_TRUE(centFractions(title(100, {{"DESCONTO_DIARIO", N(0.335)}})).empty());
    EXPECT_TRUE(
        centFractions(title(100, {{"TIPO_DESCONTO", T("P")}, {"DESCONTO", N(2.5)}})).empty());
    // The comparison is exact, so the order matters too: the gross comes before the fine. DESCONTO
    // 2.5 is an amount here, a whole 250 cents, and is not named.
    EXPECT_EQ(centFractions(title(0.005, {{"MULTA", N(1.001)}, {"DESCONTO", N(2.5)}})),
              (std::vector<std::string>{"O valor 0,005 de VALOR_BRUTO tem fração de centavo!",
                                        "O valor 1,001 de MULTA tem fração de centavo!"}));
    // The gross is the same 0.005 but goes unnamed, because this variant looks at the charges and
    // not at the payment itself.
    EXPECT_EQ(chargeCentFractions(title(0.005, {{"MULTA", N(1.001)}})),
              (std::vector<std::string>{"O valor 1,001 de MULTA tem fração de centavo!"}));
}

TEST(RowAmounts, UnreadableValueNamesItsColumn) {
    MapRow r = title(100, {{"DIAS_ATRASO", T("três")}});
    try {
        // Called only for its exception, so the result is dropped. Without a throw, FAIL marks the
        // test as failed and leaves it.
        rowAmounts(r, RowAmountRule::Plain, kPayment, kToday);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("DIAS_ATRASO"), std::string::npos) << e.what();
    }
}

// A tax record's principal is what is left of the payment once its other parts are taken out; a
// payment smaller than its parts is refused naming every value.
TEST(RowAmounts, PrincipalOfATaxRecord) {
    EXPECT_EQ(principalOf(30000, {{"multa", 1000}, {"juros", 500}}), 28500);
    EXPECT_EQ(principalOf(30000, {}), 30000);
    // Parts that use up the whole payment are still accepted: 1500 - 1000 - 500 leaves a principal
    // of 0.
    EXPECT_EQ(principalOf(1500, {{"multa", 1000}, {"juros", 500}}), 0);
    try {
        // One cent less than the 1500 of the parts is enough to be refused.
        principalOf(1499, {{"multa", 1000}, {"juros", 0}, {"outras entidades", 500}});
        FAIL() << "no refusal";
    } catch (const ConversionError& e) {
        // The zero "juros" is left out of the sum in the message, and cents are printed as units
        // with a decimal comma, 1499 as 14,99.
        EXPECT_STREQ(e.what(),
                     "o valor a pagar 14,99 é menor que multa 10,00 + outras entidades 5,00: o "
                     "principal seria negativo!");
    }
}

}  // namespace
}  // namespace zv::remessa
