#pragma once
// Holders of xsd:dateTime and xsd:decimal values. Each keeps its value as the lexical text that
// travels on the wire, accepted only after it was checked against the XML Schema form.

#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

class TXSDateTime {
  public:
    TXSDateTime() = default;
    // Throws EConvertError when `lexical` is not an xsd:dateTime.
    explicit TXSDateTime(std::string_view lexical);
    virtual ~TXSDateTime();

    // "[-]yyyy-mm-ddThh:mm:ss[.s+][Z|(+|-)hh:mm]"; throws EConvertError otherwise, keeping the
    // value held before.
    void XSToNative(std::string_view lexical);
    // The held text, exactly as accepted; empty while nothing was assigned.
    const std::string& NativeToXS() const { return lexical_; }
    bool isEmpty() const { return lexical_.empty(); }

    // The wall-clock date and time as written (the zone offset is not applied); throws
    // EConvertError for a year outside 1..9999 or an empty holder.
    TDateTime AsDateTime() const;
    // "yyyy-mm-ddThh:mm:ss", with ".zzz" when there are milliseconds, and no zone.
    void setAsDateTime(TDateTime value);
    // Offset from UTC in minutes, and whether the text carries one.
    bool hasTimeZone() const;
    int timeZoneMinutes() const;

  private:
    std::string lexical_;
};

class TXSDecimal {
  public:
    TXSDecimal() = default;
    explicit TXSDecimal(std::string_view lexical);
    virtual ~TXSDecimal();

    // "[+|-]digits[.digits]" (the digits on either side of the point may be missing, not both);
    // throws EConvertError otherwise, keeping the value held before.
    void XSToNative(std::string_view lexical);
    const std::string& NativeToXS() const { return lexical_; }
    bool isEmpty() const { return lexical_.empty(); }

    // Throws EConvertError when the value needs more than four decimals or an empty holder.
    Currency AsCurrency() const;
    void setAsCurrency(Currency value);

  private:
    std::string lexical_;
};

bool isXSDateTime(std::string_view lexical);
bool isXSDecimal(std::string_view lexical);

}  // namespace zv
