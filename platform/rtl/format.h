#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/text_conversions.h"
#include "platform/rtl/variant.h"

namespace zv {

// Number masks as the original toolkit reads them: '0' digit, '#' optional digit, '.' the decimal
// point, ',' thousands grouping (anywhere left of the point), 'E+'/'E-' exponent, quoted literals,
// up to three sections "positive;negative;zero". A double is read to 15 significant digits
// (so 1.005 is 1.005), then rounded half away from zero; a value that rounds to zero takes the
// zero section and shows no minus sign.
std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs);
// The same masks on an exact Currency value.
std::string FormatCurr(std::string_view mask, Currency value);
std::string FormatCurr(std::string_view mask, Currency value, const TFormatSettings& fs);
// A whole number with its thousands grouped, as "#,##0" shows it ("1.234.567"), exact over the
// whole 64-bit range: the form of a count shown to a person.
std::string FormatThousands(std::int64_t value);
std::string FormatThousands(std::int64_t value, const TFormatSettings& fs);

// Date masks: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh, n nn,
// s ss, z zzz, am/pm, a/p, ampm, c, t, tt, '/' and ':' as the separators, quoted literals.
std::string FormatDateTime(std::string_view mask, TDateTime t);
std::string FormatDateTime(std::string_view mask, TDateTime t, const TFormatSettings& fs);

// The original's Format: %[index:][-][width][.precision]type with d u e f g n m p s x and %%.
// Widths and precisions count characters; '*' takes them from the arguments. EConvertError on
// a bad directive or an argument of the wrong kind.
std::string Format(std::string_view fmt, std::initializer_list<Variant> args);
std::string Format(std::string_view fmt, std::initializer_list<Variant> args,
                   const TFormatSettings& fs);

}  // namespace zv
