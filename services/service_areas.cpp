/*
 * Builds one list of all service areas by joining the four built-in ones with those of the partner
 * services, then sorting by module load order and dropping the sort key.
 */
#include "services/service_areas.h"

#include <algorithm>

#include "services/cargo/cargo_area.h"
#include "services/fiscal/fiscal_areas.h"
#include "services/partners/partner_services.h"

namespace zv {

std::vector<ServiceAreaEntry> serviceAreas() {
    struct Entry {
        ServiceModuleOrder order;
        ServiceAreaEntry entry;
    };
    std::vector<Entry> all = {
        {ServiceModuleOrder::Cargo, {"WSCargas", cargoAreaPtr()}},
        {ServiceModuleOrder::Invoice, {invoiceAreaModule().name, invoiceAreaPtr()}},
        {ServiceModuleOrder::CTe, {cteAreaModule().name, cteAreaPtr()}},
        {ServiceModuleOrder::Manifest, {manifestAreaModule().name, manifestAreaPtr()}},
    };
    for (PartnerService s : partnerServices()) {
        ServiceModule m = partnerModule(s);
        all.push_back({m.order, {m.name, partnerAreaPtr(s)}});
    }
    // A partner's place can fall before the four fixed entries, as PostalCode 10 does before Cargo
    // 40, so the joined list is out of load order until sorted.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<ServiceAreaEntry> out;
    for (auto& e : all) out.push_back(std::move(e.entry));
    return out;
}

}  // namespace zv
