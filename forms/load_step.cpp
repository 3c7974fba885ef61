// The search dialogs the library creates when it loads: three go at LibExit, the report search
// only when the library unloads. The error dialog learns here how to open the window of
// accounting inconsistencies.

#include "core/load_steps.h"
#include "forms/inconsistency_window.h"
#include "forms/multi_search.h"
#include "forms/search_dialogs.h"
#include "platform/ui/application.h"

namespace zv {
namespace {

void createSearchDialogs() {
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobal5Report);
}

void releaseSearchDialogs() {
    FreeAndNil(F_PesquisaGlobal);
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_PesquisaGlobal5);
}

void freeSearchDialogs() {
    FreeAndNil(F_PesquisaGlobal5Report);
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_PesquisaGlobal);
}

}  // namespace

void addFormsLoadSteps() {
    registerInconsistencyWindow();
    addLoadStep({"forms.search_dialogs", LoadOrder::SearchDialogs, &createSearchDialogs,
                 &releaseSearchDialogs, &freeSearchDialogs});
}
}  // namespace zv
