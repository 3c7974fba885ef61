#pragma once
// The invokable-interface registry: how each service interface is described to the SOAP client
// (namespace, encoding, SOAP action, invoke options, the names and namespaces of operations,
// parameters and results). Registration only fills the registry; nothing here opens a connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/type_model.h"

namespace zv {

// How a parameter travels: sent only (the default), sent and read back, or read back only.
enum class ParamMode { In, InOut, Out };

struct InvokableParam {
    std::string name;
    FieldType type;
    ParamMode mode = ParamMode::In;
};

struct InvokableMethod {
    std::string name;
    std::vector<InvokableParam> params;
    // Empty for a procedure, which returns nothing.
    std::optional<FieldType> result;
};

// A declared service interface (derived from the invokable base `IInvokable`). Each module that
// declares an interface owns its own declaration, even when two modules share one identifier.
class InvokableInterface {
  public:
    InvokableInterface(std::string name, std::string guid = {});
    ~InvokableInterface();

    const std::string& name() const { return name_; }
    const std::string& guid() const { return guid_; }
    const std::vector<InvokableMethod>& methods() const { return methods_; }
    // Two operations whose names differ only in case are one operation (ESOAPError).
    void addMethod(InvokableMethod method);
    // Found by name without regard to case; null for an operation the interface does not declare.
    const InvokableMethod* method(std::string_view name) const;

  private:
    std::string name_;
    std::string guid_;
    std::vector<InvokableMethod> methods_;
};

enum TIntfInvokeOption {
    ioDefault,
    ioDocument,
    ioLiteral,
    ioHasDefaultSOAPAction,
    ioHasReturnParamNames,
    ioHasNamespace,
    ioIsAppServerSOAP,
    ioHasUDDIInfo,
    ioHasAllSOAPActions,
    ioSOAP12,
};

class TIntfInvokeOptions {
  public:
    TIntfInvokeOptions() = default;
    TIntfInvokeOptions(std::initializer_list<TIntfInvokeOption> options);
    bool has(TIntfInvokeOption o) const { return (bits_ >> o) & 1u; }
    TIntfInvokeOptions& operator+=(TIntfInvokeOptions other);
    friend bool operator==(TIntfInvokeOptions, TIntfInvokeOptions) = default;

  private:
    std::uint32_t bits_ = 0;
};

struct ParamRegistration {
    std::string methodName;
    std::string paramName;
    std::string externalName;
    std::string info;  // such as [Namespace="..."] or [Namespace="...", ArrayItemName="..."]
    int flags = 0;
};

struct MethodRegistration {
    std::string name;
    std::string externalName;
    std::string info;  // such as [ReturnName="..."]
    int flags = 0;
};

struct InterfaceRegistration {
    std::shared_ptr<const InvokableInterface> intf;
    std::string nameSpace;
    std::string encoding;
    std::string documentation;
    std::string externalName;
    std::string defaultSOAPAction;
    TIntfInvokeOptions options;
    std::vector<MethodRegistration> methods;
    std::vector<ParamRegistration> params;

    // The wire name of the interface: the external name where one was given.
    const std::string& wireName() const {
        return externalName.empty() ? intf->name() : externalName;
    }
    // Entries are found by their names compared without regard to case.
    const MethodRegistration* method(std::string_view name) const;
    const ParamRegistration* param(std::string_view method, std::string_view param) const;
};

class TInvokableClassRegistry {
  public:
    TInvokableClassRegistry();
    ~TInvokableClassRegistry();
    TInvokableClassRegistry(const TInvokableClassRegistry&) = delete;
    TInvokableClassRegistry& operator=(const TInvokableClassRegistry&) = delete;

    // A second registration of the same declaration changes nothing.
    void RegisterInterface(std::shared_ptr<const InvokableInterface> intf, std::string nameSpace,
                           std::string encoding, std::string documentation = {},
                           std::string externalName = {});
    // The calls below name an interface that must already be registered (ESOAPError otherwise).
    void RegisterDefaultSOAPAction(const InvokableInterface& intf, std::string action);
    // Adds to the interface's options.
    void RegisterInvokeOptions(const InvokableInterface& intf, TIntfInvokeOptions options);
    // The entry is made on the first mention of the operation (names compared without regard to
    // case); a later one replaces its external name, text and flags.
    void RegisterMethodInfo(const InvokableInterface& intf, std::string method,
                            std::string externalName, std::string info, int flags);
    // Likewise per operation and parameter, but a later registration adds its flags to those
    // already registered.
    void RegisterParamInfo(const InvokableInterface& intf, std::string method, std::string param,
                           std::string externalName, std::string info, int flags);
    // Drops the declaration's registration, as a library does when it unloads; false when it
    // was not registered.
    bool UnregisterInterface(const InvokableInterface& intf);

    const std::vector<InterfaceRegistration>& interfaces() const { return entries_; }
    const InterfaceRegistration* registrationOf(const InvokableInterface& intf) const;
    // The first interface registered under that name.
    const InterfaceRegistration* findInterface(std::string_view name) const;
    // Every registration under that name, in registration order: where two declarations share
    // a name, the first is the one findInterface answers with.
    std::vector<const InterfaceRegistration*> interfacesNamed(std::string_view name) const;
    // The default action with its first "%operationName%" replaced by the operation's name;
    // empty for an operation the interface does not declare.
    std::string GetActionURIOfInfo(const InvokableInterface& intf, std::string_view method) const;

  private:
    InterfaceRegistration& entryOf(const InvokableInterface& intf);

    std::vector<InterfaceRegistration> entries_;
};

TInvokableClassRegistry& InvRegistry();

}  // namespace zv
