/*
 * Builds and drives a list window: toolbar and popup menu, user rights, filter, printing,
 * title-click ordering and the re-reading of one row. FormShow sets the stage by taking the filter
 * query's current text as the base SQL and reading the rights before it opens MainTable. Filtering
 * and row refresh both start from that base, while title clicks rewrite the text the query has at
 * that moment. The remembered criterion, order and extra condition carry over from one filter run
 * to the next. MainTable, and the grid or view to print, are set from outside these methods.
 */
#include "forms/entry_grid.h"

#include <memory>

#include "core/u_zorva_db.h"
#include "forms/base_forms.h"
#include "forms/detail_grid.h"
#include "forms/form_parts.h"
#include "forms/listing.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace zv {

namespace {

using form_parts::item;
using form_parts::make;

// The column's own field leads to the query first; the grid's data source is the fallback for a
// column without a field or whose field sits on another kind of data set. Null means no TQuery was
// found, and both callers then do nothing.
TQuery* queryDaColuna(TColumn* Column) {
    if (!Column) return nullptr;
    if (TField* f = Column->Field())
        if (auto* q = dynamic_cast<TQuery*>(&f->DataSet())) return q;
    TDataSource* ds = Column->Grid().DataSource();
    return dynamic_cast<TQuery*>(ds ? ds->DataSet() : nullptr);
}

// The query ordered by the column: the part from the order marker on is replaced, or the whole
// text is wrapped so that its own ORDER BY does not clash.
void ordenaPelaColuna(TQuery& q, const std::string& campo, const std::string& direcao) {
    // First click on NOME: "SELECT * FROM T" becomes "SELECT * FROM (SELECT * FROM T) X", then the
    // marker line, then the ORDER BY line. On the next click the marker is found and the text is
    // cut in front of it, so the wrapping is not nested again.
    std::string texto = q.SQL().Text();
    const std::string marca = "/* Clausula ORDER BY */";
    if (auto p = texto.find(marca); p != std::string::npos)
        texto = texto.substr(0, p);
    else
        texto = "SELECT * FROM (" + texto + ") X";
    TSQLStrings linhas;
    linhas.SetText(texto);
    linhas.Add(marca);
    linhas.Add("ORDER BY " + campo + direcao);
    q.SQL() = linhas;
    q.Open();
}

// Case and outer blanks are ignored, so a line break at the end of one text does not count as a
// change.
bool mesmoTexto(const std::string& a, const std::string& b) {
    return SameText(Trim(a), Trim(b));
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(TComponent* AOwner) : TForm(AOwner) {
    Caption = "F_EntryGrid2";
    // The form must see keys before the focused control does, or FormKeyPress could not turn Enter
    // into a move to the next control.
    KeyPreview = true;
    Position = poScreenCenter;

    PopupMenu1 = make<TPopupMenu>(this, nullptr, "PopupMenu1");
    Novo1 = item(this, PopupMenu1, "Novo1", "&Novo", "Ins");
    Altera1 = item(this, PopupMenu1, "Altera1", "&Altera", "Alt+Enter");
    Exclui1 = item(this, PopupMenu1, "Exclui1", "&Exclui", "Ctrl+Del");
    N1 = item(this, PopupMenu1, "N1", "-", "");
    Filtro1 = item(this, PopupMenu1, "Filtro1", "&Filtro", "Ctrl+F");
    N2 = item(this, PopupMenu1, "N2", "-", "");
    Imprime1 = item(this, PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
    N3 = item(this, PopupMenu1, "N3", "-", "");
    Sair1 = item(this, PopupMenu1, "Sair1", "&Sair", "Alt+F4");
    Permisses1 = item(this, PopupMenu1, "Permisses1", "Permissões", "");
    PopupMenu = PopupMenu1;

    Panel_ToolBar = make<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    ToolBar1 = make<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    B_Novo = make<TSpeedButton>(this, ToolBar1, "B_Novo", "&Novo");
    B_Novo->Hint = "Cria um novo registro";
    B_Altera = make<TSpeedButton>(this, ToolBar1, "B_Altera", "&Altera");
    B_Altera->Hint = "Altera o registro corrente";
    B_Exclui = make<TSpeedButton>(this, ToolBar1, "B_Exclui", "&Exclui");
    B_Exclui->Hint = "Exclui o registro corrente";
    ToolButton5 = make<TToolButton>(this, ToolBar1, "ToolButton5");
    ToolButton5->Style = tbsDivider;
    ToolButton6 = make<TToolButton>(this, ToolBar1, "ToolButton6");
    ToolButton6->Style = tbsDivider;
    B_Filtro = make<TSpeedButton>(this, ToolBar1, "B_Filtro", "&Filtro");
    B_Filtro->Hint = "Filtra os dados";
    B_Print = make<TSpeedButton>(this, ToolBar1, "B_Print", "&Imprime");
    B_Print->Hint = "Imprime relatório de conferência";
    // FormShow does not touch this state, so a window that offers printing has to enable the
    // button itself.
    B_Print->Enabled = false;
    B_Sair = make<TSpeedButton>(this, ToolBar1, "B_Sair", "&Sair");
    B_Sair->Hint = "Fechar a tela";
    Panel_TopToolBar = make<TPanel>(this, Panel_ToolBar, "Panel_TopToolBar");
    Bevel_Panel = make<TBevel>(this, Panel_ToolBar, "Bevel_Panel");

    // Menu items go through the buttons, so each action has a single handler to maintain.
    Novo1->OnClick = [this](TObject*) { B_Novo->Click(); };
    Altera1->OnClick = [this](TObject*) { B_Altera->Click(); };
    Exclui1->OnClick = [this](TObject*) { B_Exclui->Click(); };
    Filtro1->OnClick = [this](TObject*) { B_Filtro->Click(); };
    Imprime1->OnClick = [this](TObject*) { B_Print->Click(); };
    Sair1->OnClick = [this](TObject*) { B_Sair->Click(); };
    // The lambdas call virtual methods, so a descendant's override takes effect without rewiring.
    // B_Novo is given no handler here.
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    B_Filtro->OnClick = [this](TObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, TKeyChar& k) { FormKeyPress(s, k); };
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::FormCreate(TObject*) {
    FormularioListaCriado = true;
    FormularioCriado = true;
}

void TF_EntryGrid2::FormShow(TObject*) {
    // A query set through SetMaintableFiltro before the window shows is kept; otherwise the filter
    // works on MainTable itself.
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    // The query must hold its full text by now: filtra and AtualizaValueFields build on this copy,
    // not on later text.
    SQL_INICIAL_Filtro = MainTableFiltro ? MainTableFiltro->SQL().Text() : std::string();
    NomeFormularioAtivo = Name();
    Application->ProcessMessages();
    TDireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    B_Novo->Enabled = !NO_Insert;
    // Without the change right the button stays usable and only its caption changes, as the record
    // may still be viewed.
    B_Altera->Caption = NO_Update ? "&Visualiza" : "&Altera";
    B_Exclui->Enabled = !NO_Delete;
    Novo1->Enabled = B_Novo->Enabled;
    Altera1->Enabled = B_Altera->Enabled;
    Exclui1->Enabled = B_Exclui->Enabled;
    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(TObject*) {
    // The query is used here, so it must still exist when the window is destroyed.
    if (MainTable) MainTable->Close();
    NomeFormularioAtivo.clear();
}

void TF_EntryGrid2::FormKeyPress(TObject*, TKeyChar& Key) {
    if (Key != 13) return;
    // Zeroing the key swallows the Enter, so the focused control does not handle it as well.
    Key = 0;
    FocusNextControl();
}

void TF_EntryGrid2::B_SairClick(TObject*) {
    Close();
}
void TF_EntryGrid2::B_AlteraClick(TObject*) {}
void TF_EntryGrid2::B_ExcluiClick(TObject*) {}

// A null condicao keeps the extra condition of the last AplicaFiltro in force; a given one, even
// empty, takes its place.
void TF_EntryGrid2::filtra(bool oculto, const std::string* condicao) {
    if (!MainTableFiltro) return;
    std::string atual = MainTableFiltro->SQL().Text();
    // The deleter frees the window also when Filtro throws.
    std::unique_ptr<TF_FiltroGlobal, void (*)(TF_FiltroGlobal*)> janela(
        CreateForm<TF_FiltroGlobal>(nullptr), [](TF_FiltroGlobal* f) { freeComponent(f); });
    // Composing from the base SQL makes a new filter replace the previous one instead of nesting
    // inside it.
    janela->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    janela->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    janela->CONDICAO_EXTRA = condicao ? *condicao : ULTIMA_CONDICAO_EXTRA;
    TStringList ordem;
    ordem.setCommaText(ULTIMO_ORDER_BY_Filtro);
    janela->ListFieldOrderSelect->Items = ordem.lines();

    std::string novo = janela->Filtro(*MainTableFiltro, oculto);
    // Everything needed later is copied out before janela.reset() destroys the window and its
    // controls.
    std::vector<TFilterParameter> parametros = janela->ParametersValues;
    std::string criterio = janela->MemoWhere->Text();
    TStringList escolhida;
    for (const std::string& e : janela->ListFieldOrderSelect->Items) escolhida.Add(e);
    std::string ordemTexto = escolhida.CommaText();
    janela.reset();

    // The remembered values change only past this point, so an unchanged text neither alters them
    // nor reopens the query.
    if (mesmoTexto(novo, atual)) return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordemTexto;
    if (condicao) ULTIMA_CONDICAO_EXTRA = *condicao;
    THourGlass cursor;
    // Runs before the new text is assigned, so an exception here keeps it out of the query.
    VerificaConsultaSomenteLeitura(MainTableFiltro->Database(), novo,
                                   "SELECT * FROM ( " + SQL_INICIAL_Filtro + ") X");
    MainTableFiltro->SQL().SetText(novo);
    // The parameters belong to the new text, so they are filled after it is set and before Open
    // needs them.
    AtribuiParametrosFiltro(*MainTableFiltro, parametros);
    MainTableFiltro->Open();
}

void TF_EntryGrid2::B_FiltroClick(TObject*) {
    filtra(false, nullptr);
}

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) {
    filtra(true, &Condicao);
}

void TF_EntryGrid2::B_PrintClick(TObject*) {
    // Shared last step of the three branches: the title is set once the report is built, then
    // previewed.
    auto titula = [this](TQuickRep& r, TQRLabel* titulo) {
        titulo->Caption = "Listagem " + Caption;
        r.Preview();
    };
    auto libera = [](TComponent* c) { freeComponent(c); };
    // The first one set wins, in the order Grid, cxGridTV, cxGridBandTV; with none set nothing is
    // printed. Each report lives for one click and its deleter frees it even if building or
    // previewing throws.
    if (Grid) {
        std::unique_ptr<TF_Listagem, decltype(libera)> r(new TF_Listagem(Application), libera);
        r->CriaRelatorio(Grid);
        titula(*r, r->QRLabel1);
    } else if (cxGridTV) {
        std::unique_ptr<TF_Listagem5, decltype(libera)> r(new TF_Listagem5(Application), libera);
        r->CriaRelatorio(cxGridTV);
        titula(*r, r->QRLabel1);
    } else if (cxGridBandTV) {
        std::unique_ptr<TF_Listagem5, decltype(libera)> r(new TF_Listagem5(Application), libera);
        TDataSource* ds = cxGridBandTV->DataController.DataSource;
        r->CriaRelatorio(ds ? ds->DataSet() : nullptr, listingColumns(*cxGridBandTV),
                         TListingSource::BandedView);
        titula(*r, r->QRLabel1);
    }
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* Column) {
    THourGlass cursor;
    TQuery* q = queryDaColuna(Column);
    if (!q) return;
    std::string campo = quotedFieldName(Column->FieldName);
    // This must match, character for character, what ordenaPelaColuna writes for an ascending
    // order. Clicking NOME three times gives ASC, DESC, ASC; clicking another column starts at
    // ASC, as its name is not in the probe's place.
    std::string sonda = "ORDER BY " + campo + " ASC /* ORDER ASC */";
    std::string direcao = q->SQL().Text().find(sonda) != std::string::npos
                              ? " DESC /* ORDER DESC */"
                              : " ASC /* ORDER ASC */";
    ordenaPelaColuna(*q, campo, direcao);
    // Only the column name is remembered, without direction; it seeds the order list of the next
    // filter window.
    if (q == MainTableFiltro) ULTIMO_ORDER_BY_Filtro = campo;
}

void OrdenaColunaGrid(TDBGrid*&, TColumn* Column) {
    THourGlass cursor;
    TQuery* q = queryDaColuna(Column);
    if (!q) return;
    // With no direction written, SQL's default ascending order applies, and a repeated click does
    // not reverse it.
    ordenaPelaColuna(*q, quotedFieldName(Column->FieldName), "");
}

// Fetches the row through a separate query on the base SQL, narrowed to the current key, and
// copies its values into MainTable's current row, so the list need not be reopened.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable || !MainTable->Active()) return;
    // The key's name is written into the statement: it must be a plain column name.
    if (!isSqlIdentifier(pChaveUnica))
        throw EDatabaseError("Nome de coluna inválido: " + pChaveUnica);
    TUpdateSQL* update = MainTable->UpdateObject();
    TSQLStrings guardada;
    if (update) guardada = update->ModifySQL();
    // Needed on both the normal and the failing path: left empty, the modify statement would make
    // later real changes write nothing.
    auto devolve = [&] {
        if (update) update->ModifySQL() = guardada;
    };
    try {
        TQuery q("Data_Base");
        q.SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
        q.SQL().Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
        // The key condition is appended last, so the base text's parameters keep their positions.
        // With two of them, indexes 0 and 1 take MainTable's values and index 2 is pChaveUnica,
        // filled from the current row.
        for (int i = 0; i < q.ParamCount(); ++i) {
            TParam& p = q.Params()[i];
            if (SameText(p.Name(), "pChaveUnica")) {
                TField& chave = MainTable->FieldByName(pChaveUnica);
                p.SetDataType(chave.DataType());
                p.SetValue(chave.Value());
            } else if (i < MainTable->ParamCount()) {
                const TParam& origem = MainTable->Params()[i];
                p.SetDataType(origem.DataType());
                p.SetValue(origem.Value());
            }
        }
        q.Open();
        // If the row no longer comes back, the one in MainTable is left as it was.
        if (!q.IsEmpty()) {
            // An empty modify statement writes nothing: the fresh values only settle in the cache.
            if (update) update->ModifySQL().Clear();
            MainTable->Edit();
            // Values are matched by position, not by name, so both queries must deliver their
            // columns in the same order; the shorter field list sets the limit.
            for (int i = 0; i < q.FieldCount() && i < MainTable->FieldCount(); ++i)
                MainTable->Fields(i).SetValue(q.Fields(i).Value());
            MainTable->Post();
            // Applying with the emptied statement and then committing clears the pending change,
            // so a later save does not write this row again.
            if (MainTable->CachedUpdates()) {
                if (update) MainTable->ApplyUpdates();
                MainTable->CommitUpdates();
            }
        }
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

}  // namespace zv
