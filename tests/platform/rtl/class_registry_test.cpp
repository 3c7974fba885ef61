/*
 * Tests a process-wide registry that maps class names to factories and to operations published by
 * name. A class is described with TRegisteredClass::of and Publish, handed to RegisterClass, found
 * again with GetClass, and its operations are then called on objects from Create. The registry
 * outlives each test, so the tests share what the fixture registers, and the last one takes out
 * what it added.
 */
#include "platform/rtl/class_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {
namespace {

// vivos counts the live objects, which lets a test see that Create builds exactly one and that its
// release destroys it. The operations cover no argument, mixed arguments and a throw.
class Contador : public TRegisteredObject {
  public:
    static inline int vivos = 0;
    Contador() { ++vivos; }
    ~Contador() override { --vivos; }
    std::string Nome() { return "contador"; }
    int Soma(int a, const std::string& b) { return a + static_cast<int>(b.size()); }
    void Falha() { throw std::runtime_error("falhou"); }
};

class ClassRegistryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The function-local static makes the registration happen once per process. A second one
        // under the same name would throw, for instance when the suite is run again with
        // gtest_repeat.
        static const bool feito = [] {
            RegisterClass(
                TRegisteredClass::of<Contador>("TContadorTeste")
                    .Publish("Nome", &Contador::Nome)
                    .Publish("Soma", &Contador::Soma)
                    .Publish("Falha", &Contador::Falha)
                    .PublishFunction<std::string, int>(
                        "Livre", [](TRegisteredObject&, int n) { return std::to_string(n * 2); }));
            return true;
        }();
        (void)feito;
    }
};

TEST_F(ClassRegistryTest, FindsClassesByExactName) {
    const TRegisteredClass* c = GetClass("TContadorTeste");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassName(), "TContadorTeste");
    EXPECT_EQ(GetClass("tcontadorteste"), nullptr);
    EXPECT_EQ(GetClass("TContador"), nullptr);
}

TEST_F(ClassRegistryTest, CallsPublishedOperationsOnANewInstance) {
    const TRegisteredClass* c = GetClass("TContadorTeste");
    // The caller owns the object. Resetting it through its base type must still run the destructor
    // of Contador, which the count of 0 at the end confirms.
    auto obj = c->Create();
    EXPECT_EQ(Contador::vivos, 1);
    const auto* nome = c->MethodAddress<std::string>("Nome");
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ((*nome)(*obj), "contador");
    // The template arguments are the result type followed by the parameter types, the const
    // reference included. The returned pointer is called with the object first: 2 plus the three
    // characters of "abc" gives 5.
    const auto* soma = c->MethodAddress<int, int, const std::string&>("Soma");
    ASSERT_NE(soma, nullptr);
    EXPECT_EQ((*soma)(*obj, 2, "abc"), 5);
    const auto* livre = c->MethodAddress<std::string, int>("Livre");
    ASSERT_NE(livre, nullptr);
    EXPECT_EQ((*livre)(*obj, 21), "42");
    obj.reset();
    EXPECT_EQ(Contador::vivos, 0);
}

TEST_F(ClassRegistryTest, MissingOperationIsNullAndWrongSignatureThrows) {
    const TRegisteredClass* c = GetClass("TContadorTeste");
    EXPECT_FALSE(c->HasMethod("Outro"));
    EXPECT_EQ(c->MethodAddress<std::string>("Outro"), nullptr);
    // An absent name is an ordinary answer, null, but a name that exists and is asked for with
    // another signature is a programming error and throws. Here "Nome" returns a string and is
    // asked for as int.
    EXPECT_THROW(c->MethodAddress<int>("Nome"), ELogicError);
}

TEST_F(ClassRegistryTest, ErrorsOfAnOperationPassUnchanged) {
    const TRegisteredClass* c = GetClass("TContadorTeste");
    auto obj = c->Create();
    EXPECT_THROW((*c->MethodAddress<void>("Falha"))(*obj), std::runtime_error);
}

TEST_F(ClassRegistryTest, SecondRegistrationUnderATakenNameIsRefused) {
    EXPECT_THROW(RegisterClass(TRegisteredClass::of<Contador>("TContadorTeste")), ELogicError);
    // The refused description had no operations, so finding "Nome" proves that the first
    // registration was not overwritten.
    EXPECT_EQ(GetClass("TContadorTeste")->MethodAddress<std::string>("Nome") != nullptr, true);
}

// A library that unloads takes its classes out; loading it again registers them anew.
TEST(ClassRegistryUnregister, RemovesOnlyThatClassAndFreesItsName) {
    RegisterClass(TRegisteredClass::of<Contador>("TSaiTeste"));
    RegisterClass(TRegisteredClass::of<Contador>("TFicaTeste").Publish("Nome", &Contador::Nome));
    // This is a copy of the names at this moment, which is why it is fetched again after the
    // removal.
    std::vector<std::string> names = RegisteredClassNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "TSaiTeste"), names.end());

    EXPECT_TRUE(UnregisterClass("TSaiTeste"));
    EXPECT_EQ(GetClass("TSaiTeste"), nullptr);
    // Removing a name that is not there answers false instead of throwing. Names must match in
    // case here as well, so the next call leaves "TFicaTeste" alone.
    EXPECT_FALSE(UnregisterClass("TSaiTeste"));
    EXPECT_FALSE(UnregisterClass("tficateste"));
    ASSERT_NE(GetClass("TFicaTeste"), nullptr);
    EXPECT_TRUE(GetClass("TFicaTeste")->HasMethod("Nome"));
    names = RegisteredClassNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "TSaiTeste"), names.end());

    // This time "Nome" is published, which the first registration did not do, so finding it shows
    // that the new description is in use.
    RegisterClass(TRegisteredClass::of<Contador>("TSaiTeste").Publish("Nome", &Contador::Nome));
    ASSERT_NE(GetClass("TSaiTeste"), nullptr);
    EXPECT_TRUE(GetClass("TSaiTeste")->HasMethod("Nome"));
    // Both names are taken out again, or a repeated run in the same process would be refused at
    // its first registration.
    EXPECT_TRUE(UnregisterClass("TSaiTeste"));
    EXPECT_TRUE(UnregisterClass("TFicaTeste"));
}

}  // namespace
}  // namespace zv
