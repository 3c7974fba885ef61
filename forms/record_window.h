#pragma once
// The simplest record window: OK and Cancel over one row of any data set, with no rights,
// transactions or cached updates.

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace zv {

class TDataSet;

class TF_Detail_Grid : public TForm {
  public:
    explicit TF_Detail_Grid(TComponent* AOwner = nullptr);
    ~TF_Detail_Grid() override;

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TBevel* Bevel_Panel;

    // 'N' new row, 'A' change, 'C' view only.
    char operation = 0;
    TWinControl* FirstTabField = nullptr;

    void NovoRegistro(TDataSet& CurrentTable);
    void AlteraRegistro(TDataSet& CurrentTable);
    void ConsultaRegistro(TDataSet& CurrentTable);

    // Each showing prepares the row once: being activated again (a message box closed over the
    // window) must not post or restart a half-typed row.
    TModalResult ShowModal() override;

    virtual void FormActivate(TObject* Sender);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);

    bool PressOk() const { return press_ok; }
    const std::string& ObjectFieldClassName() const { return ObjectFieldClass; }

  private:
    void abre(char op, TDataSet& table);
    void focaPrimeiroCampo();

    TDataSet* MainTable = nullptr;
    TWinControl* ObjectField = nullptr;
    std::string ObjectFieldClass;
    bool press_ok = false;
    bool preparado_ = false;
};

}  // namespace zv
