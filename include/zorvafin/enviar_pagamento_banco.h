#pragma once
// The host's payment-sending form and its confirmation form, handed to the remittance writers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include/zorvafin/host_form.h"
#include "platform/rtl/check_cpf_cgc.h"
#include "platform/ui/dialogs.h"

namespace zv {

// The batch being sent and the queries the writers reopen.
class TF_Enviar_Pagamento_Banco : public THostForm {
  public:
    explicit TF_Enviar_Pagamento_Banco(TComponent* AOwner = nullptr,
                                       std::string databaseName = "Data_Base");
    ~TF_Enviar_Pagamento_Banco() override = default;

    TQuery* Q_Pagamento;  // open, positioned on the batch (ZORVA_FIN.V_PAGAMENTO_ELETRONICO)
    TQuery* Q_Parametro;  // open, the paying account's electronic-payment parameters
    TQuery* Q_Arquivo;    // the batch's detail rows; the writer sets its SQL to sSQLArquivo
    TQuery* Q_Remessa;    // parameter `data`: column `remessa`, the next file number of that day
    TQuery* Q_Lote;       // parameter SEQUENCIAL_PAGAMENTO: the batch's lots (CNAB 240)
    // The file query's text; it ends with the derived table alias V.
    std::string sSQLArquivo;
};

// The confirmation form: the validators, the file dialog and the run's totals.
class TF_Enviar_Pagamento_Banco_Senha : public THostForm {
  public:
    explicit TF_Enviar_Pagamento_Banco_Senha(TComponent* AOwner = nullptr,
                                             std::string databaseName = "Data_Base");
    ~TF_Enviar_Pagamento_Banco_Senha() override = default;

    TOpenDialog* OpenDialog1;  // default extension "REM"
    TCheckCGC* CheckCGC1;
    TCheckCPF* CheckCPF1;

    double ValorTotalGerado = 0;
    double ValorTotalPagar = 0;
    double QtdeRegistrosConferidos = 0;
    double QtdeRegistrosArquivo = 0;
    // Left by the run for the host: the file it wrote, as its real path (empty when none), and
    // the file's number of lines.
    std::string ArquivoRemessaGerado;
    double QtdeLinhasArquivo = 0;
    // What the run's start did with the leftovers of interrupted runs, one line each.
    std::vector<std::string> RemessasRecuperadas;
    // Inconsistencies of a stopped run that were counted but not logged one by one (the log
    // keeps the first ones whole).
    std::int64_t InconsistenciasNaoListadas = 0;

  private:
    std::unique_ptr<TCheckCGC> checkCGC_;
    std::unique_ptr<TCheckCPF> checkCPF_;
};

}  // namespace zv
