/*
 * Builds a report's options window and puts a guard between its preview and print buttons and the
 * work behind them. The constructor gives the buttons plain click handlers; FormCreate has to run
 * once the handlers are final, since it saves the ones it finds and puts wrappers in their place.
 * From then on a click goes through executaGuardado, where one flag shared by both buttons lets a
 * single job run at a time. FormShow enables or disables both buttons by the permission test on
 * the window's name.
 */
#include "forms/print_options.h"

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"

namespace zv {

// Replaceable at run time; FormShow takes an empty function as a refusal.
std::function<bool(const std::string&)> TF_Print_Form::PermissaoImprimir =
    [](const std::string& formName) { return TemPermissao("print", formName); };

namespace {

using form_parts::item;
using form_parts::make;

// Enter in a data grid moves its selected column on, wrapping to the first; true when it did.
bool advanceGridColumn(TWinControl* control) {
    auto* grid = dynamic_cast<TDBGrid*>(control);
    if (!grid) return false;
    // With 5 fields, column 3 moves to 4, while column 4 gives 5, which is past the end, and so
    // goes back to 0.
    const int next = grid->SelectedIndex() + 1;
    grid->SetSelectedIndex(next < grid->FieldCount() ? next : 0);
    return true;
}

}  // namespace

TF_Print_Form::TF_Print_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Print_Form");
    Caption = "Relatorio";
    BorderIcons = {biSystemMenu};
    BorderStyle = bsSingle;
    // The form gets key presses ahead of the focused control, which FormKeyPress needs to catch
    // Enter.
    KeyPreview = true;
    Position = poScreenCenter;

    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Visualiza1 = item(this, PopupMenu1, "Visualiza1", "&Visualiza", "Ctrl+L");
    Imprime1 = item(this, PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
    N1 = item(this, PopupMenu1, "N1", "-", "");
    Sair1 = item(this, PopupMenu1, "Sair1", "&Sair", "Esc");
    PopupMenu = PopupMenu1;

    Panel_ToolBar = make<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    Panel_TopToolBar = make<TPanel>(this, Panel_ToolBar, "Panel_TopToolBar");
    ToolBar1 = make<TToolBar>(this, Panel_TopToolBar, "ToolBar1");
    B_Visualiza = make<TToolButton>(this, ToolBar1, "B_Visualiza");
    B_Visualiza->Caption = "&Visualiza";
    B_Visualiza->Hint = "Exibe o relatório no vídeo";
    B_Imprime = make<TToolButton>(this, ToolBar1, "B_Imprime");
    B_Imprime->Caption = "&Imprime";
    B_Imprime->Hint = "Imprime o relatório";
    ToolButton7 = make<TToolButton>(this, ToolBar1, "ToolButton7");
    ToolButton7->Style = tbsSeparator;
    B_Sair = make<TToolButton>(this, ToolBar1, "B_Sair");
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fecha a tela";
    Bevel_Panel = make<TBevel>(this, Panel_ToolBar, "Bevel_Panel");

    B_Visualiza->OnClick = [this](TObject* s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}

TF_Print_Form::~TF_Print_Form() = default;

// Must run once: a second call would save the wrappers as the handlers, and a wrapper calling
// itself would find BotaoClicado already set and not reach the real work.
void TF_Print_Form::FormCreate(TObject*) {
    Application->ProcessMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](TObject* s) { ExecutaVisualizaFilho(s); };
    B_Imprime->OnClick = [this](TObject* s) { ExecutaImprimeFilho(s); };
    BotaoClicado = false;
}

void TF_Print_Form::executaGuardado(const TNotifyEvent& handler, TObject* Sender) {
    // leaving the focused edit first runs its pending exit handler
    SetActiveControl(nullptr);
    if (BotaoClicado) return;
    BotaoClicado = true;
    // A destructor clears the flag, so a handler that throws does not leave both buttons ignoring
    // later clicks.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    if (handler) handler(Sender);
}

void TF_Print_Form::ExecutaVisualizaFilho(TObject* Sender) {
    executaGuardado(EventoVisualizaFilho, Sender);
}
void TF_Print_Form::ExecutaImprimeFilho(TObject* Sender) {
    executaGuardado(EventoImprimeFilho, Sender);
}

void TF_Print_Form::FormShow(TObject*) {
    const bool pode = PermissaoImprimir && PermissaoImprimir(Name());
    B_Imprime->Enabled = pode;
    B_Visualiza->Enabled = pode;
}

void TF_Print_Form::FormKeyPress(TObject*, TKeyChar& Key) {
    if (Key != U'\r') return;
    TWinControl* focused = ActiveControl();
    if (focused && advanceGridColumn(focused)) return;  // the key passes on to the grid
    // Clearing the key keeps the focused control from also handling the Enter that moves the
    // focus.
    Key = 0;
    FocusNextControl(true);
}

void TF_Print_Form::B_SairClick(TObject*) {
    Close();
}
void TF_Print_Form::B_ConfiguraClick(TObject*) {
    PrintDialog1->Execute();
}
void TF_Print_Form::B_VisualizaClick(TObject*) {}
void TF_Print_Form::B_ImprimeClick(TObject*) {}

}  // namespace zv
