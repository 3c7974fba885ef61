#pragma once
// The payable-title detail window: header, values, dates and charges of the list's current
// title, its origin, the locks that follow state, approval, origin and rights, the cost
// apportionment and the settlement and currency figures. It edits the list's cached query.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "forms/detail_grid.h"
#include "payables/titulo_pagar_bloqueios.h"
#include "payables/titulo_pagar_calculos.h"
#include "payables/titulo_pagar_ligacoes.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe_Custo;
class AbaOcorrencias;
class AbaAnexos;
class TModalidadesTitulo;

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
  public:
    explicit TF_Titulo_Pagar_Detalhe(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe() override;

    bool AtivaOuDesativa = true;
    bool AdiantamentoFornecedorDetalhe = false;
    int gerou_parcela = 0;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    std::string sql_baixa;
    int oldOrigem = -1;

    // Filled by the payment-modality window: run when its tab becomes the active page.
    std::function<void(TF_Titulo_Pagar_Detalhe&)> AoMostrarModalidade;

    // The list window that opened this one, as this one reads it; set by the list.
    struct TLigacoesLista {
        TQuery* titulos = nullptr;
        TDataSource* fonte = nullptr;
        // The company's row that says whether approved titles may be changed.
        TQuery* bloqueioAlteracao = nullptr;
        std::function<bool()> visivel;
        std::function<bool(TDataSet&)> dataEmissaoLiberada;
        // Keeps the title's audit text in the list (its Log_Zorva).
        std::function<void(const std::string&)> anotaLog;
    };
    TLigacoesLista Lista;

    // Header.
    TPanel* Panel_Cabecalho;
    TDBText* DBText_Chave;
    TDBEdit* DBEdit20;
    TSpeedButton* b_Empresa;
    TDBText* DBText_Empresa;
    TDBEdit* DBEdit15;
    TSpeedButton* B_Especie;
    TDBText* DBText_Especie;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TSpeedButton* b_Fornecedor;
    TDBText* DBText_Fornecedor;
    TDBEdit* DBEdit13;
    TSpeedButton* B_Local;
    TDBText* DBText_Local;
    TLabel* Label40;
    TDBEdit* DBEdit18;
    TSpeedButton* B_Contrato;
    TLabel* lblDocumento;
    TDBEdit* dbdtDocumento;
    TSpeedButton* b_Matricula;
    TDBRadioGroup* RG_Origem;
    TLabel* Label32;

    TPageControl* PageControl1;
    // "Documento".
    TTabSheet* TabSheet1;
    TLabel* Label6;
    TDBDateEdit* DBDateEdit1;
    TDBDateEdit* DBDateEdit2;
    TDBDateEdit* DBDateEdit3;
    TDBEdit* DBEdit7;
    TDBEdit* AdrockDBCalcEdit4;
    TDBComboBox* DBComboBox1;
    TDBDateEdit* DBDateEdit4;
    TDBEdit* DBEdit16;
    TDBEdit* DBEdit14;
    TDBEdit* DBEdit11;
    TDBEdit* DBEdit4;
    TSpeedButton* b_indice;
    TDBEdit* DBEdit8;
    TDBEdit* dbMultaPerc;
    TDBEdit* DBEdit9;
    TDBEdit* dbMoraPerc;
    TDBEdit* DBEdit12;
    TDBText* DBText_ValorAtualizado;
    TDBEdit* DBEdit10;
    TSpeedButton* b_Banco;
    TDBEdit* dbEdtTaxaBoleto;
    TLabel* Label45;
    TDBText* DBText28;
    TPanel* pnlFechamentoCambio;
    TDBDateEdit* cxDBDateEdit1;
    TDBEdit* DBEdit3;
    TPanel* pnlOrdemVenda;
    TLabel* lblOrdemVenda;
    TDBEdit* edtOrdemExp;
    TSpeedButton* btnOrdemVenda;
    TPageControl* pgcObservacao;
    TTabSheet* tsObservacao;
    TTabSheet* tsObservacaoPagEletronico;
    TDBMemo* edmObservacao;
    TDBMemo* edmObservacaoPagEletronico;
    // "Distribuição Financeira".
    TTabSheet* TabSheet2;
    TDBGrid* DBGrid2;
    TSpeedButton* b_adiciona;
    TSpeedButton* b_modifica;
    TSpeedButton* b_exclui;
    TDBText* DBText_ValorTitulo;
    TDBText* DBText_Distribuido;
    TDBText* DBText12;
    TPanel* Panel12;
    TEdit* Edit2;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TLabel* Label44;
    TTabSheet* tbFavorecido;
    TDBEdit* edtFavorecido;
    TSpeedButton* btnFavorecido;
    TDBText* DBText_RazaoFavorecido;
    TLabel* lblCNPJ;
    TDBText* DBText_CGCFavorecido;
    TDBText* DBText_BancoFavorecido;
    TDBText* DBText_AgenciaFavorecido;
    TDBText* DBText_ContaFavorecido;
    // "Modalidade Pagamento": its grid belongs to the modality window.
    TTabSheet* TabSheet4;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    // "Histórico Pagamento".
    TTabSheet* TabSheet3;
    TDBGrid* DBGrid1;
    TSpeedButton* b_imprimir;
    TPanel* pLegenda;
    TPanel* pMoedaNacional;
    TPanel* pCotacao;
    TPanel* pMoedaEstrangeira;
    TLabel* lbMoedaNacional;
    TLabel* lbMoedaEstrangeira;
    TDBText* DBText11;
    // "Ocorrências" and "Anexos": filled by their own windows.
    TTabSheet* TabSheet5;
    TSpeedButton* b_add_ocorrencia;
    TSpeedButton* b_del_ocorrencia;
    TTabSheet* tabAnexos;
    TDBGrid* cxGridAnexos;
    TTabSheet* TabSheet6;
    TDBGrid* DBGrid_NotaEntrada;
    TSpeedButton* SpeedButton6;
    TTabSheet* TabSheet7;
    TTabSheet* tbs_Conversao;
    TTabSheet* tabTitulosAdiantamento;
    TTabSheet* tbHistoricoCancelamentoBaixa;
    TTabSheet* tbsHistoricoAprovacao;
    TSpeedButton* b_parcela;

    std::unique_ptr<TQuery> Q_Total;
    std::unique_ptr<TQuery> Q_Custo_Titulo_Pagar;
    std::unique_ptr<TUpdateSQL> Upd_Custo_Titulo_Pagar;
    std::unique_ptr<TDataSource> DS_Custo_Titulo_Pagar;
    std::unique_ptr<TQuery> Q_Total_Custo;
    std::unique_ptr<TDataSource> DS_Total_Custo;
    std::unique_ptr<TQuery> Q_Baixa;
    std::unique_ptr<TDataSource> DSQ_Baixa;
    std::unique_ptr<TQuery> Q_NotaEntrada;
    std::unique_ptr<TDataSource> DS_NotaEntrada;
    std::unique_ptr<TQuery> Q_Conversao;
    std::unique_ptr<TQuery> Q_ValorAtualizado;
    std::unique_ptr<TQuery> Q_Aux;

    // Currency summary, conversions, advance figures and histories
    // (titulo_pagar_detalhe_figuras.cpp, titulo_pagar_detalhe_historicos.cpp).
    TPanel* Panel3;
    TLabel* LbNacional;
    TLabel* LbEstrangeira1;
    TLabel* LbEstrangeira2;
    TLabel* Label42;
    TDBText* DBText_LiquidadoN;
    TDBText* DBText27;
    TDBText* DBText15;
    TDBText* DBText_LiquidadoE;
    TDBText* DBText41;
    TDBText* DBText43;
    TDBText* DBText35;
    TDBText* DBText_Cambio;
    TDBText* DBText42;
    TPanel* p_Total;
    TDBText* DBText_ValorAdiantamento;
    TDBText* DBText_Compensado;
    TDBText* DBText_Ressarcido;
    TDBText* DBText_Saldo;
    TGroupBox* gbTipoBaixa;
    TDBGrid* DBGrid_TipoBaixa;
    TDBGrid* dbg_Origem;
    TDBGrid* dbg_Destino;
    TDBGrid* dbg_TitulosAdiantamento;
    TDBText* DBText_TotalPago;
    TDBGrid* DBGrid_CancelamentoPagFor;
    TDBGrid* DBGrid_HistoricoCancelamento;
    TDBGrid* DBGrid_HistoricoAprovacao;
    std::unique_ptr<TQuery> Q_ConfigZorva;
    std::unique_ptr<TQuery> Q_Resumo;
    std::unique_ptr<TDataSource> DS_Resumo;
    std::unique_ptr<TQuery> Q_Cotacao;
    std::unique_ptr<TDataSource> DS_Cotacao;
    std::unique_ptr<TDataSource> DS_Total;
    std::unique_ptr<TQuery> Q_TipoBaixa;
    std::unique_ptr<TDataSource> DS_TipoBaixa;
    std::unique_ptr<TQuery> Q_ConversaoOrigem;
    std::unique_ptr<TDataSource> DS_ConversaoOrigem;
    std::unique_ptr<TQuery> Q_ConversaoDestino;
    std::unique_ptr<TDataSource> DS_ConversaoDestino;
    std::unique_ptr<TQuery> Q_TitulosAdiantamento;
    std::unique_ptr<TDataSource> DS_TitulosAdiantamento;
    std::unique_ptr<TQuery> Q_HistoricoCancelamentoPagFor;
    std::unique_ptr<TDataSource> DS_HistoricoCancelamentoPagFor;
    std::unique_ptr<TQuery> Q_HistoricoCancelamento;
    std::unique_ptr<TDataSource> DS_HistoricoCancelamento;
    std::unique_ptr<TQuery> Q_HistoricoAprovacao;
    std::unique_ptr<TDataSource> DS_HistoricoAprovacao;
    std::unique_ptr<TQuery> Q_Parametros;

    // The tab "Modalidade Pagamento": the title's modality rows, their totals and buttons (from
    // the first showing on).
    TModalidadesTitulo* Modalidades() const { return modalidades_.get(); }

    // The locks in force since the last showing.
    const EstadoControles& Bloqueios() const { return bloqueios_; }

    // Binds the data-aware controls to the list's data source.
    void LigaDados(TDataSource* fonte);

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void Grava() override;
    void Gravar(TQuery& tabela);
    void B_GravaClick(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void PageControl1Change(TObject* Sender);
    void RecarregaTitulo();
    void Calcula_Valor_Liquido();

    // Settlements and figures.
    Currency ValorBrutoBaixado();
    Currency ValorLiquidoCalculado();
    void AtualizaPainelFechamentoCambio();
    std::string CifraIndice(const Variant& codigo);
    void ExibePaineisMoeda(bool estrangeira);
    void ExibePainelOrdemVenda();
    // Show steps of the figures and histories, in the order the showing runs them.
    void ResumoMoeda();
    void AbreResumo();
    void AbreHistoricoCancelamentoPagFor();
    void AbreHistoricoAprovacao();
    void AbreTipoBaixa();
    void AbreConversoes();
    void AbreTitulosAdiantamento();
    void AbreHistoricoCancelamento();
    // The summary's captions as the next showing starts from.
    void RestauraResumoMoeda();

    // Origin.
    void RG_OrigemClick(TObject* Sender);
    void RG_OrigemEnter(TObject* Sender);
    void RG_OrigemExit(TObject* Sender);
    void RG_OrigemChange();
    void desabilita_origem_avulso();
    void habilita_origem_previsao();

    // Fields and charges.
    void DBEdit1Exit(TObject* Sender);
    void DBEdit15Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBDateEdit2Exit(TObject* Sender);
    void DBDateEdit3Exit(TObject* Sender);
    void DataDescontoExit(TObject* Sender);
    void dbMultaPercExit(TObject* Sender);
    void dbMoraPercExit(TObject* Sender);
    void DBEdit12Exit(TObject* Sender);
    void DBEdit16Exit(TObject* Sender);
    void AdrockDBCalcEdit4Exit(TObject* Sender);
    void dbEdtTaxaBoletoExit(TObject* Sender);
    void ValorExit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);

    // Searches (F3 in an edit presses the search button beside it) and the look-up exits.
    void b_EmpresaClick(TObject* Sender);
    void B_LocalClick(TObject* Sender);
    void B_EspecieClick(TObject* Sender);
    void b_FornecedorClick(TObject* Sender);
    void b_indiceClick(TObject* Sender);
    void b_BancoClick(TObject* Sender);
    void B_ContratoClick(TObject* Sender);
    void b_MatriculaClick(TObject* Sender);
    void btnFavorecidoClick(TObject* Sender);
    void btnOrdemVendaClick(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void DBEdit20Exit(TObject* Sender);
    void DBEdit13Exit(TObject* Sender);
    void DBEdit10Exit(TObject* Sender);
    void DBEdit18Exit(TObject* Sender);
    void edtOrdemExpExit(TObject* Sender);
    void edtFavorecidoExit(TObject* Sender);
    // The CNPJ/CPF label and the edit mask of CGC_FAVORECIDO for a person type.
    void MascaraFavorecido(const std::string& tipoPessoa);
    void VerificaEmpresaPermitida(const Variant& codigo, TWinControl* Sender);
    void AplicaLocalCobrancaUsuario();

    // Cost apportionment.
    bool VerificaPermissaoDistribuicao(int acao);
    void GeraCustoTituloPagar();
    void Verifica_Rateio();
    void b_adicionaClick(TObject* Sender);
    void b_modificaClick(TObject* Sender);
    void b_excluiClick(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void ReabreTotalCusto();
    void Q_Custo_Titulo_PagarBeforePost(TDataSet& DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(TDataSet& DataSet);
    void Q_Custo_Titulo_PagarAfterInsert(TDataSet& DataSet);
    // The invoice keeps the apportionment of this title (no destination may change).
    bool RateioMantidoPelaNota();

    // A stored column whose control is locked may change only by the window's own rules.
    void VerificaColunasBloqueadas();

    // Installments of the current title.
    void b_parcelaClick(TObject* Sender);
    // The due dates of the invoice tab's current invoice.
    void SpeedButton6Click(TObject* Sender);
    // The occurrences and attachments tabs, made by FormCreate.
    std::unique_ptr<AbaOcorrencias> Ocorrencias;
    std::unique_ptr<AbaAnexos> Anexos;
    // The title's payment history to the preview.
    void b_imprimirClick(TObject* Sender);

  private:
    // The construction's steps, in the order the constructor runs them.
    void criaCabecalho();
    void criaPaginas();
    void criaAbaDocumento();
    void criaAbaDistribuicao();
    void criaAbasSatelites();
    void criaConsultasCusto();
    void criaConsultasBaixaENota();
    void ligaEventos();

    TQuery& titulo() const;
    // What the tabs and record windows are handed.
    TLigacoesTitulo ligacoes();
    bool editando() const;
    void aplicaBloqueios();
    EntradaBloqueio entradaBloqueio();
    void habilitaCabecalho();
    void preencheOrigem();
    void marcaRegra(const std::string& coluna);
    void reabreCusto();
    // Runs `f` in the save's transaction (one of its own when none is open).
    void emTransacao(const std::function<void()>& f);
    void criaBuscas();
    void ligaBuscas(TDataSource* fonte);
    void soltaBuscas();
    // Builds the figures' and histories' controls and datasets; unbinds them before they go.
    void criaFiguras();
    void criaHistoricoBaixas();
    void criaResumoMoeda();
    void criaConsultasResumo();
    void criaTotaisAdiantamento();
    void criaConversoes();
    void criaTitulosAdiantamento();
    void criaHistoricos();
    void desligaFiguras();
    // Display formats set after an open, shown by the texts already bound to the dataset.
    void formataCampos(TDataSet& d, std::initializer_list<const char*> campos, const char* formato);

    EstadoControles bloqueios_;
    bool desvincularNotas_ = false;
    bool encadeado_ = false;
    bool voltandoOrigem_ = false;
    std::set<std::string> alteradasPorRegra_;
    std::unique_ptr<TF_Titulo_Pagar_Detalhe_Custo> custo_;
    // Builds the tab on first use (the title query is known by then) and reopens its rows.
    void abreAbaModalidade();
    std::unique_ptr<TModalidadesTitulo> modalidades_;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;

}  // namespace zv
