#pragma once

namespace zv::cobranca {

// Each registers its bank class "TcbBanco" + code in the class registry.
void registrarBanco001();
void registrarBanco004();
void registrarBanco021();
void registrarBanco033();
void registrarBanco094();
void registrarBanco104();
void registrarBanco237();
void registrarBanco275();
void registrarBanco336();
void registrarBanco341();
void registrarBanco347();
void registrarBanco356();
void registrarBanco399();
void registrarBanco409();
void registrarBanco422();
void registrarBanco453();
void registrarBanco479();
void registrarBanco653();
void registrarBanco745();
void registrarBanco748();
void registrarBanco756();
// The banks whose check digit and free field are those of a shared family (bank_families.cpp):
// 133, 208, 212, 224, 246, 274, 329, 457, 594, 604, 637, 643 and 707, one table row each.
void registrarBancosDeFamilia();

// All 34 bank classes, once, while the library loads.
void registrarBancos();

}  // namespace zv::cobranca
