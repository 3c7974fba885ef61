// While the library loads, the collection title becomes creatable by class name (so that a
// window's object text can hold titles), the bank classes enter the class registry (both go when
// the library unloads) and the collection files' records are proved.

#include "cobranca/bank_dispatch.h"
#include "cobranca/collection_records.h"
#include "cobranca/published.h"
#include "core/load_steps.h"

namespace zv {

void addCobrancaLoadSteps() {
    addLoadStep({"cobranca.published_classes", LoadOrder::PublishedClasses,
                 &registerPublishedClasses, nullptr, &unregisterPublishedClasses});
    addLoadStep({"cobranca.bank_classes", LoadOrder::BankClasses, &cobranca::registrarClassesBancos,
                 nullptr, &cobranca::retirarClassesBancos});
    // A record that does not add up, or a field left without its rule, must stop the library's
    // load, not the first file written.
    addLoadStep({"cobranca.collection_layouts", LoadOrder::CollectionLayouts,
                 &cobranca::arquivos::provarRegistrosCobranca, nullptr, nullptr});
}

}  // namespace zv
