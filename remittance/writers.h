#pragma once
// The writer each remittance export runs, found by the export's suffix (as writerProfile names
// it), for whoever needs a writer by its name (a benchmark reading the batch as its validation
// does, say).

#include <memory>
#include <string_view>

#include "remittance/remittance_run.h"

namespace zv::remessa {

// nullptr when no export has the suffix.
std::unique_ptr<RemittanceWriter> writerNamed(std::string_view exportSuffix);

}  // namespace zv::remessa
