#pragma once
// Bar-code types of a bank and the layout rows that cut a bar code or typeable line into the
// payment modality's columns; and the copy of a type to another bank.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/base_forms.h"
#include "forms/detail_grid.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Config_Boleto;

class TF_TipoCodBar : public TF_DetailGrid2 {
  public:
    explicit TF_TipoCodBar(TComponent* AOwner = nullptr);
    ~TF_TipoCodBar() override;

    TDBEdit* E_Codigo;
    TDBEdit* E_Descricao;
    TDBCheckBox* CB_Padrao;
    TDBGrid* DBGrid1;
    TButton* B_Adiciona;
    TButton* B_Modifica;
    TButton* B_Exclui;
    std::unique_ptr<TQuery> Q_ConfigBoleto;
    std::unique_ptr<TUpdateSQL> UpdateConfigBoleto;
    std::unique_ptr<TDataSource> DS_ConfigBoleto;
    TF_Config_Boleto* F_Config_Boleto = nullptr;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void Novo() override;
    void Grava() override;
    void CampoClick(char operacao);
    // True (and CODIGO_BARRA_PADRAO set) when the row may be posted as it stands.
    bool ExisteTipoCodBarPadrao();
    void AbreLayout();
};

class TF_Config_Boleto : public TF_DetailGrid2 {
  public:
    explicit TF_Config_Boleto(TComponent* AOwner = nullptr);
    ~TF_Config_Boleto() override;

    TDBEdit* E_Ordem;
    TDBEdit* E_Campo;
    TSpeedButton* B_PesquisaCampo;
    TDBEdit* E_Descricao;
    TDBEdit* E_Posicao;
    TDBEdit* E_Tamanho;
    TDBRadioGroup* RG_Tipo;

    void FormShow(TObject* Sender) override;
    void Novo() override;
    void Grava() override;
    void E_CampoExit(TObject* Sender);
    void B_PesquisaCampoClick(TObject* Sender);
};

// Whether `nome` is a column of ZORVA_FIN.TITULO_PAGAR_MODALIDADE, compared exactly as typed.
bool CampoModalidadeValido(const std::string& nome);

class TF_Copia_Config_Boleto : public TFilter {
  public:
    explicit TF_Copia_Config_Boleto(TComponent* AOwner = nullptr);
    ~TF_Copia_Config_Boleto() override;

    TLabel* L_BancoOrigem;
    TLabel* L_TipoCodBar;
    TEdit* E_BancoDestino;
    TSpeedButton* B_PesquisaBanco;
    TLabel* L_NomeBancoDestino;
    std::int64_t BancoOrigem = 0;
    std::int64_t TipoOrigem = 0;

    void B_OKClick(TObject* Sender) override;
    void E_BancoDestinoExit(TObject* Sender);
    void B_PesquisaBancoClick(TObject* Sender);
};

extern TF_Copia_Config_Boleto* F_Copia_Config_Boleto;

// Copies a type and its layout rows to bank `destino`, in one transaction; answers the new id.
std::int64_t CopiaTipoCodBar(std::int64_t tipoOrigem, std::int64_t destino);

}  // namespace zv
