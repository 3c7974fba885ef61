#pragma once
// The statement-history map of a bank: statement texts and the bank histories they stand for.

#include "forms/detail_grid.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Banco_Detalhe_Extrato_Bancario : public TF_DetailGrid2 {
  public:
    explicit TF_Banco_Detalhe_Extrato_Bancario(TComponent* AOwner = nullptr);
    ~TF_Banco_Detalhe_Extrato_Bancario() override;

    TDBEdit* E_Descricao;
    TDBEdit* E_Credito;
    TSpeedButton* B_PesquisaCredito;
    TDBEdit* E_DescricaoCredito;
    TDBEdit* E_Debito;
    TSpeedButton* B_PesquisaDebito;
    TDBEdit* E_DescricaoDebito;
    TDBCheckBox* CB_AtualizaExtrato;
    TDBRadioGroup* RG_FormaBusca;

    // Binds the controls to the statement query's source.
    void Liga(TDataSource* fonte);
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void Grava() override;
    // `credito`: the credit code and kind 'C', else the debit code and kind 'D'.
    void HistoricoExit(bool credito);
    void PesquisaHistorico(bool credito);
};

}  // namespace zv
