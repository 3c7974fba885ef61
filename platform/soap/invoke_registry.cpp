/*
 * Keeps descriptions of invokable interfaces and the SOAP details registered for them, and answers
 * lookups by interface, by name and for the action of an operation. RegisterInterface has to come
 * first: the other Register calls look up its entry and raise ESOAPError when there is none. An
 * entry is tied to the address of its interface object, not to its name, so several interfaces may
 * share a name. Operation and parameter names are compared without regard to case, interface names
 * exactly.
 */
#include "platform/soap/invoke_registry.h"

#include "platform/rtl/strutils.h"

namespace zv {

InvokableInterface::InvokableInterface(std::string name, std::string guid)
    : name_(std::move(name)), guid_(std::move(guid)) {}

InvokableInterface::~InvokableInterface() = default;

// Names differing only in case count as repeated, since method() could find just the first of
// them.
void InvokableInterface::addMethod(InvokableMethod method) {
    if (this->method(method.name))
        throw ESOAPError("Operação " + method.name + " repetida na interface " + name_);
    methods_.push_back(std::move(method));
}

const InvokableMethod* InvokableInterface::method(std::string_view name) const {
    for (const auto& m : methods_)
        if (SameText(m.name, name)) return &m;
    return nullptr;
}

TIntfInvokeOptions::TIntfInvokeOptions(std::initializer_list<TIntfInvokeOption> options) {
    // Each option's enum value is a bit position, so a set is one integer and += is a plain union
    // that never removes an option.
    for (auto o : options) bits_ |= 1u << o;
}

TIntfInvokeOptions& TIntfInvokeOptions::operator+=(TIntfInvokeOptions other) {
    bits_ |= other.bits_;
    return *this;
}

namespace {

// The entries of an operation and of a parameter, by names compared without regard to case.
template <class Methods>
auto* methodEntry(Methods& methods, std::string_view name) {
    for (auto& m : methods)
        if (SameText(m.name, name)) return &m;
    // decltype does not evaluate front(), so an empty list is fine here. The cast gives both
    // returns one type, const or not to match the list.
    return static_cast<decltype(&methods.front())>(nullptr);
}

template <class Params>
auto* paramEntry(Params& params, std::string_view method, std::string_view param) {
    for (auto& p : params)
        if (SameText(p.methodName, method) && SameText(p.paramName, param)) return &p;
    return static_cast<decltype(&params.front())>(nullptr);
}

}  // namespace

const MethodRegistration* InterfaceRegistration::method(std::string_view name) const {
    return methodEntry(methods, name);
}

const ParamRegistration* InterfaceRegistration::param(std::string_view method,
                                                      std::string_view param) const {
    return paramEntry(params, method, param);
}

TInvokableClassRegistry::TInvokableClassRegistry() = default;
TInvokableClassRegistry::~TInvokableClassRegistry() = default;

void TInvokableClassRegistry::RegisterInterface(std::shared_ptr<const InvokableInterface> intf,
                                                std::string nameSpace, std::string encoding,
                                                std::string documentation,
                                                std::string externalName) {
    if (!intf) throw ESOAPError("RegisterInterface sem interface");
    // A second registration of the same object is ignored without an error: the namespace and
    // other texts of the first one stay.
    if (registrationOf(*intf)) return;
    InterfaceRegistration entry;
    entry.intf = std::move(intf);
    // The flag records that a namespace was given; it must be set before the string is moved away.
    if (!nameSpace.empty()) entry.options += {ioHasNamespace};
    entry.nameSpace = std::move(nameSpace);
    entry.encoding = std::move(encoding);
    entry.documentation = std::move(documentation);
    entry.externalName = std::move(externalName);
    entries_.push_back(std::move(entry));
}

// The writable counterpart of registrationOf for the Register calls: it throws where that one
// returns null.
InterfaceRegistration& TInvokableClassRegistry::entryOf(const InvokableInterface& intf) {
    for (auto& e : entries_)
        if (e.intf.get() == &intf) return e;
    throw ESOAPError("Interface " + intf.name() + " não registrada");
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InvokableInterface& intf,
                                                        std::string action) {
    auto& e = entryOf(intf);
    e.defaultSOAPAction = std::move(action);
    e.options += {ioHasDefaultSOAPAction};
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InvokableInterface& intf,
                                                    TIntfInvokeOptions options) {
    entryOf(intf).options += options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InvokableInterface& intf, std::string method,
                                                 std::string externalName, std::string info,
                                                 int flags) {
    InterfaceRegistration& e = entryOf(intf);
    // Registering an operation again overwrites its external name, info and flags, while a new one
    // gets an entry first. The name is not checked against the methods the interface declares.
    MethodRegistration* m = methodEntry(e.methods, method);
    if (!m) m = &e.methods.emplace_back(MethodRegistration{std::move(method), {}, {}, 0});
    m->externalName = std::move(externalName);
    m->info = std::move(info);
    m->flags = flags;
}

void TInvokableClassRegistry::RegisterParamInfo(const InvokableInterface& intf, std::string method,
                                                std::string param, std::string externalName,
                                                std::string info, int flags) {
    InterfaceRegistration& e = entryOf(intf);
    ParamRegistration* p = paramEntry(e.params, method, param);
    if (!p)
        p = &e.params.emplace_back(
            ParamRegistration{std::move(method), std::move(param), {}, {}, 0});
    p->externalName = std::move(externalName);
    p->info = std::move(info);
    // Flags accumulate here, unlike those of an operation: registering 1 and then 4 leaves 5. The
    // two texts are replaced.
    p->flags |= flags;
}

bool TInvokableClassRegistry::UnregisterInterface(const InvokableInterface& intf) {
    // Erasing drops the registry's share of the interface and ends the life of its entry, so
    // pointers obtained from the lookups must not be kept across this call. The result is false
    // when it was not registered.
    return std::erase_if(entries_,
                         [&](const InterfaceRegistration& e) { return e.intf.get() == &intf; }) > 0;
}

const InterfaceRegistration* TInvokableClassRegistry::registrationOf(
    const InvokableInterface& intf) const {
    for (const auto& e : entries_)
        if (e.intf.get() == &intf) return &e;
    return nullptr;
}

// Returns the earliest registered of several interfaces with this name; interfacesNamed gives them
// all in registration order.
const InterfaceRegistration* TInvokableClassRegistry::findInterface(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.intf->name() == name) return &e;
    return nullptr;
}

std::vector<const InterfaceRegistration*> TInvokableClassRegistry::interfacesNamed(
    std::string_view name) const {
    std::vector<const InterfaceRegistration*> out;
    for (const auto& e : entries_)
        if (e.intf->name() == name) out.push_back(&e);
    return out;
}

// An unregistered interface is an error, but an undeclared operation just gives an empty string.
std::string TInvokableClassRegistry::GetActionURIOfInfo(const InvokableInterface& intf,
                                                        std::string_view method) const {
    const auto* e = registrationOf(intf);
    if (!e) throw ESOAPError("Interface " + intf.name() + " não registrada");
    const InvokableMethod* declared = intf.method(method);
    if (!declared) return {};
    std::string action = e->defaultSOAPAction;
    static constexpr std::string_view placeholder = "%operationName%";
    auto pos = action.find(placeholder);
    // The declared spelling goes in, not the caller's: "Svc#%operationName%" asked for "getitem"
    // gives "Svc#GetItem" if that is how it was declared. Only the first placeholder is replaced,
    // and an action without one is returned unchanged for each operation.
    if (pos != std::string::npos) action.replace(pos, placeholder.size(), declared->name);
    return action;
}

TInvokableClassRegistry& InvRegistry() {
    // Never destroyed: at process exit the descriptions still held may belong to a library whose
    // code is already gone; a library that unloads takes its own back first.
    static auto* registry = new TInvokableClassRegistry;
    return *registry;
}

}  // namespace zv
