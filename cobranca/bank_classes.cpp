#include "cobranca/bank_classes.h"

namespace zv::cobranca {

void registrarBancos() {
    registrarBanco001();
    registrarBanco004();
    registrarBanco021();
    registrarBanco033();
    registrarBanco094();
    registrarBanco104();
    registrarBanco133();
    registrarBanco208();
    registrarBanco212();
    registrarBanco224();
    registrarBanco237();
    registrarBanco246();
    registrarBanco274();
    registrarBanco275();
    registrarBanco329();
    registrarBanco336();
    registrarBanco341();
    registrarBanco347();
    registrarBanco356();
    registrarBanco399();
    registrarBanco409();
    registrarBanco422();
    registrarBanco453();
    registrarBanco457();
    registrarBanco479();
    registrarBanco594();
    registrarBanco604();
    registrarBanco637();
    registrarBanco643();
    registrarBanco653();
    registrarBanco707();
    registrarBanco745();
    registrarBanco748();
    registrarBanco756();
}

}  // namespace zv::cobranca
