// While the library loads, the collection title becomes creatable by class name (so that a
// window's object text can hold titles) and the bank classes enter the class registry; both go
// when the library unloads.

#include "cobranca/bank_dispatch.h"
#include "cobranca/collection_layouts.h"
#include "cobranca/published.h"
#include "core/load_steps.h"

namespace zv {

void addCobrancaLoadSteps() {
    addLoadStep({"cobranca.published_classes", LoadOrder::PublishedClasses,
                 &registerPublishedClasses, nullptr, &unregisterPublishedClasses});
    addLoadStep({"cobranca.bank_classes", LoadOrder::BankClasses, &cobranca::registrarClassesBancos,
                 nullptr, &cobranca::retirarClassesBancos});
    // A table that does not add up must stop the library's load, not the first file written.
    addLoadStep({"cobranca.collection_layouts", LoadOrder::CollectionLayouts,
                 [] { cobranca::arquivos::todosOsRegistros(); }, nullptr, nullptr});
}

}  // namespace zv
