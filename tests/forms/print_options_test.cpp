/*
 * Checks the behaviour that printing windows get from their base form: one print at a time,
 * buttons enabled by permission, Enter as a move to the next field, and the menu settings. A small
 * derived window supplies handlers that only count, click again or throw, so the counters show
 * what the base let through. The permission question is a static function shared by all such
 * windows, and the tests replace it through a scope object that puts the old one back. The forms
 * are shown and clicked directly, without a queue of steps.
 */
#include "forms/print_options.h"

#include <gtest/gtest.h>

#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// A report window as the printing windows derive it: its own print handler, which may take long and
// let a second click through while it runs.
class TF_Recibo : public TF_Print_Form {
  public:
    explicit TF_Recibo(TComponent* owner) : TF_Print_Form(owner) {
        SetName("F_Recibo");
        E_Numero = new TEdit(this);
        E_Numero->SetName("E_Numero");
        E_Numero->SetParent(this);
        E_Numero->TabStop = true;
        E_Data = new TEdit(this);
        E_Data->SetName("E_Data");
        E_Data->SetParent(this);
        E_Data->TabStop = true;
        E_Numero->OnExit = [this](TObject*) { ++exits; };
        // The handler has no protection of its own against a second click, so a count of one after
        // a nested click shows that the base form supplies it.
        B_Imprime->OnClick = [this](TObject* sender) {
            ++prints;
            // Takes the exit count at the moment of printing, which proves the order of the two
            // events and not only that both happened.
            exitsSeenByPrint = exits;
            // Limited to the first print so that, if the nested click did get through, it would
            // end at a count of 2 instead of recursing without end.
            if (prints == 1)
                B_Imprime->Click();  // the second click arrives while the first still runs
            if (raiseNext) {
                // Cleared before the throw, since nothing after the throw runs and the following
                // click has to succeed.
                raiseNext = false;
                throw Exception("impressora desligada");
            }
            (void)sender;
        };
        B_Visualiza->OnClick = [this](TObject*) { ++previews; };
    }
    TEdit* E_Numero;
    TEdit* E_Data;
    // The -1 stands for a print handler that has not run yet, which keeps it apart from a print
    // that saw 0 exits.
    int prints = 0, previews = 0, exits = 0, exitsSeenByPrint = -1;
    bool raiseNext = false;
};

struct PermissionScope {
    // Initialised before the constructor body runs, so it holds the previous function and not the
    // replacement.
    std::function<bool(const std::string&)> saved = TF_Print_Form::PermissaoImprimir;
    explicit PermissionScope(bool allow) {
        TF_Print_Form::PermissaoImprimir = [allow](const std::string&) { return allow; };
    }
    // Runs also when a test leaves early, so one test's answer does not reach the next.
    ~PermissionScope() { TF_Print_Form::PermissaoImprimir = saved; }
};

TEST(PrintForm, SecondClickWhileRunningIsIgnoredAndARaiseLeavesTheGuardClear) {
    HeadlessScreen screen;
    PermissionScope allow(true);
    auto* f = CreateForm<TF_Recibo>(nullptr);
    f->Show();
    // An edit must hold the focus before the click, or there would be no exit handler to run ahead
    // of the print.
    f->SetActiveControl(f->E_Numero);
    f->B_Imprime->Click();
    EXPECT_EQ(f->prints, 1) << "the nested click was ignored";
    EXPECT_EQ(f->exitsSeenByPrint, 1) << "the edit's exit handler ran before the print";

    // The count goes from 1 to 2 with the click that throws and to 3 with the next one. A guard
    // left set by the exception would stop it at 2.
    f->raiseNext = true;
    EXPECT_THROW(f->B_Imprime->Click(), Exception);
    f->B_Imprime->Click();
    EXPECT_EQ(f->prints, 3) << "after a raise the next click runs again";
    f->B_Visualiza->Click();
    EXPECT_EQ(f->previews, 1);
    freeComponent(f);
}

TEST(PrintForm, ShowEnablesPrintingByPermission) {
    HeadlessScreen screen;
    for (bool allow : {true, false}) {
        // Needed here for putting the function back, because its answer is replaced again just
        // below by one that also records the name it is asked about.
        PermissionScope scope(allow);
        std::string asked;
        TF_Print_Form::PermissaoImprimir = [&](const std::string& name) {
            asked = name;
            return allow;
        };
        auto* f = CreateForm<TF_Recibo>(nullptr);
        f->Show();
        EXPECT_EQ(asked, "F_Recibo");
        EXPECT_EQ(f->B_Imprime->Enabled, allow);
        EXPECT_EQ(f->B_Visualiza->Enabled, allow);
        freeComponent(f);
    }
}

TEST(PrintForm, EnterMovesToTheNextFieldOrTheNextGridColumn) {
    HeadlessScreen screen;
    PermissionScope allow(true);
    auto* f = CreateForm<TF_Recibo>(nullptr);
    // The dataset needs no rows: its two fields are enough to give the grid two columns to move
    // between.
    TMemoryDataset ds;
    ds.addFieldDef("A", ftString, 5);
    ds.addFieldDef("B", ftString, 5);
    ds.CreateDataSet();
    TDataSource source(&ds);
    auto* grid = new TDBGrid(f);
    grid->SetName("Grid");
    grid->SetParent(f);
    grid->TabStop = true;
    grid->SetDataSource(&source);
    f->Show();

    f->SetActiveControl(f->E_Numero);
    TKeyChar enter = U'\r';
    // The key is passed by reference, and a value of 0 afterwards means that no control gets to
    // see it.
    f->FormKeyPress(f, enter);
    EXPECT_EQ(enter, 0u) << "consumed";
    EXPECT_EQ(f->ActiveControl(), f->E_Data);

    f->SetActiveControl(grid);
    // The grid starts at column 0. The first Enter moves to 1, the last column, and the second
    // wraps to 0, with the focus staying in the grid both times.
    for (int expected : {1, 0}) {
        enter = U'\r';
        f->FormKeyPress(f, enter);
        EXPECT_EQ(enter, U'\r') << "passes on to the grid";
        EXPECT_EQ(grid->SelectedIndex(), expected) << "wraps to the first column";
        EXPECT_EQ(f->ActiveControl(), grid);
    }
    // Frees the form, and the grid on it, while the data source and dataset it points to still
    // exist.
    freeComponent(f);
}

TEST(PrintForm, WindowSettingsAndMenu) {
    HeadlessScreen screen;
    // The base form by itself and not shown, so these are the values it has straight after
    // creation.
    auto* f = CreateForm<TF_Print_Form>(nullptr);
    EXPECT_EQ(f->Caption, "Relatorio");
    EXPECT_TRUE(f->KeyPreview);
    EXPECT_EQ(f->Visualiza1->ShortCut, TextToShortCut("Ctrl+L"));
    EXPECT_EQ(f->Imprime1->ShortCut, TextToShortCut("Ctrl+P"));
    EXPECT_EQ(f->Sair1->ShortCut, TextToShortCut("Esc"));
    EXPECT_EQ(f->B_Visualiza->Hint, "Exibe o relatório no vídeo");
    // The answer has to be waiting before the handler is called, because the dialog opens and
    // closes inside that call. The transcript then shows that a print dialog did come up.
    screen.AnswerPrint(false);
    f->B_ConfiguraClick(f);
    EXPECT_NE(screen.TranscriptText().find("print"), std::string::npos);
    freeComponent(f);
}

}  // namespace
}  // namespace zv
