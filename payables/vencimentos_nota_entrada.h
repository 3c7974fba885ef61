#pragma once
// The read-only list of every payable title of a purchase invoice with its due date, value and
// what is still open and paid.

#include <cstdint>
#include <memory>

#include "forms/base_forms.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
  public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override;

    std::int64_t pb_Sequencial_Nota_Entrada = 0;

    std::unique_ptr<TQuery> Q_VencimentosNotaEntrada;
    std::unique_ptr<TDataSource> DS_VencimentosNotaEntrada;
    TDBGrid* DBGrid1;

    void FormShow(TObject* Sender) override;
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada;

}  // namespace zv
