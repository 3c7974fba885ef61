#pragma once
// The freight platform's fiscal-document areas: invoices (INFe), transport documents (ICTe) and
// manifests (IMDFe), each read from its contract file and registered with the SOAP run time at
// load as a service module of its own.

#include <memory>

#include "services/contract_file.h"
#include "services/service_modules.h"

namespace zv {

// Each area is read once, on first use; the registries share it.
std::shared_ptr<const ServiceArea> invoiceAreaPtr();
std::shared_ptr<const ServiceArea> cteAreaPtr();
std::shared_ptr<const ServiceArea> manifestAreaPtr();
inline const ServiceArea& invoiceArea() {
    return *invoiceAreaPtr();
}
inline const ServiceArea& cteArea() {
    return *cteAreaPtr();
}
inline const ServiceArea& manifestArea() {
    return *manifestAreaPtr();
}

// The modules as the load step adds them: registration guarded by the module's own run-once
// counter; the unload step only steps the counter back.
ServiceModule invoiceAreaModule();
ServiceModule cteAreaModule();
ServiceModule manifestAreaModule();
int invoiceAreaLoadCount();
int cteAreaLoadCount();
int manifestAreaLoadCount();

}  // namespace zv
