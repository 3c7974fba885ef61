/*
 * Plays the user from a queue of steps and keeps a transcript of what the program shows. The
 * script methods only append to the queue; RunModal and RunSteps later take window steps from its
 * front, and the dialog methods take their answers there too. A handler run by a window step can
 * open a dialog or another modal window, which draws on the same queue before that step returns,
 * so a script lists steps in the order they are needed. Whatever does not fit goes through fail,
 * which records the reason and throws.
 */
#include "platform/ui/headless_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/grid_input.h"
#include "platform/ui/text_util.h"

namespace zv {

Screen& unscriptedScreen() {
    // Built on the first call and never deleted, so its destructor, with the check for unused
    // steps, does not run at exit. Its script is empty, so a modal window without a result or a
    // dialog fails at once.
    static HeadlessScreen* fallback = new HeadlessScreen();
    return *fallback;
}

namespace {

const char* typeName(TMsgDlgType t) {
    switch (t) {
        case mtWarning:
            return "Warning";
        case mtError:
            return "Error";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Confirmation";
        case mtCustom:
            // Leaves the switch for the shared return, which also names a value outside the enum.
            break;
    }
    return "Custom";
}

}  // namespace

TControl* FindControlOf(TCustomForm& form, const std::string& name) {
    // The form itself is tried first, since a step may name the window. A null result means either
    // no such component or one that is not a control; callers report both alike.
    if (ui_detail::sameText(form.Name(), name)) return &form;
    return dynamic_cast<TControl*>(form.FindComponentDeep(name));
}

namespace {

// A click on a control that takes the focus moves it there first: the exit of the focused control,
// the enter of the clicked one. An exit that keeps the focus (a refused value) swallows the click.
bool clickFocus(TCustomForm& form, TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    // A control that does not take the focus on a click is clicked straight away, and the focus
    // stays where it was.
    if (!w || !w->FocusOnClick || !w->CanFocus()) return true;
    form.SetActiveControl(w);
    return form.ActiveControl() == w;
}

}  // namespace

HeadlessScreen::HeadlessScreen() {
    // Screens nest: each one remembers the screen it replaced, so they have to be destroyed in the
    // reverse order of their construction.
    previous_ = Screen::SetCurrent(this);
}

namespace {

UnusedStepsReporter& unusedStepsReporter() {
    // Created on first use, so a reporter can be set even from another file's static initialiser,
    // whatever the order of initialisation.
    static UnusedStepsReporter reporter;
    return reporter;
}

}  // namespace

void setUnusedStepsReporter(UnusedStepsReporter reporter) {
    unusedStepsReporter() = std::move(reporter);
}

HeadlessScreen::~HeadlessScreen() {
    // Done before the early return below, so the previous screen comes back whether or not steps
    // are left over.
    Screen::SetCurrent(previous_);
    // While an exception unwinds, the test already fails for its own reason.
    if (steps_.empty() || std::uncaught_exceptions() > 0) return;
    std::vector<std::string> unused;
    for (const Step& s : steps_) unused.push_back(s.what);
    // An empty std::function tests false, which is how the default of printing and aborting is
    // chosen.
    if (const auto& report = unusedStepsReporter()) {
        report(unused);
        return;
    }
    std::fprintf(stderr, "HeadlessScreen: %zu scripted step(s) never ran:\n", unused.size());
    for (const auto& u : unused) std::fprintf(stderr, "  %s\n", u.c_str());
    std::abort();
}

void HeadlessScreen::fail(const std::string& why) {
    // Recorded before the throw, so Failures() still shows the reason if program code between here
    // and the test catches the exception.
    failures_.push_back(why);
    throw EHeadlessScript(why);
}

// Shared by the window step methods. Nothing runs yet: `run` is called when a window reaches this
// step, so the lambdas capture their arguments by value. The label `what` serves in failure
// messages and in the report of unused steps.
HeadlessScreen& HeadlessScreen::window(std::string what, std::function<void(TCustomForm&)> run) {
    Step s{Kind::Window, std::move(what), std::move(run), 0, {}, true};
    steps_.push_back(std::move(s));
    return *this;
}

// Asks for the focus without checking that it arrived; Type and the Key overload with a control do
// check.
HeadlessScreen& HeadlessScreen::Focus(const std::string& control) {
    return window("focus " + control, [this, control](TCustomForm& form) {
        auto* w = dynamic_cast<TWinControl*>(FindControlOf(form, control));
        if (!w) fail("no focusable control " + control + " on window " + form.Name());
        if (!w->CanFocus()) fail("control " + control + " cannot take the focus");
        form.SetActiveControl(w);
    });
}

HeadlessScreen& HeadlessScreen::Type(const std::string& control, const std::string& text) {
    return window("type \"" + text + "\" into " + control,
                  [this, control, text](TCustomForm& form) {
                      auto* w = dynamic_cast<TWinControl*>(FindControlOf(form, control));
                      if (!w)
                          fail("no control " + control + " to type into on window " + form.Name());
                      if (!w->CanFocus()) fail("control " + control + " cannot take the focus");
                      form.SetActiveControl(w);
                      // The control being left may keep the focus. The characters would then land
                      // in the wrong control, so this is a script failure, whereas Click lets it
                      // pass.
                      if (form.ActiveControl() != w)
                          fail("control " + control + " did not take the focus");
                      // Characters go through the form one at a time, as key input would, and the
                      // control's text is not set directly.
                      for (char32_t c : ui_detail::toU32(text)) form.CharInput(c);
                  });
}

// Names no control and checks no focus: the characters go to whatever the form has active when the
// step runs.
HeadlessScreen& HeadlessScreen::TypeText(const std::string& text) {
    return window("type \"" + text + "\"", [text](TCustomForm& form) {
        for (char32_t c : ui_detail::toU32(text)) form.CharInput(c);
    });
}

HeadlessScreen& HeadlessScreen::Key(std::uint16_t key, TShiftState shift) {
    // The label is built while scripting: 'S' with ssCtrl reads "key Ctrl+S".
    return window("key " + ShortCutToText(MakeShortCut(key, shift)),
                  [key, shift](TCustomForm& form) { form.KeyInput(key, shift); });
}

HeadlessScreen& HeadlessScreen::Key(const std::string& control, std::uint16_t key,
                                    TShiftState shift) {
    return window("key " + ShortCutToText(MakeShortCut(key, shift)) + " on " + control,
                  [this, control, key, shift](TCustomForm& form) {
                      auto* w = dynamic_cast<TWinControl*>(FindControlOf(form, control));
                      // A control that is not found and one that cannot take the focus end in the
                      // same message.
                      if (!w || !w->CanFocus())
                          fail("control " + control + " cannot take the focus");
                      form.SetActiveControl(w);
                      if (form.ActiveControl() != w)
                          fail("control " + control + " did not take the focus");
                      form.KeyInput(key, shift);
                  });
}

HeadlessScreen& HeadlessScreen::Click(const std::string& control) {
    return window("click " + control, [this, control](TCustomForm& form) {
        TControl* c = FindControlOf(form, control);
        if (!c) fail("no control " + control + " on window " + form.Name());
        // A real user could not reach such a control, so the script fails instead of firing its
        // handlers.
        if (!c->Showing() || !c->IsEnabledInChain())
            fail("control " + control + " is hidden or disabled and cannot be clicked");
        // A click swallowed by a refused exit is no failure: the step ends quietly and the script
        // goes on, as it would for a user whose click did nothing.
        if (!clickFocus(form, c)) return;
        // Check boxes and radio buttons are changed through their state and Click is not called on
        // them here; a radio button that is already on stays on.
        if (auto* cb = dynamic_cast<TCustomCheckBox*>(c))
            cb->Toggle();
        else if (auto* rb = dynamic_cast<TRadioButton*>(c))
            rb->SetChecked(true);
        else
            c->Click();
    });
}

HeadlessScreen& HeadlessScreen::DblClick(const std::string& control) {
    return window("double click " + control, [this, control](TCustomForm& form) {
        TControl* c = FindControlOf(form, control);
        if (!c) fail("no control " + control + " on window " + form.Name());
        if (!c->Showing() || !c->IsEnabledInChain())
            fail("control " + control + " is hidden or disabled and cannot be clicked");
        // Looser than clickFocus: FocusOnClick is not asked, and the double click goes ahead even
        // when the focus did not move.
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus()) form.SetActiveControl(w);
        // gridDblClick takes cxGrid controls and their sites; it returns false for the rest,
        // TDBGrid included, which get their own DblClick.
        if (!gridDblClick(c)) c->DblClick();
    });
}

HeadlessScreen& HeadlessScreen::Choose(const std::string& control, const std::string& item) {
    return window("choose \"" + item + "\" in " + control, [this, control,
                                                            item](TCustomForm& form) {
        TControl* c = FindControlOf(form, control);
        if (!c) fail("no control " + control + " on window " + form.Name());
        if (!c->Showing() || !c->IsEnabledInChain())
            fail("control " + control + " is hidden or disabled");
        // Item texts must match exactly, including case, while control names do not depend on
        // case. The first of several equal items wins: "B" in A, B, B gives 1. No return is needed
        // at the end because fail does not return.
        auto indexIn = [&](const std::vector<std::string>& items) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == item) return static_cast<int>(i);
            fail("no item \"" + item + "\" in " + control);
        };
        if (!clickFocus(form, c)) return;
        if (auto* cb = dynamic_cast<TCustomComboBox*>(c)) {
            cb->Choose(indexIn(cb->Items));
        } else if (auto* rg = dynamic_cast<TCustomRadioGroup*>(c)) {
            int i = indexIn(rg->Items);
            // SetItemIndex is reached only for an item the user could pick.
            if (!rg->ItemEnabled(i)) fail("item \"" + item + "\" of " + control + " is disabled");
            rg->SetItemIndex(i);
        } else if (auto* lb = dynamic_cast<TListBox*>(c)) {
            // The index is set before Click, so a click handler sees the new selection.
            lb->SetItemIndex(indexIn(lb->Items));
            lb->Click();
        } else if (auto* pc = dynamic_cast<TPageControl*>(c)) {
            for (int i = 0; i < pc->PageCount(); ++i) {
                TTabSheet* t = pc->Pages(i);
                // Hidden sheets cannot be chosen. A sheet's Name matches in any case, its caption
                // only exactly.
                if (t->TabVisible && (ui_detail::sameText(t->Name(), item) || t->Caption == item)) {
                    pc->SelectTab(t);
                    // Leaves the whole step, so the failure after the loop is reached only when no
                    // sheet matched.
                    return;
                }
            }
            fail("no visible page \"" + item + "\" in " + control);
        } else {
            fail("control " + control + " has nothing to choose from");
        }
    });
}

HeadlessScreen& HeadlessScreen::Check(const std::string& control, bool checked) {
    return window(std::string(checked ? "check " : "uncheck ") + control,
                  [this, control, checked](TCustomForm& form) {
                      TControl* c = FindControlOf(form, control);
                      if (!c || !c->Showing() || !c->IsEnabledInChain())
                          fail("no clickable check box " + control + " on window " + form.Name());
                      if (!clickFocus(form, c)) return;
                      if (auto* cb = dynamic_cast<TCustomCheckBox*>(c)) {
                          // Toggled only when the state differs, so a box that is already right
                          // runs no handlers.
                          if (cb->Checked() != checked) cb->Toggle();
                      } else if (auto* rb = dynamic_cast<TRadioButton*>(c)) {
                          // A radio button is turned off by choosing another one, so `checked`
                          // false leaves it as it is.
                          if (checked) rb->SetChecked(true);
                      } else {
                          fail("control " + control + " is not a check box");
                      }
                  });
}

HeadlessScreen& HeadlessScreen::SelectRow(const std::string& grid, int row) {
    return window("select row " + std::to_string(row) + " of " + grid,
                  [this, grid, row](TCustomForm& form) {
                      TControl* c = FindControlOf(form, grid);
                      if (!c) fail("no grid " + grid + " on window " + form.Name());
                      // Moving the focus first lets the exit handlers of the control being left
                      // run before the row changes. A grid that cannot take the focus is still
                      // given the row.
                      if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus())
                          form.SetActiveControl(w);
                      std::string why = gridSelectRow(c, row);
                      if (!why.empty()) fail(why);
                  });
}

HeadlessScreen& HeadlessScreen::TitleClick(const std::string& grid, const std::string& fieldName) {
    return window("click the title " + fieldName + " of " + grid,
                  [this, grid, fieldName](TCustomForm& form) {
                      TControl* c = FindControlOf(form, grid);
                      if (!c) fail("no grid " + grid + " on window " + form.Name());
                      // The focus is left alone, unlike in SelectRow.
                      std::string why = gridTitleClick(c, fieldName);
                      if (!why.empty()) fail(why);
                  });
}

HeadlessScreen& HeadlessScreen::MenuClick(const std::string& item) {
    return window("menu " + item, [this, item](TCustomForm& form) {
        // Looked up among the components directly, because FindControlOf returns only controls.
        auto* m = dynamic_cast<TMenuItem*>(form.FindComponentDeep(item));
        if (!m) fail("no menu item " + item + " on window " + form.Name());
        if (!m->Enabled || !m->Visible) fail("menu item " + item + " is disabled or hidden");
        m->Click();
    });
}

HeadlessScreen& HeadlessScreen::CloseWindow() {
    // The form decides whether it closes. As long as its ModalResult stays mrNone, RunModal goes
    // on to the next step.
    return window("close the window", [](TCustomForm& form) { form.Close(); });
}

HeadlessScreen& HeadlessScreen::Do(const std::string& what,
                                   std::function<void(TCustomForm&)> step) {
    // An ordinary exception thrown by `step` is handled by Application and does not reach
    // Failures(); see runWindowStep.
    return window(what, std::move(step));
}

HeadlessScreen& HeadlessScreen::WaitFor(const std::string& what,
                                        std::function<bool(TCustomForm&)> done,
                                        std::chrono::milliseconds timeout) {
    return window("wait for " + what, [this, what, done, timeout](TCustomForm& form) {
        // The time counts from when the step runs, not from when it was scripted.
        auto until = std::chrono::steady_clock::now() + timeout;
        while (true) {
            Application->ProcessMessages();
            // Asked after pumping and before looking at the clock, so the condition gets one try
            // even with a timeout of zero.
            if (done(form)) return;
            if (std::chrono::steady_clock::now() >= until)
                fail("waited " + std::to_string(timeout.count()) + " ms for " + what + " in vain");
            // Gives other threads time to deliver what is awaited instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

HeadlessScreen& HeadlessScreen::ExpectWindow(const std::string& name) {
    return window("expect window " + name, [this, name](TCustomForm& form) {
        // The Name matches in any case, the class name only exactly; either one is enough.
        if (!ui_detail::sameText(form.Name(), name) && form.ClassName() != name)
            fail("expected window " + name + ", but " + form.Name() + " (" + form.ClassName() +
                 ") is waiting");
    });
}

HeadlessScreen& HeadlessScreen::Answer(int result, const std::string& expectText) {
    // The label reads, for example, `answer 6 to "Save"`, or just `answer 6` when no text is
    // expected.
    Step s{Kind::Answer,
           "answer " + std::to_string(result) +
               (expectText.empty() ? "" : " to \"" + expectText + "\""),
           {},
           result,
           expectText,
           true};
    steps_.push_back(std::move(s));
    return *this;
}

HeadlessScreen& HeadlessScreen::Input(const std::string& value) {
    // The fields are kind, label, run, result, text and ok. For input, file and print steps the
    // dialog methods read just the text and ok; `result` matters for Answer steps alone.
    steps_.push_back(Step{Kind::Input, "input \"" + value + "\"", {}, 1, value, true});
    return *this;
}

HeadlessScreen& HeadlessScreen::CancelInput() {
    steps_.push_back(Step{Kind::Input, "cancel input", {}, 0, {}, false});
    return *this;
}

HeadlessScreen& HeadlessScreen::ChooseFile(const std::string& path) {
    steps_.push_back(Step{Kind::File, "choose file " + path, {}, 1, path, true});
    return *this;
}

HeadlessScreen& HeadlessScreen::CancelFile() {
    steps_.push_back(Step{Kind::File, "cancel file dialog", {}, 0, {}, false});
    return *this;
}

HeadlessScreen& HeadlessScreen::AnswerPrint(bool ok, const std::string& printer) {
    // An empty `printer` accepts the dialog with the printer it already has.
    steps_.push_back(Step{Kind::Print, ok ? "print" : "cancel print", {}, ok ? 1 : 0, printer, ok});
    return *this;
}

// Hands over the front step if it is of the kind the dialog needs. On a mismatch the step stays
// queued, so PendingSteps() still counts it; `shown` only describes the dialog in the message.
HeadlessScreen::Step HeadlessScreen::takeDialogStep(Kind kind, const std::string& shown) {
    if (steps_.empty()) fail("unscripted dialog: " + shown);
    if (steps_.front().kind != kind)
        fail("unscripted dialog: " + shown + " (the next step is: " + steps_.front().what + ")");
    Step s = std::move(steps_.front());
    steps_.pop_front();
    return s;
}

void HeadlessScreen::runWindowStep(TCustomForm& form, Step& step) {
    try {
        step.run(form);
    } catch (EHeadlessScript&) {
        throw;
    } catch (...) {
        // Called inside the catch block, where the handler can still get at the current exception.
        Application->HandleException(&form);
    }
    // Pumps what the step posted before the next step is taken, also after a handled exception.
    // What is thrown from here is not caught by this function.
    Application->ProcessMessages();
}

// Stands in for the modal message loop, one step per turn. With Click, Answer and CloseWindow
// queued, the click's handler calls MessageDlg, which takes the Answer while the click is still
// running; the loop then finds CloseWindow next.
void HeadlessScreen::RunModal(TCustomForm& form) {
    // An index, not a reference: windows and dialogs opened by the steps append to transcript_,
    // which may move its entries.
    std::size_t entry = transcript_.size();
    transcript_.push_back({"window", form.Caption, form.Name(), 0});
    while (true) {
        // A result set while showing (or by the last step) closes the window unless it objects.
        if (form.ModalResult() != mrNone) {
            form.CloseModal();
            // CloseModal may have set the result back to mrNone because the window refused to
            // close; the script then goes on in the same window.
            if (form.ModalResult() != mrNone) break;
            continue;
        }
        if (steps_.empty())
            fail("window " + form.Name() + " (\"" + form.Caption +
                 "\") waits for the user, but the script has no more steps");
        if (steps_.front().kind != Kind::Window)
            fail("window " + form.Name() + " (\"" + form.Caption +
                 "\") waits for the user, but the next step is: " + steps_.front().what);
        // Moved out and removed before it runs, because the step can open a nested window or
        // dialog that takes from the same queue.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        runWindowStep(form, step);
    }
    // Filled in at the end; if a failure leaves the loop by exception, the entry keeps result 0.
    transcript_[entry].result = form.ModalResult();
}

void HeadlessScreen::RunSteps(TCustomForm& form) {
    // Ending the script here is no failure, unlike in RunModal, and the form's ModalResult is not
    // looked at.
    while (!steps_.empty() && steps_.front().kind == Kind::Window) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        runWindowStep(form, step);
    }
}

void HeadlessScreen::FormShown(TCustomForm& form) {
    transcript_.push_back({"show", form.Caption, form.Name(), 0});
}

int HeadlessScreen::MessageDlg(const std::string& msg, TMsgDlgType type,
                               const TMsgDlgButtons& buttons, int /*helpCtx*/) {
    std::size_t entry = transcript_.size();
    // Recorded before an answer is sought, so a dialog the script did not foresee still appears in
    // the transcript.
    transcript_.push_back({"message", typeName(type), msg, 0});
    Step s = takeDialogStep(Kind::Answer, "MessageDlg \"" + msg + "\"");
    // The expected text may be any part of the message, in exact case. The answer is already off
    // the queue when this fails.
    if (!s.text.empty() && msg.find(s.text) == std::string::npos)
        fail("dialog \"" + msg + "\" does not say \"" + s.text + "\"");
    bool offered = false;
    // The answer must equal the result of a button the dialog offers, so with mbYes and mbNo an
    // answer of mrCancel fails. An empty set refuses any answer.
    for (TMsgDlgBtn b : buttons) offered = offered || buttonResult(b) == s.result;
    if (!offered)
        fail("dialog \"" + msg + "\" has no button for the answer " + std::to_string(s.result));
    transcript_[entry].result = s.result;
    return s.result;
}

int HeadlessScreen::MessageBox(const std::string& text, const std::string& caption, int flags) {
    std::size_t entry = transcript_.size();
    transcript_.push_back({"box", caption, text, 0});
    Step s = takeDialogStep(Kind::Answer, "MessageBox \"" + text + "\"");
    if (!s.text.empty() && text.find(s.text) == std::string::npos)
        fail("message box \"" + text + "\" does not say \"" + s.text + "\"");
    // As in MessageDlg, but the possible results come from the flags.
    auto allowed = messageBoxResults(flags);
    if (std::find(allowed.begin(), allowed.end(), s.result) == allowed.end())
        fail("message box \"" + text + "\" has no button for the answer " +
             std::to_string(s.result));
    transcript_[entry].result = s.result;
    return s.result;
}

bool HeadlessScreen::InputQuery(const std::string& caption, const std::string& prompt,
                                std::string& value) {
    std::size_t entry = transcript_.size();
    transcript_.push_back({"input", caption, prompt, 0});
    Step s = takeDialogStep(Kind::Input, "InputQuery \"" + caption + "\": " + prompt);
    // On cancel the caller's value stays as it was. The transcript keeps the caption and prompt
    // but not the text entered.
    if (s.ok) value = s.text;
    transcript_[entry].result = s.ok ? 1 : 0;
    return s.ok;
}

bool HeadlessScreen::ExecuteOpenDialog(TOpenDialog& dialog) {
    std::size_t entry = transcript_.size();
    transcript_.push_back({dialog.IsSave() ? "save" : "open", dialog.Title, dialog.InitialDir, 0});
    Step s = takeDialogStep(Kind::File, std::string(dialog.IsSave() ? "save" : "open") +
                                            " dialog \"" + dialog.Title + "\"");
    // Both fields get the path, so callers that read one file and callers that read the list
    // agree. A cancelled dialog keeps its earlier names.
    if (s.ok) {
        dialog.FileName = s.text;
        dialog.Files = {s.text};
    }
    transcript_[entry].result = s.ok ? 1 : 0;
    return s.ok;
}

bool HeadlessScreen::ExecutePrintDialog(TPrintDialog& dialog) {
    return choosePrinter(dialog.Title, dialog.PrinterName, "print dialog");
}

bool HeadlessScreen::ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) {
    return choosePrinter(dialog.Title, dialog.PrinterName, "printer set-up dialog");
}

bool HeadlessScreen::choosePrinter(const std::string& title, std::string& printerName,
                                   const std::string& shown) {
    std::size_t entry = transcript_.size();
    // Keeps the printer the dialog came with; the one chosen below is not written to the
    // transcript.
    transcript_.push_back({"print", title, printerName, 0});
    Step s = takeDialogStep(Kind::Print, shown);
    if (s.ok && !s.text.empty()) printerName = s.text;
    transcript_[entry].result = s.ok ? 1 : 0;
    return s.ok;
}

std::string HeadlessScreen::TranscriptText() const {
    std::ostringstream out;
    // A confirmation "Save?" answered with 6 gives "message|Confirmation|Save?|6".
    for (const Entry& e : transcript_)
        out << e.kind << '|' << e.caption << '|' << e.text << '|' << e.result << '\n';
    return out.str();
}

std::vector<std::string> HeadlessScreen::Messages() const {
    std::vector<std::string> out;
    // Includes messages whose answer failed, since they are recorded before the answer is checked.
    for (const Entry& e : transcript_)
        if (e.kind == "message" || e.kind == "box") out.push_back(e.text);
    return out;
}

}  // namespace zv
