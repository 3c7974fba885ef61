/*
 * Maintains the register of banks: a grid form lists them, and a detail form edits one bank
 * together with its bar-code types, statement histories, financial products and cheque layout. The
 * grid form owns the bank query and its data source, and the detail form and cheque position
 * dialogs bind their controls to that source through the global F_Banco, so they all work on one
 * current record. Bank changes go through cached updates whose statements are built from one
 * column list. The tabs for types, histories and products have their own queries, filtered by the
 * bank's code when the detail form is shown. Adding or changing rows on those tabs first saves the
 * bank, while deletes are checked against the tables that refer to it.
 */
#include "banks/banco.h"

#include <tuple>
#include <vector>

#include "banks/banco_aberto.h"
#include "banks/extrato_bancario.h"
#include "banks/tipo_codbar.h"
#include "core/control_enabling.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/referencias_registro.h"
#include "forms/search_dialogs.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

// Read by the detail form and the cheque position dialogs to reach DS_Banco. They look at it in
// their constructors, so it must be set before they are created; while it is null their controls
// are given a null data source.
TF_Banco* F_Banco = nullptr;
// Filled in TF_Banco::FormCreate and set back to null in TF_Banco::FormDestroy; CodigoBancoAberto
// relies on that null to answer 0.
TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

namespace {

using form_parts::make;

// The columns the register writes, in the order of its statements.
const std::vector<std::string>& colunasGravadas() {
    // Built once, on the first call, and then shared by reference. The insert and update of
    // TF_Banco are both generated from it, so a column bound to a control but missing here can be
    // edited on screen and is still not stored.
    static const std::vector<std::string> c = {"CODIGO_BANCO",
                                               "NOME",
                                               "HOME_PAGE",
                                               "BANCO_CORRESPONDENTE",
                                               "ENDERECO",
                                               "CIDADE",
                                               "CEP",
                                               "TAXA",
                                               "INCIDE_FLUXO",
                                               "SEQUENCIAL_CONTA_GARANTIDA",
                                               "SEQUENCIAL_CONTA_COBRANCA",
                                               "REMESSA_PAGAMENTO_ELETRONICO",
                                               "RETORNO_PAGAMENTO_ELETRONICO",
                                               "LEIAUTE_PAGFOR",
                                               "CODIGO_ISPB",
                                               "VERSAO_LEIAUTE_ARQUIVO_PAGFOR",
                                               "VERSAO_LEIAUTE_LOTE_PAGFOR",
                                               "DENSIDADE_GRAVACAO_PAGFOR",
                                               "NUMERO_INICIAL_REMESSA_PAGFOR",
                                               "TIPO_NUMERACAO_BOLETO",
                                               "NUMERO_DOCUMENTO_BOLETO",
                                               "QUANTIDADE_LINHAS",
                                               "LARGURA",
                                               "QUANTIDADE_CHEQUES",
                                               "DIGITO_IMPRESSORA_CHEQUE",
                                               "IMPRESSAO_OITAVOS",
                                               "LINHA_VALOR",
                                               "COLUNA_VALOR",
                                               "LINHA_EXTENSO1",
                                               "COLUNA_EXTENSO1",
                                               "LINHA_EXTENSO2",
                                               "COLUNA_EXTENSO2",
                                               "LINHA_NOMINAL",
                                               "COLUNA_NOMINAL",
                                               "LINHA_DATA",
                                               "COLUNA_DATA",
                                               "LINHA_ANO",
                                               "COLUNA_ANO",
                                               "ANO_QUANTIDADE_CASAS",
                                               "LINHA_VENCIMENTO",
                                               "COLUNA_VENCIMENTO",
                                               "DESCRICAO_VENCIMENTO",
                                               "COLUNA_VALOR_CHEQUE2",
                                               "COLUNA_EXTENSO1_CHEQUE2",
                                               "COLUNA_EXTENSO2_CHEQUE2",
                                               "COLUNA_NOMINAL_CHEQUE2",
                                               "COLUNA_DATA_CHEQUE2",
                                               "COLUNA_ANO_CHEQUE2",
                                               "COLUNA_VALOR_CHEQUE3",
                                               "COLUNA_EXTENSO1_CHEQUE3",
                                               "COLUNA_EXTENSO2_CHEQUE3",
                                               "COLUNA_NOMINAL_CHEQUE3",
                                               "COLUNA_DATA_CHEQUE3",
                                               "COLUNA_ANO_CHEQUE3"};
    return c;
}

// Makes a data-aware control bound to one field of `ds`. The source is set before the field name,
// and `ds` may be null when F_Banco is not set.
template <class T>
T* dbControl(TComponent* owner, TWinControl* parent, const std::string& name, TDataSource* ds,
             const std::string& field) {
    T* c = make<T>(owner, parent, name);
    c->SetDataSource(ds);
    c->SetDataField(field);
    c->TabStop = true;
    return c;
}

// Every row that names a bank, which keeps the bank from being renamed or deleted; the user
// reads what the rows are, never the tables' names.
constexpr Referencia kReferenciasBanco[] = {
    {"ZORVA_FIN.AGENCIA", "CODIGO_BANCO", "Agências"},
    {"ZORVA_FIN.TIPO_CODBAR", "CODIGO_BANCO", "Tipos de código de barras"},
    {"ZORVA_FIN.CONFIG_BOLETO", "CODIGO_BANCO", "Campos de código de barras"},
    {"ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO", "CODIGO_BANCO", "Históricos de extrato"},
    {"ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO", "CODIGO_BANCO", "Produtos financeiros"},
    {"ZORVA_FIN.TITULO_PAGAR", "CODIGO_BANCO", "Títulos a pagar"},
    {"ZORVA_FIN.TITULO_RECEBER", "CODIGO_BANCO", "Títulos a receber"},
    {"ZORVA_FIN.TITULO_PAGAR_MODALIDADE", "CODIGO_BANCO_MODALIDADE", "Modalidades de pagamento"},
    {"ZORVA_FIN.PAGAMENTO_TITULO", "CODIGO_BANCO", "Pagamentos"},
    {"ZORVA_FIN.PAGAMENTO_FATURA", "CODIGO_BANCO", "Pagamentos por fatura"},
    {"ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO", "CODIGO_BANCO",
     "Parâmetros de pagamento eletrônico"},
    {"ZORVA_FIN.MODALIDADE_PAGAMENTO_BANCO", "CODIGO_BANCO", "Formas de pagamento do banco"},
    {"ZORVA_FIN.FINALIDADE_DOC_BANCO", "CODIGO_BANCO", "Finalidades de DOC do banco"},
    {"ZORVA_FIN.COMP_TIPO_SERVICO_BANCO", "CODIGO_BANCO",
     "Complementos de tipo de serviço do banco"},
    {"ZORVA_FIN.FINALIDADE_TED_BANCO", "CODIGO_BANCO", "Finalidades de TED do banco"},
};

// A bar-code type is named by payment modalities (its layout rows go with it on request).
constexpr Referencia kReferenciasTipoCodBar[] = {
    {"ZORVA_FIN.TITULO_PAGAR_MODALIDADE", "ID_TIPO_CODBAR", "Modalidades de pagamento"},
};

// Runs a query that must contain a :CODIGO_BANCO parameter and tells whether it returned a row;
// the selected values themselves are not looked at.
bool existeLinha(const std::string& sql, std::int64_t codigo) {
    TQuery q;
    q.SQL().Add(sql);
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(codigo);
    q.Open();
    return !q.IsEmpty();
}

// Creates a dialog, shows it modally and frees it when the function ends. The local Release struct
// does the freeing in its destructor, so the dialog is also freed when ShowModal throws.
template <class D>
void mostraPosicao(TComponent* owner) {
    auto* d = CreateForm<D>(owner);
    struct Release {
        D* d;
        ~Release() { freeComponent(d); }
    } release{d};
    d->ShowModal();
}

}  // namespace

// True when at least one table of kReferenciasBanco has a row with this code. Grava uses it to
// stop a change of code; a new table that refers to banks has to be added to that list to count
// here.
bool BancoEmUso(std::int64_t codigoBanco) {
    return !linhasDeReferencias(kReferenciasBanco, codigoBanco).empty();
}

// Returns the refusal text with the list of what refers to the bank, or an empty string when
// nothing in kReferenciasBanco does. Callers treat the empty string as permission to delete.
std::string RecusaExclusaoBanco(std::int64_t codigoBanco) {
    const std::string linhas = linhasDeReferencias(kReferenciasBanco, codigoBanco);
    if (linhas.empty()) return {};
    return "O banco " + std::to_string(codigoBanco) +
           " não pode ser excluído: há registros que se referem a ele. Nada foi excluído." + linhas;
}

// Looks for an approved boleto in two ways, joined by UNION: on an account held at an agency of
// this bank, or on an account whose correspondent account is held at one. Both halves use the same
// :CODIGO_BANCO parameter. FormShow locks the bank's code, name and correspondent flag when this
// is true.
bool BancoPossuiBoletoHomologado(std::int64_t codigoBanco) {
    return existeLinha(
        "SELECT /*PRG# 3466*/ 1 FROM ZORVA_FIN.HOMOLOGACAO_BOLETO H"
        " JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
        "H.SEQUENCIAL_CONTA_CORRENTE"
        " JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        " WHERE A.CODIGO_BANCO = :CODIGO_BANCO"
        " UNION"
        " SELECT 1 FROM ZORVA_FIN.HOMOLOGACAO_BOLETO H"
        " JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
        "H.SEQUENCIAL_CONTA_CORRENTE"
        " JOIN ZORVA_FIN.CONTA_CORRENTE K ON K.SEQUENCIAL_CONTA_CORRENTE = "
        "C.SEQ_CONTA_CORRESPONDENTE"
        " JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = K.SEQUENCIAL_AGENCIA"
        " WHERE A.CODIGO_BANCO = :CODIGO_BANCO",
        codigoBanco);
}

// ------------------------------------------------------------------------------------------------

TF_Banco::TF_Banco(TComponent* AOwner)
    : TF_EntryGrid2(AOwner),
      Q_Banco(std::make_unique<TQuery>()),
      UpdateSQL1(std::make_unique<TUpdateSQL>()),
      DS_Banco(std::make_unique<TDataSource>()) {
    SetName("F_Banco");
    Caption = "Banco";
    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->ReadOnly = true;
    DBGrid1->AddColumn("CODIGO_BANCO", "Código");
    DBGrid1->AddColumn("NOME", "Nome");
    DBGrid1->AddColumn("HOME_PAGE", "Home Page");
    Grid = DBGrid1;

    // The LEFT JOIN keeps banks that have no current account. The account's NOME gets an alias
    // because B.* already brings the bank's own NOME, and the account columns are for reading
    // only, as they are not in colunasGravadas.
    Q_Banco->SQL().Add(
        "SELECT * FROM (SELECT /*PRG# 3466*/ B.*, C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE"
        " FROM ZORVA_FIN.BANCO B LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C"
        " ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE ORDER BY B.CODIGO_BANCO) X");
    // Three lists grow together from the same columns. After CODIGO_BANCO and NOME, cols is
    // "CODIGO_BANCO, NOME", vals is ":CODIGO_BANCO, :NOME" and sets is "CODIGO_BANCO =
    // :CODIGO_BANCO, NOME = :NOME"; the empty test leaves out the separator before the first one.
    std::string cols, vals, sets;
    for (const std::string& c : colunasGravadas()) {
        cols += (cols.empty() ? "" : ", ") + c;
        vals += (vals.empty() ? ":" : ", :") + c;
        sets += (sets.empty() ? "" : ", ") + c + " = :" + c;
    }
    UpdateSQL1->InsertSQL().Add("INSERT /*PRG# 3466*/ INTO ZORVA_FIN.BANCO (" + cols +
                                ") VALUES (" + vals + ")");
    // The row is found by the code it had when it was read (:OLD_), because CODIGO_BANCO is itself
    // among the columns being set. With the new value in the WHERE clause, a changed code would
    // match no row or the wrong one.
    UpdateSQL1->ModifySQL().Add("UPDATE /*PRG# 3466*/ ZORVA_FIN.BANCO SET " + sets +
                                " WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    UpdateSQL1->DeleteSQL().Add(
        "DELETE /*PRG# 3466*/ FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    // With cached updates, edits stay in memory until they are applied, and the statements of
    // UpdateSQL1 then carry them to the database. The joined SELECT could not serve as an update
    // target by itself.
    Q_Banco->SetCachedUpdates(true);
    Q_Banco->SetUpdateObject(UpdateSQL1.get());
    DS_Banco->SetDataSet(Q_Banco.get());
    DBGrid1->SetDataSource(DS_Banco.get());
    MainTable = Q_Banco.get();

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    DBGrid1->OnDblClick = [this](TObject* s) { B_AlteraClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { OrdenaColunaGrid(DBGrid1, c); };
}

TF_Banco::~TF_Banco() {
    // The members, DS_Banco among them, are destroyed after this body but before the base class
    // part, so the grid lets go of the source while both still exist.
    DBGrid1->SetDataSource(nullptr);
}

void TF_Banco::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    // The detail form's constructor binds its edits to F_Banco->DS_Banco, which exists by now
    // because the TF_Banco constructor made it.
    F_Banco_Detalhe = CreateForm<TF_Banco_Detalhe>(this);
}

void TF_Banco::FormDestroy(TObject* Sender) {
    TF_EntryGrid2::FormDestroy(Sender);
    // Frees the form and clears the global, so later calls to CodigoBancoAberto see null instead
    // of a dangling pointer.
    FreeAndNil(F_Banco_Detalhe);
}

void TF_Banco::B_NovoClick(TObject*) {
    // The detail form receives the grid's own query, not a copy, so the new record appears in the
    // same dataset the grid shows.
    F_Banco_Detalhe->NovoRegistro(*Q_Banco);
}

void TF_Banco::B_AlteraClick(TObject*) {
    // A double-click on an empty grid also lands here, and there is then no record to open.
    if (Q_Banco->IsEmpty()) return;
    F_Banco_Detalhe->AlteraRegistro(*Q_Banco);
}

// Deletes the current bank in two stages: it first asks whether other rows name it, then lets the
// detail form delete, and translates a reference error that still comes from the database.
void TF_Banco::B_ExcluiClick(TObject*) {
    if (Q_Banco->IsEmpty()) return;
    // Read before the delete, since the catch block needs the code again and the query may no
    // longer stand on this row.
    const std::int64_t codigo = Q_Banco->FieldByName("CODIGO_BANCO").AsLargeInt();
    if (const std::string recusa = RecusaExclusaoBanco(codigo); !recusa.empty()) {
        MessageDlg(recusa, mtWarning, {mbOK}, 0);
        // The user has already read the reason, so the silent EAbort ends the operation without a
        // second message.
        throw EAbort();
    }
    try {
        F_Banco_Detalhe->ExcluiRegistro(*Q_Banco);
    } catch (const EDatabaseError& e) {
        // Another clerk's row may name the bank since it was looked at.
        const std::string recusa = recusaPorReferencia(e) ? RecusaExclusaoBanco(codigo) : "";
        // An empty text means that the error was not about references, or that no referring row is
        // found any more; the original exception then goes on unchanged.
        if (recusa.empty()) throw;
        throw EDatabaseError(recusa);
    }
}

// ------------------------------------------------------------------------------------------------

namespace {

// A pop-up menu for `grid` whose items click their buttons when those are enabled.
void menuDaGrade(TComponent* dono, TDBGrid* grid, const char* nome,
                 std::vector<std::tuple<const char*, const char*, const char*, TButton*>> itens) {
    auto* m = make<TPopupMenu>(dono, nullptr, nome);
    for (auto& [item, caption, atalho, botao] : itens) {
        // The item, its caption and its shortcut are made from the tuple; a caption of "-" gives a
        // separator line.
        TMenuItem* mi = form_parts::item(dono, m, item, caption, atalho);
        // `itens` is destroyed when this function returns while the handler lives on with the
        // menu, so the handler captures this copy of the pointer and not a reference into the
        // vector. The buttons must therefore exist before menuDaGrade is called.
        TButton* b = botao;
        // Separators come with a null button and get no handler.
        if (b)
            mi->OnClick = [b](TObject*) {
                // A shortcut can reach the menu item while its button is disabled; the test makes
                // both follow the same state.
                if (b->Enabled) b->Click();
            };
    }
    grid->PopupMenu = m;
}

// A read-only grid of a tab over `q`, whose changes wait in the cache until the bank is saved.
TDBGrid* gradeDaPagina(TComponent* dono, TWinControl* pagina, const char* nome, TQuery& q,
                       TUpdateSQL& u, TDataSource& ds) {
    // The cache and the update object are set before the source is attached. The grid itself is
    // read-only, so rows are changed by the detail dialogs and the buttons of the tab, not by
    // typing in cells.
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&u);
    ds.SetDataSet(&q);
    auto* g = make<TDBGrid>(dono, pagina, nome);
    g->ReadOnly = true;
    g->SetDataSource(&ds);
    return g;
}

}  // namespace

// Builds the whole form in code: the bank's own fields, the tab sheets and then the content of
// each tab. Only controls and SQL are set up here; the tab queries are opened in FormShow, once
// the bank is known.
TF_Banco_Detalhe::TF_Banco_Detalhe(TComponent* AOwner)
    : TF_DetailGrid2(AOwner),
      Q_TipoCodBar(std::make_unique<TQuery>()),
      UpdateTipoCodBar(std::make_unique<TUpdateSQL>()),
      DS_TipoCodBar(std::make_unique<TDataSource>()),
      Q_Extrato(std::make_unique<TQuery>()),
      UpdateExtrato(std::make_unique<TUpdateSQL>()),
      DS_Extrato(std::make_unique<TDataSource>()),
      Q_Produto(std::make_unique<TQuery>()),
      UpdateProduto(std::make_unique<TUpdateSQL>()),
      DS_Produto(std::make_unique<TDataSource>()) {
    SetName("F_Banco_Detalhe");
    Caption = "Detalhes do Banco";
    // The same source the grid of TF_Banco uses, so what is typed here changes the grid's current
    // record directly.
    TDataSource* ds = F_Banco ? F_Banco->DS_Banco.get() : nullptr;

    E_Codigo = dbControl<TDBEdit>(this, this, "E_Codigo", ds, "CODIGO_BANCO");
    E_Nome = dbControl<TDBEdit>(this, this, "E_Nome", ds, "NOME");
    E_HomePage = dbControl<TDBEdit>(this, this, "E_HomePage", ds, "HOME_PAGE");
    CB_Correspondente =
        dbControl<TDBCheckBox>(this, this, "CB_Correspondente", ds, "BANCO_CORRESPONDENTE");
    CB_Correspondente->Caption = "Banco Correspondente";
    // The flag is stored as 1 or 0, and defaults() starts a new bank with 0, the unchecked value.
    CB_Correspondente->ValueChecked = "1";
    CB_Correspondente->ValueUnchecked = "0";

    PageControl1 = make<TPageControl>(this, this, "PageControl1");
    auto sheet = [&](const char* name, const char* caption) {
        auto* t = make<TTabSheet>(this, PageControl1, name, caption);
        t->SetPageControl(PageControl1);
        return t;
    };
    TS_PagamentoEletronico = sheet("TS_PagamentoEletronico", "Pagamento Eletrônico");
    TS_Cheque = sheet("TS_Cheque", "Cheque");
    TS_TiposCodBar = sheet("TS_TiposCodBar", "Tipos de Códigos de Barra");
    TS_Extrato = sheet("TS_Extrato", "Extrato Bancário");
    TS_Produtos = sheet("TS_Produtos", "Produtos Financeiros");

    // These calls come after the sheets are made, because each of them takes its sheet as the
    // parent of the new controls.
    CriaPaginaPagamentoEletronico(ds);
    CriaPaginaCheque(ds);
    CriaPaginaTiposCodBar();
    CriaPaginaExtrato();
    CriaPaginaProdutos();

    // Leaving the code field looks the bank up and fills in its name and home page; see
    // E_CodigoExit.
    E_Codigo->OnExit = [this](TObject* s) { E_CodigoExit(s); };
    FirstTabField = E_Codigo;
}

void TF_Banco_Detalhe::CriaPaginaPagamentoEletronico(TDataSource* ds) {
    TWinControl* pe = TS_PagamentoEletronico;
    E_Remessa = dbControl<TDBEdit>(this, pe, "E_Remessa", ds, "REMESSA_PAGAMENTO_ELETRONICO");
    E_Retorno = dbControl<TDBEdit>(this, pe, "E_Retorno", ds, "RETORNO_PAGAMENTO_ELETRONICO");
    // Keeps both entries in lower case while the user types. `e` is captured by value, so each
    // edit gets a handler for itself.
    for (TDBEdit* e : {E_Remessa, E_Retorno})
        e->OnChange = [e](TObject*) {
            const std::string t = e->Text();
            const std::string lower = LowerCase(t);
            // Written back only when something differs: "REM" becomes "rem", and if that
            // assignment raises OnChange again, the second pass finds equal texts and stops.
            if (lower != t) e->SetText(lower);
        };
    CB_Leiaute = dbControl<TDBComboBox>(this, pe, "CB_Leiaute", ds, "LEIAUTE_PAGFOR");
    // A drop-down list takes no free text, so the user can pick only one of the items below. The
    // value written by defaults() has to be spelled exactly like one of them.
    CB_Leiaute->Style = csDropDownList;
    CB_Leiaute->Items = {"CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"};
    E_ISPB = dbControl<TDBEdit>(this, pe, "E_ISPB", ds, "CODIGO_ISPB");
    E_ISPB->OnKeyPress = [](TObject*, TKeyChar& k) {
        // Setting the key to 0 discards it. Digits and backspace (8) pass; a letter such as "A" is
        // dropped.
        if (!((k >= U'0' && k <= U'9') || k == 8)) k = 0;
    };
    E_ISPB->OnChange = [this](TObject*) {
        // The limit of 8 characters is set by the first change that leaves text in the edit and
        // stays from then on; an empty edit does not set it.
        if (!E_ISPB->Text().empty()) E_ISPB->MaxLength = 8;
    };
    E_VersaoArquivo =
        dbControl<TDBEdit>(this, pe, "E_VersaoArquivo", ds, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR");
    E_VersaoLote = dbControl<TDBEdit>(this, pe, "E_VersaoLote", ds, "VERSAO_LEIAUTE_LOTE_PAGFOR");
    E_Densidade = dbControl<TDBEdit>(this, pe, "E_Densidade", ds, "DENSIDADE_GRAVACAO_PAGFOR");
    E_NumeroInicial =
        dbControl<TDBEdit>(this, pe, "E_NumeroInicial", ds, "NUMERO_INICIAL_REMESSA_PAGFOR");
}

void TF_Banco_Detalhe::CriaPaginaCheque(TDataSource* ds) {
    TWinControl* ch = TS_Cheque;
    E_QuantidadeLinhas =
        dbControl<TDBEdit>(this, ch, "E_QuantidadeLinhas", ds, "QUANTIDADE_LINHAS");
    E_Largura = dbControl<TDBEdit>(this, ch, "E_Largura", ds, "LARGURA");
    E_DigitoImpressora =
        dbControl<TDBEdit>(this, ch, "E_DigitoImpressora", ds, "DIGITO_IMPRESSORA_CHEQUE");
    E_QuantidadeCheques =
        dbControl<TDBEdit>(this, ch, "E_QuantidadeCheques", ds, "QUANTIDADE_CHEQUES");
    // Fills the rest of the second line of the amount in words, the way a cheque is padded after
    // the text.
    const std::string asteriscos(81, '*');
    // botoes, nomes and captions are parallel arrays: the same index gives the member to fill, its
    // component name and its sample text. That index also goes to AbrePosicao, so a change of
    // order here needs the same change in its switch.
    TButton** botoes[] = {&B_Valor, &B_Extenso1, &B_Extenso2,  &B_Nominal,
                          &B_Data,  &B_Ano,      &B_Vencimento};
    const char* nomes[] = {"B_Valor", "B_Extenso1", "B_Extenso2",  "B_Nominal",
                           "B_Data",  "B_Ano",      "B_Vencimento"};
    const std::string captions[] = {"&R$ 1.234,78",
                                    "(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ",
                                    "&Oito Centavos)" + asteriscos,
                                    "No&me da Empresa",
                                    "C&idade, Dia de Mês ",
                                    "&Ano",
                                    "&Vencimento"};
    // The loop bound must equal the length of the three arrays. `i` is captured by value, so each
    // button keeps its own number after the loop ends.
    for (int i = 0; i < 7; ++i) {
        *botoes[i] = make<TButton>(this, ch, nomes[i], captions[i]);
        (*botoes[i])->OnClick = [this, i](TObject*) { AbrePosicao(i); };
    }
}

void TF_Banco_Detalhe::CriaPaginaTiposCodBar() {
    Q_TipoCodBar->SQL().Add(
        "SELECT /*PRG# 3467*/ ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO"
        " FROM ZORVA_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :CODIGO_BANCO ORDER BY ID_TIPO_CODBAR");
    UpdateTipoCodBar->InsertSQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO,"
        " CODIGO_BARRA_PADRAO) VALUES (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO,"
        " :CODIGO_BARRA_PADRAO)");
    // The row is matched by its old key, since ID_TIPO_CODBAR can be changed by the same
    // statement.
    UpdateTipoCodBar->ModifySQL().Add(
        "UPDATE /*PRG# 3467*/ ZORVA_FIN.TIPO_CODBAR SET ID_TIPO_CODBAR = :ID_TIPO_CODBAR,"
        " CODIGO_BANCO = :CODIGO_BANCO, DESCRICAO = :DESCRICAO,"
        " CODIGO_BARRA_PADRAO = :CODIGO_BARRA_PADRAO WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR");
    UpdateTipoCodBar->DeleteSQL().Add(
        "DELETE /*PRG# 3467*/ FROM ZORVA_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = "
        ":OLD_ID_TIPO_CODBAR");
    DBGridTipos = gradeDaPagina(this, TS_TiposCodBar, "DBGridTipos", *Q_TipoCodBar,
                                *UpdateTipoCodBar, *DS_TipoCodBar);
    DBGridTipos->AddColumn("ID_TIPO_CODBAR", "Código");
    DBGridTipos->AddColumn("DESCRICAO", "Descrição");
    DBGridTipos->OnTitleClick = [this](TColumn* c) { OrdenaColunaGrid(DBGridTipos, c); };
    // The button is created further down. This works because the handler captures `this` and reads
    // B_ModificaTipo only when the double-click happens.
    DBGridTipos->OnDblClick = [this](TObject*) { B_ModificaTipo->Click(); };
    // The bank's default type is written in blue; the legend beside the grid says so.
    DBGridTipos->OnDrawColumnCell = [this](int, TColumn*, bool selecionada) {
        // Selection is tested first, so a selected default type is drawn in white and not in blue.
        // The field is read from the query's current record, which the grid places on the row
        // being painted while it draws.
        if (selecionada)
            DBGridTipos->Canvas.Font.Color = clWhite;
        else if (Q_TipoCodBar->FieldByName("CODIGO_BARRA_PADRAO").AsInteger() == 1)
            DBGridTipos->Canvas.Font.Color = clBlue;
        else
            DBGridTipos->Canvas.Font.Color = clBlack;
    };
    P_CorPadrao = make<TPanel>(this, TS_TiposCodBar, "P_CorPadrao");
    P_CorPadrao->Color = clBlue;
    L_LegendaPadrao =
        make<TLabel>(this, TS_TiposCodBar, "L_LegendaPadrao", "Código de Barra Padrão");
    B_AdicionaTipo = make<TButton>(this, TS_TiposCodBar, "B_AdicionaTipo", "Adiciona");
    B_ModificaTipo = make<TButton>(this, TS_TiposCodBar, "B_ModificaTipo", "Modifica");
    B_ExcluiTipo = make<TButton>(this, TS_TiposCodBar, "B_ExcluiTipo", "Exclui");
    B_CopiaTipo = make<TButton>(this, TS_TiposCodBar, "B_CopiaTipo", "&Copia");
    // One method serves both buttons; true opens a new type and false opens the current one.
    B_AdicionaTipo->OnClick = [this](TObject*) { AdicionaModificaTipo(true); };
    B_ModificaTipo->OnClick = [this](TObject*) { AdicionaModificaTipo(false); };
    B_ExcluiTipo->OnClick = [this](TObject*) { ExcluiTipo(); };
    B_CopiaTipo->OnClick = [this](TObject*) { CopiaTipo(); };

    // Called after the buttons are made, because the menu copies their pointers at once. The "N2"
    // entry is the separator and has no button.
    menuDaGrade(this, DBGridTipos, "PopupMenuTipos",
                {{"Adiciona2", "Adiciona", "Ins", B_AdicionaTipo},
                 {"Modifica2", "Modifica", "Alt+Enter", B_ModificaTipo},
                 {"Exclui2", "Exclui", "Ctrl+Del", B_ExcluiTipo},
                 {"N2", "-", "", nullptr},
                 {"Copia2", "Cópia", "", B_CopiaTipo}});
}

void TF_Banco_Detalhe::CriaPaginaExtrato() {
    // HISTORICO_BANCARIO is joined twice, once for the credit code and once for the debit code.
    // Both are LEFT JOINs, so a row with only one of the codes, or with neither, is still listed.
    Q_Extrato->SQL().Add(
        "SELECT /*PRG# 3467*/ H.ID_HISTOR_CONCILIACAO_EXTRATO, H.CODIGO_BANCO,"
        " H.HISTORICO_CORRESPONDENTE, H.CODIGO_HISTORICO_BANCARIO, C.DESCRICAO DESC_HIST_CRE,"
        " H.CODIGO_HISTORICO_BANCARIO_DEB, D.DESCRICAO DESC_HIST_DEB, H.ATUALIZA_EXTRATO,"
        " H.FORMA_BUSCA_HIST_BANCARIO FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO H"
        " LEFT JOIN ZORVA_FIN.HISTORICO_BANCARIO C"
        " ON C.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO"
        " LEFT JOIN ZORVA_FIN.HISTORICO_BANCARIO D"
        " ON D.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO_DEB"
        " WHERE H.CODIGO_BANCO = :CODIGO_BANCO");
    // The order must match the VALUES list of the insert below, position by position. The two
    // joined descriptions are left out because they belong to another table.
    const std::string colunasExtrato =
        "ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE,"
        " CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO,"
        " FORMA_BUSCA_HIST_BANCARIO";
    UpdateExtrato->InsertSQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO (" + colunasExtrato +
        ") VALUES (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO, :HISTORICO_CORRESPONDENTE,"
        " :CODIGO_HISTORICO_BANCARIO, :CODIGO_HISTORICO_BANCARIO_DEB, :ATUALIZA_EXTRATO,"
        " :FORMA_BUSCA_HIST_BANCARIO)");
    UpdateExtrato->ModifySQL().Add(
        "UPDATE /*PRG# 3467*/ ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO SET"
        " ID_HISTOR_CONCILIACAO_EXTRATO = :ID_HISTOR_CONCILIACAO_EXTRATO,"
        " CODIGO_BANCO = :CODIGO_BANCO, HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE,"
        " CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,"
        " CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB,"
        " ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO,"
        " FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO"
        " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO");
    // The old key finds the row, whatever was changed in the cached record since it was read.
    UpdateExtrato->DeleteSQL().Add(
        "DELETE /*PRG# 3467*/ FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"
        " WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO");
    DBGridExtrato =
        gradeDaPagina(this, TS_Extrato, "DBGridExtrato", *Q_Extrato, *UpdateExtrato, *DS_Extrato);
    DBGridExtrato->AddColumn("HISTORICO_CORRESPONDENTE", "Descrição Extrato");
    DBGridExtrato->AddColumn("CODIGO_HISTORICO_BANCARIO", "Histórico Crédito");
    DBGridExtrato->AddColumn("DESC_HIST_CRE", "Descrição");
    DBGridExtrato->AddColumn("CODIGO_HISTORICO_BANCARIO_DEB", "Histórico Débito");
    DBGridExtrato->AddColumn("DESC_HIST_DEB", "Descrição");
    DBGridExtrato->AddColumn("FORMA_BUSCA_HIST_BANCARIO", "Forma Busca");
    DBGridExtrato->AddColumn("ATUALIZA_EXTRATO", "Atualiza Extrato");
    DBGridExtrato->OnTitleClick = [this](TColumn* c) { OrdenaColunaGrid(DBGridExtrato, c); };
    // Goes through the button, as on the types tab, so a double-click and the button take the same
    // path.
    DBGridExtrato->OnDblClick = [this](TObject*) { B_ModificaExtrato->Click(); };
    B_AdicionaExtrato = make<TButton>(this, TS_Extrato, "B_AdicionaExtrato", "&Adiciona");
    B_ModificaExtrato = make<TButton>(this, TS_Extrato, "B_ModificaExtrato", "&Modifica");
    B_ExcluiExtrato = make<TButton>(this, TS_Extrato, "B_ExcluiExtrato", "&Exclui");
    menuDaGrade(this, DBGridExtrato, "PopupMenuExtrato",
                {{"Adiciona3", "Adiciona", "Ins", B_AdicionaExtrato},
                 {"Modifica3", "Modifica", "Alt+Enter", B_ModificaExtrato},
                 {"Exclui3", "Exclui", "Ctrl+Del", B_ExcluiExtrato}});
    // The letters are the operation codes that ExtratoClick tells apart: 'N' opens a new row, 'A'
    // changes the current one and 'E' deletes it.
    B_AdicionaExtrato->OnClick = [this](TObject*) { ExtratoClick('N'); };
    B_ModificaExtrato->OnClick = [this](TObject*) { ExtratoClick('A'); };
    B_ExcluiExtrato->OnClick = [this](TObject*) { ExtratoClick('E'); };
}

void TF_Banco_Detalhe::CriaPaginaProdutos() {
    // L is the link between bank and product, and P gives the description to show. As an inner
    // join, it lists only links whose product exists.
    Q_Produto->SQL().Add(
        "SELECT /*PRG# 3467*/ L.ID_BANCO_PRODUTO_FINANCEIRO, L.ID_PRODUTO_FINANCEIRO,"
        " L.CODIGO_BANCO, P.DESCRICAO FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO L"
        " JOIN ZORVA_FIN.PRODUTO_FINANCEIRO P ON P.ID_PRODUTO_FINANCEIRO = L.ID_PRODUTO_FINANCEIRO"
        " WHERE L.CODIGO_BANCO = :CODIGO_BANCO ORDER BY L.ID_PRODUTO_FINANCEIRO");
    // Only an insert and a delete are defined, since this tab adds or removes links and does not
    // edit them. DESCRICAO is absent because it comes from the product table.
    UpdateProduto->InsertSQL().Add(
        "INSERT /*PRG# 3467*/ INTO ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO,"
        " ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) VALUES (:ID_BANCO_PRODUTO_FINANCEIRO,"
        " :ID_PRODUTO_FINANCEIRO, :CODIGO_BANCO)");
    UpdateProduto->DeleteSQL().Add(
        "DELETE /*PRG# 3467*/ FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO"
        " WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO");
    DBGridProdutos =
        gradeDaPagina(this, TS_Produtos, "DBGridProdutos", *Q_Produto, *UpdateProduto, *DS_Produto);
    DBGridProdutos->AddColumn("ID_PRODUTO_FINANCEIRO", "Código");
    DBGridProdutos->AddColumn("DESCRICAO", "Descrição");
    B_AdicionaProduto = make<TButton>(this, TS_Produtos, "B_AdicionaProduto", "Adiciona");
    B_ExcluiProduto = make<TButton>(this, TS_Produtos, "B_ExcluiProduto", "Exclui");
    B_AdicionaProduto->OnClick = [this](TObject*) { AdicionaProduto(); };
    B_ExcluiProduto->OnClick = [this](TObject*) { ExcluiProduto(); };
}

TF_Banco_Detalhe::~TF_Banco_Detalhe() {
    // The data sources are members and are destroyed before the base class part of the form, so
    // the three grids are detached first.
    for (TDBGrid* g : {DBGridTipos, DBGridExtrato, DBGridProdutos}) g->SetDataSource(nullptr);
}

void TF_Banco_Detalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    // Both dialogs are created once with this form and reused for each edit. They work on the
    // queries owned here, so what they change is seen by the grids of the tabs.
    F_TipoCodBar = CreateForm<TF_TipoCodBar>(this);
    F_TipoCodBar->MainTable = Q_TipoCodBar.get();
    F_Banco_Detalhe_Extrato_Bancario = CreateForm<TF_Banco_Detalhe_Extrato_Bancario>(this);
    // Hands over the source of the statement histories, so the dialog's controls follow the row
    // that is current in this tab's grid.
    F_Banco_Detalhe_Extrato_Bancario->Liga(DS_Extrato.get());
    F_Banco_Detalhe_Extrato_Bancario->MainTable = Q_Extrato.get();
}

std::int64_t TF_Banco_Detalhe::CodigoBanco() const {
    // Gives 0 while no table is attached, so callers need no null test of their own.
    return MainTable ? MainTable->FieldByName("CODIGO_BANCO").AsLargeInt() : 0;
}

// Lets other code ask which bank the detail form stands on without holding the form. The answer is
// 0 when the form does not exist or has no table.
std::int64_t CodigoBancoAberto() {
    return F_Banco_Detalhe ? F_Banco_Detalhe->CodigoBanco() : 0;
}

TDataSource* FonteTiposCodBar(TComponent* owner) {
    // The cast gives null for a null owner and for an owner of another class, and the function
    // then returns null instead of a source.
    auto* banco = dynamic_cast<TF_Banco_Detalhe*>(owner);
    return banco ? banco->DS_TipoCodBar.get() : nullptr;
}

void TF_Banco_Detalhe::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    // The form is reused from bank to bank, so each tab query is closed, given the current code
    // and opened again; otherwise the tabs would go on showing the rows of the bank seen before.
    for (TQuery* q : {Q_TipoCodBar.get(), Q_Produto.get(), Q_Extrato.get()}) {
        q->Close();
        q->ParamByName("CODIGO_BANCO").SetAsLargeInt(CodigoBanco());
        q->Open();
    }
    // A new bank is always editable, and the short-circuit below then skips the query for approved
    // boletos.
    const bool novo = MainTable && MainTable->State() == dsInsert;
    HabilitaEdicaoBanco(novo || !BancoPossuiBoletoHomologado(CodigoBanco()));
}

void TF_Banco_Detalhe::HabilitaEdicaoBanco(bool editavel) {
    for (TDBEdit* e : {E_Codigo, E_Nome}) {
        // The edits become read-only and change colour, which keeps their text readable and
        // selectable; the check box has no such state here and is disabled instead.
        e->ReadOnly = !editavel;
        e->Color = editavel ? clWindow : clMenu;
    }
    CB_Correspondente->Enabled = editavel;
}

// Fills the fields of a record that Novo has just started, so MainTable must be set and accept
// writes. The columns in the list start at 0, and those needing another value are set one by one
// after it.
void TF_Banco_Detalhe::defaults() {
    TQuery& t = *MainTable;
    for (const char* c : {"BANCO_CORRESPONDENTE",
                          "QUANTIDADE_LINHAS",
                          "LARGURA",
                          "QUANTIDADE_CHEQUES",
                          "IMPRESSAO_OITAVOS",
                          "LINHA_VALOR",
                          "COLUNA_VALOR",
                          "LINHA_EXTENSO1",
                          "COLUNA_EXTENSO1",
                          "LINHA_EXTENSO2",
                          "COLUNA_EXTENSO2",
                          "LINHA_NOMINAL",
                          "COLUNA_NOMINAL",
                          "LINHA_DATA",
                          "COLUNA_DATA",
                          "LINHA_ANO",
                          "COLUNA_ANO",
                          "COLUNA_VALOR_CHEQUE2",
                          "COLUNA_EXTENSO1_CHEQUE2",
                          "COLUNA_EXTENSO2_CHEQUE2",
                          "COLUNA_NOMINAL_CHEQUE2",
                          "COLUNA_DATA_CHEQUE2",
                          "COLUNA_ANO_CHEQUE2",
                          "COLUNA_VALOR_CHEQUE3",
                          "COLUNA_EXTENSO1_CHEQUE3",
                          "COLUNA_EXTENSO2_CHEQUE3",
                          "COLUNA_NOMINAL_CHEQUE3",
                          "COLUNA_DATA_CHEQUE3",
                          "COLUNA_ANO_CHEQUE3"})
        t.FieldByName(c).SetAsInteger(0);
    // Must be one of the items of CB_Leiaute, or the list would have nothing to select.
    t.FieldByName("LEIAUTE_PAGFOR").SetAsString("CNAB 240");
    // The same lowest value that Grava enforces when the field is empty or below 1.
    t.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR").SetAsInteger(1);
    t.FieldByName("TIPO_NUMERACAO_BOLETO").SetAsString("B");
    t.FieldByName("NUMERO_DOCUMENTO_BOLETO").SetAsString("T");
    // Matches the key 4 in the list of TF_Detalhe_Banco_Cheque_Ano, so that dialog opens with "4 -
    // AAAA" chosen.
    t.FieldByName("ANO_QUANTIDADE_CASAS").SetAsInteger(4);
    t.FieldByName("DESCRICAO_VENCIMENTO").SetAsString("BOM PARA ");
}

void TF_Banco_Detalhe::Novo() {
    TF_DetailGrid2::Novo();
    // Runs after the base class has started the new record; before that there would be no record
    // to fill.
    defaults();
}

// Adjusts and checks the pending bank record before the base class saves it. Either the checks
// pass and gravaRegistro runs, or EAbort leaves before anything is written.
void TF_Banco_Detalhe::Grava() {
    // Comes before the fields are read, so values changed by exit handlers are already in the
    // record when the checks below look at it.
    ExecutaOnExit();
    TQuery& t = *MainTable;
    if (t.State() == dsInsert || t.State() == dsEdit) {
        TField& inicial = t.FieldByName("NUMERO_INICIAL_REMESSA_PAGFOR");
        // A null, zero or negative first number becomes 1: 0 is saved as 1, while 25 stays 25.
        if (inicial.IsNull() || inicial.AsLargeInt() < 1) inicial.SetAsInteger(1);
        // A bank that other rows name keeps its number.
        if (t.State() == dsEdit) {
            // Compares the code that was read with the one now in the field. If 10 was changed to
            // 11 and other rows still name 10, the save is refused; an unchanged code ends the
            // condition before BancoEmUso queries the database.
            const Variant antigo = t.FieldByName("CODIGO_BANCO").OldValue();
            if (!VarIsNull(antigo) &&
                antigo.AsInt64() != t.FieldByName("CODIGO_BANCO").AsLargeInt() &&
                BancoEmUso(antigo.AsInt64())) {
                MessageDlg(kMensagemBancoEmUso, mtWarning, {mbOK}, 0);
                throw EAbort();
            }
        }
    }
    // Also reached when the record is in neither insert nor edit state; the base class then
    // decides what there is to save.
    gravaRegistro();
}

// Looks up the typed code in the stored banks and copies that row's name and home page into the
// record. Outside insert and edit the fields cannot be written, so it returns at once.
void TF_Banco_Detalhe::E_CodigoExit(TObject*) {
    TQuery& t = *MainTable;
    if (t.State() != dsInsert && t.State() != dsEdit) return;
    const std::string codigo = t.FieldByName("CODIGO_BANCO").AsString();
    // An empty code is not looked up and counts as not found.
    const Variant nome =
        codigo.empty() ? Null()
                       : BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", Variant(codigo), "");
    const Variant home = codigo.empty() ? Null()
                                        : BuscaCampo("ZORVA_FIN.BANCO", "HOME_PAGE", "CODIGO_BANCO",
                                                     Variant(codigo), "");
    // Null is turned into an empty string, so a code without a stored row clears both fields
    // instead of leaving those of the previous code.
    t.FieldByName("NOME").SetValue(VarIsNull(nome) ? Variant(std::string()) : nome);
    t.FieldByName("HOME_PAGE").SetValue(VarIsNull(home) ? Variant(std::string()) : home);
}

// Saves a pending bank and puts it back into edit state. The tabs call it before they add or
// change rows, since those rows carry the bank's code and need the bank stored first. If Grava
// throws, the caller stops too and no row is added.
void TF_Banco_Detalhe::GravaEContinua() {
    TQuery& t = *MainTable;
    if (t.State() == dsInsert || t.State() == dsEdit) Grava();
    if (t.State() == dsBrowse) t.Edit();
}

void TF_Banco_Detalhe::AdicionaModificaTipo(bool novo) {
    TButton* b = novo ? B_AdicionaTipo : B_ModificaTipo;
    GravaEContinua();
    // Tested after the save, so the button's state at that moment decides, also when the call came
    // from elsewhere than the button.
    if (!b->Enabled || !b->Visible) return;
    // The query needs its bank parameter before it can be opened; when it is already active, its
    // rows and position are kept.
    if (!Q_TipoCodBar->Active()) {
        Q_TipoCodBar->ParamByName("CODIGO_BANCO").SetAsLargeInt(CodigoBanco());
        Q_TipoCodBar->Open();
    }
    // A new type can be started on an empty list, but a change needs a current row, so it does
    // nothing when there is none.
    if (novo)
        F_TipoCodBar->NovoRegistro(*Q_TipoCodBar);
    else if (!Q_TipoCodBar->IsEmpty())
        F_TipoCodBar->AlteraRegistro(*Q_TipoCodBar);
}

// Deletes the current bar-code type together with its layout rows. It checks the button and the
// row, asks about the layout rows, attaches their deletion to the dialog's commit step and then
// deletes the type through that dialog.
void TF_Banco_Detalhe::ExcluiTipo() {
    if (!B_ExcluiTipo->Enabled || !B_ExcluiTipo->Visible) return;
    if (!Q_TipoCodBar->Active() || Q_TipoCodBar->IsEmpty()) {
        Application->MessageBox("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!",
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        throw EAbort();
    }
    // Kept in a local variable because the commit handler and the error text need the key after
    // the row itself may have left the query.
    const std::int64_t tipo = Q_TipoCodBar->FieldByName("ID_TIPO_CODBAR").AsLargeInt();
    TQuery conta;
    conta.SQL().Add("SELECT COUNT(1) FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID");
    conta.ParamByName("ID").SetAsLargeInt(tipo);
    conta.Open();
    // Only a type that has layout rows brings up the extra question; with a count of 0 the
    // deletion goes straight to the dialog.
    const bool temCampos = !conta.IsEmpty() && conta.Fields(0).AsInteger() > 0;
    // Both questions before anything is deleted; a No at either deletes nothing.
    if (temCampos &&
        Application->MessageBox("Existem registros de campos para esse tipo de CodBar.\n"
                                "Deseja excluir eles para poder continuar?",
                                ".:: Confirmação ::.", MB_YESNO | MB_ICONQUESTION) != IDYES)
        throw EAbort();
    // The layout rows go inside the type's own delete transaction (the key is checked at
    // commit), so a No to the record question deletes nothing.
    F_TipoCodBar->MainTable = Q_TipoCodBar.get();
    // `tipo` is captured by value, so the handler does not depend on where the query stands when
    // it runs.
    F_TipoCodBar->OnCommit = [tipo](bool) {
        TQuery apaga;
        apaga.SQL().Add("DELETE FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID");
        apaga.ParamByName("ID").SetAsLargeInt(tipo);
        apaga.ExecSQL();
    };
    // The dialog is reused for later inserts and changes. Clearing OnCommit on each way out,
    // exceptions included, keeps a later save from deleting the layout rows of this type again.
    struct Limpa {
        TF_TipoCodBar* w;
        ~Limpa() { w->OnCommit = nullptr; }
    } limpa{F_TipoCodBar};
    try {
        F_TipoCodBar->ExcluiRegistro(*Q_TipoCodBar);
    } catch (const EDatabaseError& e) {
        // Only a reference error is reworded, with the list of rows that still name the type;
        // other database errors go on as they came.
        if (!recusaPorReferencia(e)) throw;
        throw EDatabaseError("O tipo de código de barras " + std::to_string(tipo) +
                             " não pode ser excluído: há registros que se referem a ele. Nada "
                             "foi excluído." +
                             linhasDeReferencias(kReferenciasTipoCodBar, tipo));
    }
    // Puts the bank back into edit state, as GravaEContinua does, so the user can go on changing
    // its fields.
    if (MainTable->State() == dsBrowse) MainTable->Edit();
}

// Opens the copy dialog with the current bank and type as the origin, then refreshes the list. An
// empty list only brings a warning, without an exception.
void TF_Banco_Detalhe::CopiaTipo() {
    if (!Q_TipoCodBar->Active() || Q_TipoCodBar->IsEmpty()) {
        Application->MessageBox("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!",
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::int64_t tipo = Q_TipoCodBar->FieldByName("ID_TIPO_CODBAR").AsLargeInt();
    F_Copia_Config_Boleto = CreateForm<TF_Copia_Config_Boleto>(this);
    // Frees the dialog and clears its global when the method ends, also if something below throws.
    struct Release {
        ~Release() { FreeAndNil(F_Copia_Config_Boleto); }
    } release;
    // The origin has to be set before ShowModal, which does not return until the user closes the
    // dialog.
    F_Copia_Config_Boleto->BancoOrigem = CodigoBanco();
    F_Copia_Config_Boleto->TipoOrigem = tipo;
    F_Copia_Config_Boleto->L_BancoOrigem->Caption =
        MainTable->FieldByName("CODIGO_BANCO").AsString() + " - " +
        MainTable->FieldByName("NOME").AsString();
    F_Copia_Config_Boleto->L_TipoCodBar->Caption =
        Q_TipoCodBar->FieldByName("ID_TIPO_CODBAR").AsString() + " - " +
        Q_TipoCodBar->FieldByName("DESCRICAO").AsString();
    F_Copia_Config_Boleto->ShowModal();
    // Types created by the copy appear only after the query is read again. Reopening loses the
    // position, so Locate goes back to the type that was copied from.
    Q_TipoCodBar->Close();
    Q_TipoCodBar->Open();
    Q_TipoCodBar->Locate("ID_TIPO_CODBAR", Variant(static_cast<long long>(tipo)));
}

void TF_Banco_Detalhe::ExtratoClick(char operacao) {
    // Saves the bank even if the user then has no row to change or delete, because the test for an
    // empty list comes later.
    GravaEContinua();
    TF_Banco_Detalhe_Extrato_Bancario& w = *F_Banco_Detalhe_Extrato_Bancario;
    // Tested before the empty list, since a first row must be possible. Whatever is neither 'N'
    // nor 'A' ends in the last branch and deletes, so a new operation code needs a branch of its
    // own.
    if (operacao == 'N')
        w.NovoRegistro(*Q_Extrato);
    else if (Q_Extrato->IsEmpty())
        return;
    else if (operacao == 'A')
        w.AlteraRegistro(*Q_Extrato);
    else
        w.ExcluiRegistro(*Q_Extrato);
}

void TF_Banco_Detalhe::AdicionaProduto() {
    GravaEContinua();
    // Offers only products not yet linked to this bank, so the same product cannot be picked
    // twice. The code is written into the text as a plain whole number: bank 33 gives
    // "L.CODIGO_BANCO = 33".
    const std::string sql =
        "SELECT P.ID_PRODUTO_FINANCEIRO \"Código\", P.DESCRICAO \"Descrição\""
        " FROM ZORVA_FIN.PRODUTO_FINANCEIRO P WHERE NOT EXISTS (SELECT 1"
        " FROM ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO L WHERE L.ID_PRODUTO_FINANCEIRO ="
        " P.ID_PRODUTO_FINANCEIRO AND L.CODIGO_BANCO = " +
        FormatFloat("0", CodigoBanco()) + ")";
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, "");
    // Null means that nothing was chosen. No link is added, but the bank saved at the start stays
    // saved.
    if (VarIsNull(escolhido)) return;
    // The link gets its key from a sequence, its bank from this form and its product from the
    // choice.
    Q_Produto->Append();
    Q_Produto->FieldByName("ID_BANCO_PRODUTO_FINANCEIRO")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_BANCO_PRODUTO_FINANCEIRO"));
    Q_Produto->FieldByName("CODIGO_BANCO").SetAsLargeInt(CodigoBanco());
    Q_Produto->FieldByName("ID_PRODUTO_FINANCEIRO").SetValue(escolhido);
    // Filled only for the grid: a row read from the database gets its description from the join,
    // but this one has not been read back. The insert statement does not use it.
    Q_Produto->FieldByName("DESCRICAO")
        .SetValue(BuscaCampo("ZORVA_FIN.PRODUTO_FINANCEIRO", "DESCRICAO", "ID_PRODUTO_FINANCEIRO",
                             escolhido, ""));
    // The order matters: Post puts the row into the cache, ApplyUpdates runs the insert from
    // there, and CommitUpdates clears the cache so the row is not sent a second time.
    Q_Produto->Post();
    Q_Produto->ApplyUpdates();
    Q_Produto->CommitUpdates();
}

void TF_Banco_Detalhe::ExcluiProduto() {
    TQuery& t = *MainTable;
    // The bank enters edit state before the question is asked, so it stays there even if the user
    // answers No.
    if (t.State() == dsBrowse) t.Edit();
    if (Q_Produto->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o registro ?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    // Delete only marks the row in the cache; ApplyUpdates runs the DELETE with the old key, and
    // CommitUpdates then forgets the change.
    Q_Produto->Delete();
    Q_Produto->ApplyUpdates();
    Q_Produto->CommitUpdates();
}

void TF_Banco_Detalhe::AbrePosicao(int item) {
    // The numbers are the positions in the arrays of CriaPaginaCheque, from 0 for B_Valor to 6 for
    // B_Vencimento, which is handled by the default branch.
    switch (item) {
        case 0:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Valores>(this);
            break;
        case 1:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Extenso>(this);
            break;
        case 2:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Extenso2>(this);
            break;
        case 3:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Nominal>(this);
            break;
        case 4:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Data>(this);
            break;
        case 5:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Ano>(this);
            break;
        default:
            mostraPosicao<TF_Detalhe_Banco_Cheque_Vencimento>(this);
            break;
    }
}

// ------------------------------------------------------------------------------------------------

TF_Detalhe_Banco_Cheque_Posicao::TF_Detalhe_Banco_Cheque_Posicao(
    TComponent* AOwner, const std::string& nome, const std::string& caption,
    const std::string& campoLinha, const std::string& campoColuna, bool focaLinha)
    : TF_Single_Form(AOwner), focaLinha_(focaLinha) {
    // Common base of the cheque position dialogs: a line edit and a column edit bound to two
    // fields of the bank. Since the source is the bank's own, the values go into the record being
    // edited and are stored when the bank is saved.
    SetName(nome);
    Caption = caption;
    TDataSource* ds = F_Banco ? F_Banco->DS_Banco.get() : nullptr;
    E_Linha = dbControl<TDBEdit>(this, this, "E_Linha", ds, campoLinha);
    E_Coluna = dbControl<TDBEdit>(this, this, "E_Coluna", ds, campoColuna);
}

TF_Detalhe_Banco_Cheque_Posicao::~TF_Detalhe_Banco_Cheque_Posicao() {
    // DS_Banco belongs to the grid form and lives on after this dialog, so the controls are
    // detached from it here. Going through the components also covers those added by derived
    // classes, such as E_Descricao.
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* e = dynamic_cast<TDBEdit*>(Components(i))) e->SetDataSource(nullptr);
        if (auto* c = dynamic_cast<TDBLookupComboBox*>(Components(i))) c->SetDataSource(nullptr);
    }
}

void TF_Detalhe_Banco_Cheque_Posicao::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    // Focus goes to the line edit only when the derived class asked for it and the control can
    // take it, because SetFocus fails on a control that cannot.
    if (focaLinha_ && E_Linha->CanFocus()) E_Linha->SetFocus();
}

void TF_Detalhe_Banco_Cheque_Posicao::B_SairClick(TObject* Sender) {
    // The edit being typed in hands its value to the field before the window closes.
    SetActiveControl(nullptr);
    TF_Single_Form::B_SairClick(Sender);
}

// Defines the constructor and destructor of a dialog that differs only in name, caption and its
// two columns. The last argument of the base constructor is left to its default; dialogs with more
// controls are written out by hand below.
#define ZV_POSITION_DIALOG_BODY(Class, nome, caption, linha, coluna)               \
    Class::Class(TComponent* AOwner)                                               \
        : TF_Detalhe_Banco_Cheque_Posicao(AOwner, nome, caption, linha, coluna) {} \
    Class::~Class() = default;
// The column names here must also be in colunasGravadas, or the positions typed in the dialog
// would not be stored.
ZV_POSITION_DIALOG_BODY(TF_Detalhe_Banco_Cheque_Valores, "F_Detalhe_Banco_Cheque_Valores",
                        "Detalhes do Valor...", "LINHA_VALOR", "COLUNA_VALOR")
ZV_POSITION_DIALOG_BODY(TF_Detalhe_Banco_Cheque_Extenso, "F_Detalhe_Banco_Cheque_Extenso",
                        "Detalhes do Extenso 1...", "LINHA_EXTENSO1", "COLUNA_EXTENSO1")
ZV_POSITION_DIALOG_BODY(TF_Detalhe_Banco_Cheque_Extenso2, "F_Detalhe_Banco_Cheque_Extenso2",
                        "Detalhes do Extenso 2...", "LINHA_EXTENSO2", "COLUNA_EXTENSO2")
ZV_POSITION_DIALOG_BODY(TF_Detalhe_Banco_Cheque_Nominal, "F_Detalhe_Banco_Cheque_Nominal",
                        "Detalhes do Nominal...", "LINHA_NOMINAL", "COLUNA_NOMINAL")
ZV_POSITION_DIALOG_BODY(TF_Detalhe_Banco_Cheque_Data, "F_Detalhe_Banco_Cheque_Data",
                        "Detalhes da Cidade e Data...", "LINHA_DATA", "COLUNA_DATA")
#undef ZV_POSITION_DIALOG_BODY

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(TComponent* AOwner)
    : TF_Detalhe_Banco_Cheque_Posicao(AOwner, "F_Detalhe_Banco_Cheque_Ano", "Detalhes do Ano...",
                                      "LINHA_ANO", "COLUNA_ANO"),
      Q_Casas(std::make_unique<TQuery>()),
      DS_Casas(std::make_unique<TDataSource>()) {
    // A fixed list of two rows, taken from DUAL so that the lookup combo has a dataset to read: 4
    // or 2 digits for the year.
    Q_Casas->SQL().Add(
        "SELECT 4 CODIGO, '4 - AAAA' DESCRICAO FROM DUAL UNION ALL"
        " SELECT 2 CODIGO, '2 - AA' DESCRICAO FROM DUAL");
    DS_Casas->SetDataSet(Q_Casas.get());
    CB_Casas = make<TDBLookupComboBox>(this, this, "CB_Casas");
    // The combo has two sources: the bank record it writes to and the list it offers. Choosing "2
    // - AA" puts the key 2, not the text, into ANO_QUANTIDADE_CASAS.
    CB_Casas->SetDataSource(F_Banco ? F_Banco->DS_Banco.get() : nullptr);
    CB_Casas->SetDataField("ANO_QUANTIDADE_CASAS");
    CB_Casas->ListSource = DS_Casas.get();
    CB_Casas->KeyField = "CODIGO";
    CB_Casas->ListField = "DESCRICAO";
    CB_Casas->TabStop = true;
}

TF_Detalhe_Banco_Cheque_Ano::~TF_Detalhe_Banco_Cheque_Ano() {
    // DS_Casas is a member of this class and is gone before the base destructor loops over the
    // controls, so the combo must release its list here.
    CB_Casas->SetDataSource(nullptr);
    CB_Casas->ListSource = nullptr;
}

void TF_Detalhe_Banco_Cheque_Ano::FormShow(TObject* Sender) {
    Q_Casas->Close();
    // Opened before the base class shows the form, so the combo can already find the text for the
    // stored number of digits.
    Q_Casas->Open();
    TF_Detalhe_Banco_Cheque_Posicao::FormShow(Sender);
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(TComponent* AOwner)
    : TF_Detalhe_Banco_Cheque_Posicao(AOwner, "F_Detalhe_Banco_Cheque_Vencimento",
                                      "Detalhes Vencimento", "LINHA_VENCIMENTO",
                                      "COLUNA_VENCIMENTO", false) {
    // The third field of this dialog, the text that goes with the due date; defaults() starts it
    // as "BOM PARA ". The false passed above keeps the base class from moving the focus to the
    // line edit.
    E_Descricao =
        dbControl<TDBEdit>(this, this, "E_Descricao", F_Banco ? F_Banco->DS_Banco.get() : nullptr,
                           "DESCRICAO_VENCIMENTO");
}

// Nothing to release here: E_Descricao is detached by the component loop in the base destructor.
TF_Detalhe_Banco_Cheque_Vencimento::~TF_Detalhe_Banco_Cheque_Vencimento() = default;

}  // namespace zv
