#include "remittance/layout_proofs.h"

#include "core/load_steps.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/hsbc_cnab240.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa {

// One line per writer.
void proveRemittanceLayouts() {
    BradescoCnab240Writer::allLayouts();
    ItauCnab240Writer::allLayouts();
    HsbcCnab240Writer::allLayouts();
}

namespace {

[[maybe_unused]] const bool added = addLoadStep(
    {"remittance.layout_proofs", LoadOrder::LayoutProofs, &proveRemittanceLayouts, nullptr, nullptr});

}  // namespace
}  // namespace zv::remessa
