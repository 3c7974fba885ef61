/*
 * Computes check digits by multiplying each digit by a cycling weight, from the right except in
 * weightedSum. valueOf settles what a non-digit does: it throws, or gives -1 and the loop passes
 * on with the weight unmoved. Modulo 11 is split into a sum and a final digit, so a caller can
 * join either sum to modulo11Digit.
 */
#include "platform/rtl/check_digits.h"

#include <string>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

// The digit's value, or -1 for a character to skip.
int valueOf(char c, std::string_view digits, NonDigit nonDigit) {
    if (c >= '0' && c <= '9') return c - '0';
    if (nonDigit == NonDigit::Skip) return -1;
    throw EConvertError("\"" + std::string(digits) +
                        "\" não é um número válido para o cálculo do dígito verificador");
}

}  // namespace

int modulo10Digit(std::string_view digits, NonDigit nonDigit) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int d = valueOf(*it, digits, nonDigit);
        if (d < 0) continue;
        const int product = d * weight;
        // A product is at most 18, so this adds both its digits. "18" gives 8 x 2 = 16, counted 7,
        // plus 1 x 1: sum 8, digit 2.
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

int modulo11Sum(std::string_view digits, int maxWeight, NonDigit nonDigit) {
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int d = valueOf(*it, digits, nonDigit);
        if (d < 0) continue;
        sum += d * weight;
        weight = weight >= maxWeight ? 2 : weight + 1;
    }
    return sum;
}

int weightedSum(std::string_view digits, std::span<const int> weightsFromLeft) {
    int sum = 0;
    // The weights repeat by index, so weightsFromLeft must not be empty when there are digits.
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += valueOf(digits[i], digits, NonDigit::Raise) *
               weightsFromLeft[i % weightsFromLeft.size()];
    return sum;
}

int modulo11Digit(int sum) {
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits. A sum of 16 leaves 5
    // and gives 6.
    return r <= 1 ? 0 : 11 - r;
}

int barCodeDigit(std::string_view digits43) {
    const int r = modulo11Sum(digits43, 9) % 11;
    return r <= 1 ? 1 : 11 - r;
}

}  // namespace zv
