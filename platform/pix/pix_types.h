#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace zv {

// Failures of the PIX units: bad receiver data, bad keys, unreadable or malformed API records.
class EZvPixException : public Exception {
  public:
    using Exception::Exception;
    ~EZvPixException() override;
};

// A charge's `status`; stcNENHUM stands for a record that carries none.
enum TZvPIXStatusCobranca {
    stcNENHUM,
    stcATIVA,
    stcCONCLUIDA,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR,
    stcREMOVIDA_PELO_PSP
};

// The API's text of a status ("ATIVA", ...); empty for stcNENHUM.
std::string pixStatusCobrancaToString(TZvPIXStatusCobranca status);
// The status of an API text; empty text is stcNENHUM. False for a text the API does not define.
bool tryStringToPIXStatusCobranca(std::string_view text, TZvPIXStatusCobranca& status);

// A location's `tipoCob`: immediate ("cob") or due-date ("cobv") charge.
enum TZvPIXTipoCobranca { tcoNENHUM, tcoCOB, tcoCOBV };

std::string pixTipoCobrancaToString(TZvPIXTipoCobranca tipo);
bool tryStringToPIXTipoCobranca(std::string_view text, TZvPIXTipoCobranca& tipo);

// RFC 3339 date-times as the API writes them ("2020-09-10T13:03:33.902Z", "...-03:00"). The
// TDateTime side is local time, like every other TDateTime of the system.
std::string formatRFC3339(TDateTime localTime);
// False for text that is no RFC 3339 date-time. Text without an offset is taken as local time;
// digits past the millisecond are dropped.
bool tryParseRFC3339(std::string_view text, TDateTime& localTime);

// An amount as the API writes it: decimal text with two places ("1234.56"), rounded half away from
// zero.
std::string formatPIXAmount(Currency amount);

}  // namespace zv
