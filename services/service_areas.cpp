#include "services/service_areas.h"

#include "services/cargo/cargo_area.h"
#include "services/fiscal/fiscal_areas.h"

namespace zv {

std::vector<ServiceAreaEntry> serviceAreas() {
    return {
        {"WSCargas", cargoAreaPtr()},
        {invoiceAreaModule().name, invoiceAreaPtr()},
        {cteAreaModule().name, cteAreaPtr()},
        {manifestAreaModule().name, manifestAreaPtr()},
    };
}

}  // namespace zv
