#pragma once
// The title detail window, as far as the list window uses it: the edited query, the edit mode,
// the installment button, the advance balance, the cost split, the controls the record rules
// reach and the origin group.

#include <array>
#include <memory>

#include "forms/detail_grid.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
  public:
    explicit TF_Titulo_Pagar_Detalhe(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe() override;

    bool AtivaOuDesativa = true;
    bool AdiantamentoFornecedorDetalhe = false;

    TSpeedButton* b_parcela;
    TSpeedButton* b_Empresa;
    TDBDateEdit* DBDateEdit1;
    TDBDateEdit* DBDateEdit4;
    TDBEdit* DBEdit15;
    TDBEdit* DBEdit20;
    TLabel* lblOrdemVenda;
    TDBRadioGroup* RG_Origem;
    // Which items of RG_Origem the user may pick ("M", "T", "A", "D", "P", "C", "O", "L").
    std::array<bool, 8> RG_OrigemItemEnabled{true, true, true, true, true, true, true, true};

    std::unique_ptr<TQuery> Q_Total;
    std::unique_ptr<TQuery> Q_Custo_Titulo_Pagar;

    // Binds the data-aware controls to the list's data source.
    void LigaDados(TDataSource* fonte);
    void GeraCustoTituloPagar();
    void desabilita_origem_avulso();
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;

}  // namespace zv
