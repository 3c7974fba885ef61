#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/decimal.h"
#include "platform/rtl/format_settings.h"

namespace zv {

// The masks of FormatFloat on an exact decimal of any length; an empty mask gives the general
// form, to 15 digits.
std::string FormatDecimal(std::string_view mask, const detail::Decimal& value);
std::string FormatDecimal(std::string_view mask, const detail::Decimal& value,
                          const TFormatSettings& fs);

}  // namespace zv
