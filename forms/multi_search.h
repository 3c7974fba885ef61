#pragma once

#include <memory>
#include <string>

#include "forms/search_dialogs.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/form.h"

namespace zv {

// What the caller fills before each TF_PesquisaGlobal5Report::Open.
struct TParametrosPesquisa {
    // The lookup query, complete and without parameters; in multi-selection its first column
    // is the selection column SEL (0 or 1).
    std::string Sql;
    // Multi-selection: position, from 0 over all columns (SEL being 0), of the returned column.
    Variant ResultField = 1;
    Variant DefaultField = 2;     // 1-based entry of the column list
    Variant DefaultOperator = 3;  // 1-based entry of the comparison list ("Contendo")
    // Upper-case name of the active-flag column (1 active, 0 inactive); empty for none.
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

// The search dialog for one or several rows, returned as texts.
class TF_PesquisaGlobal5Report : public TForm {
  public:
    explicit TF_PesquisaGlobal5Report(TComponent* AOwner = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    TPanel* Panel1;
    TPanel* Panel3;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioIdentico;
    TPanel* Panel4;
    TPanel* Panel5;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Word_Search;
    TPanel* pnlAtivo;
    TCheckBox* chkAtivos;
    TCheckBox* chkInativos;
    TToolBar* ToolBar2;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TToolButton* ToolButton2;
    TPanel* Panel2;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Tabela;
    TPanel* pnlMultiplasSelecao;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridDBColumn* grdColunSelecionado;
    TcxGridDBColumn* dataColumns[9];  // cxGrid1DBTableView1Column2 .. Column10
    TcxGridDBColumn* grdAtivo;
    TcxGridLevel* cxGrid1Level1;
    std::unique_ptr<TQuery> Query;
    std::unique_ptr<TDataSource> DataSource1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* N1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Localizar1;

    // The chosen values, or no list when the user cancels or anything fails (a failure is shown
    // through the application's error handling). The caller owns the list.
    std::unique_ptr<TStringList> Open();
    std::string Predicado(const std::string& operador, const std::string& valor);
    void LimpaParametros();

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void B_LocalizaClick(TObject* Sender);
    void chkAtivosClick(TObject* Sender);
    void chkInativosClick(TObject* Sender);
    void cxGrid1DBTableView1CustomDrawCell(TcxGridDBTableView* Sender, TCanvas& ACanvas,
                                           TcxGridTableDataCellViewInfo& AViewInfo, bool& ADone);
    void cxGrid1DBTableView1DblClick(TObject* Sender);
    void b_SelecionarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    void b_InverterSelecaoClick(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);

    // The colour of a selected row's cells.
    static constexpr TColor kCorSelecionado = RGB(0x0A, 0x24, 0x6A);

  private:
    void MontaConsulta();
    void marca(int modo);
    std::string valorPesquisa_;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace zv
