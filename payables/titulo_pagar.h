#pragma once
// The payable-title list: search, status and company filters over the titles the user may see,
// new, change and delete through the title detail window, receipts, the listing and the cheque
// request. Its query is the dataset every payables window edits.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/entry_grid.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/currency.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;
class TQuickRep;

class TF_Titulo_Pagar : public TF_EntryGrid2 {
  public:
    explicit TF_Titulo_Pagar(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar() override;

    std::unique_ptr<TQuery> Q_TituloPagar;
    std::unique_ptr<TDataSource> DS_TituloPagar;
    std::unique_ptr<TUpdateSQL> UpdateSQL1;
    std::unique_ptr<TQuery> Q_Empresa;
    std::unique_ptr<TDataSource> DSEmpresa;
    std::unique_ptr<TQuery> Q_BloqueiaAlteracaoTitulo;
    std::unique_ptr<TQuery> Q_Ocorrencias;
    std::unique_ptr<TQuery> Q_ValidaEmpresa;
    // Never opened by this window; the detail window keeps its own.
    std::unique_ptr<TQuery> Q_Total;

    TPanel* Panel_Pesquisa;
    TDBLookupComboBox* Combo_Empresa;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TCheckBox* CheckBox3;
    TCheckBox* CheckBox4;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Word_Search;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioIdentico;
    TSpeedButton* B_Pesquisa;
    TSpeedButton* B_Recibo;
    TSpeedButton* b_solicitacao;
    TDBGrid* DBGrid1;
    TImage* Image1;
    TImage* Image2;
    TPrintDialog* PrintDialog1;

    // Read and written by the detail windows.
    std::string sql_titulo_pagar;
    std::string v_origem;
    bool titulo = false;
    bool v_CadastroContrato = false;
    bool vCapitalGiro = false;
    int utiliza_devolucao = 0;
    std::int64_t v_EmpresaDevolucao = 0;
    std::int64_t v_ClienteDevolucao = 0;
    Currency v_ValorDevolucao;
    Currency v_ValorContrato;
    Currency v_valor_titulo;
    bool v_atualiza_modalidade = false;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void FormKeyPress(TObject* Sender, TKeyChar& Key) override;
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Combo_EmpresaCloseUp(TObject* Sender);
    void B_PesquisaClick(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void B_PrintClick(TObject* Sender) override;
    void B_ReciboClick(TObject* Sender);
    void b_solicitacaoClick(TObject* Sender);
    void DBGrid1DrawColumnCell(int DataCol, TColumn* Column, bool Selected);
    void DBGrid1MouseUp(TObject* Sender);

    // The query's steps (statement, criteria blocks, search value).
    void Q_TituloPagarBeforeOpen(TDataSet& DataSet);
    void Q_TituloPagarAfterOpen(TDataSet& DataSet);
    // The record rules.
    void Q_TituloPagarAfterInsert(TDataSet& DataSet);
    void Q_TituloPagarBeforePost(TDataSet& DataSet);
    void Q_TituloPagarAfterPost(TDataSet& DataSet);
    void Q_TituloPagarAfterEdit(TDataSet& DataSet);
    void Q_TituloPagarBeforeDelete(TDataSet& DataSet);
    void Q_TituloPagarAfterScroll(TDataSet& DataSet);
    bool habilitarDataEmissao(TDataSet& dataSet);
    void Registra_Log_Zorva(std::string& log, const std::string& action, const std::string& form);

    // The listing of the titles on screen, with the status marks as the boxes stand now.
    std::unique_ptr<TQuickRep> MontaListagem();

  private:
    // The search value of the current panel, parsed for its parameter; raises a message naming
    // the field when it does not parse.
    void aplicaPesquisa(TQuery& q);
    void AplicaOperadorPesquisa(TQuery& q, const std::string& bloco);
    bool SomenteTitulosProprios();
    void AjustaTipoDesconto();
    short DiasEmissaoTituloAvulso();
    bool ValidaDataEmissao(TDataSet& DataSet);
    void regrasOrigem();
    void parametrosStatus(TQuery& q);
    std::string textoLogAlteracao();
    std::string textoLogExclusao();
    void gravaLogPendente(const std::string& action);
    bool pesquisaValida();
    std::string Log;
    bool mudandoStatus_ = false;
    std::string logPendente_;
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;

// The window's fixed search fields and operators (the combo shows them; the statement takes the
// operator from this list, never from the combo's text).
int operadorPesquisaIndice(const std::string& texto);

}  // namespace zv
