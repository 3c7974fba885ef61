/*
 * Keeps the table that ties described XML types to a namespace and an XML name, plus a second
 * table of external names for single elements. Registration only appends, so duplicates stay and
 * the earliest entry answers a look-up, which is a linear scan. Entries are removed by the address
 * of the description, not by name, so two descriptions with equal names are told apart. The tables
 * hold shared references, and no call takes a lock.
 */
#include "platform/soap/type_registry.h"

#include <unordered_set>

namespace zv {

TRemotableTypeRegistry::TRemotableTypeRegistry() = default;
TRemotableTypeRegistry::~TRemotableTypeRegistry() = default;

void TRemotableTypeRegistry::RegisterXSClass(std::shared_ptr<const RemotableClass> cls,
                                             std::string nameSpace, std::string name,
                                             std::string externalName, bool isScalar,
                                             TObjMultiOptions multiRef) {
    if (!cls) throw ESOAPError("RegisterXSClass sem classe");
    // The default name is read here, before `cls` is moved into the entry. An empty external name
    // is stored as it is, and xmlName() then falls back to the name.
    if (name.empty()) name = cls->name();
    entries_.push_back(XSRegistration{XSRegistration::Kind::Class, std::move(cls),
                                      std::move(nameSpace), std::move(name),
                                      std::move(externalName), isScalar, multiRef});
}

void TRemotableTypeRegistry::RegisterXSInfo(std::shared_ptr<const XSTypeInfo> type,
                                            std::string nameSpace, std::string name,
                                            std::string externalName) {
    if (!type) throw ESOAPError("RegisterXSInfo sem tipo");
    // classOf casts each Kind::Class entry to RemotableClass, so classes enter only through
    // RegisterXSClass, whose parameter type guarantees that cast.
    if (type->kind() == TypeKind::Class)
        throw ESOAPError("A classe " + type->name() + " se registra por RegisterXSClass");
    if (name.empty()) name = type->name();
    entries_.push_back(XSRegistration{XSRegistration::Kind::Info, std::move(type),
                                      std::move(nameSpace), std::move(name),
                                      std::move(externalName), false, TObjMultiOptions::ocDefault});
}

void TRemotableTypeRegistry::RegisterExternalPropName(std::shared_ptr<const XSTypeInfo> type,
                                                      std::string internalName,
                                                      std::string externalName) {
    if (!type) throw ESOAPError("RegisterExternalPropName sem tipo");
    props_.push_back(ExternalPropRegistration{std::move(type), std::move(internalName),
                                              std::move(externalName)});
}

// The result counts both tables: a description registered twice with one external name gives 3. If
// the registry held the last references, the description is destroyed here and the caller's
// reference dangles.
std::size_t TRemotableTypeRegistry::UnregisterXSType(const XSTypeInfo& type) {
    return std::erase_if(entries_, [&](const XSRegistration& e) { return e.type.get() == &type; }) +
           std::erase_if(props_,
                         [&](const ExternalPropRegistration& p) { return p.type.get() == &type; });
}

std::size_t TRemotableTypeRegistry::UnregisterXSTypes(
    const std::vector<std::shared_ptr<const XSTypeInfo>>& types) {
    std::unordered_set<const XSTypeInfo*> gone;
    // The set holds addresses, so a description listed twice counts once; a null matches nothing,
    // since registration refuses null.
    for (const auto& t : types) gone.insert(t.get());
    return std::erase_if(entries_,
                         [&](const XSRegistration& e) { return gone.count(e.type.get()); }) +
           std::erase_if(props_, [&](const ExternalPropRegistration& p) {
               return gone.count(p.type.get()) != 0;
           });
}

std::shared_ptr<const RemotableClass> TRemotableTypeRegistry::classOf(
    std::string_view nameSpace, std::string_view xmlName) const {
    for (const auto& e : entries_)
        if (e.kind == XSRegistration::Kind::Class && e.nameSpace == nameSpace &&
            e.xmlName() == xmlName)
            return std::static_pointer_cast<const RemotableClass>(e.type);
    return nullptr;
}

std::shared_ptr<const XSTypeInfo> TRemotableTypeRegistry::infoOf(std::string_view nameSpace,
                                                                 std::string_view xmlName) const {
    for (const auto& e : entries_)
        if (e.kind == XSRegistration::Kind::Info && e.nameSpace == nameSpace &&
            e.xmlName() == xmlName)
            return e.type;
    return nullptr;
}

// The pointer leads into the vector, so a later registration or removal can invalidate it; use it
// before changing the registry.
const XSRegistration* TRemotableTypeRegistry::registrationOf(const XSTypeInfo& type) const {
    for (const auto& e : entries_)
        if (e.type.get() == &type) return &e;
    return nullptr;
}

std::string TRemotableTypeRegistry::externalPropName(const RemotableClass& cls,
                                                     std::string_view internalName) const {
    // Walks from the class up to its root, so a name registered for a derived class wins over one
    // its base has for the same element.
    for (const RemotableClass* c = &cls; c; c = c->parent())
        for (const auto& p : props_)
            if (p.type.get() == c && p.internalName == internalName) return p.externalName;
    return {};
}

TRemotableTypeRegistry& RemClassRegistry() {
    // Never destroyed: at process exit the descriptions still held may belong to a library whose
    // code is already gone; a library that unloads takes its own back first.
    static auto* registry = new TRemotableTypeRegistry;
    return *registry;
}

TRemotableTypeRegistry& RemTypeRegistry() {
    return RemClassRegistry();
}

}  // namespace zv
