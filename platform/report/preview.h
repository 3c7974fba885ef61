#pragma once
// The report preview window: the page viewer with its tool bar (first, prior, next, last page, page
// number, zoom, print, save as PDF, close), shown modally through the screen.

#include <string>

#include "platform/report/viewer.h"
#include "platform/ui/form.h"

namespace zv {

class TQRPreviewForm : public TForm {
  public:
    explicit TQRPreviewForm(TComponent* AOwner = nullptr);
    ~TQRPreviewForm() override;

    TDocumentViewer* Viewer;
    TPanel* Panel_ToolBar;
    TButton* B_Primeira;
    TButton* B_Anterior;
    TButton* B_Proxima;
    TButton* B_Ultima;
    TEdit* E_Pagina;
    TComboBox* CB_Zoom;
    TButton* B_Imprime;
    TButton* B_SalvarPDF;
    TButton* B_Fechar;
    TLabel* L_Status;

  private:
    void showPage();
};

// Shows the pages; returns when the user closes the window.
void previewDocument(const Document& doc, const std::string& caption = {});

}  // namespace zv
