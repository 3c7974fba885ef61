#include "services/service_modules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/cargo/cargo_area.h"

namespace zv {
namespace {

std::vector<std::string>& loadLog() {
    static std::vector<std::string> log;
    return log;
}

// Two modules around the cargo area in the load order; each notes how far the cargo area was.
RunOnceCounter postalCounter, invoiceCounter;

void loadPostal() {
    postalCounter.enter(
        [] { loadLog().push_back("postal cargo=" + std::to_string(cargoAreaLoadCount())); });
}
void loadInvoice() {
    invoiceCounter.enter(
        [] { loadLog().push_back("invoice cargo=" + std::to_string(cargoAreaLoadCount())); });
}

// As the library's load step lists them.
const bool cargo = addServiceModule(cargoAreaModule());
const bool postal = addServiceModule(
    {ServiceModuleOrder::PostalCode, "test-postal", &loadPostal, [] { postalCounter.leave(); }});
const bool invoice = addServiceModule(
    {ServiceModuleOrder::Invoice, "test-invoice", &loadInvoice, [] { invoiceCounter.leave(); }});

TEST(ServiceModules, RegisterOnceEachInLoadOrder) {
    ASSERT_TRUE(cargo && postal && invoice);
    EXPECT_THAT(serviceModuleNames(),
                ::testing::ElementsAre("test-postal", "WSCargas", "test-invoice"));
    int before = cargoAreaLoadCount();
    ASSERT_EQ(before, 0);

    registerSoapServices();
    EXPECT_THAT(loadLog(), ::testing::ElementsAre("postal cargo=0", "invoice cargo=1"));
    const InterfaceRegistration* cargas = InvRegistry().findInterface("ICargas");
    ASSERT_NE(cargas, nullptr);
    std::size_t types = RemClassRegistry().registrations().size();
    EXPECT_EQ(types, 648u);

    // A second load step makes no second registration.
    registerSoapServices();
    EXPECT_EQ(loadLog().size(), 2u);
    EXPECT_EQ(cargoAreaLoadCount(), 2);
    EXPECT_EQ(RemClassRegistry().registrations().size(), types);
    EXPECT_EQ(InvRegistry().registrationOf(*cargas->intf)->params.size(), 187u);

    // Unloading only steps the counters back; the registrations stay.
    unloadSoapServices();
    unloadSoapServices();
    EXPECT_EQ(cargoAreaLoadCount(), 0);
    EXPECT_EQ(RemClassRegistry().registrations().size(), types);
    EXPECT_NE(InvRegistry().findInterface("ICargas"), nullptr);
    EXPECT_THROW(addServiceModule({ServiceModuleOrder::Cargo, "again", &loadPostal, &loadPostal}),
                 ESOAPError);
}

}  // namespace
}  // namespace zv
