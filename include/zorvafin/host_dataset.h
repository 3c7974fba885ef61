#pragma once
// The dataset of rows the host hands to the boleto printers (with its RDprint component): a query
// of the host's, one row per receivable title, whose columns each printer reads by name. The
// printers open it themselves.

#include "platform/db/query.h"

namespace zv {

using THostDataSet = TQuery;

}  // namespace zv
