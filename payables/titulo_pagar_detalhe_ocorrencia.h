#pragma once
// The record window of a new occurrence of a payable title: its date, type, complement and
// remark, bound to the detail window's occurrence data source; and the small window that shows
// the beginning of an occurrence's remark.

#include <string>

#include "forms/base_forms.h"
#include "forms/detail_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TDataSource;

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
  public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;

    TDBDateEdit* DBDateEdit1;
    TDBEdit* DBEdit1;
    TSpeedButton* b_ocorrencia;
    TDBText* DBText1;
    TMaskEdit* AdrockMaskEdit1;
    TDBMemo* DBMemo1;

    // The title whose number and bank number a "C" type proposes; set by the detail window.
    std::string numeroTitulo;
    std::string numeroTituloBanco;

    void LigaDados(TDataSource* fonte);
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void b_ocorrenciaClick(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void AdrockMaskEdit1Change(TObject* Sender);
};

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
  public:
    explicit TF_Titulo_Pagar_Ocorrencia(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Ocorrencia() override;

    TMemo* Memo1;
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia;
extern TF_Titulo_Pagar_Ocorrencia* F_Titulo_Pagar_Ocorrencia;

// The type's description, complement rules and whether the database user may use it.
struct LeituraTipoOcorrencia {
    bool existe = false;
    bool permitido = false;
    std::string descricao;
    int complemento = 0;
    std::string tipoComplemento;
    std::string campoModificacao;
    bool atualizaTitulo = false;
};
LeituraTipoOcorrencia LeTipoOcorrencia(const Variant& tipo);

}  // namespace zv
