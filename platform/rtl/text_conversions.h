#pragma once
// Dates, times and numbers to text and back, with the regional settings. Variant reads and writes
// its values with these, so they stand apart from format.h (whose Format takes Variants); they are
// defined in format.cpp, whose number and date writers they share.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"

namespace zv {

std::string DateToStr(TDateTime t);
std::string DateToStr(TDateTime t, const TFormatSettings& fs);
std::string TimeToStr(TDateTime t);
std::string DateTimeToStr(TDateTime t);
// Read in the order of ShortDateFormat; day and month alone take the current year; a two-digit
// year falls in the window around the current year. EConvertError.
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
bool TryStrToDate(std::string_view s, TDateTime& result);
bool TryStrToDate(std::string_view s, TDateTime& result, const TFormatSettings& fs);
TDateTime StrToDateDef(std::string_view s, TDateTime def);
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime& result);
// A date, optionally followed by a time.
TDateTime StrToDateTime(std::string_view s);
bool TryStrToDateTime(std::string_view s, TDateTime& result);

std::string IntToStr(std::int64_t v);
std::string IntToHex(std::uint64_t v, int digits);
// Decimal integer with optional sign and surrounding blanks; EConvertError otherwise.
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);
bool TryStrToInt(std::string_view s, int& result);
bool TryStrToInt64(std::string_view s, std::int64_t& result);

// Numbers with the settings' decimal separator (no grouping); EConvertError otherwise.
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& result);
bool TryStrToFloat(std::string_view s, double& result, const TFormatSettings& fs);
// Shortest general form with up to 15 significant digits: "1,5", "1E20", "0,1".
std::string FloatToStr(double v);
std::string FloatToStr(double v, const TFormatSettings& fs);
// Exact, with the settings' decimal separator.
Currency StrToCurr(std::string_view s);
Currency StrToCurr(std::string_view s, const TFormatSettings& fs);
Currency StrToCurrDef(std::string_view s, Currency def);
bool TryStrToCurr(std::string_view s, Currency& result);
std::string CurrToStr(Currency v);
std::string CurrToStr(Currency v, const TFormatSettings& fs);

}  // namespace zv
