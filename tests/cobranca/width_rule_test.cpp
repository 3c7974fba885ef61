// Banks that read the our-number (or the portfolio) at two widths: the narrower reading takes the
// rightmost characters, and only a value too long for the widest reading is refused.

#include <gtest/gtest.h>

#include <string>

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/titulo.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/cedente_padrao.h"

namespace zv {
namespace {

void titulo(TcbTitulo& t, const char* banco, const char* nossoNumero, const char* carteira = "1") {
    test::preencherCedente(t, banco);
    t.DataVencimento = EncodeDate(2025, 3, 1);
    t.ValorDocumento = Currency::fromRaw(2507500);
    t.NossoNumero = nossoNumero;
    t.Carteira = carteira;
}

std::string campoLivre(TcbTitulo& t) {
    return t.CodigoBarra()->Codigo.substr(19);
}

std::string textoNossoNumero(TcbTitulo& t) {
    std::string ag, nn, cart, esp, uso;
    cobranca::formatarBoleto(t, ag, nn, cart, esp, uso);
    return nn;
}

TEST(WidthRule, NarrowerReadingsTakeTheRightmostDigits) {
    {
        TcbTitulo t;
        titulo(t, "479", "123456789012");
        const std::string dv = DigitoModulo11("56789012");
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), dv);
        EXPECT_EQ(campoLivre(t),
                  "000004321"
                  "00123456789012" +
                      dv + "8");
    }
    {
        TcbTitulo t;
        titulo(t, "347", "1234567890", "12");
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), DigitoModulo11("12"
                                                                "567890"));
        EXPECT_EQ(campoLivre(t),
                  "1234"
                  "0004321" +
                      DigitoModulo10("0001234567890"
                                     "1234"
                                     "0004321") +
                      "0001234567890");
    }
    {
        TcbTitulo t;
        titulo(t, "745", "12345678901");
        EXPECT_EQ(textoNossoNumero(t), "2345678901-" + DigitoModulo11("12345678901"));
    }
    {
        TcbTitulo t;
        titulo(t, "356", "12345678901234");
        EXPECT_EQ(campoLivre(t).substr(12), "2345678901234");
        TcbTitulo r;
        titulo(r, "275", "12345678901234");
        EXPECT_EQ(textoNossoNumero(r).substr(0, 15), "012345678901234");
    }
    {
        TcbTitulo t;
        titulo(t, "336", "123", "109");
        EXPECT_EQ(campoLivre(t).substr(22), "093");
    }
}

TEST(WidthRule, ValuesTooLongForTheWidestReadingAreRefused) {
    struct Caso {
        const char* banco;
        const char* nossoNumero;
        const char* carteira;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"479", "123456789012345", "1",
         "O campo NossoNumero \"123456789012345\" não cabe em 14 posições"},
        {"347", "12345678901234", "12",
         "O campo NossoNumero \"12345678901234\" não cabe em 13 posições"},
        {"745", "123456789012", "1",
         "O campo NossoNumero \"123456789012\" não cabe em 11 posições"},
        {"356", "1234567890123456", "1",
         "O campo NossoNumero \"1234567890123456\" não cabe em 15 posições"},
        {"336", "123", "1091", "O campo Carteira \"1091\" não cabe em 3 posições"},
        // A bank that reads the our-number at one width keeps refusing at that width.
        {"341", "123456789", "109", "O campo NossoNumero \"123456789\" não cabe em 8 posições"},
    };
    for (const Caso& c : casos) {
        TcbTitulo t;
        titulo(t, c.banco, c.nossoNumero, c.carteira);
        try {
            t.CodigoBarra();
            ADD_FAILURE() << c.banco << ": sem erro";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem) << c.banco;
        }
    }
}

}  // namespace
}  // namespace zv
