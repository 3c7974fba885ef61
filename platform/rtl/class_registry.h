#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv {

// Base of every class that can be created by name; an instance carries nothing beyond its class.
class TRegisteredObject {
  public:
    TRegisteredObject() = default;
    TRegisteredObject(const TRegisteredObject&) = delete;
    TRegisteredObject& operator=(const TRegisteredObject&) = delete;
    virtual ~TRegisteredObject();
};

// A class known by name: how to make an instance and the operations it publishes.
class TRegisteredClass {
  public:
    using Factory = std::function<std::unique_ptr<TRegisteredObject>()>;

    TRegisteredClass(std::string name, Factory factory);

    template <class T>
    static TRegisteredClass of(std::string name) {
        return TRegisteredClass(std::move(name), [] { return std::make_unique<T>(); });
    }

    const std::string& ClassName() const { return name_; }
    std::unique_ptr<TRegisteredObject> Create() const { return factory_(); }

    // Publishes a member function of T under `name`; the caller reaches it as
    // R(TRegisteredObject&, Args...).
    template <class T, class R, class... Args>
    TRegisteredClass& Publish(std::string name, R (T::*method)(Args...)) {
        std::function<R(TRegisteredObject&, Args...)> call = [method](TRegisteredObject& self,
                                                                      Args... args) -> R {
            return (static_cast<T&>(self).*method)(std::forward<Args>(args)...);
        };
        methods_[std::move(name)] = std::move(call);
        return *this;
    }

    // Publishes a free-standing operation; `self` is the instance it is called on.
    template <class R, class... Args>
    TRegisteredClass& PublishFunction(
        std::string name, std::type_identity_t<std::function<R(TRegisteredObject&, Args...)>> fn) {
        methods_[std::move(name)] = std::move(fn);
        return *this;
    }

    bool HasMethod(std::string_view name) const { return methods_.find(name) != methods_.end(); }

    // The published operation, or nullptr when the class has none of that name. Asking for an
    // operation with another signature than it was published with is a programming error.
    template <class R, class... Args>
    const std::function<R(TRegisteredObject&, Args...)>* MethodAddress(
        std::string_view name) const {
        auto it = methods_.find(name);
        if (it == methods_.end()) return nullptr;
        auto* fn = std::any_cast<std::function<R(TRegisteredObject&, Args...)>>(&it->second);
        if (!fn)
            throw ELogicError("operation " + std::string(name) + " of " + name_ +
                              " called with another signature");
        return fn;
    }

  private:
    std::string name_;
    Factory factory_;
    std::map<std::string, std::any, std::less<>> methods_;
};

// The process-wide table of classes by name, filled while the libraries load and emptied of
// their classes again when they unload (the table outlives them, their code does not).
// Registering a second class under a taken name is refused (ELogicError).
void RegisterClass(TRegisteredClass cls);
// Removes the class of that name; false when there is none. What GetClass answered for it before
// is gone with it.
bool UnregisterClass(std::string_view name);
// nullptr when no class of that name is registered (names compare exactly).
const TRegisteredClass* GetClass(std::string_view name);
// The registered names, in name order.
std::vector<std::string> RegisteredClassNames();

}  // namespace zv
