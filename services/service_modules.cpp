/*
 * Keeps the process-wide list of service modules sorted by load order, so registration walks it
 * forwards and unloading backwards.
 */
#include "services/service_modules.h"

#include <algorithm>

#include "platform/soap/type_model.h"

namespace zv {

namespace {

// Built on first call, so a module can be added whatever the order of static initialisation.
std::vector<ServiceModule>& modules() {
    static std::vector<ServiceModule> list;
    return list;
}

}  // namespace

bool addServiceModule(ServiceModule module) {
    auto& list = modules();
    for (const auto& m : list)
        if (m.order == module.order) {
            // The load step adds its modules on every load; the same module again is no change.
            if (m.name == module.name && m.load == module.load && m.unload == module.unload)
                return true;
            throw ESOAPError("Módulo de serviço " + module.name + " na posição de " + m.name);
        }
    // No equal place is left here, so this finds the first larger one: 20 added to 10 and 40 goes
    // between them, and the list stays sorted.
    auto at =
        std::upper_bound(list.begin(), list.end(), module.order,
                         [](ServiceModuleOrder o, const ServiceModule& m) { return o < m.order; });
    list.insert(at, std::move(module));
    return true;
}

void registerSoapServices() {
    for (const auto& m : modules()) m.load();
}

void unloadSoapServices() {
    const auto& list = modules();
    for (auto it = list.rbegin(); it != list.rend(); ++it) it->unload();
}

std::vector<std::string> serviceModuleNames() {
    std::vector<std::string> names;
    for (const auto& m : modules()) names.push_back(m.name);
    return names;
}

}  // namespace zv
