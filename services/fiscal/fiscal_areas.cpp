/*
 * Turns three built-in contract texts into service areas on first demand and offers each as a
 * module whose load step registers it with the process-wide SOAP registries. Each area has a
 * counter of its own, which the load step enters, the unload step leaves and the load-count
 * function reads.
 */
#include "services/fiscal/fiscal_areas.h"

#include <string_view>

namespace zv {

// The arrays have no bound here, so each length comes as a separate symbol, and the views built
// from the pairs need no terminating null.
extern const char ws_nfe_contracts[];
extern const std::size_t ws_nfe_contracts_size;
extern const char ws_cte_contracts[];
extern const std::size_t ws_cte_contracts_size;
extern const char ws_mdfe_contracts[];
extern const std::size_t ws_mdfe_contracts_size;

namespace {

RunOnceCounter invoiceCounter, cteCounter, manifestCounter;

// The area is a ready argument, so its text is parsed before the counter is entered: a parse error
// leaves the counter untouched.
void registerArea(RunOnceCounter& counter, const ServiceArea& area) {
    counter.enter([&] { area.registerWith(InvRegistry(), RemClassRegistry()); });
}

}  // namespace

std::shared_ptr<const ServiceArea> invoiceAreaPtr() {
    // If parsing throws, the static stays uninitialised and the next call parses again.
    static const std::shared_ptr<const ServiceArea> area =
        ServiceArea::parse(std::string_view(ws_nfe_contracts, ws_nfe_contracts_size),
                           "services/fiscal/ws_nfe.contracts");
    return area;
}

std::shared_ptr<const ServiceArea> cteAreaPtr() {
    static const std::shared_ptr<const ServiceArea> area =
        ServiceArea::parse(std::string_view(ws_cte_contracts, ws_cte_contracts_size),
                           "services/fiscal/ws_cte.contracts");
    return area;
}

std::shared_ptr<const ServiceArea> manifestAreaPtr() {
    static const std::shared_ptr<const ServiceArea> area =
        ServiceArea::parse(std::string_view(ws_mdfe_contracts, ws_mdfe_contracts_size),
                           "services/fiscal/ws_mdfe.contracts");
    return area;
}

ServiceModule invoiceAreaModule() {
    return {ServiceModuleOrder::Invoice, "WSNFe",
            [] { registerArea(invoiceCounter, invoiceArea()); }, [] { invoiceCounter.leave(); }};
}

ServiceModule cteAreaModule() {
    return {ServiceModuleOrder::CTe, "WSCTe", [] { registerArea(cteCounter, cteArea()); },
            [] { cteCounter.leave(); }};
}

ServiceModule manifestAreaModule() {
    return {ServiceModuleOrder::Manifest, "WSMDFe",
            [] { registerArea(manifestCounter, manifestArea()); }, [] { manifestCounter.leave(); }};
}

int invoiceAreaLoadCount() {
    return invoiceCounter.count();
}
int cteAreaLoadCount() {
    return cteCounter.count();
}
int manifestAreaLoadCount() {
    return manifestCounter.count();
}

}  // namespace zv
