/*
 * Checks the rules of the component and window model without a display: who frees whom, how the
 * focus moves, which event runs when, and how texts follow the language. Tests of state alone
 * change a control directly and read it back, while those that need a user queue steps on a
 * HeadlessScreen and play them with ShowModal. Several handlers append to a string, and comparing
 * the whole string checks the order of events as well as their number. Forms made with new are
 * freed by hand or by Application, while those on the stack take their controls with them.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/translation.h"
#include "tests/support/place.h"

namespace zv {
namespace {

using test::place;

TEST(Component, OwnerFreesChildrenAndFreedChildLeavesItsOwner) {
    int destroyed = 0;
    struct Probe : TComponent {
        // Counts through a reference to a variable of the test, so the number can still be read
        // once the probe is gone.
        Probe(TComponent* o, int& n) : TComponent(o), n_(n) {}
        ~Probe() override { ++n_; }
        int& n_;
    };
    auto* owner = new TComponent();
    auto* a = new Probe(owner, destroyed);
    a->SetName("Edit_A");
    // The pointer is not kept: the owner alone is responsible for this one.
    new Probe(owner, destroyed);
    EXPECT_EQ(owner->FindComponent("edit_a"), a);  // names ignore case
    // Must also take the probe off the owner's list, or freeing the owner would delete it a second
    // time. One probe goes here and one with the owner, which makes 2.
    a->Free();
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("Edit_A"), nullptr);
    owner->Free();
    EXPECT_EQ(destroyed, 2);
}

TEST(Component, IsATestAndExactClassTest) {
    // The form lives on the stack and owns the controls created below, so its destructor frees
    // them.
    TForm form;
    auto* dbEdit = new TDBEdit(&form);
    auto* mask = new TMaskEdit(&form);
    auto* dbDate = new TcxDBDateEdit(&form);
    EXPECT_TRUE(InheritsFrom<TCustomEdit>(dbEdit));
    // TDBEdit and TEdit share the ancestor TCustomEdit, but neither comes from the other. Code
    // that must reach every edit has to ask for the ancestor.
    EXPECT_FALSE(InheritsFrom<TEdit>(dbEdit));
    EXPECT_TRUE(InheritsFrom<TCustomEdit>(mask));
    // An exact test does not accept an ancestor, even one the object does inherit from.
    EXPECT_FALSE(IsExactly<TCustomMaskEdit>(mask));
    EXPECT_TRUE(IsExactly<TMaskEdit>(mask));
    EXPECT_TRUE(InheritsFrom<TcxCustomDateEdit>(dbDate));
    EXPECT_FALSE(InheritsFrom<TcxDateEdit>(dbDate));
    EXPECT_EQ(dbDate->ControlCount(), 1);  // the inner text edit
    EXPECT_EQ(mask->ClassName(), "TMaskEdit");
}

// Edit1 -> Edit2 -> Panel1{Edit3}; Edit1 refuses to lose the focus while it is empty.
class FocusForm : public TForm {
  public:
    explicit FocusForm(TComponent* o) : TForm(o) {
        SetName("FocusForm");
        Edit1 = place<TEdit>(this, this, "Edit1");
        Edit2 = place<TEdit>(this, this, "Edit2");
        Panel1 = place<TPanel>(this, this, "Panel1");
        // Owned by the form but placed inside the panel, so that a test can tell the panel's popup
        // menu from the form's.
        Edit3 = place<TEdit>(this, Panel1, "Edit3");
        // This exit keeps the focus by setting it back, without an exception; the one on Edit2
        // does it by aborting. Both ways have to work.
        Edit1->OnExit = [this](TObject*) {
            log += "exit1 ";
            if (Edit1->Text().empty()) Edit1->SetFocus();
        };
        Edit2->OnEnter = [this](TObject*) { log += "enter2 "; };
        Edit2->OnExit = [](TObject*) { Abort(); };
    }
    TEdit *Edit1, *Edit2, *Edit3;
    TPanel* Panel1;
    std::string log;
};

TEST(Form, TabOrderAndAnExitThatKeepsTheFocus) {
    HeadlessScreen screen;
    auto* f = CreateForm<FocusForm>(nullptr);
    screen
        .Do("first focus",
            [](TCustomForm& form) { EXPECT_EQ(form.ActiveControl()->Name(), "Edit1"); })
        .Key(VK_TAB)
        .Do("kept", [](TCustomForm& form) { EXPECT_EQ(form.ActiveControl()->Name(), "Edit1"); })
        .TypeText("x")
        .Key(VK_TAB)
        .Do("moved", [](TCustomForm& form) { EXPECT_EQ(form.ActiveControl()->Name(), "Edit2"); })
        .Key(VK_TAB)  // the silent abort in the exit keeps the focus too
        .Do("aborted", [](TCustomForm& form) { EXPECT_EQ(form.ActiveControl()->Name(), "Edit2"); })
        .CloseWindow();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    // The first Tab logs "exit1" and stays, as the edit is empty. After "x" is typed, the second
    // logs "exit1 enter2". The third is aborted by Edit2, whose exit logs nothing.
    EXPECT_EQ(f->log, "exit1 exit1 enter2 ");
    EXPECT_TRUE(screen.Failures().empty());
    f->Free();
}

TEST(Form, ShortcutsOfPopupMenusWinOverKeyPreview) {
    HeadlessScreen screen;
    auto* f = CreateForm<FocusForm>(nullptr);
    // An empty Edit1 would pull the focus back and the key meant for Edit3 would not get there.
    f->Edit1->SetText("ok");
    f->KeyPreview = true;
    std::string seen;
    // With KeyPreview on, the form sees the key pressed in a control; 13 is the Enter key.
    f->OnKeyPress = [&](TObject*, TKeyChar& k) { seen += k == 13 ? "enter " : "key "; };
    auto* panelMenu = new TPopupMenu(f);
    auto* find = new TMenuItem(f);
    find->ShortCut = TextToShortCut("Enter");
    find->OnClick = [&](TObject*) { seen += "menu "; };
    panelMenu->Items()->Add(find);
    // A shortcut is looked up from the focused control outwards. Enter in Edit3 finds this menu,
    // as the edit sits in Panel1, whereas Enter in Edit1 does not and goes on to OnKeyPress.
    f->Panel1->PopupMenu = panelMenu;
    auto* formMenu = new TPopupMenu(f);
    auto* quit = new TMenuItem(f);
    quit->ShortCut = TextToShortCut("Esc");
    quit->OnClick = [f](TObject*) { f->Close(); };
    formMenu->Items()->Add(quit);
    f->PopupMenu = formMenu;
    screen.Key("Edit1", VK_RETURN).Key("Edit3", VK_RETURN).Key(VK_ESCAPE);
    EXPECT_EQ(f->ShowModal(), mrCancel);
    // One entry for each Enter. Escape is taken by the form's menu, which closes the window, so
    // OnKeyPress adds no "key" for it.
    EXPECT_EQ(seen, "enter menu ");
    f->Free();
}

TEST(Form, CloseQueryCanRefuseAndEventsRunInOrder) {
    HeadlessScreen screen;
    std::string log;
    bool allow = false;
    auto* f = new TForm(nullptr);
    f->OnCreate = [&](TObject*) { log += "create "; };
    f->OnShow = [&](TObject*) { log += "show "; };
    f->OnActivate = [&](TObject*) { log += "activate "; };
    f->OnCloseQuery = [&](TObject*, bool& can) {
        log += "query ";
        can = allow;
    };
    f->OnClose = [&](TObject*, TCloseAction&) { log += "close "; };
    f->OnDestroy = [&](TObject*) { log += "destroy"; };
    // The create event fires here and not in the constructor, so the handlers have to be in place
    // before this call.
    f->AfterConstruction();
    // The first close asks and is refused, so OnClose does not run. The second asks again with
    // allow set, which is why the log has "query" twice and "close" once.
    screen.CloseWindow().Do("allow", [&](TCustomForm&) { allow = true; }).CloseWindow();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    f->Free();
    EXPECT_EQ(log, "create show activate query query close destroy");
}

TEST(Form, ReleasedFormIsFreedWhenMessagesAreProcessed) {
    int destroyed = 0;
    auto* f = new TForm(Application);
    f->OnDestroy = [&](TObject*) { ++destroyed; };
    // Release only queues the form, so a handler of the form may call it and still return into a
    // living object.
    f->Release();
    EXPECT_EQ(destroyed, 0);
    Application->ProcessMessages();
    EXPECT_EQ(destroyed, 1);

    // Freed before the messages are processed: it leaves the queue and is not freed twice.
    auto* g = new TForm(Application);
    g->OnDestroy = [&](TObject*) { ++destroyed; };
    g->Release();
    // Freed while still queued, it counts once here. A second free by ProcessMessages would act on
    // a deleted form.
    g->Free();
    Application->ProcessMessages();
    EXPECT_EQ(destroyed, 2);
}

// A focused control freed under its window leaves no focus behind: the next move starts afresh.
TEST(Form, FreedFocusedControlIsNoLongerTheActiveOne) {
    HeadlessScreen screen;
    auto* f = CreateForm<FocusForm>(nullptr);
    // Filled so that Edit1 lets the focus go to Edit3.
    f->Edit1->SetText("ok");
    screen.Focus("Edit3")
        .Do("free it",
            [f](TCustomForm& form) {
                // Also sets the member to null, so nothing is left pointing at the freed edit.
                FreeAndNil(f->Edit3);
                EXPECT_EQ(form.ActiveControl(), nullptr);
                // With no active control to start from, the move begins at the first tab stop,
                // Edit1.
                form.FocusNextControl();
                EXPECT_EQ(form.ActiveControl(), f->Edit1);
            })
        .CloseWindow();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_TRUE(screen.Failures().empty());
    f->Free();
}

TEST(Controls, PageControlKeepsHiddenTabsSelectableFromCode) {
    HeadlessScreen screen;
    TForm form;
    auto* pc = place<TPageControl>(&form, &form, "PageControl1");
    auto* a = place<TTabSheet>(&form, pc, "Tab_A");
    auto* b = place<TTabSheet>(&form, pc, "Tab_B");
    b->TabVisible = false;
    EXPECT_EQ(pc->ActivePage(), a);
    // Hidden because it is not the active page; TabVisible by itself does not decide that, as the
    // switch below shows.
    EXPECT_FALSE(b->Visible);
    pc->SetActivePage(b);
    EXPECT_TRUE(b->Visible);
    EXPECT_FALSE(a->Visible);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
}

TEST(Controls, CheckBoxStateChangesRunOnClickAndRadioButtonsExcludeEachOther) {
    TForm form;
    int clicks = 0;
    auto* cb = place<TCheckBox>(&form, &form, "C");
    cb->OnClick = [&](TObject*) { ++clicks; };
    cb->SetChecked(true);
    cb->SetChecked(true);
    cb->Toggle();
    // The first SetChecked counts, the second changes nothing and so runs no handler, and Toggle
    // counts again and clears the box.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(cb->Checked());
    // Both buttons have the same parent, which makes them one group.
    auto* r1 = place<TRadioButton>(&form, &form, "R1");
    auto* r2 = place<TRadioButton>(&form, &form, "R2");
    r1->SetChecked(true);
    r2->SetChecked(true);
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
}

TEST(Controls, EditTypingWithSelectionMaxLengthAndClipboard) {
    HeadlessScreen screen;
    TForm form;
    auto* e = place<TEdit>(&form, &form, "E");
    e->SetText("ação");
    // Positions count characters: start 1 and length 2 select "çã", and typing x over them turns
    // "ação" into "axo".
    e->SetSelStart(1);
    e->SetSelLength(2);
    TKeyChar k = U'x';
    e->KeyPress(k);
    EXPECT_EQ(e->Text(), "axo");
    // The text now fills the limit and nothing is selected, so the y is dropped.
    e->MaxLength = 3;
    k = U'y';
    e->KeyPress(k);
    EXPECT_EQ(e->Text(), "axo");
    e->SelectAll();
    // Character 3 is what Ctrl+C sends, so copying goes through KeyPress like typing.
    k = 3;
    e->KeyPress(k);
    EXPECT_EQ(screen.ClipboardText(), "axo");
}

TEST(Translation, WindowsFollowTheActiveLanguage) {
    TsiLangDispatcher dispatcher;
    auto* f = new TForm(nullptr);
    f->SetName("F_Exemplo");
    auto* b = place<TSpeedButton>(f, f, "B_Sair");
    auto* lang = new TsiLang(f);
    // Texts are listed in the order of the languages, which are numbered from 1: language 3 takes
    // the third, "E&xit".
    lang->AddProperty("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
    lang->AddMessage("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", ""});
    dispatcher.AddString("F_Exemplo", "", "Caption", {"Exemplo", "Ejemplo", "Example"});
    // The texts are applied at this point, so they must be registered before it.
    f->AfterConstruction();
    EXPECT_EQ(b->Caption, "&Sair");
    EXPECT_EQ(f->Caption, "Exemplo");
    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(b->Caption, "E&xit");
    EXPECT_EQ(f->Caption, "Example");
    // A message without a text in the active language falls back to the first one.
    EXPECT_EQ(lang->GetTextOrDefault("IDS_0"), "Deseja excluir registro?");  // no English text
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(lang->GetTextOrDefault("IDS_0"), "Desea borrar el registro?");
    // Only three languages are given, and a number out of range goes back to language 1 instead of
    // keeping the current 2.
    dispatcher.SetActiveLanguage(9);
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
    f->Free();
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A stray lead byte counts as one character of its own: the letter after it is not swallowed.
TEST(EditText, BadUtf8LeadByteKeepsTheNextCharacter) {
    TEdit edit(nullptr);
    // The literal is split because A is also a hex digit and would otherwise be read as part of
    // the escape.
    edit.SetText(
        "\xC3"
        "A");
    EXPECT_EQ(edit.SelStart(), 2);
    edit.SetText(
        "a\xE2\x82"
        "b");  // a truncated three-byte sequence
    // SetText leaves the caret at the end, so SelStart gives the number of characters: a, the two
    // stray bytes one by one, and b make 4.
    EXPECT_EQ(edit.SelStart(), 4);
}

}  // namespace
}  // namespace zv
