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
    std::string name = cls.ClassName();
    if (!classes.emplace(name, std::move(cls)).second)
        throw std::logic_error("class " + name + " registered twice");
}

const TRegisteredClass* GetClass(std::string_view name) {
    auto& classes = registry();
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
}

}  // namespace zv
