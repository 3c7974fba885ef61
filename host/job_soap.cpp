// zorvafin-host soap: what the library's load registered with the SOAP run time, read from the
// run time's registries while the library is loaded: each interface with its registrations,
// the registered types, and the service areas the load left out for want of a setting.

#include <map>
#include <ostream>

#include "host/host_texts.h"
#include "host/job.h"
#include "platform/soap/invoke_registry.h"
#include "platform/soap/type_registry.h"
#include "services/service_areas.h"

namespace zv::host {
namespace {

// Bindings that would carry the credentials they take in a URL, by interface name and identifier.
bool credentialsInUrl(const InvokableInterface& intf, const std::vector<ServiceAreaEntry>& areas) {
    for (const ServiceAreaEntry& entry : areas)
        for (const auto& decl : entry.area->interfaceDecls())
            if (decl.credentialsInUrl && decl.intf->name() == intf.name() &&
                decl.intf->guid() == intf.guid())
                return true;
    return false;
}

void listRegistrations(JobContext& ctx) {
    std::ostream& out = ctx.out;
    const std::vector<ServiceAreaEntry> areas = serviceAreas();

    out << hostText("soap_interfaces", "interface | operações | métodos | parâmetros | namespace")
        << "\n";
    for (const InterfaceRegistration& reg : InvRegistry().interfaces()) {
        out << reg.wireName() << " | " << reg.intf->methods().size() << " | " << reg.methods.size()
            << " | " << reg.params.size() << " | " << reg.nameSpace;
        // Every transport must use TLS; this binding would still show the login in a URL.
        if (credentialsInUrl(*reg.intf, areas))
            out << " | "
                << hostText("soap_credenciais_url", "não usar com credenciais: vão na URL");
        out << "\n";
    }

    std::map<TypeKind, std::size_t> kinds;
    for (const XSRegistration& reg : RemClassRegistry().registrations()) ++kinds[reg.type->kind()];
    out << hostText("soap_tipos", "classes | enumerações | arrays | tipos de texto | nomes de item")
        << "\n"
        << kinds[TypeKind::Class] << " | " << kinds[TypeKind::Enumeration] << " | "
        << kinds[TypeKind::Array] << " | " << kinds[TypeKind::String] << " | "
        << RemClassRegistry().externalPropNames().size() << "\n";

    for (const ServiceAreaEntry& entry : areas)
        for (const std::string& key : entry.area->missingSettings())
            out << entry.module << " | "
                << hostText("soap_sem_host", "não registrado; falta a configuração") << " [soap] "
                << key << "\n";
}

}  // namespace

ZV_HOST_JOB(soap, {
                      .usage = "soap",
                      .summary = "lista o que a carga da biblioteca registrou no SOAP",
                      .maxArgs = 0,
                      .run = listRegistrations,
                  });

}  // namespace zv::host
