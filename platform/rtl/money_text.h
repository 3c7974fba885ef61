#pragma once
// The one form of an amount shown to a person.

#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"

namespace zv {

// Whether the thousands are grouped: a bank file's check compares and tells its sums ungrouped.
enum class MoneyGrouping { Thousands, None };

// Money as the back office reads it ("1.234,56", "-0,50"): thousands grouped, two decimals rounded
// half away from zero, in every message, summary and printed total.
std::string moneyText(Currency value, MoneyGrouping grouping = MoneyGrouping::Thousands);
// The same with the given settings (a printed form keeps pt-BR whatever the user's are).
std::string moneyText(Currency value, const TFormatSettings& settings,
                      MoneyGrouping grouping = MoneyGrouping::Thousands);

}  // namespace zv
