#pragma once

#include <memory>
#include <string>

#include "forms/base_forms.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/cx_controls.h"

namespace zv {

class TRelatorioInconsistenciaContabil;

// The accounting inconsistencies recorded by the on-line accounting check, listed for the user
// by the error dialog, with a printed report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  public:
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;
    std::unique_ptr<TQuery> Q_Inconsistencia;
    std::unique_ptr<TDataSource> DS_Inconsistencia;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridLevel* cxGrid1Level1;
    TToolButton* B_Imprime;
    TRelatorioInconsistenciaContabil* Relatorio;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender);
    void RelatorioBeforePrint(TObject* Sender);
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

// Tells the error dialog how to create this window through the application object when it needs
// it (the forms' load steps call it).
void registerInconsistencyWindow();

}  // namespace zv
