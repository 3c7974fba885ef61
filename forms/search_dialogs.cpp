/*
 * Runs modal search windows over a database query: the user filters and sorts a grid, and the
 * caller gets one column of the chosen row, or Null. One dialog binds a word into a query its
 * caller wrote in full. The other two wrap the caller's text as an inline view followed by two
 * marker lines, and rewrite only the sections at those markers for a search or a title click.
 * After each rewrite the query is reopened with the stored search word bound again, because the
 * text holds just a placeholder. Open closes the query on leaving, so the result is read before
 * that.
 */
#include "forms/search_dialogs.h"

#include "forms/form_parts.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen.h"

namespace zv {

// These pointers own nothing. Each destructor below resets its own one, and only if it still
// points to the instance being destroyed.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

using form_parts::item;
using form_parts::make;

// Searches from the bottom, so a marker that also occurs inside the caller's own text is passed
// over in favour of the one placed after it. Gives -1 when no line has it.
int lastLineWith(const TSQLStrings& sql, const std::string& marker) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(marker) != std::string::npos) return i;
    return -1;
}

// The two markers split the text into sections: the condition sits between them, the sort after
// the second. Whatever builds a text for the functions below must keep them in this order.
const char* const kWhere = "/* Clausula WHERE */";
const char* const kOrderBy = "/* Clausula ORDER BY */";

// Items follow the field order, so item i is field i until something is removed from the list.
void fillFieldNames(TComboBox* combo, TQuery& q) {
    combo->Items.clear();
    for (int i = 0; i < q.FieldCount(); ++i) combo->Items.push_back(q.Fields(i).FieldName());
}

// Opens the query with the search word bound, when the text has a search condition.
void openWithSearch(TQuery& q, const std::string& valor) {
    // Before the first search the text has no such parameter, FindParam gives null and the query
    // opens unfiltered.
    if (TParam* p = q.Params().FindParam(kParametroPesquisa)) p->SetAsString(valor);
    q.Close();
    q.Open();
}

// Always closed when the dialog ends, however it ends.
struct FechaQuery {
    // Declared first in each Open, so it is destroyed after the return value has been computed:
    // the row is read while the query is still open, and an exception closes it too.
    TQuery& q;
    ~FechaQuery() { q.Close(); }
};

}  // namespace

// A name A"B becomes "A""B", so a quote inside a name cannot end the identifier early. Standard
// SQL matches a quoted name in its exact case, so callers have to pass it as the database spells
// it.
std::string nomeColunaSQL(const std::string& nome) {
    return "\"" + StringReplace(nome, "\"", "\"\"", rfReplaceAll) + "\"";
}

// Splits a comparison into SQL text and value. "Contendo" with " ana " returns "LIKE :pesquisa"
// and sets valorParametro to "%ana%"; "Iniciado" gives "ana%" and "Finalizado" "%ana". A % or _
// typed by the user reaches LIKE unchanged and acts as a wildcard.
std::string predicadoPesquisa(const std::string& operador, const std::string& valor,
                              std::string& valorParametro) {
    std::string v = Trim(valor);
    std::string marcador = std::string(":") + kParametroPesquisa;
    if (operador == "Contendo") {
        valorParametro = "%" + v + "%";
        return "LIKE " + marcador;
    }
    if (operador == "Iniciado") {
        valorParametro = v + "%";
        return "LIKE " + marcador;
    }
    if (operador == "Finalizado") {
        valorParametro = "%" + v;
        return "LIKE " + marcador;
    }
    valorParametro = v;
    // Only the operators of the list reach SQL.
    static const char* const operadores[] = {"=", "<", "<=", ">", ">=", "<>"};
    for (const char* op : operadores)
        if (operador == op) return operador + " " + marcador;
    // An operator outside the list, including the empty text of a combo with no selection, is
    // treated as equality.
    return "= " + marcador;
}

std::string montaCondicaoPesquisa(TSQLStrings& sql, const std::string& coluna, ModoCaixa modo,
                                  const std::string& operador, const std::string& palavra) {
    int a = lastLineWith(sql, kWhere);
    int b = lastLineWith(sql, kOrderBy);
    // Without a WHERE marker the condition goes just before the ORDER BY marker, or at the end
    // when that is absent too. Nothing is deleted in either case.
    if (a < 0) a = b < 0 ? sql.Count() : b;
    // Each deletion moves the following lines up, so the index stays at a. The count b - a stops
    // short of the ORDER BY marker.
    if (b > a)
        for (int i = 0; i < b - a; ++i) sql.Delete(a);
    std::string expressao = nomeColunaSQL(coluna);
    std::string palavraCaixa = palavra;
    // Column and word are folded the same way, otherwise they could not match: "Silva" on NOME
    // gives Upper("NOME") compared with a value built from "SILVA". ModoCaixa::Identico leaves
    // both sides as they are.
    if (modo == ModoCaixa::Maiusculas) {
        expressao = "Upper(" + expressao + ")";
        palavraCaixa = UpperCase(palavra);
    } else if (modo == ModoCaixa::Minusculas) {
        expressao = "Lower(" + expressao + ")";
        palavraCaixa = LowerCase(palavra);
    }
    std::string valor;
    std::string comparacao = predicadoPesquisa(operador, palavraCaixa, valor);
    sql.Insert(a, kWhere);
    sql.Insert(a + 1, "WHERE " + expressao + " " + comparacao);
    return valor;
}

// Cuts everything from the marker down and writes marker and sort again, so there is one sort at a
// time and the condition above is untouched. Without a marker both lines are simply appended.
void ordenaPorColuna(TSQLStrings& sql, const std::string& coluna) {
    int k = lastLineWith(sql, kOrderBy);
    if (k >= 0)
        while (sql.Count() > k) sql.Delete(k);
    sql.Add(kOrderBy);
    sql.Add("ORDER BY " + nomeColunaSQL(coluna));
}

// TF_PesquisaBase -----------------------------------------------------------------------------

TF_PesquisaBase::TF_PesquisaBase(TComponent* AOwner)
    : TForm(AOwner),
      Query(std::make_unique<TQuery>("Data_Base")),
      DataSource1(std::make_unique<TDataSource>(Query.get())) {
    Caption = "Pesquisa ";
    Position = poScreenCenter;
    Panel_Top = make<TPanel>(this, this, "Panel_Top");
    Panel_Top->Align = alTop;
    B_OK = make<TSpeedButton>(this, Panel_Top, "B_OK", "&OK");
    B_Cancela = make<TSpeedButton>(this, Panel_Top, "B_Cancela", "&Cancela");
    B_Tabela = make<TSpeedButton>(this, Panel_Top, "B_Tabela", "&Tabela");
    B_Tabela->Visible = false;
    Panel1 = make<TPanel>(this, this, "Panel1");
    Panel1->Align = alTop;
    Word_Search = make<TEdit>(this, Panel1, "Word_Search");
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->Align = alClient;
    DBGrid1->ReadOnly = true;
    DBGrid1->TitleFont.Style = {fsBold};
    // The grid gets a plain pointer. Query is declared before DataSource1 in the class, so it
    // exists when the source takes its address and is destroyed after it.
    DBGrid1->SetDataSource(DataSource1.get());

    PopupMenu1 = make<TPopupMenu>(this, nullptr, "PopupMenu1");
    Pesquisar1 = item(this, PopupMenu1, "Pesquisar1", "&Pesquisar", "F3");
    OK1 = item(this, PopupMenu1, "OK1", "OK", "Enter");
    Cancela1 = item(this, PopupMenu1, "Cancela1", "Cancela", "Esc");
    PopupMenu = PopupMenu1;
    DBGrid1->PopupMenu = PopupMenu1;
    PopupMenu2 = make<TPopupMenu>(this, nullptr, "PopupMenu2");

    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    // The menu items and the double click go through the buttons, so each way of confirming or
    // cancelling ends in the same handler. Pesquisar1 gets its handler in the derived classes.
    OK1->OnClick = [this](TObject*) { B_OK->Click(); };
    Cancela1->OnClick = [this](TObject*) { B_Cancela->Click(); };
    DBGrid1->OnDblClick = [this](TObject*) { B_OK->Click(); };
}

// The unique_ptr members are destroyed before the TForm part, to which the grid belongs, so the
// grid has to let go of the data source here.
TF_PesquisaBase::~TF_PesquisaBase() {
    DBGrid1->SetDataSource(nullptr);
}

// Setting the modal result ends ShowModal, and Open then tests it for mrOk.
void TF_PesquisaBase::B_OKClick(TObject*) {
    SetModalResult(mrOk);
}
void TF_PesquisaBase::B_CancelaClick(TObject*) {
    SetModalResult(mrCancel);
}

// Turns the 1-based column of the callers into the 0-based field index. With three fields, 1 reads
// Fields(0), while 0 and 4 give Null, as do a closed query and an empty result.
Variant TF_PesquisaBase::valorColuna(int coluna) const {
    if (!Query->Active() || Query->IsEmpty() || coluna < 1 || coluna > Query->FieldCount())
        return Null();
    return Query->Fields(coluna - 1).Value();
}

void TF_PesquisaBase::focaGrade() {
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

// TF_PesquisaGlobal ---------------------------------------------------------------------------

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* AOwner) : TF_PesquisaBase(AOwner) {
    SetName("F_PesquisaGlobal");
    Label1 = make<TLabel>(this, Panel1, "Label1", "Modo de Pesquisa:");
    // Just a starting text: FormShow empties the box each time the dialog appears.
    Word_Search->SetText("%");
    RadioButton1 = make<TRadioButton>(this, Panel1, "RadioButton1", "Conteúdo");
    RadioButton1->Hint = "Considera o conteúdo do campo para executar a pesquisa";
    RadioButton1->SetChecked(true);
    RadioButton2 = make<TRadioButton>(this, Panel1, "RadioButton2", "Iniciado por");
    RadioButton2->Hint = "Considera o início do campo para executar a pesquisa";
    RadioButton3 = make<TRadioButton>(this, Panel1, "RadioButton3", "Finalizado por");
    RadioButton3->Hint = "Considera o final do campo para executar a pesquisa";
    B_Pesquisa = make<TSpeedButton>(this, Panel1, "B_Pesquisa", "&Pesquisar");
    Pesquisar2 = item(this, PopupMenu2, "Pesquisar2", "&Localizar", "Enter");
    Panel1->PopupMenu = PopupMenu2;

    OnShow = [this](TObject* s) { FormShow(s); };
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    Pesquisar1->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    // Enter has two roles: in the panel this item searches and moves the focus to the grid, where
    // Enter belongs to OK1 and confirms the row.
    Pesquisar2->OnClick = [this](TObject* s) {
        B_PesquisaClick(s);
        focaGrade();
    };
    DBGrid1->OnTitleClick = [this](TColumn* column) { OrdenaColunaPesquisa(DBGrid1, column); };
}
TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    if (F_PesquisaGlobal == this) F_PesquisaGlobal = nullptr;
}

// The caller sets the query text, ResultField and WordSearch beforehand; the query itself is
// opened by FormShow while ShowModal runs.
Variant TF_PesquisaGlobal::Open() {
    FechaQuery fecha{*Query};
    Variant resultado = Null();
    if (ShowModal() == mrOk) {
        resultado = valorColuna(ResultField);
        // The whole row is copied because the query closes on return. A cancelled dialog skips
        // this, so GetResults still answers from the previous OK.
        Results.clear();
        for (int i = 1; i <= Query->FieldCount(); ++i) Results.push_back(valorColuna(i));
    }
    return resultado;
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(Results.size())) return Null();
    return Results[static_cast<std::size_t>(index - 1)];
}

// With WordSearch the emptied box is searched at once, which binds "%%" in the default mode.
// Otherwise the panel is hidden, F3 is disabled and the caller's query opens as written, since it
// need not have the "wordsearch" parameter.
void TF_PesquisaGlobal::FormShow(TObject* Sender) {
    Pesquisar1->Enabled = WordSearch;
    Word_Search->SetText("");
    if (WordSearch) {
        Panel1->Visible = true;
        if (Word_Search->CanFocus()) Word_Search->SetFocus();
        B_PesquisaClick(Sender);
        return;
    }
    Panel1->Visible = false;
    Query->Close();
    Query->Open();
}

// The word is always upper-cased, so the caller's query has to compare it with upper-case data.
// "ana" becomes "ANA%" with RadioButton2, "%ANA" with RadioButton3 and "%ANA%" otherwise.
void TF_PesquisaGlobal::B_PesquisaClick(TObject*) {
    std::string palavra = Trim(UpperCase(Word_Search->Text()));
    std::string padrao = RadioButton2->Checked()   ? palavra + "%"
                         : RadioButton3->Checked() ? "%" + palavra
                                                   : "%" + palavra + "%";
    Query->ParamByName("wordsearch").SetAsString(padrao);
    Query->Close();
    Query->Open();
}

namespace {

// These texts are also how an earlier sort is recognised, by semOrdenacao and by the choice of
// direction, so they must be written and compared in exactly the same form.
const char* const kInicioOrdenacao = "SELECT * FROM (";
const char* const kFimOrdenacao = ") /* ORDENACAO */";
const char* const kAsc = " ASC /* ORDER ASC */";
const char* const kDesc = " DESC /* ORDER DESC */";

// The caller's text inside a sort of ours (or the text itself).
std::vector<std::string> semOrdenacao(const std::vector<std::string>& lines) {
    // The size test keeps both the index size - 2 and the iterator range valid. Of five lines, the
    // opening one and the last two (closing bracket and sort) are dropped, leaving the caller's
    // two.
    if (lines.size() >= 3 && lines.front() == kInicioOrdenacao &&
        lines[lines.size() - 2] == kFimOrdenacao)
        return {lines.begin() + 1, lines.end() - 2};
    return lines;
}

}  // namespace

// Strips an earlier sort before adding the new one, so repeated clicks do not nest views ever
// deeper. Grids whose data set is not a TQuery are left alone.
void OrdenaColunaPesquisa(TDBGrid*& grid, TColumn* column) {
    THourGlass espera;
    if (!grid || !column || !grid->DataSource()) return;
    auto* q = dynamic_cast<TQuery*>(grid->DataSource()->DataSet());
    if (!q) return;
    std::vector<std::string> anterior = q->SQL().lines();
    std::string texto = q->SQL().Text();
    // Copied because assigning the text rebuilds the parameters; the values are put back after
    // each Assign and before Open.
    TParams parametros(q->Params());

    // A sort wraps the query as an inline view, so its own conditions and order stay intact.
    std::string coluna = nomeColunaSQL(column->FieldName);
    // Descending is chosen only when the present text sorts this same column ascending. Clicks on
    // one column therefore alternate ASC, DESC, ASC, and another column starts with ASC.
    std::string direcao =
        texto.find(" order by " + coluna + kAsc) != std::string::npos ? kDesc : kAsc;
    std::vector<std::string> novo{kInicioOrdenacao};
    for (const auto& l : semOrdenacao(anterior)) novo.push_back(l);
    novo.push_back(kFimOrdenacao);
    novo.push_back(" order by " + coluna + direcao);
    try {
        q->SQL().Assign(novo);
        q->Params().AssignValues(parametros);
        q->Close();
        q->Open();
    } catch (Exception&) {
        // The message comes before the earlier text is reopened. If that opening fails as well,
        // its exception goes on to the caller.
        MessageDlg("Erro no filtro!", mtError, {mbOK}, 0);
        q->SQL().Assign(anterior);
        q->Params().AssignValues(parametros);
        q->Close();
        q->Open();
    }
}

// TF_PesquisaGlobal2 --------------------------------------------------------------------------

namespace {

// A template because both dialogs declare these controls under the same names but their common
// base does not have them. The order of operadores matters: Open's DefaultOperator is a position
// in it.
template <class D>
void buildColumnSearch(D& d, const std::vector<std::string>& operadores) {
    d.ComboBox1 = make<TComboBox>(&d, d.Panel1, "ComboBox1");
    d.ComboBox1->Style = csDropDownList;
    d.ComboBox2 = make<TComboBox>(&d, d.Panel1, "ComboBox2");
    d.ComboBox2->Style = csDropDownList;
    d.ComboBox2->Items = operadores;
    d.RadioMinuscula = make<TRadioButton>(&d, d.Panel1, "RadioMinuscula", "Mi&núsculas");
    d.RadioMaiuscula = make<TRadioButton>(&d, d.Panel1, "RadioMaiuscula", "&Maiúsculas");
    d.RadioIdentico = make<TRadioButton>(&d, d.Panel1, "RadioIdentico", "&Idêntico");
    d.RadioMaiuscula->SetChecked(true);
}

// Upper case is the fallback, matching the button checked at the start.
template <class D>
ModoCaixa caixa(const D& d) {
    if (d.RadioMinuscula->Checked()) return ModoCaixa::Minusculas;
    if (d.RadioIdentico->Checked()) return ModoCaixa::Identico;
    return ModoCaixa::Maiusculas;
}

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* AOwner) : TF_PesquisaBase(AOwner) {
    SetName("F_PesquisaGlobal2");
    // Here DefaultOperator 1 means "Contendo"; in TF_PesquisaGlobal5 the list begins with
    // "Iniciado", so the same number selects another comparison.
    buildColumnSearch(*this,
                      {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    // The typed word comes after the column and comparison, as the user fills the panel.
    Word_Search->TabOrder = 99;
    B_Pesquisa = make<TSpeedButton>(this, Panel1, "B_Pesquisa", "&Pesquisar");
    Localizar1 = item(this, PopupMenu2, "Localizar1", "&Localizar", "Enter");
    Panel1->PopupMenu = PopupMenu2;

    OnShow = [this](TObject* s) { FormShow(s); };
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    Pesquisar1->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    Localizar1->OnClick = [this](TObject* s) {
        B_PesquisaClick(s);
        focaGrade();
    };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}
TF_PesquisaGlobal2::~TF_PesquisaGlobal2() {
    if (F_PesquisaGlobal2 == this) F_PesquisaGlobal2 = nullptr;
}

ModoCaixa TF_PesquisaGlobal2::modoCaixa() const {
    return caixa(*this);
}

void TF_PesquisaGlobal2::abreQuery() {
    openWithSearch(*Query, valorPesquisa_);
}

// Besides returning the comparison it overwrites valorPesquisa_, the value that the next abreQuery
// binds.
std::string TF_PesquisaGlobal2::Predicado(const std::string& operador, const std::string& valor) {
    return predicadoPesquisa(operador, valor, valorPesquisa_);
}

// Opens the query before showing the window, because the column list is filled from the fields of
// the open result.
Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int resultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style) {
    FechaQuery fecha{*Query};
    Query->Close();
    // Starts a fresh text, dropping any search or sort of an earlier use. The caller's query stays
    // whole inside the brackets, so later conditions apply to its result columns, aliases
    // included.
    Query->SQL().Assign({"SELECT * FROM (", SQL, ")", kWhere, kOrderBy});
    valorPesquisa_.clear();
    abreQuery();
    bool palavra = Style == pgWordSearch;
    B_Pesquisa->Visible = palavra;
    Panel1->Visible = palavra;
    Pesquisar1->Enabled = palavra;
    if (palavra) {
        fillFieldNames(ComboBox1, *Query);
        // Positions count from 1 and item indexes from 0, so a default of 0 becomes -1, which
        // selects nothing.
        ComboBox1->SetItemIndex(DefaultField - 1);
        ComboBox2->SetItemIndex(DefaultOperator - 1);
    }
    if (ShowModal() != mrOk) return Null();
    return valorColuna(resultField);
}

// The panel is hidden in pgSingle mode, hence the test. The word of the previous use is not
// cleared.
void TF_PesquisaGlobal2::FormShow(TObject*) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

// Rewrites just the condition, so a sort chosen by a title click stays in force for the new
// search.
void TF_PesquisaGlobal2::B_PesquisaClick(TObject*) {
    THourGlass espera;
    valorPesquisa_ = montaCondicaoPesquisa(Query->SQL(), ComboBox1->Text(), modoCaixa(),
                                           ComboBox2->Text(), Word_Search->Text());
    abreQuery();
}

// The condition and its bound word are kept. A second click on the same title gives the same order
// again; there is no descending turn here.
void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* Column) {
    THourGlass espera;
    // The grid's columns are rebuilt as soon as the text changes.
    std::string coluna = Column->FieldName;
    ordenaPorColuna(Query->SQL(), coluna);
    abreQuery();
}

// TF_PesquisaGlobal5 --------------------------------------------------------------------------

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TF_PesquisaBase(AOwner) {
    SetName("F_PesquisaGlobal5");
    buildColumnSearch(*this,
                      {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search->TabOrder = -1;  // the window's active control
    B_Localiza = make<TSpeedButton>(this, Panel1, "B_Localiza", "&Localizar");
    B_Localiza->Hint = "Localiza um registro";
    // Word_SearchChange enables it once there is a word.
    B_Localiza->Enabled = false;
    Pesquisar1->Caption = "&Localizar";
    Localizar1 = item(this, PopupMenu2, "Localizar1", "Localizar", "Enter");
    Word_Search->PopupMenu = PopupMenu2;

    OnShow = [this](TObject* s) { FormShow(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Pesquisar1->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Localizar1->OnClick = [this](TObject* s) {
        B_LocalizaClick(s);
        focaGrade();
    };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() {
    if (F_PesquisaGlobal5 == this) F_PesquisaGlobal5 = nullptr;
}

ModoCaixa TF_PesquisaGlobal5::modoCaixa() const {
    return caixa(*this);
}

// The caller's values are bound first, then the search word, and only then does the query open.
void TF_PesquisaGlobal5::abreQuery() {
    // Rebuilding the text drops the values: they are bound again on every opening.
    for (const auto& [nome, valor] : parametros_) Query->ParamByName(nome).SetValue(valor);
    openWithSearch(*Query, valorPesquisa_);
    // Repeated after each opening, as the grid's columns are rebuilt. Only the display is
    // affected: ROWID is still a field of the query, so Open can return it as the result column.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (SameText(DBGrid1->Columns(i)->FieldName, "ROWID")) DBGrid1->Columns(i)->Visible = false;
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor) {
    return predicadoPesquisa(operador, valor, valorPesquisa_);
}

// The parameters are stored before the first opening because abreQuery reads them there and on
// every later search or sort. resultField counts all fields, ROWID included.
Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int resultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style, const std::string& OrderField,
                                 const std::vector<std::pair<std::string, Variant>>& parametros) {
    FechaQuery fecha{*Query};
    parametros_ = parametros;
    Query->Close();
    Query->SQL().Assign({"SELECT * FROM (", SQL, ")", kWhere, kOrderBy});
    // Placed after the ORDER BY marker, so the first title click replaces this sort. A blank
    // OrderField adds none.
    if (!Trim(OrderField).empty()) Query->SQL().Add("ORDER BY " + nomeColunaSQL(Trim(OrderField)));
    valorPesquisa_.clear();
    abreQuery();
    if (Style == pgWordSearch) {
        fillFieldNames(ComboBox1, *Query);
        int rowid = -1;
        for (int i = 0; i < static_cast<int>(ComboBox1->Items.size()); ++i)
            if (SameText(ComboBox1->Items[static_cast<std::size_t>(i)], "ROWID")) rowid = i;
        // DefaultField counts ROWID too, so it is selected in the full list and adjusted after the
        // removal. With ROWID, NOME, CIDADE and DefaultField 2, index 1 becomes 0 and still means
        // NOME; DefaultField 1 would be ROWID itself and leaves nothing selected. From here on
        // list positions may differ from field positions, so searches use the combo's text.
        ComboBox1->SetItemIndex(DefaultField - 1);
        if (rowid >= 0) {
            int escolhido = ComboBox1->ItemIndex();
            ComboBox1->Items.erase(ComboBox1->Items.begin() + rowid);
            ComboBox1->SetItemIndex(escolhido == rowid  ? -1
                                    : escolhido > rowid ? escolhido - 1
                                                        : escolhido);
        }
        ComboBox2->SetItemIndex(DefaultOperator - 1);
        // Tells FormShow which control gets the focus: the search word for 1, the grid for 0.
        Tag = 1;
        B_Localiza->Visible = true;
        Panel1->Visible = true;
        Pesquisar1->Enabled = true;
    } else {
        Tag = 0;
        B_Localiza->Visible = false;
        Panel1->Visible = false;
        Pesquisar1->Enabled = false;
    }
    if (ShowModal() != mrOk) return Null();
    return valorColuna(resultField);
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
    if (Tag == 1) {
        if (Word_Search->CanFocus()) {
            Word_Search->SetFocus();
            // The word of an earlier use is still in the box; selecting it lets typing replace it.
            Word_Search->SelectAll();
        }
    } else if (DBGrid1->CanFocus()) {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal5::Word_SearchChange(TObject*) {
    B_Localiza->Enabled = !Word_Search->Text().empty();
}

// A single match is accepted at once through B_OK, closing the dialog with that row. With none the
// dialog stays open for another word, and with several the cursor goes to the first row.
void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
    {
        // The inner block ends the hourglass object's life before the result is handled and the
        // dialog possibly closed.
        THourGlass espera;
        valorPesquisa_ = montaCondicaoPesquisa(Query->SQL(), ComboBox1->Text(), modoCaixa(),
                                               ComboBox2->Text(), Word_Search->Text());
        abreQuery();
    }
    int linhas = Query->RecordCount();
    if (linhas == 1)
        B_OK->Click();
    else if (linhas >= 2)
        Query->First();
}

// Sorts within the current search: the stored word and the caller's parameters are bound again by
// abreQuery, which also hides ROWID in the rebuilt columns.
void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) {
    THourGlass espera;
    // The grid's columns are rebuilt as soon as the text changes.
    std::string coluna = Column->FieldName;
    ordenaPorColuna(Query->SQL(), coluna);
    abreQuery();
}

}  // namespace zv
