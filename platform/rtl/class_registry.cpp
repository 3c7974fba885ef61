/*
 * Keeps one map from class name to registered class, built at its first use, which the functions
 * here add to, remove from and search.
 */
#include "platform/rtl/class_registry.h"

namespace zv {

TRegisteredObject::~TRegisteredObject() = default;

TRegisteredClass::TRegisteredClass(std::string name, Factory factory)
    : name_(std::move(name)), factory_(std::move(factory)) {}

namespace {

// Function-local so that registrations made by static initialisers of other libraries find it
// constructed whatever the load order.
std::map<std::string, TRegisteredClass, std::less<>>& registry() {
    static std::map<std::string, TRegisteredClass, std::less<>> classes;
    return classes;
}

}  // namespace

void RegisterClass(TRegisteredClass cls) {
    auto& classes = registry();
    // Copied out first: cls is moved into the map, and the name is still needed for the key and
    // the error. A duplicate leaves the first registration in place.
    std::string name = cls.ClassName();
    if (!classes.emplace(name, std::move(cls)).second)
        throw ELogicError("class " + name + " registered twice");
}

bool UnregisterClass(std::string_view name) {
    auto& classes = registry();
    auto it = classes.find(name);
    if (it == classes.end()) return false;
    classes.erase(it);
    return true;
}

const TRegisteredClass* GetClass(std::string_view name) {
    auto& classes = registry();
    auto it = classes.find(name);
    // The pointer is into the map, whose entries stay put while others come and go; it holds until
    // this class is unregistered.
    return it == classes.end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredClassNames() {
    std::vector<std::string> names;
    for (const auto& entry : registry()) names.push_back(entry.first);
    return names;
}

}  // namespace zv
