/*
 * Runs the registrations one after another; an exception from one ends the run and leaves undoing
 * the earlier ones to the caller.
 */
#include "cobranca/bank_classes.h"

namespace zv::cobranca {

void registrarBancos() {
    registrarBanco001();
    registrarBanco004();
    registrarBanco021();
    registrarBanco033();
    registrarBanco094();
    registrarBanco104();
    registrarBanco237();
    registrarBanco275();
    registrarBanco336();
    registrarBanco341();
    registrarBanco347();
    registrarBanco356();
    registrarBanco399();
    registrarBanco409();
    registrarBanco422();
    registrarBanco453();
    registrarBanco479();
    registrarBanco653();
    registrarBanco745();
    registrarBanco748();
    registrarBanco756();
    // Brings in the banks not named above, such as 208, 246 and 707.
    registrarBancosDeFamilia();
}

}  // namespace zv::cobranca
