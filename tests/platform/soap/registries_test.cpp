/*
 * Exercises two SOAP registries: one finds a class or enumeration description by namespace and XML
 * name, the other keeps an interface's options, operations, parameters and action template. Both
 * tie an entry to the description object itself, so two objects with equal names get separate
 * entries. Operation details and action look-ups need the interface to be registered beforehand,
 * and a look-up by name gives the earliest entry still present. A test builds its own registry, so
 * entries don't carry over between tests.
 */
#include <gtest/gtest.h>

#include "platform/soap/invoke_registry.h"
#include "platform/soap/type_registry.h"

namespace zv {
namespace {

const std::string kNs = "http://example.test/2004/07/Carga";

// The key is the exact namespace plus the XML name, which is the fourth argument or, when that is
// empty, the third. Under kNs three classes therefore claim Pedido, and pedido5 wins because it
// came first.
TEST(TRemotableTypeRegistry, ALookUpAnswersWithTheFirstRegistration) {
    TRemotableTypeRegistry reg;
    auto pedido5 = std::make_shared<RemotableClass>("Pedido5");
    auto pedidoAlias = std::make_shared<RemotableClass>("Pedido", pedido5.get());
    auto otherArea = std::make_shared<RemotableClass>("Pedido9");
    auto elsewhere = std::make_shared<RemotableClass>("Pedido7");
    reg.RegisterXSClass(pedido5, kNs, "Pedido5", "Pedido");
    reg.RegisterXSClass(pedidoAlias, kNs, "Pedido", "");
    reg.RegisterXSClass(otherArea, kNs, "Pedido9", "Pedido");
    reg.RegisterXSClass(elsewhere, kNs + ".Outro", "Pedido7", "Pedido");

    EXPECT_EQ(reg.classOf(kNs, "Pedido"), pedido5);
    EXPECT_EQ(reg.classOf(kNs + ".Outro", "Pedido"), elsewhere);
    // The class-side name of a numbered class is not its XML type.
    EXPECT_EQ(reg.classOf(kNs, "Pedido5"), nullptr);
    EXPECT_EQ(reg.classOf(kNs, "pedido"), nullptr);
    // Losing a look-up doesn't remove an entry: all four stay, in registration order. Index 1 is
    // the alias, whose empty external name makes its XML name Pedido, and index 2 is otherArea,
    // still reachable by its object.
    ASSERT_EQ(reg.registrations().size(), 4u);
    EXPECT_EQ(reg.registrations()[1].xmlName(), "Pedido");
    EXPECT_EQ(reg.registrationOf(*otherArea), &reg.registrations()[2]);

    auto unidade = std::make_shared<EnumType>("UnidadeMedida2", std::vector<std::string>{"M3"});
    reg.RegisterXSInfo(unidade, kNs, "UnidadeMedida2", "UnidadeMedida");
    EXPECT_EQ(reg.infoOf(kNs, "UnidadeMedida"), unidade);
    // classOf reports classes alone: the name is taken in this namespace, but by an enumeration,
    // so the answer is null.
    EXPECT_EQ(reg.classOf(kNs, "UnidadeMedida"), nullptr);
    EXPECT_THROW(reg.RegisterXSInfo(pedido5, kNs, "Pedido5"), ESOAPError);
}

TEST(TRemotableTypeRegistry, AnItemNameRegisteredOnAClassServesItsElementClass) {
    TRemotableTypeRegistry reg;
    auto grupo = std::make_shared<RemotableClass>("GrupoPessoa2");
    auto alias = std::make_shared<RemotableClass>("GrupoPessoa", grupo.get());
    reg.RegisterExternalPropName(grupo, "ModelosVeiculares", "[ArrayItemName=\"ModeloVeicular\"]");
    // The text was registered on GrupoPessoa2; asked about the derived alias, the look-up goes on
    // to its parent.
    EXPECT_EQ(reg.externalPropName(*alias, "ModelosVeiculares"),
              "[ArrayItemName=\"ModeloVeicular\"]");
    // A property without an entry gives an empty string, not an exception.
    EXPECT_EQ(reg.externalPropName(*grupo, "TiposOperacaoes"), "");
}

// Builds a declaration whose operations carry nothing but their names. It isn't registered here;
// the caller passes it to RegisterInterface and has to keep using the same object, because later
// calls find the entry by it.
std::shared_ptr<InvokableInterface> declare(std::string name,
                                            std::initializer_list<const char*> operations) {
    auto intf = std::make_shared<InvokableInterface>(std::move(name));
    for (const char* op : operations) intf->addMethod(InvokableMethod{op, {}, std::nullopt});
    return intf;
}

TEST(TInvokableClassRegistry, InterfaceRegistrationBuildsOptionsAndActions) {
    TInvokableClassRegistry reg;
    auto intf = declare("ICargas", {"FecharCarga"});
    reg.RegisterInterface(intf, "http://tempuri.org/", "utf-8");
    reg.RegisterDefaultSOAPAction(*intf, "http://tempuri.org/ICargas/%operationName%");
    // Adds to the options already set instead of replacing them. The non-empty namespace gave
    // ioHasNamespace and the action template ioHasDefaultSOAPAction, so with ioDocument the set
    // compared below has exactly three members.
    reg.RegisterInvokeOptions(*intf, {ioDocument});
    reg.RegisterMethodInfo(*intf, "FecharCarga", "", "[ReturnName=\"FecharCargaResult\"]", 5);
    reg.RegisterParamInfo(*intf, "FecharCarga", "FecharCargaResult", "", "[Namespace=\"urn:ZUV\"]",
                          4);

    const InterfaceRegistration* e = reg.registrationOf(*intf);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->options, (TIntfInvokeOptions{ioDocument, ioHasNamespace, ioHasDefaultSOAPAction}));
    EXPECT_FALSE(e->options.has(ioLiteral));
    EXPECT_FALSE(e->options.has(ioSOAP12));
    EXPECT_EQ(e->wireName(), "ICargas");
    EXPECT_EQ(reg.GetActionURIOfInfo(*intf, "FecharCarga"),
              "http://tempuri.org/ICargas/FecharCarga");
    // A parameter entry is found by operation and parameter name together; the result is described
    // through the same call, under the name given in ReturnName.
    ASSERT_NE(e->param("FecharCarga", "FecharCargaResult"), nullptr);
    EXPECT_EQ(e->param("FecharCarga", "FecharCargaResult")->flags, 4);
    EXPECT_EQ(e->method("FecharCarga")->info, "[ReturnName=\"FecharCargaResult\"]");

    // A second registration of the same declaration changes nothing.
    reg.RegisterInterface(intf, "urn:other", "ISO-8859-1", "doc", "Other");
    ASSERT_EQ(reg.interfaces().size(), 1u);
    EXPECT_EQ(reg.interfaces()[0].nameSpace, "http://tempuri.org/");
    EXPECT_EQ(reg.interfaces()[0].encoding, "utf-8");
}

// A repeated registration reaches the entry of the first, whatever the case of its names: an
// operation's entry takes the new values, a parameter's adds the new flags to its own.
TEST(TInvokableClassRegistry, RepeatedRegistrationsCombineInOneEntryFoundWithoutCase) {
    TInvokableClassRegistry reg;
    auto intf = declare("IFrete", {"AverbarCarga"});
    reg.RegisterInterface(intf, "urn:frete", "utf-8");
    reg.RegisterMethodInfo(*intf, "AverbarCarga", "", "[ReturnName=\"AverbarCargaResult\"]", 5);
    // The other spelling lands in the existing entry: flags go from 5 to 1 and the external name
    // from empty to Averbar, while the entry keeps the first spelling as its name.
    reg.RegisterMethodInfo(*intf, "averbarcarga", "Averbar", "[ReturnName=\"R\"]", 1);
    reg.RegisterParamInfo(*intf, "AverbarCarga", "forma", "", "[Namespace=\"urn:a\"]", 4);
    // Unlike the operation's flags, these accumulate: 4 from the first call and 1 from this one
    // give 5. The external name and info text are replaced, and the name stays forma.
    reg.RegisterParamInfo(*intf, "AVERBARCARGA", "Forma", "f", "[Namespace=\"urn:b\"]", 1);
    reg.RegisterParamInfo(*intf, "AverbarCarga", "outro", "", "", 0);

    const InterfaceRegistration& e = *reg.registrationOf(*intf);
    ASSERT_EQ(e.methods.size(), 1u);
    EXPECT_EQ(e.methods[0].name, "AverbarCarga");
    EXPECT_EQ(e.methods[0].externalName, "Averbar");
    EXPECT_EQ(e.methods[0].info, "[ReturnName=\"R\"]");
    EXPECT_EQ(e.methods[0].flags, 1);
    ASSERT_EQ(e.params.size(), 2u);
    const ParamRegistration* forma = e.param("averbarCarga", "FORMA");
    ASSERT_EQ(forma, &e.params[0]);
    EXPECT_EQ(forma->paramName, "forma");
    EXPECT_EQ(forma->externalName, "f");
    EXPECT_EQ(forma->info, "[Namespace=\"urn:b\"]");
    EXPECT_EQ(forma->flags, 5);
    EXPECT_EQ(e.method("AVERBARCARGA"), &e.methods[0]);
    EXPECT_EQ(e.param("AverbarCarga", "nenhum"), nullptr);
}

TEST(TInvokableClassRegistry, OnlyADeclaredOperationHasAnAction) {
    TInvokableClassRegistry reg;
    auto intf = declare("ICargas", {"FecharCarga"});
    reg.RegisterInterface(intf, "http://tempuri.org/", "utf-8");
    reg.RegisterDefaultSOAPAction(*intf, "http://tempuri.org/ICargas/%operationName%");
    // The template alone doesn't produce an action: the operation has to be in the declaration. An
    // unknown one gives an empty string, where an unregistered interface throws.
    EXPECT_EQ(reg.GetActionURIOfInfo(*intf, "Inexistente"), "");
    // The action carries the operation's own name, not the case it was asked in.
    EXPECT_EQ(reg.GetActionURIOfInfo(*intf, "fecharcarga"),
              "http://tempuri.org/ICargas/FecharCarga");
    // Look-ups ignore case, so two operations differing only in case couldn't be told apart; the
    // declaration refuses the second.
    EXPECT_THROW(intf->addMethod(InvokableMethod{"FECHARCARGA", {}, std::nullopt}), ESOAPError);
}

TEST(TInvokableClassRegistry, TwoDeclarationsOfOneInterfaceAreRegisteredApart) {
    TInvokableClassRegistry reg;
    // Same name and same GUID, but two objects. Registration goes by object, so the second call
    // isn't a repeated one and adds its own entry.
    auto first =
        std::make_shared<InvokableInterface>("ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
    auto second =
        std::make_shared<InvokableInterface>("ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}");
    reg.RegisterInterface(first, "urn:a", "utf-8");
    reg.RegisterInterface(second, "urn:b", "utf-8");
    ASSERT_EQ(reg.interfaces().size(), 2u);
    // The name fits both entries and the first registered answers; the second is reached through
    // its own declaration.
    EXPECT_EQ(reg.findInterface("ISMP"), reg.registrationOf(*first));
    EXPECT_EQ(reg.registrationOf(*second)->nameSpace, "urn:b");
}

TEST(TInvokableClassRegistry, OnlyTheFirstPlaceholderIsReplacedAndUnknownInterfacesFail) {
    TInvokableClassRegistry reg;
    auto intf = declare("IX", {"Op"});
    auto stranger = std::make_shared<InvokableInterface>("IY");
    reg.RegisterInterface(intf, "", "utf-8");
    EXPECT_FALSE(reg.registrationOf(*intf)->options.has(ioHasNamespace));
    reg.RegisterDefaultSOAPAction(*intf, "urn:%operationName%/%operationName%");
    // Replacement stops after one occurrence, so the second placeholder stays in the action as
    // plain text.
    EXPECT_EQ(reg.GetActionURIOfInfo(*intf, "Op"), "urn:Op/%operationName%");
    EXPECT_THROW(reg.RegisterMethodInfo(*stranger, "Op", "", "", 0), ESOAPError);
    EXPECT_THROW(reg.GetActionURIOfInfo(*stranger, "Op"), ESOAPError);
}

// An unloading library takes back its own descriptions and nothing else; the same names may then
// be registered again by its next load.
TEST(TRemotableTypeRegistry, UnregisteringADescriptionDropsAllItsEntriesOnly) {
    TRemotableTypeRegistry reg;
    auto pedido = std::make_shared<RemotableClass>("Pedido5");
    // Shares the class name with pedido, so the test shows that removal goes by object: going by
    // name would take this one too.
    auto outro = std::make_shared<RemotableClass>("Pedido5");
    auto unidade = std::make_shared<EnumType>("UnidadeMedida", std::vector<std::string>{"M3"});
    reg.RegisterXSClass(pedido, kNs, "Pedido5", "Pedido");
    reg.RegisterXSClass(outro, kNs + ".Outro", "Pedido5", "Pedido");
    reg.RegisterXSClass(pedido, kNs + ".Alias", "Pedido5", "");
    reg.RegisterXSInfo(unidade, kNs, "UnidadeMedida");
    reg.RegisterExternalPropName(pedido, "Itens", "[ArrayItemName=\"Item\"]");
    reg.RegisterExternalPropName(outro, "Itens", "[ArrayItemName=\"Linha\"]");

    // Three entries: the types in kNs and in the Alias namespace, plus the property name Itens.
    EXPECT_EQ(reg.UnregisterXSType(*pedido), 3u);
    EXPECT_EQ(reg.classOf(kNs, "Pedido"), nullptr);
    EXPECT_EQ(reg.registrationOf(*pedido), nullptr);
    EXPECT_EQ(reg.externalPropName(*pedido, "Itens"), "");
    EXPECT_EQ(reg.classOf(kNs + ".Outro", "Pedido"), outro);
    EXPECT_EQ(reg.externalPropName(*outro, "Itens"), "[ArrayItemName=\"Linha\"]");
    EXPECT_EQ(reg.infoOf(kNs, "UnidadeMedida"), unidade);
    EXPECT_EQ(reg.UnregisterXSType(*pedido), 0u);
    // Many at once, as the library unloads: the same entries go, the others stay.
    EXPECT_EQ(reg.UnregisterXSTypes({outro, unidade, pedido}), 3u);
    EXPECT_EQ(reg.classOf(kNs + ".Outro", "Pedido"), nullptr);
    EXPECT_EQ(reg.infoOf(kNs, "UnidadeMedida"), nullptr);
    EXPECT_EQ(reg.externalPropName(*outro, "Itens"), "");

    auto novo = std::make_shared<RemotableClass>("Pedido5");
    reg.RegisterXSClass(novo, kNs, "Pedido5", "Pedido");
    // A leftover entry for the old description would win here, being the earlier one.
    EXPECT_EQ(reg.classOf(kNs, "Pedido"), novo);
}

TEST(TInvokableClassRegistry, UnregisteringADeclarationLetsTheNextOneAnswerByName) {
    TInvokableClassRegistry reg;
    auto first = declare("ICargas", {"Op"});
    auto other = std::make_shared<InvokableInterface>("IFrete");
    reg.RegisterInterface(first, "urn:a", "utf-8");
    reg.RegisterInterface(other, "urn:b", "utf-8");
    reg.RegisterDefaultSOAPAction(*first, "urn:a/%operationName%");

    EXPECT_TRUE(reg.UnregisterInterface(*first));
    EXPECT_FALSE(reg.UnregisterInterface(*first));
    EXPECT_EQ(reg.findInterface("ICargas"), nullptr);
    // The declaration object still exists, but without its entry it counts as unregistered.
    EXPECT_THROW(reg.GetActionURIOfInfo(*first, "Op"), ESOAPError);
    ASSERT_EQ(reg.interfaces().size(), 1u);
    EXPECT_EQ(reg.findInterface("IFrete"), reg.registrationOf(*other));

    auto again = std::make_shared<InvokableInterface>("ICargas");
    reg.RegisterInterface(again, "urn:a", "utf-8");
    EXPECT_EQ(reg.findInterface("ICargas"), reg.registrationOf(*again));
    // The action template belonged to the removed entry, so a new registration under the same name
    // starts without one.
    EXPECT_EQ(reg.findInterface("ICargas")->defaultSOAPAction, "");
}

}  // namespace
}  // namespace zv
