// The service modules' registration as a step of the library's load. What the modules registered
// is taken out of the process-wide SOAP registries again when the library unloads: those outlive
// the library, and descriptions made by its code must not stay behind when the code is unmapped.

#include <memory>
#include <vector>

#include "core/load_steps.h"
#include "platform/soap/invoke_registry.h"
#include "platform/soap/type_registry.h"
#include "services/cargo/cargo_area.h"
#include "services/fiscal/fiscal_areas.h"
#include "services/leftovers/leftover_globals.h"
#include "services/partners/partner_services.h"
#include "services/service_modules.h"

namespace zv {
namespace {

struct Registered {
    std::vector<std::shared_ptr<const InvokableInterface>> interfaces;
    std::vector<std::shared_ptr<const XSTypeInfo>> types;
};

Registered& registered() {
    static Registered r;
    return r;
}

void loadServices() {
    addServiceModule(cargoAreaModule());
    addServiceModule(invoiceAreaModule());
    addServiceModule(cteAreaModule());
    addServiceModule(manifestAreaModule());
    for (PartnerService service : partnerServices()) addServiceModule(partnerModule(service));
    loadLeftoverGlobals();

    TInvokableClassRegistry& inv = InvRegistry();
    TRemotableTypeRegistry& rem = RemClassRegistry();
    const std::size_t interfaces = inv.interfaces().size();
    const std::size_t types = rem.registrations().size();
    const std::size_t props = rem.externalPropNames().size();

    Registered& r = registered();
    // Noted even when a module fails half-way, so that the step's unload takes that back too.
    struct Note {
        std::size_t interfaces, types, props;
        Registered& r;
        ~Note() {
            TInvokableClassRegistry& inv = InvRegistry();
            TRemotableTypeRegistry& rem = RemClassRegistry();
            for (std::size_t i = interfaces; i < inv.interfaces().size(); ++i)
                r.interfaces.push_back(inv.interfaces()[i].intf);
            for (std::size_t i = types; i < rem.registrations().size(); ++i)
                r.types.push_back(rem.registrations()[i].type);
            for (std::size_t i = props; i < rem.externalPropNames().size(); ++i)
                r.types.push_back(rem.externalPropNames()[i].type);
        }
    } note{interfaces, types, props, r};
    registerSoapServices();
}

void unloadServices() {
    unloadSoapServices();
    releaseLeftoverGlobals();
    Registered& r = registered();
    for (const auto& intf : r.interfaces) InvRegistry().UnregisterInterface(*intf);
    RemClassRegistry().UnregisterXSTypes(r.types);
    r.interfaces.clear();
    r.types.clear();
}

}  // namespace

void addServicesLoadSteps() {
    addLoadStep(
        {"services.soap", LoadOrder::SoapServices, &loadServices, nullptr, &unloadServices});
}

}  // namespace zv
