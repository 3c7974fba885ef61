// The library's two entry points that are not jobs, and the list of every layer's load steps;
// every job's export is defined in its worker's folder with ZV_EXPORT_JOB. This unit is the
// library's own (cmake/zv.cmake), not part of zv_core: it is what links the layers' steps in.

#include "core/exports.h"
#include "core/library.h"
#include "core/load_steps.h"
#include "include/zorvafin/library_api.h"

namespace zv {

void addLibraryLoadSteps() {
    static const bool added = [] {
        addServicesLoadSteps();
        addCobrancaLoadSteps();
        addRemittanceLoadSteps();
        addFormsLoadSteps();
        addBanksLoadSteps();
        return true;
    }();
    (void)added;
}

}  // namespace zv

ZV_EXPORT void DBSync(void* /*ignored1*/, void* databaseHandle, void* /*ignored3*/) {
    zv::addLibraryLoadSteps();
    zv::libraryDBSync(databaseHandle);
}

ZV_EXPORT void LibExit() {
    zv::libraryExit();
}
