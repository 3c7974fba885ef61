#pragma once
// The library's load, LibExit and unload as a list of steps that each layer adds from its own
// translation unit, so that the core runs the forms' and services' work without knowing them.
//
//     void addFormsLoadSteps() {
//         addLoadStep({"forms.search_dialogs", LoadOrder::SearchDialogs, &createDialogs,
//                      &releaseDialogs, &freeDialogs});
//     }
//
// Each layer's add function is called from one list, addLibraryLoadSteps (core/library_entry.cpp),
// so the steps are linked by reference, never by a static initialiser kept through whole linking.

#include <string>
#include <vector>

namespace zv {

// Places in the load order: the units' start-up work first, then the main block's objects in
// the order they are created.
namespace LoadOrder {
inline constexpr int SoapServices = 100;         // service interfaces and data contracts
inline constexpr int PublishedClasses = 200;     // the collection classes published by name
inline constexpr int BankClasses = 210;          // the bank classes of the boleto model
inline constexpr int CollectionLayouts = 220;    // the collection files' record tables proved
inline constexpr int LayoutProofs = 300;         // every record layout of the bank files proved
inline constexpr int SearchDialogs = 1000;       // F_PesquisaGlobal, 2, 5 and 5Report
inline constexpr int ErrorDialogAndData = 1100;  // F_Erro, DataModule_Library
inline constexpr int DateFormat = 1200;          // the process's short date format
}  // namespace LoadOrder

struct LoadStep {
    std::string name;
    int order = 0;
    void (*load)() = nullptr;
    // LibExit: what the step releases there; run in load order.
    void (*exit)() = nullptr;
    // Unload: takes back whatever the step still holds; run in reverse order. It must cope with
    // a load that failed half-way and with what LibExit released already.
    void (*unload)() = nullptr;
};

// A second step at a taken place or under a taken name is refused (ELogicError).
void addLoadStep(LoadStep step);

// Each layer's steps, defined in that layer.
void addServicesLoadSteps();
void addCobrancaLoadSteps();
void addRemittanceLoadSteps();
void addFormsLoadSteps();
void addBanksLoadSteps();
// The core's own steps (core/library.cpp).
void addCoreLoadSteps();
// Every layer's steps in the library, once (core/library_entry.cpp, linked into the library and
// into the tests that load it whole).
void addLibraryLoadSteps();

// Runs, in order, every step not run yet. When one fails, it and the steps this call ran are
// unloaded in reverse order and the error passes on; the next call starts again from there.
void runLoadSteps();
// The LibExit hooks of the steps that ran, in load order.
void runExitSteps();
// Unloads every step that ran, in reverse order; afterwards none counts as run. A failing unload
// does not keep the others from running (nothing could report it while the library unmaps).
void runUnloadSteps();

// Names of the added steps, in load order.
std::vector<std::string> loadStepNames();

}  // namespace zv
