/*
 * Checks how components are turned into the "object ... end" text and back, with one sample
 * component as the subject. A description built once maps property names to the sample's members,
 * and the writer and the reader are exercised against it. The suite set-up registers that
 * description before the first test, since a class named in a text has to be registered to be
 * read. The tests share only that registration: each builds its own objects and compares exact
 * text, values read back or the error raised.
 */
#include "platform/ui/streaming.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/class_registry.h"
#include "tests/support/read_errors.h"

namespace zv {
namespace {

// Not a component: it is published as a nested object, so its members appear in the text under a
// dotted path such as "Detalhe.Numero".
struct TDetalhe {
    std::string Texto;
    int Numero = 0;
};

// The ordinals 0 to 2 must stay in step with the list of names given to enumeration() in
// amostraClass(); reordering one alone would pair values with the wrong names.
enum TCor { corAzul, corVerde, corVermelho };

// Has a member for each kind of property the tests publish. Some constructor values are
// deliberately not zero or empty (Contador 7, Cor corVerde, Rotulo "padrão"), so a test can tell
// "same as a new object" from "zero".
class TAmostra : public TComponent {
  public:
    explicit TAmostra(TComponent* owner = nullptr) : TComponent(owner), Rotulo("padrão") {}
    std::string ClassName() const override { return "TAmostra"; }

    std::string Rotulo;
    std::string Sigla;  // at most 3 characters
    int Contador = 7;
    double Fator = 0;
    Currency Valor;
    TDateTime Quando;
    bool Ativo = false;
    TCor Cor = corVerde;
    TDetalhe Detalhe;
    TStringList Linhas;
    std::string Segredo;
    // Published through a getter alone, which makes it read-only: it can be got, but setting it or
    // reading it from a text is an error.
    std::string Derivado() const { return "D" + Rotulo; }
};

// Registered under a name but not streamable.
class TOutraClasse : public TRegisteredObject {};

// A component whose class has no description.
class TSemDescricao : public TComponent {
  public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TSemDescricao"; }
};

const TPublishedClass<TDetalhe>& detalheClass() {
    static const auto cls = [] {
        auto c = std::make_unique<TPublishedClass<TDetalhe>>("TDetalhe");
        c->string("Texto", &TDetalhe::Texto).integer("Numero", &TDetalhe::Numero);
        return c;
    }();
    return *cls;
}

// Built on the first call and kept for the rest of the program, so each call returns the same
// address. The registration test depends on that, as it compares the registered pointer with this
// one.
const TPublishedClass<TAmostra>& amostraClass() {
    static const auto cls = [] {
        auto c = std::make_unique<TPublishedClass<TAmostra>>("TAmostra");
        // The order of this chain is the order of PropertyNames() and of the lines written, so
        // moving an entry changes the expected texts below. The closing notStored() applies to the
        // property just before it, Segredo.
        c->string("Rotulo", &TAmostra::Rotulo)
            .shortText(
                "Sigla", 3, [](const TAmostra& a) { return a.Sigla; },
                [](TAmostra& a, const std::string& v) { a.Sigla = v.substr(0, 3); })
            .integer("Contador", &TAmostra::Contador)
            .floating("Fator", &TAmostra::Fator)
            .currency("Valor", &TAmostra::Valor)
            .dateTime("Quando", &TAmostra::Quando)
            .boolean("Ativo", &TAmostra::Ativo)
            .enumeration("Cor", &TAmostra::Cor, {"corAzul", "corVerde", "corVermelho"})
            .object("Detalhe", &TAmostra::Detalhe, detalheClass())
            .stringList(
                "Linhas", [](const TAmostra& a) -> const TStringList& { return a.Linhas; },
                [](TAmostra& a, const TStringList& l) { a.Linhas.Assign(l); })
            .string("Derivado", [](const TAmostra& a) { return a.Derivado(); })
            .string("Segredo", &TAmostra::Segredo)
            .notStored();
        return c;
    }();
    return *cls;
}

class StreamingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterComponentClass(amostraClass());
        // The registry outlives the suite, so the check keeps a repeated set-up from registering
        // the name a second time.
        if (!GetClass("TOutraClasse"))
            RegisterClass(TRegisteredClass::of<TOutraClasse>("TOutraClasse"));
    }
};

// Ends each line with CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n".
std::string lines(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) s += std::string(l) + "\r\n";
    return s;
}

TEST_F(StreamingTest, WritesTheObjectTextForm) {
    TAmostra a;
    a.SetName("Amostra1");
    a.Rotulo = "Caixa d'água";
    a.Sigla = "SP";
    a.Contador = 42;
    a.Fator = 2.5;
    // Written as a whole number of ten-thousandths with a "c" suffix: 1234.56 * 10000 = 12345600.
    a.Valor = Currency::parse("1234.56");
    // Written as days since 30/12/1899 with the time as a fraction: 46371 is the day and .5 is
    // noon.
    a.Quando = EncodeDateTime(2026, 12, 15, 12, 0, 0);
    a.Ativo = true;
    a.Cor = corVermelho;
    a.Detalhe.Texto = "um\r\ndois";
    a.Detalhe.Numero = -3;
    a.Linhas = {"primeira", "", "it's"};
    a.Segredo = "não vai";
    // Passing &a as owner is what nests this object in the text of a, after a's own properties. It
    // is compared with a new TAmostra too, so only Contador appears.
    auto* filho = new TAmostra(&a);
    filho->SetName("Filho");
    filho->Contador = 1;

    // An apostrophe is doubled inside the quotes, while characters outside printable ASCII leave
    // the quotes as a decimal code: "á" is #225 and the line break is #13#10. Segredo is missing
    // because it is not stored, and Derivado because it is read-only.
    EXPECT_EQ(WriteComponentText(a), lines({
                                         "object Amostra1: TAmostra",
                                         "  Rotulo = 'Caixa d'''#225'gua'",
                                         "  Sigla = 'SP'",
                                         "  Contador = 42",
                                         "  Fator = 2.5",
                                         "  Valor = 12345600c",
                                         "  Quando = 46371.5",
                                         "  Ativo = True",
                                         "  Cor = corVermelho",
                                         "  Detalhe.Texto = 'um'#13#10'dois'",
                                         "  Detalhe.Numero = -3",
                                         "  Linhas.Strings = (",
                                         "    'primeira'",
                                         "    ''",
                                         "    'it''s')",
                                         "  object Filho: TAmostra",
                                         "    Contador = 1",
                                         "  end",
                                         "end",
                                     }));
}

TEST_F(StreamingTest, WritesOnlyWhatDiffersFromANewObject) {
    TAmostra a;
    // With no name, the header carries the class alone, without the colon.
    EXPECT_EQ(WriteComponentText(a), lines({"object TAmostra", "end"}));

    a.SetName("A");
    a.Contador = 7;  // the constructor's value
    a.Cor = corVerde;
    a.Rotulo = "";  // differs from the constructor's "padrão"
    // corAzul is ordinal 0 and still has to be written: the comparison is with the constructor's
    // corVerde, not with zero.
    a.Cor = corAzul;
    EXPECT_EQ(WriteComponentText(a),
              lines({"object A: TAmostra", "  Rotulo = ''", "  Cor = corAzul", "end"}));
}

TEST_F(StreamingTest, RoundTripKeepsEveryValueExactly) {
    struct Case {
        std::string rotulo;
        double fator;
        Currency valor;
        TDateTime quando;
    };
    // Values at the edges of each type: the smallest currency step (raw -1 is -0.0001) and both
    // ends of its 64-bit range, dates before the day zero and at years 1 and 9999, and doubles
    // from 1e-300 to 1e21. The explicit length 10 keeps the text after the NUL, where a plain
    // literal would stop at "nul".
    const std::vector<Case> cases = {
        {"'", 0.1, Currency::fromRaw(-1), TDateTime(-1.25)},
        {"açúcar \"x\" ''", 1e-300, Currency::fromRaw(std::numeric_limits<std::int64_t>::max()),
         EncodeDateTime(2026, 2, 28, 23, 59, 59, 999)},
        {"\t\x7f\u00a0\U0001F600 fim", -123456789.125, Currency::parse("-0.0001"),
         EncodeDate(1, 1, 1)},
        {std::string("nul\0dentro", 10), 1e21,
         Currency::fromRaw(std::numeric_limits<std::int64_t>::min()),
         EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotulo);
        TAmostra a;
        a.SetName("A");
        a.Rotulo = c.rotulo;
        a.Fator = c.fator;
        a.Valor = c.valor;
        a.Quando = c.quando;
        a.Linhas = {c.rotulo, "", c.rotulo + c.rotulo};
        auto b = ReadComponentText<TAmostra>(WriteComponentText(a));
        EXPECT_EQ(b->Name(), "A");
        EXPECT_EQ(b->Rotulo, c.rotulo);
        // Compared exactly, with no tolerance: the text must carry enough digits for 0.1 to return
        // as the same double.
        EXPECT_EQ(b->Fator, c.fator);
        EXPECT_EQ(b->Valor, c.valor);
        EXPECT_EQ(b->Quando, c.quando);
        EXPECT_EQ(b->Linhas.lines(), a.Linhas.lines());
    }
}

TEST_F(StreamingTest, ReadingStartsFromANewObjectAndCreatesOwnedComponents) {
    auto a = ReadComponentText<TAmostra>(
        "object Raiz: TAmostra\n"
        "  contador = 3\n"  // names ignore case, as in the toolkit
        "  Rotulo = 'a' +\n"
        "    'b'#$41#66\n"
        "  Valor = 10.5\n"
        "  Quando = 2.5d\n"
        "  Sigla = 'ABCDE'\n"
        "  Linhas.Strings = ()\n"
        "  object F1: TAmostra\n"
        "    object F2: TAmostra\n"
        "      Ativo = true\n"
        "    end\n"
        "  end\n"
        "  object TAmostra\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(a->Contador, 3);
    // The "+" joins the literal on the next line, and codes may be hexadecimal or decimal: 'a',
    // then 'b', #$41 = "A" and #66 = "B".
    EXPECT_EQ(a->Rotulo, "abAB");
    EXPECT_EQ(a->Valor, Currency::parse("10.5"));
    EXPECT_EQ(a->Quando, TDateTime(2.5));
    // The setter given to shortText() keeps the first 3 characters, so a longer text is cut and
    // raises no error.
    EXPECT_EQ(a->Sigla, "ABC");
    // Properties the text leaves out keep what the constructor gave them, which is what lets the
    // writer omit them.
    EXPECT_EQ(a->Cor, corVerde);
    EXPECT_EQ(a->Detalhe.Numero, 0);
    ASSERT_EQ(a->ComponentCount(), 2);
    auto* f1 = dynamic_cast<TAmostra*>(a->FindComponent("F1"));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->Rotulo, "padrão");
    auto* f2 = dynamic_cast<TAmostra*>(f1->FindComponent("F2"));
    ASSERT_NE(f2, nullptr);
    // A nested object belongs to the object that encloses it, not to the root, so F2 is looked up
    // through f1.
    EXPECT_EQ(f2->Owner(), f1);
    EXPECT_TRUE(f2->Ativo);
    EXPECT_EQ(a->Components(1)->Name(), "");

    // A property the class does not store reads when a text carries it.
    EXPECT_EQ(ReadComponentText<TAmostra>("object X: TAmostra\r\nSegredo = 's'\r\nend")->Segredo,
              "s");
}

TEST_F(StreamingTest, ReadErrorsNameTheLineAndTheProperty) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    std::vector<Case> cases = {
        {"object A: TAmostra\n  Detalhe.Nada = 1\nend",
         {"linha 2", "A.Detalhe.Nada", "não existe"}},
        {"object A: TAmostra\n\n  Cor = corRoxo\nend", {"linha 3", "A.Cor", "corRoxo"}},
        {"object A: TAmostra\n  Rotulo = 'sem fim\nend", {"linha 2", "A.Rotulo", "apóstrofo"}},
        {"object A: TAmostra\n  Contador = 99999999999\nend", {"linha 2", "A.Contador"}},
        {"object A: TAmostra\n  Contador = 'x'\nend", {"linha 2", "A.Contador"}},
        {"object A: TAmostra\n  Ativo = Sim\nend", {"linha 2", "A.Ativo"}},
        {"object A: TAmostra\n  Valor = 1.5c\nend", {"linha 2", "A.Valor"}},
        {"object A: TAmostra\n  Valor = 1.00001\nend", {"linha 2", "A.Valor"}},
        {"object A: TAmostra\n  Quando = 1e9\nend", {"linha 2", "A.Quando", "intervalo"}},
        {"object A: TAmostra\n  Derivado = 'x'\nend", {"linha 2", "A.Derivado", "somente leitura"}},
        {"object A: TAmostra\n  Detalhe = 1\nend", {"linha 2", "A.Detalhe"}},
        {"object A: TAmostra\n  Linhas = 'x'\nend", {"linha 2", "A.Linhas", "Strings"}},
        {"object A: TAmostra\n  Rotulo.Strings = ('x')\nend", {"linha 2", "A.Rotulo.Strings"}},
        {"object A: TAmostra\n  Linhas.Strings = (\n  'a'\n  3)\nend", {"linha 4", "A.Linhas"}},
        {"object A: TAmostra\n  Fator = 12abc\nend", {"linha 2", "A.Fator", "malformado"}},
        {"object A: TAmostra\n  Rotulo = #55296\nend", {"linha 2", "A.Rotulo", "#"}},
        {"object A: TAmostra\n  Contador 3\nend", {"linha 2", "A.Contador", "'='"}},
        {"object A: TAmostra\n  Contador = 3\n", {"linha 3", "end"}},
        {"object A: TAmostra\nend\nend", {"linha 3", "depois do fim"}},
        {"object A: TNinguem\nend", {"linha 1", "TNinguem", "não está registrada"}},
        {"object A: TOutraClasse\nend", {"linha 1", "TOutraClasse", "não está registrada"}},
        {"object A: TAmostra\n  object B: TAmostra\n  end\n  object b: TAmostra\n  end\nend",
         {"linha 4", "b", "já existe"}},
        {"objeto A: TAmostra\nend", {"linha 1", "\"object\""}},
        {"", {"linha 1", "\"object\""}},
        {"object A: TAmostra\n  Rotulo = 'x' ~\nend", {"linha 2", "~"}},
    };
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "object TAmostra\n";
    // The case holds a bare pointer into deep, so deep must stay alive and unchanged until the
    // loop below has run.
    cases.push_back({deep.c_str(), {"linha 66", "aninhados"}});
    for (const Case& c : cases) test::expectReadError(c.text, c.parts);
}

TEST_F(StreamingTest, WriterRefusesWhatTheTextCannotCarry) {
    TAmostra a;
    // One owned component without a description fails the whole write; it is not skipped, which
    // would lose it silently.
    new TSemDescricao(&a);
    EXPECT_THROW(WriteComponentText(a), EWriteError);

    TAmostra b;
    b.Rotulo = "\xC3";  // a cut UTF-8 sequence would not read back as written
    EXPECT_THROW(WriteComponentText(b), EWriteError);

    TAmostra c;
    c.Fator = std::numeric_limits<double>::infinity();
    EXPECT_THROW(WriteComponentText(c), EWriteError);

    TSemDescricao d;
    EXPECT_THROW(WriteComponentText(d), EWriteError);
}

TEST_F(StreamingTest, DescriptionGivesTypedAccessInPublishedOrder) {
    const auto& cls = amostraClass();
    EXPECT_EQ(
        cls.PropertyNames(),
        (std::vector<std::string>{"Rotulo", "Sigla", "Contador", "Fator", "Valor", "Quando",
                                  "Ativo", "Cor", "Detalhe", "Linhas", "Derivado", "Segredo"}));
    EXPECT_TRUE(cls.FindProperty("derivado")->ReadOnly());
    EXPECT_FALSE(cls.FindProperty("Segredo")->Stored);
    EXPECT_EQ(cls.FindProperty("Sigla")->Capacity, 3u);

    TAmostra a;
    cls.set(a, "Contador", 5);
    // An enumeration is set by its ordinal: 2 is corVermelho, and 3 is refused further down
    // because only three names were given.
    cls.set(a, "Cor", 2);
    EXPECT_EQ(a.Contador, 5);
    EXPECT_EQ(a.Cor, corVermelho);
    EXPECT_EQ(std::get<std::string>(cls.get(a, "Derivado")), "Dpadrão");
    EXPECT_THROW(cls.set(a, "Derivado", std::string("x")), EPropertyError);
    EXPECT_THROW(cls.set(a, "Contador", std::string("x")), EPropertyError);
    EXPECT_THROW(cls.set(a, "Cor", 3), EPropertyError);
    // A nested object has no single value to return, so asking for it is an error just like asking
    // for an unknown name.
    EXPECT_THROW(cls.get(a, "Detalhe"), EPropertyError);
    EXPECT_THROW(cls.get(a, "Nada"), EPropertyError);
}

TEST_F(StreamingTest, RegistrationIsByNameThroughTheClassRegistry) {
    RegisterComponentClass(amostraClass());  // again: nothing changes
    EXPECT_EQ(FindComponentClass("TAmostra"), &amostraClass());
    EXPECT_EQ(FindComponentClass("TOutraClasse"), nullptr);
    EXPECT_EQ(FindComponentClass("TNinguem"), nullptr);

    // A second description under the same name is refused even for the same class. Registration
    // goes by the object's address, and this one is a local that ends with the test.
    TPublishedClass<TAmostra> outra("TAmostra");
    EXPECT_THROW(RegisterComponentClass(outra), ELogicError);
    UnregisterComponentClass(outra);  // not the registered one: stays
    EXPECT_EQ(FindComponentClass("TAmostra"), &amostraClass());
    EXPECT_THROW(RegisterComponentClass(detalheClass()), ELogicError);
}

}  // namespace
}  // namespace zv
