#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/keys.h"
#include "platform/ui/screen.h"

namespace zv {

class TCustomForm;

// The scripted user and the transcript of everything shown.
//
// Steps run strictly in order. Window steps act on the innermost window waiting modally (they
// name controls by Name, searched through the window's components); dialog answers are taken by
// the next dialog. Anything the script did not foresee is recorded in Failures() and raised as
// EHeadlessScript. An exception from an event handler run by a step goes to the application's
// exception handler, as a real message loop does.
//
// Constructing a HeadlessScreen installs it as the current Screen; destroying it restores the
// previous one. Steps still queued when it is destroyed are a script the program did not follow:
// they go to the unused-steps reporter (by default: written to stderr, and the process aborts).
using UnusedStepsReporter = std::function<void(const std::vector<std::string>& steps)>;
// Replaces the reporter of unused steps; an empty function restores the default.
void setUnusedStepsReporter(UnusedStepsReporter reporter);

class HeadlessScreen : public Screen {
  public:
    HeadlessScreen();
    ~HeadlessScreen() override;

    struct Entry {
        std::string kind;  // "window", "show", "message", "box", "input", "open", "save", "print"
        std::string caption;  // window caption, box caption, input caption, dialog title
        std::string text;     // message, prompt; for windows the form's Name
        int result = 0;       // modal result, button, 1/0 for input and file dialogs
    };

    // Window steps ---------------------------------------------------------------------------
    // Focuses the control and types each character as the user would.
    HeadlessScreen& Type(const std::string& control, const std::string& text);
    // Types at the focused control.
    HeadlessScreen& TypeText(const std::string& text);
    HeadlessScreen& Key(std::uint16_t key, TShiftState shift = {});
    HeadlessScreen& Key(const std::string& control, std::uint16_t key, TShiftState shift = {});
    HeadlessScreen& Focus(const std::string& control);
    HeadlessScreen& Click(const std::string& control);
    HeadlessScreen& DblClick(const std::string& control);
    // Combo box, list box, radio group (by item text) or page control (by sheet name or caption).
    HeadlessScreen& Choose(const std::string& control, const std::string& item);
    HeadlessScreen& Check(const std::string& control, bool checked);
    // Grids: a row (0-based, in the grid's order), a column title click, a cell double click.
    HeadlessScreen& SelectRow(const std::string& grid, int row);
    HeadlessScreen& TitleClick(const std::string& grid, const std::string& fieldName);
    // A menu item by Name, clicked (not through its shortcut).
    HeadlessScreen& MenuClick(const std::string& item);
    // The user closes the window (title-bar close).
    HeadlessScreen& CloseWindow();
    // Anything else, or a check on the window's state at this point.
    HeadlessScreen& Do(const std::string& what, std::function<void(TCustomForm&)> step);
    // Pumps the application's messages until `done` holds on the waiting window (a packet from a
    // serial device has arrived); not holding within `timeout` is a script failure.
    HeadlessScreen& WaitFor(const std::string& what, std::function<bool(TCustomForm&)> done,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The window waiting must be this one (its Name or its class name).
    HeadlessScreen& ExpectWindow(const std::string& name);

    // Dialog answers ---------------------------------------------------------------------------
    // Next MessageDlg or MessageBox: answered with `result` (mrYes, IDOK...); when `expectText`
    // is given the message must contain it. The result must be one of the dialog's buttons.
    HeadlessScreen& Answer(int result, const std::string& expectText = {});
    HeadlessScreen& Input(const std::string& value);
    HeadlessScreen& CancelInput();
    HeadlessScreen& ChooseFile(const std::string& path);
    HeadlessScreen& CancelFile();
    HeadlessScreen& AnswerPrint(bool ok, const std::string& printer = {});

    // Runs the queued window steps on a window shown without waiting, until a dialog answer is
    // next or the steps run out.
    void RunSteps(TCustomForm& form);

    // Transcript and checks ---------------------------------------------------------------------
    const std::vector<Entry>& Transcript() const { return transcript_; }
    // One line per entry: "kind|caption|text|result".
    std::string TranscriptText() const;
    // Texts of the message dialogs and boxes, in order.
    std::vector<std::string> Messages() const;
    const std::vector<std::string>& Failures() const { return failures_; }
    std::size_t PendingSteps() const { return steps_.size(); }
    int BeepCount() const { return beeps_; }
    const std::vector<TCursor>& CursorHistory() const { return cursors_; }

    // Screen ----------------------------------------------------------------------------------
    void RunModal(TCustomForm& form) override;
    void FormShown(TCustomForm& form) override;
    int MessageDlg(const std::string& msg, TMsgDlgType type, const TMsgDlgButtons& buttons,
                   int helpCtx) override;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    bool ExecuteOpenDialog(TOpenDialog& dialog) override;
    bool ExecutePrintDialog(TPrintDialog& dialog) override;
    bool ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) override;
    void Beep() override { ++beeps_; }
    // Never runs a program: the (program, file) pairs are kept.
    bool OpenDocument(const std::string& program, const std::string& file) override {
        opened_.emplace_back(program, file);
        return true;
    }
    const std::vector<std::pair<std::string, std::string>>& OpenedDocuments() const {
        return opened_;
    }

  protected:
    void CursorChanged(TCursor c) override { cursors_.push_back(c); }

  private:
    enum class Kind { Window, Answer, Input, File, Print };
    struct Step {
        Kind kind;
        std::string what;
        std::function<void(TCustomForm&)> run;  // window steps
        int result = 0;                         // answers
        std::string text;                       // expected text, input value, file path
        bool ok = true;
    };

    std::vector<std::pair<std::string, std::string>> opened_;
    HeadlessScreen& window(std::string what, std::function<void(TCustomForm&)> run);
    [[noreturn]] void fail(const std::string& why);
    Step takeDialogStep(Kind kind, const std::string& shown);
    // Both printer dialogs: records the dialog, then takes the printer the next step names.
    bool choosePrinter(const std::string& title, std::string& printerName,
                       const std::string& shown);
    void runWindowStep(TCustomForm& form, Step& step);

    std::deque<Step> steps_;
    std::vector<Entry> transcript_;
    std::vector<std::string> failures_;
    std::vector<TCursor> cursors_;
    int beeps_ = 0;
    Screen* previous_ = nullptr;
};

// Control lookup used by the scripted user: by Name among the window's components (deep).
class TControl;
TControl* FindControlOf(TCustomForm& form, const std::string& name);

}  // namespace zv
