#pragma once
// The outside partners' services: postal codes, trip monitoring, meat traceability, invoice
// download, received invoices, route planning, the trip plan (carried by two modules), freight
// payment and insurance endorsement. Each is read from its contract file and registered with the
// SOAP run time at load as a service module of its own.

#include <memory>
#include <vector>

#include "services/contract_file.h"
#include "services/service_modules.h"

namespace zv {

enum class PartnerService {
    PostalCode,            // ISDMCep
    TripMonitoring,        // SiviraFullWebServiceSoap, HttpGet, HttpPost
    MeatTraceability,      // LeitorCarnesWS
    InvoiceDownload,       // InvoiceCareServicesSoap
    ReceivedInvoiceStore,  // ISDM
    RoutePlanning,         // VisiLog_Rotas_PRO_WSSoap
    TripPlanFirst,         // ISMP of VezadoLogProd
    FreightPayment,        // WSTransacional
    InsuranceEndorsement,  // ATMWebSvrPortType
    TripPlanSecond,        // ISMP of VezadoLog
};

// Every partner service in the load order of its module.
const std::vector<PartnerService>& partnerServices();

// The service's area, read once on first use. The two trip-plan modules read the same file into
// two sets of classes of their own.
std::shared_ptr<const ServiceArea> partnerAreaPtr(PartnerService service);
inline const ServiceArea& partnerArea(PartnerService service) {
    return *partnerAreaPtr(service);
}

// The module as the load step adds it: registration guarded by the module's own run-once
// counter; the unload step only steps the counter back.
ServiceModule partnerModule(PartnerService service);
int partnerLoadCount(PartnerService service);

}  // namespace zv
