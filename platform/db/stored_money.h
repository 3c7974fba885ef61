#pragma once

#include <sqlite3.h>

#include "platform/rtl/currency.h"

namespace zv {

// Money in a REAL column: the double nearest the exact amount, and back the amount that the
// double stands for (the shortest decimal that reads as it, rounded half away from zero to
// 1/10,000). An amount of up to 15 digits goes there and back unchanged. `exact` tells whether
// the decimal needed no rounding.
double storedMoney(Currency value);
Currency moneyFromStored(double stored, bool* exact = nullptr);

// Binds an amount so that it reads back as itself: whole units as an integer, an amount the
// double stands for as that double, and one that no double holds (more than 15 digits) as its
// decimal text in a blob, which a NUMBER column keeps as it came (its affinity would turn a
// text into the nearest double).
void bindMoney(sqlite3_stmt* statement, int index, Currency value);

}  // namespace zv
