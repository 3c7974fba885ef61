#pragma once
// Base of the windows where the user sets a report's options and then previews or prints it. A
// second click on preview or print while the first is still running is ignored.

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace zv {

class TF_Print_Form : public TForm {
  public:
    explicit TF_Print_Form(TComponent* AOwner = nullptr);
    ~TF_Print_Form() override;

    TPrintDialog* PrintDialog1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Visualiza1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TToolButton* B_Visualiza;
    TToolButton* B_Imprime;
    TToolButton* ToolButton7;
    TToolButton* B_Sair;
    TBevel* Bevel_Panel;

    // Descendants put their own work on B_Visualiza->OnClick / B_Imprime->OnClick in their
    // constructor; creation keeps those handlers and puts the guards on the buttons.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyPress(TObject* Sender, TKeyChar& Key);
    void B_SairClick(TObject* Sender);
    void B_ConfiguraClick(TObject* Sender);
    void B_VisualizaClick(TObject* Sender);
    void B_ImprimeClick(TObject* Sender);

    // Whether the current user may print from the window named `formName`; by default the
    // database's permission test.
    static std::function<bool(const std::string& formName)> PermissaoImprimir;

  private:
    void ExecutaVisualizaFilho(TObject* Sender);
    void ExecutaImprimeFilho(TObject* Sender);
    void executaGuardado(const TNotifyEvent& handler, TObject* Sender);

    bool BotaoClicado = false;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
};

}  // namespace zv
