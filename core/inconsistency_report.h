#pragma once
// The printed list of the accounting inconsistencies recorded by the on-line accounting check:
// company and period in the header, one line per inconsistency with its whole description.

#include <string>

#include "platform/report/quick_report.h"

namespace zv {

class TDataSet;

enum TppDeviceType { dtScreen, dtPrinter };

class TRelatorioInconsistenciaContabil : public TQuickRep {
  public:
    explicit TRelatorioInconsistenciaContabil(TComponent* AOwner = nullptr);
    ~TRelatorioInconsistenciaContabil() override;

    TQRBand* BandaCabecalho;
    TQRLabel* LabelTitulo;
    TQRLabel* LabelEmpresa;
    TQRLabel* pplbEmpresa;
    TQRLabel* LabelPeriodo;
    TQRLabel* pplbPeriodo;
    TQRBand* BandaTitulos;
    TQRBand* BandaDetalhe;
    TQRDBText* DBEmpresa;
    TQRDBText* DBEspecie;
    TQRDBText* DBDocumento;
    TQRDBText* DBDescricao;
    TQRDBText* DBData;
    TQRDBText* DBChave;
    TQRBand* BandaRodape;
    TQRLabel* LabelProduto;
    TQRSysData* SysEmissao;
    TQRSysData* SysPagina;

    // Rows of zorva_fis.inconsistencia_contabilizacao (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE,
    // DOCUMENTO, DESCRICAO_ERRO).
    void SetDataSet(TDataSet* dataSet);

    // Where Imprime sends the pages: the preview (default) or the printer.
    TppDeviceType DeviceType = dtScreen;
    void Imprime();
};

}  // namespace zv
