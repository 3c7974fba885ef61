/*
 * Runs cobranca::formatarBoleto for titles of many banks and compares the five texts it hands back
 * for the slip: agency and payee code, our-number, portfolio, species and bank use. A table holds
 * one or more rows per bank, each with the title's number and portfolio, an optional adjustment
 * and the expected texts. The texts go in with marker values, so the comparison also shows which
 * ones a bank leaves alone. The last tests fix the behaviour for a bank without a class and for a
 * failure halfway.
 */
#include <gtest/gtest.h>

#include "cobranca/bank_dispatch.h"
#include "cobranca/titulo.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/cedente_padrao.h"

namespace zv {
namespace {

// The in-out texts of one call. The defaults are markers: a result that still reads cart0 was not
// written, as for the portfolio of 745, while an empty one was written as empty, as for the
// species of 399.
struct Textos {
    std::string agencia = "ag0", nossoNumero = "nn0", carteira = "cart0", especie = "esp0",
                uso = "uso0";
    // Defaulted, so a text added to the struct enters the comparison by itself.
    friend bool operator==(const Textos&, const Textos&) = default;
    // GoogleTest prints both sides of a failed comparison through this. The bars make leading and
    // trailing blanks visible, which count in the bank use text.
    friend std::ostream& operator<<(std::ostream& o, const Textos& t) {
        return o << "{" << t.agencia << " | " << t.nossoNumero << " | " << t.carteira << " | "
                 << t.especie << " | " << t.uso << "}";
    }
};

struct Caso {
    const char* banco;
    const char* nossoNumero;
    const char* carteira;
    // A plain function pointer, to which a lambda without captures converts; nullptr means that
    // the standard payee is used as it is.
    void (*ajuste)(TcbTitulo&);
    Textos esperado;
};

// Payee 4321-7 at agency 1234-5, account 67890-1, agreement 7654321, bank use " 12 ".
// Check digits are those of the bar-code cases of the same titles.
const Caso casos[] = {
    {"001",
     "12345678901",
     "09",
     [](TcbTitulo& t) { t.Cedente.CodigoConvenio = "765432"; },
     {"1234-5/00004321-7", "12345678901", "09", "DM", "12"}},
    {"001",
     "12345678901",
     "09",
     [](TcbTitulo& t) {
         t.Cedente.CodigoConvenio = "765432";
         // Both rows of 001 use the six-digit agreement; this flag is what adds the digit and
         // turns 12345678901 into 12345678901-0.
         t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
     },
     {"1234-5/00004321-7", "12345678901-0", "09", "DM", "12"}},
    {"004", "1234567", "09", nullptr, {"1234-5/0004321-7", "1234567-9", "09", "DM", "12"}},
    {"021", "12345678", "09", nullptr, {"1234/00000004321-7", "12345678-90", "09", "DM", "12"}},
    {"033", "1234567", "101", nullptr, {"1234/0004321", "1234567-9", "101", "DM", "12"}},
    {"094",
     "1234567890",
     "09",
     nullptr,
     {"1234-5/0004321-7", "1234567890-4", "09", "DM", "0000012"}},
    {"104",
     "12345678901234567",
     "09",
     nullptr,
     {"1234/004321-7", "12345678901234567-5", "09", "RC", "12"}},
    {"104",
     "12345678901234567",
     "09",
     [](TcbTitulo& t) { t.EspecieDocumento = edAluguel; },
     {"1234/004321-7", "12345678901234567-5", "09", "", "12"}},
    {"133",
     "12345678901",
     "09",
     nullptr,
     {"1234-5/0004321-7", "09/12345678901-0", "09", "DM", " 12 "}},
    {"208",
     "12345678901",
     "09",
     nullptr,
     {"1234-5/0004321-7", "09/12345678901-0", "09", "DM", " 12 "}},
    {"212",
     "1234567890",
     "109",
     nullptr,
     {"01234/000043217", "12345/109/1234567890-8", "109", "DM", "12"}},
    {"224",
     "1234567890",
     "109",
     nullptr,
     {"1234/0000043217", "1234/109/1234567890-8", "109", "DM", " 12 "}},
    {"237",
     "12345678901",
     "09",
     nullptr,
     {"1234-5/0004321-7", "09/12345678901-0", "09", "DM", " 12 "}},
    {"237",
     "12345678901",
     "9",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1; },
     {"1234-5/0004321-7", "009/1234/5678901-0", "009", "DM", "0000012"}},
    {"237",
     "12345678",
     "09",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "422"; },
     {"1234-5/0004321-7", "09/26123456789-7", "09", "DM", "12"}},
    {"237",
     "12345678",
     "09",
     [](TcbTitulo& t) {
         // With 422 as correspondent the printed number is 26, then 12345678, then 9, then the
         // final digit 7. The 26 agrees with the year of the test's fixed clock, and 9 is the
         // digit that the row of bank 422 shows for the same number.
         t.Cedente.ContaBancaria.BancoCorrespondente = "422";
         // A blank bank use comes out as CIP130 on this route, while the row above keeps its 12.
         t.Cedente.ContaBancaria.UsoBanco = "  ";
     },
     {"1234-5/0004321-7", "09/26123456789-7", "09", "DM", "CIP130"}},
    {"246",
     "1234567890",
     "109",
     nullptr,
     {"01234/000043217", "12345/109/1234567890-8", "109", "DM", "12"}},
    {"274",
     "12345678901",
     "09",
     nullptr,
     {"1234-5/0004321-7", "09/12345678901-0", "09", "DM", " 12 "}},
    {"275", "1234567890123", "09", nullptr, {"1234/0067890-1", "001234567890123-5", "9", "", "12"}},
    {"329",
     "12345678901",
     "09",
     nullptr,
     {"1234/0004321-7", "12345678901-0", "009", "DM", "0000012"}},
    {"336",
     "1234567890",
     "09",
     nullptr,
     {"1234-5/0004321-7", "00912345678904", "009", "DM", " 12 "}},
    {"341", "12345678", "109", nullptr, {"1234/04321-7", "109/12345678-7", "109", "DM", "12"}},
    {"347", "123456", "09", nullptr, {"1234.0004321.1", "0000000123456", "09", "05", "uso0"}},
    {"356", "1234567", "09", nullptr, {"1234/0067890-9", "1234567", "09", "DM", "12"}},
    {"399", "1234567890", "09", nullptr, {"1234/67890-01", "1234567890-3", "cart0", "", "12"}},
    {"399",
     "12345678901234",
     "09",
     [](TcbTitulo& t) { t.CobrancaRegistrada = 0; },
     {"ag0", "nn0", "cart0", "", "uso0"}},
    {"409", "1234567890", "09", nullptr, {"1234-5/004321-7", "1/12345678900/7", "09 ", "DM", "12"}},
    {"422", "12345678", "09", nullptr, {"01234/00004321-7", "12345678-9", "09", "DM", "12"}},
    {"453",
     "1234567",
     "09",
     [](TcbTitulo& t) {
         // A three-digit agency shows the zero fill: it is printed as 0234.
         t.Cedente.ContaBancaria.CodigoAgencia = "234";
         t.Cedente.ContaBancaria.TipoContrato = "01";
         t.Cedente.ContaBancaria.NumeroContrato = "7654321";
         t.Cedente.ContaBancaria.DigitoContrato = "8";
     },
     {"0234 00.0067890-1", "1234567-2", "CV", "DM", "0000000012"}},
    {"457",
     "12345678901",
     "09",
     nullptr,
     {"1234-5/0004321-7", "09/12345678901-0", "09", "DM", " 12 "}},
    {"479", "12345678", "09", nullptr, {"1234/4321", "      12345678-9", "09 ", "DM", "12"}},
    {"594",
     "1234567890",
     "109",
     nullptr,
     {"1234/0004321-7", "01234567890-8", "109", "DM", "0000012"}},
    {"604",
     "1234567890",
     "109",
     nullptr,
     {"12345/000043217", "12345/109/1234567890-8", "109", "DM", "12"}},
    {"637",
     "1234567890",
     "109",
     nullptr,
     {"1234/00043217", "1234/109/1234567890-8", "109", "DM", "0000012"}},
    {"643",
     "1234567890",
     "109",
     nullptr,
     {"1234/0004321", "1234/109/12345678908", "109", "DM", " 12 "}},
    {"653", "12345678", "09", nullptr, {"1234/000004321-7", "12345678", "009", "DM", "12"}},
    {"707",
     "1234567890",
     "109",
     nullptr,
     {"1234-5/0004321-7", "12345/109/1234567890-8", "109", "DM", " 12 "}},
    {"745",
     "1234567890",
     "09",
     [](TcbTitulo& t) { t.Cedente.CodigoConvenio = " 7654321 "; },
     {"1234/007654321", "1234567890-0", "cart0", "esp0", "12"}},
    {"745",
     "1234567890",
     "09",
     [](TcbTitulo& t) { t.EspecieDocumento = edDuplicataMercantialIndicacao; },
     {"1234/007654321", "1234567890-0", "cart0", "DMI", "12"}},
    {"748",
     "25200123",
     "1",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.PostoAgencia = "07"; },
     {"1234.07.04321", "25/200123-2", "001", "DM", "0000012"}},
    {"756",
     "1234567",
     "1",
     [](TcbTitulo& t) { t.Cedente.CodigoCedente = "004321"; },
     {"1234/0043217", "1234567", "1", "DM", "12"}},
};

TEST(BoletoTexts, PerBank) {
    // The numbers printed for correspondent bank 422 begin with 26, so the clock must stand still
    // in 2026 for the table to hold.
    ScopedClock relogio(EncodeDate(2026, 6, 15));
    for (const Caso& c : casos) {
        TcbTitulo t;
        test::preencherCedente(t, c.banco);
        // The blanks around 12 tell the treatments in the table apart: trimmed to 12, kept with
        // both blanks, or filled with zeros, as in 0000012.
        t.Cedente.ContaBancaria.UsoBanco = " 12 ";
        t.NossoNumero = c.nossoNumero;
        t.Carteira = c.carteira;
        // Runs after the common values so that a row can override them, as the one with the blank
        // UsoBanco does.
        if (c.ajuste) c.ajuste(t);
        // Fresh markers for each row; texts left from the bank before would hide one that was not
        // written.
        Textos r;
        // Fatal, so a False ends the loop at that bank, while a wrong text below is recorded and
        // the next rows still run.
        ASSERT_TRUE(
            cobranca::formatarBoleto(t, r.agencia, r.nossoNumero, r.carteira, r.especie, r.uso))
            << c.banco;
        EXPECT_EQ(r, c.esperado) << "bank " << c.banco << " our-number " << c.nossoNumero;
    }
}

TEST(BoletoTexts, BankWithoutClassIsSkippedSilently) {
    TcbTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo("070");
    Textos r;
    // The answer is False and not an exception, and the markers come back untouched, so a caller
    // keeps the texts it had.
    EXPECT_FALSE(
        cobranca::formatarBoleto(t, r.agencia, r.nossoNumero, r.carteira, r.especie, r.uso));
    EXPECT_EQ(r, Textos());
}

// The texts are written one after another with no rollback: after an exception the caller holds a
// mix of new and old values.
TEST(BoletoTexts, TextsSetBeforeAFailureKeepTheirNewValues) {
    TcbTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo("341");
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    // The X makes the our-number step raise, at a point where the agency text is already set.
    t.NossoNumero = "12X";
    Textos r;
    EXPECT_THROW(
        cobranca::formatarBoleto(t, r.agencia, r.nossoNumero, r.carteira, r.especie, r.uso),
        EConvertError);
    // The empty payee code is filled to five zeros, and its missing digit leaves a bare hyphen.
    EXPECT_EQ(r.agencia, "1234/00000-");
    EXPECT_EQ(r.nossoNumero, "nn0");
}

}  // namespace
}  // namespace zv
