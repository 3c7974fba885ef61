/*
 * Pins down the cargo service's area, as returned by cargoArea(), in two views: the declarations
 * the area itself holds, and the entries that appear once the area has been registered. The
 * registered view is built on the first call to registered() and then shared read-only, so tests
 * may run in any order. Totals come first, then samples of names, flags, namespaces and member
 * spellings, then live objects built from the contracts. The last test renders the contracts as
 * text and compares them with a catalogue file, which catches a single changed element that the
 * totals could miss.
 */
#include "services/cargo/cargo_area.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace zv {
namespace {

using ::testing::ElementsAre;

const std::string kDc(kDataContractNamespace);

// Rebuilds a full contract namespace from its varying tail, so expectations spell only the tail.
// catalogueLine() does the reverse and cuts the same prefix off.
std::string dc(const std::string& clr) {
    return kDc + clr;
}

// The cargo area registered into registries of the test's own.
struct Registered {
    // Both registries are members and so are constructed before the constructor body hands them to
    // registerWith().
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    Registered() { cargoArea().registerWith(inv, types); }
    // Dereferences the lookup without a check, so the tests that go through here depend on ICargas
    // having been registered under exactly this name.
    const InterfaceRegistration& cargas() const { return *inv.findInterface("ICargas"); }
    // Gives null when the operation has no registered parameter of that name, which the table of
    // parameter cases uses to prove that an entry is absent.
    const ParamRegistration* param(const char* op, const char* p) const {
        return cargas().param(op, p);
    }
};

// The function-local static is built once, on first use, and is const, so no test can alter the
// registries for the next one.
const Registered& registered() {
    static const Registered r;
    return r;
}

// The local pointer ends with the call, so the returned reference stays valid only because the
// area keeps the class alive. An unknown name throws with that name in the text instead of handing
// back a null to dereference.
const RemotableClass& cls(const char* name) {
    auto c = cargoArea().classNamed(name);
    if (!c) throw std::runtime_error(std::string("no class ") + name);
    return *c;
}

// Walks fieldCount() and field(i), the full element list of a class, while the totals and the
// catalogue use ownFields(), which leaves out what a parent declares.
std::vector<std::string> fieldNames(const RemotableClass& c) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.fieldCount(); ++i) names.push_back(c.field(i).name);
    return names;
}

// Searching backwards from position 0 can match only at the start, so BookingPortage2 belongs to
// the family and a name with Booking further in does not.
bool isBookingFamily(const std::string& name) {
    return name.rfind("Booking", 0) == 0;
}

// The totals are tied together: the eleven kind counts and the four flag counts both add up to the
// 2203 elements. A retyped element therefore moves two kind counts and leaves the sum alone, while
// an added one changes the sum too.
TEST(CargoArea, HoldsTheTotalsOfTheService) {
    const ServiceArea& area = cargoArea();
    const auto& intf = *area.interfaceNamed("ICargas");
    EXPECT_EQ(intf.methods().size(), 101u);
    std::size_t params = 0;
    for (const auto& m : intf.methods()) params += m.params.size();
    EXPECT_EQ(params, 157u);
    EXPECT_EQ(area.contracts().size(), 234u);
    EXPECT_EQ(area.enumerations().size(), 91u);
    EXPECT_EQ(area.arrays().size(), 89u);

    std::map<TypeKind, int> kinds, nillableScalars;
    std::map<int, int> flags;
    std::size_t elements = 0;
    for (const auto& c : area.contracts()) {
        // The alias must add no element of its own and must derive from the contract class. That
        // is why the loop below can count the contract class alone without missing or doubling
        // anything.
        EXPECT_EQ(c.alias->ownFields().size(), 0u) << c.alias->name();
        EXPECT_EQ(c.alias->parent(), c.cls);
        for (const auto& f : c.cls->ownFields()) {
            ++kinds[f.type.kind];
            ++flags[f.flags];
            ++elements;
            // Strings, objects and arrays are set apart so that the second tally holds just the
            // value kinds that are both optional and nillable. These need an explicit mark in the
            // contract and are easily lost.
            bool reference = f.type.kind == TypeKind::String || f.type.kind == TypeKind::Class ||
                             f.type.kind == TypeKind::Array;
            if (!reference && f.flags == (efOptional | efNillable)) ++nillableScalars[f.type.kind];
        }
    }
    // Comparing whole maps also rejects kinds not listed, so a Double that became nillable would
    // fail here. The counts add up to 61, which leaves 1378 of the 1439 optional and nillable
    // elements to strings, objects and arrays.
    EXPECT_EQ(nillableScalars, (std::map<TypeKind, int>{{TypeKind::Integer, 6},
                                                        {TypeKind::Int64, 2},
                                                        {TypeKind::Boolean, 11},
                                                        {TypeKind::DateTime, 9},
                                                        {TypeKind::Decimal, 5},
                                                        {TypeKind::Enumeration, 26},
                                                        {TypeKind::Variant, 2}}));
    EXPECT_EQ(elements, 2203u);
    EXPECT_EQ(kinds[TypeKind::String], 1008);
    EXPECT_EQ(kinds[TypeKind::Integer], 229);
    EXPECT_EQ(kinds[TypeKind::Int64], 5);
    EXPECT_EQ(kinds[TypeKind::Boolean], 184);
    EXPECT_EQ(kinds[TypeKind::Double], 6);
    EXPECT_EQ(kinds[TypeKind::DateTime], 41);
    EXPECT_EQ(kinds[TypeKind::Decimal], 209);
    EXPECT_EQ(kinds[TypeKind::Variant], 2);
    EXPECT_EQ(kinds[TypeKind::Enumeration], 118);
    EXPECT_EQ(kinds[TypeKind::Class], 284);
    EXPECT_EQ(kinds[TypeKind::Array], 117);
    // The key is the exact flag combination, not a single bit: the 708 under efOptional do not
    // include the 1439 that are nillable as well. 1439 + 708 + 31 + 25 gives 2203.
    EXPECT_EQ(flags[efOptional | efNillable], 1439);
    EXPECT_EQ(flags[efOptional], 708);
    EXPECT_EQ(flags[efNillable], 31);
    EXPECT_EQ(flags[0], 25);
}

TEST(CargoArea, RegistersEveryDeclarationOnce) {
    const Registered& r = registered();
    const InterfaceRegistration& i = r.cargas();
    EXPECT_EQ(i.methods.size(), 101u);
    // The 187 entries include one result for each of the 101 operations, so 86 are real
    // parameters. The interface declares 157, which means 71 of them are declared without being
    // registered.
    EXPECT_EQ(i.params.size(), 187u);
    for (const auto& m : i.methods) {
        EXPECT_EQ(m.info, "[ReturnName=\"" + m.name + "Result\"]");
        EXPECT_EQ(m.flags, 5);
        EXPECT_EQ(m.externalName, "");
        // The result is registered as one more parameter, named after the operation: AverbarCarga
        // is looked up as AverbarCargaResult. The assertion that follows ends the test before a
        // null could be dereferenced.
        const ParamRegistration* result = i.param(m.name, m.name + "Result");
        ASSERT_NE(result, nullptr) << m.name;
        EXPECT_EQ(result->info, "[Namespace=\"" + dc("ZUV.WebService") + "\"]");
        EXPECT_EQ(result->flags, 4);
    }
    // Parameter entries come operation by operation, in declaration order, each group closed by
    // its result.
    std::size_t m = 0;
    // The method index m only moves forward. A parameter whose operation was already passed finds
    // no match, drives m to the end of the list and fails the assertion as out of order.
    for (std::size_t k = 0; k < i.params.size(); ++k) {
        const ParamRegistration& p = i.params[k];
        while (m < i.methods.size() && p.methodName != i.methods[m].name) ++m;
        ASSERT_LT(m, i.methods.size()) << "out of order: " << p.methodName;
        // The size test comes first so that the entry after the last one is never read. The
        // equality then works both ways: a group must end with its result, and a result may not
        // stand earlier in its group.
        bool last = k + 1 == i.params.size() || i.params[k + 1].methodName != p.methodName;
        EXPECT_EQ(last, p.paramName == p.methodName + "Result")
            << p.methodName << "." << p.paramName;
    }
    std::size_t classes = 0, infos = 0;
    // Holds the addresses of the types already met. A second registration of the same type fails
    // the insert even if it came under another name.
    std::set<const XSTypeInfo*> seen;
    for (const auto& e : r.types.registrations()) {
        (e.kind == XSRegistration::Kind::Class ? classes : infos)++;
        EXPECT_TRUE(seen.insert(e.type.get()).second) << e.name;
        EXPECT_FALSE(e.isScalar);
        EXPECT_EQ(e.multiRef, TObjMultiOptions::ocDefault);
    }
    // The contract class and its element class stand for one XML type in one namespace.
    for (const auto& c : cargoArea().contracts()) {
        // Compares addresses to learn which entry was registered first, which holds as long as the
        // registry keeps its entries in one contiguous block. The contract class has to precede
        // its alias, and both must answer with the same XML name and namespace.
        const XSRegistration* a = r.types.registrationOf(*c.cls);
        const XSRegistration* b = r.types.registrationOf(*c.alias);
        ASSERT_TRUE(a && b) << c.cls->name();
        EXPECT_LT(a, b) << c.cls->name();
        EXPECT_EQ(a->xmlName(), c.xmlName);
        EXPECT_EQ(b->xmlName(), c.xmlName);
        EXPECT_EQ(a->nameSpace, b->nameSpace);
    }
    // 468 is two entries, class and alias, for each of the 234 contracts. The 180 other entries
    // are the 91 enumerations plus the 89 arrays.
    EXPECT_EQ(classes, 468u);
    EXPECT_EQ(infos, 180u);
    // One entry for each array-typed element, the same 117 that the totals count under
    // TypeKind::Array.
    EXPECT_EQ(r.types.externalPropNames().size(), 117u);
}

TEST(CargoArea, DescribesTheInterfaceBinding) {
    const InterfaceRegistration& i = registered().cargas();
    EXPECT_EQ(i.nameSpace, kDefaultServiceNamespace);
    EXPECT_EQ(i.encoding, "utf-8");
    EXPECT_EQ(i.documentation, "");
    EXPECT_EQ(i.wireName(), "ICargas");
    // Compares the whole option set, so an extra option fails as surely as a missing one.
    EXPECT_EQ(i.options, (TIntfInvokeOptions{ioDocument, ioHasNamespace, ioHasDefaultSOAPAction}));
    // The expected address is the service namespace, the interface name, a slash and the operation
    // name exactly as declared, odd spelling included.
    EXPECT_EQ(registered().inv.GetActionURIOfInfo(*i.intf, "AtualizarPLPeObejtoPostalCorreios"),
              std::string(kDefaultServiceNamespace) + "ICargas/AtualizarPLPeObejtoPostalCorreios");
    // Tallies operations by the type they return, with "-" standing for an operation that returns
    // nothing. The number of keys is checked before the lookups, because looking up a misspelled
    // key would itself add one.
    std::map<std::string, int> replies;
    for (const auto& m : i.intf->methods()) ++replies[m.result ? m.result->displayName() : "-"];
    EXPECT_EQ(replies.size(), 29u);
    EXPECT_EQ(replies["RetornoOfboolean2"], 54);
    EXPECT_EQ(replies["RetornoOfint2"], 5);
    EXPECT_EQ(replies["RetornoOfstring2"], 5);
    EXPECT_EQ(i.intf->methods().front().name, "GerarEncaixeRetira");
    EXPECT_EQ(i.intf->methods().back().name, "AtualizarPrevisaoEntrega");

    // Method entry, then its registered parameters in declaration order, then its result.
    std::vector<std::string> averbar;
    // Collects one operation's entries in registry order. Parameters that are not registered leave
    // no gap, so the result directly follows the third registered one.
    for (const auto& p : i.params)
        if (p.methodName == "AverbarCarga") averbar.push_back(p.paramName);
    EXPECT_THAT(averbar,
                ElementsAre("numeroBooking", "numeroOrgemServico", "forma", "AverbarCargaResult"));
}

// Samples how an entry's info text depends on the parameter's type: a single object gives its
// namespace, an array adds the item name, and a plain string gives an empty text.
TEST(CargoArea, RegistersParametersAsTheBindingLists) {
    const Registered& r = registered();
    struct Case {
        const char* op;
        const char* param;
        const char* info;  // null: not registered
        int flags;
    };
    // The table below keeps bare pointers into these strings through c_str(), so they must be
    // declared before it and stay unchanged while it is in use.
    const std::string carga = dc("Dominio.ObjetosDeValor.WebService.Carga");
    const std::string postagem =
        "[Namespace=\"" + carga + "\", ArrayItemName=\"PostagemCorreios\"]";
    const std::string protocolos = "[Namespace=\"" + carga + "\", ArrayItemName=\"Protocolos\"]";
    const std::string protocolos4 = "[Namespace=\"" + carga + "\"]";
    const std::string protocolos3 =
        "[Namespace=\"" + dc("Dominio.ObjetosDeValor.Embarcador.Documentos") + "\"]";
    const std::string forma = "[Namespace=\"" + dc("Dominio.Enumeradores") + "\"]";
    // An array of plain integers takes the shared serialization namespace instead of one built
    // with dc().
    const std::string ints =
        "[Namespace=\"" + std::string(kSerializationArraysNamespace) + "\", ArrayItemName=\"int\"]";
    // The two FaixaTemperatura operations show why a lookup needs both names: faixaInicial is
    // absent under CriarFaixaTemperatura but registered with flags 4 under
    // AtualizarFaixaTemperatura.
    const Case cases[] = {
        {"AtualizarPLPeObejtoPostalCorreios", "postagensCorreios", postagem.c_str(), 4},
        {"VincularCargas", "protocolos", protocolos.c_str(), 4},
        {"ConfirmarFrete", "protocolo", protocolos4.c_str(), 4},
        {"BuscarDocumentacao", "protocolo", protocolos3.c_str(), 4},
        {"AgruparCargas", "ProtocoloCargas", ints.c_str(), 4},
        {"AverbarCarga", "forma", forma.c_str(), 0},
        {"AverbarCarga", "numeroOrgemServico", "", 4},
        {"AverbarCarga", "novoValorMercadoria", nullptr, 0},
        {"AverbarCarga", "protocoloIntegracaoCarga", nullptr, 0},
        {"EncerrarCarga", "ObservacaoEncerramento", "", 4},
        {"InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada", nullptr, 0},
        {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "", 4},
        {"CriarFaixaTemperatura", "faixaInicial", nullptr, 0},
        {"CriarFaixaTemperatura", "faixaFinal", nullptr, 0},
        {"AtualizarFaixaTemperatura", "faixaInicial", "", 4},
        {"AtualizarFaixaTemperatura", "faixaFinal", "", 4},
        {"IniciarViagem", "dataInicioViagem", "", 4},
    };
    for (const auto& c : cases) {
        const ParamRegistration* p = r.param(c.op, c.param);
        // A null info and an empty one mean different things: null expects no entry at all, while
        // "" expects an entry whose info text is empty.
        if (!c.info) {
            EXPECT_EQ(p, nullptr) << c.op << "." << c.param;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.op << "." << c.param;
        EXPECT_EQ(p->info, c.info) << c.op << "." << c.param;
        EXPECT_EQ(p->flags, c.flags) << c.op << "." << c.param;
    }

    for (const char* op :
         {"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao",
          "BuscarCargasCanceladasPorTransportador", "BuscarCargaPedidoDestinado"})
        EXPECT_TRUE(cargoArea().interfaceNamed("ICargas")->method(op)->params.empty()) << op;
    // The kind is read from the interface's method, because the entries checked above are compared
    // only by info text and flags.
    auto* iniciar = cargoArea().interfaceNamed("ICargas")->method("IniciarViagem");
    EXPECT_EQ(iniciar->params[1].type.kind, TypeKind::String);
}

TEST(CargoArea, ALookUpFindsTheContractClassOfEachNamespace) {
    const Registered& r = registered();
    // Four classes share the XML name Pedido, so the namespace alone decides between them. The
    // lookup must also return the numbered contract class and not its alias, although both are
    // registered under that XML name.
    const char* pedidos[][2] = {
        {"Pedido5", "Dominio.ObjetosDeValor.WebService.Rest.Unilever"},
        {"Pedido6", "Dominio.ObjetosDeValor.WebService.Carga.Resumo"},
        {"Pedido7", "Dominio.ObjetosDeValor.WebService.Carga"},
        {"Pedido8", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"},
    };
    for (const auto& [name, ns] : pedidos)
        EXPECT_EQ(r.types.classOf(dc(ns), "Pedido"), cargoArea().classNamed(name)) << name;
    EXPECT_EQ(r.types.classOf(dc("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos"),
              cargoArea().classNamed("Protocolos3"));
    EXPECT_EQ(r.types.classOf(dc("Dominio.ObjetosDeValor.WebService.Carga"), "Protocolos"),
              cargoArea().classNamed("Protocolos4"));
    // UnidadeMedida names an enumeration in one namespace and a class in another, so the first is
    // asked for through infoOf() and the second through classOf().
    EXPECT_EQ(r.types.infoOf(dc("Dominio.Enumeradores"), "UnidadeMedida"),
              cargoArea().enumNamed("UnidadeMedida2"));
    EXPECT_EQ(r.types.classOf(dc("Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida"),
              cargoArea().classNamed("UnidadeMedida3"));
    EXPECT_EQ(r.types.infoOf(dc("Dominio.ObjetosDeValor.WebService.Carga"), "ArrayOfPedido"),
              cargoArea().arrayNamed("ArrayOfPedido"));
    EXPECT_EQ(r.types.infoOf(dc("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "ArrayOfPedido"),
              cargoArea().arrayNamed("ArrayOfPedido3"));
    // Ties the array to its element: the array registered under the Resumo namespace must hold
    // Pedido6, the Pedido class of that same namespace.
    EXPECT_EQ(cargoArea().arrayNamed("ArrayOfPedido3")->element().classType(), &cls("Pedido6"));

    // The alias of a numbered pair carries the XML name as its external name.
    const XSRegistration* empresa2 = r.types.registrationOf(cls("Empresa2"));
    ASSERT_NE(empresa2, nullptr);
    EXPECT_EQ(empresa2->externalName, "Empresa");
    // The alias is already called Empresa, its XML name, so it needs no external name. Only the
    // numbered class Empresa2 has to state one.
    EXPECT_EQ(r.types.registrationOf(cls("Empresa"))->externalName, "");
    EXPECT_EQ(r.types.registrationOf(cls("Certificado2"))->externalName, "Certificado");
    EXPECT_EQ(r.types.externalPropName(cls("GrupoPessoa"), "ModelosVeiculares"),
              "[ArrayItemName=\"ModeloVeicular\"]");
}

TEST(CargoArea, EnumerationsKeepTheirMembersAsTheServiceSpellsThem) {
    // Member texts travel on the wire as they stand, so the checks cover accents, mixed case,
    // misspellings and the position of each sampled member.
    const ServiceArea& area = cargoArea();
    // The literal is split because a hexadecimal escape takes in every hex digit that follows it:
    // without the break, the letter a would be read as part of \xA7. The bytes C3 A7 are the UTF-8
    // form of ç.
    EXPECT_EQ(area.enumNamed("TipoContaBanco")->wireName(2),
              "Poupan\xC3\xA7"
              "a");
    EXPECT_EQ(area.enumNamed("TipoEmbarcacao")
                  ->ordinalOf("Lan\xC3\xA7"
                              "amentoDeLinhas"),
              50);
    // Ordinals follow position in the list, and Todas is not the last member. Inserting or moving
    // a member would shift the ones after it.
    EXPECT_EQ(area.enumNamed("SituacaoCarga")->wireName(15), "Todas");
    EXPECT_EQ(area.enumNamed("SituacaoCarga")->wireName(16), "PermiteCTeManual");
    EXPECT_THAT(area.enumNamed("ParametroRateioFormula")->members(),
                ElementsAre("todos", "peso", "distancia", "porNotaFiscal", "ValorMercadoria",
                            "porCTe", "porValorCTe", "MetroCubico", "porFracionadaTonelada",
                            "porFracionadaMetroCubico", "PesoLiquido", "Volume"));
    EXPECT_EQ(area.enumNamed("TipoIntegracao")->count(), 117);
    EXPECT_EQ(area.enumNamed("TipoIntegracao")->wireName(116), "Deca");
    // These misspellings belong to the service's own vocabulary. Correcting one would make the
    // text differ from what the other side sends and expects.
    for (const char* odd : {"SemSitaucao", "RecibidoDeMRDR", "PendeciaDocumentos", "AgAprovocao",
                            "TAkePayCabotagem", "MetroCubito"}) {
        bool found = false;
        // The cast is unchecked and relies on enumerations() holding nothing but EnumType objects.
        // Once a match is found, the short circuit skips the remaining lookups.
        for (const auto& e : area.enumerations())
            found = found || static_cast<const EnumType*>(e.type)->contains(odd);
        EXPECT_TRUE(found) << odd;
    }

    std::map<std::string, int> enumsPerNamespace, arraysPerNamespace;
    for (const auto& e : area.enumerations()) ++enumsPerNamespace[e.nameSpace];
    for (const auto& a : area.arrays()) ++arraysPerNamespace[a.nameSpace];
    // 20, 70 and 1 account for all 91 enumerations, so none may sit in a fourth namespace. The
    // four array counts below reach 48 of 89 and are samples only.
    EXPECT_EQ(enumsPerNamespace[dc("Dominio.Enumeradores")], 20);
    EXPECT_EQ(enumsPerNamespace[dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores")], 70);
    EXPECT_EQ(enumsPerNamespace[dc("Dominio.ObjetosDeValor.Enumerador")], 1);
    EXPECT_EQ(arraysPerNamespace[dc("Dominio.ObjetosDeValor.Embarcador.CTe")], 17);
    EXPECT_EQ(arraysPerNamespace[dc("Dominio.ObjetosDeValor.Embarcador.Carga")], 16);
    EXPECT_EQ(arraysPerNamespace[dc("Dominio.ObjetosDeValor.WebService.Carga")], 12);
    EXPECT_EQ(arraysPerNamespace[std::string(kSerializationArraysNamespace)], 3);
}

TEST(CargoArea, ElementsStandInCodeOrderWithTheirItemNames) {
    const ServiceArea& area = cargoArea();
    for (const auto& c : area.contracts()) {
        // The booking classes are exempt from the alphabetical rule, and this skip passes over
        // their item names as well.
        if (isBookingFamily(c.cls->name())) continue;
        // The order is by character code, so capitals come before small letters: CNPJ precedes
        // Certificado, and RNTRC precedes RazaoSocial.
        auto names = fieldNames(*c.cls);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << c.cls->name();
        // Every use of an array type gives its element's XML name as the item name.
        for (const auto& [element, item] : c.itemNames) {
            const FieldInfo& f = c.cls->field(static_cast<std::size_t>(c.cls->indexOf(element)));
            std::string arrayName = f.type.arrayType()->name();
            // Finds the declaration by type identity, because the declared XML name is needed and
            // may differ from the type's name: ArrayOfPedido3 is ArrayOfPedido in XML. The result
            // is dereferenced at once, so an array type used by an element must be declared in
            // this area.
            const auto& decl = *std::find_if(area.arrays().begin(), area.arrays().end(),
                                             [&](const auto& a) { return a.type == f.type.info; });
            EXPECT_EQ("ArrayOf" + item, decl.xmlName) << c.cls->name() << "." << element;
        }
    }
    EXPECT_THAT(
        fieldNames(cls("Empresa3")),
        ElementsAre("Atividade", "Ativo", "CNPJ", "Certificado", "CodigoDocumento",
                    "CodigoIntegracao", "DadosBancarios", "Emails",
                    "EmissaoDocumentosForaDoSistema", "Endereco", "IE", "InscricaoMunicipal",
                    "InscricaoST", "LiberacaoParaPagamentoAutomatico", "NomeFantasia", "RNTRC",
                    "RazaoSocial", "RegimeTributario", "SimplesNacional"));
    // Empresa4 spells this element with an underscore, while Empresa3 above has InscricaoST. The
    // two classes must not be brought into line with each other.
    EXPECT_GE(cls("Empresa4").indexOf("Inscricao_ST"), 0);
    EXPECT_EQ(cls("Pedido7").fieldCount(), 88u);
    EXPECT_EQ(cls("Motorista6").fieldCount(), 30u);
    EXPECT_EQ(cls("Produto3").fieldCount(), 63u);
    EXPECT_EQ(cls("BookingPortageFreight2").fieldCount(), 18u);
    EXPECT_EQ(cls("SubareaCliente2").field(2).type.kind, TypeKind::Double);
    EXPECT_EQ(cls("Protocolos3").field(0).type.kind, TypeKind::Int64);
    EXPECT_GE(cls("BookingPortageRoutingInformation2").indexOf("PortOfoadingLocation"), 0);
}

TEST(CargoArea, FlagsFollowTheContracts) {
    struct Case {
        const char* cls;
        const char* element;
        int flags;
    };
    // Neighbouring elements of one class can differ, as in Veiculo4, and so can equally named
    // ones: Objeto is nillable in RetornoOfstring2 but not in RetornoOfint2. Flags therefore have
    // to be read element by element.
    const Case cases[] = {
        {"Veiculo4", "PossuiTagValePedagio", efOptional | efNillable},
        {"Veiculo4", "TipoTagValePedagio", efOptional | efNillable},
        {"Veiculo4", "PossuiRastreador", efOptional},
        {"Veiculo4", "TipoRodado", efOptional},
        {"Lote2", "DataFabricacao", efOptional},
        {"Lote2", "NumeroLote", efOptional | efNillable},
        {"CargaIntegracaoCompleta2", "FecharCargaAutomaticamente", efOptional | efNillable},
        {"RetornoOfint2", "Objeto", efOptional},
        {"RetornoOfstring2", "Objeto", efOptional | efNillable},
        {"RetornoOfboolean2", "Status", efOptional},
        {"BookingPortage2", "Freight", efNillable},
    };
    for (const auto& c : cases) {
        const RemotableClass& k = cls(c.cls);
        // The index is signed and negative for an unknown element. It is checked before the cast,
        // which would turn a negative value into a huge position.
        int i = k.indexOf(c.element);
        ASSERT_GE(i, 0) << c.cls << "." << c.element;
        EXPECT_EQ(k.field(static_cast<std::size_t>(i)).flags, c.flags) << c.cls << "." << c.element;
    }
    // The booking family has no optional element: strings and objects nillable, the rest plain.
    int booking = 0;
    for (const auto& c : cargoArea().contracts()) {
        if (!isBookingFamily(c.cls->name())) continue;
        ++booking;
        for (const auto& f : c.cls->ownFields()) {
            bool nillable = f.type.kind == TypeKind::String || f.type.kind == TypeKind::Class ||
                            f.type.kind == TypeKind::Array;
            EXPECT_EQ(f.flags, nillable ? efNillable : 0) << c.cls->name() << "." << f.name;
        }
    }
    // Guards the loop against passing on nothing: if the prefix test stopped matching, no flag
    // would be compared and only this count would fail.
    EXPECT_EQ(booking, 10);
}

TEST(CargoArea, ContractObjectsSendOnlyWhatWasAssignedAndFreeTheirTree) {
    const ServiceArea& area = cargoArea();
    auto empresa = area.create("Empresa3");
    // Being stored depends on assignment, not on value: an optional element starts out unstored,
    // and setting it to false is enough to have it written.
    EXPECT_FALSE(empresa->IsStored("Ativo"));
    empresa->setBoolean("Ativo", false);
    EXPECT_TRUE(empresa->IsStored("Ativo"));
    // Lucro Real is not a member of the enumeration. The refused assignment must also leave the
    // element unstored, so a failed set does not send a half-made value.
    EXPECT_THROW(empresa->setEnum("RegimeTributario", "Lucro Real"), EConvertError);
    EXPECT_FALSE(empresa->IsStored("RegimeTributario"));

    // Children are attached while dados is still held here. The move into empresa then hands over
    // the whole subtree, and dados must not be used afterwards.
    auto dados = area.create("DadosBancarios2");
    dados->setObject("Banco", area.create("Banco2"));
    dados->setObject("PortadorConta", area.create("Pessoa2"));
    dados->setEnum("TipoContaBanco", "Poupança");
    empresa->setObject("DadosBancarios", std::move(dados));
    empresa->setObject("Certificado", area.create("Certificado"));
    // object() reaches the child inside its holder, so it can still be filled in after ownership
    // has passed on.
    empresa->object("Certificado")
        ->setDateTime("DataFim", std::make_unique<TXSDateTime>("2027-01-01T00:00:00"));
    // An object of another class is refused when it is assigned, not later when the message is
    // written.
    EXPECT_THROW(empresa->setObject("Endereco", area.create("Pessoa2")), ESOAPError);

    // Nothing is assigned here, yet each element counts as stored, because the booking contracts
    // have no optional elements.
    auto booking = area.create("BookingPortageFreight2");
    for (std::size_t i = 0; i < booking->remotableClass().fieldCount(); ++i)
        EXPECT_TRUE(booking->IsStored(i));

    auto grupo = area.create("GrupoPessoa");
    // The array is built for one declared type, and the setter compares that type with the
    // element's. The same array type is accepted by ModelosVeiculares and refused by
    // TiposOperacaoes.
    RemotableArray modelos(*area.arrayNamed("ArrayOfModeloVeicular"));
    for (int i = 0; i < 3; ++i) modelos.addObject(area.create("ModeloVeicular2"));
    grupo->setArray("ModelosVeiculares", std::move(modelos));
    EXPECT_THROW(grupo->setArray("TiposOperacaoes",
                                 RemotableArray(*area.arrayNamed("ArrayOfModeloVeicular"))),
                 ESOAPError);

    // A contract may hold an object of its own class. The inner one is reached through its holder
    // and given a child, which makes a tree three levels deep.
    auto fronteira = area.create("Fronteira2");
    fronteira->setObject("FronteiraOutroLado", area.create("Fronteira2"));
    fronteira->object("FronteiraOutroLado")->setObject("Localidade", area.create("Localidade2"));
    // Freed with their holders; the sanitizer build reports anything left behind.
}

// Each contract written back in its catalogue's line format, compared with the catalogue line by
// line: a renamed, retyped, re-marked or moved element shows as the class whose line differs.
std::string catalogueLine(const ServiceArea::Contract& c) {
    // Names stand between backquotes, and the catalogue test relies on this to cut the class name
    // out of a line.
    auto named = [](const std::string& name) { return "`" + name + "`"; };
    // Classes, enumerations and arrays carry type information and appear by quoted name. Plain
    // kinds have none and appear as the unquoted word for the kind.
    auto typeWord = [&](const FieldType& t) {
        return t.info ? named(t.info->name()) : std::string(typeKindName(t.kind));
    };
    // Cutting by length assumes that the namespace begins with the data contract prefix. What is
    // left is the tail that dc() takes.
    std::string line = named(c.cls->name()) + " (XML type \"" + c.xmlName + "\", namespace " +
                       named(c.nameSpace.substr(kDc.size())) + "; alias " + named(c.alias->name()) +
                       "):";
    // A single space precedes the first element and a semicolon the later ones, so no separator is
    // left hanging before the final full stop.
    const char* separator = " ";
    for (const auto& f : c.cls->ownFields()) {
        line += separator + named(f.name) + " " + typeWord(f.type);
        if (f.type.kind == TypeKind::Array) {
            // An array element without an item name prints a question mark, so the omission shows
            // up as a differing line.
            auto item = std::find_if(c.itemNames.begin(), c.itemNames.end(),
                                     [&](const auto& e) { return e.first == f.name; });
            line += " of " + typeWord(f.type.arrayType()->element()) + " item \"" +
                    (item == c.itemNames.end() ? std::string("?") : item->second) + "\"";
        }
        // The marks have a fixed order: an element with both flags ends in "opt nil", a booking
        // string in "nil" alone.
        if (f.optional()) line += " opt";
        if (f.nillable()) line += " nil";
        separator = "; ";
    }
    return line + ".";
}

TEST(CargoArea, EveryContractMatchesItsCatalogueLine) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/services/fixtures/cargo_contracts.txt");
    // Without this stop, an unreadable file would look like an empty catalogue.
    ASSERT_TRUE(in) << "cargo_contracts.txt";
    std::map<std::string, std::string> expected;
    // The key is the text between the first two backquotes. In a line starting with `Lote2`, the
    // second one is at index 6, so five characters are taken from index 1.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.emplace(line.substr(1, line.find('`', 1) - 1), line);
    // emplace keeps the first line of a repeated name, so a repeat standing in place of another
    // class leaves fewer than 234 keys.
    ASSERT_EQ(expected.size(), 234u);
    std::size_t compared = 0;
    for (const auto& c : cargoArea().contracts()) {
        // A contract the catalogue lacks is reported and the loop goes on, so one run lists all
        // the differences.
        auto it = expected.find(c.cls->name());
        if (it == expected.end()) {
            ADD_FAILURE() << "not in the catalogue: " << c.cls->name();
            continue;
        }
        EXPECT_EQ(catalogueLine(c), it->second);
        ++compared;
    }
    // Covers the other direction: a catalogue line whose class the area does not declare is never
    // compared, which leaves this count short.
    EXPECT_EQ(compared, expected.size());
}

}  // namespace
}  // namespace zv
