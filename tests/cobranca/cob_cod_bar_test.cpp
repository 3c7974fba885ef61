/*
 * Turns a bar code number into its typed line, its interleaved 2 of 5 pattern and its picture, and
 * compares each with a known result. The three start from the same Codigo, so the codigo() helper
 * is enough to set up a case.
 */
#include "cobranca/cob_cod_bar.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

TcbCobCodBar codigo(std::string c) {
    TcbCobCodBar b;
    b.Codigo = std::move(c);
    return b;
}

TEST(LinhaDigitavel, WorkedExample) {
    // Positions 20 to 44 fill the three fields, the first opening with 3419, and each ends in its
    // own digit: 8, 5 and 7. Then come position 5 and positions 6 to 19.
    EXPECT_EQ(codigo("34199100000000123461090000000123456789012345").LinhaDigitavel(),
              "34191.09008 00000.123455 67890.123457 9 10000000012346");
}

TEST(LinhaDigitavel, ShortCodeGivesShortFieldsAndNonDigitRaises) {
    // Field 1 is "3419" and its digit 9; fields 2 and 3 are empty, their digit "0".
    EXPECT_EQ(codigo("34191").LinhaDigitavel(), "34199 0 0 1 ");
    EXPECT_THROW(codigo("3419910000000012346109000000012345678901234X").LinhaDigitavel(),
                 EConvertError);
}

TEST(Barras2de5, InterleavesPairsBetweenStartAndStop) {
    // 1 is 10001 and 2 is 01001; taken in turns they give 1001000011 between start 0000 and stop
    // 100.
    EXPECT_EQ(codigo("12").MontarBarras2de5(), "00001001000011100");
    // An odd length gets a leading zero, since digits are drawn in pairs.
    EXPECT_EQ(codigo("1").MontarBarras2de5(), "00000100101001100");
    EXPECT_EQ(codigo("01").MontarBarras2de5(), codigo("1").MontarBarras2de5());
    EXPECT_EQ(codigo("1a").MontarBarras2de5(), "Erro");
    EXPECT_EQ(codigo("34199100000000123461090000000123456789012345").MontarBarras2de5().size(),
              227u);
}

TEST(Barras2de5, EmptyCodeIsStartAndStopOnly) {
    // No character fails the digit test, so the result leaves "Erro".
    EXPECT_EQ(codigo("").MontarBarras2de5(), "0000100");
}

TEST(Imagem, DrawsBarsAndSpacesOnePixelNarrowThreeWide) {
    auto img = codigo("12").Imagem();
    // 17 elements, five of them wide: 12 x 1 + 5 x 3 = 27.
    ASSERT_EQ(img->Width(), 27);
    ASSERT_EQ(img->Height(), 50);
    const std::string esperado = "101011101000101011100011101";
    for (int y : {0, 25, 49}) {
        std::string linha;
        for (int x = 0; x < img->Width(); ++x) linha += img->Black(x, y) ? '1' : '0';
        EXPECT_EQ(linha, esperado) << "row " << y;
    }
    EXPECT_TRUE(img->Texto.empty());
}

TEST(Imagem, FullCodeIs405PixelsWide) {
    // 227 elements, 89 of them wide: 138 + 267 = 405.
    EXPECT_EQ(codigo("34199100000000123461090000000123456789012345").Imagem()->Width(), 405);
}

TEST(Imagem, CodeWithALetterIsAnEmptyPictureReadingErro) {
    auto img = codigo("3419A").Imagem();
    EXPECT_EQ(img->Width(), 0);
    EXPECT_EQ(img->Height(), 50);
    EXPECT_EQ(img->Texto, "Erro");
}

}  // namespace
}  // namespace zv
