#pragma once

#include <string>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/dialog_types.h"

namespace zv {

// Standard message dialog through the current Screen; returns the modal result of the button.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int HelpCtx = 0);
void ShowMessage(const std::string& Msg);

// Asks for one text; InputBox gives the default back on cancel.
std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                     const std::string& ADefault);
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value);

class TCommonDialog : public TComponent {
  public:
    using TComponent::TComponent;
    ~TCommonDialog() override;
    virtual bool Execute() = 0;
    std::string Title;
};

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofNoChangeDir
};
using TOpenOptions = std::set<TOpenOption>;

class TOpenDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    ~TOpenDialog() override;
    // Asks the Screen for a file; true with FileName (and Files) set when the user chose one.
    bool Execute() override;
    // What the dialog is for, as the Screen reports it.
    virtual bool IsSave() const { return false; }

    std::string FileName;
    std::vector<std::string> Files;
    std::string Filter;  // "Texto|*.txt|Todos|*.*"
    int FilterIndex = 1;
    std::string InitialDir;
    std::string DefaultExt;
    TOpenOptions Options{ofHideReadOnly};
};

class TSaveDialog : public TOpenDialog {
  public:
    using TOpenDialog::TOpenDialog;
    ~TSaveDialog() override;
    bool IsSave() const override { return true; }
};

enum TPrintRange { prAllPages, prSelection, prPageNums };

class TPrintDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    ~TPrintDialog() override;
    bool Execute() override;
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    TPrintRange PrintRange = prAllPages;
    std::string PrinterName;
};

class TPrinterSetupDialog : public TCommonDialog {
  public:
    using TCommonDialog::TCommonDialog;
    ~TPrinterSetupDialog() override;
    bool Execute() override;
    std::string PrinterName;
};

// The clipboard of the current Screen.
class TClipboard {
  public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
    void Clear() { SetAsText({}); }
};
TClipboard* Clipboard();

}  // namespace zv
