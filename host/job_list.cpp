// The commands of zorvafin-host, one line each; `help` lists them by name.

#include "host/job.h"

// One list drives both the declarations and the registration calls, so the two cannot drift apart;
// a name added here needs a matching ZV_HOST_JOB.
#define ZV_HOST_JOB_LIST(X) \
    X(boleto)               \
    X(boleto_nf)            \
    X(cheque)               \
    X(cobranca)             \
    X(dbsync)               \
    X(duplicata)            \
    X(init)                 \
    X(lotes)                \
    X(pix)                  \
    X(remessa)              \
    X(retorno)              \
    X(soap)                 \
    X(titulo)

namespace zv::host {

ZV_HOST_JOB_LIST(ZV_DECLARE_HOST_JOB)

void registerHostJobs() {
    // The initializer of a local static runs once, so calling this again registers nothing twice.
    static const bool registered = [] {
#define ZV_CALL_HOST_JOB(name) zvRegisterHostJob_##name();
        ZV_HOST_JOB_LIST(ZV_CALL_HOST_JOB)
#undef ZV_CALL_HOST_JOB
        return true;
    }();
    (void)registered;
}

}  // namespace zv::host
