#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/dialog_types.h"
#include "platform/ui/graphics.h"

namespace zv {

// A script that does not match what the program shows (an unscripted dialog, a window left open
// with no steps, a control that is not there). Deliberately not a zv::Exception, so that the
// program's own error handling does not take it for one of its failures.
class EHeadlessScript : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~EHeadlessScript() override;
};

class TCustomForm;
class TOpenDialog;
class TPrintDialog;
class TPrinterSetupDialog;

// Where windows and dialogs go. Forms talk only to the model; a Screen shows them and plays the
// user: the scripted HeadlessScreen in tests and the command host, a real renderer later.
class Screen {
  public:
    Screen();
    virtual ~Screen();

    // The screen in use; a default headless screen with no script when none was installed.
    static Screen& Current();
    // Installs a screen (nullptr: the default); returns the previous one.
    static Screen* SetCurrent(Screen* screen);

    // Runs the modal loop of a shown form: feeds it user input until form.ModalResult() is set.
    // The form itself handles the close query and hiding.
    virtual void RunModal(TCustomForm& form) = 0;
    // A form shown without waiting, and hidden again.
    virtual void FormShown(TCustomForm& /*form*/) {}
    virtual void FormHidden(TCustomForm& /*form*/) {}

    virtual int MessageDlg(const std::string& msg, TMsgDlgType type, const TMsgDlgButtons& buttons,
                           int helpCtx) = 0;
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // Returns false on cancel; `value` holds the proposal on entry and the answer on OK.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value) = 0;
    virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
    virtual bool ExecutePrintDialog(TPrintDialog& dialog) = 0;
    virtual bool ExecutePrinterSetupDialog(TPrinterSetupDialog& dialog) = 0;

    virtual void Beep() = 0;
    // A file to be opened with its program on the workstation: true when the screen took it
    // itself (the command host prints it, tests record it), false when the program is to run.
    virtual bool OpenDocument(const std::string& /*program*/, const std::string& /*file*/) {
        return false;
    }
    // Without a system clipboard the text is kept by the screen itself.
    virtual std::string ClipboardText() const { return clipboard_; }
    virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }

    // The screen cursor (hourglass while work runs).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);

  protected:
    virtual void CursorChanged(TCursor /*c*/) {}

  private:
    TCursor cursor_ = crDefault;
    std::string clipboard_;
};

// Hourglass for the life of the guard; the cursor returns to default also on error.
class THourGlass {
  public:
    THourGlass();
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

// The system beep through the current Screen.
void Beep();

// The screen Current() falls back on: a headless one with no script, made where HeadlessScreen is.
Screen& unscriptedScreen();

}  // namespace zv
