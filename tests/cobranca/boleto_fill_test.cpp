/*
 * Checks what the boleto filling functions write on the printed forms: captions, logos, font
 * sizes, positions, bars and error messages. A test builds a title with titulo, changes the fields
 * it is about, fills a form and then reads the form's components by name. formularioDe picks the
 * form class and its filling function from the bank and the registration flag, and a fixture holds
 * the clock still so that printed dates can be compared. Changes to a title have to come before
 * the filling, and a second scenario uses a new form so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cobranca/boleto_fill.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/support/titulo_boleto.h"

namespace zv {
namespace {

// Builds on the shared support title and then overwrites both parties, so the names, documents and
// addresses expected in the tests come from here. The call to preencherTituloBoleto has to stay
// first, or it could undo these values.
void titulo(TcbTitulo& t, const std::string& banco, const std::string& nn,
            const std::string& carteira) {
    test::preencherTituloBoleto(t, banco, nn, carteira);
    // Nome carries accents and mixed case while RazaoSocial is plain capitals, so an expected text
    // shows which of the two was printed: the form's name label uses Nome in capitals, the cession
    // lines use RazaoSocial.
    t.Cedente.Nome = "Zorva Indústria Ltda";
    t.Cedente.RazaoSocial = "ZORVA INDUSTRIA LTDA";
    t.Cedente.NumeroCPFCGC = "11222333000181";
    t.Cedente.Endereco.Rua = "Rua A";
    t.Cedente.Endereco.Numero = "10";
    t.Cedente.Endereco.Complemento = "sala 2";
    t.Cedente.Endereco.CEP = "01001000";
    t.Cedente.Endereco.Bairro = "Centro";
    t.Cedente.Endereco.Cidade = "São Paulo";
    t.Cedente.Endereco.Estado = "SP";
    t.Sacado.Nome = "João da Silva";
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Endereco.Rua = "Av. São João";
    t.Sacado.Endereco.Numero = "45";
    t.Sacado.Endereco.Complemento = "ap 3";
    t.Sacado.Endereco.CEP = "13010000";
    t.Sacado.Endereco.Bairro = "Cambuí";
    t.Sacado.Endereco.Cidade = "Campinas";
    t.Sacado.Endereco.Estado = "SP";
    t.NumeroDocumento = "123/4";
    // Unlike the fixture's clock on purpose of comparison: the forms are expected to show
    // 15/12/2026, so a filling that printed this stored date would fail.
    t.DataProcessamento = EncodeDate(2020, 1, 1);
}

// One expected caption, looked up by the component's name on the form.
struct Texto {
    const char* elemento;
    const char* esperado;
};

// One row of the table test: the title's key data, an optional change to it and what the filled
// form must show. Only the listed texts and logos are checked, so an empty logosVisiveis says
// nothing about logos.
struct CasoForm {
    const char* caso;
    const char* banco;
    const char* nossoNumero;
    const char* carteira;
    // May be null, which gives an empty std::function. The loop tests it before the call, because
    // calling an empty one throws std::bad_function_call.
    std::function<void(TcbTitulo&)> ajuste;
    std::vector<Texto> textos;
    std::vector<const char*> logosVisiveis;
};

// Expected texts derived by hand from the filling rules.
const CasoForm casos[] = {
    {"itau registrado",
     "341",
     "12345678",
     "109",
     nullptr,
     {{"lblLocalPagamento3",
       "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
      {"txtCodigoBanco3", "341-7"},
      {"txtCodigoBanco", "341-7"},
      {"txtNomeBanco3", ""},
      {"txtValorDocumento3", "1.234,56"},
      {"txtEspecieMoeda3", "R$"},
      {"txtAceite3", "N"},
      {"txtDataDocumento3", "01/12/2026"},
      {"txtDataVencimento", "30/12/2026"},
      {"txtDataProcessamento3", "15/12/2026"},
      {"txtNumeroDocumento3", "123/4"},
      {"txtLocalPagamento3", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"},
      {"txtNomeCedente3", "ZORVA INDÚSTRIA LTDA"},
      {"txtSacadoNome3", "JOÃO DA SILVA"},
      {"txtSacadoCPFCGC3", "CPF: 123.456.789-09"},
      {"txtSacadoRuaNumeroComplemento3", "AV. SÃO JOÃO, 45   AP 3"},
      {"txtSacadoCEPBairroCidadeEstado3", "13010-000    CAMBUÍ    CAMPINAS    SP"},
      {"lblSacadoAvalista3", ""},
      {"lblOutrasDeducoes3", "(-) Outras Deduções"},
      {"txtValorDescontoAbatimento3", ""}},
     {"imgNomeBancoItau", "imgNomeBancoItau3"}},
    {"itau sem registro: sem carteira nem caixas de valor",
     "341",
     "12345678",
     "109",
     [](TcbTitulo& t) {
         // Both amounts are above zero, so the blank boxes expected below come from the missing
         // registration and not from zero values. Bank 341 still goes through the general form,
         // since formularioDe looks at this flag only for bank 399.
         t.CobrancaRegistrada = 0;
         t.ValorCobrado = Currency(10);
         t.DescontoAbatimento = Currency(5);
     },
     {{"txtCarteira3", ""},
      {"txtValorCobrado3", ""},
      {"txtValorDescontoAbatimento3", ""},
      {"lblOutrasDeducoes3", ""},
      {"lblOutrosAcrescimos3", ""},
      {"txtCarteira", ""}},
     {"imgNomeBancoItau3"}},
    {"caixas de valor acima de zero",
     "237",
     "12345678901",
     "09",
     [](TcbTitulo& t) {
         // parse reads a dot as the decimal mark, whereas the form prints the Brazilian way:
         // 1300.10 becomes 1.300,10. Boxes with no amount are expected to be empty rather than
         // 0,00.
         t.ValorCobrado = Currency::parse("1300.10");
         t.DescontoAbatimento = Currency::parse("34.56");
         t.ValorOutrosCreditos = Currency();
     },
     {{"txtValorCobrado3", "1.300,10"},
      {"txtValorDescontoAbatimento3", "34,56"},
      {"txtValorMoraMultaB3", ""},
      {"txtValorMoraMulta3", ""},
      {"txtValorDescontoAbatimentoB3", ""},
      {"txtCodigoBanco3", "237-2"},
      {"lblLocalPagamento3",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência BRADESCO S.A.)"}},
     {}},
    {"sicredi",
     "748",
     "25200123",
     "1",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.PostoAgencia = "07"; },
     {{"txtCodigoBanco3", "748-X"},
      {"txtNomeBanco3", ""},
      {"lblLocalPagamento3",
       "Local de Pagamento (Pagável preferencialmente em qualquer Agência SICREDI)"}},
     {"imgNomeBancoSicredi3", "imgNomeBancoSicredi"}},
    {"bradesco correspondente 229",
     "237",
     "12345678901",
     "09",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "229"; },
     {{"txtCodigoBanco3", "237-2"}, {"lblLocalPagamento3", "Local de Pagamento"}},
     {}},
    {"bradesco correspondente 707",
     "237",
     "12345678901",
     "09",
     [](TcbTitulo& t) {
         // With this correspondent the same bank 237 prints check digit 4 instead of 2, and the
         // payee's name gains the correspondent's name after a slash.
         t.Cedente.ContaBancaria.BancoCorrespondente = "707";
         // Turns the delivery receipt on, which txtNomeCedenteEntrega needs in order to be filled.
         t.ImprimeComprovanteEntrega = aSim;
     },
     {{"txtCodigoBanco3", "237-4"},
      {"lblLocalPagamento3", "Local de Pagamento"},
      {"txtNomeCedente3", "ZORVA INDÚSTRIA LTDA / BANCO DAYCOVAL S.A"},
      {"txtNomeCedenteEntrega", "ZORVA INDÚSTRIA LTDA / BANCO DAYCOVAL S.A"}},
     {}},
    {"finaxis: dígitos distintos no comprovante",
     "094",
     "1234567890",
     "09",
     [](TcbTitulo& t) { t.ImprimeComprovanteEntrega = aSim; },
     {{"txtCodigoBancoEntrega", "094-9"},
      {"txtCodigoBanco", "094-1"},
      {"txtCodigoBanco3", "094-1"},
      {"txtDataProcessamentoEntrega", "15/12/2026"},
      {"txtValorDocumentoEntrega", "1.234,56"},
      {"txtEspecieMoedaEntrega", "R$"}},
     {"imgNomeBancoEntregaFinaxis", "imgNomeBancoFinaxis3"}},
    {"santander carteira 101",
     "033",
     "1234567",
     "101",
     nullptr,
     {{"txtCarteira3", "RCR"}, {"txtNomeBanco3", ""}},
     {"imgNomeBancoSantander3"}},
    {"hsbc registrado: PD, REAL e o logo padrão com o nome",
     "399",
     "1234567890",
     "09",
     nullptr,
     {{"txtEspecieDocumento3", "PD"},
      {"txtEspecieMoeda3", "REAL"},
      {"txtNomeBanco3", "HSBC"},
      {"lblLocalPagamento3", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"}},
     {"imgNomeBanco03", "imgNomeBanco"}},
    {"banco do brasil",
     "001",
     "12345678901",
     "09",
     [](TcbTitulo& t) { t.Cedente.CodigoConvenio = "765432"; },
     {{"lblLocalPagamento3", "Local de Pagamento"}, {"txtNomeBanco3", "Banco do Brasil SA"}},
     {}},
    {"avalista empresa com máscara de CNPJ",
     "237",
     "12345678901",
     "09",
     [](TcbTitulo& t) {
         // The guarantor's type selects the mask: as a company, 11222333000181 prints as CNPJ:
         // 11.222.333/0001-81. The payer gets the same number and type, so both labels must format
         // alike.
         t.SacadoAvalista.Nome = "Garantias Sul S/A";
         t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
         t.SacadoAvalista.NumeroCPFCGC = "11222333000181";
         t.Sacado.TipoInscricao = tiPessoaJuridica;
         t.Sacado.NumeroCPFCGC = "11222333000181";
     },
     {{"lblSacadoAvalista3", "Sacador / Avalista "},
      {"txtSacadoAvalistaNome3", "GARANTIAS SUL S/A"},
      {"txtSacadoAvalistaCPFCGC3", "CNPJ: 11.222.333/0001-81"},
      {"txtSacadoAvalistaCPFCGC", "CNPJ: 11.222.333/0001-81"},
      {"txtSacadoCPFCGC3", "CNPJ: 11.222.333/0001-81"}},
     {}},
    {"avalista pessoa com máscara de CPF",
     "237",
     "12345678901",
     "09",
     [](TcbTitulo& t) {
         t.SacadoAvalista.Nome = "Pedro Alves";
         t.SacadoAvalista.TipoInscricao = tiPessoaFisica;
         t.SacadoAvalista.NumeroCPFCGC = "12345678909";
         // A payer who is neither a person nor a company has the number printed as it stands, with
         // no prefix and no mask.
         t.Sacado.TipoInscricao = tiOutro;
         t.Sacado.NumeroCPFCGC = "EX-778";
     },
     {{"txtSacadoAvalistaCPFCGC3", "CPF: 123.456.789-09"}, {"txtSacadoCPFCGC3", "EX-778"}},
     {}},
    {"hsbc sem registro",
     "399",
     "12345678901234",
     "09",
     [](TcbTitulo& t) {
         // Together with bank 399 this makes formularioDe choose the non-registered form, where
         // the document kind, acceptance, processing date and write-off code are expected blank.
         t.CobrancaRegistrada = 0;
         t.DataJuliana = "0605";
         t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
     },
     {{"txtAgenciaCodigoCedente3", "4321"},
      {"txtNossoNumero3", "12345678901234"},
      {"txtEspecieDocumento3", ""},
      {"txtAceite3", ""},
      {"txtDataProcessamento3", ""},
      {"txtCodigoBaixa3", ""},
      {"txtEspecieMoeda3", "REAL"},
      {"lblLocalPagamento3", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"},
      {"lblSacadoCPFCGC3", "CPF/CNPJ do Sacado"},
      {"txtNomeBanco3", "HSBC"}},
     {"imgNomeBanco03"}},
    {"caixa",
     "104",
     "12345678901234567",
     "09",
     nullptr,
     {{"txtCodigoBanco3", "104-0"},
      {"txtNomeBanco3", ""},
      {"lblLocalPagamento3", "Local de Pagamento"},
      {"lblInstrucoes3", "Instruções (Texto de Responsabilidade do Beneficiário)"},
      {"txtCIP3", ""}},
     {"imgNomeBanco3", "imgNomeBanco"}},
    {"banestes",
     "021",
     "12345678",
     "09",
     nullptr,
     {{"txtCodigoBanco3", "021-3"},
      {"txtChaveASBACE1", "CHAVE ASBACE: 1234567800000678901402181"},
      {"txtChaveASBACE3", "CHAVE ASBACE: 1234567800000678901402181"}},
     {"imgNomeBancoBanestes3", "imgNomeBancoBanestes1"}},
};

// Each branch calls the filling function while the form still has its concrete type, and only then
// returns it as a TBoleto. If the filling throws, the exception reaches the caller and the
// unique_ptr frees the half-filled form.
std::unique_ptr<TBoleto> formularioDe(TcbTitulo& t) {
    const std::string banco = t.Cedente.ContaBancaria.Banco.Codigo();
    // Both conditions are needed: a registered title of bank 399 uses the general form, and so
    // does a non-registered title of another bank such as 341.
    if (banco == "399" && t.CobrancaRegistrada == 0) {
        auto f = std::make_unique<TBoletoSemRegistro>();
        PreencherFormularioBoletoSemRegistro(t, *f);
        return f;
    }
    if (banco == "104") {
        auto f = std::make_unique<TBoleto104>();
        PreencherFormularioBoleto104(t, *f);
        return f;
    }
    if (banco == "021") {
        auto f = std::make_unique<TBoleto021>();
        PreencherFormularioBoleto021(t, *f);
        return f;
    }
    auto f = std::make_unique<TBoleto>();
    PreencherFormularioBoleto(t, *f);
    return f;
}

class BoletoFill : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so the clock is set before the test
    // body and released after it. The printed processing date 15/12/2026 depends on this value.
    ScopedClock relogio{EncodeDateTime(2026, 12, 15, 9, 30, 0)};
};

TEST_F(BoletoFill, TextsCaptionsAndLogosPerBankAndTitleShape) {
    // One test covers the whole table, and the trace names the row in a failure message. The
    // EXPECT checks let the remaining rows run after a mismatch.
    for (const CasoForm& c : casos) {
        SCOPED_TRACE(c.caso);
        TcbTitulo t;
        titulo(t, c.banco, c.nossoNumero, c.carteira);
        // Comes after titulo so that it overrides the defaults, and before formularioDe, which
        // reads the bank and the registration flag to choose the form.
        if (c.ajuste) c.ajuste(t);
        auto f = formularioDe(t);
        for (const Texto& x : c.textos)
            EXPECT_EQ(f->Label(x.elemento).Caption, x.esperado) << x.elemento;
        // Confirms only that the listed logos are on. That others stay off is checked in
        // OnlyTheChosenLogoShows.
        for (const char* logo : c.logosVisiveis) EXPECT_TRUE(f->Logo(logo).Enabled) << logo;
    }
}

// Covers the other half of the logo rule: choosing one bank's logo must leave another bank's logo
// and the default one, imgNomeBanco03, disabled.
TEST_F(BoletoFill, OnlyTheChosenLogoShows) {
    TcbTitulo t;
    titulo(t, "341", "12345678", "109");
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    EXPECT_TRUE(f.Logo("imgNomeBancoItau3").Enabled);
    EXPECT_FALSE(f.Logo("imgNomeBancoSicredi3").Enabled);
    EXPECT_FALSE(f.Logo("imgNomeBanco03").Enabled);
}

TEST_F(BoletoFill, AsaIsLargeTextAndBank004ASmallName) {
    TcbTitulo t;
    titulo(t, "594", "1234567890", "109");
    // The delivery receipt and the registration sheet are switched on because the loop below also
    // reads the name labels of those two sections.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    // The size is 19 in all four sections, but the vertical position differs in each, so the top
    // is listed per label.
    const struct {
        const char* nome;
        int topo;
    } asa[] = {{"txtNomeBancoEntrega", 5},
               {"txtNomeBanco", 4},
               {"txtNomeBanco2", 1},
               {"txtNomeBanco3", 5}};
    for (const auto& a : asa) {
        EXPECT_EQ(f.Label(a.nome).Caption, "ASA") << a.nome;
        EXPECT_EQ(f.Label(a.nome).Font.Size, 19) << a.nome;
        EXPECT_EQ(f.Label(a.nome).Top, a.topo) << a.nome;
    }
    EXPECT_EQ(f.Label("lblLocalPagamento3").Caption,
              "Local de Pagamento (Pagável preferencialmente em qualquer Agência ASA)");

    // Bank 004 also shows its name as text, but at size 8, so the large size must not apply to
    // every bank without a logo.
    TcbTitulo n;
    titulo(n, "004", "1234567", "09");
    TBoleto g;
    PreencherFormularioBoleto(n, g);
    EXPECT_EQ(g.Label("txtNomeBanco3").Caption, "BANCO DO NORDESTE");
    EXPECT_EQ(g.Label("txtNomeBanco3").Font.Size, 8);
}

// The payment place is one point smaller for bank 001 than for bank 237, whose size 8 serves as
// the comparison.
TEST_F(BoletoFill, BankOnePrintsThePaymentPlaceSmaller) {
    TcbTitulo t;
    titulo(t, "001", "12345678901", "09");
    t.Cedente.CodigoConvenio = "765432";
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    EXPECT_EQ(f.Label("txtLocalPagamento3").Font.Size, 7);
    TcbTitulo u;
    titulo(u, "237", "12345678901", "09");
    TBoleto g;
    PreencherFormularioBoleto(u, g);
    EXPECT_EQ(g.Label("txtLocalPagamento3").Font.Size, 8);
}

// Calls linhasInstrucao directly instead of filling a form. That allows pairs formularioDe would
// not produce, such as bank 329 with the Banco021 variant.
TEST_F(BoletoFill, InstructionLinesInOrder) {
    // Sets no date for the discount or the rebate. The expected rebate line then names 30/12/2026,
    // the title's due date, while the discount line names no date at all.
    auto comPadrao = [](TcbTitulo& t) {
        t.GeraObsevacaoPadraoVariaveis = 1;
        t.DataProtesto = EncodeDate(2027, 1, 10);
        t.ValorAbatimento = Currency::parse("12.5");
        t.ValorDesconto = Currency::parse("1000");
        t.ValorMoraJuros = Currency::parse("0.41");
        t.DataMoraJuros = EncodeDate(2026, 12, 31);
    };
    const std::string protesto = "Protestar em 10/01/2027";
    const std::string abatimento = "Conceder abatimento de R$ 12,50 para pagamento até 30/12/2026";
    const std::string desconto = "Conceder desconto de R$ 1.000,00";
    const std::string juros =
        "Cobrar juros de R$ 0,41 por dia de atraso para pagamento a partir de 31/12/2026";
    const std::string propria = "Não receber após o vencimento.";
    // The number and the postcode appear without masks here, unlike on the form's labels, and the
    // complement "sala 2" is left out. The non-registered variant prints only the last two of
    // these lines.
    const std::vector<std::string> cessao = {
        "Titulo cedido fiduciariamente, não pagar diretamente a ZORVA INDUSTRIA LTDA",
        "ZORVA INDUSTRIA LTDA CNPJ: 11222333000181", "Rua A, 10 - 01001000 Centro São Paulo SP"};
    // The whole vector is compared, so a missing line, an extra one or a different order fails the
    // case.
    struct Caso {
        const char* caso;
        const char* banco;
        TVarianteBoleto variante;
        std::function<void(TcbTitulo&)> ajuste;
        std::vector<std::string> linhas;
    } casosLinhas[] = {
        {"padrão e depois as do título",
         "237",
         TVarianteBoleto::Geral,
         comPadrao,
         {protesto, abatimento, desconto, juros, propria}},
        {"banco 329: as do título primeiro",
         "329",
         TVarianteBoleto::Geral,
         comPadrao,
         {propria, protesto, abatimento, desconto, juros}},
        {"sem linhas padrão",
         "237",
         TVarianteBoleto::Geral,
         [&](TcbTitulo& t) {
             // The amounts and dates stay in place and only the flag is cleared afterwards, which
             // shows that the flag alone holds back the standard lines.
             comPadrao(t);
             t.GeraObsevacaoPadraoVariaveis = 0;
         },
         {propria}},
        {"datas de desconto e abatimento",
         "237",
         TVarianteBoleto::Geral,
         [](TcbTitulo& t) {
             t.GeraObsevacaoPadraoVariaveis = 1;
             t.ValorAbatimento = Currency(3);
             // With dates of their own, the rebate and the discount name them instead: 20/12/2026
             // and 21/12/2026. The interest line, given no start date here, ends after "atraso",
             // and no protest line is expected.
             t.DataAbatimento = EncodeDate(2026, 12, 20);
             t.ValorDesconto = Currency(2);
             t.DataDesconto = EncodeDate(2026, 12, 21);
             t.ValorMoraJuros = Currency(1);
         },
         {"Conceder abatimento de R$ 3,00 para pagamento até 20/12/2026",
          "Conceder desconto de R$ 2,00 para pagamento até 21/12/2026",
          "Cobrar juros de R$ 1,00 por dia de atraso", propria}},
        {"correspondente 320",
         "237",
         TVarianteBoleto::Geral,
         [](TcbTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; },
         {propria, cessao[0], cessao[1], cessao[2]}},
        {"correspondente 320 na Caixa",
         "104",
         TVarianteBoleto::Banco104,
         [](TcbTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; },
         {propria, cessao[0], cessao[1], cessao[2]}},
        {"correspondente 320 sem registro: duas linhas",
         "399",
         TVarianteBoleto::SemRegistro,
         [](TcbTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "320"; },
         {propria, cessao[1], cessao[2]}},
        {"Banestes: nem 329 nem 320",
         "329",
         TVarianteBoleto::Banco021,
         [&](TcbTitulo& t) {
             // Bank 329 would put the title's own line first and correspondent 320 would add the
             // cession lines. Under the Banco021 variant neither happens, so the variant outranks
             // both.
             comPadrao(t);
             t.Cedente.ContaBancaria.BancoCorrespondente = "320";
         },
         {protesto, abatimento, desconto, juros, propria}},
    };
    for (const Caso& c : casosLinhas) {
        SCOPED_TRACE(c.caso);
        TcbTitulo t;
        titulo(t, c.banco, "1", "09");
        // Called without a null test, unlike in the table test above, so each row added here must
        // supply a function.
        c.ajuste(t);
        EXPECT_EQ(boleto::linhasInstrucao(t, c.variante), c.linhas);
    }
}

// The QR code takes space beside the instructions, so the memo goes from 502 to 368 wide and its
// font from 7 to 6. Both conditions must hold: the Gerar flag and a QR text.
TEST_F(BoletoFill, MemoNarrowsBesideTheQrCode) {
    TcbTitulo t;
    titulo(t, "341", "12345678", "109");
    t.ImprimeFichaRegistro = tSim;
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix->QrCode = test::kBrCodeCobV;
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    // The suffix names the section: none for the receipt, 2 for the registration sheet and 3 for
    // the compensation section. Section 2 is why ImprimeFichaRegistro is switched on above.
    for (const char* s : {"", "2", "3"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(f.Memo(std::string("txtInstrucoes") + s).Width, 368);
        EXPECT_EQ(f.Memo(std::string("txtInstrucoes") + s).Font.Size, 6);
        EXPECT_TRUE(f.QR(std::string("ImgQRCode") + s).Enabled);
        EXPECT_EQ(f.QR(std::string("ImgQRCode") + s).Texto(), test::kBrCodeCobV);
    }

    // a QR text without Gerar, or Gerar without a text, prints none
    for (int gerar : {0, 1}) {
        TcbTitulo u;
        titulo(u, "341", "12345678", "109");
        u.EmissaoQrCode.Gerar = gerar;
        u.QRCodePix->QrCode = gerar ? "" : test::kBrCodeCobV;
        TBoleto g;
        PreencherFormularioBoleto(u, g);
        // 502 is the full width on the general form; the form of bank 104 has 500 instead.
        EXPECT_EQ(g.Memo("txtInstrucoes3").Width, 502);
        EXPECT_EQ(g.Memo("txtInstrucoes3").Font.Size, 7);
        EXPECT_FALSE(g.QR("ImgQRCode3").Enabled);
        // Zero modules shows that no symbol was built, which the disabled state alone would not
        // tell.
        EXPECT_EQ(g.QR("ImgQRCode3").Modulos(), 0);
    }
}

// A section that is off must have its band disabled and its captions left empty, so both are
// checked.
TEST_F(BoletoFill, OptionalSectionsFollowTheirFlags) {
    TcbTitulo t;
    titulo(t, "237", "12345678901", "09");
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    EXPECT_FALSE(f.QRBandComprovanteEntrega->Enabled);
    EXPECT_FALSE(f.QRFichaRegistro->Enabled);
    EXPECT_EQ(f.Label("txtNossoNumeroEntrega").Caption, "");
    EXPECT_EQ(f.Label("txtNossoNumero2").Caption, "");

    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    // A second form is filled from the same title, so what appears in it comes from the two flags
    // and not from the first filling.
    TBoleto g;
    PreencherFormularioBoleto(t, g);
    EXPECT_TRUE(g.QRBandComprovanteEntrega->Enabled);
    EXPECT_TRUE(g.QRFichaRegistro->Enabled);
    EXPECT_EQ(g.Label("txtNossoNumeroEntrega").Caption, g.Label("txtNossoNumero3").Caption);
    EXPECT_EQ(g.Label("txtNossoNumero2").Caption, g.Label("txtNossoNumero3").Caption);
}

TEST_F(BoletoFill, PayeeAddressMovesTheName) {
    TcbTitulo t;
    titulo(t, "237", "12345678901", "09");
    t.ImprimeFichaRegistro = tSim;
    TBoleto sem;
    // Has to be filled before the next line sets the address, because both forms are made from the
    // same title.
    PreencherFormularioBoleto(t, sem);
    t.Cedente.EnderecoCedente = "Rua A, 10 - São Paulo/SP";
    TBoleto com;
    PreencherFormularioBoleto(t, com);
    // label, name and address tops per section, with and without the address
    const struct {
        const char* s;
        int com[3], sem[3];
    } topos[] = {{"", {63, 61, 74}, {61, 71, 74}},
                 {"2", {61, 59, 72}, {59, 68, 72}},
                 {"3", {65, 63, 76}, {61, 72, 76}}};
    for (const auto& x : topos) {
        SCOPED_TRACE(x.s);
        const std::string s = x.s;
        EXPECT_EQ(com.Label("lblNomeCedente" + s).Top, x.com[0]);
        EXPECT_EQ(com.Label("txtNomeCedente" + s).Top, x.com[1]);
        EXPECT_EQ(com.Label("txtEnderecoCedente" + s).Top, x.com[2]);
        // The left edge moves from 8 to 48 to make room for the caption, which now shares the row.
        EXPECT_EQ(com.Label("txtNomeCedente" + s).Left, 48);
        EXPECT_TRUE(com.Label("txtEnderecoCedente" + s).Enabled);
        EXPECT_EQ(com.Label("txtEnderecoCedente" + s).Caption, "Rua A, 10 - São Paulo/SP");
        EXPECT_EQ(sem.Label("lblNomeCedente" + s).Top, x.sem[0]);
        EXPECT_EQ(sem.Label("txtNomeCedente" + s).Top, x.sem[1]);
        EXPECT_EQ(sem.Label("txtNomeCedente" + s).Left, 8);
        EXPECT_FALSE(sem.Label("txtEnderecoCedente" + s).Enabled);
    }
    EXPECT_EQ(com.Label("txtEnderecoCedente3").Font.Size, 5);
}

// The setting is text, "1" or "0". It decides whether the receipt repeats the digitable line, and
// also which of two title labels is shown: lblReciboPagador with the line, lblReciboSacado without
// it.
TEST_F(BoletoFill, ReceiptDigitableLineFollowsThePayeeSetting) {
    TcbTitulo t;
    titulo(t, "341", "12345678", "109");
    t.Cedente.LinhaDigitavelRecibPagador = "1";
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    EXPECT_TRUE(f.Label("txtLinhaDigitavel").Enabled);
    EXPECT_EQ(f.Label("txtLinhaDigitavel").Caption, f.Label("txtLinhaDigitavel3").Caption);
    EXPECT_EQ(f.Label("lblReciboPagador").Caption, "Recibo Pagador");
    EXPECT_FALSE(f.Label("lblReciboSacado").Enabled);

    t.Cedente.LinhaDigitavelRecibPagador = "0";
    TBoleto g;
    PreencherFormularioBoleto(t, g);
    EXPECT_FALSE(g.Label("txtLinhaDigitavel").Enabled);
    EXPECT_EQ(g.Label("txtLinhaDigitavel").Caption, "");
    EXPECT_TRUE(g.Label("lblReciboSacado").Enabled);
    EXPECT_EQ(g.Label("lblReciboSacado").Caption, "Recibo do Pagador");
}

TEST_F(BoletoFill, BarsAndLineOfTheCompensationSection) {
    TcbTitulo t;
    titulo(t, "341", "12345678", "109");
    TBoleto f;
    PreencherFormularioBoleto(t, f);
    // factor 1676 (30/12/2026), amount 1.234,56, the free field of bank 341
    const std::string linha = f.Label("txtLinhaDigitavel3").Caption;
    // The first 37 characters are the three punctuated fields: 11 + 1 + 12 + 1 + 12. Portfolio 109
    // and our number 12345678 run across the first two, as 1.0912 before check digit 3 and then
    // 34567.8.
    EXPECT_EQ(linha.substr(0, 37), "34191.09123 34567.871230 46789.000000");
    // Position 37 is a space. Next come the overall check digit, which is the fifth digit of the
    // barcode (index 4), and a 14-digit block: factor 1676 followed by the amount in cents padded
    // to ten digits, 0000123456.
    EXPECT_EQ(linha.substr(38), t.CodigoBarra()->Codigo.substr(4, 1) + " 16760000123456");
    const std::string& e = f.Barras("imgCodigoBarras3").Elementos;
    // Interleaved 2 of 5, with 0 for a narrow element and 1 for a wide one: four narrow elements
    // open the code and wide, narrow, narrow close it.
    EXPECT_EQ(e.substr(0, 4), "0000");
    EXPECT_EQ(e.substr(e.size() - 3), "100");
    // Each of the 44 digits takes five elements, so the total is 4 + 220 + 3 = 227.
    EXPECT_EQ(e.size(), 4u + 44u * 5u + 3u);
    // The title keeps the payer's name as typed, while the labels on the form print it in
    // capitals. The leading space and the double space are part of the compared text.
    EXPECT_EQ(f.ReportTitle, " Cobrança - 123/4  Banco Itaú S.A. - Sacado: João da Silva");
}

TEST_F(BoletoFill, Banestes021PrintsTheKeyEvenWhenTheReceiptLineIsOff) {
    TcbTitulo t;
    titulo(t, "021", "12345678", "09");
    t.ImprimeFichaRegistro = tSim;
    // Turns off the receipt's digitable line; the key must still print in all three sections.
    t.Cedente.LinhaDigitavelRecibPagador = "0";
    ASSERT_EQ(t.ChaveASBACE, "");
    TBoleto021 f;
    PreencherFormularioBoleto021(t, f);
    // The 25-digit key begins with our number, 12345678, and has bank code 021 just before its
    // last two digits.
    for (const char* n : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
        EXPECT_EQ(f.Label(n).Caption, "CHAVE ASBACE: 1234567800000678901402181") << n;
    // FindLabel returns null for a name the form does not have, so this states that the 021 form
    // has no bank name label in section 3.
    EXPECT_EQ(f.FindLabel("txtNomeBanco3"), nullptr);
}

TEST_F(BoletoFill, CaixaShowsTheLineAtTheTopOfTheReceiptAndTheCompensationSection) {
    TcbTitulo t;
    titulo(t, "104", "12345678901234567", "09");
    TBoleto104 f;
    PreencherFormularioBoleto104(t, f);
    // Taken from the title's own barcode, so both labels must agree with the title and not merely
    // with each other.
    const std::string linha = t.CodigoBarra()->LinhaDigitavel();
    EXPECT_EQ(f.Label("txtLinhaDigitavel4").Caption, linha);
    EXPECT_EQ(f.Label("txtLinhaDigitavel3").Caption, linha);
    EXPECT_EQ(f.Memo("memoSacCaixa").Lines.size(), 3u);
    // Slightly narrower than the 502 of the general form.
    EXPECT_EQ(f.Memo("txtInstrucoes3").Width, 500);
    EXPECT_EQ(f.Label("lblMoraMulta3").Caption, "(+) Mora/Multa/Juros");
}

// Fills the non-registered form directly and checks what sets it apart: an instalment label, the
// payee's number on the name line, its own report title and no QR component.
TEST_F(BoletoFill, NonRegisteredHsbcKeepsItsOwnLayout) {
    TcbTitulo t;
    titulo(t, "399", "12345678901234", "09");
    t.CobrancaRegistrada = 0;
    t.DataJuliana = "0605";
    t.Parcela = "2/5";
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.ValorDesconto = Currency(7);
    t.DataDesconto = EncodeDate(2026, 12, 20);
    TBoletoSemRegistro f;
    PreencherFormularioBoletoSemRegistro(t, f);
    EXPECT_EQ(f.Label("txtParcela3").Caption, "2/5");
    EXPECT_EQ(f.Label("txtParcela").Caption, "2/5");
    EXPECT_EQ(f.Label("txtCedenteRuaNumeroComplementoBairro").Caption, "Rua A");
    EXPECT_EQ(f.Label("txtCedenteCEPEstado").Caption, "sala 2");
    // The number follows the name on the same label, six spaces later and without a mask, so the
    // text is much longer than the name alone.
    EXPECT_EQ(f.Label("txtNomeCedente").Caption, "ZORVA INDÚSTRIA LTDA      CNPJ: 11222333000181");
    // The standard lines come before the title's own here, so the discount must be the first line
    // of the memo.
    EXPECT_EQ(f.Memo("txtInstrucoes3").Lines.front(),
              "Conceder desconto de R$ 7,00 para pagamento até 20/12/2026");
    EXPECT_EQ(f.ReportTitle, "Cobrança - 123/4 - HSBC - Sacado: João da Silva");
    EXPECT_EQ(f.FindQR("ImgQRCode3"), nullptr);
}

TEST_F(BoletoFill, EmptyOrZeroOurNumberStopsBeforeAnythingIsWritten) {
    // Blank, a single zero and a run of zeros are all refused, and the message quotes the number
    // exactly as it was given.
    for (const char* nn : {"", "0", "0000"}) {
        SCOPED_TRACE(nn);
        TcbTitulo t;
        titulo(t, "237", nn, "09");
        TBoleto f;
        try {
            PreencherFormularioBoleto(t, f);
            // FAIL returns from the test function, so the checks after the try block run only when
            // the filling threw.
            FAIL() << "filled";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Nosso Número em branco ou Inválido (") + nn + ")!");
        }
        // Still empty after the exception, which shows that the number is checked before the first
        // caption or the report title is written.
        EXPECT_EQ(f.Label("txtCodigoBanco3").Caption, "");
        EXPECT_EQ(f.ReportTitle, "");
    }
    TcbTitulo t;
    // Neither blank nor zero, but not a number either, so it fails with the conversion error
    // instead of the message above.
    titulo(t, "237", "12A", "09");
    TBoleto f;
    EXPECT_THROW(PreencherFormularioBoleto(t, f), EConvertError);
}

TEST_F(BoletoFill, BankWithoutClassFailsWithItsMessage) {
    TcbTitulo t;
    // No bank class answers to this code, so the filling must throw rather than produce a form
    // without bank data.
    titulo(t, "999", "123", "09");
    TBoleto f;
    EXPECT_THROW(PreencherFormularioBoleto(t, f), Exception);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A long payee with its CNPJ is drawn whole: its box's text is set smaller until it fits, and one
// that fits at no size is refused naming the title, never cut.
TEST_F(BoletoFill, TheNonRegisteredFormDrawsALongPayeeWithItsCnpjInsideItsBox) {
    TcbTitulo t;
    titulo(t, "399", "12345678901234", "09");
    t.CobrancaRegistrada = 0;
    t.DataJuliana = "0605";
    t.Cedente.Nome =
        "Zorva Comércio Importação e Exportação de Peças e Acessórios Automotivos Ltda";
    auto f = formularioDe(t);
    // These two labels have to shrink: the font ends below 8 but no lower than 5. Finding the
    // whole CNPJ, which stands at the end of the text, shows that nothing was cut off.
    for (const char* nome : {"txtNomeCedente", "txtNomeCedente3"}) {
        SCOPED_TRACE(nome);
        const TQRLabel& l = f->Label(nome);
        EXPECT_NE(l.Caption.find("CNPJ: 11222333000181"), std::string::npos) << l.Caption;
        EXPECT_LT(l.Font.Size, 8);
        EXPECT_GE(l.Font.Size, 5);
    }
    // Measures the caption in its final font and compares it with the label's width, both in
    // millimetres. txtNomeCedente2 is included here without a demand that its font be reduced.
    for (const char* nome : {"txtNomeCedente", "txtNomeCedente2", "txtNomeCedente3"}) {
        const TQRLabel& l = f->Label(nome);
        EXPECT_LE(textWidthMm(l.Caption, l.docFont()), pixelsToMm(l.Width)) << nome;
    }
    // M is among the widest letters, so 160 of them exceed the box even at the smallest size and
    // the filling has to refuse the title.
    t.Cedente.Nome = std::string(160, 'M');
    try {
        formularioDe(t);
        ADD_FAILURE() << "um beneficiário que não cabe foi aceito";
    } catch (const Exception& e) {
        // The message must identify the title by its our number, name the field in words and say
        // that nothing was printed, so that a user can find and correct the record.
        EXPECT_NE(e.Message().find("(nosso número 12345678901234)"), std::string::npos)
            << e.Message();
        EXPECT_NE(e.Message().find("o campo \"o beneficiário\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("nada deste documento foi impresso"), std::string::npos);
    }
}

// Every text of a receipt, Caixa's three service lines and the non-registered form's lowered
// grid among them, ends above the dotted cut line.
TEST_F(BoletoFill, EveryReceiptsTextClearsTheCutLine) {
    // One row for each of three form classes: general, bank 104 and non-registered. The name hides
    // the table of the same name at the top of the file.
    const struct {
        const char* banco;
        const char* nossoNumero;
        int registrada;
    } casos[] = {
        {"341", "12345678", 1}, {"104", "12345678901234567", 1}, {"399", "12345678901234", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        TcbTitulo t;
        titulo(t, c.banco, c.nossoNumero, "09");
        t.CobrancaRegistrada = c.registrada;
        t.DataJuliana = "0605";
        auto f = formularioDe(t);
        TQRBand* recibo = f->QRSubDetail1;
        const TQRLinhaPontilhada* corte = nullptr;
        // Finds the cut line among the band's components by type. A second one would fail the null
        // check, so exactly one is required.
        for (int i = 0; i < recibo->ComponentCount(); ++i)
            if (auto* l = dynamic_cast<TQRLinhaPontilhada*>(recibo->Components(i))) {
                EXPECT_EQ(corte, nullptr);
                corte = l;
            }
        // An ASSERT, because the pointer is dereferenced from here on and a null one must end the
        // test.
        ASSERT_NE(corte, nullptr);
        EXPECT_LT(corte->Top, recibo->Height);
        // A second pass is needed because the cut line may come after the texts in component
        // order, and its position has to be known first.
        for (int i = 0; i < recibo->ComponentCount(); ++i) {
            // Stays 0 for components without text, such as lines or empty labels, so they pass the
            // comparison below.
            double fim = 0;
            std::string nome;
            if (auto* m = dynamic_cast<TQRMemo*>(recibo->Components(i)); m && !m->Lines.empty()) {
                // The bottom edge is the top plus one line height per line, converted from
                // millimetres to pixels. A memo of three lines therefore counts three heights,
                // whatever height the component itself has.
                fim = m->Top + mmToPixels(lineHeightMm(m->docFont()) * m->Lines.size());
                nome = m->Name();
            } else if (auto* l = dynamic_cast<TQRLabel*>(recibo->Components(i));
                       l && !l->Caption.empty()) {
                // A label counts as a single line, measured in its final font.
                fim = l->Top + mmToPixels(lineHeightMm(l->docFont()));
                nome = l->Caption;
            }
            EXPECT_LT(fim, corte->Top) << nome;
        }
    }
}

}  // namespace
}  // namespace zv
