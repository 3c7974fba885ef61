#pragma once
// The freight platform's cargo area: the interface ICargas and its data contracts, enumerations
// and array types, read from ws_cargas.contracts and registered with the SOAP run time at load.

#include <memory>

#include "services/contract_file.h"
#include "services/service_modules.h"

namespace zv {

// Read once, on first use; the registries share it.
const ServiceArea& cargoArea();
std::shared_ptr<const ServiceArea> cargoAreaPtr();

// The module's load step (run once per load) and its unload step (only the counter goes back).
void registerCargoArea();
void unloadCargoArea();
// The module as the library's load step lists it.
ServiceModule cargoAreaModule();
int cargoAreaLoadCount();

}  // namespace zv
