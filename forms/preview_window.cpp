/*
 * Shows a report in a modal window with paging, zoom and printing, all of it carried out by
 * ppViewer1. Execute hands over the report and shows the form, and FormShow resets the zoom and
 * the page. The viewer reports back through its events, which keep the status text and the page
 * number current. NumEdit1 is both the page field and the keyboard handler for scrolling, so the
 * focus is sent back to it after a zoom change.
 */
#include "forms/preview_window.h"

#include "forms/form_parts.h"
#include "platform/report/quick_report.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// Adds a hint to form_parts::make and turns its display on only when there is a text to show.
template <class T>
T* make(TComponent* owner, TWinControl* parent, const char* name, const std::string& caption = {},
        const std::string& hint = {}) {
    T* c = form_parts::make<T>(owner, parent, name, caption);
    c->Hint = hint;
    if (!hint.empty()) c->ShowHint = true;
    return c;
}

using form_parts::item;

// AdrockComboBox1Change depends on this order: entries 0 to 2 are handled by index, while those
// from 3 on are read as numbers and must be a whole percentage followed by "%".
const char* const kZoom[] = {"Largura da Página",
                             "Página Inteira",
                             "Tamanho Normal",
                             "10%",
                             "25%",
                             "50%",
                             "75%",
                             "100%",
                             "150%"};

}  // namespace

TF_Preview::TF_Preview(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Preview");
    Caption = "Visualização";
    WindowState = wsMaximized;
    Position = poScreenCenter;

    ppViewer1 = make<TDocumentViewer>(this, this, "ppViewer1");
    ppViewer1->Align = alClient;
    ppViewer1->Color = clWindow;
    ppViewer1->SetZoomPercentage(100);
    ppViewer1->SetZoomSetting(zsPageWidth);
    Label1 = make<TLabel>(this, ppViewer1, "Label1");
    Panel1 = make<TPanel>(this, this, "Panel1");
    Panel1->Align = alBottom;
    L_Status = make<TLabel>(this, Panel1, "L_Status", "...");
    L_Status->Font.Style = {fsBold};
    ToolBar1 = make<TToolBar>(this, this, "ToolBar1");
    B_Sair = make<TToolButton>(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Imprime = make<TToolButton>(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    ToolButton7 = make<TToolButton>(this, ToolBar1, "ToolButton7");
    ToolButton7->Style = tbsSeparator;
    Panel4 = make<TPanel>(this, ToolBar1, "Panel4");
    Panel2 = make<TPanel>(this, Panel4, "Panel2");
    SpeedButton3 = make<TSpeedButton>(this, Panel2, "SpeedButton3", "", "Primeira página");
    SpeedButton4 = make<TSpeedButton>(this, Panel2, "SpeedButton4", "", "Página anterior");
    SpeedButton5 = make<TSpeedButton>(this, Panel2, "SpeedButton5", "", "Próxima página");
    SpeedButton6 = make<TSpeedButton>(this, Panel2, "SpeedButton6", "", "Última página");
    Label2 = make<TLabel>(this, Panel2, "Label2", "Paginação");
    NumEdit1 = make<TNumEdit>(this, Panel2, "NumEdit1", "", "Ir para a página ...");
    NumEdit1->TabStop = true;
    NumEdit1->SetAlignment(taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    Panel3 = make<TPanel>(this, Panel4, "Panel3");
    Label3 = make<TLabel>(this, Panel3, "Label3", "Zoom");
    AdrockComboBox1 = make<TComboBox>(this, Panel3, "AdrockComboBox1", "", "Zoom");
    AdrockComboBox1->Style = csDropDownList;
    AdrockComboBox1->TabStop = true;
    for (const char* z : kZoom) AdrockComboBox1->Items.push_back(z);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Imprime1 = item(this, PopupMenu1, "Imprime1", "Imprime", "Ctrl+P");
    N1 = item(this, PopupMenu1, "N1", "-", "");
    Irparapgina1 = item(this, PopupMenu1, "Irparapgina1", "Ir para página ...", "Ctrl+G");
    Zoom1 = item(this, PopupMenu1, "Zoom1", "Zoom", "Ctrl+Z");
    N3 = item(this, PopupMenu1, "N3", "-", "");
    Sair1 = item(this, PopupMenu1, "Sair1", "Sair", "Esc");
    // As the form's own menu, it makes its shortcuts available throughout the window.
    PopupMenu = PopupMenu1;

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton3->OnClick = [this](TObject*) { ppViewer1->FirstPage(); };
    SpeedButton4->OnClick = [this](TObject*) { ppViewer1->PriorPage(); };
    SpeedButton5->OnClick = [this](TObject*) { ppViewer1->NextPage(); };
    SpeedButton6->OnClick = [this](TObject*) { ppViewer1->LastPage(); };
    ppViewer1->OnStatusChange = [this](TObject*) { L_Status->Caption = ppViewer1->Status(); };
    // Keeps the field on the page being shown, so leaving it without typing asks for the page
    // already there.
    ppViewer1->OnPageChange = [this](TObject*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); };
    NumEdit1->OnEnter = [this](TObject* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](TObject* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
        NumEdit1KeyDown(s, k, sh);
    };
    AdrockComboBox1->OnChange = [this](TObject* s) { AdrockComboBox1Change(s); };
    // One handler serves both the button and the menu item.
    const auto print = [this](TObject*) { ppViewer1->Print(); };
    B_Imprime->OnClick = print;
    Imprime1->OnClick = print;
    B_Sair->OnClick = [this](TObject*) { Close(); };
    Sair1->OnClick = [this](TObject*) { Close(); };
    // Entering the field this way also triggers NumEdit1Enter, as a click or Tab would.
    Irparapgina1->OnClick = [this](TObject*) { NumEdit1->SetFocus(); };
    Zoom1->OnClick = [this](TObject*) { AdrockComboBox1->SetFocus(); };
}

TF_Preview::~TF_Preview() = default;

// The report is set before the form is shown because FormShow goes straight to its first page. It
// has to stay alive while the window is open.
void TF_Preview::Execute(TQuickRep* Report) {
    ppViewer1->SetReport(Report);
    ShowModal();
}

// Runs at each showing, so a window used again starts fresh. Entry 0 of the combo and zsPageWidth
// are set together to keep the list in agreement with the zoom in use.
void TF_Preview::FormShow(TObject*) {
    Executed_ = false;
    AdrockComboBox1->SetItemIndex(0);
    ppViewer1->SetZoomSetting(zsPageWidth);
    ppViewer1->FirstPage();
}

// Calls PrintToScreen once per showing, the first time the field gets the focus. The flag is set
// afterwards, so a call that throws is tried again on the next entry.
void TF_Preview::NumEdit1Enter(TObject*) {
    if (Executed_) return;
    ppViewer1->PrintToScreen();
    Executed_ = true;
}

void TF_Preview::NumEdit1Exit(TObject*) {
    ppViewer1->GotoPage(static_cast<int>(NumEdit1->Value()));
}

// Handles scrolling and paging keys while the focus is in the page field. Key is not changed, so
// the field can still act on it.
void TF_Preview::NumEdit1KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    TViewerScrollBar& v = ppViewer1->VertScrollBar;
    TViewerScrollBar& h = ppViewer1->HorzScrollBar;
    // An exact match: Ctrl together with Shift does not count, and Home or End then move within
    // the page.
    const bool onlyCtrl = Shift == TShiftState{ssCtrl};
    switch (Key) {
        case VK_RETURN:
            // Enter goes to the typed page without leaving the field.
            NumEdit1Exit(Sender);
            break;
        case VK_PRIOR:
            // Scrolls ten steps up; with an Increment of 8, position 200 becomes 120. At the top
            // it moves to the previous page and shows its bottom, so reading backwards is
            // continuous.
            if (v.Position != 0) {
                ppViewer1->SetVertPosition(v.Position - 10 * v.Increment);
            } else {
                ppViewer1->PriorPage();
                ppViewer1->SetVertPosition(ppViewer1->VertMax());
            }
            break;
        case VK_NEXT:
            // The mirror of the case above: at the bottom it opens the next page at its top.
            if (v.Position != ppViewer1->VertMax()) {
                ppViewer1->SetVertPosition(v.Position + 10 * v.Increment);
            } else {
                ppViewer1->NextPage();
                ppViewer1->SetVertPosition(0);
            }
            break;
        case VK_END:
            if (onlyCtrl)
                ppViewer1->LastPage();
            else
                ppViewer1->SetVertPosition(ppViewer1->VertMax());
            break;
        case VK_HOME:
            if (onlyCtrl)
                ppViewer1->FirstPage();
            else
                ppViewer1->SetVertPosition(0);
            break;
        case VK_LEFT:
            ppViewer1->SetHorzPosition(h.Position - h.Increment);
            break;
        case VK_RIGHT:
            ppViewer1->SetHorzPosition(h.Position + h.Increment);
            break;
        case VK_UP:
            ppViewer1->SetVertPosition(v.Position - v.Increment);
            break;
        case VK_DOWN:
            ppViewer1->SetVertPosition(v.Position + v.Increment);
            break;
        default:
            break;
    }
}

// From entry 3 on the percentage comes from the text: "25%" loses its sign and gives 25, with 100
// as the fallback. An index of -1 matches no branch and leaves the zoom alone.
void TF_Preview::AdrockComboBox1Change(TObject*) {
    const int i = AdrockComboBox1->ItemIndex();
    if (i == 0)
        ppViewer1->SetZoomSetting(zsPageWidth);
    else if (i == 1)
        ppViewer1->SetZoomSetting(zsWholePage);
    else if (i == 2)
        ppViewer1->SetZoomPercentage(100);
    else if (i > 2)
        ppViewer1->SetZoomPercentage(
            StrToIntDef(StringReplace(kZoom[i], "%", "", rfReplaceAll), 100));
    // Returns the focus to the field whose key handler does the scrolling; otherwise the arrow
    // keys would go on changing the zoom entry.
    if (NumEdit1->CanFocus()) NumEdit1->SetFocus();
}

}  // namespace zv
