/*
 * Checks the property tables that describe a title and the classes inside it, and the component
 * text those tables drive. The first tests pin the tables: names, order, enumeration names,
 * read-only flags and capacities. The others write titles to text and read them back, with fill
 * and expectSame walking nested objects recursively. Reading by class name depends on a
 * process-wide registry, so the fixture registers the classes once before its first test, and the
 * test that unregisters them has to put them back.
 */
#include "cobranca/published.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/read_errors.h"

namespace zv {
namespace {

using Names = std::vector<std::string>;

class PublishedTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerPublishedClasses(); }
};

std::string lines(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) s += std::string(l) + "\r\n";
    return s;
}

// Order matters as much as the names: the writer emits properties in table order, so moving an
// entry changes the stored text even when no value changes.
TEST_F(PublishedTest, EachClassPublishesItsPropertiesInOrder) {
    const Names pessoa = {"TipoInscricao", "NumeroCPFCGC", "Nome",         "EnderecoCedente",
                          "RazaoSocial",   "Endereco",     "ContaBancaria"};
    // The list for publishedCedente begins with the seven names of publishedPessoa, in the same
    // order, and then adds seven of its own.
    Names cedente = pessoa;
    for (const char* n :
         {"CodigoConvenio", "IdentificacaoEmpresa", "CodigoEmpresaBanco", "CodigoCedente",
          "DigitoCodigoCedente", "LinhaDigitavelRecibPagador", "Cedente7posicoes"})
        cedente.push_back(n);
    struct Case {
        const TPersistentClass& cls;
        Names names;
    };
    // Being listed does not mean being stored: ClientSecret is a published name here, yet later
    // tests expect it to be missing from the text. QRCodePix and TipoImpressaoBoleto are not in
    // the title's list, so for the reader they do not exist.
    const std::vector<Case> cases = {
        {publishedEndereco(),
         {"Rua", "Numero", "Complemento", "Bairro", "Cidade", "Estado", "CEP", "EMail"}},
        {publishedBanco(), {"Codigo", "Digito", "Nome"}},
        {publishedContaBancaria(),
         {"Banco",
          "CodigoAgencia",
          "DigitoAgencia",
          "PostoAgencia",
          "NumeroConta",
          "DigitoConta",
          "BancoCorrespondente",
          "CodigoAgenciaCorrespondente",
          "DigitoAgenciaCorrespondente",
          "NumeroContaCorrespondente",
          "DigitoContaCorrespondente",
          "CIP",
          "NomeCliente",
          "TipoConta",
          "UsoBanco",
          "TipoContrato",
          "NumeroContrato",
          "DigitoContrato",
          "ImprimirDigitoBoleto",
          "NossoNumeroRegraPadrao",
          "BoletoResponsabilidade"}},
        {publishedPessoa(), pessoa},
        {publishedCedente(), cedente},
        {publishedEmissaoQrCode(), {"Gerar",
                                    "ChavePIX",
                                    "RecebedorNome",
                                    "RecebedorCEP",
                                    "RecebedorCidade",
                                    "RecebedorUF",
                                    "Ambiente",
                                    "TimeOut",
                                    "CodigoBanco",
                                    "ClientID",
                                    "ClientSecret",
                                    "ArqChavePrivada",
                                    "ArqCertificado",
                                    "CompradorDocumento",
                                    "CompradorNome",
                                    "Vencimento",
                                    "DiasPagarAposVenc",
                                    "ValorOriginal",
                                    "ValorAbatimento",
                                    "MultaModaliade",
                                    "MultaValorPerc",
                                    "JurosModaliade",
                                    "JurosValorPerc",
                                    "DescontoModaliade",
                                    "DescontoValorPerc",
                                    "TempoExpiracao",
                                    "AlterarValor",
                                    "TXID",
                                    "idLocation",
                                    "Location"}},
        {publishedTitulo(),
         {"TipoOcorrencia",
          "OcorrenciaOriginal",
          "MotivoRejeicaoComando",
          "LocalPagamento",
          "Cedente",
          "Sacado",
          "SacadoAvalista",
          "SeuNumero",
          "NossoNumero",
          "NumeroDocumento",
          "Carteira",
          "AceiteDocumento",
          "ImprimeComprovanteEntrega",
          "ImprimeFichaRegistro",
          "EspecieDocumento",
          "DataProcessamento",
          "DataDocumento",
          "DataVencimento",
          "DataOcorrencia",
          "DataCredito",
          "DataAbatimento",
          "DataDesconto",
          "DataMoraJuros",
          "DataProtesto",
          "DataBaixa",
          "ValorDocumento",
          "ValorDespesaCobranca",
          "ValorAbatimento",
          "ValorDesconto",
          "ValorMoraJuros",
          "ValorIOF",
          "ValorOutrasDespesas",
          "ValorOutrosCreditos",
          "Instrucoes",
          "EmissaoBoleto",
          "DescontoAbatimento",
          "ValorCobrado",
          "Parcela",
          "TipoIdentificadorBoleto",
          "CobrancaRegistrada",
          "DataJuliana",
          "ChaveASBACE",
          "GeraObsevacaoPadraoVariaveis",
          "EmissaoQrCode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls.ClassName());
        EXPECT_EQ(c.cls.PropertyNames(), c.names);
    }
    EXPECT_TRUE(publishedBanco().FindProperty("Digito")->ReadOnly());
    EXPECT_TRUE(publishedBanco().FindProperty("Nome")->ReadOnly());
    EXPECT_FALSE(publishedBanco().FindProperty("Codigo")->ReadOnly());
    // Capacity counts the characters the text can hold: two for the state, eight for a CEP without
    // its hyphen. Longer input is cut to it, as ReadsTheBankCodeThroughItsSetter shows.
    EXPECT_EQ(publishedEndereco().FindProperty("Estado")->Capacity, 2u);
    EXPECT_EQ(publishedEndereco().FindProperty("CEP")->Capacity, 8u);
}

// EnumNames is indexed by the enumerator's value, so a name left out or inserted would shift those
// after it and stored text would stand for another value. The count and the sampled names catch
// such a shift: with 71 names, the last one sits at ordinal 70.
TEST_F(PublishedTest, EnumerationsAreNamedByTheirValues) {
    struct Case {
        const char* property;
        std::size_t count;
        std::size_t ordinal;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"TipoOcorrencia", 71, 0, "toRemessaRegistrar"},
        {"TipoOcorrencia", 71, 14, "toRetornoRegistroConfirmado"},
        {"TipoOcorrencia", 71, 70, "toRetornoOutrasOcorrencias"},
        {"EspecieDocumento", 31, 27, "edRecibo"},
        {"EspecieDocumento", 31, 30, "edWarrant"},
        {"AceiteDocumento", 2, 1, "adNao"},
        {"ImprimeComprovanteEntrega", 2, 0, "aSim"},
        {"ImprimeFichaRegistro", 2, 1, "tNao"},
        {"EmissaoBoleto", 4, 3, "ebBancoNaoReemite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const TPropertyInfo* p = publishedTitulo().FindProperty(c.property);
        // This check and the next are fatal because the code after them dereferences p and indexes
        // EnumNames.
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->EnumNames.size(), c.count);
        EXPECT_EQ(p->EnumNames[c.ordinal], c.name);
    }
    EXPECT_EQ(publishedPessoa().FindProperty("TipoInscricao")->EnumNames,
              (Names{"tiPessoaFisica", "tiPessoaJuridica", "tiOutro"}));
}

// The whole text is compared, so the test also proves what is left out: properties still at a new
// title's value do not appear. AceiteDocumento and EspecieDocumento do, because adSim and
// edDuplicataMercantil differ from the constructor's adNao and edRecibo.
TEST_F(PublishedTest, WritesASmallTitle) {
    TcbTitulo t;
    t.SetName("Titulo1");
    t.Cedente.Nome = "Zorva Distribuidora Ltda";
    t.Cedente.Endereco.Estado = "SP";
    t.Cedente.ContaBancaria.Banco.SetCodigo("341");
    t.Cedente.ContaBancaria.CodigoAgencia = "0123";
    t.Cedente.Cedente7posicoes = true;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    // Characters outside ASCII leave the quotes and become their code numbers, 233 for é and 193
    // for Á, while the apostrophe stays inside the quotes and is doubled.
    t.Sacado.Nome = "José D'Ávila";
    t.NossoNumero = "12345678";
    t.AceiteDocumento = adSim;
    t.EspecieDocumento = edDuplicataMercantil;
    // Dates are stored as days counted from 30 December 1899, the TDateTime base. 31 December 2026
    // is day 46387, and midnight gives the .0.
    t.DataVencimento = EncodeDate(2026, 12, 31);
    // Currency is stored as its raw count of ten-thousandths with a c after it: 150.5 x 10000 =
    // 1505000.
    t.ValorDocumento = Currency::parse("150.5");
    t.SetInstrucoes(TStringList{"Não receber após 30 dias", "Multa de 2%"});
    t.EmissaoQrCode.Gerar = 1;
    t.EmissaoQrCode.CodigoBanco = 341;
    // Not published, or kept out of stored text.
    t.EmissaoQrCode.ClientSecret = "s3cr3t";
    t.TipoImpressaoBoleto = 1;
    t.QRCodePix->QrCode = "00020126";

    EXPECT_EQ(WriteComponentText(t), lines({
                                         "object Titulo1: TcbTitulo",
                                         "  Cedente.Nome = 'Zorva Distribuidora Ltda'",
                                         "  Cedente.Endereco.Estado = 'SP'",
                                         "  Cedente.ContaBancaria.Banco.Codigo = '341'",
                                         "  Cedente.ContaBancaria.CodigoAgencia = '0123'",
                                         "  Cedente.Cedente7posicoes = True",
                                         "  Sacado.TipoInscricao = tiPessoaJuridica",
                                         "  Sacado.Nome = 'Jos'#233' D'''#193'vila'",
                                         "  NossoNumero = '12345678'",
                                         "  AceiteDocumento = adSim",
                                         "  EspecieDocumento = edDuplicataMercantil",
                                         "  DataVencimento = 46387.0",
                                         "  ValorDocumento = 1505000c",
                                         "  Instrucoes.Strings = (",
                                         "    'N'#227'o receber ap'#243's 30 dias'",
                                         "    'Multa de 2%')",
                                         "  EmissaoQrCode.Gerar = 1",
                                         "  EmissaoQrCode.CodigoBanco = 341",
                                         "end",
                                     }));
}

// Gives every stored published property a value unlike its default and unlike the others',
// and records it by dotted name.
void fill(const TPersistentClass& cls, void* self, const std::string& prefix,
          std::map<std::string, TPropertyValue>& given) {
    // The size of given serves as a running number. A stored leaf adds one entry under its own
    // path, so n rises by one from leaf to leaf across the recursion; a branch that set a value
    // without recording it would make numbers repeat.
    for (const TPropertyInfo& p : cls.Properties()) {
        std::string path = prefix + p.Name;
        int n = static_cast<int>(given.size()) + 1;
        if (p.Kind == TPropertyKind::Object) {
            fill(*p.PropClass, p.object(self), path + ".", given);
            continue;
        }
        // Read-only properties cannot be set, and unstored ones would not survive the round trip.
        // expectSame skips the same ones.
        if (p.ReadOnly() || !p.Stored) continue;
        if (p.Kind == TPropertyKind::StringList) {
            p.setLines(self, TStringList{"Juros de R$ 0,50 ao dia após o vencimento", "",
                                         "Não aceitar 'cheque'", path});
            // A marker instead of the lines themselves: expectSame compares the lists, and the
            // entry keeps the running number moving.
            given[path] = std::string("(lines)");
            continue;
        }
        TPropertyValue v;
        switch (p.Kind) {
            case TPropertyKind::String:
                // The setter of the bank code reshapes its input, so Codigo gets three digits that
                // come back unchanged. Other strings carry an apostrophe, accents, double quotes
                // and a tab to exercise the quoting, plus path and number to tell them apart.
                v = p.Name == "Codigo" ? std::string("237")
                                       : path + " D'Ávila \"ção\"\t" + std::to_string(n);
                break;
            case TPropertyKind::ShortText:
                // Both texts fill their capacity exactly; a longer one would be cut.
                v = std::string(p.Name == "Estado" ? "RJ" : "01310100");
                break;
            case TPropertyKind::Integer:
                v = 1000 + n;
                break;
            case TPropertyKind::Float:
                // A tenth has no exact binary form, so the equality check in expectSame holds only
                // if the text keeps enough digits to restore the same double.
                v = n + 0.1;
                break;
            case TPropertyKind::Currency:
                // Negative and with digits down to the fourth decimal: n = 2 gives raw -200013,
                // which is -20.0013. Rounding to cents on the way would show.
                v = Currency::fromRaw(-(100003LL * n + 7));
                break;
            case TPropertyKind::DateTime:
                // The milliseconds exercise the fraction of the day number, and adding n moves the
                // date by n days.
                v = EncodeDateTime(2026, 1, 1, 10, 20, 30, 456) + n;
                break;
            case TPropertyKind::Boolean:
                v = !std::get<bool>(p.get(self));
                break;
            case TPropertyKind::Enumeration: {
                // Takes the last name, or the first when the property already stands at the last.
                // EspecieDocumento goes from edRecibo (27) to edWarrant (30); AceiteDocumento
                // starts at adNao, the last of two, and goes to adSim (0).
                int last = static_cast<int>(p.EnumNames.size()) - 1;
                v = std::get<int>(p.get(self)) == last ? 0 : last;
                break;
            }
            default:
                // A kind without a case above ends here. FAIL returns from this call, which is why
                // fill must stay a void function, and the remaining properties of this object are
                // left as they were.
                FAIL() << path;
        }
        p.set(self, v);
        given[path] = v;
    }
}

void expectSame(const TPersistentClass& cls, const void* a, const void* b,
                const std::string& prefix) {
    // One table walks both objects in step. The path in the message identifies the property, since
    // nested objects share these same checks.
    for (const TPropertyInfo& p : cls.Properties()) {
        std::string path = prefix + p.Name;
        if (p.Kind == TPropertyKind::Object) {
            expectSame(*p.PropClass, p.constObject(a), p.constObject(b), path + ".");
        } else if (p.Kind == TPropertyKind::StringList) {
            EXPECT_EQ(p.lines(a).lines(), p.lines(b).lines()) << path;
        } else if (!p.ReadOnly() && p.Stored) {
            EXPECT_TRUE(p.get(a) == p.get(b)) << path;
        }
    }
}

TEST_F(PublishedTest, FullyFilledTitleReadsBackPropertyByProperty) {
    TcbTitulo a;
    a.SetName("TituloCompleto");
    std::map<std::string, TPropertyValue> given;
    // The table works on an untyped pointer, so the object passed must be of the class the table
    // describes; the compiler cannot check it.
    fill(publishedTitulo(), &a, "", given);
    a.EmissaoQrCode.ClientSecret = "s3cr3t";
    a.TipoImpressaoBoleto = 1;
    a.QRCodePix->QrCode = "00020126";

    std::string text = WriteComponentText(a);
    auto b = ReadComponentText<TcbTitulo>(text);
    EXPECT_EQ(b->Name(), "TituloCompleto");
    expectSame(publishedTitulo(), &a, b.get(), "");

    // The tables reach the members they name.
    EXPECT_TRUE(TPropertyValue(b->Cedente.Endereco.Numero) == given.at("Cedente.Endereco.Numero"));
    // A table entry bound to the wrong member could still pass expectSame, because filling,
    // writing, reading and comparing all go through that entry. Reading the members directly, as
    // here, exposes it.
    EXPECT_TRUE(TPropertyValue(b->Sacado.Endereco.EMail) == given.at("Sacado.Endereco.EMail"));
    EXPECT_TRUE(TPropertyValue(b->SacadoAvalista.ContaBancaria.DigitoContaCorrespondente) ==
                given.at("SacadoAvalista.ContaBancaria.DigitoContaCorrespondente"));
    EXPECT_TRUE(TPropertyValue(b->Cedente.ContaBancaria.NossoNumeroRegraPadrao) ==
                given.at("Cedente.ContaBancaria.NossoNumeroRegraPadrao"));
    EXPECT_EQ(b->Cedente.ContaBancaria.Banco.Codigo(), "237");
    EXPECT_EQ(b->Cedente.Endereco.Estado.str(), "RJ");
    EXPECT_TRUE(TPropertyValue(b->Cedente.CodigoEmpresaBanco) ==
                given.at("Cedente.CodigoEmpresaBanco"));
    EXPECT_TRUE(b->Cedente.Cedente7posicoes);
    EXPECT_TRUE(TPropertyValue(b->Sacado.EnderecoCedente) == given.at("Sacado.EnderecoCedente"));
    EXPECT_EQ(b->TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(b->AceiteDocumento, adSim);
    EXPECT_EQ(b->EspecieDocumento, edWarrant);
    EXPECT_TRUE(TPropertyValue(b->DataBaixa) == given.at("DataBaixa"));
    EXPECT_TRUE(TPropertyValue(b->ValorIOF) == given.at("ValorIOF"));
    EXPECT_TRUE(TPropertyValue(b->ValorCobrado) == given.at("ValorCobrado"));
    EXPECT_TRUE(TPropertyValue(b->CobrancaRegistrada) == given.at("CobrancaRegistrada"));
    EXPECT_TRUE(TPropertyValue(b->ChaveASBACE) == given.at("ChaveASBACE"));
    EXPECT_TRUE(TPropertyValue(b->EmissaoQrCode.JurosValorPerc) ==
                given.at("EmissaoQrCode.JurosValorPerc"));
    EXPECT_TRUE(TPropertyValue(b->EmissaoQrCode.Vencimento) ==
                given.at("EmissaoQrCode.Vencimento"));
    EXPECT_TRUE(TPropertyValue(b->EmissaoQrCode.Location) == given.at("EmissaoQrCode.Location"));
    EXPECT_TRUE(b->EmissaoQrCode.AlterarValor);
    // The empty line at index 1 has to survive the text and be counted; index 3 holds the path,
    // Instrucoes.
    ASSERT_EQ(b->Instrucoes().Count(), 4);
    EXPECT_EQ(b->Instrucoes()[0], "Juros de R$ 0,50 ao dia após o vencimento");
    EXPECT_EQ(b->Instrucoes()[2], "Não aceitar 'cheque'");

    // What is not published, or not stored, stays as a new title has it.
    EXPECT_EQ(b->EmissaoQrCode.ClientSecret, "");
    EXPECT_EQ(b->TipoImpressaoBoleto, 0);
    EXPECT_EQ(b->QRCodePix->QrCode, "");
    // The secret's value is searched for as well as the names. Banco.Digito and Banco.Nome keep
    // their prefix because Digito and Nome also occur in names that are written, such as
    // DigitoAgencia.
    for (const char* absent :
         {"ClientSecret", "s3cr3t", "QRCodePix", "TipoImpressaoBoleto", "CodigoBarra",
          "DigitoNossoNumero", "Banco.Digito", "Banco.Nome", "ImagemBoleto"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_F(PublishedTest, DefaultsAndUnpublishedPropertiesAreNotWritten) {
    TcbTitulo t;
    t.EspecieDocumento = edRecibo;
    t.TipoImpressaoBoleto = 2;
    t.QRCodePix->QrCode = "00020126";
    t.QRCodePix->IdTX = "tx";
    t.EmissaoQrCode.ClientSecret = "s3cr3t";
    t.Cedente.ContaBancaria.Banco.SetCodigo("000");  // stays empty
    // Without a component name the header holds the class name alone, with no colon, and a title
    // with nothing to store still gets its header and end.
    EXPECT_EQ(WriteComponentText(t), lines({"object TcbTitulo", "end"}));

    t.SetName("T");
    // The writer compares with the constructor's defaults, not with empty or zero. LocalPagamento
    // starts with a text and TipoIdentificadorBoleto with 4, so '' and 0 have to be written; left
    // out, a read would bring the defaults back.
    t.LocalPagamento = "";
    t.TipoIdentificadorBoleto = 0;
    t.EmissaoBoleto = ebBancoEmite;
    EXPECT_EQ(WriteComponentText(t),
              lines({"object T: TcbTitulo", "  LocalPagamento = ''",
                     "  EmissaoBoleto = ebBancoEmite", "  TipoIdentificadorBoleto = 0", "end"}));

    // Read back, the constructor's defaults return and the written values hold.
    auto r = ReadComponentText<TcbTitulo>(WriteComponentText(t));
    EXPECT_EQ(r->LocalPagamento, "");
    EXPECT_EQ(r->TipoIdentificadorBoleto, 0);
    // This value and the two after it were not in the text, so they come from the constructor that
    // runs during the read.
    EXPECT_EQ(r->CobrancaRegistrada, 1);
    EXPECT_EQ(r->EspecieDocumento, edRecibo);
    EXPECT_EQ(r->ImprimeFichaRegistro, tNao);
}

TEST_F(PublishedTest, ReadsTheBankCodeThroughItsSetter) {
    auto t = ReadComponentText<TcbTitulo>(
        "object Titulo1: TcbTitulo\r\n"
        "  Cedente.ContaBancaria.Banco.Codigo = '0341'\r\n"
        "  Sacado.ContaBancaria.Banco.Codigo = '1'\r\n"
        "  Cedente.Endereco.CEP = '013101009999'\r\n"
        "end\r\n");
    // Storing the text as it stands would give 0341 here and 1 below; going through the setter
    // drops the extra zero and pads 1 to 001.
    EXPECT_EQ(t->Cedente.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(t->Sacado.ContaBancaria.Banco.Codigo(), "001");
    // The twelve digits are cut to the first eight without an error.
    EXPECT_EQ(t->Cedente.Endereco.CEP.str(), "01310100");
}

TEST_F(PublishedTest, ReadErrorsNameTheLineAndTheProperty) {
    struct Case {
        const char* text;
        Names parts;
    };
    const std::vector<Case> cases = {
        {"object Titulo1: TcbTitulo\n  NossoNumero = '1'\n  Cedente.Apelido = 'x'\nend",
         {"linha 3", "Titulo1.Cedente.Apelido", "não existe"}},
        {"object Titulo1: TcbTitulo\n  EspecieDocumento = edCarne\nend",
         {"linha 2", "Titulo1.EspecieDocumento", "edCarne"}},
        {"object Titulo1: TcbTitulo\n  Sacado.Nome = 'Jos\nend",
         {"linha 2", "Titulo1.Sacado.Nome", "apóstrofo"}},
        {"object Titulo1: TcbTitulo\n  Cedente.ContaBancaria.Banco.Digito = '7'\nend",
         {"linha 2", "Banco.Digito", "somente leitura"}},
        {"object Titulo1: TcbTitulo\n  QRCodePix.QrCode = 'x'\nend",
         {"linha 2", "QRCodePix", "não existe"}},
        {"object Titulo1: TcbTitulo\n  TipoImpressaoBoleto = 1\nend",
         {"linha 2", "TipoImpressaoBoleto", "não existe"}},
    };
    for (const Case& c : cases) test::expectReadError(c.text, c.parts);
}

TEST_F(PublishedTest, RegistrationMakesTheTitleKnownByName) {
    registerPublishedClasses();  // again: nothing changes
    EXPECT_EQ(FindComponentClass("TcbTitulo"), &publishedTitulo());
    // Without a type argument the class is looked up by the name in the header, so this call
    // depends on the registration.
    auto c = ReadComponentText("object T2: TcbTitulo\nend");
    EXPECT_NE(dynamic_cast<TcbTitulo*>(c.get()), nullptr);
    EXPECT_EQ(c->Name(), "T2");

    // Unloading takes the name back; loading again brings it.
    unregisterPublishedClasses();
    EXPECT_EQ(FindComponentClass("TcbTitulo"), nullptr);
    EXPECT_THROW(ReadComponentText("object T2: TcbTitulo\nend"), EReadError);
    // SetUpTestSuite does not run again between tests, so leaving the classes unregistered here
    // would carry over into the tests that follow.
    registerPublishedClasses();
    EXPECT_EQ(FindComponentClass("TcbTitulo"), &publishedTitulo());
}

}  // namespace
}  // namespace zv
