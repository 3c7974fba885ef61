// The bank functions of the server stand-in, ready before any job runs; and the cheque export.

#include "banks/impressao_cheque.h"
#include "core/exports.h"
#include "core/load_steps.h"
#include "platform/db/bank_routines.h"

namespace zv {
namespace {

void loadBanks() {
    installBankRoutines();
}

[[maybe_unused]] const bool added =
    addLoadStep({"banks.server_routines", 1300, &loadBanks, nullptr, nullptr});

}  // namespace
}  // namespace zv

ZV_EXPORT_JOB(ex_impressao_cheque_pelvarin, zv::ImpressaoChequePelvarin)
