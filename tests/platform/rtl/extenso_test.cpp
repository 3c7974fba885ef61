/*
 * Turns amounts of money into Portuguese words and compares the whole text, including where "e",
 * commas and "de" go. The amount comes either as an argument to GetExtenso or from the stored
 * value that Text writes out. The names of the currency and its cents come from an editable list
 * held by the object, so a change there affects both ways.
 */
#include "platform/rtl/extenso.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// A last group below 100 or a round hundred is joined with "e" (1200: "mil e duzentos"), otherwise
// with a comma (1234: "mil, duzentos e trinta e quatro"). "de" appears when nothing follows the
// millions or billions. 1.005 must round as decimal text, since its nearest double lies slightly
// below it.
TEST(TExtenso, AmountsInWords) {
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {1.50, "um real e cinquenta centavos"},
        {1000000, "um milhão de reais"},
        {2500000, "dois milhões e quinhentos mil reais"},
        {0, ""},
        {0.01, "um centavo"},
        {0.99, "noventa e nove centavos"},
        {1, "um real"},
        {2, "dois reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {115.10, "cento e quinze reais e dez centavos"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1200, "mil e duzentos reais"},
        {1234.78, "mil, duzentos e trinta e quatro reais e setenta e oito centavos"},
        {21000, "vinte e um mil reais"},
        {100000, "cem mil reais"},
        {3000000, "três milhões de reais"},
        {1000001, "um milhão e um reais"},
        {1000000.01, "um milhão de reais e um centavo"},
        {1234567.89,
         "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e "
         "oitenta e nove centavos"},
        {1000000000, "um bilhão de reais"},
        {2000000000, "dois bilhões de reais"},
        {1500000000, "um bilhão e quinhentos milhões de reais"},
        {1000001000, "um bilhão e mil reais"},
        {999999999999.99,
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, "
         "novecentos e noventa e nove mil, novecentos e noventa e nove reais e "
         "noventa e nove centavos"},
        {0.005, "um centavo"},  // rounded to cents, half away from zero
        {0.004, ""},
        {1.005, "um real e um centavo"},
        {14, "quatorze reais"},
        {17.16, "dezessete reais e dezesseis centavos"},
    };
    TExtenso e;
    for (const auto& c : cases) EXPECT_EQ(e.GetExtenso(c.amount), c.words) << c.amount;
}

TEST(TExtenso, ValueTextAndCurrencyWords) {
    TExtenso e;
    EXPECT_EQ(e.Text(), "");
    e.setValue(2.01);
    EXPECT_EQ(e.Text(), "dois reais e um centavo");
    e.Currency().Clear();
    // Order matters: singular, plural, then the cent's singular and plural, at indexes 0 to 3.
    for (const char* w : {"dólar", "dólares", "cent", "cents"}) e.Currency().Add(w);
    EXPECT_EQ(e.Text(), "dois dólares e um cent");
    EXPECT_EQ(e.GetExtenso(1.02), "um dólar e dois cents");
    e.Currency().Delete(3);  // a missing word falls back to its default
    EXPECT_EQ(e.GetExtenso(0.02), "dois centavos");
    // GetExtenso with its own argument must leave the stored value alone.
    EXPECT_DOUBLE_EQ(e.Value(), 2.01);
}

TEST(TExtenso, RefusesWhatItCannotWrite) {
    TExtenso e;
    EXPECT_THROW(e.GetExtenso(-1), EConvertError);
    // The table's 999999999999.99 is accepted, so the limit lies between it and this amount.
    EXPECT_THROW(e.GetExtenso(1e12), EConvertError);
    EXPECT_THROW(e.setValue(-0.5), EConvertError);
    // A refused setValue leaves the previous value, here the initial 0.
    EXPECT_EQ(e.Value(), 0);
}

}  // namespace
}  // namespace zv
