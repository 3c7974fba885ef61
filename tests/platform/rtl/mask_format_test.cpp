#include "platform/rtl/mask_format.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(FormatMaskText, LaysOutTheValueAndInsertsLiterals) {
    struct Caso {
        const char* mascara;
        const char* valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
        {"!00\\.000\\.000\\/0000\\-00;0; ", "12345678000195", "12.345.678/0001-95"},
        // '!' fills missing characters on the left, its absence on the right.
        {"!00000\\-000;0; ", "1234567", " 1234-567"},
        {"00000\\-000;0; ", "1234567", "12345-67 "},
        {"!000\\.000\\.000\\-00;0; ", "", "   .   .   -  "},
        // The value already carries the literals when they are saved.
        {"000\\-00;1; ", "123-45", "123-45"},
        {"000\\-00;1; ", "12345", "123-45"},
        // Case directives, the blank character field and unescaped separators.
        {">LL<ll;0; ", "abCD", "ABcd"},
        {">ccc<cc;0; ", "ãçÿÉÇ", "ÃÇŸéç"},  // accented letters cased as AnsiUpperCase does
        {"000;0;_", "1", "1__"},
        {"00/00;0; ", "1231", "12/31"},
        // Characters beyond the mask are kept, not lost; widths count characters.
        {"00;0; ", "1234", "1234"},
        {"ccc\\-c;0; ", "ãéíó", "ãéí-ó"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatMaskText(c.mascara, c.valor), c.esperado) << c.mascara << " " << c.valor;
}

}  // namespace
}  // namespace zv
