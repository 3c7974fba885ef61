#pragma once
// The issued-cheque list of a print run and the receipts of the selected cheques.

#include <memory>
#include <string>

#include "banks/cheque_report_calls.h"
#include "forms/print_options.h"
#include "forms/report_default.h"
#include "platform/db/query.h"

namespace zv {

class TF_Impressao_Cheque_Pelvarin;

// "Relação Cheques Emitidos": the run's cheques, one line per paid title, grouped by supplier.
class TF_Rel_Cheque_Emitido : public TF_Relatorio_Default {
  public:
    explicit TF_Rel_Cheque_Emitido(TComponent* AOwner = nullptr);
    ~TF_Rel_Cheque_Emitido() override;

    std::unique_ptr<TQuery> Q_Relacao;
    TQRLabel* QRL_Banco;
    TQRBand* QRGroupFornecedor;
    TQRBand* QRFooterFornecedor;
    TQRBand* QRDetalhe;
    TQRBand* QRSumario;

    // The run of `janela` (its work table's last run) and its bank's name.
    void Prepara(TF_Impressao_Cheque_Pelvarin& janela);
};

extern TF_Rel_Cheque_Emitido* F_Rel_Cheque_Emitido;

// The receipt report: one band a cheque.
class TF_Recibo_Cheque : public TQuickRep {
  public:
    explicit TF_Recibo_Cheque(TComponent* AOwner = nullptr);
    ~TF_Recibo_Cheque() override;

    std::unique_ptr<TQuery> Q_Recibo;
    TQRBand* QRDetalhe;
    TQRLabel* QRL_RecebemosDe;
    TQRLabel* QRL_Importancia;
    TQRLabel* QRL_LocalData;

    // The selected cheques of `janela` of its account, for the current company.
    void Prepara(TF_Impressao_Cheque_Pelvarin& janela);
};

// "Impressão de Recibos": previews or prints the receipts.
class TF_Relatorio_Recibo : public TF_Print_Form {
  public:
    explicit TF_Relatorio_Recibo(TComponent* AOwner = nullptr);
    ~TF_Relatorio_Recibo() override;
    void Executa(bool imprime);
};

extern TF_Relatorio_Recibo* F_Relatorio_Recibo;

// "CIDADE, 05 de MARÇO de 2026".
std::string LocalDataRecibo(const std::string& cidade, TDateTime data);
std::string NomeMesMaiusculo(int mes);

}  // namespace zv
