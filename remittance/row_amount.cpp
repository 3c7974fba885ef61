/*
 * Works out, in whole cents, what one payment row pays, which charges it carries and which
 * discounts it takes, and refuses or reports values that cannot be written that way. rowAmounts
 * wraps the row with the payment date and today's date, then lets the bank's rule choose among the
 * row's charge and discount columns. The fraction checks read the exact decimals instead, because
 * the rounded cents would hide what they look for. The two functions at the end turn finished
 * amounts into record fields. Nothing is kept between calls.
 */
#include "remittance/row_amount.h"

#include <optional>

#include "platform/rtl/datetime.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/money_text.h"

#include "remittance/field_filling.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa {

namespace {

using fields::cents;
using fields::convert;
using fields::dateOf;
using fields::txt;

// Keeps every decimal of the stored value, where Row::amount gives cents; fractionsOf needs the
// digits that cents would lose.
detail::Decimal exact(const RowView& r, const char* column) {
    return convert(column, [&] { return r.value(column).asDecimal(); });
}

// An empty date never holds, so a title without the date gets no discount that depends on it.
bool onOrAfter(const std::optional<TDateTime>& d, TDateTime ref) {
    return d && *d >= ref;
}

// Keeps a reference to the row, so it must not outlive the RowView it was made from. Columns are
// read again on each call.
class Row {
  public:
    Row(const RowView& r, TDateTime payment, TDateTime today)
        : r_(r), payment_(payment), today_(today) {}

    int64_t amount(const char* column) const { return cents(&r_, column); }
    bool positive(const char* column) const { return amount(column) > 0; }
    // Judged on the exact value: a daily rate below half a cent still counts.
    bool exactlyPositive(const char* column) const { return fields::exactlyPositive(&r_, column); }
    int64_t gross() const { return amount("VALOR_BRUTO"); }

    // The percentage ("P") or fixed discount of the title.
    int64_t discount() const {
        // DESCONTO is a rate here and an amount otherwise: 2 on a gross of 10000 cents gives 200
        // cents as a percentage, but two currency units as a fixed value.
        if (trim(txt(&r_, "TIPO_DESCONTO")) == "P")
            return fields::percentOfCents(gross(), &r_, "DESCONTO");
        return amount("DESCONTO");
    }
    // The daily discount times the days from today to the original due date, rounded once.
    int64_t dailyDiscount() const {
        // Dereferences the due date, so callers test dueDateHolds() first, which is false for an
        // empty date. The day count turns negative once today is past the due date. Multiplying
        // before rounding matters: 0.333 a day over 3 days is 0.999, or 100 cents, where a rate
        // rounded first would give 99.
        return fields::centsTimes(&r_, "DESCONTO_DIARIO", due()->dayNumber() - today_.dayNumber());
    }
    bool discountDateHolds() const { return onOrAfter(dateOf(&r_, "DATA_DESCONTO1"), payment_); }
    bool dueDateHolds() const { return onOrAfter(due(), payment_); }
    // Compares today, while dueDateHolds() compares the payment date; the two can differ for the
    // same row. The due date must be present here as well.
    bool beforeDue() const { return today_ < *due(); }
    std::optional<TDateTime> due() const { return dateOf(&r_, "DATA_VENCIMENTO_ORIGINAL"); }
    int64_t daysLate() const {
        return convert("DIAS_ATRASO", [&] { return r_.value("DIAS_ATRASO").asInteger(); });
    }

  private:
    const RowView& r_;
    TDateTime payment_;
    TDateTime today_;
};

void bradescoBrasil(const Row& row, ItemAmounts& a) {
    a.additions = row.amount("DESPESAS") + row.amount("TAXA_BOLETO") + row.amount("VALOR_MORA") +
                  row.amount("MULTA");
    a.discounts = row.amount("ABATIMENTO");
    // The rebate is unconditional and the two discounts add to it, each under its own date test.
    // dueDateHolds() stands first because beforeDue() needs a due date.
    if (row.discountDateHolds()) a.discounts += row.discount();
    if (row.dueDateHolds() && row.beforeDue()) a.discounts += row.dailyDiscount();
}

// Expenses or the fine first, then the fine or the interest; the rebate or the dated discount
// first, then the dated or the daily discount.
void plain(const Row& row, bool todayGuard, ItemAmounts& a, bool dailyNeverNegative = false) {
    int64_t a1 = 0, a2 = 0, d1 = 0, d2 = 0;
    auto dailyDiscount = [&] {
        const int64_t v = row.dailyDiscount();
        return dailyNeverNegative && v < 0 ? 0 : v;
    };
    if (row.amount("DESPESAS") != 0) a1 = row.amount("DESPESAS");
    // For a late title with MULTA 200 and VALOR_MORA 30: without expenses the charges are 200 +
    // 30; with expenses of 500 they are 500 + 200 and the interest is left out. Interest joins the
    // expenses only when there is no fine, and MORA_DIARIA merely decides that, the amount being
    // VALOR_MORA.
    if (row.daysLate() > 0) {
        if (a1 == 0) {
            a1 = row.amount("MULTA");
            a2 = row.amount("VALOR_MORA");
        } else if (row.positive("MULTA")) {
            a2 = row.amount("MULTA");
        } else if (row.positive("MORA_DIARIA")) {
            a2 = row.amount("VALOR_MORA");
        }
    }
    if (row.positive("ABATIMENTO")) d1 = row.amount("ABATIMENTO");
    const bool daily = row.dueDateHolds() && row.exactlyPositive("DESCONTO_DIARIO");
    // After a rebate only one discount is taken, the dated one before the daily one. With rebate
    // 100, dated 50 and daily 10 the sum is 150; without the rebate both discounts count and give
    // 60. The today guard applies only to the second case.
    if (d1 != 0) {
        if (row.discountDateHolds() && row.positive("DESCONTO"))
            d2 = row.discount();
        else if (daily)
            d2 = dailyDiscount();
    } else {
        if (row.discountDateHolds()) d1 = row.discount();
        if (daily && (!todayGuard || row.beforeDue())) d2 = dailyDiscount();
    }
    a.additions = a1 + a2;
    a.discounts = d1 + d2;
}

}  // namespace

ItemAmounts rowAmounts(const RowView& item, RowAmountRule rule, TDateTime paymentDate,
                       TDateTime today, const RowAmountOptions& options) {
    ItemAmounts a;
    const Row row(item, paymentDate, today);
    a.payment = row.gross();
    // Other rows leave with both sums at 0, so their face() equals the payment.
    if (trim(txt(&item, "TIPO")) != "D") return a;
    switch (rule) {
        case RowAmountRule::BradescoBrasil:
            bradescoBrasil(row, a);
            break;
        case RowAmountRule::Itau:
            plain(row, true, a);
            break;
        case RowAmountRule::Plain:
            plain(row, false, a, options.dailyDiscountNeverNegative);
            break;
    }
    // VALOR_DOCUMENTO and the modality are read only when the options name modalities, so
    // plainRowAmountColumns() can omit them. The payment itself stays as it was.
    if (!options.noChargesWithoutDocumentValue.empty() && row.amount("VALOR_DOCUMENTO") == 0) {
        const std::string m = trim(txt(&item, "MODALIDADE_PAGAMENTO"));
        for (const auto& s : options.noChargesWithoutDocumentValue)
            if (m == s) a.additions = a.discounts = 0;
    }
    return a;
}

ItemColumns plainRowAmountColumns() {
    return {"VALOR_BRUTO",
            "TIPO",
            "DESPESAS",
            "DIAS_ATRASO",
            "MULTA",
            "VALOR_MORA",
            "MORA_DIARIA",
            "ABATIMENTO",
            "DESCONTO",
            "TIPO_DESCONTO",
            "DESCONTO_DIARIO",
            "DATA_DESCONTO1",
            "DATA_VENCIMENTO_ORIGINAL"};
}

namespace {

// The amounts whose cents are checked (a percentage DESCONTO is a rate, not an amount).
constexpr const char* kFractionColumns[] = {
    "VALOR_BRUTO", "VALOR_DOCUMENTO", "DESPESAS", "TAXA_BOLETO",           "VALOR_MORA",
    "MULTA",       "ABATIMENTO",      "DESCONTO", "VALOR_OUTRAS_ENTIDADES"};

std::vector<std::string> fractionsOf(const RowView& item, bool gross) {
    std::vector<std::string> out;
    const bool percent =
        item.hasColumn("TIPO_DESCONTO") && trim(txt(&item, "TIPO_DESCONTO")) == "P";
    for (const char* c : kFractionColumns) {
        if (!gross && std::string_view(c) == "VALOR_BRUTO") continue;
        if (!item.hasColumn(c) || (percent && std::string_view(c) == "DESCONTO")) continue;
        const detail::Decimal v = exact(item, c);
        // The digit count less the exponent is the number of decimals: 12.345 has 5 digits and
        // exponent 2, which leaves 3, so it is reported; 12.34 leaves 2 and passes.
        if (static_cast<int>(v.digits.size()) - v.exponent <= 2) continue;
        const std::string text = StringReplace(detail::plainText(v), ".", ",");
        out.push_back("O valor " + text + " de " + c + " tem fração de centavo!");
    }
    return out;
}

}  // namespace

std::vector<std::string> centFractions(const RowView& item) {
    return fractionsOf(item, true);
}

std::vector<std::string> chargeCentFractions(const RowView& item) {
    return fractionsOf(item, false);
}

ItemColumns chargeCentFractionColumns() {
    // TIPO_DESCONTO is no amount, but it decides whether DESCONTO is checked. The rest comes from
    // the list that fractionsOf walks, so both stay in step.
    ItemColumns out{"TIPO_DESCONTO"};
    for (const char* c : kFractionColumns)
        if (std::string_view(c) != "VALOR_BRUTO") out.push_back(c);
    return out;
}

int64_t principalOf(int64_t total, std::initializer_list<AmountPart> parts) {
    int64_t principal = total;
    for (const auto& p : parts) principal -= p.cents;
    // A principal of exactly 0 is accepted. A total of 10000 with parts 300 and 200 gives 9500; a
    // total of 400 with the same parts gives -100 and is refused. Parts of 0 are left out of the
    // message.
    if (principal >= 0) return principal;
    std::string named;
    for (const auto& p : parts) {
        if (p.cents == 0) continue;
        named += (named.empty() ? "" : " + ") + std::string(p.name) + " " +
                 moneyText(Currency::fromCents(p.cents));
    }
    throw ConversionError("o valor a pagar " + moneyText(Currency::fromCents(total)) +
                          " é menor que " + named + ": o principal seria negativo!");
}

DiscountSurchargeFields discountSurchargeFields(const ItemAmounts& a) {
    // Discounts win when both sums are above 0: 50 of discounts and 30 of additions give 50 and 0,
    // not the difference.
    if (a.discounts > 0) return {a.discounts, 0};
    return {0, a.additions > 0 ? a.additions : 0};
}

}  // namespace zv::remessa
