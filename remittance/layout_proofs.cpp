#include "remittance/layout_proofs.h"

#include "core/load_steps.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/generic_cnab240.h"
#include "remittance/itau_cnab240.h"
#include "remittance/real_cnab240.h"
#include "remittance/santander_cnab240.h"

namespace zv::remessa {

// One line per writer.
void proveRemittanceLayouts() {
    BradescoCnab240Writer::allLayouts();
    ItauCnab240Writer::allLayouts();
    BrasilCnab240Writer::allLayouts();
    RealCnab240Writer::allLayouts();
    SantanderCnab240Writer::allLayouts();
    GenericCnab240Writer::allLayouts();
}

namespace {

[[maybe_unused]] const bool added = addLoadStep(
    {"remittance.layout_proofs", LoadOrder::LayoutProofs, &proveRemittanceLayouts, nullptr, nullptr});

}  // namespace
}  // namespace zv::remessa
