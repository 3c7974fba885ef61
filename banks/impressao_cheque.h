#pragma once
// The cheque printing window: pick a bank, agency and account, gather its cheques not numbered
// yet in a work table of the window's own, adjust the list and run the print (fronts numbered
// and written back to the bank movements, backs, copies, issued-cheque list), and receipts.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "banks/cheque_print.h"
#include "forms/base_forms.h"
#include "forms/record_window.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

namespace zv {

class TTextPrinter;
class TPrintSink;
class TImpressaoUnica;

class TF_Impressao_Cheque_Modifica_Pelvarin;

class TF_Impressao_Cheque_Pelvarin : public TF_Single_Form {
  public:
    explicit TF_Impressao_Cheque_Pelvarin(TComponent* AOwner = nullptr);
    ~TF_Impressao_Cheque_Pelvarin() override;

    TEdit* E_Banco;
    TLabel* L_NomeBanco;
    TSpeedButton* B_PesquisaBanco;
    TEdit* E_Agencia;
    TLabel* L_NomeAgencia;
    TSpeedButton* B_PesquisaAgencia;
    TEdit* E_Conta;
    TLabel* L_NomeConta;
    TSpeedButton* B_PesquisaConta;
    TSpeedButton* B_Consulta;  // "Executa a consulta"
    TEdit* E_Inicial;
    TEdit* E_Final;
    TDBGrid* DBGrid1;
    TEdit* E_ValorTotal;
    TSpeedButton* B_Adiciona;
    TSpeedButton* B_Modifica;
    TSpeedButton* B_Exclui;
    TSpeedButton* B_Cheque;
    TSpeedButton* B_Verso;
    TSpeedButton* B_Copia;
    TSpeedButton* B_Relacao;
    TSpeedButton* B_Recibo;
    TSpeedButton* B_SelecionaTodos;

    // The text printer of the fronts and backs, and where the copies go.
    std::unique_ptr<TTextPrinter> RDprint1;
    std::unique_ptr<TPrintSink> SinkCopias;

    std::unique_ptr<TQuery> TB_Work_Cheque;  // the listed rows
    std::unique_ptr<TDataSource> DS_Work_Cheque;
    TF_Impressao_Cheque_Modifica_Pelvarin* F_Modifica = nullptr;

    std::int64_t seq_conta = 0;
    std::int64_t seq_agencia = 0;
    std::int64_t NumeroCheque = 0;
    // The movements of the last print run, in its order.
    std::vector<std::int64_t> clausula_in_movimento;
    // The movements whose rows are selected in the grid.
    std::set<std::int64_t> Selecionados;

    // The window's private work table (a temporary table named for this window).
    const std::string& WorkCheque() const { return workCheque_; }

    void E_BancoExit(TObject* Sender);
    void E_AgenciaExit(TObject* Sender);
    void E_ContaExit(TObject* Sender);
    void B_PesquisaBancoClick(TObject* Sender);
    void B_PesquisaAgenciaClick(TObject* Sender);
    void B_PesquisaContaClick(TObject* Sender);
    void B_ConsultaClick(TObject* Sender);
    void B_AdicionaClick(TObject* Sender);
    void B_ModificaClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void B_ChequeClick(TObject* Sender);
    void B_VersoClick(TObject* Sender);
    void B_CopiaClick(TObject* Sender);
    void B_RelacaoClick(TObject* Sender);
    void B_ReciboClick(TObject* Sender);
    void B_SelecionaTodosClick(TObject* Sender);
    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;

    // Selects (or unselects) the grid's row `row` (0-based), as a click with Ctrl.
    void MarcaLinha(int row, bool marcado = true);
    // Reopens the list for seq_conta, sets the actions' state and the total.
    void AtualizaLista();
    // Writes the grid's selection into the work table for the receipts' query.
    void MarcaSelecionados();
    // Adds a movement to the run (the add window's OK): refused when already listed.
    void AdicionaMovimento(std::int64_t movimento);

    // The run's cheques as the fronts print them, and the listed cheques.
    std::vector<TChequeFrente> ChequesExecucao();
    std::vector<std::int64_t> MovimentosListados();
    // The numbers of the cheques in words and figures as the print needs them.
    void ImprimeVersos();
    void ImprimeCopias();
    void MostraRelacao();

  private:
    void criaWorkCheque();
    void preencheWorkCheque();
    void habilitaAcoes();
    bool imprimeFrentes(const TPosicoesCheque& p, const std::vector<TChequeFrente>& run,
                        const std::string& cidade, TImpressaoUnica& passo);
    void tiraDaLista(const std::vector<TChequeFrente>& cheques);
    std::string workCheque_;
};

extern TF_Impressao_Cheque_Pelvarin* F_Impressao_Cheque_Pelvarin;

// "Adicionar Cheques": the account's cheques not listed, not printed or printed in a period.
class TF_Impressao_Cheque_Adiciona_Pelvarin : public TF_Single_Form {
  public:
    explicit TF_Impressao_Cheque_Adiciona_Pelvarin(TComponent* AOwner = nullptr);
    ~TF_Impressao_Cheque_Adiciona_Pelvarin() override;

    TRadioGroup* RG_Situacao;  // "Não Impressos", "Impressos"
    TEdit* E_DataInicial;
    TEdit* E_DataFinal;
    TSpeedButton* B_Consulta;
    TDBGrid* DBGrid1;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    std::unique_ptr<TQuery> Q_Cheques;
    std::unique_ptr<TDataSource> DS_Cheques;

    void RG_SituacaoClick(TObject* Sender);
    void B_ConsultaClick(TObject* Sender);
    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
};

extern TF_Impressao_Cheque_Adiciona_Pelvarin* F_Impressao_Cheque_Adiciona_Pelvarin;

// "Modificar Cheque": only the payee of the current row changes.
class TF_Impressao_Cheque_Modifica_Pelvarin : public TF_Detail_Grid {
  public:
    explicit TF_Impressao_Cheque_Modifica_Pelvarin(TComponent* AOwner = nullptr);
    ~TF_Impressao_Cheque_Modifica_Pelvarin() override;

    TDBEdit* E_Documento;
    TDBEdit* E_Valor;
    TDBEdit* E_Nominal;
    TMemoryDataset Registro;
    TDataSource DS_Registro;
    // OK: the payee typed goes to the work row (the caller writes it).
    bool Gravado = false;
    void B_OKClick(TObject* Sender) override;
};

// "Informe o número da cópia cheque...": the number of the first copy.
class TF_Impressao_Cheque_Pelvarin_Numero : public TFilter {
  public:
    explicit TF_Impressao_Cheque_Pelvarin_Numero(TComponent* AOwner = nullptr);
    ~TF_Impressao_Cheque_Pelvarin_Numero() override;
    TEdit* E_Copia;
    void B_OKClick(TObject* Sender) override;
};

extern TF_Impressao_Cheque_Pelvarin_Numero* F_Impressao_Cheque_Pelvarin_Numero;

// The export's worker: the window through the application object, then the modal or modeless
// showing with the clock check.
void ImpressaoChequePelvarin(void* ignorado, bool modal);

}  // namespace zv
