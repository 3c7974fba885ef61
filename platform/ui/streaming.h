#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/component.h"

// Persistence of published properties: each streamable class is described by a table of its
// published properties in published order, and components travel through the toolkit's object
// text form ("object Titulo1: TcbTitulo" ... "end").

namespace zv {

// Malformed object text, an unknown class or property, or a value the property cannot take; the
// message names the line.
class EReadError : public Exception {
  public:
    using Exception::Exception;
    ~EReadError() override;
};

// A component or value that the object text cannot carry.
class EWriteError : public Exception {
  public:
    using Exception::Exception;
    ~EWriteError() override;
};

// Typed access by property name to a value that the property does not have or cannot take.
class EPropertyError : public Exception {
  public:
    using Exception::Exception;
    ~EPropertyError() override;
};

enum class TPropertyKind {
    String,
    ShortText,  // a string of fixed capacity; the class cuts longer values
    Integer,
    Float,
    Currency,
    DateTime,
    Boolean,
    Enumeration,  // ordinal held as int
    Object,       // nested persistent object, owned by the instance
    StringList,
};

// The value of a scalar property: String and ShortText hold std::string, Integer and
// Enumeration int, Float double, Currency Currency, DateTime TDateTime, Boolean bool.
using TPropertyValue = std::variant<std::string, int, double, Currency, TDateTime, bool>;

class TPersistentClass;

// One published property. The accessors take the instance as the class's own type behind a
// void pointer; TPublishedClass<T> makes them from members or getter/setter pairs.
struct TPropertyInfo {
    std::string Name;
    TPropertyKind Kind = TPropertyKind::String;
    std::vector<std::string> EnumNames;           // Enumeration: value names by ordinal
    std::size_t Capacity = 0;                     // ShortText
    const TPersistentClass* PropClass = nullptr;  // Object
    // False keeps the property out of the written text; a text that carries it still reads.
    bool Stored = true;

    std::function<TPropertyValue(const void*)> get;
    std::function<void(void*, const TPropertyValue&)> set;  // empty: read only
    std::function<const void*(const void*)> constObject;
    std::function<void*(void*)> object;
    std::function<const TStringList&(const void*)> lines;
    std::function<void(void*, const TStringList&)> setLines;

    bool ReadOnly() const {
        if (Kind == TPropertyKind::Object) return false;
        return Kind == TPropertyKind::StringList ? !setLines : !set;
    }
};

class TPersistentClass {
  public:
    explicit TPersistentClass(std::string className);
    virtual ~TPersistentClass();
    TPersistentClass(const TPersistentClass&) = delete;
    TPersistentClass& operator=(const TPersistentClass&) = delete;

    const std::string& ClassName() const { return className_; }
    // In published order: inherited properties first, then the class's own.
    const std::vector<TPropertyInfo>& Properties() const { return properties_; }
    std::vector<std::string> PropertyNames() const;
    // Names compare ignoring case, as the toolkit does; nullptr when absent.
    const TPropertyInfo* FindProperty(std::string_view name) const;

    // Component classes can be created by the reader and are the roots of the object text.
    virtual bool IsComponentClass() const { return false; }
    // A new component of this class owned by `owner` (which frees it), or unowned.
    virtual TComponent* CreateComponent(TComponent* owner) const;
    // The component as an instance of this class for the accessors; nullptr when it is not one.
    virtual void* InstanceOf(TComponent& component) const;
    const void* InstanceOf(const TComponent& component) const {
        return InstanceOf(const_cast<TComponent&>(component));
    }

  protected:
    // A second property of the same name is a programming error (ELogicError).
    void addProperty(TPropertyInfo info);
    TPropertyInfo& lastProperty();
    const TPropertyInfo& scalarProperty(std::string_view name) const;
    static void checkAssignable(const TPropertyInfo& p, const TPropertyValue& value);

  private:
    std::string className_;
    std::vector<TPropertyInfo> properties_;
};

// The published properties of class T, declared in published order with the builder calls.
template <class T>
class TPublishedClass : public TPersistentClass {
  public:
    using TPersistentClass::TPersistentClass;

    template <class G, class S = std::nullptr_t>
    TPublishedClass& string(std::string name, G getter, S setter = nullptr) {
        return scalar<std::string>(std::move(name), TPropertyKind::String, std::move(getter),
                                   std::move(setter));
    }
    TPublishedClass& string(std::string name, std::string T::*member) {
        return fromMember(std::move(name), TPropertyKind::String, member);
    }
    template <class G, class S>
    TPublishedClass& shortText(std::string name, std::size_t capacity, G getter, S setter) {
        scalar<std::string>(std::move(name), TPropertyKind::ShortText, std::move(getter),
                            std::move(setter));
        lastProperty().Capacity = capacity;
        return *this;
    }
    TPublishedClass& integer(std::string name, int T::*member) {
        return fromMember(std::move(name), TPropertyKind::Integer, member);
    }
    TPublishedClass& floating(std::string name, double T::*member) {
        return fromMember(std::move(name), TPropertyKind::Float, member);
    }
    TPublishedClass& currency(std::string name, Currency T::*member) {
        return fromMember(std::move(name), TPropertyKind::Currency, member);
    }
    TPublishedClass& dateTime(std::string name, TDateTime T::*member) {
        return fromMember(std::move(name), TPropertyKind::DateTime, member);
    }
    TPublishedClass& boolean(std::string name, bool T::*member) {
        return fromMember(std::move(name), TPropertyKind::Boolean, member);
    }
    template <class E>
    requires std::is_enum_v<E> TPublishedClass& enumeration(std::string name, E T::*member,
                                                            std::vector<std::string> names) {
        TPropertyInfo p;
        p.Name = std::move(name);
        p.Kind = TPropertyKind::Enumeration;
        p.EnumNames = std::move(names);
        p.get = [member](const void* self) -> TPropertyValue {
            return static_cast<int>(static_cast<const T*>(self)->*member);
        };
        p.set = [member](void* self, const TPropertyValue& v) {
            static_cast<T*>(self)->*member = static_cast<E>(std::get<int>(v));
        };
        addProperty(std::move(p));
        return *this;
    }
    template <class U>
    TPublishedClass& object(std::string name, U T::*member, const TPublishedClass<U>& cls) {
        TPropertyInfo p;
        p.Name = std::move(name);
        p.Kind = TPropertyKind::Object;
        p.PropClass = &cls;
        p.constObject = [member](const void* self) -> const void* {
            return &(static_cast<const T*>(self)->*member);
        };
        p.object = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        addProperty(std::move(p));
        return *this;
    }
    template <class G, class S>
    TPublishedClass& stringList(std::string name, G getter, S setter) {
        TPropertyInfo p;
        p.Name = std::move(name);
        p.Kind = TPropertyKind::StringList;
        p.lines = [getter](const void* self) -> const TStringList& {
            return getter(*static_cast<const T*>(self));
        };
        p.setLines = [setter](void* self, const TStringList& v) {
            setter(*static_cast<T*>(self), v);
        };
        addProperty(std::move(p));
        return *this;
    }
    TPublishedClass& notStored() {
        lastProperty().Stored = false;
        return *this;
    }
    // The published properties of a base class, first and in its order.
    template <class Base>
    requires std::is_base_of_v<Base, T> TPublishedClass& inherit(
        const TPublishedClass<Base>& base) {
        auto up = [](const void* self) -> const void* {
            return static_cast<const Base*>(static_cast<const T*>(self));
        };
        auto upMut = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
        for (const TPropertyInfo& b : base.Properties()) {
            TPropertyInfo p = b;
            if (b.get) p.get = [f = b.get, up](const void* s) { return f(up(s)); };
            if (b.set)
                p.set = [f = b.set, upMut](void* s, const TPropertyValue& v) { f(upMut(s), v); };
            if (b.constObject)
                p.constObject = [f = b.constObject, up](const void* s) { return f(up(s)); };
            if (b.object) p.object = [f = b.object, upMut](void* s) { return f(upMut(s)); };
            if (b.lines)
                p.lines = [f = b.lines, up](const void* s) -> const TStringList& {
                    return f(up(s));
                };
            if (b.setLines)
                p.setLines = [f = b.setLines, upMut](void* s, const TStringList& v) {
                    f(upMut(s), v);
                };
            addProperty(std::move(p));
        }
        return *this;
    }

    // Typed access by name; EPropertyError for an unknown, read-only, object or list property,
    // or a value of another type than the property's.
    TPropertyValue get(const T& instance, std::string_view name) const {
        return scalarProperty(name).get(&instance);
    }
    void set(T& instance, std::string_view name, const TPropertyValue& value) const {
        const TPropertyInfo& p = scalarProperty(name);
        checkAssignable(p, value);
        p.set(&instance, value);
    }

    bool IsComponentClass() const override { return std::is_base_of_v<TComponent, T>; }
    TComponent* CreateComponent(TComponent* owner) const override {
        if constexpr (std::is_base_of_v<TComponent, T>)
            return new T(owner);
        else
            return TPersistentClass::CreateComponent(owner);
    }
    void* InstanceOf(TComponent& component) const override {
        if constexpr (std::is_base_of_v<TComponent, T>)
            return dynamic_cast<T*>(&component);
        else
            return nullptr;
    }
    using TPersistentClass::InstanceOf;

  private:
    template <class V, class G, class S>
    TPublishedClass& scalar(std::string name, TPropertyKind kind, G getter, S setter) {
        TPropertyInfo p;
        p.Name = std::move(name);
        p.Kind = kind;
        p.get = [getter](const void* self) -> TPropertyValue {
            return V(getter(*static_cast<const T*>(self)));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.set = [setter](void* self, const TPropertyValue& v) {
                setter(*static_cast<T*>(self), std::get<V>(v));
            };
        addProperty(std::move(p));
        return *this;
    }
    template <class V>
    TPublishedClass& fromMember(std::string name, TPropertyKind kind, V T::*member) {
        TPropertyInfo p;
        p.Name = std::move(name);
        p.Kind = kind;
        p.get = [member](const void* self) -> TPropertyValue {
            return static_cast<const T*>(self)->*member;
        };
        p.set = [member](void* self, const TPropertyValue& v) {
            static_cast<T*>(self)->*member = std::get<V>(v);
        };
        addProperty(std::move(p));
        return *this;
    }
};

// Makes a component class known to the class registry by its name, so that the reader can
// create it. Registering the same description again does nothing; another class under a taken
// name is refused (ELogicError).
void RegisterComponentClass(const TPersistentClass& cls);
// Takes the class out of the registry again (before the code that describes it unloads); a
// name that another class holds is left alone.
void UnregisterComponentClass(const TPersistentClass& cls);
// The streamable component class registered under `name`; nullptr when there is none.
const TPersistentClass* FindComponentClass(std::string_view name);

// The component and the components it owns, nested, in the object text form; only properties
// that differ from a newly created object of the class are written. Lines end with CR LF.
std::string WriteComponentText(const TComponent& root);

// A new component of the class the text names, with its properties and owned components as
// the text gives them. EReadError names the line; on failure nothing is left behind.
std::unique_ptr<TComponent> ReadComponentText(std::string_view text);

template <class T>
std::unique_ptr<T> ReadComponentText(std::string_view text) {
    std::unique_ptr<TComponent> c = ReadComponentText(text);
    if (!dynamic_cast<T*>(c.get()))
        throw EReadError("O texto descreve um objeto da classe " + c->ClassName() +
                         ", não da classe esperada");
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

}  // namespace zv
