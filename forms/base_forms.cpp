/*
 * Sets up the common windows, wires their events and buttons to virtual handlers, and gives them
 * one shared treatment of the Enter key. The single windows' constructors make the popup menu and
 * the close button before binding, because binding dereferences both. At run time a typed key goes
 * from FormKeyPress to applyEnterRule together with that window class's own rule table. Esc fires
 * the menu item, which clicks the toolbar button, so both ways out end in B_SairClick. Creating,
 * showing and destroying a single window also updates the shared FormularioCriado and
 * NomeFormularioAtivo.
 */
#include "forms/base_forms.h"

#include "forms/form_parts.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

std::string NomeFormularioAtivo;
bool FormularioCriado = false;
bool FormularioListaCriado = false;

namespace {

using form_parts::make;

void frame(TForm& f, const std::string& caption) {
    f.Caption = caption;
    f.BorderStyle = bsSingle;
    f.Position = poScreenCenter;
    f.Font.Name = "MS Sans Serif";
}

// The close button on a single window's toolbar.
template <class F>
void addBotaoSair(F& f, const char* hint) {
    f.B_Sair = make<TSpeedButton>(&f, f.ToolBar1, "B_Sair", "&Sair");
    f.B_Sair->Hint = hint;
}

// A single window's popup menu, whose one item closes it on Esc.
template <class F>
void addMenuSair(F& f, const char* caption) {
    f.PopupMenu3 = make<TPopupMenu>(&f, nullptr, "PopupMenu3");
    f.Sair1 = form_parts::item(&f, f.PopupMenu3, "Sair1", caption, "Esc");
    f.PopupMenu = f.PopupMenu3;
}

// A single window's frame, and its events bound to its virtual handlers.
template <class F>
void bindSingle(F& f) {
    f.BorderIcons = {biSystemMenu, biMinimize};
    // Replaces the bsSingle set by frame, so a single window can be resized.
    f.BorderStyle = bsSizeable;
    // The form must see keys before the focused control does, or FormKeyPress could not redirect
    // Enter.
    f.KeyPreview = true;

    // B_Sair and Sair1 must exist by now. The lambdas call virtual methods through the form, so a
    // descendant's override is reached without binding again.
    f.B_Sair->OnClick = [&f](TObject* s) { f.B_SairClick(s); };
    f.Sair1->OnClick = [&f](TObject* s) { f.Sair1Click(s); };
    f.OnCreate = [&f](TObject* s) { f.FormCreate(s); };
    f.OnShow = [&f](TObject* s) { f.FormShow(s); };
    f.OnDestroy = [&f](TObject* s) { f.FormDestroy(s); };
    f.OnKeyPress = [&f](TObject* s, TKeyChar& k) { f.FormKeyPress(s, k); };
}

// Pending messages are handled before the flag goes up, so code run by them still sees its earlier
// value.
void marcaCriado() {
    Application->ProcessMessages();
    FormularioCriado = true;
}

bool isMemo(TControl* c) {
    return InheritsFrom<TCustomMemo>(c) || InheritsFrom<TcxCustomMemo>(c);
}

}  // namespace

// Picks the rule by the kind of control, testing the data grid first, then memos, then the grid
// suite; with no focused control the `other` rule applies. A control whose parent is a memo counts
// as a memo too.
void applyEnterRule(TCustomForm& form, TKeyChar& Key, const EnterRules& rules) {
    if (Key != 13) return;
    TWinControl* c = form.ActiveControl();
    EnterRule rule = rules.other;
    if (InheritsFrom<TDBGrid>(c))
        rule = rules.dataGrid;
    else if (isMemo(c) || (c && isMemo(c->Parent())))
        rule = rules.memo;
    else if (InheritsFrom<TcxGridSite>(c))
        rule = rules.gridSite;
    switch (rule) {
        case EnterRule::NextControl:
            // Zeroing the key swallows the Enter, so the control losing focus does not act on it
            // as well.
            Key = 0;
            form.FocusNextControl();
            break;
        case EnterRule::NextColumn: {
            // The cast is unchecked, so NextColumn may be given only as the dataGrid rule.
            auto* grid = static_cast<TDBGrid*>(c);
            int last = grid->FieldCount() - 1;
            // Wraps after the last column: with 4 fields `last` is 3, so column 1 goes to 2 and
            // column 3 goes back to 0. The row stays the same.
            grid->SetSelectedIndex(grid->SelectedIndex() >= last ? 0 : grid->SelectedIndex() + 1);
            break;
        }
        case EnterRule::LeaveToControl:
            // Key keeps its value, so the control receives the Enter itself, as a memo needs for a
            // new line.
            break;
    }
}

// TF_Global_Form ------------------------------------------------------------------------------

TF_Global_Form::TF_Global_Form(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "<Inserir um Título>");
    form_parts::topStrip(*this, [] {});
}
TF_Global_Form::~TF_Global_Form() = default;

void TF_Global_Form::B_SairClick(TObject*) {
    Close();
}

// TF_Single_Form ------------------------------------------------------------------------------

TF_Single_Form::TF_Single_Form(TComponent* AOwner) : TF_Global_Form(AOwner) {
    addMenuSair(*this, "&Salir");
    addBotaoSair(*this, "Cerra la pantalla");
    bindSingle(*this);
}
TF_Single_Form::~TF_Single_Form() = default;

void TF_Single_Form::B_SairClick(TObject*) {
    Close();
}
void TF_Single_Form::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_Single_Form::FormCreate(TObject*) {
    marcaCriado();
}

void TF_Single_Form::FormShow(TObject*) {
    NomeFormularioAtivo = Name();
}
void TF_Single_Form::FormDestroy(TObject*) {
    NomeFormularioAtivo.clear();
}

void TF_Single_Form::FormKeyPress(TObject*, TKeyChar& Key) {
    // The rules go by position: data grid, memo, grid suite, other.
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::NextControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

// TF_Global_Form5 -----------------------------------------------------------------------------

TF_Global_Form5::TF_Global_Form5(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "<Inserir um Título>");
    form_parts::topStrip(*this, [] {});
    Panel_Separator_1 = make<TPanel>(this, ToolBar1, "Panel_Separator_1");
}
TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::B_SairClick(TObject*) {
    Close();
}

// TF_Single_Form5 -----------------------------------------------------------------------------

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    addBotaoSair(*this, "Fechar a tela");
    addMenuSair(*this, "&Sair");
    bindSingle(*this);
}
TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick(TObject*) {
    Close();
}
void TF_Single_Form5::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_Single_Form5::FormCreate(TObject*) {
    marcaCriado();
}

void TF_Single_Form5::FormShow(TObject*) {
    NomeFormularioAtivo = Name();
}
void TF_Single_Form5::FormDestroy(TObject*) {
    NomeFormularioAtivo.clear();
}

void TF_Single_Form5::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::LeaveToControl,
                    EnterRule::NextControl});
}

// TFilter -------------------------------------------------------------------------------------

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "Filter");
    KeyPreview = true;
    form_parts::okCancelStrip(*this);

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}
TFilter::~TFilter() = default;

void TFilter::B_OKClick(TObject*) {
    Close();
}
void TFilter::B_CancelaClick(TObject*) {
    Close();
}

void TFilter::FormKeyPress(TObject*, TKeyChar& Key) {
    // Memos keep their Enter here, while the grid suite's grids pass it on to the next control.
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

}  // namespace zv
