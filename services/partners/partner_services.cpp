/*
 * Drives ten partner modules from one table whose rows tie a service to its contract text, its
 * load order and its load and unload functions. Looking up a row gives either the module
 * description or the area, which is parsed on first request and then kept. The load function
 * registers that area under a counter belonging to the service alone. A new partner needs a table
 * row, a slot in the area array and a case in the load count.
 */
#include "services/partners/partner_services.h"

#include <string_view>

namespace zv {

// Declares a contract text and its length, named after it with _size appended, as the array's
// bound is unknown here.
#define ZV_PARTNER_TEXT(symbol) \
    extern const char symbol[]; \
    extern const std::size_t symbol##_size;
ZV_PARTNER_TEXT(ws_sdm_cep_contracts)
ZV_PARTNER_TEXT(sivira_contracts)
ZV_PARTNER_TEXT(leitor_carnes_contracts)
ZV_PARTNER_TEXT(invoice_care_contracts)
ZV_PARTNER_TEXT(ws_sdm_contracts)
ZV_PARTNER_TEXT(visilog_rotas_contracts)
ZV_PARTNER_TEXT(smp_contracts)
ZV_PARTNER_TEXT(ws_transacional_contracts)
ZV_PARTNER_TEXT(atm_contracts)
#undef ZV_PARTNER_TEXT

namespace {

struct Partner {
    PartnerService service;
    ServiceModuleOrder order;
    const char* module;
    const char* text;
    // Points at the length symbol itself, which must outlive the table; it is read only when the
    // text is parsed.
    const std::size_t* size;
    const char* file;
    void (*load)();
    void (*unload)();
};

// Each service instantiates its own static counter, so load, unload and the load count for the
// same service meet at one object.
template <PartnerService S>
RunOnceCounter& counter() {
    static RunOnceCounter c;
    return c;
}

// The load and unload entries are plain function pointers and can carry no data, so the service is
// a template argument. The area is fetched inside the callback, and its text is therefore not
// parsed here unless the counter runs it.
template <PartnerService S>
void load() {
    counter<S>().enter([] { partnerArea(S).registerWith(InvRegistry(), RemClassRegistry()); });
}

template <PartnerService S>
void unload() {
    counter<S>().leave();
}

template <PartnerService S>
Partner partner(ServiceModuleOrder order, const char* module, const char* text,
                const std::size_t& size, const char* file) {
    return {S, order, module, text, &size, file, &load<S>, &unload<S>};
}

const std::vector<Partner>& partners() {
    using P = PartnerService;
    using O = ServiceModuleOrder;
    // Row order is the order partnerServices() reports. The first and second trip plans name the
    // same text but differ in service, order and module name, so ten rows draw on nine texts.
    static const std::vector<Partner> list = {
        partner<P::PostalCode>(O::PostalCode, "U_SDMCep", ws_sdm_cep_contracts,
                               ws_sdm_cep_contracts_size, "ws_sdm_cep.contracts"),
        partner<P::TripMonitoring>(O::TripMonitoring, "SiviraFull", sivira_contracts,
                                   sivira_contracts_size, "sivira.contracts"),
        partner<P::MeatTraceability>(O::MeatTraceability, "LeitorCarnesWS", leitor_carnes_contracts,
                                     leitor_carnes_contracts_size, "leitor_carnes.contracts"),
        partner<P::InvoiceDownload>(O::InvoiceDownload, "InvoiceCare", invoice_care_contracts,
                                    invoice_care_contracts_size, "invoice_care.contracts"),
        partner<P::ReceivedInvoiceStore>(O::ReceivedInvoiceStore, "U_SDM", ws_sdm_contracts,
                                         ws_sdm_contracts_size, "ws_sdm.contracts"),
        partner<P::RoutePlanning>(O::RoutePlanning, "VisiLogRotas", visilog_rotas_contracts,
                                  visilog_rotas_contracts_size, "visilog_rotas.contracts"),
        partner<P::TripPlanFirst>(O::TripPlanFirst, "VezadoLogProd", smp_contracts,
                                  smp_contracts_size, "smp.contracts"),
        partner<P::FreightPayment>(O::FreightPayment, "WSTransacional", ws_transacional_contracts,
                                   ws_transacional_contracts_size, "ws_transacional.contracts"),
        partner<P::InsuranceEndorsement>(O::InsuranceEndorsement, "ATMWebSvr", atm_contracts,
                                         atm_contracts_size, "atm.contracts"),
        partner<P::TripPlanSecond>(O::TripPlanSecond, "VezadoLog", smp_contracts,
                                   smp_contracts_size, "smp.contracts"),
    };
    return list;
}

// Matches on the service value, so rows may be reordered freely; a service without a row throws.
const Partner& partnerOf(PartnerService service) {
    for (const auto& p : partners())
        if (p.service == service) return p;
    throw ESOAPError("Serviço de parceiro desconhecido");
}

}  // namespace

const std::vector<PartnerService>& partnerServices() {
    static const std::vector<PartnerService> list = [] {
        std::vector<PartnerService> out;
        for (const auto& p : partners()) out.push_back(p.service);
        return out;
    }();
    return list;
}

std::shared_ptr<const ServiceArea> partnerAreaPtr(PartnerService service) {
    // One area per module, the two trip-plan modules included.
    static std::shared_ptr<const ServiceArea> areas[10];
    // The lookup comes before the array is indexed, so an unknown service throws here. Listed
    // services must have values from 0 to 9 to fit the array.
    const Partner& p = partnerOf(service);
    auto& area = areas[static_cast<int>(service)];
    // The slot is assigned only after a successful parse, so a failed one is tried again on the
    // next call. The two trip plans fill separate slots from equal text and share no descriptions.
    if (!area)
        area = ServiceArea::parse(std::string_view(p.text, *p.size),
                                  std::string("services/partners/") + p.file);
    return area;
}

ServiceModule partnerModule(PartnerService service) {
    const Partner& p = partnerOf(service);
    return {p.order, p.module, p.load, p.unload};
}

// A template argument must be a compile-time constant, hence one case per service to reach its
// counter. An unlisted value gives 0 here, where the other lookups throw.
int partnerLoadCount(PartnerService service) {
    switch (service) {
#define ZV_COUNT(S)         \
    case PartnerService::S: \
        return counter<PartnerService::S>().count();
        ZV_COUNT(PostalCode)
        ZV_COUNT(TripMonitoring)
        ZV_COUNT(MeatTraceability)
        ZV_COUNT(InvoiceDownload)
        ZV_COUNT(ReceivedInvoiceStore)
        ZV_COUNT(RoutePlanning)
        ZV_COUNT(TripPlanFirst)
        ZV_COUNT(FreightPayment)
        ZV_COUNT(InsuranceEndorsement)
        ZV_COUNT(TripPlanSecond)
#undef ZV_COUNT
    }
    return 0;
}

}  // namespace zv
