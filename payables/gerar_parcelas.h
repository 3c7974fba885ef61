#pragma once
// The window that generates a payable title's installments: count, due-date mode, start date or
// days, and the origin (kept, or a forecast with its own local company and issue date).

#include <cstdint>

#include "forms/base_forms.h"
#include "payables/parcelas.h"
#include "platform/ui/controls.h"
#include "platform/ui/cx_controls.h"

namespace zv {

class TF_GerarParcelasContasPagar : public TF_Single_Form {
  public:
    explicit TF_GerarParcelasContasPagar(TComponent* AOwner = nullptr);
    ~TF_GerarParcelasContasPagar() override;

    std::int64_t v_new_sequencial = 0;
    std::string v_numero_titulo;
    // Filled by the detail window before showing.
    std::int64_t titulo = 0;
    TDateTime vencimentoOriginal;
    Variant empresaLocal = Null();
    std::string razaoSocialLocal;
    TDateTime emissao;

    TEdit* Edit1;
    TLabel* Label4;
    TLabel* Label7;
    TRadioGroup* AdrockRadioGroup1;
    TcxDateEdit* cxDateEdit1;
    TEdit* Edit2;
    TEdit* edtDiaFixo;
    TRadioGroup* cxRadioGroup1;
    TPanel* Panel2;
    TEdit* EditEmpresaLocal;
    TSpeedButton* B_Local;
    TLabel* Label10;
    TcxDateEdit* cxDateEdit2;
    TSpeedButton* B_OK;

    void FormShow(TObject* Sender) override;
    void Edit1Exit(TObject* Sender);
    void AdrockRadioGroup1Click(TObject* Sender);
    void cxRadioGroup1Click(TObject* Sender);
    void EditEmpresaLocalExit(TObject* Sender);
    void B_OKClick(TObject* Sender);
    // The request the window's controls describe.
    PedidoParcelas Pedido() const;
};

extern TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar;

}  // namespace zv
