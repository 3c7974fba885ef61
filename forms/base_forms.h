#pragma once

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace zv {

// Written by the base windows (and the list windows); nothing in the library reads them.
extern std::string NomeFormularioAtivo;
extern bool FormularioCriado;
extern bool FormularioListaCriado;

// The window frame of the library: a toolbar strip along the top.
//
// The handlers are virtual and bound to the window's events and buttons at construction, so a
// descendant either overrides one (calling the inherited handler where it wants it) or rebinds
// the event to a handler of its own.
class TF_Global_Form : public TForm {
  public:
    explicit TF_Global_Form(TComponent* AOwner = nullptr);
    ~TF_Global_Form() override;

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TBevel* Bevel_Panel;

    virtual void B_SairClick(TObject* Sender);
};

// Enter moves to the next field (also out of memos), Esc and "&Sair" close the window, and the
// shown window's name is recorded.
class TF_Single_Form : public TF_Global_Form {
  public:
    explicit TF_Single_Form(TComponent* AOwner = nullptr);
    ~TF_Single_Form() override;

    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;
    TSpeedButton* B_Sair;

    void B_SairClick(TObject* Sender) override;
    virtual void Sair1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);
};

class TF_Global_Form5 : public TForm {
  public:
    explicit TF_Global_Form5(TComponent* AOwner = nullptr);
    ~TF_Global_Form5() override;

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;
    TBevel* Bevel_Panel;

    virtual void B_SairClick(TObject* Sender);
};

// As TF_Single_Form, but Enter stays with memos and with the grid suite's grids.
class TF_Single_Form5 : public TF_Global_Form5 {
  public:
    explicit TF_Single_Form5(TComponent* AOwner = nullptr);
    ~TF_Single_Form5() override;

    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    void B_SairClick(TObject* Sender) override;
    virtual void Sair1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);
};

// A small prompt with OK and Cancel; both only close it, descendants add their own handlers.
class TFilter : public TForm {
  public:
    explicit TFilter(TComponent* AOwner = nullptr);
    ~TFilter() override;

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TBevel* Bevel_Panel;

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);
};

// Enter handling shared by the windows: where the focused control sends an Enter.
enum class EnterRule { NextControl, NextColumn, LeaveToControl };
struct EnterRules {
    EnterRule dataGrid;
    EnterRule memo;
    EnterRule gridSite;
    EnterRule other;
};
// Applies the rules to the window's focused control for the typed key.
void applyEnterRule(TCustomForm& form, TKeyChar& Key, const EnterRules& rules);

}  // namespace zv
