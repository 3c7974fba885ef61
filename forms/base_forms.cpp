#include "forms/base_forms.h"

#include <type_traits>

#include "platform/ui/application.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

std::string NomeFormularioAtivo;
bool FormularioCriado = false;
bool FormularioListaCriado = false;

namespace {

template <class T>
T* make(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent) c->SetParent(parent);
    return c;
}

// The top strip shared by every base: panel, inner top panel, toolbar, bottom bevel.
template <class F>
void buildStrip(F& f) {
    f.Panel_ToolBar = make<TPanel>(&f, &f, "Panel_ToolBar");
    f.Panel_ToolBar->Align = alTop;
    f.Panel_TopToolBar = make<TPanel>(&f, f.Panel_ToolBar, "Panel_TopToolBar");
    f.Panel_TopToolBar->Align = alTop;
    f.ToolBar1 = make<TToolBar>(&f, f.Panel_ToolBar, "ToolBar1");
    f.Bevel_Panel = make<TBevel>(&f, f.Panel_ToolBar, "Bevel_Panel");
    f.Bevel_Panel->Align = alBottom;
}

void frame(TForm& f, const std::string& caption) {
    f.Caption = caption;
    f.BorderStyle = bsSingle;
    f.Position = poScreenCenter;
    f.Font.Name = "MS Sans Serif";
}

bool isMemo(TControl* c) {
    return InheritsFrom<TCustomMemo>(c) || InheritsFrom<TcxCustomMemo>(c);
}

}  // namespace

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
            Key = 0;
            form.FocusNextControl();
            break;
        case EnterRule::NextColumn: {
            auto* grid = static_cast<TDBGrid*>(c);
            int last = grid->FieldCount() - 1;
            grid->SetSelectedIndex(grid->SelectedIndex() >= last ? 0 : grid->SelectedIndex() + 1);
            break;
        }
        case EnterRule::LeaveToControl: break;
    }
}

// TF_Global_Form ------------------------------------------------------------------------------

TF_Global_Form::TF_Global_Form(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "<Inserir um Título>");
    buildStrip(*this);
}
TF_Global_Form::~TF_Global_Form() = default;

void TF_Global_Form::B_SairClick(TObject*) { Close(); }

// TF_Single_Form ------------------------------------------------------------------------------

TF_Single_Form::TF_Single_Form(TComponent* AOwner) : TF_Global_Form(AOwner) {
    PopupMenu3 = make<TPopupMenu>(this, nullptr, "PopupMenu3");
    Sair1 = make<TMenuItem>(this, nullptr, "Sair1");
    Sair1->Caption = "&Salir";
    Sair1->ShortCut = TextToShortCut("Esc");
    PopupMenu3->Items()->Add(Sair1);
    PopupMenu = PopupMenu3;
    B_Sair = make<TSpeedButton>(this, ToolBar1, "B_Sair");
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Cerra la pantalla";
    BorderIcons = {biSystemMenu, biMinimize};
    BorderStyle = bsSizeable;
    KeyPreview = true;

    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}
TF_Single_Form::~TF_Single_Form() = default;

void TF_Single_Form::B_SairClick(TObject*) { Close(); }
void TF_Single_Form::Sair1Click(TObject*) { B_Sair->Click(); }

void TF_Single_Form::FormCreate(TObject*) {
    Application->ProcessMessages();
    FormularioCriado = true;
}

void TF_Single_Form::FormShow(TObject*) { NomeFormularioAtivo = Name(); }
void TF_Single_Form::FormDestroy(TObject*) { NomeFormularioAtivo.clear(); }

void TF_Single_Form::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::NextControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

// TF_Global_Form5 -----------------------------------------------------------------------------

TF_Global_Form5::TF_Global_Form5(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "<Inserir um Título>");
    buildStrip(*this);
    Panel_Separator_1 = make<TPanel>(this, ToolBar1, "Panel_Separator_1");
}
TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::B_SairClick(TObject*) { Close(); }

// TF_Single_Form5 -----------------------------------------------------------------------------

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    B_Sair = make<TSpeedButton>(this, ToolBar1, "B_Sair");
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fechar a tela";
    PopupMenu3 = make<TPopupMenu>(this, nullptr, "PopupMenu3");
    Sair1 = make<TMenuItem>(this, nullptr, "Sair1");
    Sair1->Caption = "&Sair";
    Sair1->ShortCut = TextToShortCut("Esc");
    PopupMenu3->Items()->Add(Sair1);
    PopupMenu = PopupMenu3;
    BorderIcons = {biSystemMenu, biMinimize};
    BorderStyle = bsSizeable;
    KeyPreview = true;

    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}
TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick(TObject*) { Close(); }
void TF_Single_Form5::Sair1Click(TObject*) { B_Sair->Click(); }

void TF_Single_Form5::FormCreate(TObject*) {
    Application->ProcessMessages();
    FormularioCriado = true;
}

void TF_Single_Form5::FormShow(TObject*) { NomeFormularioAtivo = Name(); }
void TF_Single_Form5::FormDestroy(TObject*) { NomeFormularioAtivo.clear(); }

void TF_Single_Form5::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::LeaveToControl,
                    EnterRule::NextControl});
}

// TFilter -------------------------------------------------------------------------------------

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    frame(*this, "Filter");
    KeyPreview = true;
    Panel_ToolBar = make<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    Panel_TopToolBar = make<TPanel>(this, Panel_ToolBar, "Panel_TopToolBar");
    ToolBar1 = make<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    B_OK = make<TSpeedButton>(this, ToolBar1, "B_OK");
    B_OK->Caption = "&OK";
    B_Cancela = make<TSpeedButton>(this, ToolBar1, "B_Cancela");
    B_Cancela->Caption = "&Cancela";
    Bevel_Panel = make<TBevel>(this, Panel_ToolBar, "Bevel_Panel");

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}
TFilter::~TFilter() = default;

void TFilter::B_OKClick(TObject*) { Close(); }
void TFilter::B_CancelaClick(TObject*) { Close(); }

void TFilter::FormKeyPress(TObject*, TKeyChar& Key) {
    applyEnterRule(*this, Key,
                   {EnterRule::NextColumn, EnterRule::LeaveToControl, EnterRule::NextControl,
                    EnterRule::NextControl});
}

}  // namespace zv
