#include <utility>
#include <vector>

#include "core/load_steps.h"
#include "layouts/fixed_shapes.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/citibank600.h"
#include "remittance/generic_cnab240.h"
#include "remittance/hsbc_cnab240.h"
#include "remittance/itau_cnab240.h"
#include "remittance/pagfor500.h"
#include "remittance/real_cnab240.h"
#include "remittance/safra400.h"
#include "remittance/santander_cnab240.h"
#include "remittance/unibanco320_records.h"

namespace zv::remessa {

namespace {

// The writer's record has the field boundaries of the shape the return reader reads, up to `last`.
void proveSameBoundaries(const RecordShape& writer, const RecordShape& shared, int last) {
    auto starts = [last](const RecordShape& s) {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : s.fields())
            if (f.first <= last) out.emplace_back(f.first, f.width);
        return out;
    };
    if (writer.length() != shared.length() || starts(writer) != starts(shared))
        throw layouts::LayoutError(writer.name() + ": fields differ from the shared shape " +
                                   shared.name());
}

void proveRecordShapesShared() {
    using namespace layouts;
    proveSameBoundaries(Pagfor500Writer::layout("header"), pagfor500::header(), 500);
    proveSameBoundaries(Pagfor500Writer::layout("detalhe"), pagfor500::detail(), 500);
    proveSameBoundaries(Pagfor500Writer::layout("trailer"), pagfor500::trailer(), 500);
    proveSameBoundaries(Safra400Writer::layout("header"), safra400::header(), 400);
    proveSameBoundaries(Safra400Writer::layout("trailer"), safra400::trailer(), 400);
    // From 143 on each kind of payment has a tail of its own.
    for (const char* d : {"detalhe_credito", "detalhe_cheque", "detalhe_cobranca"})
        proveSameBoundaries(Safra400Writer::layout(d), safra400::detail(), 142);
}

// The record tables of every remittance writer, built and proved (fields contiguous, adding up to
// the record length) while the library loads rather than at the first run. Raises LayoutError
// naming the first table that is not sound. One line per writer.
void proveRemittanceLayouts() {
    BradescoCnab240Writer::allLayouts();
    ItauCnab240Writer::allLayouts();
    BrasilCnab240Writer::allLayouts();
    RealCnab240Writer::allLayouts();
    SantanderCnab240Writer::allLayouts();
    GenericCnab240Writer::allLayouts();
    HsbcCnab240Writer::allLayouts();
    unibanco::allLayouts();
    Pagfor500Writer::allShapes();
    Safra400Writer::allLayouts();
    Citibank600Writer::layout("PAY");
    proveRecordShapesShared();
}

}  // namespace

}  // namespace zv::remessa

namespace zv {

void addRemittanceLoadSteps() {
    addLoadStep({"remittance.layout_proofs", LoadOrder::LayoutProofs,
                 &remessa::proveRemittanceLayouts, nullptr, nullptr});
}

}  // namespace zv
