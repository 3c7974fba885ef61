/*
 * Routes message boxes, text prompts, file and printer dialogs and clipboard access to the current
 * Screen. The Screen is looked up again for each request, so a change of current Screen takes
 * effect from the next one.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/screen.h"

namespace zv {

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    return Screen::Current().MessageDlg(Msg, DlgType, Buttons, HelpCtx);
}

void ShowMessage(const std::string& Msg) {
    Screen::Current().MessageDlg(Msg, mtCustom, {mbOK}, 0);
}

std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault) {
    std::string value = ADefault;
    return Screen::Current().InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
    // The Screen edits a copy, so the caller's Value stays as it was on a cancel or an exception.
    std::string v = Value;
    if (!Screen::Current().InputQuery(ACaption, APrompt, v)) return false;
    Value = v;
    return true;
}

TCommonDialog::~TCommonDialog() = default;
TOpenDialog::~TOpenDialog() = default;
TSaveDialog::~TSaveDialog() = default;
TPrintDialog::~TPrintDialog() = default;
TPrinterSetupDialog::~TPrinterSetupDialog() = default;

// Save dialogs inherit this; IsSave lets the Screen tell them apart.
bool TOpenDialog::Execute() {
    return Screen::Current().ExecuteOpenDialog(*this);
}
bool TPrintDialog::Execute() {
    return Screen::Current().ExecutePrintDialog(*this);
}
bool TPrinterSetupDialog::Execute() {
    return Screen::Current().ExecutePrinterSetupDialog(*this);
}

std::string TClipboard::AsText() const {
    return Screen::Current().ClipboardText();
}
void TClipboard::SetAsText(const std::string& text) {
    Screen::Current().SetClipboardText(text);
}

TClipboard* Clipboard() {
    // Created on the first call and shared by all callers, who must not delete it.
    static TClipboard clipboard;
    return &clipboard;
}

}  // namespace zv
