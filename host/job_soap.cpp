// zorvafin-host soap: the SOAP service areas the library registers at load, one line each.

#include <iomanip>
#include <ostream>

#include "host/job.h"
#include "services/service_areas.h"

namespace zv::host {
namespace {

void listAreas(JobContext& ctx) {
    std::ostream& out = ctx.out;
    // The header is padded by hand: its accented letters take two bytes each.
    out << "área            interface                      operações  enumerações  arrays  "
           "contratos\n";
    for (const ServiceAreaEntry& entry : serviceAreas()) {
        const ServiceArea& area = *entry.area;
        for (const auto& decl : area.interfaceDecls()) {
            out << std::left << std::setw(16) << entry.module << std::setw(30) << decl.intf->name()
                << std::right << std::setw(10) << decl.intf->methods().size() << std::setw(13)
                << area.enumerations().size() << std::setw(8) << area.arrays().size()
                << std::setw(11) << area.contracts().size();
            // Every transport must use TLS; this binding would still show the login in a URL.
            if (decl.credentialsInUrl) out << "  (não usar com credenciais: vão na URL)";
            out << "\n";
        }
    }
}

}  // namespace

ZV_HOST_JOB(soap, {
                      .usage = "soap",
                      .summary = "lista as áreas de serviço SOAP que a biblioteca registra",
                      .maxArgs = 0,
                      .usesLibrary = false,
                      .run = listAreas,
                  });

}  // namespace zv::host
