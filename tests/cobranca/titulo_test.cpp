/*
 * Tests the title itself: its defaults, what Assign copies, who owns its QR data, and the bar code
 * it builds with the help of a bank class. The title finds that class through the code in
 * Cedente.ContaBancaria.Banco and asks it for the free field or the check digit, so the suite
 * registers two banks of its own and steers the answer through a static string. SetUp gives the
 * title a valid bank, date and amount, and the tests then spoil one of them at a time.
 */
#include "cobranca/titulo.h"

#include <gtest/gtest.h>

#include "cobranca/bank_dispatch.h"
#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Banks of this suite only: 991 answers a fixed free field, 992 publishes nothing.
class BancoDeTeste : public TcbBancoClasse {
  public:
    // Static because the title reaches the bank class through the registry, which gives a test no
    // instance to configure. The value has the 25 digits a free field needs.
    static inline std::string campoLivre = "1090000000123456789012345";
    std::string Campo(TcbTitulo&) { return campoLivre; }
    std::string Digito(TcbTitulo&) { return "X"; }
};

class TituloTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The function-local static runs the registration once per process, even if the suite is
        // set up again, as happens when the tests are repeated.
        static const bool registrado = [] {
            RegisterClass(TRegisteredClass::of<BancoDeTeste>("TcbBanco991")
                              .Publish(std::string(cobranca::opGetCampoLivreCodigoBarra),
                                       &BancoDeTeste::Campo)
                              .Publish(std::string(cobranca::opCalcularDigitoNossoNumero),
                                       &BancoDeTeste::Digito));
            RegisterClass(TRegisteredClass::of<BancoDeTeste>("TcbBanco992"));
            return true;
        }();
        (void)registrado;
    }
    void SetUp() override {
        // Tests overwrite this shared string, so it is put back before the next one runs.
        BancoDeTeste::campoLivre = "1090000000123456789012345";
        t.Cedente.ContaBancaria.Banco.SetCodigo("991");
        // This date has due factor 1000, and raw 1234600 is 123.46, or 12346 cents;
        // BarCodeAssembly expects both in the code.
        t.DataVencimento = EncodeDate(2025, 2, 22);
        t.ValorDocumento = Currency::fromRaw(1234600);
    }

    std::string mensagem(const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        // A call that throws nothing yields this text, so the comparison fails with a readable
        // difference.
        return "(no error)";
    }

    TcbTitulo t;
};

TEST_F(TituloTest, NewTitleDefaults) {
    TcbTitulo n;
    EXPECT_EQ(n.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(n.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(n.EspecieDocumento, edRecibo);
    EXPECT_EQ(static_cast<int>(edRecibo), 27);
    EXPECT_EQ(n.AceiteDocumento, adNao);
    EXPECT_EQ(n.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(n.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(n.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(n.CobrancaRegistrada, 1);
    EXPECT_EQ(n.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(n.EmissaoQrCode.Gerar, 0);
    ASSERT_TRUE(n.QRCodePix);
    EXPECT_EQ(n.Instrucoes().Count(), 0);
    EXPECT_TRUE(n.OcorrenciaOriginal.empty());
    EXPECT_EQ(n.ValorDocumento, Currency());
    EXPECT_EQ(static_cast<int>(toRetornoOutrasOcorrencias), 70);
}

TEST_F(TituloTest, AssignCopiesTheTitleButNotItsBankSideData) {
    TcbTitulo origem;
    origem.NossoNumero = "123";
    origem.Carteira = "09";
    origem.Parcela = "2";
    origem.DataVencimento = EncodeDate(2026, 1, 5);
    origem.DataBaixa = EncodeDate(2026, 2, 1);
    origem.ValorOutrosCreditos = Currency(7);
    origem.CobrancaRegistrada = 0;
    origem.TipoIdentificadorBoleto = 9;
    origem.GeraObsevacaoPadraoVariaveis = 1;
    origem.Instrucoes().Add("linha 1");
    origem.Cedente.CodigoCedente = "555";
    origem.Sacado.Nome = "Pagador";
    origem.SacadoAvalista.Nome = "Avalista";
    origem.DataJuliana = "0452";
    origem.ChaveASBACE = "chave";
    origem.TipoImpressaoBoleto = 1;
    origem.EmissaoQrCode.Gerar = 1;
    origem.QRCodePix->QrCode = "qr";
    origem.SetName("Origem");

    // The target gets values of its own first, so the checks can tell a field that Assign leaves
    // alone from one it clears.
    t.DataJuliana = "meu";
    t.ChaveASBACE = "minha";
    t.SetName("Destino");
    t.Assign(origem);

    EXPECT_EQ(t.NossoNumero, "123");
    EXPECT_EQ(t.Carteira, "09");
    EXPECT_EQ(t.Parcela, "2");
    EXPECT_EQ(t.DataVencimento, EncodeDate(2026, 1, 5));
    EXPECT_EQ(t.DataBaixa, EncodeDate(2026, 2, 1));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency(7));
    EXPECT_EQ(t.CobrancaRegistrada, 0);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 9);
    EXPECT_EQ(t.GeraObsevacaoPadraoVariaveis, 1);
    ASSERT_EQ(t.Instrucoes().Count(), 1);
    EXPECT_EQ(t.Instrucoes()[0], "linha 1");
    EXPECT_EQ(t.Cedente.CodigoCedente, "555");
    EXPECT_EQ(t.Sacado.Nome, "Pagador");
    EXPECT_EQ(t.SacadoAvalista.Nome, "Avalista");

    EXPECT_EQ(t.DataJuliana, "meu");
    EXPECT_EQ(t.ChaveASBACE, "minha");
    EXPECT_EQ(t.TipoImpressaoBoleto, 0);
    EXPECT_EQ(t.EmissaoQrCode.Gerar, 0);
    EXPECT_TRUE(t.QRCodePix->QrCode.empty());
    // Sharing the pointer would let a PIX operation on one title change the QR data of the other.
    EXPECT_NE(t.QRCodePix, origem.QRCodePix);
    EXPECT_EQ(t.Name(), "Destino");
}

TEST_F(TituloTest, InstructionsAreCopiedNotShared) {
    TStringList linhas{"a", "b"};
    t.SetInstrucoes(linhas);
    linhas.Add("c");
    linhas.setString(0, "x");
    // Both later changes to the source list, the added line and the replaced one, must leave the
    // title's copy as it was.
    ASSERT_EQ(t.Instrucoes().Count(), 2);
    EXPECT_EQ(t.Instrucoes()[0], "a");
}

TEST_F(TituloTest, QrCodeDataOutlivesTheTitle) {
    std::shared_ptr<TQrCodePIX> qr;
    {
        TcbTitulo curto;
        curto.QRCodePix->QrCode = "000201";
        // The title shares ownership of its QR data, so a caller may keep the pointer after the
        // title is gone.
        qr = curto.QRCodePix;
    }
    EXPECT_EQ(qr->QrCode, "000201");
}

TEST_F(TituloTest, BarCodeAssembly) {
    // 991 9 [digit] 1000 0000012346 + free field: weighted sum 602, remainder 8, digit 3.
    auto cb = t.CodigoBarra();
    // By offset: bank at 0, a fixed 9 at 3, check digit at 4, due factor at 5, amount at 9, free
    // field at 19, 44 digits in all. The substr calls in later tests rely on these offsets. The
    // check digit is 11 - 8 = 3.
    EXPECT_EQ(cb->Codigo, "99193100000000123461090000000123456789012345");
    // Each read is a new object with the same code.
    auto outro = t.CodigoBarra();
    EXPECT_NE(cb.get(), outro.get());
    EXPECT_EQ(cb->Codigo, outro->Codigo);
}

TEST_F(TituloTest, AmountFieldInWholeCents) {
    struct Caso {
        std::int64_t raw;
        const char* campo;
    };
    // Raw values are ten-thousandths, so dividing by 100 gives cents. The third case, 99999999.99,
    // is the largest amount that fits in ten digits.
    const Caso casos[] = {{15000, "0000000150"},
                          {0, "0000000000"},
                          {999999999900LL * 1, "9999999999"},
                          {12345, "0000000123"},   // 1.2345 rounds to 1.23
                          {12350, "0000000124"}};  // 1.235 rounds half away from zero
    for (const Caso& c : casos) {
        t.ValorDocumento = Currency::fromRaw(c.raw);
        EXPECT_EQ(t.CodigoBarra()->Codigo.substr(9, 10), c.campo) << c.raw;
    }
}

TEST_F(TituloTest, RefusesAmountsAndDatesTheCodeCannotCarry) {
    // One cent more than the largest amount: 10000000000 cents needs eleven digits.
    t.ValorDocumento = Currency(100000000);
    EXPECT_NE(mensagem([&] { t.CodigoBarra(); }).find("valor do documento"), std::string::npos);
    t.ValorDocumento = Currency(-1);
    EXPECT_NE(mensagem([&] { t.CodigoBarra(); }).find("valor do documento"), std::string::npos);

    // The amount is made valid again so that the date is the sole reason for the refusals below.
    t.ValorDocumento = Currency(1);
    t.DataVencimento = EncodeDate(2000, 7, 2);  // factor 999
    EXPECT_NE(mensagem([&] { t.CodigoBarra(); }).find("02/07/2000"), std::string::npos);
    t.DataVencimento = TDateTime();  // no due date at all
    EXPECT_THROW(t.CodigoBarra(), Exception);
    // One day later the factor is 1000, the lowest accepted. SetUp's date in 2025 has the same
    // factor, because the count starts over at 1000 after 9999.
    t.DataVencimento = EncodeDate(2000, 7, 3);
    EXPECT_EQ(t.CodigoBarra()->Codigo.substr(5, 4), "1000");
}

TEST_F(TituloTest, RefusesAFreeFieldThatIsNot25Digits) {
    BancoDeTeste::campoLivre = "123";
    EXPECT_THROW(t.CodigoBarra(), Exception);
    // The length is right this time, 25 characters, but the last one is a letter.
    BancoDeTeste::campoLivre = "109000000012345678901234P";
    EXPECT_THROW(t.CodigoBarra(), Exception);
}

TEST_F(TituloTest, DispatchMessages) {
    t.Cedente.ContaBancaria.Banco.SetCodigo("070");
    EXPECT_EQ(mensagem([&] { t.CodigoBarra(); }),
              "Os boletos para o banco 070 não estão disponíveis");
    EXPECT_EQ(mensagem([&] { t.CalcularDigitoNossoNumero(); }),
              "Os boletos para o banco 070 não estão disponíveis");

    // An empty bank code is reported as 000.
    t.Cedente.ContaBancaria.Banco.SetCodigo("");
    EXPECT_EQ(mensagem([&] { t.CodigoBarra(); }),
              "Os boletos para o banco 000 não estão disponíveis");

    // 229 is served only as 237's correspondent and is named 237.
    t.Cedente.ContaBancaria.Banco.SetCodigo("229");
    EXPECT_EQ(mensagem([&] { t.DigitoNossoNumero(); }),
              "Os boletos para o banco 237 não estão disponíveis");

    // This bank is registered but publishes no operation, so the message names the missing
    // operation instead of saying the bank is unavailable.
    t.Cedente.ContaBancaria.Banco.SetCodigo("992");
    EXPECT_EQ(mensagem([&] { t.CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 992 não está disponível");
    EXPECT_EQ(mensagem([&] { t.CalcularDigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 992 não está disponível");

    t.Cedente.ContaBancaria.Banco.SetCodigo("991");
    EXPECT_EQ(t.DigitoNossoNumero(), "X");
}

TEST_F(TituloTest, AsbaceKeyIsTheFreeFieldOfBank021Only) {
    t.ChaveASBACE = "antes";
    BancoDeTeste::campoLivre = "12";
    EXPECT_THROW(t.CodigoBarra(), Exception);
    EXPECT_EQ(t.ChaveASBACE, "antes");  // a failed read leaves it

    BancoDeTeste::campoLivre = "1090000000123456789012345";
    t.CodigoBarra();
    // A successful read for a bank other than 021 clears the key, so one from an earlier bank does
    // not linger.
    EXPECT_EQ(t.ChaveASBACE, "");

    t.Cedente.ContaBancaria.Banco.SetCodigo("21");
    t.NossoNumero = "1";
    t.Cedente.ContaBancaria.NumeroConta = "1";
    auto cb = t.CodigoBarra();
    EXPECT_EQ(cb->Codigo.substr(0, 3), "021");
    // Offset 19 is where the free field begins, so the key equals the last 25 digits of the code.
    EXPECT_EQ(t.ChaveASBACE, cb->Codigo.substr(19));
}

TEST_F(TituloTest, ModuloHsbcAddsThreeNumbers) {
    EXPECT_EQ(t.ModuloHsbc("123", "456", "7"), "586");
    // Numbers are read and written with a decimal comma; the last check of this test shows that a
    // point is refused.
    EXPECT_EQ(t.ModuloHsbc("1,5", "1", "0"), "2,5");
    // sums a double cannot hold: 17 digits, and tenths that have no binary form
    EXPECT_EQ(t.ModuloHsbc("12345678901234567", "1", "0"), "12345678901234568");
    // Added as doubles, these tenths would leave a tiny remainder instead of exactly 0.
    EXPECT_EQ(t.ModuloHsbc("0,1", "0,2", "-0,3"), "0");
    EXPECT_EQ(t.ModuloHsbc("9007199254740993", "0,25", "0"), "9007199254740993,25");
    // an exponent, as the locale's number reading takes it, exactly
    EXPECT_EQ(t.ModuloHsbc("1,5E1", "12345678901234567E2", "0"), "1234567890123456715");
    EXPECT_THROW(t.ModuloHsbc("1", "x", "2"), EConvertError);
    EXPECT_THROW(t.ModuloHsbc("1.5", "1", "0"), EConvertError);
}

}  // namespace
}  // namespace zv
