// The collection title becomes creatable by class name while the library loads, so that a window's
// object text can hold titles; the entry goes when the library unloads.

#include "cobranca/published.h"
#include "core/load_steps.h"

namespace zv {
namespace {

[[maybe_unused]] const bool added =
    addLoadStep({"cobranca.published_classes", LoadOrder::PublishedClasses,
                 &registerPublishedClasses, nullptr, &unregisterPublishedClasses});

}  // namespace
}  // namespace zv
