/*
 * Parses the contract text linked in as a character array into one shared ServiceArea, and offers
 * the load and unload steps that register it under a shared run-once counter.
 */
#include "services/cargo/cargo_area.h"

#include <string_view>

#include "services/service_modules.h"

namespace zv {

extern const char ws_cargas_contracts[];
extern const std::size_t ws_cargas_contracts_size;

namespace {

RunOnceCounter& counter() {
    static RunOnceCounter c;
    return c;
}

}  // namespace

std::shared_ptr<const ServiceArea> cargoAreaPtr() {
    // If parse throws, the static stays uninitialised and the next call parses again.
    static const std::shared_ptr<const ServiceArea> area =
        ServiceArea::parse(std::string_view(ws_cargas_contracts, ws_cargas_contracts_size),
                           "services/cargo/ws_cargas.contracts");
    return area;
}

const ServiceArea& cargoArea() {
    return *cargoAreaPtr();
}

void registerCargoArea() {
    counter().enter([] { cargoArea().registerWith(InvRegistry(), RemClassRegistry()); });
}

void unloadCargoArea() {
    counter().leave();
}

ServiceModule cargoAreaModule() {
    return {ServiceModuleOrder::Cargo, "WSCargas", &registerCargoArea, &unloadCargoArea};
}

int cargoAreaLoadCount() {
    return counter().count();
}

}  // namespace zv
