#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Fixed-point money: a signed 64-bit count of 1/10,000 units. Every rounding is half away from
// zero.
class Currency {
  public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    template <std::integral T>
    constexpr Currency(T units) : raw_(static_cast<std::int64_t>(units) * Scale) {}
    // Money never passes silently through a floating value: see fromDouble.
    template <std::floating_point T>
    Currency(T) = delete;

    // Rounds to the nearest 1/10,000 after removing the binary noise of the double (15 digits).
    static Currency fromDouble(double value);
    static constexpr Currency fromRaw(std::int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Exact decimal text with '.' as separator and an optional sign: "-1234.5678".
    // Throws EConvertError for anything else or more than four decimals that are not zeros.
    static Currency parse(std::string_view text);
    static constexpr Currency fromCents(std::int64_t cents) {
        return fromRaw(cents * (Scale / 100));
    }

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }

    // Rounded to `decimals` places (0..4), half away from zero.
    Currency rounded(int decimals = 2) const;
    // Whole units, toward zero / rounded half away from zero.
    constexpr std::int64_t trunc() const { return raw_ / Scale; }
    std::int64_t round() const;
    // Whole cents (hundredths), rounded half away from zero.
    std::int64_t cents() const { return rounded(2).raw() / (Scale / 100); }

    // Plain text with '.' and the minimum of decimals: "1234.5", "-0.0001", "10".
    std::string toString() const;

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    Currency& operator*=(Currency o);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product rounded to 1/10,000, half away from zero.
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    // Quotient as a ratio, as the original toolkit gives it; Currency::fromDouble rounds it.
    friend double operator/(Currency a, Currency b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

  private:
    std::int64_t raw_ = 0;
};

// Exact quotient rounded to 1/10,000 half away from zero (shares, installments).
Currency divide(Currency amount, std::int64_t divisor);

}  // namespace zv
