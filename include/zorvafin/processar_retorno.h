#pragma once
// The host's return window, handed to the return-file readers.

#include <memory>

#include "include/zorvafin/host_form.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"

namespace zv {

class TF_Processar_Retorno : public THostForm {
  public:
    explicit TF_Processar_Retorno(TComponent* AOwner = nullptr,
                                  std::string databaseName = "Data_Base");
    ~TF_Processar_Retorno() override { Q_Retorno->SetUpdateObject(nullptr); }

    TEdit* Edit2;  // the full path of the return file
    // The work dataset: cached updates through an update object without statements, so its rows
    // never reach the database. Its statement is the host's.
    TQuery* Q_Retorno;
    TLabel* Label8;            // the file's mode
    TSpeedButton* b_processa;  // disabled until a reader enables it
    // Parameter id_titulo_pagar_modalidade: the item of a modality.
    TQuery* Q_LocalizaPagamento;
    // 1: the file confirms schedulings; 0: it confirms payments.
    int ConfirmacaoAgendamento = 0;

  private:
    std::unique_ptr<TUpdateSQL> updateRetorno_;
};

}  // namespace zv
