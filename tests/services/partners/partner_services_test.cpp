/*
 * Checks the areas of the partner services: their counts, field order and flags, bindings and
 * look-ups, followed by the load and release of the leftover globals. Some namespaces contain host
 * names taken from a configuration file, so a global test environment writes that file and points
 * to it before the first test reads an area. The tests then register one or more services into
 * registries of their own and inspect what arrived there. The last test works on state shared by
 * the whole process and therefore loads and releases it itself.
 */
#include "services/partners/partner_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "services/leftovers/leftover_globals.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

using ::testing::ElementsAre;
using P = PartnerService;

const std::string kDc(kDataContractNamespace);
// The host and port must match the entry that the test environment writes for this service, since
// the area builds its namespace from that setting.
const std::string kSivira = "http://monitoramento.example:8080/sivirafull/Service.asmx";

// The providers' hosts are the installation's settings; set before any area is read.
class ProviderHosts : public ::testing::Environment {
  public:
    void SetUp() override {
        path_ = zv::test::uniqueTempPath("zv_partner_hosts").string() + ".ini";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the variable below makes it known. The first entry has spaces around the
        // equals sign and the others have none; both forms must give the same clean value.
        std::ofstream(path_) << "[soap]\nsivirafull_host = monitoramento.example:8080\n"
                                "transacional_host=pagamento.example\n"
                                "leitor_carnes_host=carnes.example\n";
        // The last argument replaces a value already present, so a developer's own configuration
        // does not reach the tests.
        setenv("ZORVAFIN_CONFIG", path_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZORVAFIN_CONFIG");
        std::filesystem::remove(path_);
    }

  private:
    std::string path_;
};
// Runs during static initialisation, before the tests start, so that SetUp comes ahead of every
// test. GoogleTest takes ownership of the object and deletes it; it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const providerHosts =
    ::testing::AddGlobalTestEnvironment(new ProviderHosts);

struct Registered {
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    // Registers the services in the order given into one pair of registries. The order matters
    // when two services declare the same names, because the first one wins the look-up.
    explicit Registered(std::initializer_list<P> services) {
        for (P s : services) partnerArea(s).registerWith(inv, types);
    }
    std::size_t count(XSRegistration::Kind kind) const {
        std::size_t n = 0;
        for (const auto& r : types.registrations()) n += r.kind == kind;
        return n;
    }
    // The name must belong to one of the registered services, as the result of the search is
    // dereferenced directly.
    const InterfaceRegistration& intf(const char* name) const { return *inv.findInterface(name); }
};

// Follows the index order of the class, in which the fields of a base come before the class's own.
std::vector<std::string> fieldNames(const RemotableClass& c) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.fieldCount(); ++i) out.push_back(c.field(i).name);
    return out;
}

std::vector<std::string> paramNames(const InvokableMethod& m) {
    std::vector<std::string> out;
    for (const auto& p : m.params) out.push_back(p.name);
    return out;
}

// Two modules declare the same interface and the same class names, and both sets must be kept.
// Totals are written as 2 * n so that the share of one module stays visible: 44 contracts give 88
// Class registrations, and 19 arrays with no enumerations give 19 Info registrations.
TEST(TripPlan, BothModulesRegisterTheirOwnSet) {
    const ServiceArea& prod = partnerArea(P::TripPlanFirst);
    const ServiceArea& second = partnerArea(P::TripPlanSecond);
    ASSERT_NE(&prod, &second);
    EXPECT_EQ(prod.contracts().size(), 44u);
    EXPECT_EQ(prod.arrays().size(), 19u);
    EXPECT_EQ(prod.enumerations().size(), 0u);
    std::size_t own = 0;
    // Adds up only the fields that a contract declares itself; counting inherited ones would count
    // a base again for each contract that extends it.
    for (const auto& c : prod.contracts()) own += c.cls->ownFields().size();
    EXPECT_EQ(own, 246u);

    Registered r({P::TripPlanFirst, P::TripPlanSecond});
    auto both = r.inv.interfacesNamed("ISMP");
    // Must hold before the two entries are indexed below.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->intf->guid(), "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
    // Both declarations carry the same identifier, so it cannot tell the modules apart. The checks
    // that follow compare the interface objects instead.
    EXPECT_EQ(both[1]->intf->guid(), both[0]->intf->guid());
    // The look-up answers with the first module's declaration.
    EXPECT_EQ(r.inv.findInterface("ISMP"), both[0]);
    EXPECT_EQ(both[0]->intf.get(), prod.interfaceNamed("ISMP").get());
    EXPECT_EQ(both[1]->intf.get(), second.interfaceNamed("ISMP").get());
    for (const auto* e : both) {
        EXPECT_EQ(e->methods.size(), 12u);
        EXPECT_EQ(e->params.size(), 23u);
    }
    EXPECT_EQ(r.count(XSRegistration::Kind::Class), 2 * 88u);
    EXPECT_EQ(r.count(XSRegistration::Kind::Info), 2 * 19u);
    EXPECT_EQ(r.types.externalPropNames().size(), 2 * 29u);
    // The first module's classes win the look-up by XML type.
    const std::string modelo = kDc + "VezadoLog.Integracao.Modelo";
    EXPECT_EQ(r.types.classOf(modelo, "SMPModeloIntegracao"),
              prod.classNamed("SMPModeloIntegracao2"));
    // Same name, but two separate class objects. Code that needs the second module's class has to
    // ask that area, because the look-up by XML type returns the first.
    EXPECT_NE(second.classNamed("SMPModeloIntegracao2"), prod.classNamed("SMPModeloIntegracao2"));

    const auto& ismp = *both[0];
    EXPECT_EQ(ismp.param("InserePontoSMP", "listPontoSMP")->info,
              "[Namespace=\"" + modelo + "\", ArrayItemName=\"SMPPontoModeloIntegracao\"]");
    // A parameter that needs no note has no registration, so the search returns null and not an
    // empty entry.
    EXPECT_EQ(ismp.param("InserePontoSMP", "idSMP"), nullptr);
    EXPECT_EQ(ismp.param("InserePreSMP", "InserePreSMPResult")->info,
              "[Namespace=\"" + kDc + "VezadoLog.Negocio.Integracao.Modelo.Retorno\"]");
    EXPECT_THAT(paramNames(*prod.interfaceNamed("ISMP")->method("BuscaListaSMP")),
                ElementsAre("token"));
}

// Covers inheritance between contracts: the order of fields, the use of inherited fields on a
// derived object, and the order of registration.
TEST(TripPlan, DerivedContractsPutTheBaseFieldsFirst) {
    const ServiceArea& area = partnerArea(P::TripPlanFirst);
    const auto& reprogramacao = *area.classNamed("SMPPontoReprogramacaoModeloIntegracao2");
    const auto& ponto = *area.classNamed("SMPPontoModeloIntegracao2");
    // The derived class adds exactly one field. Since the base fields come first, "StatusPonto"
    // has to be at the last index.
    ASSERT_EQ(reprogramacao.fieldCount(), ponto.fieldCount() + 1);
    EXPECT_EQ(reprogramacao.field(0).name, "Apelido");
    EXPECT_EQ(reprogramacao.field(reprogramacao.fieldCount() - 1).name, "StatusPonto");
    // The list consists of two runs, each sorted by itself: "MensagensErro" and "TransacaoOk",
    // then "MensagensAviso" and "MensagensSucesso". Sorting all four together would put
    // "MensagensAviso" first and change the order on the wire.
    EXPECT_THAT(fieldNames(*area.classNamed("RetornoInserePontoSMP2")),
                ElementsAre("MensagensErro", "TransacaoOk", "MensagensAviso", "MensagensSucesso"));

    // Narrow integers keep their widths; every field is optional.
    const auto& smp = *area.classNamed("SMPModeloIntegracao2");
    EXPECT_EQ(smp.field(smp.indexOf("AnoSMP")).type.kind, TypeKind::Smallint);
    EXPECT_EQ(smp.field(smp.indexOf("IdSMP")).type.kind, TypeKind::Int64);
    EXPECT_EQ(ponto.field(ponto.indexOf("IdTipoPontoSMP")).type.kind, TypeKind::Byte);
    EXPECT_EQ(ponto.field(ponto.indexOf("JanelaFinal")).flags, efOptional | efNillable);

    // A derived object is accepted where its base is asked for, and its base fields work.
    auto retorno = area.create("RetornoBuscaSMP2");
    // An inherited field is set through the derived object. False counts as a value once it is
    // assigned, so the field is written, while the untouched "SMP" is left out.
    retorno->setBoolean("TransacaoOk", false);
    EXPECT_TRUE(retorno->IsStored("TransacaoOk"));
    EXPECT_FALSE(retorno->IsStored("SMP"));
    RemotableArray pontos(*area.arrayNamed("ArrayOfSMPPontoReprogramacaoModeloIntegracao"));
    // There is no expectation on these steps; they pass when neither the array nor the field
    // refuses what it is given.
    pontos.addObject(area.create("SMPPontoReprogramacaoModeloIntegracao"));
    auto pedido = area.create("ReprogramaSMPModeloIntegracao2");
    pedido->setArray("Pontos", std::move(pontos));

    // Every base registers before the contracts that extend it.
    Registered r({P::TripPlanFirst});
    // Returns the index of the first registration with this name, or the size of the list when
    // there is none. A missing base therefore gets a position beyond every index and fails the
    // comparison.
    auto position = [&](const char* name) {
        const auto& regs = r.types.registrations();
        for (std::size_t i = 0; i < regs.size(); ++i)
            if (regs[i].name == name) return i;
        return regs.size();
    };
    EXPECT_LT(position("BaseModeloIntegracao2"), position("SMPModeloIntegracao2"));
    EXPECT_LT(position("RetornoModelo2"), position("RetornoMensagemModelo2"));
    EXPECT_LT(position("RetornoMensagemModelo2"), position("RetornoInsereSMP2"));
    EXPECT_LT(position("SMPPontoModeloIntegracao2"),
              position("SMPPontoReprogramacaoModeloIntegracao2"));
}

// One service is declared with three interfaces: SOAP with 27 operations, and HTTP GET and HTTP
// POST with 11 each. They share a namespace but differ in options, credential handling and some
// result types.
TEST(TripMonitoring, RegistersThreeBindings) {
    const ServiceArea& area = partnerArea(P::TripMonitoring);
    Registered r({P::TripMonitoring});
    const auto& soap = r.intf("SiviraFullWebServiceSoap");
    const auto& get = r.intf("SiviraFullWebServiceHttpGet");
    const auto& post = r.intf("SiviraFullWebServiceHttpPost");
    EXPECT_EQ(soap.intf->methods().size(), 27u);
    EXPECT_EQ(get.intf->methods().size(), 11u);
    EXPECT_EQ(post.intf->methods().size(), 11u);
    EXPECT_EQ(soap.nameSpace, kSivira);
    EXPECT_TRUE(soap.options.has(ioDocument));
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*soap.intf, "Autenticar"), kSivira + "/Autenticar");
    // The two HTTP bindings have a default action that is present but empty, so both the option
    // and the text are checked. An empty text alone would look the same as no default at all.
    for (const auto* http : {&get, &post}) {
        EXPECT_EQ(http->nameSpace, kSivira);
        EXPECT_TRUE(http->options.has(ioHasDefaultSOAPAction));
        EXPECT_EQ(http->defaultSOAPAction, "");
        EXPECT_FALSE(http->options.has(ioDocument));
    }
    for (const auto* e : {&soap, &get, &post}) {
        EXPECT_TRUE(e->methods.empty());
        EXPECT_TRUE(e->params.empty());
        for (const auto& m : e->intf->methods()) {
            // Guards the two index accesses below and names the operation that has too few
            // parameters.
            ASSERT_GE(m.params.size(), 2u) << m.name;
            EXPECT_EQ(m.params[0].name, "Login");
            EXPECT_EQ(m.params[1].name, "Senha");
        }
    }
    // Only the GET binding would carry the credentials in a URL.
    EXPECT_FALSE(area.interfaceDecls()[0].credentialsInUrl);
    EXPECT_TRUE(area.interfaceDecls()[1].credentialsInUrl);
    EXPECT_FALSE(area.interfaceDecls()[2].credentialsInUrl);
    EXPECT_FALSE(soap.intf->method("GravarLog")->result.has_value());
    // An operation without a result yields an empty type here, so the comparison fails with a
    // message instead of reading a missing value. The SOAP binding returns ArrayOfAnomalia2,
    // whereas the GET binding returns ArrayOfAnomalia.
    EXPECT_EQ(soap.intf->method("RetornarAnomalias")->result.value_or(FieldType{}).displayName(),
              "ArrayOfAnomalia2");
    EXPECT_EQ(get.intf->method("RetornarAnomalias")->result.value_or(FieldType{}).displayName(),
              "ArrayOfAnomalia");
    EXPECT_EQ(get.intf->method("Autenticar")->result.value_or(FieldType{}).displayName(),
              "Retorno");

    EXPECT_EQ(r.count(XSRegistration::Kind::Class), 35u);
    EXPECT_EQ(r.count(XSRegistration::Kind::Info), 16u);
    EXPECT_EQ(r.types.externalPropNames().size(), 6u);
    // Two classes share the XML name "ReturnDataset". Going by class finds the numbered one, while
    // the look-up by name returns the plain one.
    const XSRegistration* second = r.types.registrationOf(*area.classNamed("ReturnDataset2"));
    EXPECT_EQ(second->xmlName(), "ReturnDataset");
    EXPECT_EQ(r.types.classOf(kSivira, "ReturnDataset"), area.classNamed("ReturnDataset"));
}

TEST(TripMonitoring, RequiredFieldsAreAlwaysWritten) {
    const ServiceArea& area = partnerArea(P::TripMonitoring);
    const auto& viagem = *area.classNamed("Viagem");
    struct Case {
        const char* field;
        int flags;
    };
    // Optional and nillable are independent. Flags of 0 mean that the field is always written with
    // a value, and efNillable alone means that it is always written but may be nil.
    for (const Case& c : {Case{"Identificador", efOptional}, Case{"EstimativaInicio", 0},
                          Case{"IdCliente", efNillable}, Case{"Entregas", efOptional},
                          Case{"QtdCaixas", 0}, Case{"InicioPreFrio", efNillable}})
        EXPECT_EQ(viagem.field(viagem.indexOf(c.field)).flags, c.flags) << c.field;
    auto v = area.create("Viagem");
    // Not assigned yet, but already due to be written because the field is not optional.
    EXPECT_TRUE(v->IsStored("QtdCaixas"));
    EXPECT_TRUE(v->IsStored("PossuiOrdemEspecial"));
    EXPECT_FALSE(v->IsStored("Placa"));
    // An empty text is still an assigned value: the field was left out before this line and is
    // written after it.
    v->setString("Placa", "");
    EXPECT_TRUE(v->IsStored("Placa"));

    // The schema document is shared, never owned: it outlives the dataset that held it.
    const auto& dataset = *area.classNamed("ReturnDataset");
    EXPECT_EQ(dataset.field(0).type.kind, TypeKind::XmlDocument);
    EXPECT_EQ(dataset.field(0).flags, efReference);
    auto doc = std::make_shared<IXMLDocument>("<schema/>");
    {
        auto result = area.create("sgrAdicionarProgramacaoResult");
        auto ds = area.create("ReturnDataset");
        ds->setXmlDocument("schema", doc);
        result->setObject("ReturnDataset", std::move(ds));
        // One reference is the local variable and the other is inside the dataset, which the
        // result now owns. Leaving the block destroys the result, its dataset and that second
        // reference, so the count returns to 1 and the document stays readable.
        EXPECT_EQ(doc.use_count(), 2);
    }
    EXPECT_EQ(doc.use_count(), 1);
    EXPECT_EQ(doc->XML(), "<schema/>");

    // Three array fields have no item name of their own.
    Registered r({P::TripMonitoring});
    // The field has the same name in both classes, but only ViagemPlanejada gives its items a
    // name, so the entry has to be looked up by class and field.
    EXPECT_EQ(r.types.externalPropName(viagem, "Entregas"), "");
    EXPECT_EQ(r.types.externalPropName(*area.classNamed("ViagemPlanejada"), "Entregas"),
              "[ArrayItemName=\"EntregaPlanejada\"]");
}

// Both interfaces use RPC style, shown by the absent ioDocument option, and have nine operations
// each. Their parameters can also carry data back to the caller, so the direction matters as well
// as the type.
TEST(ApplicationServers, AreRpcEncodedWithInOutParameters) {
    Registered r({P::PostalCode, P::ReceivedInvoiceStore});
    const auto& cep = r.intf("ISDMCep");
    const auto& sdm = r.intf("ISDM");
    for (const auto* e : {&cep, &sdm}) {
        EXPECT_EQ(e->intf->methods().size(), 9u);
        EXPECT_FALSE(e->options.has(ioDocument));
        EXPECT_TRUE(e->methods.empty());
        EXPECT_EQ(e->intf->methods()[0].name, "AS_ApplyUpdates");
        EXPECT_FALSE(e->intf->method("AS_Execute")->result.has_value());
    }
    // The action is made of a fixed prefix, the interface name, a hash sign and the operation. The
    // interface name keeps the two services apart although they share the prefix.
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*cep.intf, "ConsultaCep"), "urn:U_SDM-ISDMCep#ConsultaCep");
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*sdm.intf, "XmlArmazenado"), "urn:U_SDM-ISDM#XmlArmazenado");
    const auto& records = *sdm.intf->method("AS_GetRecords");
    EXPECT_THAT(paramNames(records), ElementsAre("ProviderName", "Count", "Options", "CommandText",
                                                 "Params", "OwnerData", "RecsOut"));
    // Parameters are addressed by their place in the list above: 3 is "CommandText", 4 is "Params"
    // and 6 is "RecsOut". Their directions are In, InOut and Out.
    EXPECT_EQ(records.params[3].mode, ParamMode::In);
    EXPECT_EQ(records.params[4].mode, ParamMode::InOut);
    EXPECT_EQ(records.params[4].type.kind, TypeKind::Variant);
    EXPECT_EQ(records.params[6].mode, ParamMode::Out);
    EXPECT_EQ(records.result.value_or(FieldType{}).kind, TypeKind::Variant);
    EXPECT_TRUE(sdm.intf->method("AS_GetProviderNames")->params.empty());
    EXPECT_EQ(sdm.intf->method("XmlArmazenado")->result.value_or(FieldType{}).kind, TypeKind::Byte);

    EXPECT_EQ(
        r.types.registrationOf(*partnerArea(P::PostalCode).classNamed("CepStruct"))->nameSpace,
        "urn:ActionWebService");
    auto nfe = partnerArea(P::ReceivedInvoiceStore).create("NFeStruct");
    // A new object already has its fields due to be written, without any assignment.
    EXPECT_TRUE(nfe->IsStored("chave"));
    EXPECT_TRUE(nfe->IsStored("nnf"));
}

// Puts five services into one pair of registries, since they have to live side by side. Each has
// its own conventions for encoding, action URI and namespace, so none of these can be given one
// common default.
TEST(OtherPartners, RegisterTheirBindings) {
    Registered r({P::MeatTraceability, P::InvoiceDownload, P::RoutePlanning, P::FreightPayment,
                  P::InsuranceEndorsement});
    const auto& atm = r.intf("ATMWebSvrPortType");
    EXPECT_EQ(atm.encoding, "ISO-8859-1");
    EXPECT_FALSE(atm.options.has(ioDocument));
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*atm.intf, "averbaATM"), "urn:ATMWebSvr#averbaATM");
    const auto& averba = *atm.intf->method("averbaATM");
    // Stops the test when the count differs, as the last index used below is 48. The order and the
    // spelling of these names belong to the declaration and must stay as they are.
    ASSERT_EQ(averba.params.size(), 49u);
    for (const auto& p : averba.params) EXPECT_EQ(p.type.kind, TypeKind::String) << p.name;
    EXPECT_EQ(averba.params[33].name, "ValorContainner");
    EXPECT_EQ(averba.params[48].name, "TipoDeViagem");

    const auto& rotas = r.intf("VisiLog_Rotas_PRO_WSSoap");
    // The action here is the namespace followed directly by the operation; the interface name does
    // not appear in it.
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*rotas.intf, "getRotas"),
              std::string(kDefaultServiceNamespace) + "getRotas");
    EXPECT_EQ(r.intf("LeitorCarnesWS").encoding, "UTF-8");
    // This namespace ends with a slash and the next one does not. Both contain hosts from the test
    // configuration and are compared as exact text, so the slash must not be normalised.
    EXPECT_EQ(r.intf("LeitorCarnesWS").nameSpace, "http://carnes.example/");
    EXPECT_EQ(r.intf("WSTransacional").nameSpace, "http://pagamento.example");
    EXPECT_EQ(r.types.classOf("http://pagamento.example", "requestTO"),
              partnerArea(P::FreightPayment).classNamed("requestTO"));
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*r.intf("LeitorCarnesWS").intf, "xml"), "");

    const auto& pay = r.intf("WSTransacional");
    EXPECT_EQ(pay.encoding, "");
    EXPECT_EQ(r.inv.GetActionURIOfInfo(*pay.intf, "execute"), "");
    ASSERT_EQ(pay.methods.size(), 1u);
    EXPECT_EQ(pay.methods[0].info, "[ReturnName=\"return\"]");
    EXPECT_EQ(pay.methods[0].flags, efOptional | efUnqualified);
    // The info is empty, but the registration has to exist because it carries the unqualified
    // flag.
    EXPECT_EQ(pay.param("execute", "arg0")->info, "");
    EXPECT_EQ(pay.param("execute", "arg0")->flags, efUnqualified);
    EXPECT_EQ(pay.param("execute", "return")->info, "[ArrayItemName=\"fields\"]");
    EXPECT_EQ(pay.param("execute", "return")->flags, efUnqualified);
    const auto& request = *partnerArea(P::FreightPayment).classNamed("requestTO");
    // A repeated element combines four flags, and the exact comparison fails if one of them is
    // lost.
    EXPECT_EQ(request.field(1).flags, efOptional | efUnbounded | efNillable | efUnqualified);

    // The invoice-download results are text types of their own.
    auto dados = r.types.infoOf(std::string(kDefaultServiceNamespace), "ObterDadosNFeResult");
    // Must hold before the type is read in the next line. The type is text by kind but has its own
    // registration, and the operation's result has to point to that same object instead of plain
    // text.
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->kind(), TypeKind::String);
    EXPECT_EQ(r.intf("InvoiceCareServicesSoap")
                  .intf->method("ObterDadosNFe")
                  ->result.value_or(FieldType{})
                  .info,
              dados.get());
}

TEST(LeftoverGlobals, AreReleasedAtUnload) {
    // A reference to the shared list, so the load and the release below are both visible through
    // it.
    auto& modules = leftoverModules();
    loadLeftoverGlobals();
    // Indexes start at 0, while the message in the final loop prints i + 1, so the entry at index
    // 4 is reported there as 5.
    EXPECT_EQ(modules[4].texts.size(), 25u);
    EXPECT_EQ(modules[4].texts.front(), "ID_CLASSIFICACAO_FISCAL");
    EXPECT_EQ(modules[10].texts.back(), "LIBERADO_VALOR_IBS_MUN");
    for (std::size_t m : {8u, 13u, 15u})
        EXPECT_EQ(modules[m].texts[0],
                  "Software\\Korvalde\\preferencias\\NotaEntradaImportacaoXML");
    EXPECT_EQ(modules[18].entities.size(), 1u);
    EXPECT_EQ(modules[20].texts.size(), 0u);
    // The queries that would read service passwords from the database are not carried.
    EXPECT_TRUE(modules[5].empty());
    EXPECT_TRUE(modules[6].empty());

    // Changes an object first, so that the release is shown to clear entries that were modified
    // after loading too.
    modules[27].entities[0].Nome = "Cliente";
    releaseLeftoverGlobals();
    for (std::size_t i = 0; i < modules.size(); ++i) EXPECT_TRUE(modules[i].empty()) << i + 1;
}

}  // namespace
}  // namespace zv
