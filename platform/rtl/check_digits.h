#pragma once

#include <span>
#include <string_view>

namespace zv {

// The check digits of bank and tax documents, computed here only: the units' named routines
// (DigitoVerificador, DigitoModulo10, DigitoModulo11Base, the bank rules, the tax-number checks)
// choose the variant and the form of the answer. Digits are the bytes 0-9 of the text.

// What a sum does with a character that is not a digit.
enum class NonDigit {
    Raise,  // EConvertError naming the text
    Skip,   // left out, the weight does not advance
};

// Modulo 10: weights 2, 1, 2, ... from the rightmost digit, the two digits of each product added
// (9 x 2 = 18 counts 9); 10 - (sum mod 10), 0 for a multiple of 10. An empty text gives 0.
int modulo10Digit(std::string_view digits, NonDigit nonDigit = NonDigit::Raise);

// Modulo-11 sum: digits from the rightmost leftwards times 2, 3, ..., maxWeight, then 2 again.
int modulo11Sum(std::string_view digits, int maxWeight, NonDigit nonDigit = NonDigit::Raise);

// Each digit times its weight, the weights given from the leftmost digit and repeated when the
// text is longer than they are.
int weightedSum(std::string_view digits, std::span<const int> weightsFromLeft);

// The usual modulo-11 digit of a sum: 11 - (sum mod 11), 0 for the remainders 0 and 1.
int modulo11Digit(int sum);

// General check digit of a boleto bar code, from its 43 other digits in order (positions 1-4 and
// 6-44): 11 - remainder of the modulo-11 sum with weights up to 9, 1 for the remainders 0, 1 and
// 10, so it is never 0.
int barCodeDigit(std::string_view digits43);

}  // namespace zv
