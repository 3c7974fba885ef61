#pragma once
// The one form of an amount shown to a person.

#include <string>

#include "platform/rtl/currency.h"

namespace zv {

// Money as the back office reads it ("1.234,56", "-0,50"): thousands grouped, two decimals rounded
// half away from zero, in every message, summary and printed total.
std::string moneyText(Currency value);

}  // namespace zv
