#pragma once
// A payment row's amounts: what it pays, the charges on it and the discounts it takes, in whole
// cents, by the rule of the writer's bank.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "remittance/cell_value.h"
#include "remittance/item_checks.h"

namespace zv::remessa {

// Amounts of one item in whole cents.
struct ItemAmounts {
    int64_t payment = 0;    // VALOR_BRUTO
    int64_t additions = 0;  // charges on a title
    int64_t discounts = 0;  // rebate and discounts on a title

    // The amount before charges and discounts.
    int64_t face() const { return payment - additions + discounts; }
};

enum class RowAmountRule {
    // Bradesco CNAB 240 and Banco do Brasil: every charge; the rebate, the dated discount and the
    // daily discount from today up to the original due date.
    BradescoBrasil,
    // Itaú: the plain rule, with the daily discount of a title without rebate only while today
    // is before the original due date.
    Itau,
    // Real, HSBC, Unibanco, PAGFOR, Citibank: expenses or fine with interest; rebate or dated
    // discount, then the daily discount.
    Plain,
};

struct RowAmountOptions {
    // Title rows of these modalities whose VALOR_DOCUMENTO is 0 carry no charges or discounts.
    std::vector<std::string> noChargesWithoutDocumentValue;
    // A daily discount counted from a today past the original due date gives 0, never less.
    bool dailyDiscountNeverNegative = false;

    static RowAmountOptions pagfor() { return {{"31"}}; }
    static RowAmountOptions safra() { return {{"COB", "CAB"}}; }
    static RowAmountOptions citibank() { return {{}, true}; }
};

// The amounts of a row of the file query (transfer rows, TIPO other than "D", carry neither
// charges nor discounts). A value that does not convert raises ConversionError naming its column.
ItemAmounts rowAmounts(const RowView& item, RowAmountRule rule, TDateTime paymentDate,
                       TDateTime today, const RowAmountOptions& options = {});
// The columns it reads by the Plain rule without options.
ItemColumns plainRowAmountColumns();

// The discount and surcharge fields of a detail that carries one of them: the deductions when
// above 0 (the surcharge field is then 0), else the surcharges when above 0.
struct DiscountSurchargeFields {
    int64_t discount = 0;
    int64_t surcharge = 0;
};
DiscountSurchargeFields discountSurchargeFields(const ItemAmounts& amounts);

// One amount a tax record carries beside its total (fine, interest, other entities...).
struct AmountPart {
    const char* name;  // as the refusal names it ("multa", "juros")
    int64_t cents = 0;
};

// The principal of a record whose total is the amount to pay and whose principal and `parts` must
// add up to it: the total less the parts. A principal below 0 raises ConversionError naming the
// total and every part, so the item is refused instead of asking for more than was approved.
int64_t principalOf(int64_t totalCents, std::initializer_list<AmountPart> parts);

// The amount columns of the row that hold a fraction of a cent, each as a message naming the
// column and its value: such an item cannot be written as it is stored.
std::vector<std::string> centFractions(const RowView& item);
// The same for the charge and discount columns alone, for a writer whose run reports a gross
// amount (VALOR_BRUTO) with a fraction of a cent itself.
std::vector<std::string> chargeCentFractions(const RowView& item);
// The columns chargeCentFractions reads.
ItemColumns chargeCentFractionColumns();

}  // namespace zv::remessa
