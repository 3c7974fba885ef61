/*
 * Drives the base windows on a headless screen. Keys, clicks and checks are queued on
 * HeadlessScreen first, and ShowModal then plays them while the window is up, so a script has to
 * end by closing it. The Window template puts the same controls on any base, which lets one check
 * compare how each handles Enter. The other tests cover Esc, the globals that record the created
 * and shown window, and the strip of buttons shared by the OK and Cancel windows.
 */
#include "forms/base_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "forms/filter_builder.h"
#include "forms/record_window.h"

#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/place.h"

namespace zv {
namespace {

using test::place;

// Any base window with an edit, a memo, a data grid of two columns and a grid-suite grid.
template <class Base>
class Window : public Base {
  public:
    // The order of placing matters: the tests expect Enter to go from Edit1 to Memo1 and on to
    // Grid1. Edit2 comes last so that the grid-suite grid has a field after it.
    explicit Window(TComponent* o) : Base(o) {
        Edit1 = place<TEdit>(this, this, "Edit1");
        Memo1 = place<TMemo>(this, this, "Memo1");
        Grid1 = place<TDBGrid>(this, this, "Grid1");
        CxGrid1 = place<TcxGrid>(this, this, "CxGrid1");
        Edit2 = place<TEdit>(this, this, "Edit2");
        rows.addFieldDef("A", ftString, 5);
        rows.addFieldDef("B", ftString, 5);
        rows.Open();
        // One blank record gives the data grid a row whose columns Enter can walk.
        rows.Append();
        rows.Post();
        source.SetDataSet(&rows);
        Grid1->SetDataSource(&source);
    }
    // source and rows are destroyed before the base class part, which still owns the grid.
    // Detaching first keeps the grid from reaching a data source that is gone.
    ~Window() override { Grid1->SetDataSource(nullptr); }
    TEdit *Edit1, *Edit2;
    TMemo* Memo1;
    TDBGrid* Grid1;
    TcxGrid* CxGrid1;
    TMemoryDataset rows;
    TDataSource source;
};

// One Enter pressed with the focus on a named control, and where the focus must be afterwards.
struct EnterCase {
    const char* focus;
    const char* focusAfter;
    const char* memoText;  // what Memo1 holds after the Enter
};

// Runs one case in a window of its own. The focus is checked inside the script, while the window
// is up; the memo is read after ShowModal returns but before Free, which destroys it.
template <class Base>
void checkEnter(const EnterCase& c) {
    HeadlessScreen screen;
    auto* f = CreateForm<Window<Base>>(nullptr);
    screen.Key(c.focus, VK_RETURN)
        .Do("check",
            [&](TCustomForm& form) {
                EXPECT_EQ(form.ActiveControl()->Name(), c.focusAfter) << "from " << c.focus;
            })
        .CloseWindow();
    f->ShowModal();
    EXPECT_EQ(f->Memo1->Text(), c.memoText) << "from " << c.focus;
    // A step that could not be played shows up here and not as an exception.
    EXPECT_TRUE(screen.Failures().empty());
    f->Free();
}

TEST(BaseWindows, EnterMovesToTheNextFieldByEachWindowsRule) {
    // Focus of the grid-suite grid is its cell area, which has no name: found by the grid.
    checkEnter<TF_Single_Form>({"Edit1", "Memo1", ""});
    checkEnter<TF_Single_Form>({"Memo1", "Grid1", ""});  // leaves the memo, no new line
    // Here the memo keeps the Enter: the focus stays and a new line is added.
    checkEnter<TF_Single_Form5>({"Memo1", "Memo1", "\n"});
    checkEnter<TFilter>({"Memo1", "Memo1", "\n"});
    checkEnter<TF_Single_Form5>({"Edit1", "Memo1", ""});
}

TEST(BaseWindows, EnterInTheGridSuiteGridGoesOnOnlyWhereTheRuleSaysSo) {
    for (int which = 0; which < 3; ++which) {
        HeadlessScreen screen;
        // The three windows have unrelated template types, so they are held by their common form
        // base.
        TCustomForm* f =
            which == 0   ? static_cast<TCustomForm*>(CreateForm<Window<TF_Single_Form>>(nullptr))
            : which == 1 ? static_cast<TCustomForm*>(CreateForm<Window<TF_Single_Form5>>(nullptr))
                         : static_cast<TCustomForm*>(CreateForm<Window<TFilter>>(nullptr));
        auto* site = f->template Find<TcxGrid>("CxGrid1")->Site();
        screen
            .Do("enter",
                [&](TCustomForm& form) {
                    // The cell area has no name to give to screen.Key, so it is focused directly
                    // and the key is sent through the form.
                    site->SetFocus();
                    form.KeyInput(VK_RETURN);
                    // Only TF_Single_Form5 keeps the focus in the grid; the other two move on.
                    bool stays = which == 1;
                    EXPECT_EQ(form.ActiveControl() == site, stays) << which;
                })
            .CloseWindow();
        f->ShowModal();
        f->Free();
    }
}

TEST(BaseWindows, EnterInADataGridWrapsToTheFirstColumn) {
    HeadlessScreen screen;
    auto* f = CreateForm<Window<TF_Single_Form>>(nullptr);
    // With two columns the index goes from 0 to 1 and back to 0, and the focus never leaves the
    // grid.
    screen.Key("Grid1", VK_RETURN)
        .Do("second column", [&](TCustomForm&) { EXPECT_EQ(f->Grid1->SelectedIndex(), 1); })
        .Key(VK_RETURN)
        .Do("wrapped",
            [&](TCustomForm& form) {
                EXPECT_EQ(f->Grid1->SelectedIndex(), 0);
                EXPECT_EQ(form.ActiveControl(), f->Grid1);
            })
        .CloseWindow();
    f->ShowModal();
    f->Free();
}

// Counts the calls and then runs the inherited handler, which still has to close the window.
class ExitCounting : public TF_Single_Form5 {
  public:
    using TF_Single_Form5::TF_Single_Form5;
    void B_SairClick(TObject* s) override {
        ++exits;
        TF_Single_Form5::B_SairClick(s);
    }
    int exits = 0;
};

TEST(BaseWindows, EscRunsTheDescendantsOwnExitHandlerAndCancels) {
    HeadlessScreen screen;
    auto* f = CreateForm<ExitCounting>(nullptr);
    // Esc is the only step queued, so it must both reach the override and end ShowModal.
    screen.Key(VK_ESCAPE);
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->exits, 1);
    f->Free();
    auto* g = CreateForm<TF_Single_Form>(nullptr);
    int replaced = 0;
    // Replacing the button's OnClick must also change what Esc does. The new handler only calls
    // Close, and the result is still mrCancel.
    g->B_Sair->OnClick = [&](TObject*) {
        ++replaced;
        g->Close();
    };
    screen.Key(VK_ESCAPE);
    EXPECT_EQ(g->ShowModal(), mrCancel);
    EXPECT_EQ(replaced, 1);
    g->Free();
}

TEST(BaseWindows, ShownWindowNameIsRecordedAndClearedByAnyDestroy) {
    HeadlessScreen screen;
    // The flag is a global that an earlier test may have set, so it is reset before the windows
    // are created.
    FormularioCriado = false;
    auto* a = CreateForm<TF_Single_Form>(nullptr);
    a->SetName("F_Primeira");
    auto* b = CreateForm<TF_Single_Form5>(nullptr);
    EXPECT_TRUE(FormularioCriado);
    EXPECT_EQ(b->Name(), "F_Single_Form5");
    a->Show();
    EXPECT_EQ(NomeFormularioAtivo, "F_Primeira");
    b->Show();
    EXPECT_EQ(NomeFormularioAtivo, "F_Single_Form5");
    // Freeing a clears the name although it is b's that is recorded, so an empty name does not
    // prove that no window is showing.
    a->Free();
    EXPECT_EQ(NomeFormularioAtivo, "");  // although the second is still showing
    b->Free();
}

TEST(BaseWindows, BareFilterClosesWithCancelFromBothButtons) {
    HeadlessScreen screen;
    for (const char* button : {"B_OK", "B_Cancela"}) {
        auto* f = CreateForm<TFilter>(nullptr);
        // No closing step is queued: the button itself has to end ShowModal.
        screen.Click(button);
        EXPECT_EQ(f->ShowModal(), mrCancel) << button;
        f->Free();
    }
    EXPECT_TRUE(screen.Failures().empty());
}

// The OK and Cancel windows publish the same top strip, in this order and placed so.
TEST(BaseWindows, OkCancelWindowsOpenWithTheTopStrip) {
    // Functions rather than windows, so that each one is created in its turn and freed before the
    // next.
    const std::vector<std::function<TForm*()>> windows = {
        [] { return CreateForm<TFilter>(nullptr); },
        [] { return CreateForm<TF_FiltroGlobal>(nullptr); },
        [] { return CreateForm<TF_Detail_Grid>(nullptr); },
    };
    // Each pair is a component's name and its parent's name; an empty parent stands for the form
    // itself.
    const std::pair<const char*, const char*> strip[] = {
        {"Panel_ToolBar", ""},         {"Panel_TopToolBar", "Panel_ToolBar"},
        {"ToolBar1", "Panel_ToolBar"}, {"B_OK", "ToolBar1"},
        {"B_Cancela", "ToolBar1"},     {"Bevel_Panel", "Panel_ToolBar"},
    };
    for (const auto& make : windows) {
        TForm* f = make();
        ASSERT_GE(f->ComponentCount(), 6) << f->ClassName();
        // Only the first six components are compared, by creation order; a window may have more
        // after them.
        for (int i = 0; i < 6; ++i) {
            auto* c = dynamic_cast<TControl*>(f->Components(i));
            // Stops the test before the pointer is used if a component is not a visible control.
            ASSERT_NE(c, nullptr) << f->ClassName() << " " << i;
            EXPECT_EQ(c->Name(), strip[i].first) << f->ClassName();
            std::string parent = c->Parent() == f ? "" : c->Parent()->Name();
            EXPECT_EQ(parent, strip[i].second) << f->ClassName() << " " << c->Name();
        }
        EXPECT_EQ(f->Find<TSpeedButton>("B_OK")->Caption, "&OK");
        EXPECT_EQ(f->Find<TSpeedButton>("B_Cancela")->Caption, "&Cancela");
        f->Free();
    }
}

}  // namespace
}  // namespace zv
