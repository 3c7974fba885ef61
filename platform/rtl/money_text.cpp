/*
 * Formats a Currency through FormatCurr with a fixed two-decimal pattern; the overload without
 * settings passes the global FormatSettings.
 */
#include "platform/rtl/money_text.h"

#include "platform/rtl/format.h"

namespace zv {

std::string moneyText(Currency value, MoneyGrouping grouping) {
    return moneyText(value, FormatSettings, grouping);
}

std::string moneyText(Currency value, const TFormatSettings& settings, MoneyGrouping grouping) {
    return FormatCurr(grouping == MoneyGrouping::Thousands ? "#,##0.00" : "0.00", value, settings);
}

}  // namespace zv
