/*
 * Checks the functions that read payment bar codes by calling them directly, with no window or
 * database: the 44-digit boleto code and its 47-digit typeable line, and the bill and tax codes
 * split into four blocks. A text check answers "" when it accepts and the user's message when it
 * refuses. Bad inputs are mostly made by damaging one of the constants, whose digits agree with
 * one another, so changing a constant means working out its expected values again. Calls that
 * return data must hand back an empty result after a refusal.
 */
#include "payables/captura_codbar.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Worked out by hand: bank 237, currency 9, general digit 1 (modulus 11 over the other 43),
// factor 9500, amount 123.45, free field 1234567890123456789012345; the line is the same boleto.
const std::string kBoleto = "23791950000000123451234567890123456789012345";
// The line reorders the code: 237912345 with digit 4, 6789012345 with digit 7, the same block
// again, then general digit 1, factor 9500 and the amount. The three block digits are modulus 10.
const std::string kLinha = "23791234546789012345767890123457195000000012345";
// A bill, segment 2, value indicator 6 (modulus 10), 150.50, due 31/12/2026 at positions 20-27.
const std::string kConta = "82600000001505000012026123112345678901234567";
// A tax, segment 6, value indicator 8 (modulus 11), 99.99, due 15/01/2027 at positions 24-31.
const std::string kTributo = "86870000000999912345678202701151234567890123";

TEST(ChecaCodigoBoleto, CountsDigitsAndCheckDigits) {
    using T = TipoLeiauteCodBar;
    const std::string contagemCodigo =
        "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
    const std::string contagemLinha =
        "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
    std::string errado = kBoleto;
    // Index 4 is position 5, the general check digit; length and characters stay right, so only
    // that check can fail.
    errado[4] = '2';
    std::string linhaErrada = kLinha;
    // Index 9 closes the first block: 237912345 sums to 36 under modulus 10, and 40 - 36 = 4, so 0
    // is wrong.
    linhaErrada[9] = '0';
    struct Case {
        std::string texto;
        T tipo;
        std::string starts;  // "" accepted
    } cases[] = {
        {kBoleto, T::CodigoBarra, ""},
        {kLinha, T::LinhaDigitavel, ""},
        {kBoleto.substr(0, 43), T::CodigoBarra, contagemCodigo},
        {kBoleto + "0", T::CodigoBarra, contagemCodigo},
        {kLinha.substr(0, 46), T::LinhaDigitavel, contagemLinha},
        {kLinha + "1", T::LinhaDigitavel, contagemLinha},
        {kLinha, T::CodigoBarra, contagemCodigo},
        {"", T::CodigoBarra, contagemCodigo},
        {std::string(43, '1') + "!", T::CodigoBarra,
         "Atenção! O Código de Barra deve conter somente"},
        {errado, T::CodigoBarra, "Atenção! Código de Barra Incorreto!\rDígito verificador"},
        {linhaErrada, T::LinhaDigitavel, "Atenção! Linha Digitável Incorreta!\rDac´s"},
    };
    for (const Case& c : cases) {
        std::string m = ChecaCodigoBoleto(c.texto, c.tipo);
        // An accepted text must give exactly "". For a refusal, rfind from 0 matches at the start
        // only, so the rest of the message is left open.
        if (c.starts.empty())
            EXPECT_EQ(m, "") << c.texto;
        else
            EXPECT_EQ(m.rfind(c.starts, 0), 0u) << c.texto << " gave " << m;
    }
}

// VALOR_DOCUMENTO is answered as Texto here, yet the cut still returns it as money.
TipoCampoCorte tipos(const std::string& campo) {
    return campo == "NUMERO_DOCUMENTO_INT" ? TipoCampoCorte::Numero : TipoCampoCorte::Texto;
}

TEST(CortaCodigoBoleto, PiecesByLayoutJoinedThenConverted) {
    // Amount at 10-19 (as the bar code's 0000012345), a your-number named twice, a number joined.
    std::vector<LinhaLeiauteCodBar> leiaute = {
        {3, "NOSSO_NUMERO", "Nosso número", 20, 5},
        {1, "VALOR_DOCUMENTO", "Valor", 10, 10},
        {2, "NOSSO_NUMERO", "Nosso número", 25, 5},
        {4, "NUMERO_DOCUMENTO_INT", "Documento", 40, 3},
        {5, "NUMERO_DOCUMENTO_INT", "Documento", 43, 2},
    };
    // The rows come in as ORDEM 3, 1, 2, 4, 5. Fields leave by the lowest ORDEM naming each
    // column, so five rows give three fields with the amount first.
    ResultadoCorte r = CortaCodigoBoleto(kBoleto, leiaute, tipos);
    ASSERT_EQ(r.mensagem, "");
    ASSERT_EQ(r.campos.size(), 3u);
    EXPECT_EQ(r.campos[0].nomeCampo, "VALOR_DOCUMENTO");
    // 0000012345 is read as cents, while the joined number further down keeps its digits whole.
    EXPECT_EQ(r.campos[0].valor, Currency::parse("123.45"));
    EXPECT_EQ(r.campos[1].nomeCampo, "NOSSO_NUMERO");
    EXPECT_EQ(r.campos[1].texto, "6789012345") << "ORDEM 2's piece (25-29) first, then 20-24";
    EXPECT_EQ(r.campos[2].valor, Currency(12345)) << "pieces 123 and 45 joined as digits";
}

TEST(CortaCodigoBoleto, AllOrNothing) {
    std::vector<LinhaLeiauteCodBar> aoFim = {{1, "NOSSO_NUMERO", "", 20, 5},
                                             {2, "CAMPO_LIVRE", "", 40, 8}};
    // Position 40 with size 8 ends at 40 + 8 - 1 = 47. The first row would fit at 20-24 but is
    // dropped with the second.
    ResultadoCorte curto = CortaCodigoBoleto(kBoleto, aoFim, tipos);
    EXPECT_NE(curto.mensagem.find("vão até a posição 47 e o código de barras informado possui "
                                  "apenas 44 posições."),
              std::string::npos);
    EXPECT_TRUE(curto.campos.empty());

    std::string comLetra = kBoleto;
    // Index 12 is position 13, inside the amount's 10-19, so the refusal names that column.
    comLetra[12] = 'A';
    std::vector<LinhaLeiauteCodBar> valor = {{1, "NOSSO_NUMERO", "", 20, 5},
                                             {2, "VALOR_DOCUMENTO", "", 10, 10}};
    ResultadoCorte r = CortaCodigoBoleto(comLetra, valor, tipos);
    EXPECT_NE(r.mensagem.find("VALOR_DOCUMENTO"), std::string::npos);
    EXPECT_TRUE(r.campos.empty()) << "the your-number before it is not written either";

    EXPECT_TRUE(CortaCodigoBoleto(kBoleto, {}, tipos).campos.empty());
}

TEST(DecompoeCodBarFEBRABAN, BillsAndTaxes) {
    TDateTime emissao = EncodeDate(2026, 12, 1);
    TCodBarFEBRABAN c;
    ASSERT_EQ(DecompoeCodBarFEBRABAN(kConta, emissao, c), "");
    EXPECT_EQ(c.codigoBarra, kConta);
    // A block is 11 digits of the code plus its own digit: 82600000001 sums to 7 + 2 + 3 + 2 = 14
    // under modulus 10, which gives 6.
    EXPECT_EQ(c.linhaDigitavelBloco1, "826000000016");
    EXPECT_EQ(c.linhaDigitavelBloco2, "505000012029");
    EXPECT_EQ(c.linhaDigitavelBloco3, "612311234563");
    EXPECT_EQ(c.linhaDigitavelBloco4, "789012345672");
    EXPECT_EQ(c.Valor, Currency::parse("150.50"));
    EXPECT_EQ(c.DataVencimento, EncodeDate(2026, 12, 31));

    ASSERT_EQ(DecompoeCodBarFEBRABAN(kTributo, emissao, c), "");
    // For 86870000000 the weighted sum is 7x9 + 8x2 + 6x3 + 8x4 = 129, remainder 8 by 11, and 11 -
    // 8 = 3.
    EXPECT_EQ(c.linhaDigitavelBloco1, "868700000003") << "every digit by modulus 11";
    EXPECT_EQ(c.linhaDigitavelBloco4, "345678901235");
    EXPECT_EQ(c.Valor, Currency::parse("99.99"));
    EXPECT_EQ(c.DataVencimento, EncodeDate(2027, 1, 15)) << "segment 6 reads 24-31";

    // Due before the issue: no date.
    ASSERT_EQ(DecompoeCodBarFEBRABAN(kConta, EncodeDate(2027, 1, 1), c), "");
    // The variable still held the tax's date, so this also shows that an accepted code without a
    // usable date overwrites the earlier one.
    EXPECT_EQ(c.DataVencimento, TDateTime());
}

TEST(DecompoeCodBarFEBRABAN, RefusedCodesClearTheResult) {
    TDateTime emissao = EncodeDate(2026, 1, 1);
    std::string mes13 = kConta;  // month 13 in the free field, check digit no longer right either
    mes13.replace(23, 2, "13");
    std::string digito = kConta;
    digito[3] = '1';
    struct Case {
        std::string texto, mensagem;
    } cases[] = {
        {kConta + "1", "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kConta.substr(0, 43), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kConta.substr(0, 43) + "x", "Atenção! O Código de Barra deve conter somente dígitos!"},
        {digito, "Atenção! Dígito Verificador não confere!"},
        {mes13, "Atenção! Dígito Verificador não confere!"},
    };
    for (const Case& k : cases) {
        TCodBarFEBRABAN c;
        // A value set beforehand, so that the zero expected below can only come from the call
        // clearing it.
        c.Valor = Currency(1);
        EXPECT_EQ(DecompoeCodBarFEBRABAN(k.texto, emissao, c), k.mensagem) << k.texto;
        EXPECT_EQ(c.Valor, Currency()) << k.texto;
        EXPECT_EQ(c.linhaDigitavelBloco1, "") << k.texto;
    }
    // Called on its own, this function gets past the check digit that refused the same text above,
    // so month 13 itself has to yield the blank date.
    EXPECT_EQ(VencimentoCodBarFEBRABAN(mes13, emissao), TDateTime()) << "not a date";
    EXPECT_EQ(VencimentoCodBarFEBRABAN(kConta, emissao), EncodeDate(2026, 12, 31));
    EXPECT_EQ(VencimentoCodBarFEBRABAN(kConta.substr(0, 43), emissao), TDateTime());
}

// Block 1's third digit picks the modulus for all blocks: 6 means 10 and 8 means 11. A correct
// block is therefore still refused while block 1 is empty. 34567890123 ends in 5 under modulus 11,
// but under modulus 10 it sums to 49 and would need 1. A letter in a block of the right length
// counts as a wrong digit.
TEST(ChecaBlocoFEBRABAN, EachBlockAndItsDigit) {
    using F = FalhaBlocoFEBRABAN;
    const std::string b1 = "826000000016";
    struct Case {
        std::string bloco, bloco1;
        F falha;
    } cases[] = {
        {b1, b1, F::Nenhuma},
        {"612311234563", b1, F::Nenhuma},
        {"61231123456", b1, F::Tamanho},
        {"6123112345631", b1, F::Tamanho},
        {"505000012029", "", F::Bloco1Vazio},
        {"612311234564", b1, F::Digito},
        {"61231123456x", b1, F::Digito},
        {"345678901235", "868700000003", F::Nenhuma},  // modulus 11 by block 1's indicator 8
        {"345678901235", b1, F::Digito},               // the same block under modulus 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChecaBlocoFEBRABAN(c.bloco, c.bloco1), c.falha) << c.bloco;
    EXPECT_EQ(MensagemFalhaBloco(F::Bloco1Vazio),
              "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por "
              "favor verifique.");
}

}  // namespace
}  // namespace zv
