#pragma once
// A service area read from its contract file: the service interfaces, data contracts,
// enumerations and array types of one outside service, and their registration with the SOAP
// run time in the order the file declares them.
//
// The file is UTF-8 text, one declaration a line; '#' starts a comment line. Top-level lines:
//   interface <Name> <ns> <encoding> [guid <id>]
//     action <ns> [<suffix>] | action none   default SOAP action: the namespace, then the suffix
//     options <ioOption>...                  added to the interface's invoke options
//     credentials-in-url                     the binding would send its credentials in a URL
//     op <Name> [returns <Type>] [flags <n>] [return <Elem>]   with flags, the method info
//     [ReturnName="<Name>Result"]
//       param <name> <Type> [item <Item>] [reg <flags>] [inout|out]   reg: a parameter
//                                            registration is made; inout/out: read back
//       result reg <flags> [item <I>] [bare] registers the result element <Name>Result
//                                            (bare, also on param: no namespace of its own)
//   enum <Name> ["<XmlName>"] <ns> = <member> <member>...
//   array <Name> ["<XmlName>"] <ns> of <Type> item <Item>
//   text <Name> <ns>                         a text type registered under its own XML name
//   class <Name> "<XmlName>" <ns> [alias <Alias>] [extends <Base>]   the base's elements first;
//                                            without alias the XML type has a single class
//     <Element> <Type> [of <Type> item <Item>] [opt] [nil] [unbounded] [unqualified] [ref]
//                                            without opt a field is required (always written);
//                                            an array field without `of` has no item name
//   register <label>                         an explicit registration order, in steps: the
//     <Name> <Name>...                       interfaces first, then each named type (a contract
//                                            class with its item names, an element class, an
//                                            enumeration or array), every type exactly once
// An array of Byte (a body sent as base64) needs no item name.
// <ns> is `service` (the default service namespace), dc:<CLR namespace>, ms:Arrays, ms:Message
// or a full URI, whose host may be a [soap] setting, as http://{sivirafull_host}/path (their
// hosts too are settings; services/soap_hosts.h). Scalar types: string, Integer, Int64, Smallint,
// Byte, Boolean, Double, dateTime, decimal, base64, Variant, XMLDocument; any other type names an
// enumeration, array or class of the file.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/invoke_registry.h"
#include "platform/soap/remotable.h"
#include "platform/soap/type_registry.h"

namespace zv {

// The namespaces of the notations above under their published hosts, which are the defaults.
inline constexpr std::string_view kDefaultServiceNamespace = "http://tempuri.org/";
inline constexpr std::string_view kDataContractNamespace =
    "http://schemas.datacontract.org/2004/07/";
inline constexpr std::string_view kSerializationArraysNamespace =
    "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr std::string_view kSerializationMessageNamespace =
    "http://schemas.microsoft.com/Message";

// A malformed contract file; the message names the file, the line and the field.
class EContractFileError : public Exception {
  public:
    using Exception::Exception;
    ~EContractFileError() override;
};

class ServiceArea : public std::enable_shared_from_this<ServiceArea> {
  public:
    struct Contract {
        const RemotableClass* cls;    // the class that declares the elements
        const RemotableClass* alias;  // the element class, which declares nothing; may be null
        std::string xmlName;
        std::string nameSpace;
        // (element, item name) of each array-typed element, in declaration order.
        std::vector<std::pair<std::string, std::string>> itemNames;
    };
    struct TypeDecl {
        const XSTypeInfo* type;
        std::string xmlName;
        std::string nameSpace;
    };
    struct ParamDecl {
        std::string name;
        std::string item;
        bool registered = false;
        int flags = 0;
        bool bare = false;  // registered without a namespace of its own
    };
    struct MethodDecl {
        std::string name;
        bool hasMethodInfo = false;
        int flags = 0;
        std::vector<ParamDecl> params;
        bool resultRegistered = false;
        int resultFlags = 0;
        std::string returnName;  // empty: the operation's name followed by "Result"
        std::string resultItem;
        bool resultBare = false;
    };
    // One `register` block of the file: the type names in the order they are registered.
    struct RegistrationStep {
        std::string label;
        std::vector<std::string> names;
    };
    struct InterfaceDecl {
        std::shared_ptr<InvokableInterface> intf;
        std::string nameSpace;
        std::string encoding;
        // Marked where the binding would put the credentials it takes into a URL: such a
        // binding must not be used with them.
        bool credentialsInUrl = false;
        bool hasAction = false;  // an `action` line, even `action none` (an empty action)
        std::string action;
        TIntfInvokeOptions options;
        std::vector<MethodDecl> methods;
    };

    // Throws EContractFileError naming `sourceName`, the line and the field at fault.
    static std::shared_ptr<const ServiceArea> parse(std::string_view text, std::string sourceName);

    ServiceArea();
    ~ServiceArea();

    const std::string& sourceName() const { return sourceName_; }
    const std::vector<Contract>& contracts() const { return contracts_; }
    const std::vector<TypeDecl>& enumerations() const { return enums_; }
    const std::vector<TypeDecl>& arrays() const { return arrays_; }
    // Text types of their own (plain text registered under an XML type name).
    const std::vector<TypeDecl>& textTypes() const { return texts_; }
    const std::vector<InterfaceDecl>& interfaceDecls() const { return interfaces_; }
    // Empty when the types register in declaration order.
    const std::vector<RegistrationStep>& registrationSteps() const { return steps_; }

    // Area-scoped look-ups by class-side name (a property class or an alias); null if unknown.
    std::shared_ptr<const RemotableClass> classNamed(std::string_view name) const;
    std::shared_ptr<const EnumType> enumNamed(std::string_view name) const;
    std::shared_ptr<const ArrayType> arrayNamed(std::string_view name) const;
    std::shared_ptr<const InvokableInterface> interfaceNamed(std::string_view name) const;
    // The namespace a type of this area is declared in; empty for scalars and strangers.
    std::string nameSpaceOf(const XSTypeInfo& type) const;

    // A new, empty object of the named class; ESOAPError for a name the area does not declare.
    std::unique_ptr<TRemotable> create(std::string_view className) const;

    // The [soap] host settings the area's namespaces need and the settings file lacks; while
    // any is missing, registerWith registers nothing.
    const std::vector<std::string>& missingSettings() const { return missingSettings_; }

    // Makes every registration of the area, in file order.
    void registerWith(TInvokableClassRegistry& invokables, TRemotableTypeRegistry& types) const;

  private:
    friend class ContractFileParser;

    template <class T>
    std::shared_ptr<const T> share(const T* p) const {
        return p ? std::shared_ptr<const T>(shared_from_this(), p) : nullptr;
    }

    // Class: a contract class, its item names and its element class; Contract and Element:
    // the two apart, where the file's registration order puts them apart.
    enum class DeclKind { Interface, Enum, Array, Class, Contract, Element, Text };
    struct Decl {
        DeclKind kind;
        std::size_t index;
    };

    std::string sourceName_;
    std::vector<std::unique_ptr<XSTypeInfo>> types_;
    std::map<std::string, XSTypeInfo*, std::less<>> byName_;
    std::map<const XSTypeInfo*, std::string> nameSpaces_;
    std::vector<Contract> contracts_;
    std::vector<TypeDecl> enums_;
    std::vector<TypeDecl> arrays_;
    std::vector<TypeDecl> texts_;
    std::vector<InterfaceDecl> interfaces_;
    std::vector<Decl> order_;
    std::vector<RegistrationStep> steps_;
    std::vector<std::string> missingSettings_;
};

}  // namespace zv
