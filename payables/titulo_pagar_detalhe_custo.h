#pragma once
// The record window of one cost-apportionment row of a payable title: value, commitment (or
// account in the unified chart), cost object, remark and accounting history. It edits the detail
// window's apportionment query, whose checks run before the row is stored.

#include "forms/detail_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
  public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;

    int plano_contas_unificado = 0;

    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TSpeedButton* b_objeto;
    TDBText* DBText_Objeto;
    TLabel* Label_Empenho;
    TDBEdit* DBEdit3;
    TSpeedButton* b_empenho;
    TDBText* DBText_Empenho;
    TLabel* L_Conta_Contabil;
    TDBMemo* DBMemo1;
    TPanel* Panelhistorico;
    TDBEdit* DBEdit4;
    TSpeedButton* btn_historico;
    TDBText* DBText_Historico;
    TDBText* DBText_Distribuido;
    TDBText* DBText12;

    void LigaDados(TF_Titulo_Pagar_Detalhe& detalhe);
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    void DBEdit2Exit(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void verifica_conta_contabil(const Variant& codigo_empenho);

  private:
    TF_Titulo_Pagar_Detalhe* detalhe_ = nullptr;
};

extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;

}  // namespace zv
