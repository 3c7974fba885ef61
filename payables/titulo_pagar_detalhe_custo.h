#pragma once
// The record window of one cost-apportionment row of a payable title: value, commitment (or
// account in the unified chart), cost object, remark and accounting history. It edits the detail
// window's apportionment query, whose checks run before the row is stored and share the checks
// of a commitment and a cost object below.

#include <string>

#include "forms/detail_grid.h"
#include "payables/titulo_pagar_ligacoes.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

// The account of a commitment in the title's company (or a company it is a branch of).
struct ContaEmpenho {
    bool existe = false;
    int possuiCentroCusto = 0;
    int objetos = 0;
    Variant objetoUnico = Null();
    Variant descricaoObjeto = Null();
    Variant codigoConta = Null();
    std::string conta;
    std::string descricao;
};

ContaEmpenho contaDoEmpenho(const Variant& empenho, const Variant& empresa);
// The condition that cost object X is open to the user (cost object 0 stands for "none" and is
// open to every user).
extern const char* const kObjetoDoUsuario;
bool empenhoDoUsuario(const Variant& empenho, const Variant& empresa);
// An active financial commitment of a direct or indirect group.
bool empenhoFinanceiro(const Variant& empenho);
bool objetoDoEmpenho(const Variant& objeto, const Variant& empenho, const Variant& empresa);
bool objetoDaConta(const Variant& objeto, const Variant& conta, bool doUsuario);
// The account of the commitment is visible to finance: financial and without child accounts.
bool contaVisivel(const Variant& empenho, const Variant& empresa);

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
  public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;

    int plano_contas_unificado = 0;

    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TSpeedButton* b_objeto;
    TDBText* DBText_Objeto;
    TLabel* Label_Empenho;
    TDBEdit* DBEdit3;
    TSpeedButton* b_empenho;
    TDBText* DBText_Empenho;
    TLabel* L_Conta_Contabil;
    TDBMemo* DBMemo1;
    TPanel* Panelhistorico;
    TDBEdit* DBEdit4;
    TSpeedButton* btn_historico;
    TDBText* DBText_Historico;
    TDBText* DBText_Distribuido;
    TDBText* DBText12;

    // `custo`: the title's cost rows; `total`: their totals.
    void LigaDados(TDataSource* custo, TDataSource* total, TLigacoesTitulo ligacoes);
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    void DBEdit2Exit(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void verifica_conta_contabil(const Variant& codigo_empenho);

  private:
    TLigacoesTitulo lig_;
};

extern TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo;

}  // namespace zv
