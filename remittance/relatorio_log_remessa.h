#pragma once
// The inconsistency report of a remittance run: the first rows of the remittance log whole, with
// their titles and suppliers, and the count of the rest.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/report_default.h"
#include "platform/db/query.h"

namespace zv {

class TF_Relatorio_Log_Remessa_Pagfor : public TF_Relatorio_Default {
  public:
    explicit TF_Relatorio_Log_Remessa_Pagfor(TComponent* AOwner = nullptr);
    ~TF_Relatorio_Log_Remessa_Pagfor() override;

    TQuery* Q_Relatorio;
    TQRLabel* QRLabel2;   // "Empresa: ..."
    TQRLabel* QRLabel11;  // "Número Pagamento: ..."
    TQRLabel* QRLabel3;   // "Data Pagamento: ..."
    TQRShape* QRShape3;
    TQRBand* QRBand1;  // column header
    TQRLabel* QRLabel7;
    TQRLabel* QRLabel8;
    TQRLabel* QRLabel9;
    TQRLabel* QRLabel10;
    TQRShape* QRShape4;
    TQRBand* QRBand3;  // detail
    TQRDBText* QRDBText1;
    TQRDBText* QRDBText2;
    TQRDBText* QRDBText3;
    TQRDBText* QRDBText4;
    TQRDBText* QRDBText5;
    TQRBand* QRBandResto;  // summary: the inconsistencies not listed, when there are any
    TQRLabel* QRLabelResto;

  private:
    std::unique_ptr<TQuery> query_;
};

extern TF_Relatorio_Log_Remessa_Pagfor* F_Relatorio_Log_Remessa_Pagfor;

// How many log rows the report lists one by one.
inline constexpr int kLinhasRelatorioLogRemessa = 1000;

// "Mais 1.234 inconsistências não listadas uma a uma: ..." for `n` of them.
std::string textoInconsistenciasNaoListadas(int64_t n);

// Creates the report owned by `owner`, sets its captions, reopens its query, shows the preview
// and frees the report however the preview ends. The report lists the log's first rows and counts
// the other rows with `naoGravadas`, the run's problems that were never logged one by one.
void mostraRelatorioLogRemessa(TComponent* owner, const std::string& empresa,
                               const std::string& numeroPagamento, const std::string& dataPagamento,
                               int64_t naoGravadas = 0);

}  // namespace zv
