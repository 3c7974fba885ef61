#pragma once

#include "platform/rtl/currency.h"

namespace zv {

// Money in a REAL column: the double nearest the exact amount, and back the amount that the
// double stands for (the shortest decimal that reads as it, rounded half away from zero to
// 1/10,000). An amount of up to 15 digits goes there and back unchanged. `exact` tells whether
// the decimal needed no rounding.
double storedMoney(Currency value);
Currency moneyFromStored(double stored, bool* exact = nullptr);

}  // namespace zv
