/*
 * Exercises the scripted screen that stands in for a user, so that windows and dialogs run without
 * a display. A test queues steps on a HeadlessScreen, then calls ShowModal or a dialog function,
 * which takes the steps in order. A dialog without a fitting answer, or a window left with no
 * steps, throws EHeadlessScript, and steps still queued when the screen is destroyed go to a
 * reporter. The form tests also pin down which clicks move the focus and what becomes of
 * exceptions thrown in handlers. Some tests set hooks that outlive them and have to clear those
 * before they end.
 */
#include "platform/ui/headless_screen.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace zv {
namespace {

// A small window: an edit, an OK button with a modal result, a cancel speed button.
class SmallForm : public TForm {
  public:
    // The names set here are what the script steps use to find the controls, so a renamed control
    // breaks the scripts and not the build.
    explicit SmallForm(TComponent* owner) : TForm(owner) {
        SetName("SmallForm");
        Caption = "Small";
        Edit1 = new TEdit(this);
        Edit1->SetName("Edit1");
        Edit1->SetParent(this);
        B_OK = new TButton(this);
        B_OK->SetName("B_OK");
        B_OK->SetParent(this);
        // A modal result on the button is enough to close the window: B_OK has no click handler.
        B_OK->ModalResult = mrOk;
        B_Ask = new TSpeedButton(this);
        B_Ask->SetName("B_Ask");
        B_Ask->SetParent(this);
        // The dialog opens inside the click, so a script must put its Answer directly after the
        // Click on B_Ask. The handler does not return until the answer is given.
        B_Ask->OnClick = [this](TObject*) {
            answer = MessageDlg("Gravar?", mtConfirmation, {mbYes, mbNo}, 0);
        };
    }
    TEdit* Edit1;
    TButton* B_OK;
    TSpeedButton* B_Ask;
    int answer = 0;
};

TEST(HeadlessScreen, ScriptedUserDrivesAModalWindowAndItsDialogs) {
    HeadlessScreen screen;
    // Nothing happens yet: the steps are only queued here, and ShowModal below plays them.
    screen.Type("Edit1", "abc").Click("B_Ask").Answer(mrNo, "Gravar").Click("B_OK");
    auto* f = CreateForm<SmallForm>(nullptr);
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->Edit1->Text(), "abc");
    EXPECT_EQ(f->answer, mrNo);
    EXPECT_FALSE(f->Visible);
    // The window is logged when it shows, ahead of the message that its own button opens.
    EXPECT_EQ(screen.TranscriptText(),
              "window|Small|SmallForm|1\n"
              "message|Confirmation|Gravar?|7\n");
    EXPECT_TRUE(screen.Failures().empty());
    f->Free();
}

TEST(HeadlessScreen, UnscriptedDialogFailsWithItsText) {
    HeadlessScreen screen;
    EXPECT_THROW(MessageDlg("Arquivo gerado!", mtInformation, {mbOK}), EHeadlessScript);
    // The failure is recorded as well as thrown, so it remains visible even if the code that
    // called the dialog swallows the exception.
    ASSERT_EQ(screen.Failures().size(), 1u);
    EXPECT_NE(screen.Failures()[0].find("Arquivo gerado!"), std::string::npos);
}

TEST(HeadlessScreen, AnswerMustBeOneOfTheButtonsAndMatchTheText) {
    {
        HeadlessScreen screen;
        // mrYes cannot be given, since the box offers only mbOK.
        screen.Answer(mrYes);
        EXPECT_THROW(MessageDlg("Só OK", mtWarning, {mbOK}), EHeadlessScript);
    }
    {
        HeadlessScreen screen;
        // Here the button is valid, but the expected piece of text does not occur in the message.
        screen.Answer(mrOk, "outro texto");
        EXPECT_THROW(MessageDlg("Só OK", mtWarning, {mbOK}), EHeadlessScript);
    }
}

TEST(HeadlessScreen, WindowLeftOpenWithoutStepsFails) {
    HeadlessScreen screen;
    auto* f = CreateForm<SmallForm>(nullptr);
    // With no step left nothing could ever close the window, so ShowModal throws instead of
    // waiting. The form must still come out hidden and no longer modal.
    EXPECT_THROW(f->ShowModal(), EHeadlessScript);
    EXPECT_FALSE(f->Visible);
    EXPECT_FALSE(f->Modal());
    f->Free();
}

TEST(HeadlessScreen, HandlerExceptionGoesToTheApplicationHandlerAndTheWindowStaysOpen) {
    HeadlessScreen screen;
    std::vector<std::string> handled;
    Application->OnException = [&](TObject*, Exception& e) { handled.push_back(e.Message()); };
    auto* f = CreateForm<SmallForm>(nullptr);
    // Replaces the handler set in the constructor, so this click throws and opens no question.
    f->B_Ask->OnClick = [](TObject*) { throw EDatabaseError("ORA-00942"); };
    auto* abortButton = new TSpeedButton(f);
    abortButton->SetName("B_Abort");
    abortButton->SetParent(f);
    abortButton->OnClick = [](TObject*) { Abort(); };
    // The last click proves the point: B_OK can end the window with mrOk only if it stayed open
    // through both exceptions.
    screen.Click("B_Ask").Click("B_Abort").Click("B_OK");
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(handled, std::vector<std::string>{"ORA-00942"});  // the silent abort is passed over
    // Application is shared by all tests, and the handler refers to a local vector, so it must be
    // taken off before the test returns.
    Application->OnException = nullptr;
    f->Free();
}

TEST(HeadlessScreen, WithoutHandlerTheErrorIsShownInAMessageBox) {
    HeadlessScreen screen;
    auto* f = CreateForm<SmallForm>(nullptr);
    f->B_Ask->OnClick = [](TObject*) { throw Exception("falhou"); };
    // The error box is a dialog like any other and needs its own Answer. CloseWindow then ends the
    // form with mrCancel.
    screen.Click("B_Ask").Answer(IDOK, "falhou").CloseWindow();
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(screen.Messages(), std::vector<std::string>{"falhou"});
    f->Free();
}

// A window whose controls log their enters and exits; Edit1 refuses to be left holding "x".
class FocusForm : public TForm {
  public:
    explicit FocusForm(TComponent* owner) : TForm(owner) {
        SetName("FocusForm");
        auto add = [this](TWinControl* w, const char* name) {
            w->SetName(name);
            w->SetParent(this);
            // Capturing the name as a bare pointer is fine because every caller passes a string
            // literal.
            w->OnEnter = [this, name](TObject*) { log.push_back(std::string("enter ") + name); };
            w->OnExit = [this, name](TObject*) { log.push_back(std::string("exit ") + name); };
        };
        add(Edit1 = new TEdit(this), "Edit1");
        // Replaces the handler that add has just set, so it has to log by itself. It logs before
        // it refuses, which is why refused exits show up in the log too.
        Edit1->OnExit = [this](TObject*) {
            log.push_back("exit Edit1");
            if (Edit1->Text() == "x") Abort();
        };
        add(Edit2 = new TEdit(this), "Edit2");
        add(Group = new TRadioGroup(this), "Group");
        Group->Items = {"A", "B"};
        // Without a tab stop the group is skipped by the Tab key, yet a click must still focus it;
        // the same goes for B_OK.
        Group->TabStop = false;
        add(Box = new TCheckBox(this), "Box");
        add(Panel = new TPanel(this), "Panel");
        add(B_OK = new TButton(this), "B_OK");
        B_OK->TabStop = false;
        B_OK->OnClick = [this](TObject*) { log.push_back("click B_OK"); };
        Speed = new TSpeedButton(this);
        Speed->SetName("Speed");
        Speed->SetParent(this);
        Speed->OnClick = [this](TObject*) { log.push_back("click Speed"); };
    }
    TEdit *Edit1, *Edit2;
    TRadioGroup* Group;
    TCheckBox* Box;
    TPanel* Panel;
    TButton* B_OK;
    TSpeedButton* Speed;
    std::vector<std::string> log;
};

TEST(HeadlessScreen, AClickFocusesWhatTheToolkitFocuses) {
    HeadlessScreen screen;
    auto* f = CreateForm<FocusForm>(nullptr);
    screen.Type("Edit1", "a")
        .Click("Speed")
        .Choose("Group", "B")
        .Click("Panel")
        .Check("Box", true)
        .Click("B_OK")
        .Type("Edit1", "x")
        .Click("B_OK")
        .Click("Group")
        .Type("Edit1", "y")
        .CloseWindow();
    // Edit1 has the focus from the showing, so the first Type logs no second enter. After "y" is
    // typed the window closes without running an exit, so the log ends with the second refusal.
    f->ShowModal();
    EXPECT_EQ(f->log, (std::vector<std::string>{
                          "enter Edit1",                // the first tab stop on showing
                          "click Speed",                // a speed button takes no focus
                          "exit Edit1", "enter Group",  // no tab stop, focused all the same
                          "exit Group", "enter Box",    // a panel takes no focus
                          "exit Box", "enter B_OK", "click B_OK", "exit B_OK", "enter Edit1",
                          "exit Edit1",  // "x" refused: no focus moved, no click
                          "exit Edit1",  // refused again when the group is clicked
                      }));
    // The choice made earlier stands: the later click on the group was stopped by Edit1.
    EXPECT_EQ(f->Group->ItemIndex(), 1);
    EXPECT_TRUE(f->Box->Checked());
    f->Free();
}

TEST(HeadlessScreen, AHiddenWindowRunsNoExitOfItsLastControlWhenShownAgain) {
    HeadlessScreen screen;
    auto* f = CreateForm<FocusForm>(nullptr);
    screen.Type("Edit2", "a").Click("Speed").CloseWindow();
    f->ShowModal();
    // The speed button took no focus, so Edit2 is still the active control after the window has
    // closed.
    EXPECT_EQ(f->ActiveControl(), f->Edit2);
    // Shown again: the show focuses another control, then the user leaves it.
    f->log.clear();
    // Moves the focus away from the remembered Edit2 during the show. That must not run an exit
    // for Edit2, which was not entered in this showing, so the log starts with "enter Edit1".
    f->OnShow = [f](TObject*) { f->Edit1->SetFocus(); };
    screen.Type("Edit2", "b").CloseWindow();
    f->ShowModal();
    EXPECT_EQ(f->log, (std::vector<std::string>{"enter Edit1", "exit Edit1", "enter Edit2"}));
    // Shown again without a focus move: the control it kept is entered once.
    f->log.clear();
    f->OnShow = nullptr;
    screen.CloseWindow();
    f->ShowModal();
    EXPECT_EQ(f->log, std::vector<std::string>{"enter Edit2"});
    f->Free();
}

TEST(HeadlessScreen, InputAndFileDialogs) {
    HeadlessScreen screen;
    screen.Input("5,00%").CancelInput().ChooseFile("retorno.txt").CancelFile();
    // Each dialog takes the next step in the queue, so these calls must come in the order of the
    // script.
    EXPECT_EQ(InputBox("Condições Especiais", "Informe", "x"), "5,00%");
    // A cancelled input box hands back the default it was given.
    EXPECT_EQ(InputBox("Condições Especiais", "Informe", "x"), "x");
    TOpenDialog dlg;
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "retorno.txt");
    // A name set beforehand shows that a cancelled dialog leaves FileName alone.
    dlg.FileName = "antes";
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "antes");
    EXPECT_EQ(screen.PendingSteps(), 0u);
}

// A script the program did not follow to its end fails the test that wrote it.
TEST(HeadlessScreen, StepsLeftUnusedAreReportedWhenTheScreenEnds) {
    // Declared outside the block because the reporter fills it when the screen is destroyed at the
    // block's closing brace.
    std::vector<std::string> reported;
    setUnusedStepsReporter([&](const std::vector<std::string>& steps) { reported = steps; });
    {
        HeadlessScreen screen;
        // Only the input is used up by the InputBox call. The click and the answer stay queued and
        // are reported in script order.
        screen.Input("5").Click("B_Ok").Answer(IDOK, "Gravado!");
        EXPECT_EQ(InputBox("Valor", "Informe", ""), "5");
    }
    // The reporter refers to a local, so it is removed before the test ends, but only after the
    // screen is gone, or nothing would be reported.
    setUnusedStepsReporter({});
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("B_Ok"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("Gravado!"), std::string::npos) << reported[1];

    // Emptied first, so that the check at the end speaks for the second screen alone.
    reported.clear();
    setUnusedStepsReporter([&](const std::vector<std::string>& steps) { reported = steps; });
    {
        HeadlessScreen screen;
        screen.Input("5");
        EXPECT_EQ(InputBox("Valor", "Informe", ""), "5");
    }
    setUnusedStepsReporter({});
    EXPECT_TRUE(reported.empty());
}

TEST(HeadlessScreen, ClipboardCursorAndBeep) {
    HeadlessScreen screen;
    Clipboard()->SetAsText("texto");
    EXPECT_EQ(Clipboard()->AsText(), "texto");
    try {
        // The hourglass lasts as long as this object. The exception leaves the block early, and
        // unwinding must still bring back crDefault, the second entry in the history.
        THourGlass wait;
        throw Exception("x");
    } catch (Exception&) {
    }
    EXPECT_EQ(screen.CursorHistory(), (std::vector<TCursor>{crHourGlass, crDefault}));
    Beep();
    EXPECT_EQ(screen.BeepCount(), 1);
}

}  // namespace
}  // namespace zv
