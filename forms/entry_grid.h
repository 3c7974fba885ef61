#pragma once
// The list windows: one query in a grid with new, change, delete, filter, print and exit, the
// user's rights, a remembered filter, ordering by a column title and the re-reading of one row.

#include <string>
#include <vector>

#include "forms/filter_builder.h"
#include "platform/ui/controls.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace zv {

class TQuery;
class TQuickRep;

class TF_EntryGrid2 : public TForm {
  public:
    explicit TF_EntryGrid2(TComponent* AOwner = nullptr);
    ~TF_EntryGrid2() override;

    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* N1;
    TMenuItem* N2;
    TMenuItem* N3;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* Sair1;
    TMenuItem* Permisses1;
    TPanel* Panel_ToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TToolButton* ToolButton5;
    TToolButton* ToolButton6;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    TSpeedButton* B_Sair;
    TPanel* Panel_TopToolBar;
    TBevel* Bevel_Panel;

    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TQuery* MainTableFiltro = nullptr;
    TQuickRep* Report = nullptr;
    TDBGrid* Grid = nullptr;
    TcxGridDBTableView* cxGridTV = nullptr;
    // The banded view is printed with its visible columns only; the grid suite's banded views
    // share the table view's model here.
    TcxGridDBTableView* cxGridBandTV = nullptr;
    TQuery* MainTable = nullptr;
    std::vector<std::string> ReportFields;
    std::string Log_Zorva;

    void SetMaintableFiltro(TQuery* Query) { MainTableFiltro = Query; }
    std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // The remembered criterion and order with `Condicao`, composed without the filter window.
    void AplicaFiltro(const std::string& Condicao);
    // Reads the current row of MainTable again and copies it in, leaving nothing to write.
    void AtualizaValueFields(const std::string& pChaveUnica);

    virtual void OnCliqueTitulo(TColumn* Column);
    virtual void FormKeyPress(TObject* Sender, TKeyChar& Key);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);

  private:
    void filtra(bool oculto, const std::string* condicao);
};

// Title click of the bank windows' grids: orders the grid's query by the column, ascending.
void OrdenaColunaGrid(TDBGrid*& Grid, TColumn* Column);

}  // namespace zv
