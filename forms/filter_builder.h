#pragma once
// The filter window of the list windows: the user writes a criterion over the list query's
// columns (with buttons that insert comparisons whose values are bound, never written into the
// text) and chooses the order; OK composes a statement that wraps the list's initial query and
// test-runs it without fetching rows.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/field.h"
#include "platform/rtl/variant.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace zv {

class TDatabase;
class TQuery;

// One value the filter binds: the value, the parameter's name and its data type.
struct TFilterParameter {
    Variant Value;
    std::string Name;
    TFieldType DataType = ftUnknown;
};

// The filter's statement must be one read-only SELECT: SQLite's own answer on the translated
// text (a single statement, nothing after it, read-only, and no more sequence or package calls
// than `baseSql`, the list's own query, makes). Raises EDatabaseError saying why not.
void VerificaConsultaSomenteLeitura(TDatabase& db, const std::string& sql,
                                    const std::string& baseSql = {});

// Binds to `query` every row whose name is one of its parameters: the type, then the value.
void AtribuiParametrosFiltro(TQuery& query, const std::vector<TFilterParameter>& values);

class TF_FiltroGlobal : public TForm {
  public:
    explicit TF_FiltroGlobal(TComponent* AOwner = nullptr);
    ~TF_FiltroGlobal() override;

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TLabel* Label1;
    TListBox* ListFieldWhere;
    TLabel* Label2;
    TMemo* MemoWhere;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TGroupBox* GroupBox1;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton10;
    TSpeedButton* SpeedButton11;
    TSpeedButton* SpeedButton12;
    TSpeedButton* SpeedButton13;
    TSpeedButton* SpeedButton14;
    TSpeedButton* SpeedButton15;
    TSpeedButton* SpeedButton16;
    TTabSheet* TabSheet2;
    TLabel* Label3;
    TListBox* ListFieldOrder;
    TSpeedButton* B_adiciona;
    TSpeedButton* B_Remove;
    TLabel* Label4;
    TListBox* ListFieldOrderSelect;
    TCheckBox* ckDesc;
    TQuery* Query1;
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TBevel* Bevel_Panel;

    std::string SQLCommand;
    std::string ResultCommand;
    std::vector<TFilterParameter> ParametersValues;
    int ParametersCount = 0;
    std::string Valor;
    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;

    // Oculto: compose at once without showing the window (a failing test run shows its message
    // and ends with the silent abort).
    std::string Filtro(TQuery& MainTable, bool Oculto);
    std::string Expressao(const std::string& titulo, const std::string& operador);
    std::string ExpressaoLike(int opcao);
    // The chosen order as SQL: names, descending ones followed by desc, separated by commas.
    std::string FormataOrdenacao() const;

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void B_adicionaClick(TObject* Sender);
    virtual void B_RemoveClick(TObject* Sender);
    virtual void PeriodoClick(TObject* Sender);

  private:
    // The field selected in ListFieldWhere, nullptr when none.
    TField* campoSelecionado() const;
    // Asks one value and adds it as a new parameter; its name, or "" when the value was empty.
    // false: the value could not be read (the user was told).
    bool pedeValor(const std::string& caption, TField& campo, std::string& nome, bool aceitaVazio,
                   const std::string& padrao = {});
    std::string novoNomeParametro() const;
    void acrescenta(const std::string& termo);

    TQuery* MTable = nullptr;
    std::string StrWhere;
    std::unique_ptr<TQuery> query1_;
};

}  // namespace zv
