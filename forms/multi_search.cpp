/*
 * Runs a modal lookup over a query supplied by the caller and hands the chosen values back as
 * texts. Open wraps the query through MontaConsulta, ties its fields to the fixed columns of the
 * grid and shows the form. FormShow then starts the first search in B_LocalizaClick, which
 * rebuilds the SQL with the conditions on screen and confirms by itself when a single row is left.
 * These steps share Query and parametrosPesquisa, and the parameters are reset when the dialog
 * ends, so they have to be filled before each Open. Multi-selection marks live in the SEL field of
 * Query until Open collects them.
 */
#include "forms/multi_search.h"

#include "forms/form_parts.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen.h"

namespace zv {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

using form_parts::item;
using form_parts::make;

// Grid columns in total: the selection column, nine data columns and grdAtivo. Open measures the
// query's field count against it, so it has to follow the columns the constructor creates.
constexpr int kColunas = 11;
enum { marcaTodos, desmarcaTodos, inverte };

}  // namespace

// Query has to exist before DataSource1, which takes its pointer; the declaration order in the
// class guarantees this, and also that DataSource1 is destroyed first.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* AOwner)
    : TForm(AOwner),
      Query(std::make_unique<TQuery>("Data_Base")),
      DataSource1(std::make_unique<TDataSource>(Query.get())) {
    SetName("F_PesquisaGlobal5Report");
    Caption = "Pesquisa ";
    Position = poScreenCenter;
    Query->SetCachedUpdates(true);  // the selection marks never reach the database

    ToolBar2 = make<TToolBar>(this, this, "ToolBar2");
    B_OK = make<TSpeedButton>(this, ToolBar2, "B_OK", "&OK");
    B_Cancela = make<TSpeedButton>(this, ToolBar2, "B_Cancela", "&Cancela");
    ToolButton2 = make<TToolButton>(this, ToolBar2, "ToolButton2");
    Panel2 = make<TPanel>(this, ToolBar2, "Panel2");
    B_Localiza = make<TSpeedButton>(this, ToolBar2, "B_Localiza", "&Localizar");
    B_Localiza->Hint = "Localiza um registro";
    B_Localiza->Enabled = false;
    B_Tabela = make<TSpeedButton>(this, ToolBar2, "B_Tabela");
    B_Tabela->Visible = false;

    Panel1 = make<TPanel>(this, this, "Panel1");
    Panel3 = make<TPanel>(this, Panel1, "Panel3");
    RadioMaiuscula = make<TRadioButton>(this, Panel3, "RadioMaiuscula", "&Maiúsculas");
    RadioMinuscula = make<TRadioButton>(this, Panel3, "RadioMinuscula", "Mi&núsculas");
    RadioIdentico = make<TRadioButton>(this, Panel3, "RadioIdentico", "&Idêntico");
    RadioMaiuscula->SetChecked(true);
    Panel4 = make<TPanel>(this, Panel1, "Panel4");
    Panel5 = make<TPanel>(this, Panel4, "Panel5");
    ComboBox1 = make<TComboBox>(this, Panel5, "ComboBox1");
    ComboBox1->Style = csDropDownList;
    ComboBox2 = make<TComboBox>(this, Panel5, "ComboBox2");
    ComboBox2->Style = csDropDownList;
    // The order matters: DefaultOperator is a 1-based position in this list, so its default of 3
    // means "Contendo". The texts matter too, since B_LocalizaClick passes the chosen one to
    // montaCondicaoPesquisa.
    ComboBox2->Items = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    Word_Search = make<TEdit>(this, Panel5, "Word_Search");
    pnlAtivo = make<TPanel>(this, Panel4, "pnlAtivo");
    chkAtivos = make<TCheckBox>(this, pnlAtivo, "chkAtivos", "Ativos");
    chkAtivos->SetChecked(true);
    chkInativos = make<TCheckBox>(this, pnlAtivo, "chkInativos", "Inativos");

    pnlMultiplasSelecao = make<TPanel>(this, this, "pnlMultiplasSelecao");
    b_SelecionarTodos = make<TSpeedButton>(this, pnlMultiplasSelecao, "b_SelecionarTodos");
    b_SelecionarTodos->Hint = "Selecionar Todos";
    b_DesmarcarTodos = make<TSpeedButton>(this, pnlMultiplasSelecao, "b_DesmarcarTodos");
    b_DesmarcarTodos->Hint = "Desmarcar Todos";
    b_InverterSelecao = make<TSpeedButton>(this, pnlMultiplasSelecao, "b_InverterSelecao");
    b_InverterSelecao->Hint = "Inverter Seleção";

    cxGrid1 = make<TcxGrid>(this, this, "cxGrid1");
    cxGrid1DBTableView1 = make<TcxGridDBTableView>(this, nullptr, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetGrid(cxGrid1);
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1->DataController.DataSource = DataSource1.get();
    // Creation order fixes the indexes Open relies on: 0 is the selection column, 1 to 9 are the
    // data columns and 10 is grdAtivo.
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn();
    grdColunSelecionado->SetName("grdColunSelecionado");
    grdColunSelecionado->Properties.Kind = "TcxCheckBoxProperties";
    grdColunSelecionado->Properties.ValueChecked = "1";
    grdColunSelecionado->Properties.ValueUnchecked = "0";
    for (int i = 0; i < 9; ++i) {
        dataColumns[i] = cxGrid1DBTableView1->CreateColumn();
        dataColumns[i]->SetName("cxGrid1DBTableView1Column" + std::to_string(i + 2));
        // Leaves the selection mark as the editable part of a row.
        dataColumns[i]->Options.Editing = false;
    }
    dataColumns[0]->MinWidth = 50;
    grdAtivo = cxGrid1DBTableView1->CreateColumn();
    grdAtivo->SetName("grdAtivo");
    grdAtivo->Visible = false;
    cxGrid1Level1 = make<TcxGridLevel>(this, nullptr, "cxGrid1Level1");
    cxGrid1Level1->GridView = cxGrid1DBTableView1;

    PopupMenu1 = make<TPopupMenu>(this, nullptr, "PopupMenu1");
    Pesquisar1 = item(this, PopupMenu1, "Pesquisar1", "&Localizar", "F3");
    N1 = item(this, PopupMenu1, "N1", "-", "");
    OK1 = item(this, PopupMenu1, "OK1", "OK", "Enter");
    Cancela1 = item(this, PopupMenu1, "Cancela1", "Cancela", "Esc");
    PopupMenu = PopupMenu1;
    // Enter is a shortcut in both menus. In Word_Search its own menu takes it as a search, and
    // Localizar1 then moves the focus to the grid, where Enter means OK through PopupMenu1.
    PopupMenu2 = make<TPopupMenu>(this, nullptr, "PopupMenu2");
    Localizar1 = item(this, PopupMenu2, "Localizar1", "Localizar", "Enter");
    Word_Search->PopupMenu = PopupMenu2;

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    chkAtivos->OnClick = [this](TObject* s) { chkAtivosClick(s); };
    chkInativos->OnClick = [this](TObject* s) { chkInativosClick(s); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    b_SelecionarTodos->OnClick = [this](TObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject* s) { b_InverterSelecaoClick(s); };
    cxGrid1DBTableView1->OnDblClick = [this](TObject* s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1DBTableView1->OnCustomDrawCell = [this](TcxGridDBTableView* v, TCanvas& c,
                                                   TcxGridTableDataCellViewInfo& i, bool& d) {
        cxGrid1DBTableView1CustomDrawCell(v, c, i, d);
    };
    Pesquisar1->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    OK1->OnClick = [this](TObject*) { B_OK->Click(); };
    Cancela1->OnClick = [this](TObject*) { B_Cancela->Click(); };
    Localizar1->OnClick = [this](TObject* s) {
        B_LocalizaClick(s);
        if (cxGrid1->Site()->CanFocus()) cxGrid1->SetFocus();
    };

    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    if (F_PesquisaGlobal5Report == this) F_PesquisaGlobal5Report = nullptr;
    // The view belongs to the form and outlives the DataSource1 member, so it has to let go of the
    // data source before the members are destroyed.
    cxGrid1DBTableView1->DataController.DataSource = nullptr;
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Works with valorPesquisa_, the same member whose text B_LocalizaClick binds to the query
// parameter.
std::string TF_PesquisaGlobal5Report::Predicado(const std::string& operador,
                                                const std::string& valor) {
    return predicadoPesquisa(operador, valor, valorPesquisa_);
}

// Rewrites the SQL from scratch, dropping the conditions of an earlier search, and opens it
// unfiltered. The caller's query becomes the derived table T, so that later conditions can name
// its result columns.
void TF_PesquisaGlobal5Report::MontaConsulta() {
    Query->Close();
    Query->SQL().Assign({"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ",
                         "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
    Query->Open();
}

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
    TParametrosPesquisa& p = parametrosPesquisa;
    try {
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->Visible = multi;
        grdColunSelecionado->Visible = multi;
        valorPesquisa_.clear();
        // The query has to be open before the lines below can read its field names.
        MontaConsulta();
        // The active flag is a column of the result, not a word somewhere in the text.
        if (p.nomeCampoAtivo.empty())
            for (int i = 0; i < Query->FieldCount(); ++i)
                if (UpperCase(Query->Fields(i).FieldName()) == "ATIVO") p.nomeCampoAtivo = "ATIVO";
        pnlAtivo->Visible = !p.nomeCampoAtivo.empty();
        if (pnlAtivo->Visible) {
            // Gives the drawing code the flag's value even though the column itself stays hidden.
            grdAtivo->DataBinding.FieldName = p.nomeCampoAtivo;
            // Hiding the boxes does not lift the filter: FormShow still checks Ativos and clears
            // Inativos, so the list is then limited to active rows.
            chkAtivos->Visible = !p.EscondeCheckAtivoInativo;
            chkInativos->Visible = !p.EscondeCheckAtivoInativo;
        }
        Panel1->Visible = true;
        B_Localiza->Visible = true;
        Pesquisar1->Enabled = true;

        // In multi-selection field 0 goes to column 0, so 11 fields fit; otherwise binding starts
        // at column 1 and 10 fit. The exception is caught below and ends in a null result.
        if (Query->FieldCount() > (multi ? kColunas : kColunas - 1))
            throw Exception("A pesquisa tem mais colunas do que a grade pode mostrar");
        ComboBox1->Items.clear();
        for (int i = 0; i < Query->FieldCount(); ++i) {
            std::string nome = Query->Fields(i).FieldName();
            ComboBox1->Items.push_back(nome);
            TcxGridDBColumn* coluna = cxGrid1DBTableView1->Columns(multi ? i : i + 1);
            coluna->DataBinding.FieldName = nome;
        }
        int ativo = -1;
        // Only the field name is put in upper case here, so nomeCampoAtivo has to arrive in upper
        // case to match.
        for (int i = 0; i < static_cast<int>(ComboBox1->Items.size()); ++i)
            if (UpperCase(ComboBox1->Items[static_cast<std::size_t>(i)]) == p.nomeCampoAtivo)
                ativo = i;
        if (!p.nomeCampoAtivo.empty() && ativo >= 0)
            ComboBox1->Items.erase(ComboBox1->Items.begin() + ativo);
        // Counts the bound columns to show, without the active flag. Four fields with the flag
        // last leave three names; in single selection n is 4 and columns 1 to 3 are shown. With
        // SEL in front there are four names, n is again 4 and the same columns show. The cut is by
        // position, so it hides the flag when that is the last field.
        int n = static_cast<int>(ComboBox1->Items.size()) + (multi ? 0 : 1);
        for (int i = 1; i <= 9; ++i) cxGrid1DBTableView1->Columns(i)->Visible = i < n;
        if (multi) grdColunSelecionado->Caption.clear();
        if (ComboBox1->Items.size() > 3) {
            cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = false;
            cxGrid1DBTableView1->ApplyBestFit();
        } else {
            cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = true;
        }
        // SEL leaves the list of searchable fields only now, because the count above needs it.
        if (multi) {
            int sel = ComboBox1->IndexOf("SEL");
            if (sel >= 0) ComboBox1->Items.erase(ComboBox1->Items.begin() + sel);
        }
        // Both defaults are 1-based, and the field position counts the entries left after the flag
        // and SEL are removed.
        ComboBox1->SetItemIndex(p.DefaultField.AsInteger() - 1);
        ComboBox2->SetItemIndex(p.DefaultOperator.AsInteger() - 1);
        // Tells FormShow to put the focus in the search text instead of the grid.
        Tag = 1;

        const int resultField = p.ResultField.AsInteger();
        // The first search runs inside this call, so a lookup with a single match can return
        // without any action by the user. On a cancel, FormCloseQuery has already reset the
        // parameters.
        if (ShowModal() != mrOk) {
            Query->Close();
            return nullptr;
        }
        auto lista = std::make_unique<TStringList>();
        if (multi) {
            // A single row is the one chosen; otherwise the marked rows, in query order.
            bool unica = Query->RecordCount() == 1;
            for (Query->First(); !Query->Eof(); Query->Next())
                if (unica || Query->FieldByName("SEL").AsInteger() == 1)
                    lista->Add(Query->Fields(resultField).AsString());
        } else {
            // Single selection returns every field of the current row, in query order.
            for (int i = 0; i < Query->FieldCount(); ++i) lista->Add(Query->Fields(i).AsString());
        }
        LimpaParametros();
        Query->Close();
        return lista;
    } catch (...) {
        LimpaParametros();
        // A second failure while closing is swallowed, so that it neither leaves Open nor takes
        // the place of the first one.
        try {
            Query->Close();
        } catch (...) {
        }
        Application->HandleException(this);
        return nullptr;
    }
}

void TF_PesquisaGlobal5Report::FormShow(TObject*) {
    if (Tag == 1) {
        if (Word_Search->CanFocus()) {
            Word_Search->SetFocus();
            Word_Search->SelectAll();
        }
    } else if (cxGrid1->Site()->CanFocus()) {
        cxGrid1->SetFocus();
    }
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
    // Skipped when a result is already set, since a search that finds one row sets mrOk on its
    // own.
    if (ModalResult() == mrNone) B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::FormCloseQuery(TObject*, bool&) {
    if (ModalResult() != mrOk) LimpaParametros();
}

// Also reached from F3, the two check boxes and FormShow, so it can run with an empty search text
// although B_Localiza is disabled then.
void TF_PesquisaGlobal5Report::B_LocalizaClick(TObject*) {
    // Returns before the query is touched, so the rows of the last search stay on screen.
    if (pnlAtivo->Visible && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", mtInformation, {mbOK},
                   0);
        return;
    }
    // Starts again from the plain SQL, otherwise the conditions of successive searches would pile
    // up. Reopening also discards marks made so far in SEL.
    MontaConsulta();
    {
        THourGlass espera;
        ModoCaixa modo = RadioMinuscula->Checked()  ? ModoCaixa::Minusculas
                         : RadioIdentico->Checked() ? ModoCaixa::Identico
                                                    : ModoCaixa::Maiusculas;
        valorPesquisa_ = montaCondicaoPesquisa(Query->SQL(), ComboBox1->Text(), modo,
                                               ComboBox2->Text(), Word_Search->Text());
        // The added line starts with AND, so it relies on a condition that montaCondicaoPesquisa
        // has already put in the SQL. With both boxes checked there is no filter on the flag.
        if (pnlAtivo->Visible) {
            std::string campo = nomeColunaSQL(parametrosPesquisa.nomeCampoAtivo);
            if (chkAtivos->Checked() && !chkInativos->Checked())
                Query->SQL().Add(" AND " + campo + " = 1 ");
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                Query->SQL().Add(" AND " + campo + " = 0 ");
            else
                Query->SQL().Add("");
        }
        Query->Close();
        // The parameter is looked up rather than assumed, as the finished SQL may not contain it;
        // its value has to be set before the query opens.
        if (TParam* prm = Query->Params().FindParam(kParametroPesquisa))
            prm->SetAsString(valorPesquisa_);
        Query->Open();
    }
    // No rows leaves the dialog open with an empty grid, one row confirms at once, and more rows
    // wait for a choice.
    int linhas = Query->RecordCount();
    if (linhas == 1)
        B_OK->Click();
    else if (linhas >= 2)
        Query->First();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(TObject* s) {
    B_LocalizaClick(s);
}
void TF_PesquisaGlobal5Report::chkInativosClick(TObject* s) {
    B_LocalizaClick(s);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(
    TcxGridDBTableView*, TCanvas& ACanvas, TcxGridTableDataCellViewInfo& AViewInfo, bool&) {
    // The selection colours win over the red of inactive rows.
    if (AViewInfo.Selected) {
        ACanvas.Font.Color = clWhite;
        ACanvas.Brush.Color = kCorSelecionado;
        return;
    }
    ACanvas.Brush.Color = clWindow;
    bool ativo = AViewInfo.ValueOf && VarToStr(AViewInfo.ValueOf(grdAtivo)) == "1";
    // Red marks a row whose flag is not 1, but only when the query has a flag at all.
    ACanvas.Font.Color = ativo || !pnlAtivo->Visible ? clBlack : clRed;
}

// Confirms the row under the cursor. In multi-selection it is marked first, because Open returns
// marked rows; rows marked earlier are returned along with it.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(TObject*) {
    if (!Query->Active() || Query->IsEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        Query->FieldByName("SEL").SetAsInteger(1);
        Query->Post();
    }
    B_OK->Click();
}

// Sets SEL on every row of the current result, not of the whole lookup. Inverting turns 0 into 1
// and any other value into 0. The edits stay in the query's cached updates.
void TF_PesquisaGlobal5Report::marca(int modo) {
    if (!Query->Active() || Query->IsEmpty()) return;
    TBookmark aqui = Query->GetBookmark();
    // Keeps the grid from following the cursor through the loop; it must be paired with
    // EnableControls on the failure path as well.
    Query->DisableControls();
    try {
        for (Query->First(); !Query->Eof(); Query->Next()) {
            if (!Query->Active()) Query->Open();
            TField& sel = Query->FieldByName("SEL");
            int valor = modo == marcaTodos      ? 1
                        : modo == desmarcaTodos ? 0
                        : sel.AsInteger() == 0  ? 1
                                                : 0;
            Query->Edit();
            sel.SetAsInteger(valor);
            Query->Post();
        }
        // Puts the user back on the row where the loop began.
        if (Query->BookmarkValid(aqui)) Query->GotoBookmark(aqui);
    } catch (...) {
        Query->EnableControls();
        throw;
    }
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(TObject*) {
    marca(marcaTodos);
}
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(TObject*) {
    marca(desmarcaTodos);
}
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(TObject*) {
    marca(inverte);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(TObject*) {
    B_Localiza->Enabled = !Word_Search->Text().empty();
}

void TF_PesquisaGlobal5Report::B_OKClick(TObject*) {
    SetModalResult(mrOk);
}
void TF_PesquisaGlobal5Report::B_CancelaClick(TObject*) {
    SetModalResult(mrCancel);
}

}  // namespace zv
