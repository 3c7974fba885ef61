#pragma once

namespace zv::cobranca {

// Each registers its bank class "TcbBanco" + code in the class registry.
void registrarBanco001();
void registrarBanco004();
void registrarBanco021();
void registrarBanco033();
void registrarBanco094();
void registrarBanco104();
void registrarBanco133();
void registrarBanco208();
void registrarBanco212();
void registrarBanco224();
void registrarBanco237();
void registrarBanco246();
void registrarBanco274();
void registrarBanco275();
void registrarBanco329();
void registrarBanco336();
void registrarBanco341();
void registrarBanco347();
void registrarBanco356();
void registrarBanco399();
void registrarBanco409();
void registrarBanco422();
void registrarBanco453();
void registrarBanco457();
void registrarBanco479();
void registrarBanco594();
void registrarBanco604();
void registrarBanco637();
void registrarBanco643();
void registrarBanco653();
void registrarBanco707();
void registrarBanco745();
void registrarBanco748();
void registrarBanco756();

// All of the above, once, while the library loads.
void registrarBancos();

}  // namespace zv::cobranca
