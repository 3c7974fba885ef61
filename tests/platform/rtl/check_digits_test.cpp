/*
 * Checks the check-digit routines against sums worked out by hand. The modulo 10 and modulo 11
 * routines weigh digits from the right, while weightedSum runs a given list of weights from the
 * left. modulo11Sum and modulo11Digit are separate steps, the second turning the sum of the first
 * into a digit; barCodeDigit does both with a rule of its own. Text that holds other characters is
 * either refused or read without them, as the caller chooses.
 */
#include "platform/rtl/check_digits.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Each digit below is worked out by hand from the weights; the comment shows the sum.
TEST(CheckDigitVariants, Modulo10) {
    // Weights alternate 2, 1 from the right, and a product of two digits counts as the sum of its
    // digits. The result is what brings the sum up to the next multiple of 10: 43 gives 7, and a
    // sum already on a multiple gives 0, not 10.
    struct Case {
        const char* digits;
        NonDigit nonDigit;
        int digit;
    } cases[] = {
        {"", NonDigit::Raise, 0},
        {"0123456789", NonDigit::Raise, 7},  // 9+8+5+6+1+4+6+2+2+0 = 43
        {"9", NonDigit::Raise, 1},           // 18 counts 1 + 8 = 9
        {"5", NonDigit::Raise, 9},           // 10 counts 1
        {"123", NonDigit::Raise, 0},         // 2 + 2 + 6 = 10
        {"341910900", NonDigit::Raise, 8},   // field 1 of 34191.09008: 32
        {"1-2.3", NonDigit::Skip, 0},        // as 123
        {"12a3", NonDigit::Skip, 0},         // the weight does not advance over "a" (else 9)
        {"abc", NonDigit::Skip, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(modulo10Digit(c.digits, c.nonDigit), c.digit) << c.digits;
}

TEST(CheckDigitVariants, Modulo11SumsRestartTheWeightsAfterTheHighest) {
    // Weights start at 2 on the rightmost digit and climb by one up to maxWeight, then start again
    // at 2.
    struct Case {
        const char* digits;
        int maxWeight;
        NonDigit nonDigit;
        int sum;
    } cases[] = {
        {"0123456789", 9, NonDigit::Raise, 202},  // 18+24+28+30+30+28+24+18+2+0
        {"1111111111", 7, NonDigit::Raise, 41},   // 2..7, 2..5
        {"1111111111", 9, NonDigit::Raise, 49},   // 2..9, 2, 3
        {"111111111", 11, NonDigit::Raise, 54},   // 2..10, no restart (CPF)
        {"111111111", 9, NonDigit::Raise, 46},    // 2..9, 2
        {"", 9, NonDigit::Raise, 0},
        {"1.1", 9, NonDigit::Skip, 5},  // 2 + 3: the dot takes no weight
    };
    for (const Case& c : cases)
        EXPECT_EQ(modulo11Sum(c.digits, c.maxWeight, c.nonDigit), c.sum)
            << c.digits << " up to " << c.maxWeight;
}

TEST(CheckDigitVariants, Modulo11DigitOfTheRemainder) {
    // The digit is 11 minus the remainder, so 202, with remainder 4, gives 7. Remainders 0 and 1
    // would give 11 and 10, which are no single digit, and become 0.
    struct Case {
        int sum;
        int digit;
    } cases[] = {
        {0, 0},    // remainder 0
        {12, 0},   // remainder 1
        {13, 9},   // remainder 2
        {202, 7},  // remainder 4
        {21, 1},   // remainder 10
    };
    for (const Case& c : cases) EXPECT_EQ(modulo11Digit(c.sum), c.digit) << c.sum;
}

TEST(CheckDigitVariants, WeightsFromTheLeftRepeat) {
    static constexpr int sicoob[] = {3, 1, 9, 7};
    static constexpr int rural[] = {0, 1, 9, 7, 3};
    // The list is reused from its start when the text is longer than it.
    EXPECT_EQ(weightedSum("12345", sicoob), 75);  // 3+2+27+28, the fifth digit weighs 3 again
    EXPECT_EQ(weightedSum("12345", rural), 72);   // 0+2+27+28+15
    EXPECT_EQ(weightedSum("", sicoob), 0);
}

TEST(CheckDigitVariants, BarCodeDigitIsNeverZero) {
    // Weights run from 2 to 9 as above, but where 11 minus the remainder is 10 or 11 the digit is
    // 1 instead of 0. The two long numbers differ in one digit of weight 3, which moves the sum
    // from 560 to 563.
    struct Case {
        const char* digits43;
        int digit;
    } cases[] = {
        {"3419100000000123461090000000123456789012345", 9},  // 563, remainder 2
        {"3419100000000123451090000000123456789012345", 1},  // 560, remainder 10
        {"0", 1},                                            // remainder 0
        {"6", 1},                                            // 12, remainder 1
        {"4", 3},                                            // 8
    };
    for (const Case& c : cases) EXPECT_EQ(barCodeDigit(c.digits43), c.digit) << c.digits43;
}

TEST(CheckDigitVariants, RaiseNamesTheText) {
    try {
        // Called without the second argument, so this also fixes that refusing is the default.
        modulo10Digit("12a4");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message().find("\"12a4\""), std::string::npos) << e.Message();
    }
    EXPECT_THROW(modulo11Sum("12 4", 9), EConvertError);
    static constexpr int one[] = {1};
    EXPECT_THROW(weightedSum("1-2", one), EConvertError);
    // The letter is what is refused here, not the length: the table above passes single digits.
    EXPECT_THROW(barCodeDigit("3419X"), EConvertError);
}

}  // namespace
}  // namespace zv
