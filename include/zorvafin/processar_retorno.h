#pragma once
// The host's return window, handed to the return-file readers.

#include <memory>

#include "include/zorvafin/host_form.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"

namespace zv {

// The columns of Q_Retorno in their order: the host's statement makes them, a reader fills them
// by these names.
inline constexpr const char* kReturnColumns[] = {"ID",
                                                 "SITUACAO",
                                                 "CGC",
                                                 "FORNECEDOR",
                                                 "BANCO",
                                                 "AGENCIA",
                                                 "DIGITO_AGENCIA",
                                                 "CONTA_CORRENTE",
                                                 "DIGITO_CONTA_CORRENTE",
                                                 "CAMPO_TOTAL",
                                                 "NUMERO_PAGAMENTO",
                                                 "VALOR_DOCUMENTO",
                                                 "VALOR_PAGAMENTO",
                                                 "TIPO_DOCUMENTO",
                                                 "FORMA_PAGAMENTO",
                                                 "DATA_VENCIMENTO",
                                                 "DATA_PAGAMENTO",
                                                 "IR1",
                                                 "IR2",
                                                 "IR3",
                                                 "IR4",
                                                 "IR5",
                                                 "NUMERO_TITULO",
                                                 "TIPO",
                                                 "CODIGO_BANCO",
                                                 "ID_TITULO_PAGAR_MODALIDADE",
                                                 "PROCESSAR",
                                                 "AGENDAMENTO"};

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
