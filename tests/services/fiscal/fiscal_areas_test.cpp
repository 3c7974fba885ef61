/*
 * Checks the invoice, CT-e and manifest service areas against fixed expectations: how much they
 * declare, how their fields and enumeration values are spelled, and what they write into the type
 * and interface registries. Several tests build a Registered, which registers one area into its
 * own pair of registries, and read the outcome back as counts or short strings. The look-up test
 * registers several areas into one pair instead, because there the order of registration decides
 * the answer. The last test leaves the registries alone and follows ownership through a tree of
 * contract objects.
 */
#include "services/fiscal/fiscal_areas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "services/cargo/cargo_area.h"

namespace zv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const std::string kDc(kDataContractNamespace);
const std::string kWs = kDc + "ZUV.WebService";

// One area registered into registries of the test's own.
struct Registered {
    // Both registries start empty and live as long as this object, so the tests can compare exact
    // totals and positions without counting what another test registered.
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    explicit Registered(const ServiceArea& area) { area.registerWith(inv, types); }

    // Gives one text per registration, in the order of registration. A type with an external name
    // reads "Empresa3=Empresa"; one without reads just "Empresa". The order tests compare these
    // texts, so a change to the format here means changing their expected lists as well.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : types.registrations())
            out.push_back(r.name + (r.externalName.empty() ? "" : "=" + r.externalName));
        return out;
    }
    std::size_t count(XSRegistration::Kind kind) const {
        return std::count_if(types.registrations().begin(), types.registrations().end(),
                             [&](const XSRegistration& r) { return r.kind == kind; });
    }
    // Takes the first interface, which is enough because an area in this file declares a single
    // one; the count test asserts that.
    const InterfaceRegistration& intf() const { return inv.interfaces().at(0); }
    // Joins the registered info and the numeric flags with one space. An empty info still leaves
    // the space, so such a parameter reads " 4", while one with no registration at all reads
    // "none". The two cases must stay distinct, as the binding tests expect both.
    std::string param(const char* op, const char* p) const {
        const ParamRegistration* r = intf().param(op, p);
        return r ? r->info + " " + std::to_string(r->flags) : "none";
    }
};

// True when `run` appears, consecutively, in `all`.
bool containsRun(const std::vector<std::string>& all, const std::vector<std::string>& run) {
    // Compares whole entries, so "Empresa" does not match "Empresa3=Empresa". The run must be
    // unbroken: an extra registration between two expected names makes the search fail.
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

// Registry calls of one registration step: one per name, plus the item names of a contract class.
std::size_t stepCalls(const ServiceArea& area, const ServiceArea::RegistrationStep& step) {
    // A step that names a contract with two array item names counts 1 + 2 = 3 calls. A name that
    // matches no contract, such as an enumeration or an array, counts 1.
    std::size_t calls = 0;
    for (const auto& name : step.names) {
        ++calls;
        for (const auto& c : area.contracts())
            if (c.cls->name() == name) calls += c.itemNames.size();
    }
    return calls;
}

// The name must be one the area declares, since the class it finds is used directly. The same name
// can mean different classes in different areas, so the area has to be passed along.
std::size_t fields(const ServiceArea& area, const char* cls) {
    return area.classNamed(cls)->fieldCount();
}

struct AreaTotals {
    const char* name;
    const ServiceArea& (*area)();
    std::size_t enums, arrays, contracts, ops, methodInfos, paramInfos, xsInfo, xsClass, props;
    // Holds the expected calls of the registration steps in order. Its length also fixes the
    // number of steps: three for INFe, four for ICTe and one for IMDFe.
    std::vector<std::size_t> stepCalls;
};

// The columns depend on each other, so a change to an area usually touches several. For INFe, 50
// enumerations and 30 arrays give the 80 Info registrations, and 87 contracts give 174 Class
// registrations, two for each contract. ICTe follows the same sums with 62 + 49 = 111 and 2 * 119
// = 238.
TEST(FiscalAreas, HoldTheCountsOfEachService) {
    const AreaTotals cases[] = {
        {"INFe", &invoiceArea, 50, 30, 87, 34, 34, 82, 80, 174, 32, {107, 106, 73}},
        {"ICTe", &cteArea, 62, 49, 119, 42, 42, 110, 111, 238, 53, {108, 109, 127, 58}},
        {"IMDFe", &manifestArea, 32, 17, 47, 11, 11, 28, 49, 94, 21, {164}},
    };
    for (const auto& c : cases) {
        // Adds the service name to a failure message; without it a wrong number would not tell
        // which row of the table it came from.
        SCOPED_TRACE(c.name);
        const ServiceArea& area = c.area();
        EXPECT_EQ(area.enumerations().size(), c.enums);
        EXPECT_EQ(area.arrays().size(), c.arrays);
        EXPECT_EQ(area.contracts().size(), c.contracts);
        // An assertion rather than an expectation, because the lines below take the single
        // interface for granted. When it fails, the whole test ends and the remaining services are
        // not checked.
        ASSERT_EQ(area.interfaceDecls().size(), 1u);
        EXPECT_EQ(area.interfaceNamed(c.name)->methods().size(), c.ops);

        Registered r(area);
        EXPECT_EQ(r.intf().methods.size(), c.methodInfos);
        EXPECT_EQ(r.intf().params.size(), c.paramInfos);
        EXPECT_EQ(r.count(XSRegistration::Kind::Info), c.xsInfo);
        EXPECT_EQ(r.count(XSRegistration::Kind::Class), c.xsClass);
        EXPECT_EQ(r.types.externalPropNames().size(), c.props);

        // The steps together must account for the whole registration. For INFe, 107 + 106 + 73 =
        // 286, which equals 80 Info + 174 Class + 32 item names. A type moved from one step to
        // another keeps that sum but still fails here, because the steps are compared one by one.
        std::vector<std::size_t> steps;
        for (const auto& s : area.registrationSteps()) steps.push_back(stepCalls(area, s));
        EXPECT_EQ(steps, c.stepCalls);
    }
}

// Class names with a number are local to an area, so the counts are taken per area. Veiculo2 has
// 54 fields in both the invoice and the CT-e area, yet Empresa3 has 19 fields in the invoice area
// and 37 in the manifest area.
TEST(FiscalAreas, DeclareTheFieldsOfTheNamedContracts) {
    EXPECT_EQ(fields(invoiceArea(), "NotaFiscal4"), 90u);
    EXPECT_EQ(fields(invoiceArea(), "Pedido2"), 88u);
    EXPECT_EQ(fields(invoiceArea(), "Veiculo2"), 54u);
    EXPECT_EQ(fields(invoiceArea(), "Empresa4"), 37u);
    EXPECT_EQ(fields(invoiceArea(), "Empresa3"), 19u);
    EXPECT_EQ(fields(cteArea(), "CTe3"), 67u);
    EXPECT_EQ(fields(cteArea(), "CTe4"), 127u);
    EXPECT_EQ(fields(cteArea(), "CTeFatura2"), 25u);
    EXPECT_EQ(fields(cteArea(), "Veiculo2"), 54u);
    // The manifest's two companies swap their class names against the invoice area's.
    EXPECT_EQ(fields(manifestArea(), "Empresa3"), 37u);
    EXPECT_EQ(fields(manifestArea(), "Empresa4"), 19u);

    // Order on the wire: by character code, capitals first; the lower-case name comes last.
    const auto& motorista = *invoiceArea().classNamed("Motorista2");
    EXPECT_EQ(motorista.field(motorista.fieldCount() - 1).name, "tipoMotorista");
    const auto& cte4 = *cteArea().classNamed("CTe4");
    // Both names share "AliquotaI" and part at the next letter: "S" has code 83 and "c" has code
    // 99, so ISS comes first. A sort that ignored case would turn the two around.
    EXPECT_EQ(cte4.field(2).name, "AliquotaISS");
    EXPECT_EQ(cte4.field(3).name, "AliquotaIcmsDestinatario");

    // Flags: text, contract and array fields optional and nillable; others optional unless marked.
    const auto& empresa = *invoiceArea().classNamed("Empresa4");
    // The whole flag value is compared, so a flag too many fails just as a missing one does.
    EXPECT_EQ(empresa.field(empresa.indexOf("SenhaCertificado")).flags, efOptional | efNillable);
    EXPECT_EQ(empresa.field(empresa.indexOf("OptanteSimplesNacional")).flags,
              efOptional | efNillable);
    EXPECT_EQ(empresa.field(empresa.indexOf("StatusEmail")).flags, efOptional);
    const auto& aereo = *cteArea().classNamed("ModalAereo2");
    // A 64-bit number that is nillable nonetheless, so it stands for the marked exception to the
    // rule above. The kind is checked too, to show that the flag does not come from the field
    // being text or an object.
    const FieldInfo& minuta = aereo.field(aereo.indexOf("NumeroMinuta"));
    EXPECT_EQ(minuta.type.kind, TypeKind::Int64);
    EXPECT_EQ(minuta.flags, efOptional | efNillable);

    // Fields take their own area's class for the XML type.
    const auto& ctePorto = *cteArea().classNamed("Porto2");
    EXPECT_EQ(ctePorto.field(ctePorto.indexOf("Empresa")).type.displayName(), "Empresa2");
    const auto& mdfeProprietario = *manifestArea().classNamed("Proprietario2");
    EXPECT_EQ(mdfeProprietario.field(mdfeProprietario.indexOf("TransportadorTerceiro"))
                  .type.displayName(),
              "Empresa4");
    const auto& cteVeiculo = *cteArea().classNamed("Veiculo2");
    EXPECT_EQ(cteVeiculo.field(cteVeiculo.indexOf("CentroResultado")).type.displayName(),
              "CentroResultado4");
    // The same field name leads to two classes inside one area: CentroResultado4 in Veiculo2, but
    // CentroResultado3 in CTe4. The type therefore has to be looked up per contract and cannot be
    // derived from the field name.
    EXPECT_EQ(cte4.field(cte4.indexOf("CentroResultado")).type.displayName(), "CentroResultado3");
}

// Enumeration values are set by ordinal or by text and read back as the text that goes on the
// wire. Accents, letter case and odd spellings are part of that text and must not be tidied up.
TEST(FiscalAreas, KeepTheValuesAsTheServiceSpellsThem) {
    auto pessoa = invoiceArea().create("DadosBancarios2");
    pessoa->setEnum("TipoContaBanco", 2);
    EXPECT_EQ(pessoa->getEnumName("TipoContaBanco"), "Poupança");
    auto navio = invoiceArea().create("Navio2");
    navio->setEnum("TipoEmbarcacao", 50);
    EXPECT_EQ(navio->getEnumName("TipoEmbarcacao"), "LançamentoDeLinhas");
    // Ordinals start at 0, so 56 values reach up to 55 and the 50 used above lies within the
    // range.
    EXPECT_EQ(invoiceArea().enumNamed("TipoEmbarcacao")->count(), 56);
    EXPECT_EQ(invoiceArea().enumNamed("TipoComponenteFrete")->wireName(0), "TODOS");
    EXPECT_EQ(invoiceArea().enumNamed("ParametroRateioFormula")->wireName(0), "todos");
    // The ordinal is the position in the list and has nothing to do with digits in the name:
    // position 15 is spelled "Im99".
    EXPECT_EQ(cteArea().enumNamed("InformacaoManuseio")->wireName(15), "Im99");

    // An unknown text read back is an error that names the enumeration, never ordinal 0.
    try {
        // The text lacks the cedilla of "Poupança", so it must be refused. If the call returns
        // normally, the next line records the failure; an exception of another type is not caught
        // here and fails the test as well.
        pessoa->setEnum("TipoContaBanco", "Poupanca");
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("TipoContaBanco"));
    }
    // The refused assignment must leave the earlier value in place, so the object still holds
    // ordinal 2.
    EXPECT_EQ(pessoa->getEnumName("TipoContaBanco"), "Poupança");
}

// Compares positions and neighbours in the list of registrations. Numbered and plain names often
// come as a pair, such as "Empresa3=Empresa" followed by "Empresa", but not everywhere, so the
// order cannot be generated by a simple rule. Starts, ends and irregular runs are checked rather
// than the full lists.
TEST(FiscalAreas, RegisterTheTypesInTheServicesOwnOrder) {
    Registered nfe(invoiceArea());
    const auto names = nfe.names();
    EXPECT_EQ(names.front(), "ArrayOfNotaFiscal");
    EXPECT_TRUE(containsRun(names, {"Empresa3=Empresa", "Empresa",
                                    "EnderecoDadosComplementares2=EnderecoDadosComplementares",
                                    "EnderecoDadosComplementares", "Endereco2=Endereco", "Endereco",
                                    "ArrayOfstring", "Localidade2=Localidade", "Localidade"}));
    // The end of step 1 and the start of step 2 part a pair.
    EXPECT_TRUE(containsRun(names, {"CanhotoNotaFiscal2=CanhotoNotaFiscal", "CanhotoNotaFiscal",
                                    "NotaFiscalContabilizacao2=NotaFiscalContabilizacao"}));
    // Here several numbered names follow one another without their plain partner, for instance
    // "MotoristaContato2=MotoristaContato" directly before "Anexo2=Anexo". Sorting the names or
    // completing the pairs would break this run.
    EXPECT_TRUE(
        containsRun(names, {"MotoristaContato2=MotoristaContato", "Anexo2=Anexo",
                            "ArrayOfMotorista", "ArrayOfCargaPedidoProduto",
                            "CargaPedidoProduto2=CargaPedidoProduto", "CargaPedidoProduto",
                            "Porto2=Porto", "Averbacao2=Averbacao", "CentroCusto2=CentroCusto"}));
    EXPECT_TRUE(containsRun(
        names, {"ArrayOfContainer", "NotaFiscal4=NotaFiscal", "NotaFiscal2=NotaFiscal"}));
    EXPECT_TRUE(containsRun(names, {"Empresa4=Empresa", "Empresa2=Empresa"}));
    EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
                ElementsAre("ArrayOfSchedule", "Viagem2=Viagem", "Viagem"));
    // The look-up goes by the type itself, so it finds this array although its XML name drops the
    // 2.
    const XSRegistration* arrayOf2 =
        nfe.types.registrationOf(*invoiceArea().arrayNamed("ArrayOfNotaFiscal2"));
    EXPECT_EQ(arrayOf2->xmlName(), "ArrayOfNotaFiscal");
    EXPECT_EQ(arrayOf2->nameSpace, kDc + "Dominio.ObjetosDeValor.WebService.Carga");

    Registered cte(cteArea());
    const auto cteNames = cte.names();
    EXPECT_TRUE(containsRun(cteNames, {"FaturasCTe2=FaturasCTe", "FaturasCTe",
                                       "RequestAnulacaoGerencial2=RequestAnulacaoGerencial"}));
    EXPECT_TRUE(containsRun(
        cteNames, {"Viagem", "Navio", "Porto", "Anexo", "TipoContainer", "Motorista2=Motorista",
                   "MotoristaContato", "Certificado2=Certificado", "Certificado"}));
    EXPECT_THAT(std::vector<std::string>(cteNames.end() - 7, cteNames.end()),
                ElementsAre("Veiculo2=Veiculo", "Veiculo", "CentroResultado4=CentroResultado",
                            "CentroResultado2=CentroResultado", "FreteValor", "ComponenteAdicional",
                            "Componente"));
    EXPECT_TRUE(
        containsRun(cteNames, {"ArrayOfObservacao2=ArrayOfObservacao", "CTe4=CTe", "CTe2=CTe"}));

    Registered mdfe(manifestArea());
    const auto mdfeNames = mdfe.names();
    EXPECT_THAT(std::vector<std::string>(mdfeNames.begin(), mdfeNames.begin() + 6),
                ElementsAre("ArrayOfValePedagio", "ArrayOfVeiculo", "ArrayOfEquipamento",
                            "ArrayOfCIOT", "ArrayOfMDFe", "TipoInclusaoPedagioBaseCalculoICMS"));
    // Localidade2 comes directly after Empresa3, with no plain "Empresa" in between, unlike in the
    // invoice area.
    EXPECT_TRUE(containsRun(mdfeNames,
                            {"MDFe2=MDFe", "MDFe", "Empresa3=Empresa", "Localidade2=Localidade"}));
    EXPECT_THAT(std::vector<std::string>(mdfeNames.end() - 5, mdfeNames.end()),
                ElementsAre("TipoOperacao2=TipoOperacao", "TipoOperacao", "ArrayOfTipoOperacao",
                            "GrupoPessoa2=GrupoPessoa", "GrupoPessoa"));

    // Item names of array fields.
    EXPECT_EQ(
        nfe.types.externalPropName(*invoiceArea().classNamed("TipoOperacao2"), "CNPJsDaOperacao"),
        "[ArrayItemName=\"string\"]");
    EXPECT_EQ(cte.types.externalPropName(*cteArea().classNamed("CTe4"), "ProtocolosDePedidos"),
              "[ArrayItemName=\"int\"]");
    EXPECT_EQ(mdfe.types.externalPropName(*manifestArea().classNamed("MDFeAquaviario2"),
                                          "TerminaisOrigem"),
              "[ArrayItemName=\"TerminalPorto\"]");
}

// Reads back what each area registered for its single interface: the identifier, the action URI,
// the options and the notes on parameters. A return value is looked up like a parameter, under the
// operation's name followed by "Result".
TEST(FiscalAreas, RegisterTheInterfacesWithTheirBindings) {
    const std::string ms = std::string(kSerializationMessageNamespace);
    const std::string arrays = std::string(kSerializationArraysNamespace);

    Registered nfe(invoiceArea());
    EXPECT_EQ(nfe.intf().intf->guid(), "{962A44B6-80C1-3A54-84D7-09A893F36BCC}");
    // The action URI is built from the default namespace, the interface name, a slash and the
    // operation name, so renaming either one changes what is sent.
    EXPECT_EQ(nfe.inv.GetActionURIOfInfo(*nfe.intf().intf, "BuscarCanhoto"),
              std::string(kDefaultServiceNamespace) + "INFe/BuscarCanhoto");
    EXPECT_TRUE(nfe.intf().options.has(ioDocument));
    EXPECT_FALSE(nfe.intf().options.has(ioSOAP12));
    EXPECT_EQ(nfe.intf().method("BuscarCanhoto")->info, "[ReturnName=\"BuscarCanhotoResult\"]");
    EXPECT_EQ(nfe.param("BuscarCanhoto", "BuscarCanhotoResult"), "[Namespace=\"" + kWs + "\"] 4");
    EXPECT_EQ(nfe.param("EnviarStreamImagemCanhoto", "imagem"), "[Namespace=\"" + ms + "\"] 0");
    EXPECT_EQ(nfe.param("EnvioNFeColeta", "listaLacres"),
              "[Namespace=\"" + arrays + "\", ArrayItemName=\"string\"] 4");
    // This parameter has no registration at all. The one in the next line has one with an empty
    // info, which is why it reads " 4" instead of "none".
    EXPECT_EQ(nfe.param("EnvioNFeColeta", "taraContainer"), "none");
    EXPECT_EQ(nfe.param("EnviarImagemCanhoto", "dataEntregaNotaCliente"), " 4");
    EXPECT_EQ(nfe.param("IntegrarNotasFiscais", "TokensXMLNotasFiscais"),
              "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.NFe\", " +
                  "ArrayItemName=\"TokenNF\"] 4");

    Registered cte(cteArea());
    EXPECT_EQ(cte.intf().intf->guid(), "{34419398-8DEB-8BCA-3692-08ABF2F5E622}");
    EXPECT_EQ(cte.inv.GetActionURIOfInfo(*cte.intf().intf, "EnviarCTe"),
              std::string(kDefaultServiceNamespace) + "ICTe/EnviarCTe");
    // The names come from the interface declaration and not from the registry, because a parameter
    // without a registration would be absent there: "inicio" is fourth in this list but reads
    // "none" below.
    std::vector<std::string> tk;
    for (const auto& p : cteArea().interfaceNamed("ICTe")->method("BuscarCTesTk")->params)
        tk.push_back(p.name);
    EXPECT_THAT(tk, ElementsAre("protocolo", "tipoDocumentoRetorno", "token", "inicio", "limite"));
    EXPECT_EQ(cte.param("BuscarCTesTk", "tipoDocumentoRetorno"),
              "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"] 0");
    EXPECT_EQ(cte.param("BuscarCTesTk", "token"), " 4");
    EXPECT_EQ(cte.param("BuscarCTesTk", "inicio"), "none");
    EXPECT_EQ(cte.param("IntegrarDadosCTesAnteriores", "Ctes"),
              "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.CTe\", " +
                  "ArrayItemName=\"CTe\"] 4");
    EXPECT_EQ(cte.param("EnviarArquivoXMLCTe", "arquivo"), "[Namespace=\"" + ms + "\"] 0");

    Registered mdfe(manifestArea());
    EXPECT_EQ(mdfe.intf().intf->guid(), "{5C66A51F-2581-396D-29FE-2EF0CA825275}");
    EXPECT_EQ(mdfe.param("AtualizarSituacaoMDFeAquaviario", "statusMDFe"),
              "[Namespace=\"" + kDc + "Dominio.Enumeradores\"] 0");
    EXPECT_EQ(mdfe.param("AtualizarSituacaoMDFeAquaviario", "motivo"), " 4");
    EXPECT_EQ(mdfe.param("AtualizarSituacaoMDFeAquaviario", "dataEvento"), "none");
    EXPECT_EQ(mdfe.param("SolicitarEmissaoMDFe", "mdfeManual"),
              "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.WebService.MDFe\"] 4");
}

// The look-up by namespace and XML name answers with the area that registered first.
TEST(FiscalAreas, SharedNamesResolveToTheFirstAreaRegistered) {
    struct Lookup {
        // Written without the common prefix, which the loop adds before the look-up.
        const char* nameSpace;
        const char* xmlName;
        const ServiceArea* owner;
        const char* cls;
    };
    const std::string pessoas = kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas";
    {
        // Without the cargo area: the invoice area, then the CT-e area, then the manifest area.
        TInvokableClassRegistry inv;
        TRemotableTypeRegistry types;
        // The order in this list is what the test is about: for a name that two areas share,
        // moving an area changes which class is found.
        for (const ServiceArea* a : {&invoiceArea(), &cteArea(), &manifestArea()})
            a->registerWith(inv, types);
        // The namespace and the XML name decide together. "Empresa" leads to Empresa3 in one
        // namespace and to Empresa4 in another, and "NotaFiscal" leads to the invoice area or the
        // CT-e area depending on the namespace.
        const Lookup cases[] = {
            {"Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", &invoiceArea(), "Empresa3"},
            {"Dominio.ObjetosDeValor", "Empresa", &invoiceArea(), "Empresa4"},
            {"Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal", &invoiceArea(), "NotaFiscal4"},
            {"Dominio.ObjetosDeValor.Embarcador.CTe", "NotaFiscal", &cteArea(), "NotaFiscal2"},
            {"Dominio.ObjetosDeValor.Embarcador.CTe", "CTe", &cteArea(), "CTe3"},
            {"Dominio.ObjetosDeValor.WebService.CTe", "CTe", &cteArea(), "CTe4"},
            {"Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista", &invoiceArea(), "Motorista2"},
            {"Dominio.ObjetosDeValor", "Motorista", &cteArea(), "Motorista3"},
            {"Dominio.ObjetosDeValor.Embarcador.Financeiro", "CentroResultado", &invoiceArea(),
             "CentroResultado2"},
            {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", "CentroResultado",
             &cteArea(), "CentroResultado3"},
        };
        // Compares the class objects themselves and not their names, since areas reuse names such
        // as Empresa4 for different classes.
        for (const auto& c : cases)
            EXPECT_EQ(types.classOf(kDc + c.nameSpace, c.xmlName), c.owner->classNamed(c.cls))
                << c.nameSpace << " " << c.xmlName;
    }
    {
        // In the load order the cargo area comes first and wins every name it declares.
        TInvokableClassRegistry inv;
        // Starts again with empty registries. Had the first block's registrations remained, the
        // invoice area would still come first and the cargo area could not win.
        TRemotableTypeRegistry types;
        for (const ServiceArea* a : {&cargoArea(), &invoiceArea(), &cteArea(), &manifestArea()})
            a->registerWith(inv, types);
        EXPECT_EQ(types.classOf(pessoas, "Empresa"), cargoArea().classNamed("Empresa3"));
        EXPECT_EQ(types.classOf(kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTe"),
                  cargoArea().classNamed("CTe4"));
        EXPECT_EQ(types.classOf(kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo"),
                  cargoArea().classNamed("Veiculo4"));
        // Each area's own classes stay reachable through the area.
        EXPECT_EQ(types.registrationOf(*manifestArea().classNamed("Empresa4"))->nameSpace, pessoas);
    }
}

// Builds a vehicle with two trailers, each with one driver, from the inside out. Every object is
// moved into its holder, so it has one owner at any time and must not be used through the old
// variable afterwards.
TEST(FiscalAreas, ContractsOwnWhatTheyHoldOnce) {
    const ServiceArea& area = invoiceArea();
    auto veiculo = area.create("Veiculo2");
    RemotableArray reboques(*area.arrayNamed("ArrayOfVeiculo"));
    for (int i = 0; i < 2; ++i) {
        auto reboque = area.create("Veiculo2");
        RemotableArray motoristas(*area.arrayNamed("ArrayOfMotorista"));
        motoristas.addObject(area.create("Motorista2"));
        reboque->setArray("Motoristas", std::move(motoristas));
        reboques.addObject(std::move(reboque));
    }
    veiculo->setArray("Reboques", std::move(reboques));
    // Nothing was assigned to this field, so it would not be written, whereas the array set above
    // is.
    EXPECT_FALSE(veiculo->IsStored("Placa"));
    EXPECT_TRUE(veiculo->IsStored("Reboques"));

    // Assigning a held field hands the old object back to the caller.
    auto first = area.create("Proprietario2");
    // Keeps the address for the comparison below, because the variable is empty once it has been
    // moved. The pointer does not own the object.
    TRemotable* raw = first.get();
    // The first assignment finds the field empty, so there is nothing to hand back and the result
    // is null.
    EXPECT_EQ(veiculo->setObject("Proprietario", std::move(first)), nullptr);
    auto old = veiculo->setObject("Proprietario", area.create("Proprietario2"));
    EXPECT_EQ(old.get(), raw);
    // The tree (two trailers with a driver each) is freed with the vehicle; the sanitizer
    // reports any leak or double free.
}

}  // namespace
}  // namespace zv
