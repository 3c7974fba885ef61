#pragma once

#include <cstdint>
// The bank register: the list of banks, the record window with its remittance, cheque, bar-code,
// statement and product tabs, and the cheque-position dialogs.

#include <memory>
#include <string>

#include "forms/base_forms.h"
#include "forms/detail_grid.h"
#include "forms/entry_grid.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_TipoCodBar;
class TF_Banco_Detalhe;
class TF_Banco_Detalhe_Extrato_Bancario;

class TF_Banco : public TF_EntryGrid2 {
  public:
    explicit TF_Banco(TComponent* AOwner = nullptr);
    ~TF_Banco() override;

    TDBGrid* DBGrid1;
    std::unique_ptr<TQuery> Q_Banco;
    std::unique_ptr<TUpdateSQL> UpdateSQL1;
    std::unique_ptr<TDataSource> DS_Banco;

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
};

extern TF_Banco* F_Banco;

// Whether other rows (agencies, types, layouts, statement maps, products, titles, modalities,
// payments, remittance parameters, the bank's payment lists) name the bank, which then keeps its
// number and cannot be deleted.
bool BancoEmUso(std::int64_t codigoBanco);
// The refusal of deleting a bank that other rows name, with what they are and how many; empty
// when no row names it.
std::string RecusaExclusaoBanco(std::int64_t codigoBanco);
// Whether an account of the bank, or one settled through it as correspondent, has homologated
// boletos.
bool BancoPossuiBoletoHomologado(std::int64_t codigoBanco);

inline constexpr const char* kMensagemBancoEmUso = "Registro em uso, não pode ser excluído.";

class TF_Banco_Detalhe : public TF_DetailGrid2 {
  public:
    explicit TF_Banco_Detalhe(TComponent* AOwner = nullptr);
    ~TF_Banco_Detalhe() override;

    TPageControl* PageControl1;
    TTabSheet* TS_PagamentoEletronico;
    TTabSheet* TS_Cheque;
    TTabSheet* TS_TiposCodBar;
    TTabSheet* TS_Extrato;
    TTabSheet* TS_Produtos;

    TDBEdit* E_Codigo;
    TDBEdit* E_Nome;
    TDBEdit* E_HomePage;
    TDBCheckBox* CB_Correspondente;
    TDBEdit* E_Remessa;
    TDBEdit* E_Retorno;
    TDBComboBox* CB_Leiaute;
    TDBEdit* E_ISPB;
    TDBEdit* E_VersaoArquivo;
    TDBEdit* E_VersaoLote;
    TDBEdit* E_Densidade;
    TDBEdit* E_NumeroInicial;

    TDBEdit* E_QuantidadeLinhas;
    TDBEdit* E_Largura;
    TDBEdit* E_DigitoImpressora;
    TDBEdit* E_QuantidadeCheques;
    TButton* B_Valor;
    TButton* B_Extenso1;
    TButton* B_Extenso2;
    TButton* B_Nominal;
    TButton* B_Data;
    TButton* B_Ano;
    TButton* B_Vencimento;

    // Bar-code types
    TDBGrid* DBGridTipos;
    TPanel* P_CorPadrao;  // the blue square of the legend
    TLabel* L_LegendaPadrao;
    TButton* B_AdicionaTipo;
    TButton* B_ModificaTipo;
    TButton* B_ExcluiTipo;
    TButton* B_CopiaTipo;
    std::unique_ptr<TQuery> Q_TipoCodBar;
    std::unique_ptr<TUpdateSQL> UpdateTipoCodBar;
    std::unique_ptr<TDataSource> DS_TipoCodBar;

    // Statement history
    TDBGrid* DBGridExtrato;
    TButton* B_AdicionaExtrato;
    TButton* B_ModificaExtrato;
    TButton* B_ExcluiExtrato;
    std::unique_ptr<TQuery> Q_Extrato;
    std::unique_ptr<TUpdateSQL> UpdateExtrato;
    std::unique_ptr<TDataSource> DS_Extrato;

    // Financial products
    TDBGrid* DBGridProdutos;
    TButton* B_AdicionaProduto;
    TButton* B_ExcluiProduto;
    std::unique_ptr<TQuery> Q_Produto;
    std::unique_ptr<TUpdateSQL> UpdateProduto;
    std::unique_ptr<TDataSource> DS_Produto;

    TF_TipoCodBar* F_TipoCodBar = nullptr;
    TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void Novo() override;
    void Grava() override;
    void HabilitaEdicaoBanco(bool editavel);
    void E_CodigoExit(TObject* Sender);

    // The bank row saved when pending and put back into edit (the tabs' buttons).
    void GravaEContinua();
    void AdicionaModificaTipo(bool novo);
    void ExcluiTipo();
    void CopiaTipo();
    void ExtratoClick(char operacao);
    void AdicionaProduto();
    void ExcluiProduto();
    void AbrePosicao(int item);

    std::int64_t CodigoBanco() const;

  private:
    void defaults();
    // The tabs, each with its controls, and the grids with their statements.
    void CriaPaginaPagamentoEletronico(TDataSource* ds);
    void CriaPaginaCheque(TDataSource* ds);
    void CriaPaginaTiposCodBar();
    void CriaPaginaExtrato();
    void CriaPaginaProdutos();
};

extern TF_Banco_Detalhe* F_Banco_Detalhe;

// The cheque-position dialogs: line and column of one printed item, and its extras.
class TF_Detalhe_Banco_Cheque_Posicao : public TF_Single_Form {
  public:
    TF_Detalhe_Banco_Cheque_Posicao(TComponent* AOwner, const std::string& nome,
                                    const std::string& caption, const std::string& campoLinha,
                                    const std::string& campoColuna, bool focaLinha = true);
    ~TF_Detalhe_Banco_Cheque_Posicao() override;
    TDBEdit* E_Linha;
    TDBEdit* E_Coluna;
    void FormShow(TObject* Sender) override;
    void B_SairClick(TObject* Sender) override;

  protected:
    bool focaLinha_;
};

#define ZV_POSITION_DIALOG(Class)                          \
    class Class : public TF_Detalhe_Banco_Cheque_Posicao { \
      public:                                              \
        explicit Class(TComponent* AOwner = nullptr);      \
        ~Class() override;                                 \
    };
ZV_POSITION_DIALOG(TF_Detalhe_Banco_Cheque_Valores)
ZV_POSITION_DIALOG(TF_Detalhe_Banco_Cheque_Extenso)
ZV_POSITION_DIALOG(TF_Detalhe_Banco_Cheque_Extenso2)
ZV_POSITION_DIALOG(TF_Detalhe_Banco_Cheque_Nominal)
ZV_POSITION_DIALOG(TF_Detalhe_Banco_Cheque_Data)
#undef ZV_POSITION_DIALOG

class TF_Detalhe_Banco_Cheque_Ano : public TF_Detalhe_Banco_Cheque_Posicao {
  public:
    explicit TF_Detalhe_Banco_Cheque_Ano(TComponent* AOwner = nullptr);
    ~TF_Detalhe_Banco_Cheque_Ano() override;
    TDBLookupComboBox* CB_Casas;  // "Qtd. Caracteres"
    std::unique_ptr<TQuery> Q_Casas;
    std::unique_ptr<TDataSource> DS_Casas;
    void FormShow(TObject* Sender) override;
};

class TF_Detalhe_Banco_Cheque_Vencimento : public TF_Detalhe_Banco_Cheque_Posicao {
  public:
    explicit TF_Detalhe_Banco_Cheque_Vencimento(TComponent* AOwner = nullptr);
    ~TF_Detalhe_Banco_Cheque_Vencimento() override;
    TDBEdit* E_Descricao;
};

}  // namespace zv
