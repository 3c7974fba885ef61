#pragma once
// The records of bank 409's 320-position supplier-payment remittance: a header, one detail per
// payment in the layout of its modality (type "1" for bank titles, type "2" with the control
// field for the others) and a trailer, every record numbered at 315-320.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"
#include "remittance/record_frame.h"
#include "remittance/row_amount.h"

namespace zv::remessa {

// What a Unibanco record's fields are made from: the frame's context and the trailer's sums.
struct UnibancoContext : RecordContext {
    int64_t generatedCents = 0;  // ValorTotalGerado: the amounts the details carry
    std::string paymentCount;    // QTD_PAGAMENTOS of the last row
};

using UnibancoLayout = RecordLayout<UnibancoContext>;

namespace unibanco {

// The detail layout of a modality ("01" to "07", "30", "31"); nullptr when it has none.
const UnibancoLayout* detailLayout(const std::string& modality);
const UnibancoLayout& headerLayout();
const UnibancoLayout& trailerLayout();
std::vector<const UnibancoLayout*> allLayouts();

// The amount a payment's details and the trailer ask the bank to pay: the VALOR_BRUTO the batch
// approved. The charges and discounts go in fields of their own; adding them back here would ask
// for another amount than the batch's.
inline int64_t paymentAmount(const ItemAmounts& a) {
    return a.payment;
}

// The favoured-party number, value and operation of the control field, as the record's fields
// give them.
struct ControlInputs {
    std::string favoured;   // 18 characters for a well-formed row
    std::string value;      // the amount in cents, at least 13 digits
    std::string operation;  // first character of CODIGO_COMPENSACAO, "0" when empty
};
ControlInputs controlInputs(const UnibancoContext& ctx);

// (favoured + value) × operation in exact decimal, at least 18 digits with leading zeros; nullopt
// when an input is not a whole number of at most 36 digits.
std::optional<std::string> controlProduct(std::string_view favoured, std::string_view value,
                                          std::string_view operation);
// The 18-digit control field: the low-order 18 digits of the product.
std::optional<std::string> controlField(std::string_view favoured, std::string_view value,
                                        std::string_view operation);

// Why the row's control field cannot be computed (empty when it can).
std::string controlProblem(const UnibancoContext& ctx);
// The item's columns it reads, whatever the modality.
ItemColumns controlProblemColumns();

// Modality "05": an amount's share of the accumulated gross revenue in 1/10,000, rounded half to
// even; nullopt without a revenue.
std::optional<int64_t> revenueShare(int64_t amountCents, int64_t revenueCents);

}  // namespace unibanco

}  // namespace zv::remessa
