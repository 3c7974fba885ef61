/*
 * Checks ownership, presence flags and type checks of objects whose elements are described at run
 * time. Model builds the class, array and enumeration descriptions, and the fixture gives a test a
 * new one; TRemotable and RemotableArray then read and write values by element name or index
 * against them. Descriptions refer to one another by raw pointer, so the model has to outlive the
 * objects made from it. Probe logs its own destruction, which makes ownership and the order of
 * release visible.
 */
#include "platform/soap/remotable.h"

#include <gtest/gtest.h>

#include <functional>

namespace zv {
namespace {

// A small contract model: Holder2 with elements of every kind the contracts use, Item2 with its
// alias Item, and Derived2, which adds elements after Holder2's.
struct Model {
    // Ordinals follow the list: Nenhum is 0, Corrente 1, Poupança 2 and Salario 3.
    EnumType conta{"TipoContaBanco", {"Nenhum", "Corrente", "Poupança", "Salario"}};
    std::shared_ptr<RemotableClass> item = std::make_shared<RemotableClass>("Item2");
    std::shared_ptr<RemotableClass> itemAlias =
        std::make_shared<RemotableClass>("Item", item.get());
    std::shared_ptr<RemotableClass> other = std::make_shared<RemotableClass>("Other2");
    // Takes item's address, so item has to be declared above it: members are initialised in
    // declaration order.
    ArrayType items{"ArrayOfItem", FieldType{TypeKind::Class, item.get()}};
    ArrayType strings{"ArrayOfstring", FieldType{TypeKind::String, nullptr}};
    std::shared_ptr<RemotableClass> holder = std::make_shared<RemotableClass>("Holder2");
    // Built while holder still has no elements, since the constructor body adds them later; the
    // inherited elements therefore can't come from a copy made here.
    std::shared_ptr<RemotableClass> derived =
        std::make_shared<RemotableClass>("Derived2", holder.get());

    Model() {
        item->addField({"Nome", {TypeKind::String}, efOptional | efNillable});
        auto add = [this](const char* name, FieldType type, int flags) {
            holder->addField({name, type, flags});
        };
        add("Conta", {TypeKind::Enumeration, &conta}, efOptional);
        add("Itens", {TypeKind::Array, &items}, efOptional | efNillable);
        add("Nomes", {TypeKind::Array, &strings}, efOptional | efNillable);
        add("Outros", {TypeKind::Array, &items}, efOptional | efNillable);
        add("Primeiro", {TypeKind::Class, item.get()}, efOptional | efNillable);
        add("Data", {TypeKind::DateTime}, efOptional);
        add("Valor", {TypeKind::Decimal}, efOptional);
        add("Segundo", {TypeKind::Class, item.get()}, efOptional | efNillable);
        // Codigo and Nome are the two elements without efOptional. Nome is nillable, which doesn't
        // make it optional.
        add("Codigo", {TypeKind::Integer}, 0);
        add("Nome", {TypeKind::String}, efNillable);
        add("Ativo", {TypeKind::Boolean}, efOptional);
        add("Peso", {TypeKind::Double}, efOptional);
        add("Numero", {TypeKind::Int64}, efOptional);
        add("Livre", {TypeKind::Variant}, efOptional | efNillable);
        // The object is declared before the array here, so the destruction test can tell
        // arrays-first from plain declaration order.
        derived->addField({"Extra", {TypeKind::Class, item.get()}, efOptional | efNillable});
        derived->addField({"Lista", {TypeKind::Array, &items}, efOptional | efNillable});
    }
};

// An item that records its destruction and can check its holder at that moment.
class Probe : public TRemotable {
  public:
    // The probe has the Item2 class, so it fits Primeiro, Extra and the items arrays. It keeps a
    // reference to log, which must therefore outlive whatever owns the probe.
    Probe(const Model& m, std::vector<std::string>& log, std::string name,
          std::function<void()> check = {})
        : TRemotable(m.item), log_(log), name_(std::move(name)), check_(std::move(check)) {}
    ~Probe() override {
        if (check_) check_();
        log_.push_back(name_);
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
    std::function<void()> check_;
};

class TRemotableTest : public ::testing::Test {
  protected:
    Model m;
};

// Required elements, here Codigo and Nome, count as stored from the start. Where nothing was
// assigned, the getters below give an empty or null value instead of throwing.
TEST_F(TRemotableTest, AFreshObjectStoresOnlyItsRequiredElements) {
    TRemotable obj(m.holder);
    for (std::size_t i = 0; i < m.holder->fieldCount(); ++i) {
        const FieldInfo& f = m.holder->field(i);
        EXPECT_EQ(obj.IsStored(i), !f.optional()) << f.name;
    }
    EXPECT_EQ(obj.getString("Nome"), "");
    EXPECT_EQ(obj.object("Primeiro"), nullptr);
    EXPECT_TRUE(obj.array("Itens").empty());
}

TEST_F(TRemotableTest, AnyAssignmentMarksTheElementSpecifiedEvenWithAZeroValue) {
    TRemotable obj(m.holder);
    // The values are all zero, null or empty, so the flag has to come from the assignment itself
    // and can't be derived from the value. Codigo and Nome are left out because they are stored
    // from the start.
    const std::pair<const char*, std::function<void()>> assignments[] = {
        {"Conta", [&] { obj.setEnum("Conta", 0); }},
        {"Itens", [&] { obj.setArray("Itens", RemotableArray()); }},
        {"Primeiro", [&] { obj.setObject("Primeiro", nullptr); }},
        {"Data", [&] { obj.setDateTime("Data", nullptr); }},
        {"Valor", [&] { obj.setDecimal("Valor", nullptr); }},
        {"Ativo", [&] { obj.setBoolean("Ativo", false); }},
        {"Peso", [&] { obj.setDouble("Peso", 0.0); }},
        {"Numero", [&] { obj.setInt64("Numero", 0); }},
        {"Livre", [&] { obj.setVariant("Livre", Variant()); }},
    };
    for (const auto& [name, assign] : assignments) {
        ASSERT_FALSE(obj.IsStored(name)) << name;
        assign();
        EXPECT_TRUE(obj.IsStored(name)) << name;
    }
    EXPECT_FALSE(obj.IsStored("Nomes"));
    obj.setInteger("Codigo", 7);
    EXPECT_EQ(obj.getInteger("Codigo"), 7);
}

TEST_F(TRemotableTest, RefusesUnknownElementsWrongKindsAndForeignClasses) {
    TRemotable obj(m.holder);
    EXPECT_THROW(obj.setString("Inexistente", "x"), ESOAPError);
    EXPECT_THROW(obj.IsStored("Inexistente"), ESOAPError);
    // Text is not converted to a number: the setter has to match the element's declared kind.
    EXPECT_THROW(obj.setString("Codigo", "1"), ESOAPError);
    EXPECT_THROW(obj.getBoolean("Peso"), ESOAPError);
    EXPECT_THROW(obj.setObject("Primeiro", std::make_unique<TRemotable>(m.other)), ESOAPError);
    EXPECT_THROW(obj.setArray("Itens", RemotableArray(m.strings)), ESOAPError);
    // A refused assignment must leave the element unspecified, so the class or type check has to
    // take effect before the flag is set.
    EXPECT_FALSE(obj.IsStored("Primeiro"));
    EXPECT_FALSE(obj.IsStored("Itens"));

    RemotableArray arr(m.items);
    EXPECT_THROW(arr.addObject(std::make_unique<TRemotable>(m.other)), ESOAPError);
    EXPECT_THROW(arr.addString("x"), ESOAPError);
    // The element class of a pair stands wherever its contract class does.
    EXPECT_NO_THROW(arr.addObject(std::make_unique<TRemotable>(m.itemAlias)));
    EXPECT_NO_THROW(obj.setObject("Primeiro", std::make_unique<TRemotable>(m.itemAlias)));
}

TEST_F(TRemotableTest, EnumerationsTravelByMemberNameAndRejectUnknownValues) {
    TRemotable obj(m.holder);
    obj.setEnum("Conta", "Poupança");
    EXPECT_EQ(obj.getEnumOrdinal("Conta"), 2);
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the letter a would be read as part of the second one.
    EXPECT_EQ(obj.getEnumName("Conta"),
              "Poupan\xC3\xA7"
              "a");

    TRemotable fresh(m.holder);
    // Names match exactly: a missing accent or another case is refused. Ordinals run from 0 to 3,
    // making 4 the first one out of range.
    EXPECT_THROW(fresh.setEnum("Conta", "Poupanca"), EConvertError);
    EXPECT_THROW(fresh.setEnum("Conta", "poupança"), EConvertError);
    EXPECT_THROW(fresh.setEnum("Conta", 4), EConvertError);
    EXPECT_FALSE(fresh.IsStored("Conta"));
    EXPECT_EQ(fresh.getEnumOrdinal("Conta"), 0);
}

TEST_F(TRemotableTest, ReplacingAnOwnedValueHandsBackTheOldOne) {
    std::vector<std::string> log;
    {
        TRemotable obj(m.holder);
        EXPECT_EQ(obj.setObject("Primeiro", std::make_unique<Probe>(m, log, "a")), nullptr);
        auto old = obj.setObject("Primeiro", std::make_unique<Probe>(m, log, "b"));
        ASSERT_NE(old, nullptr);
        // The replaced object now belongs to old; the empty log shows that the assignment didn't
        // delete it.
        EXPECT_TRUE(log.empty());
        old.reset();
        EXPECT_EQ(log, std::vector<std::string>{"a"});

        RemotableArray arr(m.items);
        arr.addObject(std::make_unique<Probe>(m, log, "c"));
        obj.setArray("Itens", std::move(arr));
        // Assigning an empty array takes the whole previous one out, its items staying alive until
        // previous is cleared.
        RemotableArray previous = obj.setArray("Itens", RemotableArray());
        EXPECT_EQ(previous.size(), 1u);
        previous.clear();
        EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

        auto dt = std::make_unique<TXSDateTime>("2024-01-01T00:00:00");
        obj.setDateTime("Data", std::move(dt));
        EXPECT_EQ(obj.setDateTime("Data", nullptr)->NativeToXS(), "2024-01-01T00:00:00");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(TRemotableTest, DestructionFreesArraysThenObjectsInDeclarationOrderThenTheBase) {
    std::vector<std::string> log;
    auto obj = std::make_unique<TRemotable>(m.derived);
    // The checks run inside obj.reset(), which empties the smart pointer before deleting the
    // object, so they need this plain pointer.
    TRemotable* holder = obj.get();
    // Makes a check that the array slot already reads null when its item is destroyed: the holder
    // has to clear the slot before deleting the item. The inner lambda copies its captures because
    // it outlives this call.
    auto inArray = [&](const char* element, std::size_t i) {
        return [=] { EXPECT_EQ(holder->array(element).object(i), nullptr) << element << i; };
    };
    auto inField = [&](const char* element) {
        return [=] { EXPECT_EQ(holder->object(element), nullptr) << element; };
    };

    // Assigned out of declaration order on purpose.
    holder->setObject("Segundo", std::make_unique<Probe>(m, log, "Segundo", inField("Segundo")));
    RemotableArray outros(m.items);
    outros.addObject(std::make_unique<Probe>(m, log, "Outros0", inArray("Outros", 0)));
    holder->setArray("Outros", std::move(outros));
    holder->setObject("Primeiro", std::make_unique<Probe>(m, log, "Primeiro", inField("Primeiro")));
    RemotableArray itens(m.items);
    for (std::size_t i = 0; i < 3; ++i)
        itens.addObject(
            std::make_unique<Probe>(m, log, "Itens" + std::to_string(i), inArray("Itens", i)));
    holder->setArray("Itens", std::move(itens));
    holder->setObject("Extra", std::make_unique<Probe>(m, log, "Extra", inField("Extra")));
    RemotableArray lista(m.items);
    lista.addObject(std::make_unique<Probe>(m, log, "Lista0", inArray("Lista", 0)));
    holder->setArray("Lista", std::move(lista));
    RemotableArray nomes(m.strings);
    nomes.addString("x");
    holder->setArray("Nomes", std::move(nomes));
    holder->setDecimal("Valor", std::make_unique<TXSDecimal>("1.5"));

    obj.reset();
    // Derived2's own elements go before the inherited ones. Within a class arrays go first, so
    // Lista0 precedes Extra although Extra is declared earlier; Primeiro then precedes Segundo by
    // declaration, although Segundo was assigned first.
    EXPECT_EQ(log, (std::vector<std::string>{"Lista0", "Extra", "Itens0", "Itens1", "Itens2",
                                             "Outros0", "Primeiro", "Segundo"}));
}

TEST_F(TRemotableTest, AnItemTakenOutOfItsArrayOutlivesTheHolder) {
    std::vector<std::string> log;
    std::unique_ptr<TRemotable> kept;
    {
        TRemotable obj(m.holder);
        RemotableArray arr(m.items);
        arr.addObject(std::make_unique<Probe>(m, log, "kept"));
        // A null item is accepted and counts towards the size, so the array ends up with three
        // slots.
        arr.addObject(nullptr);
        arr.addObject(std::make_unique<Probe>(m, log, "freed"));
        obj.setArray("Itens", std::move(arr));
        kept = obj.array("Itens").releaseObject(0);
        // releaseObject hands over the item but leaves its slot in place as null, so the indexes
        // of the others don't shift.
        EXPECT_EQ(obj.array("Itens").size(), 3u);
        EXPECT_EQ(obj.array("Itens").object(0), nullptr);
    }
    EXPECT_EQ(log, std::vector<std::string>{"freed"});
    kept.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"freed", "kept"}));
}

TEST_F(TRemotableTest, ArraysOfValuesHoldPlainItems) {
    RemotableArray arr(m.strings);
    arr.addString("a");
    arr.addString("b");
    EXPECT_EQ(arr.string(1), "b");
    EXPECT_THROW(arr.string(2), ESOAPError);
    EXPECT_THROW(arr.object(0), ESOAPError);
    // An array made without a type refuses items; the tests above use it as the empty value for
    // setArray.
    EXPECT_THROW(RemotableArray().addString("a"), ESOAPError);

    ArrayType contas("ArrayOfTipoContaBanco", FieldType{TypeKind::Enumeration, &m.conta});
    RemotableArray dias(contas);
    dias.addEnum("Salario");
    dias.addEnum(2);
    EXPECT_EQ(dias.enumOrdinal(0), 3);
    EXPECT_EQ(dias.enumName(1),
              "Poupan\xC3\xA7"
              "a");
    // A refused item isn't appended, which leaves the size at the two added above.
    EXPECT_THROW(dias.addEnum("Outro"), EConvertError);
    EXPECT_THROW(dias.addEnum(9), EConvertError);
    EXPECT_EQ(dias.size(), 2u);
}

}  // namespace
}  // namespace zv
