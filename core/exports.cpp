// The library's two entry points that are not jobs; every job's export is defined in its
// worker's folder with ZV_EXPORT_JOB.

#include "core/exports.h"

#include "core/library.h"
#include "include/zorvafin/library_api.h"

ZV_EXPORT void DBSync(void* /*ignored1*/, void* databaseHandle, void* /*ignored3*/) {
    zv::libraryDBSync(databaseHandle);
}

ZV_EXPORT void LibExit() {
    zv::libraryExit();
}
