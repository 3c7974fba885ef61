#pragma once
// The library's life as the host drives it: loaded, connected by DBSync (again as often as the
// host likes), jobs, released by LibExit, unloaded.
//
// The load-time objects (search dialogs, error dialog, data module) are created on the library's
// first entry from the host, before anything else it does: by then every unit of the library has
// been initialised, and a failure reaches the host's call instead of the loader. Each layer adds
// its part of the load, LibExit and unload as a step (core/load_steps.h).

#include "platform/rtl/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace zv {

enum class LibraryState { Loaded, Connected, Released };

LibraryState libraryState();

// The load steps, once they all succeed; later calls do nothing.
void libraryLoad();
// DBSync: installs the error dialog as the application's exception handler, adopts the host's
// database handle, reloads the connection parameters from the host's session rows and selects
// the user-interface language.
void libraryDBSync(void* databaseHandle);
// LibExit: frees the load-time objects (all but F_PesquisaGlobal5Report, which goes at unload)
// and removes the exception handler DBSync installed.
void libraryExit();

// The cheque window may be shown modally only while the server's clock and the workstation's
// differ by at most 3 hours (0.125 day) either way.
bool relogiosConferem(TDateTime servidor, TDateTime local);
// The same test on the server's date and time (DataServidor) and the local clock.
bool relogioServidorConfere();

inline constexpr const char* kMensagemRelogio =
    "Data/hora do servidor é muito diferente do computador local.";

// Shows the cheque window: without waiting (and without the clock test) when `modal` is false,
// the window then staying open; otherwise modally, or not at all with the clock warning when the
// clocks disagree, and in both cases the window is freed and `janela` cleared afterwards.
template <class W>
void ImprimeChequeComVerificacao(W*& janela, bool modal) {
    if (!modal) {
        janela->Show();
        return;
    }
    struct Release {
        W*& ref;
        ~Release() { FreeAndNil(ref); }
    } release{janela};
    if (relogioServidorConfere()) {
        janela->ShowModal();
    } else {
        MessageDlg(kMensagemRelogio, mtWarning, {mbOK}, 0);
    }
}

// A window export: the window is created through the application object into its global
// reference, shown modally (its result unused), and freed with the reference cleared however the
// display ends; an exception then continues to the host.
template <class W>
void ShowModalWindow(W*& global) {
    Application->CreateForm(global);
    struct Release {
        W*& ref;
        ~Release() { FreeAndNil(ref); }
    } release{global};
    global->ShowModal();
}

}  // namespace zv
