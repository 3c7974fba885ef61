#include "platform/rtl/money_text.h"

#include "platform/rtl/format.h"

namespace zv {

std::string moneyText(Currency value) {
    return FormatCurr("#,##0.00", value);
}

}  // namespace zv
