#pragma once

#include "platform/rtl/currency.h"

namespace zv {

// Money in a REAL column: the double nearest the exact amount, and back the amount with
// `scale` (0..4) decimals that the double stands for (the shortest decimal that reads as it,
// rounded half away from zero). An amount of up to 15 digits goes there and back unchanged.
double storedMoney(Currency value);
Currency moneyFromStored(double stored, int scale = 4);

}  // namespace zv
