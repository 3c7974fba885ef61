/*
 * Feeds small contract texts to ServiceArea::parse and checks what comes out: the parsed area, the
 * registry entries that registerWith derives from it, and the objects it can create. Malformed
 * texts must be refused with a message that locates the mistake. The last group also writes a
 * settings file and points an environment variable at it before parsing, because host names in
 * namespaces are filled in from there during the parse.
 */
#include "services/contract_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/test_folder.h"

namespace zv {
namespace {

using ::testing::HasSubstr;

// Shared by the first two tests. The interface stands first and uses types declared further down,
// so references forward must resolve. A parameter without "reg", such as quantidade, belongs to
// the operation but is not registered, and an element without "opt" is required.
const char* kArea = R"(# a small area
interface IPedidos service utf-8
  action service IPedidos/%operationName%
  options ioDocument
  op Enviar returns RetornoOfboolean2 flags 5
    param pedido Pedido5 reg 4
    param itens ArrayOfItem item Item reg 4
    param tipo Tipo reg 0
    param quantidade Integer
    result reg 4
  op Listar returns RetornoOfboolean2 flags 5
    result reg 4

enum Tipo dc:Loja.Enumeradores = Normal Poupança
enum Unidade2 "Unidade" dc:Loja.Enumeradores = KG
array ArrayOfItem dc:Loja of Item2 item Item
array ArrayOfstring ms:Arrays of string item string

class Item2 "Item" dc:Loja alias Item
  Nome string opt nil

class Pedido5 "Pedido" dc:Loja alias Pedido2
  Itens ArrayOfItem of Item2 item Item opt nil
  Nomes ArrayOfstring of string item string opt nil
  Tipo Tipo opt
  Numero Integer

class RetornoOfboolean2 "RetornoOfboolean" dc:ZUV.WebService alias RetornoOfboolean
  Objeto Boolean opt
)";

const std::string kDc(kDataContractNamespace);

TEST(ServiceArea, RegistersInFileOrderWithTheTextsDerivedFromTheTypes) {
    auto area = ServiceArea::parse(kArea, "loja.contracts");
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    area->registerWith(inv, types);

    // The count is asserted before the first entry is taken, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(inv.interfaces().size(), 1u);
    const InterfaceRegistration& i = inv.interfaces()[0];
    EXPECT_EQ(i.nameSpace, kDefaultServiceNamespace);
    // The word "service" puts the default service namespace in front of the action. The operation
    // placeholder stays unexpanded in the registration.
    EXPECT_EQ(i.defaultSOAPAction,
              std::string(kDefaultServiceNamespace) + "IPedidos/%operationName%");
    EXPECT_TRUE(i.options.has(ioDocument));
    ASSERT_EQ(i.methods.size(), 2u);
    EXPECT_EQ(i.methods[0].info, "[ReturnName=\"EnviarResult\"]");
    EXPECT_EQ(i.methods[0].flags, 5);

    std::vector<std::string> params;
    // Each entry is flattened to one string so that order, info text and flags are compared
    // together. Four parameters and two results, less the unregistered quantidade, make the five
    // expected.
    for (const auto& p : i.params)
        params.push_back(p.methodName + "." + p.paramName + " " + p.info + " " +
                         std::to_string(p.flags));
    EXPECT_THAT(params,
                ::testing::ElementsAre(
                    "Enviar.pedido [Namespace=\"" + kDc + "Loja\"] 4",
                    "Enviar.itens [Namespace=\"" + kDc + "Loja\", ArrayItemName=\"Item\"] 4",
                    "Enviar.tipo [Namespace=\"" + kDc + "Loja.Enumeradores\"] 0",
                    "Enviar.EnviarResult [Namespace=\"" + kDc + "ZUV.WebService\"] 4",
                    "Listar.ListarResult [Namespace=\"" + kDc + "ZUV.WebService\"] 4"));

    std::vector<std::string> regs;
    // An external name is appended only where there is one. Item equals its XML name and stands
    // bare, while the alias Pedido2 differs from Pedido and needs the addition.
    for (const auto& r : types.registrations())
        regs.push_back(r.name + (r.externalName.empty() ? "" : "=" + r.externalName));
    EXPECT_THAT(regs,
                ::testing::ElementsAre("Tipo", "Unidade2=Unidade", "ArrayOfItem", "ArrayOfstring",
                                       "Item2=Item", "Item", "Pedido5=Pedido", "Pedido2=Pedido",
                                       "RetornoOfboolean2=RetornoOfboolean", "RetornoOfboolean"));
    // Index 3 is ArrayOfstring. Its "ms:Arrays" must expand to the serialization namespace and not
    // to a data contract one.
    EXPECT_EQ(types.registrations()[3].nameSpace, kSerializationArraysNamespace);
    // The two array elements of Pedido5 each yield an entry, in declaration order. The enumeration
    // and the number beside them yield none.
    ASSERT_EQ(types.externalPropNames().size(), 2u);
    EXPECT_EQ(types.externalPropNames()[1].internalName, "Nomes");
    EXPECT_EQ(types.externalPropNames()[1].externalName, "[ArrayItemName=\"string\"]");
    // Pedido5 and Pedido2 share this XML name and namespace, and the lookup must settle on the
    // contract class.
    EXPECT_EQ(types.classOf(kDc + "Loja", "Pedido"), area->classNamed("Pedido5"));
}

TEST(ServiceArea, BuildsWorkingContractsAndScopesNames) {
    auto area = ServiceArea::parse(kArea, "loja.contracts");
    // Creating by alias name gives an object of the alias class, whose four elements all come from
    // its parent Pedido5.
    auto pedido = area->create("Pedido2");
    EXPECT_EQ(pedido->remotableClass().parent(), area->classNamed("Pedido5").get());
    EXPECT_EQ(pedido->remotableClass().fieldCount(), 4u);
    // Numero has no "opt" mark and counts as stored before anything is assigned. Tipo is optional
    // and does not.
    EXPECT_TRUE(pedido->IsStored("Numero"));
    EXPECT_FALSE(pedido->IsStored("Tipo"));
    pedido->setEnum("Tipo", "Poupança");
    RemotableArray itens(*area->arrayNamed("ArrayOfItem"));
    // The array is declared over Item2, yet it takes an object of the alias Item, because the
    // alias derives from the contract class.
    itens.addObject(area->create("Item"));
    pedido->setArray("Itens", std::move(itens));
    EXPECT_EQ(area->nameSpaceOf(*area->enumNamed("Tipo")), kDc + "Loja.Enumeradores");
    // Tipo exists as an enumeration, but a class lookup must not find it. An unknown name gives
    // null here, while create() throws.
    EXPECT_EQ(area->classNamed("Tipo"), nullptr);
    EXPECT_THROW(area->create("Inexistente"), ESOAPError);

    const InvokableMethod* enviar = area->interfaceNamed("IPedidos")->method("Enviar");
    ASSERT_NE(enviar, nullptr);
    // All four parameters are present here, including quantidade at index 3, which the registry
    // leaves out. A call can therefore still describe a parameter that has no entry.
    ASSERT_EQ(enviar->params.size(), 4u);
    EXPECT_EQ(enviar->params[3].type.kind, TypeKind::Integer);
    ASSERT_TRUE(enviar->result.has_value());
    EXPECT_EQ(enviar->result->classType(), area->classNamed("RetornoOfboolean2").get());
}

// A file that states its own registration order, with an element class apart from its
// contract class, a derived contract and an upload body.
const char* kOrdered = R"(interface IArquivos service utf-8
  action service IArquivos/%operationName%
  options ioDocument
  op Enviar returns Base2 flags 5
    param arquivo StreamBody reg 0
    result reg 4

array StreamBody ms:Message of Byte
array ArrayOfstring ms:Arrays of string item string
class Base2 "Base" dc:Loja alias Base
  Codigo Integer opt
  Nome string opt nil
class Filho2 "Filho" dc:Loja alias Filho extends Base2
  Apelidos ArrayOfstring of string item string opt nil
  Idade Integer

register primeiro
  Base2 ArrayOfstring
  Filho2
register segundo
  StreamBody Filho Base
)";

TEST(ServiceArea, RegistersInTheOrderTheFileStates) {
    auto area = ServiceArea::parse(kOrdered, "arquivos.contracts");
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    area->registerWith(inv, types);

    std::vector<std::string> regs;
    for (const auto& r : types.registrations())
        regs.push_back(r.name + (r.externalName.empty() ? "" : "=" + r.externalName));
    // The stated order replaces file order and may part a class from its alias: Base2 opens the
    // first step and Base closes the second. Each alias still comes after its class.
    EXPECT_THAT(regs, ::testing::ElementsAre("Base2=Base", "ArrayOfstring", "Filho2=Filho",
                                             "StreamBody", "Filho", "Base"));
    // The alias Filho inherits Apelidos, but the item name is entered once only, for the class
    // that declares it.
    ASSERT_EQ(types.externalPropNames().size(), 1u);
    EXPECT_EQ(types.externalPropNames()[0].internalName, "Apelidos");
    ASSERT_EQ(area->registrationSteps().size(), 2u);
    EXPECT_EQ(area->registrationSteps()[1].label, "segundo");
    EXPECT_THAT(area->registrationSteps()[1].names,
                ::testing::ElementsAre("StreamBody", "Filho", "Base"));
    // The upload body names its namespace and no item.
    ASSERT_EQ(inv.interfaces().size(), 1u);
    EXPECT_EQ(inv.interfaces()[0].param("Enviar", "arquivo")->info,
              "[Namespace=\"" + std::string(kSerializationMessageNamespace) + "\"]");

    // The base's elements come first; the own ones follow in declaration order.
    auto filho = area->create("Filho");
    const RemotableClass& cls = *area->classNamed("Filho2");
    // Two elements from Base2 and two declared by Filho2 itself.
    ASSERT_EQ(cls.fieldCount(), 4u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < cls.fieldCount(); ++i) names.push_back(cls.field(i).name);
    EXPECT_THAT(names, ::testing::ElementsAre("Codigo", "Nome", "Apelidos", "Idade"));
    // Sets an inherited element on an object of the alias class, two levels below the Base2 that
    // declares it. Codigo, equally inherited but optional, stays unstored.
    filho->setString("Nome", "Ana");
    EXPECT_TRUE(filho->IsStored("Nome"));
    EXPECT_FALSE(filho->IsStored("Codigo"));
    EXPECT_TRUE(filho->IsStored("Idade"));  // required: always written
}

// Covers the forms the other texts leave out: a class without an alias, a text type, parameters
// passed back to the caller, and a result with a name of its own. Registro and ArrayOfRegistro
// refer to each other, so neither order of declaration could avoid a forward reference.
TEST(ServiceArea, ReadsSingleClassesTextTypesAndReadBackParameters) {
    auto area = ServiceArea::parse(R"(interface IServidor urn:Servidor none
  action none
  op Consultar returns Resultado flags 9 return return
    param filtro Registro reg 8 bare
    param dados Variant inout
    param total Integer out
    result reg 8 item campos bare
text Resultado service
class Registro "Registro" urn:Servidor
  codigo Integer
  documento XMLDocument ref
  itens ArrayOfRegistro opt
array ArrayOfRegistro urn:Servidor of Registro
)",
                                   "servidor.contracts");
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    area->registerWith(inv, types);
    const InterfaceRegistration& i = inv.interfaces().at(0);
    // The word "none" for the encoding becomes an empty text.
    EXPECT_EQ(i.encoding, "");
    // "action none" still sets the option that says a default action exists. That action is simply
    // empty.
    EXPECT_TRUE(i.options.has(ioHasDefaultSOAPAction));
    EXPECT_EQ(i.defaultSOAPAction, "");
    EXPECT_EQ(i.methods.at(0).info, "[ReturnName=\"return\"]");
    // "bare" keeps the namespace out of the info text. Nothing remains for filtro, while the
    // result still shows the item name it was given.
    EXPECT_EQ(i.param("Consultar", "filtro")->info, "");
    // The result is looked up as "return", the name given in the text, instead of the usual
    // operation name followed by Result.
    EXPECT_EQ(i.param("Consultar", "return")->info, "[ArrayItemName=\"campos\"]");
    const InvokableMethod& m = *area->interfaceNamed("IServidor")->method("Consultar");
    EXPECT_EQ(m.params[1].mode, ParamMode::InOut);
    EXPECT_EQ(m.params[2].mode, ParamMode::Out);

    std::vector<std::string> regs;
    for (const auto& r : types.registrations()) regs.push_back(r.name);
    // Registro declares no alias and so has a single entry, which gives three entries for three
    // declarations.
    EXPECT_THAT(regs, ::testing::ElementsAre("Resultado", "Registro", "ArrayOfRegistro"));
    // The element itens has an array type but states no item, so no item name is entered for it.
    EXPECT_TRUE(types.externalPropNames().empty());
    auto registro = area->create("Registro");
    EXPECT_TRUE(registro->IsStored("codigo"));
    EXPECT_FALSE(registro->IsStored("itens"));
}

TEST(ServiceArea, AMalformedFileIsRefusedNamingFileLineAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"class A2 \"A\" dc:X alias A\n  B Nada opt\n",
         "linha 2, campo tipo: tipo desconhecido \"Nada\""},
        {"class A2 \"A\" dc:X alias A\n  B string talvez\n", "linha 2, campo marcas"},
        {"class A2 \"A\" dc:X alias A\n  B string opt\n  B Integer opt\n", "linha 3, campo nome"},
        {"enum E dc:X = a b\nenum E dc:X = c\n", "linha 2, campo nome: \"E\" já declarado"},
        {"enum E dc:X = a a\n", "linha 1, campo membros"},
        {"enum E zz:X = a\n", "linha 1, campo namespace"},
        {"enum E dc:X = a\n  b\n", "linha 2, campo declaração"},
        {"array ArrayOfA dc:X of A2 item A\nclass A2 \"A\" dc:X alias A\nclass B2 \"B\" dc:X alias "
         "B\n"
         "  L ArrayOfA of B2 item A opt\n",
         "linha 4, campo tipo do item"},
        {"class A2 \"A\" dc:X alias A\nclass B2 \"B\" dc:X alias B\n  C A opt\n",
         "linha 3, campo tipo: o elemento usa o alias A"},
        {"array ArrayOfstring ms:Arrays of string item string\ninterface I service utf-8\n"
         "  op X\n    param p ArrayOfstring reg 4\n",
         "linha 4, campo item"},
        {"interface I service utf-8\n  param p string reg 4\n", "linha 2, campo param"},
        {"interface I service utf-8\n  op X flags cinco\n", "linha 2, campo flags"},
        {"registro X\n", "linha 1, campo declaração"},
        {"enum E dc:X = a\nenum F dc:X = b\nregister um\n  E F\n  E\n",
         "linha 5, campo registro: \"E\" registrado duas vezes (a primeira na linha 4)"},
        {"enum E dc:X = a\nenum F dc:X = b\nregister um\n  E\n",
         "campo registro: \"F\" não está na ordem de registro"},
        {"class A2 \"A\" dc:X alias A\nregister um\n  A A2\n",
         "linha 3, campo registro: a classe A vem antes de A2"},
        {"enum E dc:X = a\nregister um\n  E Nada\n", "linha 3, campo registro: tipo desconhecido"},
        {"class A2 \"A\" dc:X alias A\nclass B2 \"B\" dc:X alias B extends A\n",
         "linha 2, campo extends"},
        {"interface I service utf-8\n  op X returns string\n    result reg 4 depois\n",
         "linha 3, campo depois"},
        {"interface I service utf-8\n  op X\n    result reg 4\n",
         "linha 3, campo result: a operação X não tem resultado"},
        {"interface I service utf-8\n  credentials-in-url sim\n", "linha 2, campo fim"},
    };
    for (const auto& c : cases) {
        // A text that parses is recorded as a failure without ending the loop, so the remaining
        // cases still run. An exception of another type is not caught here and fails the test.
        try {
            ServiceArea::parse(c.text, "teste.contracts");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EContractFileError& e) {
            // The file name is the one passed to parse(), so a message can be traced to its source
            // even when the text did not come from disk.
            EXPECT_THAT(e.Message(), HasSubstr("teste.contracts, "));
            EXPECT_THAT(e.Message(), HasSubstr(c.expected)) << c.text;
        }
    }
}

// The namespace hosts come from the [soap] section of the settings file: the published WCF and
// Microsoft hosts by default, a provider's host only from the file.
class SoapHostSettings : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so the variable does not stay set for later tests in the
    // same process.
    void TearDown() override {
        unsetenv("ZORVAFIN_CONFIG");
        std::filesystem::remove(path_);
    }
    // Must run before area(), which reads the settings as they stand at that moment. The temporary
    // stream closes at the end of its statement, so the file is complete before the variable
    // points to it. The last argument of setenv allows overwriting, which a second call within one
    // test needs.
    void settings(const std::string& soapSection) {
        path_ = zv::test::uniqueTempPath("zv_soap_hosts").string() + ".ini";
        std::ofstream(path_) << "[database]\nserver_name=x\n[soap]\n" << soapSection;
        setenv("ZORVAFIN_CONFIG", path_.c_str(), 1);
    }
    // One text that draws on the different sources of a host: a provider's placeholder, used
    // several times, and the short forms "dc:", "ms:" and "service", which stand for the published
    // hosts.
    static std::shared_ptr<const ServiceArea> area() {
        return ServiceArea::parse(
            R"(interface IMonitor http://{sivirafull_host}/sivirafull/Service.asmx utf-8
  action http://{sivirafull_host}/sivirafull/Service.asmx /%operationName%
  op Autenticar returns Retorno
class Retorno "Retorno" http://{sivirafull_host}/sivirafull/Service.asmx
  Codigo Integer
enum Tipo dc:Loja = A
array ArrayOfstring ms:Arrays of string item string
interface IWcf service utf-8
)",
            "monitor.contracts");
    }
    std::string path_;
};

TEST_F(SoapHostSettings, AProviderHostComesOnlyFromTheSettings) {
    settings("");
    auto unset = area();
    // The placeholder occurs several times in the text, but the missing setting is listed once.
    EXPECT_THAT(unset->missingSettings(), ::testing::ElementsAre("sivirafull_host"));
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    // One missing host holds back the whole area: even IWcf and Tipo, which do not use it, are not
    // registered.
    unset->registerWith(inv, types);
    EXPECT_TRUE(inv.interfaces().empty());
    EXPECT_TRUE(types.registrations().empty());

    // The key is accepted in capitals and with spaces around the equals sign, and the host may
    // carry a port.
    settings("SIVIRAFULL_HOST = monitor.example:8443\n");
    auto set = area();
    EXPECT_TRUE(set->missingSettings().empty());
    // The registries from the first half are used again. They are still empty, so what is found
    // below comes from this area alone.
    set->registerWith(inv, types);
    const InterfaceRegistration& monitor = *inv.findInterface("IMonitor");
    EXPECT_EQ(monitor.nameSpace, "http://monitor.example:8443/sivirafull/Service.asmx");
    // The action is written in two parts, an address and a tail. They are joined without the space
    // between them, and the placeholder gives way to the operation name.
    EXPECT_EQ(inv.GetActionURIOfInfo(*monitor.intf, "Autenticar"),
              "http://monitor.example:8443/sivirafull/Service.asmx/Autenticar");
    EXPECT_NE(types.classOf("http://monitor.example:8443/sivirafull/Service.asmx", "Retorno"),
              nullptr);
    // The published hosts stand where the file names none.
    EXPECT_EQ(inv.findInterface("IWcf")->nameSpace, kDefaultServiceNamespace);
    EXPECT_EQ(set->nameSpaceOf(*set->enumNamed("Tipo")), kDc + "Loja");
    EXPECT_EQ(set->nameSpaceOf(*set->arrayNamed("ArrayOfstring")), kSerializationArraysNamespace);
}

TEST_F(SoapHostSettings, PublishedHostsMayBeSetAndABadHostIsRefused) {
    settings(
        "sivirafull_host=monitor.example\nservice_namespace_host=servicos.example\n"
        "datacontract_host=contratos.example\nmicrosoft_schemas_host=ms.example\n");
    auto a = area();
    // Only the host changes: the path after it, here /2004/07/, is kept and followed by the tail
    // from the text.
    EXPECT_EQ(a->nameSpaceOf(*a->enumNamed("Tipo")), "http://contratos.example/2004/07/Loja");
    EXPECT_EQ(a->nameSpaceOf(*a->arrayNamed("ArrayOfstring")),
              "http://ms.example/2003/10/Serialization/Arrays");
    // IWcf is the last interface in the text, and its namespace is the bare host with a closing
    // slash.
    EXPECT_EQ(a->interfaceDecls().back().nameSpace, "http://servicos.example/");

    // In turn: a path and query after the host, a space, a colon without a port, a port with a
    // letter in it, and a leading dot. The final empty text is a separate case.
    for (const char* bad : {"evil.example/x?", "a b", "host:", "host:80a", ".start", ""}) {
        settings(std::string("sivirafull_host=") + bad + "\n");
        // An empty value counts as not set, so parsing succeeds and the host is listed as missing.
        if (*bad == 0) {
            EXPECT_FALSE(area()->missingSettings().empty());
            continue;
        }
        // The message must name the section and the key, so that whoever edits the settings file
        // can find the entry.
        try {
            area();
            ADD_FAILURE() << "accepted host " << bad;
        } catch (const Exception& e) {
            EXPECT_THAT(e.Message(), HasSubstr("[soap] sivirafull_host")) << bad;
        }
    }
    // A placeholder that is not one of the known host settings is an error in the contract text
    // itself, and is refused instead of being reported as a missing setting.
    EXPECT_THROW(ServiceArea::parse("interface I http://{senha}/x utf-8\n", "t.contracts"),
                 EContractFileError);
}

}  // namespace
}  // namespace zv
