#include "remittance/layout_proofs.h"

#include "core/load_steps.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa {

// One line per writer.
void proveRemittanceLayouts() {
    BradescoCnab240Writer::allLayouts();
    ItauCnab240Writer::allLayouts();
}

}  // namespace zv::remessa

namespace zv {

void addRemittanceLoadSteps() {
    addLoadStep({"remittance.layout_proofs", LoadOrder::LayoutProofs,
                 &remessa::proveRemittanceLayouts, nullptr, nullptr});
}

}  // namespace zv
