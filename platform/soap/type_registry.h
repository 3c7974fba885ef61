#pragma once
// The remotable-type registry: which class, enumeration or array type stands for which XML type
// in which namespace. Entries stay in registration order; a look-up by namespace and XML name
// answers with the first entry registered under them. One registry serves the whole process.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/type_model.h"

namespace zv {

enum class TObjMultiOptions { ocDefault, ocMultiRef, ocNoMultiRef };

struct XSRegistration {
    enum class Kind { Class, Info };
    Kind kind;
    std::shared_ptr<const XSTypeInfo> type;
    std::string nameSpace;
    std::string name;
    std::string externalName;
    bool isScalar = false;
    TObjMultiOptions multiRef = TObjMultiOptions::ocDefault;

    // The XML type: the external name where one was given, else the name.
    const std::string& xmlName() const { return externalName.empty() ? name : externalName; }
};

struct ExternalPropRegistration {
    std::shared_ptr<const XSTypeInfo> type;
    std::string internalName;
    std::string externalName;
};

class TRemotableTypeRegistry {
  public:
    TRemotableTypeRegistry();
    ~TRemotableTypeRegistry();
    TRemotableTypeRegistry(const TRemotableTypeRegistry&) = delete;
    TRemotableTypeRegistry& operator=(const TRemotableTypeRegistry&) = delete;

    // The registry keeps every registered description alive.
    void RegisterXSClass(std::shared_ptr<const RemotableClass> cls, std::string nameSpace,
                         std::string name, std::string externalName, bool isScalar = false,
                         TObjMultiOptions multiRef = TObjMultiOptions::ocDefault);
    void RegisterXSInfo(std::shared_ptr<const XSTypeInfo> type, std::string nameSpace,
                        std::string name, std::string externalName = {});
    void RegisterExternalPropName(std::shared_ptr<const XSTypeInfo> type, std::string internalName,
                                  std::string externalName);
    // Drops every registration and external name of this very description, as a library does
    // when it unloads; answers how many went.
    std::size_t UnregisterXSType(const XSTypeInfo& type);
    // The same for many descriptions at once, in one pass over the registrations.
    std::size_t UnregisterXSTypes(const std::vector<std::shared_ptr<const XSTypeInfo>>& types);

    const std::vector<XSRegistration>& registrations() const { return entries_; }
    const std::vector<ExternalPropRegistration>& externalPropNames() const { return props_; }

    // First class registered under the pair, or null.
    std::shared_ptr<const RemotableClass> classOf(std::string_view nameSpace,
                                                  std::string_view xmlName) const;
    // First enumeration or array type registered under the pair, or null.
    std::shared_ptr<const XSTypeInfo> infoOf(std::string_view nameSpace,
                                             std::string_view xmlName) const;
    // The first registration of this very description, or null.
    const XSRegistration* registrationOf(const XSTypeInfo& type) const;
    // The external name registered for an element of `cls` or of one of its bases; empty if none.
    std::string externalPropName(const RemotableClass& cls, std::string_view internalName) const;

  private:
    std::vector<XSRegistration> entries_;
    std::vector<ExternalPropRegistration> props_;
};

TRemotableTypeRegistry& RemClassRegistry();
// The same registry under its other name.
TRemotableTypeRegistry& RemTypeRegistry();

}  // namespace zv
