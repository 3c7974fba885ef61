#pragma once
// The occurrences tab of the payable-title detail window: the title's occurrences with their
// type, the record window that adds one, and the checks that refuse a delete.

#include <memory>

#include "payables/titulo_pagar_ligacoes.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe_Ocorrencia;

class AbaOcorrencias {
  public:
    // `dono` owns the tab's controls, `aba` holds them; the add and delete buttons are the
    // window's.
    AbaOcorrencias(TComponent* dono, TTabSheet* aba, TSpeedButton* adiciona, TSpeedButton* exclui,
                   TLigacoesTitulo ligacoes);
    ~AbaOcorrencias();
    AbaOcorrencias(const AbaOcorrencias&) = delete;
    AbaOcorrencias& operator=(const AbaOcorrencias&) = delete;

    std::unique_ptr<TQuery> Q_HistoricoOcorrencia;
    std::unique_ptr<TUpdateSQL> Upd_HistoricoOcorrencia;
    std::unique_ptr<TDataSource> DS_HistoricoOcorrencia;
    TDBGrid* DBGrid4;
    TPopupMenu* PopupMenu4;
    TMenuItem* Adiciona2;
    TMenuItem* Exclui2;

    // Opens the title's occurrences.
    void Reabre();
    void b_add_ocorrenciaClick(TObject* Sender);
    void b_del_ocorrenciaClick(TObject* Sender);
    void DBGrid4CellClick(TColumn* Column);

    void Q_HistoricoOcorrenciaAfterInsert(TDataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforePost(TDataSet& DataSet);
    void Q_HistoricoOcorrenciaAfterPost(TDataSet& DataSet);
    void Q_HistoricoOcorrenciaBeforeDelete(TDataSet& DataSet);

  private:
    // A title without settlement in edit state (or any in insert state, when `inclusao`) is
    // saved and left in edit state.
    void gravaTitulo(bool inclusao);

    TLigacoesTitulo lig_;
    // Last, so that its controls let go of the data source first.
    std::unique_ptr<TF_Titulo_Pagar_Detalhe_Ocorrencia> janela_;
};

}  // namespace zv
