#pragma once
// The payment modalities of one payable title: the rows of TITULO_PAGAR_MODALIDADE with their
// defaulted favored account, the totals, the defaults of a new row, the checks before a row is
// stored, and the tab "Modalidade Pagamento" of the title detail window that lists them and runs
// the modality window for a new, changed or deleted row.
//
// The detail window hands over its tab sheet, the title's query and what it does for the title
// (store it, compute its net value); every piece not handed over falls back to the title's row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "payables/titulo_pagar_ligacoes.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/currency.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_DetailGrid2;
class TF_Titulo_Pagar_Detalhe_Modalidade;

// The 73 stored columns, in the order the insert statement lists them.
const std::vector<std::string>& colunasModalidade();
// Every column of Q_Titulo_Modalidade (stored, defaulted and computed).
const std::vector<std::string>& colunasConsultaModalidade();

class TModalidadesTitulo {
  public:
    // `owner` owns the tab's controls; `TabSheet4` is their parent; `titulo` is the title row.
    TModalidadesTitulo(TComponent* owner, TWinControl* TabSheet4, TQuery& titulo,
                       TLigacoesTitulo ligacoes = {});
    ~TModalidadesTitulo();
    TModalidadesTitulo(const TModalidadesTitulo&) = delete;
    TModalidadesTitulo& operator=(const TModalidadesTitulo&) = delete;

    TQuery& Titulo() const { return titulo_; }

    std::unique_ptr<TQuery> Q_Titulo_Modalidade;
    std::unique_ptr<TUpdateSQL> Upd_Titulo_Modalidade;
    std::unique_ptr<TDataSource> DS_Titulo_Modalidade;
    std::unique_ptr<TQuery> Q_Total_Modalidade;

    TPanel* pnlValorCarteira;
    TLabel* lblValorCarteira;
    // "Valor Carteira" as last computed: what is still to be assigned to modalities.
    TLabel* lblValorCarteiraValor;
    TDBGrid* DBGrid3;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TPopupMenu* PopupMenuModalidade;
    TMenuItem* Adiciona2;
    TMenuItem* Modifica2;
    TMenuItem* Exclui2;

    // The modality window, created on first use and owned by `owner`.
    TF_Titulo_Pagar_Detalhe_Modalidade* Janela();

    // Reopens the rows of the current title (the window is shown, the tab is chosen).
    void Abre();
    Currency ValorCarteira() const { return valorCarteira_; }

    void Q_Titulo_ModalidadeAfterOpen(TDataSet& DataSet);
    void Q_Titulo_ModalidadeAfterInsert(TDataSet& DataSet);
    void Q_Titulo_ModalidadeBeforePost(TDataSet& DataSet);
    void ValidaDocumentoFavorecido();
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void DBGrid3DblClick(TObject* Sender);

    // The payment that holds the current row ("" when none): an electronic payment that sent it
    // and was not rejected, or a settlement made through it.
    std::string PagamentoQueRetem();

  private:
    // The checks of Q_Titulo_ModalidadeBeforePost, in the order it runs them.
    void checaFavorecidoEPix(TDataSet& DataSet, long long banco, const std::string& forma);
    void checaValorAPagar(TDataSet& DataSet);
    void checaValorBoleto(TDataSet& DataSet);
    void regrasDoBanco(TDataSet& DataSet, long long banco, const std::string& forma);
    void reabreTotais();
    Currency totalAberto();
    void guardaCarteira(Currency valor);
    void gravaCarteira(Currency valor);
    void gravaTitulo();
    bool tituloEditando() const;

    TComponent* owner_;
    TQuery& titulo_;
    TLigacoesTitulo lig_;
    TF_Titulo_Pagar_Detalhe_Modalidade* janela_ = nullptr;
    Currency valorCarteira_;
};

// The tab of the current detail window (the modality window binds to its data source).
extern TModalidadesTitulo* ModalidadesTitulo;

}  // namespace zv
