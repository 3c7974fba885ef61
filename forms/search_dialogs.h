#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/rtl/variant.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace zv {

enum pgStyle { pgSingle, pgWordSearch };

// The name of the search condition's one parameter.
inline constexpr const char* kParametroPesquisa = "pesquisa";

// A column name as SQL text: in double quotes, inner quotes doubled.
std::string nomeColunaSQL(const std::string& nome);

// The comparison of a search condition for an operator of the lists ("Contendo", "Iniciado",
// "Finalizado", "=", "<", "<=", ">", ">=", "<>") with the placeholder of the search parameter;
// `valorParametro` gets the text to bind. The typed word never enters the SQL text.
std::string predicadoPesquisa(const std::string& operador, const std::string& valor,
                              std::string& valorParametro);

enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// Replaces the search condition of a text built with the "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */" marker lines by one on `coluna`; returns the text to bind.
std::string montaCondicaoPesquisa(TSQLStrings& sql, const std::string& coluna, ModoCaixa modo,
                                  const std::string& operador, const std::string& palavra);

// Replaces the ORDER BY section after the last "/* Clausula ORDER BY */" marker.
void ordenaPorColuna(TSQLStrings& sql, const std::string& coluna);

// The parts shared by the search dialogs: the search panel and word, the grid on the query, the
// OK / Cancel strip and the popup menus.
class TF_PesquisaBase : public TForm {
public:
    explicit TF_PesquisaBase(TComponent* AOwner);
    ~TF_PesquisaBase() override;

    TPanel* Panel_Top;
    TSpeedButton* B_OK;
    TSpeedButton* B_Cancela;
    TSpeedButton* B_Tabela;
    TPanel* Panel1;
    TEdit* Word_Search;
    TDBGrid* DBGrid1;
    std::unique_ptr<TQuery> Query;
    std::unique_ptr<TDataSource> DataSource1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;
    TPopupMenu* PopupMenu2;

    int ResultField = 1;
    bool WordSearch = false;
    TCustomForm* TableForm = nullptr;

    void B_OKClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);

protected:
    // The current row's column (1-based), Null without a row.
    Variant valorColuna(int coluna) const;
    void focaGrade();
};

// The caller writes the whole query, comparing a column with the parameter "wordsearch".
class TF_PesquisaGlobal : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal(TComponent* AOwner = nullptr);
    ~TF_PesquisaGlobal() override;

    TLabel* Label1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TSpeedButton* B_Pesquisa;
    TMenuItem* Pesquisar2;

    // Shows the dialog; after OK the chosen row's column ResultField (every column is kept for
    // GetResults), otherwise Null.
    Variant Open();
    // A column (1-based) of the row of the last OK.
    Variant GetResults(int index) const;

    void FormShow(TObject* Sender);
    void B_PesquisaClick(TObject* Sender);

private:
    std::vector<Variant> Results;
};

// Re-sorts the grid's query by the clicked column, ascending and then descending on a second
// click, keeping its parameters; a failing sort is reported and the previous text restored.
void OrdenaColunaPesquisa(TDBGrid*& grid, TColumn* column);

// The caller passes a query text; the user picks a column, a comparison and a case mode.
class TF_PesquisaGlobal2 : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal2(TComponent* AOwner = nullptr);
    ~TF_PesquisaGlobal2() override;

    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioIdentico;
    TSpeedButton* B_Pesquisa;
    TMenuItem* Localizar1;

    // `SQL` is complete and without parameters; ResultField, DefaultField and DefaultOperator
    // count from 1. Returns the chosen row's column ResultField after OK, otherwise Null.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                 pgStyle Style);
    std::string Predicado(const std::string& operador, const std::string& valor);

    void FormShow(TObject* Sender);
    void B_PesquisaClick(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);

protected:
    ModoCaixa modoCaixa() const;
    void abreQuery();
    std::string valorPesquisa_;
};

// As TF_PesquisaGlobal2, with a first sort column, a hidden ROWID column and the automatic
// choice of a search that leaves a single row.
class TF_PesquisaGlobal5 : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal5(TComponent* AOwner = nullptr);
    ~TF_PesquisaGlobal5() override;

    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioIdentico;
    TSpeedButton* B_Localiza;
    TMenuItem* Localizar1;

    // `parametros`: values bound to named parameters of `SQL` each time the query opens.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                 pgStyle Style, const std::string& OrderField,
                 const std::vector<std::pair<std::string, Variant>>& parametros = {});
    std::string Predicado(const std::string& operador, const std::string& valor);

    void FormShow(TObject* Sender);
    void B_LocalizaClick(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void DBGrid1TitleClick(TColumn* Column);

private:
    ModoCaixa modoCaixa() const;
    void abreQuery();
    std::string valorPesquisa_;
    std::vector<std::pair<std::string, Variant>> parametros_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace zv
