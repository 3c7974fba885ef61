/*
 * Turns row columns and plain values into the dates, times and cents that record rules write.
 * Amounts stay exact decimals until roundedCents, the one place here that makes them whole cents.
 * The money functions read through convert, so a bad value names its column.
 */
#include "remittance/field_shorthands.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"

namespace zv::remessa::fields {

// Digit by digit: every item's dates are written this way.
std::string dmy(TDateTime d) {
    int year = 0, month = 0, day = 0;
    DecodeDate(d, year, month, day);
    // The loop below fills exactly four year places, so other years go through the formatter.
    if (year < 0 || year > 9999) return FormatDateTime("ddmmyyyy", d);
    std::string out(8, '0');
    out[0] = static_cast<char>('0' + day / 10);
    out[1] = static_cast<char>('0' + day % 10);
    out[2] = static_cast<char>('0' + month / 10);
    out[3] = static_cast<char>('0' + month % 10);
    for (int i = 7; i >= 4; --i, year /= 10)
        out[static_cast<size_t>(i)] = static_cast<char>('0' + year % 10);
    return out;
}

std::string dmy(const RowView* r, const char* column) {
    auto d = dateOf(r, column);
    return d ? dmy(*d) : std::string();
}

std::string hms(int secondsOfDay) {
    // In these formats nn is minutes, since mm is the month.
    return FormatDateTime("hhnnss", TDateTime::fromMilliseconds(int64_t{secondsOfDay} * 1000));
}

bool numberEquals(const RowView* r, const char* column, int64_t v) {
    try {
        const detail::Decimal d = r->value(column).asDecimal();
        const detail::Decimal w = detail::toDecimal(v, 0);
        return d.negative == w.negative && d.digits == w.digits && d.exponent == w.exponent;
    } catch (const ConversionError&) {
        return false;
    }
}

namespace {

int64_t roundedCents(const char* column, const detail::Decimal& d) {
    int64_t out = 0;
    // Scale 2 gives whole cents; a refused value throws, so it cannot pass for 0 cents.
    if (!detail::toScaled(d, 2, out))
        throw ConversionError("campo " + std::string(column) + ": valor fora do limite");
    return out;
}

}  // namespace

int64_t centsTimes(const RowView* r, const char* column, int64_t n) {
    const detail::Decimal v = convert(column, [&] { return r->value(column).asDecimal(); });
    // Rounding comes after the product: 0.333 over 30 days is 999 cents, where rounding first
    // would give 990.
    return roundedCents(column, detail::multiply(v, detail::toDecimal(n, 0)));
}

int64_t percentOfCents(int64_t amountCents, const RowView* r, const char* column) {
    const detail::Decimal rate = convert(column, [&] { return r->value(column).asDecimal(); });
    // cents x rate / 100 is the share in cents; as an amount that is 10^-4 of it.
    const detail::Decimal share = detail::multiply(detail::toDecimal(amountCents, 4), rate);
    return roundedCents(column, share);
}

bool exactlyPositive(const RowView* r, const char* column) {
    const detail::Decimal v = convert(column, [&] { return r->value(column).asDecimal(); });
    return !v.isZero() && !v.negative;
}

}  // namespace zv::remessa::fields
