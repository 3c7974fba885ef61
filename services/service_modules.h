#pragma once
// The SOAP service modules of the library and their load-time registration. The load step adds
// each module to the list with its place in the load order; registerSoapServices() runs every
// module's registration in that order, each at most once per load (its own run-once counter).

#include <string>
#include <vector>

namespace zv {

// Load order of the service modules' registrations.
enum class ServiceModuleOrder : int {
    PostalCode = 10,
    TripMonitoring = 20,
    MeatTraceability = 30,
    Cargo = 40,
    Invoice = 50,
    CTe = 60,
    Manifest = 70,
    InvoiceDownload = 80,
    ReceivedInvoiceStore = 90,
    RoutePlanning = 100,
    TripPlanFirst = 110,
    FreightPayment = 120,
    InsuranceEndorsement = 130,
    TripPlanSecond = 140,
};

// Guards a module's registration: the work runs only while the count is zero, then the count
// goes up; the unload step only steps it back.
class RunOnceCounter {
  public:
    template <class Work>
    void enter(Work&& work) {
        if (count_ == 0) work();
        ++count_;
    }
    void leave() {
        if (count_ > 0) --count_;
    }
    int count() const { return count_; }

  private:
    int count_ = 0;
};

struct ServiceModule {
    ServiceModuleOrder order;
    std::string name;
    void (*load)();    // registration, guarded by the module's counter
    void (*unload)();  // steps the counter back; unregisters nothing
};

// Called from the load step (services/load_step.cpp). Adding the same module again changes
// nothing; another module at a taken place throws.
bool addServiceModule(ServiceModule module);

// Every module's registration, in load order (the library's load step, services/load_step.cpp).
void registerSoapServices();
// Every module's counter stepped back, in reverse order; the load step then takes what the
// modules registered back out of the SOAP registries.
void unloadSoapServices();

// Names of the known modules in load order.
std::vector<std::string> serviceModuleNames();

}  // namespace zv
