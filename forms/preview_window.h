#pragma once
// The screen preview of a report: paging, a go-to-page field, zoom and printing.

#include "core/numeric_edit.h"
#include "platform/report/viewer.h"
#include "platform/ui/form.h"

namespace zv {

class TQuickRep;

class TF_Preview : public TForm {
  public:
    explicit TF_Preview(TComponent* AOwner = nullptr);
    ~TF_Preview() override;

    TDocumentViewer* ppViewer1;
    TLabel* Label1;
    TPanel* Panel1;
    TLabel* L_Status;
    TToolBar* ToolBar1;
    TToolButton* B_Sair;
    TToolButton* B_Imprime;
    TToolButton* ToolButton7;
    TPanel* Panel4;
    TPanel* Panel2;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton6;
    TLabel* Label2;
    TNumEdit* NumEdit1;
    TPanel* Panel3;
    TLabel* Label3;
    TComboBox* AdrockComboBox1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Imprime1;
    TMenuItem* N1;
    TMenuItem* Irparapgina1;
    TMenuItem* Zoom1;
    TMenuItem* N3;
    TMenuItem* Sair1;

    // Shows the report's pages modally; returns when the window closes. The caller frees both.
    void Execute(TQuickRep* Report);

    bool Executed() const { return Executed_; }

    void FormShow(TObject* Sender);
    void NumEdit1Enter(TObject* Sender);
    void NumEdit1Exit(TObject* Sender);
    void NumEdit1KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void AdrockComboBox1Change(TObject* Sender);

  private:
    bool Executed_ = false;
};

}  // namespace zv
