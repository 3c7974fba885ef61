#include "core/rotinas.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// A bar code of bank 341, due factor 1000, amount 123,46, and its typed line.
constexpr const char* Codigo = "34197100000000123461090000000001234567890123";
constexpr const char* Linha = "34191090080000000123045678901237710000000012346";

TEST(Rotinas, FillingAndTrimming) {
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-3), "");
    EXPECT_EQ(Espacos(5), "     ");
    EXPECT_EQ(ReplicaCaracter(U'ç', 3), "ççç");
    EXPECT_EQ(ReplicaCaracter('0', 0), "");
    EXPECT_EQ(TiraBrancos("   a b  "), "a b");
    EXPECT_EQ(TiraBrancos("\ta "), "\ta");  // only U+0020 counts as a blank
    EXPECT_EQ(TiraBrancosDireita("  ab  "), "  ab");
    EXPECT_EQ(TiraBrancosEsquerda("  ab  "), "ab  ");
    EXPECT_EQ(TiraBrancos("    "), "");
    EXPECT_EQ(TrocaCaracter("a.b.c", U'.', U'ç'), "açbçc");
    EXPECT_EQ(SomenteDigitos("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SomenteDigitos("abc"), "");
}

TEST(Rotinas, FilledToTheExactWidth) {
    struct Case {
        const char* in;
        int width;
        const char* right;
        const char* zeros;
    } cases[] = {
        {"12  ", 6, "    12", "000012"},  // fill computed on the trimmed text
        {"  12", 6, "    12", "000012"},
        {"7", 3, "  7", "007"},
        {"1234", 3, "1234", "1234"},  // longer text comes whole
        {"", 3, "   ", "000"},
        {"São", 5, "  São", "00São"},  // width in characters
        {"x", 0, "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlinhaDireita(c.in, c.width), c.right) << '"' << c.in << "\" " << c.width;
        EXPECT_EQ(ZerosEsquerda(c.in, c.width), c.zeros) << '"' << c.in << "\" " << c.width;
    }
}

TEST(Rotinas, RemoveAcentosTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ação Ünica", "Acao Unica"},
        {"ñ º ª °", "n o a o"},
        {"ÀÁÂÃÄÅÆ àáâãäåæ", "AAAAAAA aaaaaaa"},
        {"ÈÉÊË èéêë ÌÍÎÏ ìíîï", "EEEE eeee IIII iiii"},
        {"ÒÓÔÕÖØ òóôõöø ÙÚÛÜ ùúûü", "OOOOOO oooooo UUUU uuuu"},
        {"Ç ç ¢ Ð Ñ ß ¡ § µ ¦", "C c c D N b I o u a"},
        {"Ý Ÿ ¥ ý ÿ ² ³ ƒ", "Y Y y y y 2 3 f"},
        {"Œ œ Š Ž ž", "R S S Z z"},  // as the file layouts expect them
        {"\"D'x\"", " D x "},
        {"£¤©¬±¶¼½¾¿Þ÷þ”†‡", "                "},  // sixteen blanks
        // Typographic quotes go the way of the plain ones; dashes become "-".
        {"“X” ‘y’ «Z» ‹w› „v‟", " X   y   Z   w   v "},
        {"a – b — c ‒ d ― e − f", "a - b - c - d - e - f"},
        {"• € ™ ® … \u00A0", "  E     .  "},
        {"š ð Ж 中 😀", "š ð Ж 中 😀"},  // not in the table: copied
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveAcentos(c.in), c.out) << c.in;
}

TEST(Rotinas, FixedWidthNumbers) {
    EXPECT_EQ(Numero14("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(Numero8("01310-100"), "01310100");
    EXPECT_EQ(Numero14("00000000000000"
                       "1234567"),
              "00000001234567");
    EXPECT_EQ(Numero14(""), "00000000000000");
    EXPECT_EQ(Numero14("abc"), "00000000000000");
    EXPECT_EQ(Numero14("000"), "00000000000000");
    EXPECT_EQ(Numero8("1234567890"), "1234567890");
    // Beyond the 15 digits a double holds, still exact.
    EXPECT_EQ(Numero14("98765432109876543"), "98765432109876543");
    EXPECT_EQ(Numero8("9007199254740993"), "9007199254740993");
}

TEST(Rotinas, MonthNamesAndDateParts) {
    EXPECT_EQ(NomeMes(1), "Janeiro");
    EXPECT_EQ(NomeMes(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    EXPECT_EQ(NomeMes(0), "");
    EXPECT_EQ(NomeMes(13), "");
    TDataHoraDecomposta p;
    DecompoeDataHora(EncodeDateTime(2024, 2, 29, 23, 59, 58, 999), p);
    EXPECT_EQ(p.Ano, 2024);
    EXPECT_EQ(p.Mes, 2);
    EXPECT_EQ(p.Dia, 29);
    EXPECT_EQ(p.Hora, 23);
    EXPECT_EQ(p.Minuto, 59);
    EXPECT_EQ(p.Segundo, 58);
    EXPECT_EQ(p.Milissegundo, 999);
}

TEST(Rotinas, BarCodeGeneralDigit) {
    EXPECT_EQ(DigitoCodigoBarras(Codigo), 7);
    EXPECT_EQ(DigitoCodigoBarras(std::string(Codigo).replace(4, 1, "X")), 7);  // own place ignored
    EXPECT_EQ(DigitoCodigoBarras(std::string(Codigo, 43)), 2);                 // 0 in position 44
    EXPECT_EQ(DigitoCodigoBarras("  " + std::string(Codigo) + "\r\n"), 7);
    EXPECT_EQ(DigitoCodigoBarras(std::string(Codigo) + "999"), 7);  // first 44 only
    // Remainders 0, 1 and 10 all give 1.
    EXPECT_EQ(DigitoCodigoBarras("34190100000000123451090000000001234567890123"), 1);
    EXPECT_EQ(DigitoCodigoBarras("34190100000000200001090000000001234567890123"), 6);
    EXPECT_EQ(DigitoCodigoBarras(""), 1);
    EXPECT_EQ(DigitoCodigoBarras("3419a"), DigitoCodigoBarras("34190"));
}

TEST(Rotinas, ValidaCodigoBarras) {
    EXPECT_TRUE(ValidaCodigoBarras(Codigo));
    EXPECT_TRUE(ValidaCodigoBarras("34191100000000123451090000000001234567890123"));
    EXPECT_FALSE(ValidaCodigoBarras(std::string(Codigo).replace(4, 1, "8")));
    EXPECT_FALSE(ValidaCodigoBarras(std::string(Codigo).replace(20, 1, "9")));
    EXPECT_FALSE(ValidaCodigoBarras(""));
    EXPECT_THROW(ValidaCodigoBarras(std::string(Codigo).replace(10, 1, " ")), EConvertError);
    EXPECT_THROW(ValidaCodigoBarras(std::string(Codigo) + "0"), EConvertError);  // 45 digits
}

TEST(Rotinas, ValidaLinhaDigitavel) {
    EXPECT_TRUE(ValidaLinhaDigitavel(Linha));
    // A wrong field digit, in each of the three fields.
    for (std::size_t pos : {9u, 20u, 31u}) {
        std::string bad = Linha;
        bad[pos] = bad[pos] == '0' ? '1' : '0';
        EXPECT_FALSE(ValidaLinhaDigitavel(bad)) << pos + 1;
    }
    // A mistyped amount or due factor keeps the field digits right; the general digit catches it.
    EXPECT_FALSE(ValidaLinhaDigitavel("34191090080000000123045678901237710000000012345"));
    EXPECT_FALSE(ValidaLinhaDigitavel("34191090080000000123045678901237710010000012346"));
    EXPECT_FALSE(ValidaLinhaDigitavel(std::string(Linha, 46)));
    EXPECT_FALSE(ValidaLinhaDigitavel(""));
    EXPECT_THROW(ValidaLinhaDigitavel(std::string(Linha).replace(5, 1, ".")), EConvertError);
    EXPECT_THROW(ValidaLinhaDigitavel(std::string(Linha) + "1"), EConvertError);  // 48 digits
}

// The line rearranged into its bar code, next to what the check of the same line answers.
TEST(Rotinas, LinhaDigitavelParaCodBarra) {
    enum class Checa { Certa, Errada, Erro };
    const std::string linha = Linha;
    struct Case {
        const char* nome;
        std::string linha;
        std::string codigo;
        Checa checa;
    } cases[] = {
        {"bank 341", linha, Codigo, Checa::Certa},
        // Bank 237, factor 9500, 123,45, free field 1234567890123456789012345.
        {"bank 237", "23791234546789012345767890123457195000000012345",
         "23791950000000123451234567890123456789012345", Checa::Certa},
        // A field digit is dropped from the bar code: the line is wrong, the code is the same.
        {"field digit", std::string(linha).replace(9, 1, "0"), Codigo, Checa::Errada},
        // The general digit moves to position 5 of the bar code.
        {"general digit", std::string(linha).replace(32, 1, "1"),
         "34191100000000123461090000000001234567890123", Checa::Errada},
        {"46 digits", linha.substr(0, 46), "3419710000000012341090000000001234567890123",
         Checa::Errada},
        // A bill's line of four 12-digit blocks is no boleto line: its 48th digit is left out
        // here, and the check refuses its length.
        {"48 digits", linha + "1", Codigo, Checa::Erro},
        {"empty", "", "", Checa::Errada},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LinhaDigitavelParaCodBarra(c.linha), c.codigo);
        if (c.checa == Checa::Erro)
            EXPECT_THROW(ValidaLinhaDigitavel(c.linha), EConvertError);
        else
            EXPECT_EQ(ValidaLinhaDigitavel(c.linha), c.checa == Checa::Certa);
    }
}

TEST(Rotinas, Modulo11Pesos7) {
    EXPECT_EQ(DigitoModulo11Pesos7("1"), "9");        // 0000001: sum 2
    EXPECT_EQ(DigitoModulo11Pesos7("1234567"), "4");  // 2+14+18+20+20+18+14 = 106, r 7
    EXPECT_EQ(DigitoModulo11Pesos7("0000000"), "0");  // remainder 0
    EXPECT_EQ(DigitoModulo11Pesos7("0000006"), "0");  // 12: remainder 1
    EXPECT_EQ(DigitoModulo11Pesos7(" 12 "), "4");     // 0000012: 3 + 4, r 7
    EXPECT_THROW(DigitoModulo11Pesos7("12345678"), EConvertError);
    EXPECT_THROW(DigitoModulo11Pesos7("12a"), EConvertError);
}

TEST(Rotinas, DigitoVerificador) {
    struct Case {
        const char* in;
        int modulo;
        int digit;
    } cases[] = {
        {"123", 10, 0},                        // 6 + 2 + 2 = 10
        {"1-2.3", 10, 0},                      // non-digits skipped without moving the weight
        {"6", 10, 7},                          // 12 counts 1 + 2
        {"", 10, 0},          {"123", 11, 6},  // 6 + 6 + 4 = 16, r 5
        {"6", 11, 0},                          // 12, r 1
        {"100000000", 11, 9},                  // the ninth digit from the right weighs 2 again
        {"abc", 11, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitoVerificador(c.in, c.modulo), c.digit) << c.in << " mod " << c.modulo;
    EXPECT_THROW(DigitoVerificador("1", 9), EConvertError);
}

}  // namespace
}  // namespace zv
