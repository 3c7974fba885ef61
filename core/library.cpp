#include "core/library.h"

#include <dlfcn.h>

#include "core/data_module.h"
#include "core/error_dialog.h"
#include "core/load_steps.h"
#include "core/u_zorva_db.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv {

namespace {

LibraryState state = LibraryState::Loaded;
bool loaded = false;
bool handlerInstalled = false;
TExceptionEvent hostHandler;  // what was installed before DBSync put the error dialog there

// True when the object's class was built into this library (its virtual table lives here).
bool builtHere(const TObject* object) {
    static Dl_info self = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&libraryLoad), &info);
        return info;
    }();
    const void* vtable = *static_cast<void* const*>(dynamic_cast<const void*>(object));
    Dl_info info{};
    return dladdr(vtable, &info) != 0 && info.dli_fbase == self.dli_fbase;
}

void removeExceptionHandler() {
    if (!handlerInstalled) return;
    Application->OnException = hostHandler;
    hostHandler = nullptr;
    handlerInstalled = false;
}

// Unloading: the steps take back what they hold, last loaded first; then the application object,
// which outlives the library, frees what it still owns of the library's (a cheque window left
// open), while the code is still mapped.
struct Unload {
    ~Unload() {
        removeExceptionHandler();
        runUnloadSteps();
        // One at a time: freeing a window may free others.
        for (;;) {
            TComponent* last = nullptr;
            for (int i = Application->ComponentCount() - 1; i >= 0 && !last; --i) {
                if (builtHere(Application->Components(i))) last = Application->Components(i);
            }
            if (!last) break;
            freeComponent(last);
        }
    }
};

void createErrorDialogAndData() {
    Application->CreateForm(F_Erro);
    Application->CreateForm(DataModule_Library);
}

void releaseErrorDialogAndData() {
    FreeAndNil(F_Erro);
    FreeAndNil(DataModule_Library);
}

void freeErrorDialogAndData() {
    FreeAndNil(DataModule_Library);
    FreeAndNil(F_Erro);
}

}  // namespace

void addCoreLoadSteps() {
    addLoadStep({"core.error_dialog_and_data", LoadOrder::ErrorDialogAndData,
                 &createErrorDialogAndData, &releaseErrorDialogAndData, &freeErrorDialogAndData});
    addLoadStep({"core.date_format", LoadOrder::DateFormat,
                 [] { FormatSettings.ShortDateFormat = "dd/mm/yyyy"; }, nullptr, nullptr});
}

LibraryState libraryState() {
    return state;
}

void libraryLoad() {
    if (loaded) return;
    static const bool coreStepsAdded = (addCoreLoadSteps(), true);
    (void)coreStepsAdded;
    // A failed load leaves nothing of itself behind; the next entry tries again.
    runLoadSteps();
    // Made after everything the steps made, so destroyed before any of it.
    static Unload unload;
    loaded = true;
}

void libraryDBSync(void* databaseHandle) {
    if (state == LibraryState::Released) {
        throw Exception("DBSync depois de LibExit: a biblioteca precisa ser carregada de novo");
    }
    libraryLoad();

    if (!handlerInstalled) {
        hostHandler = Application->OnException;
        handlerInstalled = true;
    }
    Application->OnException = [](TObject* sender, Exception& e) {
        if (F_Erro != nullptr) F_Erro->Translate(sender, e);
    };

    auto* handle = static_cast<sqlite3*>(databaseHandle);
    TDatabase& db = *DataModule_Library->Database1;
    db.CloseDataSets();
    db.Close();
    // Adopting nothing would leave the connection to log in by itself: no handle is refused.
    if (handle == nullptr) throw EDatabaseError("Invalid database handle");
    db.SetHandle(handle);

    std::string lines = LeParametrosSessao();

    db.SetHandle(nullptr);
    db.Params().SetText(lines);
    db.SetHandle(handle);

    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(languageParameter(db.Params()));
    state = LibraryState::Connected;
}

void libraryExit() {
    runExitSteps();
    removeExceptionHandler();
    state = LibraryState::Released;
}

bool relogiosConferem(TDateTime servidor, TDateTime local) {
    constexpr std::int64_t tolerance = TDateTime::MSecsPerDay / 8;
    std::int64_t diff = servidor.milliseconds() - local.milliseconds();
    return diff <= tolerance && diff >= -tolerance;
}

bool relogioServidorConfere() {
    return relogiosConferem(DataServidor(), Now());
}

}  // namespace zv
