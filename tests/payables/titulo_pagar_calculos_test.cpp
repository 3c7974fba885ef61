// The detail window's computations without a window: net value, rounding, the title number and
// file name clean-up, the settled gross total and the apportionment check.

#include "payables/titulo_pagar_calculos.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

Currency c(const char* v) {
    return Currency::parse(v);
}
// The month is fixed at December 2026 because the cases depend on its weekdays: the 11th is a
// Friday, the 12th a Saturday, the 13th a Sunday, the 14th a Monday and the 15th a Tuesday.
TDateTime dia(int d) {
    return EncodeDate(2026, 12, d);
}
// Pads the fraction to ten digits and reads the digits as one integer, so "1.5" becomes
// 15000000000. Digits past the tenth would be cut off, and characters other than digits are not
// rejected, so it suits literals like those below.
ValorExato exato(const char* v) {
    // Ten decimals at most: the text scaled by hand.
    std::string s = v;
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s = s.substr(1);
    std::string inteiro = s.substr(0, s.find('.'));
    std::string frac = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
    frac.resize(10, '0');
    __int128 u = 0;
    for (char ch : inteiro + frac) u = u * 10 + (ch - '0');
    return ValorExato{neg ? -u : u};
}

FigurasTitulo mil() {
    FigurasTitulo t;
    t.valor = c("1000");
    return t;
}

TEST(ValorLiquidoCalculado, ChargesDiscountsAndTheWeekendBoundary) {
    struct Caso {
        const char* nome;
        FigurasTitulo t;
        int hoje;
        const char* esperado;
    };
    // An overdue title of 1000 with a fine of 20 and 1.5 a day. Due Saturday the 12th and paid on
    // Tuesday the 15th, it costs 1000 + 20 + 3 × 1.5 = 1024.5. Paid on Monday the 14th it still
    // costs 1000, since a weekend due date carries over to the Monday.
    auto vencido = [](int venc) {
        FigurasTitulo t = mil();
        t.vencimentoOriginal = dia(venc);
        t.multa = c("20");
        t.moraDiaria = c("1.5");
        return t;
    };
    FigurasTitulo baixado = vencido(1);
    baixado.dataBaixa = dia(10);
    // Seen on the 15th, five days before the 20th, the daily discount is worth 5 × 2 = 10. With an
    // abatement and a discount the daily part is ignored: 1000 - 100 - 50 = 850. Without the
    // abatement both count, giving 940; without the discount the daily one steps in, giving 890.
    FigurasTitulo abatidoTudo = mil();
    abatidoTudo.abatimento = c("100");
    abatidoTudo.desconto = c("50");
    abatidoTudo.descTipoDesconto = "$";
    abatidoTudo.dataDesconto = dia(20);
    abatidoTudo.descontoDiario = c("2");
    abatidoTudo.vencimentoOriginal = dia(20);
    FigurasTitulo semAbatimento = abatidoTudo;
    semAbatimento.abatimento = Currency();
    FigurasTitulo abatidoDiario = abatidoTudo;
    abatidoDiario.desconto = Currency();
    // 1.5% of 333.33 is 4.99995, which leaves 328.33005. The fifth decimal has to survive, so the
    // net value must not be rounded to cents inside the calculation.
    FigurasTitulo percentual;
    percentual.valor = c("333.33");
    percentual.desconto = c("1.5");
    percentual.descTipoDesconto = "%";
    percentual.dataDesconto = dia(15);
    FigurasTitulo descontoVencido = semAbatimento;
    descontoVencido.dataDesconto = dia(14);
    descontoVencido.descontoDiario = Currency();
    FigurasTitulo jurosTaxa = mil();
    jurosTaxa.valorJuros = c("30");
    jurosTaxa.taxaBoleto = c("2.5");
    // Two days at 0.495 make 0.99, hence 1500.99. Rounding the daily amount to 0.50 before
    // multiplying would give 1501.
    FigurasTitulo mora = mil();
    mora.valor = c("1500");
    mora.moraDiaria = c("0.495");
    mora.vencimentoOriginal = dia(13);

    const Caso casos[] = {
        {"settled", baixado, 15, "0"},
        {"Monday after a Saturday due date", vencido(12), 14, "1000"},
        {"Tuesday after a Saturday due date", vencido(12), 15, "1024.5"},
        {"Monday after a Sunday due date", vencido(13), 14, "1000"},
        {"Monday after a Friday due date", vencido(11), 14, "1024.5"},
        {"due today", vencido(15), 15, "1000"},
        {"abatement takes only the discount", abatidoTudo, 15, "850"},
        {"no abatement takes both discounts", semAbatimento, 15, "940"},
        {"abatement without discount takes the daily one", abatidoDiario, 15, "890"},
        {"percentage discount kept exact", percentual, 15, "328.33005"},
        {"discount date passed", descontoVencido, 15, "1000"},
        {"interest amount and boleto fee", jurosTaxa, 15, "1032.5"},
        {"half-cent daily interest", mora, 15, "1500.99"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(ValorLiquidoCalculado(k.t, dia(k.hoje)), exato(k.esperado)) << k.nome;
}

TEST(Arredonda, HalvesGoToTheEvenCent) {
    // An exact half goes to the even cent: 0.125 to 0.12 but 0.135 to 0.14. The smallest excess
    // ends the tie, so 0.1250000001 becomes 0.13, and negative values mirror positive ones.
    const std::pair<const char*, const char*> casos[] = {
        {"0.125", "0.12"},       {"0.135", "0.14"},        {"0.005", "0"},
        {"0.015", "0.02"},       {"-0.125", "-0.12"},      {"2.675", "2.68"},
        {"328.33005", "328.33"}, {"0.1250000001", "0.13"}, {"-0.1250000001", "-0.13"},
    };
    for (auto [v, esperado] : casos) EXPECT_EQ(Arredonda(2, exato(v)), c(esperado)) << v;
    EXPECT_EQ(Arredonda(2, c("0.495")), c("0.5"));
}

TEST(NormalizaNumeroTitulo, MarksAndAccentedVowelsOnly) {
    // Each mark becomes one dot, including º, ª and ´. Vowels lose their accents with their case
    // kept, while Ç, ç, ñ, the slash and the space pass through unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"NF$12º", "NF.12."}, {"ÁGUA-Ç", "AGUA-Ç"}, {"ñandú", "ñandu"},       {"@^`~ª´", "......"},
        {"ÀÉÎÕÜ", "AEIOU"},   {"àèìòùç", "aeiouç"}, {"123/45 A", "123/45 A"}, {"", ""},
    };
    for (auto [v, esperado] : casos) EXPECT_EQ(NormalizaNumeroTitulo(v), esperado) << v;
}

TEST(NomeArquivoValido, ReplacesTheCharactersFilesMayNotCarry) {
    EXPECT_EQ(NomeArquivoValido("a b\"c%d*e,f.g/h:i<j>k?l\\m|n"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n");
    EXPECT_EQ(NomeArquivoValido("Relatório-2026_final"), "Relatório-2026_final");
    EXPECT_EQ(NomeArquivoValido(""), "");
}

TEST(SomaBrutoBaixado, ReversalsSubtract) {
    EXPECT_EQ(SomaBrutoBaixado({{false, c("100")}, {true, c("100")}}), Currency());
    EXPECT_EQ(SomaBrutoBaixado({{false, c("600")}, {false, c("400")}}), c("1000"));
    // The flag marks a reversal, whose amount is subtracted: 100 - 50 + 30.25 = 80.25. An empty
    // list gives zero.
    EXPECT_EQ(SomaBrutoBaixado({{false, c("100")}, {true, c("50")}, {false, c("30.25")}}),
              c("80.25"));
    EXPECT_EQ(SomaBrutoBaixado({}), Currency());
}

TEST(RateioConfere, ComparesCents) {
    // 999.999 agrees with 1000 because it rounds up to 1000.00; cutting it to 999.99 would fail.
    // 999.994 rounds down to 999.99 and so is a cent short.
    EXPECT_TRUE(RateioConfere(c("1000"), c("999.999")));
    EXPECT_TRUE(RateioConfere(c("100"), c("100.004")));
    EXPECT_FALSE(RateioConfere(c("1000"), c("999.994")));
    EXPECT_FALSE(RateioConfere(c("100"), c("99.99")));
    EXPECT_TRUE(RateioConfere(Currency(), Currency()));
}

}  // namespace
}  // namespace zv
