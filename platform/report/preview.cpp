/*
 * Builds the preview window, connects its controls to the viewer and runs it modally. The buttons,
 * page box and zoom list act by calling the viewer, which reports back through its change events;
 * these refresh the box, the buttons and the status label. Both preview functions create a form,
 * give the viewer its source and pass the form to runPreview, which frees it. The source must be
 * set before the form is shown, because the pages are prepared in OnShow.
 */
#include "platform/report/preview.h"

#include "platform/report/quick_report.h"
#include "platform/rtl/format.h"

namespace zv {

namespace {

// The form is passed as owner and the parent only as the container the control sits in, so a tool
// bar button still belongs to the form.
template <class T>
T* make(TQRPreviewForm* form, TWinControl* parent, const char* name,
        const std::string& caption = {}) {
    T* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->Caption = caption;
    return c;
}

// The order is tied to CB_Zoom's OnChange: entries 0 and 1 are the fitting modes, and each later
// one must be a whole number followed by one percent sign.
const char* const kZoomItems[] = {
    "Largura da Página", "Página Inteira", "100%", "50%", "75%", "150%", "200%"};

}  // namespace

TQRPreviewForm::TQRPreviewForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("QRPreviewForm");
    Caption = "Visualização";
    WindowState = wsMaximized;
    Position = poScreenCenter;
    KeyPreview = true;
    Panel_ToolBar = make<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    B_Primeira = make<TButton>(this, Panel_ToolBar, "B_Primeira", "Primeira");
    B_Anterior = make<TButton>(this, Panel_ToolBar, "B_Anterior", "Anterior");
    B_Proxima = make<TButton>(this, Panel_ToolBar, "B_Proxima", "Próxima");
    B_Ultima = make<TButton>(this, Panel_ToolBar, "B_Ultima", "Última");
    E_Pagina = make<TEdit>(this, Panel_ToolBar, "E_Pagina");
    E_Pagina->TabStop = true;
    CB_Zoom = make<TComboBox>(this, Panel_ToolBar, "CB_Zoom");
    CB_Zoom->Style = csDropDownList;
    for (const char* z : kZoomItems) CB_Zoom->Items.push_back(z);
    B_Imprime = make<TButton>(this, Panel_ToolBar, "B_Imprime", "&Imprimir");
    B_SalvarPDF = make<TButton>(this, Panel_ToolBar, "B_SalvarPDF", "Salvar &PDF");
    B_Fechar = make<TButton>(this, Panel_ToolBar, "B_Fechar", "&Fechar");
    B_Fechar->Cancel = true;
    L_Status = make<TLabel>(this, this, "L_Status");
    L_Status->Align = alBottom;
    Viewer = make<TDocumentViewer>(this, this, "Viewer");
    Viewer->Align = alClient;
    // The report is fitted to the window.
    Viewer->SetZoomSetting(zsWholePage);
    // Entry 1 is the whole-page mode just given to the viewer. OnChange is not attached yet, so
    // this selection does not run the handler.
    CB_Zoom->SetItemIndex(1);

    for (TButton* b :
         {B_Primeira, B_Anterior, B_Proxima, B_Ultima, B_Imprime, B_SalvarPDF, B_Fechar})
        b->TabStop = true;
    B_Primeira->OnClick = [this](TObject*) { Viewer->FirstPage(); };
    B_Anterior->OnClick = [this](TObject*) { Viewer->PriorPage(); };
    B_Proxima->OnClick = [this](TObject*) { Viewer->NextPage(); };
    B_Ultima->OnClick = [this](TObject*) { Viewer->LastPage(); };
    B_Imprime->OnClick = [this](TObject*) { Viewer->Print(); };
    B_SalvarPDF->OnClick = [this](TObject*) { Viewer->SaveToPdf(); };
    B_Fechar->OnClick = [this](TObject*) { Close(); };
    // The typed number is applied when the box loses focus. Text that is no number falls back to
    // the current page.
    E_Pagina->OnExit = [this](TObject*) {
        Viewer->GotoPage(StrToIntDef(E_Pagina->Text(), Viewer->AbsolutePageNo()));
    };
    CB_Zoom->OnChange = [this](TObject*) {
        // An index of -1, nothing selected, matches no branch. From 2 on the last character is cut
        // off, so "150%" gives 150.
        const int i = CB_Zoom->ItemIndex();
        if (i == 0)
            Viewer->SetZoomSetting(zsPageWidth);
        else if (i == 1)
            Viewer->SetZoomSetting(zsWholePage);
        else if (i > 1)
            Viewer->SetZoomPercentage(StrToIntDef(
                std::string(kZoomItems[i]).substr(0, std::string(kZoomItems[i]).size() - 1), 100));
    };
    Viewer->OnStatusChange = [this](TObject*) { L_Status->Caption = Viewer->Status(); };
    Viewer->OnPageChange = [this](TObject*) { showPage(); };
    // showPage is called directly as well, so that the controls are right even if preparing the
    // pages raises no page change.
    OnShow = [this](TObject*) {
        Viewer->PrintToScreen();
        showPage();
    };
}

TQRPreviewForm::~TQRPreviewForm() = default;

// Reads everything back from the viewer instead of tracking the page here. On page 1 of 3 only
// next and last are enabled, on page 2 all four, and with a single page none.
void TQRPreviewForm::showPage() {
    E_Pagina->SetText(IntToStr(Viewer->AbsolutePageNo()));
    B_Primeira->Enabled = B_Anterior->Enabled = Viewer->AbsolutePageNo() > 1;
    const int count = static_cast<int>(Viewer->Pages().Pages.size());
    B_Proxima->Enabled = B_Ultima->Enabled = Viewer->AbsolutePageNo() < count;
    L_Status->Caption = Viewer->Status();
}

namespace {
// Takes over the form and frees it on both ways out; an exception from the modal run goes on to
// the caller after that.
void runPreview(TQRPreviewForm* form) {
    try {
        form->ShowModal();
    } catch (...) {
        freeComponent(form);
        throw;
    }
    freeComponent(form);
}
}  // namespace

void previewDocument(const Document& doc, const std::string& caption) {
    auto* form = CreateForm<TQRPreviewForm>(nullptr);
    if (!caption.empty()) form->Caption = caption;
    form->Viewer->SetDocument(doc);
    runPreview(form);
}

void previewReport(TQuickRep& report) {
    auto* form = CreateForm<TQRPreviewForm>(nullptr);
    if (!report.ReportTitle.empty()) form->Caption = report.ReportTitle;
    // The viewer gets a pointer to the caller's report, which must stay alive while the window is
    // open. It does, since runPreview returns only after the form is freed.
    form->Viewer->SetReport(&report);
    runPreview(form);
}

}  // namespace zv
