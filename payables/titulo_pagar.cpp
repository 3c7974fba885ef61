/*
 * Runs the accounts-payable title list: a search panel over a grid, with new, change and delete
 * handed to a detail form that works on the same query. A search binds parameters and opens
 * Q_TituloPagar; its BeforeOpen handler then switches the optional SQL blocks on or off and
 * applies the search value, so reopening by another route gets the same filtering. The detail form
 * borrows the query, data source and callbacks through Lista, so it must be created after them and
 * freed before them. Audit text is built before an edit or delete, held in logPendente_ by the
 * commit callback, and written afterwards.
 */
#include "payables/titulo_pagar.h"

#include <cctype>
#include <cstdint>

#include "core/exports.h"
#include "core/library.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_data_pagamento.h"
#include "payables/titulo_pagar_detalhe.h"
#include "payables/titulo_pagar_sql.h"
#include "platform/db/field.h"
#include "platform/db/param.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace zv {

TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

using form_parts::make;
namespace sqlt = titulo_pagar_sql;

// Code 0 is the entry for all companies, which parametrosStatus passes on as "no company filter".
// The code is padded to three places so that sorting by text follows the number: company 7 reads
// "(  7) ..." and comes before "( 12) ...".
const char* const kSqlEmpresa =
    "SELECT /*PRG #4043*/ 0 CODIGO_EMPRESA, '<Todas>' RAZAO_SOCIAL FROM DUAL\n"
    "UNION ALL\n"
    "SELECT CODIGO_EMPRESA, '(' || LPAD(TO_CHAR(CODIGO_EMPRESA), 3) || ') ' || RAZAO_SOCIAL\n"
    "  FROM ZORVA_FIS.EMPRESA WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    " ORDER BY 2";

// The rows that refer to a title, which the server does not let it be deleted from under (its
// occurrences, attachments, apportionment and approvals go with it). The user reads what they
// are, never the tables' names.
struct Dependente {
    // Spliced into the COUNT statement as it stands, since a table name cannot be bound as a
    // parameter. A table added here needs a SEQUENCIAL_TITULO_PAGAR column, or the count itself
    // raises an error.
    const char* tabela;
    const char* nome;
};
constexpr Dependente kDependentes[] = {
    {"ZORVA_FIN.PAGAMENTO_TITULO", "Pagamentos"},
    {"ZORVA_FIN.PAGAMENTO_FATURA", "Pagamentos por fatura"},
    {"ZORVA_MAT.VENCIMENTOS_NOTA", "Parcelas de nota de entrada"},
    {"ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO", "Itens de lote de pagamento eletrônico"},
    {"ZORVA_FIN.TITULO_PAGAR_MODALIDADE", "Modalidades de pagamento"},
    {"ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO", "Adiantamentos"},
    {"ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO", "Estornos de pagamento"},
    {"ZORVA_FIN.TRANSACAO_TITULO_PAGAR", "Transações financeiras"},
    {"ZORVA_FIN.LOG_REMESSA_PAGFOR", "Registros do log de remessa"},
    {"ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR", "Cancelamentos de pagamento eletrônico"},
};

// Recognises a delete refused because of child rows by the message text, for two engines: SQLite's
// "FOREIGN KEY constraint failed" and Oracle's ORA-02292. Any other database error gives false,
// and B_ExcluiClick lets it through unchanged.
bool recusaPorReferencia(const std::exception& e) {
    const std::string m = e.what();
    return m.find("FOREIGN KEY constraint failed") != std::string::npos ||
           m.find("ORA-02292") != std::string::npos;
}

// The server's refusal says only that something refers to the title: the user is told what.
std::string referenciasAoTitulo(std::int64_t chave, const std::string& numero) {
    std::string linhas;
    // One count per table, and only tables with rows add a line. With two payments and one advance
    // the message ends in "Pagamentos: 2" and "Adiantamentos: 1", each on its own line.
    for (const Dependente& d : kDependentes) {
        TQuery q;
        q.SQL().Add(std::string("SELECT /*PRG #4043*/ COUNT(*) QUANTIDADE FROM ") + d.tabela +
                    " WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE");
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.Open();
        const std::int64_t n = q.Fields(0).AsLargeInt();
        q.Close();
        if (n > 0) linhas += "\r\n" + std::string(d.nome) + ": " + std::to_string(n);
    }
    return "O título " + numero +
           " não pode ser excluído: há registros que se referem a ele. Nada foi excluído." + linhas;
}

// The texts are looked up by operadorPesquisaIndice, and the first three are also compared
// literally in aplicaPesquisa to place the % signs. Renaming one here without the other places
// changes the search without an error.
const std::vector<std::string> kOperadoresTodos = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                   "<=",       ">",        ">=",         "<>"};
// Leaves out the three wildcard operators, which would put % around a value that is to be compared
// as a whole. ComboBox1Change picks between the two lists.
const std::vector<std::string> kOperadoresComparacao = {"=", "<", "<=", ">", ">=", "<>"};

// The three status flags travel as these letters, and Q_TituloPagarBeforeOpen joins them into a
// key such as "SNN".
std::string sn(bool b) {
    return b ? "S" : "N";
}

// The operator written between the column and its parameter on a search-block line: the text
// right before " :PARAMETER", one of the fixed operators.
bool trocaOperador(std::string& linha, const std::string& parametro, const std::string& novo) {
    std::string alvo = ":" + parametro;
    std::size_t p = linha.find(alvo);
    while (p != std::string::npos) {
        std::size_t fim = alvo.size() + p;
        // The match must end at a name boundary: a search for ":CHAVE" has to pass over
        // ":CHAVE_PESQUISA", where the next character is an underscore.
        bool inteiro = fim >= linha.size() ||
                       !(std::isalnum(static_cast<unsigned char>(linha[fim])) || linha[fim] == '_');
        // A second colon in front disqualifies the match, and so does a match at the very start of
        // the line, where no operator could stand before it.
        if (inteiro && p > 0 && linha[p - 1] != ':') break;
        p = linha.find(alvo, p + 1);
    }
    if (p == std::string::npos) return false;
    // From here e marks the end of the old operator, with the blanks before the parameter skipped,
    // and b walks back to its start.
    std::size_t e = p;
    while (e > 0 && linha[e - 1] == ' ') --e;
    std::size_t b = e;
    // LIKE is tested first because it is the only operator made of letters. The others are runs of
    // =, < and >, so the loop takes two-character ones such as <= and <> whole.
    if (b >= 4 && UpperCase(linha.substr(b - 4, 4)) == "LIKE") {
        b -= 4;
    } else {
        while (b > 0 && (linha[b - 1] == '=' || linha[b - 1] == '<' || linha[b - 1] == '>')) --b;
    }
    // Nothing was stepped over, so no known operator stands before the parameter and the line
    // stays as it is.
    if (b == e) return false;
    linha = linha.substr(0, b) + novo + linha.substr(e);
    return true;
}

// A number of the search panel: the title's key is a whole number, an amount an exact value in
// the decimal settings; false for any other text. `p`, when given, takes the value.
bool numeroPesquisa(const std::string& parametro, const std::string& texto, TParam* p) {
    if (parametro == "CHAVE_PESQUISA") {
        std::int64_t chave = 0;
        // A key is parsed as an integer and not as an amount, so "12,5" is refused here whatever
        // the decimal settings.
        if (!TryStrToInt64(texto, chave)) return false;
        if (p) p->SetAsLargeInt(chave);
        return true;
    }
    Currency valor;
    if (!TryStrToCurr(texto, valor)) return false;
    if (p) p->SetAsCurrency(valor);
    return true;
}

}  // namespace

// Exact, case-sensitive match against the operator table; -1 when the text is not there, which
// AplicaOperadorPesquisa turns into the first entry.
int operadorPesquisaIndice(const std::string& texto) {
    const auto& ops = sqlt::operadoresPesquisa();
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (texto == ops[i].item) return static_cast<int>(i);
    return -1;
}

TF_Titulo_Pagar::TF_Titulo_Pagar(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    SetName("F_Titulo_Pagar");
    Caption = "Título a Pagar";
    B_Print->Enabled = true;

    Q_TituloPagar = std::make_unique<TQuery>("Data_Base");
    Q_TituloPagar->Name = "Q_TituloPagar";
    Q_TituloPagar->SQL().SetText(sqlt::consultaTitulos());
    UpdateSQL1 = std::make_unique<TUpdateSQL>();
    UpdateSQL1->Name = "UpdateSQL1";
    UpdateSQL1->InsertSQL().SetText(sqlt::insercao());
    UpdateSQL1->ModifySQL().SetText(sqlt::alteracao());
    UpdateSQL1->DeleteSQL().SetText(sqlt::exclusao());
    // Changes to a row stay in memory until they are applied, and are then sent through the
    // insert, modify and delete statements of UpdateSQL1. The list query itself is not written to
    // directly.
    Q_TituloPagar->SetCachedUpdates(true);
    Q_TituloPagar->SetUpdateObject(UpdateSQL1.get());
    // A list of many titles opens on their keys; a title's row is read when it is shown.
    Q_TituloPagar->SetKeyField("SEQUENCIAL_TITULO_PAGAR");
    DS_TituloPagar = std::make_unique<TDataSource>(Q_TituloPagar.get());
    DS_TituloPagar->Name = "DS_TituloPagar";

    Q_Empresa = std::make_unique<TQuery>("Data_Base");
    Q_Empresa->SQL().SetText(kSqlEmpresa);
    DSEmpresa = std::make_unique<TDataSource>(Q_Empresa.get());
    Q_BloqueiaAlteracaoTitulo = std::make_unique<TQuery>("Data_Base");
    Q_BloqueiaAlteracaoTitulo->SQL().SetText(
        "SELECT /*PRG #4043*/ ALTERA_TITULO_PAGAR FROM ZORVA_FIN.PARAMETROS\n"
        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Ocorrencias = std::make_unique<TQuery>("Data_Base");
    Q_Ocorrencias->SQL().SetText(
        "SELECT /*PRG #4043*/ SUM(TO_NUMBER(H.COMPLEMENTO)) VALOR\n"
        "  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H, ZORVA_FIN.OCORRENCIA_PAGAR O\n"
        " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
        "   AND H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
        "   AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A'\n"
        "   AND O.TIPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1");
    Q_ValidaEmpresa = std::make_unique<TQuery>("Data_Base");
    Q_ValidaEmpresa->SQL().SetText(
        "SELECT /*PRG #4043*/ CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS\n"
        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Total = std::make_unique<TQuery>("Data_Base");

    Panel_Pesquisa = make<TPanel>(this, this, "Panel_Pesquisa");
    Panel_Pesquisa->Align = alTop;
    Combo_Empresa = make<TDBLookupComboBox>(this, Panel_Pesquisa, "Combo_Empresa");
    Combo_Empresa->TabStop = true;
    Combo_Empresa->ListSource = DSEmpresa.get();
    Combo_Empresa->KeyField = "CODIGO_EMPRESA";
    Combo_Empresa->ListField = "RAZAO_SOCIAL";
    CheckBox1 = make<TCheckBox>(this, Panel_Pesquisa, "CheckBox1", "Abertos");
    // With only this box checked the first search runs on the key "SNN".
    CheckBox1->SetChecked(true);
    CheckBox2 = make<TCheckBox>(this, Panel_Pesquisa, "CheckBox2", "Liquidados");
    CheckBox3 = make<TCheckBox>(this, Panel_Pesquisa, "CheckBox3", "Vencidos");
    CheckBox4 = make<TCheckBox>(this, Panel_Pesquisa, "CheckBox4", "PagFor");
    for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) c->TabStop = true;
    ComboBox1 = make<TComboBox>(this, Panel_Pesquisa, "ComboBox1");
    // Filled in the order of camposPesquisa, because ItemIndex is used directly as an index into
    // that table. Sorting or inserting items here alone would search the wrong field.
    for (const auto& c : sqlt::camposPesquisa()) ComboBox1->Items.push_back(c.item);
    ComboBox1->Style = csDropDownList;
    ComboBox1->TabStop = true;
    ComboBox2 = make<TComboBox>(this, Panel_Pesquisa, "ComboBox2");
    ComboBox2->Items = kOperadoresTodos;
    ComboBox2->Style = csDropDownList;
    ComboBox2->TabStop = true;
    Word_Search = make<TEdit>(this, Panel_Pesquisa, "Word_Search");
    Word_Search->TabStop = true;
    RadioMaiuscula = make<TRadioButton>(this, Panel_Pesquisa, "RadioMaiuscula", "&Maiúsculas");
    RadioMaiuscula->SetChecked(true);
    RadioMinuscula = make<TRadioButton>(this, Panel_Pesquisa, "RadioMinuscula", "Mi&núsculas");
    RadioIdentico = make<TRadioButton>(this, Panel_Pesquisa, "RadioIdentico", "&Idêntico");
    B_Pesquisa = make<TSpeedButton>(this, Panel_Pesquisa, "B_Pesquisa", "&Pesquisa");
    B_Recibo = make<TSpeedButton>(this, ToolBar1, "B_Recibo", "&Recibo");
    B_Recibo->Hint = "Imprime o recibo de pagamento";
    b_solicitacao = make<TSpeedButton>(this, ToolBar1, "b_solicitacao", "Solicitação de C&heque");
    b_solicitacao->Visible = false;
    b_solicitacao->Width = 2;

    DBGrid1 = make<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->Align = alClient;
    DBGrid1->ReadOnly = true;
    DBGrid1->Options.insert(dgMultiSelect);
    DBGrid1->Options.insert(dgRowSelect);
    DBGrid1->PopupMenu = PopupMenu1;
    DBGrid1->SetDataSource(DS_TituloPagar.get());
    Grid = DBGrid1;
    // The order matters: the drawing and mouse handlers address the PagFor column (RETORNO) by its
    // position, 10 counting from zero. A column added or moved ahead of it means changing that
    // number in both.
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"},
        {"SEQUENCIAL_TITULO_PAGAR", "Chave"},
        {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Número"},
        {"CODIGO_FORNECEDOR", "Fornecedor"},
        {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido"},
        {"DATA_VENCIMENTO", "Vencimento"},
        {"CIFRA", "Moeda"},
        {"VALOR", "Valor"},
        {"SITUACAO", "Situação"},
        {"RETORNO", "PagFor"},
        {"VALOR_ATUALIZADO", "Valor Atualizado"},
        {"VALOR_PAGO", "Valor Pago"},
        {"NUMERO_TITULO_BANCO", "Nº Título Banco"},
        {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original"},
        {"DATA_BAIXA", "Liquidação"},
        {"CODIGO_TIPO_BAIXA", "Tipo Baixa"},
        {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento"},
        {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento"},
        {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento"},
        {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento"},
        {"DOCUMENTO_PAGAMENTO", "Documento Pagamento"},
        {"NUMERO_ORDEM_VENDA", "No. Ordem Venda"},
        {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico"},
        {"NUMERO_REFERENCIA_CLIENTE", "No. Frigorífico Cliente"},
    };
    for (auto [campo, titulo] : colunas) DBGrid1->AddColumn(campo, titulo);
    Image1 = make<TImage>(this, this, "Image1");
    Image1->Visible = false;
    Image2 = make<TImage>(this, this, "Image2");
    Image2->Visible = false;
    PrintDialog1 = make<TPrintDialog>(this, nullptr, "PrintDialog1");

    Combo_Empresa->OnCloseUp = [this](TObject* s) { Combo_EmpresaCloseUp(s); };
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Recibo->OnClick = [this](TObject* s) { B_ReciboClick(s); };
    b_solicitacao->OnClick = [this](TObject* s) { b_solicitacaoClick(s); };
    DBGrid1->OnDblClick = [this](TObject* s) { B_AlteraClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { OnCliqueTitulo(c); };
    DBGrid1->OnDrawColumnCell = [this](int col, TColumn* c, bool sel) {
        DBGrid1DrawColumnCell(col, c, sel);
    };
    DBGrid1->OnMouseUp = [this](TObject* s) { DBGrid1MouseUp(s); };
    OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };

    TQuery& q = *Q_TituloPagar;
    // Every open of the list passes through this handler, including those started by the base form
    // or the detail form, so the filtering belongs there and not in the search button.
    q.BeforeOpen = [this](TDataSet& d) { Q_TituloPagarBeforeOpen(d); };
    q.AfterOpen = [this](TDataSet& d) { Q_TituloPagarAfterOpen(d); };
    q.AfterInsert = [this](TDataSet& d) { Q_TituloPagarAfterInsert(d); };
    q.BeforePost = [this](TDataSet& d) { Q_TituloPagarBeforePost(d); };
    q.AfterPost = [this](TDataSet& d) { Q_TituloPagarAfterPost(d); };
    q.AfterEdit = [this](TDataSet& d) { Q_TituloPagarAfterEdit(d); };
    q.BeforeDelete = [this](TDataSet& d) { Q_TituloPagarBeforeDelete(d); };
    q.AfterScroll = [this](TDataSet& d) { Q_TituloPagarAfterScroll(d); };
    // The totals query has amount columns of the same names, so it borrows the list's formatting;
    // the handler skips columns that a dataset lacks.
    Q_Total->AfterOpen = [this](TDataSet& d) { Q_TituloPagarAfterOpen(d); };
}

// The data sources are members and are destroyed before the base class part of the form, so the
// controls are detached from them first and never hold a dangling pointer.
TF_Titulo_Pagar::~TF_Titulo_Pagar() {
    DBGrid1->SetDataSource(nullptr);
    Combo_Empresa->ListSource = nullptr;
}

void TF_Titulo_Pagar::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    // The detail forms live in global variables, so any left from an earlier creation are freed
    // before new ones take their place.
    FreeAndNil(F_Titulo_Pagar_Detalhe);
    FreeAndNil(F_Titulo_Pagar_DataPagamento);
    F_Titulo_Pagar_Detalhe = CreateForm<TF_Titulo_Pagar_Detalhe>(this);
    F_Titulo_Pagar_DataPagamento = CreateForm<TF_Titulo_Pagar_DataPagamento>(this);
    MainTable = Q_TituloPagar.get();
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar.get();
    F_Titulo_Pagar_Detalhe->LigaDados(DS_TituloPagar.get());
    // These are borrowed pointers and callbacks that capture this form. They stay valid because
    // FormDestroy frees the detail form while the queries still exist.
    F_Titulo_Pagar_Detalhe->Lista = {Q_TituloPagar.get(),
                                     DS_TituloPagar.get(),
                                     Q_BloqueiaAlteracaoTitulo.get(),
                                     [this] { return Showing(); },
                                     [this](TDataSet& d) { return habilitarDataEmissao(d); },
                                     [this](const std::string& texto) { Log_Zorva = texto; }};
    v_origem = "O";
    vCapitalGiro = false;
    // Keeps the statement before any open has switched blocks or rewritten an operator.
    // B_PesquisaClick starts again from this copy, so it has to be taken before the first search.
    sql_titulo_pagar = Q_TituloPagar->SQL().Text();
    Q_BloqueiaAlteracaoTitulo->Close();
    // Starts on the current company; B_AlteraClick reopens the query for the company of the title
    // when it needs the answer for a protected one.
    Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->Open();
}

// Puts the panel into its starting state and then runs the first search. The company, field and
// operator must be set before the click, since the search reads them from the controls.
void TF_Titulo_Pagar::FormShow(TObject* Sender) {
    Q_Empresa->Close();
    Q_Empresa->Open();
    Combo_Empresa->SetKeyValue(Variant(0));
    Q_Empresa->Locate("CODIGO_EMPRESA", Variant(0));
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    B_Pesquisa->Click();
    B_Recibo->Visible = VarToStr(ValorConfiguracao("Recibo_Titulo_Pagar")) == "1";
    titulo = false;
    utiliza_devolucao = 0;
    v_CadastroContrato = false;
    v_origem = "T";
    // The base step records the statement, reads the rights and opens the (already open) list.
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormDestroy(TObject* Sender) {
    // The base step runs while the detail forms still exist; they are freed only after it.
    TF_EntryGrid2::FormDestroy(Sender);
    FreeAndNil(F_Titulo_Pagar_Detalhe);
    FreeAndNil(F_Titulo_Pagar_DataPagamento);
}

void TF_Titulo_Pagar::FormKeyPress(TObject* Sender, TKeyChar& Key) {
    // Enter in the grid moves to the next column and wraps at the end: with 25 columns, index 24
    // goes back to 0. The test on n avoids a division by zero when there are no fields.
    if (Key == 13 && ActiveControl() == DBGrid1) {
        Key = 0;
        int n = DBGrid1->FieldCount();
        if (n > 0) DBGrid1->SetSelectedIndex((DBGrid1->SelectedIndex() + 1) % n);
        return;
    }
    TF_EntryGrid2::FormKeyPress(Sender, Key);
}

void TF_Titulo_Pagar::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == VK_F9) {
        // Zeroing the key marks it as handled, so F9 does nothing beyond the search.
        Key = 0;
        B_Pesquisa->Click();
    }
}

// Fills the parameters that come from the panel, for both the search button and the company combo.
// The query only sees these values, so a changed check box has no effect until one of those
// reopens it.
void TF_Titulo_Pagar::parametrosStatus(TQuery& q) {
    Variant empresa = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                          ? Q_Empresa->FieldByName("CODIGO_EMPRESA").Value()
                          : Variant(0);
    // The combo's own key wins over the current row of Q_Empresa, which is only the fallback when
    // nothing has been chosen. With neither, the company is 0.
    if (Combo_Empresa->KeyValue().type() != varEmpty && !VarIsNull(Combo_Empresa->KeyValue()))
        empresa = Combo_Empresa->KeyValue();
    q.ParamByName("EMPRESA").SetAsLargeInt(VarIsClear(empresa) ? 0 : empresa.AsInt64());
    q.ParamByName("USUARIO").SetAsString(UsuarioAtual());
    // Zero means no single title is asked for, which lets the three status flags decide in
    // Q_TituloPagarBeforeOpen.
    q.ParamByName("CHAVE").SetAsInteger(0);
    q.ParamByName("ABERTO").SetAsString(sn(CheckBox1->Checked()));
    q.ParamByName("LIQUIDADO").SetAsString(sn(CheckBox2->Checked()));
    q.ParamByName("VENCIDO").SetAsString(sn(CheckBox3->Checked()));
}

// A value the search field cannot take is told before anything closes, so the rows stay.
bool TF_Titulo_Pagar::pesquisaValida() {
    std::string texto = Trim(Word_Search->Text());
    int i = ComboBox1->ItemIndex();
    const auto& campos = sqlt::camposPesquisa();
    // With no text or no field chosen there is nothing to check: aplicaPesquisa leaves in the same
    // cases and adds no criterion.
    if (texto.empty() || i < 0 || i >= static_cast<int>(campos.size())) return true;
    const auto& c = campos[static_cast<std::size_t>(i)];
    bool ok = true;
    if (c.tipo == 'N') {
        ok = numeroPesquisa(c.parametro, texto, nullptr);
    } else if (c.tipo == 'D') {
        TDateTime d;
        // The shape is tested before the conversion, so "1/2/2024" is refused for its length while
        // "01/02/2024" goes on to be checked as a real date.
        ok = texto.size() == 10 && texto[2] == '/' && texto[5] == '/' && TryStrToDate(texto, d);
    }
    if (ok) return true;
    MessageDlg(std::string("Valor inválido para a pesquisa por ") + c.item + ": \"" + texto +
                   "\" (informe " + (c.tipo == 'N' ? "um número" : "uma data dd/mm/aaaa") + ").",
               mtWarning, {mbOK});
    return false;
}

void TF_Titulo_Pagar::B_PesquisaClick(TObject*) {
    if (!pesquisaValida()) return;
    THourGlass cursor;
    TQuery& q = *Q_TituloPagar;
    q.Close();
    // Restoring the original text undoes the operator rewrites of earlier searches. The parameters
    // are bound after it, so that they belong to the text that is opened.
    q.SQL().SetText(sql_titulo_pagar);
    parametrosStatus(q);
    q.ParamByName("CHAVE_PESQUISA").SetAsInteger(0);
    q.ParamByName("RETORNO_PAGFOR").SetAsInteger(CheckBox4->Checked() ? 1 : 0);
    q.Open();
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(TObject*) {
    if (!pesquisaValida()) return;
    THourGlass cursor;
    TQuery& q = *Q_TituloPagar;
    // Moves Q_Empresa to the chosen company so that its current row agrees with the combo.
    if (Combo_Empresa->KeyValue().type() != varEmpty)
        Q_Empresa->Locate("CODIGO_EMPRESA", Combo_Empresa->KeyValue());
    q.Close();
    parametrosStatus(q);
    q.ParamByName("CHAVE_PESQUISA").SetAsInteger(0);
    q.Open();
}

void TF_Titulo_Pagar::ComboBox1Change(TObject*) {
    int i = ComboBox1->ItemIndex();
    // These positions in camposPesquisa are offered comparison operators only. They are tied to
    // the order of that table, so a field inserted there shifts them.
    bool comparacao = i == 1 || i == 6 || i == 7 || i == 8 || i == 9;
    ComboBox2->Items = comparacao ? kOperadoresComparacao : kOperadoresTodos;
    // The two lists have different lengths and contents, so the old position could mean another
    // operator; the choice goes back to the first entry.
    ComboBox2->SetItemIndex(0);
}

// Only the user's click on "Liquidados" unchecks "PagFor"; changes made by code do not.
void TF_Titulo_Pagar::CheckBox2Click(TObject*) {
    if (mudandoStatus_) return;
    if (CheckBox2->Checked()) CheckBox4->SetChecked(false);
}

void TF_Titulo_Pagar::CheckBox4Click(TObject*) {
    if (!CheckBox4->Checked()) return;
    // The flag keeps CheckBox2Click quiet while the boxes are set from here. The result is open
    // and overdue checked and settled unchecked, the key "SNS", together with RETORNO_PAGFOR = 1
    // at the next search.
    mudandoStatus_ = true;
    CheckBox1->SetChecked(true);
    CheckBox3->SetChecked(true);
    CheckBox2->SetChecked(false);
    mudandoStatus_ = false;
}

// Search value ----------------------------------------------------------------------------------

bool TF_Titulo_Pagar::SomenteTitulosProprios() {
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT visualizar_titulo_pagar FROM zorva_rh.funcionario WHERE username = trim(user)");
    q.Open();
    return q.IsEmpty() || q.Fields(0).AsInteger() == 0;
}

// Changes the operator only on lines that carry the given block name, so the same parameter used
// elsewhere in the statement keeps its own operator.
void TF_Titulo_Pagar::AplicaOperadorPesquisa(TQuery& q, const std::string& bloco) {
    int i = ComboBox1->ItemIndex();
    const auto& campos = sqlt::camposPesquisa();
    if (i < 0 || i >= static_cast<int>(campos.size())) return;
    int op = operadorPesquisaIndice(ComboBox2->Text());
    if (op < 0) op = 0;
    const std::string novo = sqlt::operadoresPesquisa()[static_cast<std::size_t>(op)].sql;
    std::vector<std::string> linhas = q.SQL().lines();
    bool mudou = false;
    for (std::string& l : linhas)
        if (l.find(bloco) != std::string::npos &&
            trocaOperador(l, campos[static_cast<std::size_t>(i)].parametro, novo))
            mudou = true;
    // The text is written back only when a line really changed, which spares the query a needless
    // new statement.
    if (mudou) q.SQL().Assign(linhas);
}

void TF_Titulo_Pagar::aplicaPesquisa(TQuery& q) {
    std::string texto = Trim(Word_Search->Text());
    int i = ComboBox1->ItemIndex();
    const auto& campos = sqlt::camposPesquisa();
    if (texto.empty() || i < 0 || i >= static_cast<int>(campos.size())) return;
    const auto& c = campos[static_cast<std::size_t>(i)];
    // The block number is padded to two digits: field 3 uses CRITERIO-03 and field 12 uses
    // CRITERIO-12. The padding also stops block 1 from matching inside the name of block 10.
    std::string nome = std::string("CRITERIO-") + (i < 10 ? "0" : "") + std::to_string(i);
    AlternaTrechosSQL(q, {nome}, true);
    AplicaOperadorPesquisa(q, nome);
    // Case is settled before the wildcards go on. With uppercase chosen, "silva" under "Iniciado"
    // becomes "SILVA%", under "Finalizado" "%SILVA" and under "Contendo" "%SILVA%".
    std::string valor = RadioMaiuscula->Checked()   ? UpperCase(texto)
                        : RadioMinuscula->Checked() ? LowerCase(texto)
                                                    : texto;
    std::string op = ComboBox2->Text();
    if (op == "Contendo")
        valor = "%" + valor + "%";
    else if (op == "Iniciado")
        valor += "%";
    else if (op == "Finalizado")
        valor = "%" + valor;
    // Looked up only after the block switch and the operator rewrite, so the reference belongs to
    // the final statement.
    TParam& p = q.ParamByName(c.parametro);
    if (c.tipo == 'N') {
        // pesquisaValida warns about the same input before a search, but an open started elsewhere
        // does not pass through it, so a bad value raises an error here instead of being bound.
        if (!numeroPesquisa(c.parametro, valor, &p))
            throw EConvertError(std::string("Valor inválido para a pesquisa por ") + c.item +
                                ": \"" + texto + "\"");
    } else if (c.tipo == 'D') {
        TDateTime d;
        if (valor.size() != 10 || !TryStrToDate(valor, d))
            throw EConvertError(std::string("Valor inválido para a pesquisa por ") + c.item +
                                ": \"" + texto + "\"");
        p.SetAsDateTime(d);
    } else {
        p.SetAsString(valor);
    }
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(TDataSet& DataSet) {
    auto& q = dynamic_cast<TQuery&>(DataSet);
    // All blocks are switched off first, because the statement may still carry the choices of the
    // previous open. Only the ones gathered in liga come back on.
    AlternaTrechosSQL(q, sqlt::blocos(), false);
    q.ParamByName("HOJE").SetAsDateTime(DataServidor().datePart());
    q.ParamByName("USUARIO").SetAsString(Trim(UsuarioAtual()));
    std::vector<std::string> liga;
    if (SomenteTitulosProprios()) liga.push_back("CRITERIO-U");
    liga.push_back("CRITERIO-U2");
    // A parameter that has no value yet counts as zero, so an unset filter is simply not applied.
    auto numero = [&](const char* nome) {
        const Variant& v = q.ParamByName(nome).Value();
        return VarIsClear(v) ? Currency() : v.AsCurrency();
    };
    auto texto = [&](const char* nome) { return VarToStr(q.ParamByName(nome).Value()); };
    if (numero("EMPRESA") != 0) liga.push_back("CRITERIO-E");
    if (numero("RETORNO_PAGFOR") == 1) liga.push_back("CRITERIO-R");
    // A key picks one title and makes the status flags irrelevant. The user, company and PagFor
    // blocks already gathered still apply to it.
    if (numero("CHAVE") != 0) {
        liga.push_back("CRITERIO-K");
    } else {
        std::string a = texto("ABERTO"), l = texto("LIQUIDADO"), v = texto("VENCIDO");
        // The letters stand for open, settled and overdue, in that order. "SNN" switches on A and
        // B, "NSS" only C; with all three checked or none checked no status block is added.
        std::string chave = a + l + v;
        if (chave == "SNN") {
            liga.push_back("CRITERIO-A");
            liga.push_back("CRITERIO-B");
        } else if (chave == "SSN") {
            liga.push_back("CRITERIO-F");
        } else if (chave == "SNS") {
            liga.push_back("CRITERIO-A");
        } else if (chave == "NSN") {
            liga.push_back("CRITERIO-D");
        } else if (chave == "NSS") {
            liga.push_back("CRITERIO-C");
        } else if (chave == "NNS") {
            liga.push_back("CRITERIO-A");
            liga.push_back("CRITERIO-C");
        }
    }
    AlternaTrechosSQL(q, liga, true);
    aplicaPesquisa(q);
    // The search parameters of the fields not searched are echoed only: null.
    for (int i = 0; i < q.ParamCount(); ++i)
        if (!q.Params()[i].Bound()) q.Params()[i].SetValue(Null());
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(TDataSet& DataSet) {
    for (const char* c :
         {"VALOR", "VALOR_TITULO", "Valor_Pago", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO",
          "DESCONTO", "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO",
          "VALOR_JUROS", "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO",
          "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL", "VALOR_LIQUIDO_DOLAR"})
        if (TField* f = DataSet.FindField(c)) f->DisplayFormat = ",0.00";
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        if (TField* f = DataSet.FindField(c)) f->DisplayFormat = ",0.0000";
}

// Grid --------------------------------------------------------------------------------------------

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(int, TColumn*, bool Selected) {
    TDBGrid& g = *DBGrid1;
    if (g.ColumnCount() > 10) g.Columns(10)->Alignment = taCenter;
    TQuery& q = *Q_TituloPagar;
    // The selected row of a focused grid gets white text and skips the status colours, which would
    // be hard to read on the highlight.
    if (Selected && g.Focused()) {
        g.Canvas.Font.Color = clWhite;
        return;
    }
    TField& baixa = q.FieldByName("DATA_BAIXA");
    TField& venc = q.FieldByName("DATA_VENCIMENTO");
    TDateTime hoje = DataServidor().datePart();
    // Red means unpaid with the due date already past. The comparison is strict, so a title due
    // today stays blue, as does an unpaid one without a due date; settled titles keep the normal
    // colour.
    if (baixa.IsNull() && !venc.IsNull() && hoje > venc.AsDateTime())
        g.Canvas.Font.Color = clRed;
    else if (baixa.IsNull())
        g.Canvas.Font.Color = clBlue;
}

void TF_Titulo_Pagar::DBGrid1MouseUp(TObject*) {
    // Puts the PagFor column back to its fixed width after the mouse is released, so dragging its
    // border has no lasting effect.
    if (DBGrid1->ColumnCount() > 10) DBGrid1->Columns(10)->Width = 40;
}

// New, change, delete
// -------------------------------------------------------------------------------

std::string TF_Titulo_Pagar::textoLogAlteracao() {
    TQuery& q = *Q_TituloPagar;
    auto t = [&](const char* c) { return q.FieldByName(c).DisplayText(); };
    auto v = [&](const char* c) { return moneyText(q.FieldByName(c).AsCurrency()); };
    return "Chave: " + t("SEQUENCIAL_TITULO_PAGAR") + "; Emissao: " + t("DATA_EMISSAO") +
           "; Vencimento: " + t("DATA_VENCIMENTO") + "; Valor: " + v("VALOR") +
           "; Baixa: " + t("DATA_BAIXA") + "; Valor Pago: " + v("VALOR_PAGO") +
           "; Local de cobrança: " + t("CODIGO_EMPRESA_LOCAL");
}

std::string TF_Titulo_Pagar::textoLogExclusao() {
    TQuery& q = *Q_TituloPagar;
    auto t = [&](const char* c) { return q.FieldByName(c).DisplayText(); };
    auto v = [&](const char* c) { return moneyText(q.FieldByName(c).AsCurrency()); };
    return "Número: " + t("NUMERO_TITULO") + "; Chave: " + t("SEQUENCIAL_TITULO_PAGAR") +
           "; Emissao: " + t("DATA_EMISSAO") + "; Vencimento: " + t("DATA_VENCIMENTO") +
           "; Valor: " + v("VALOR") + "; Baixa: " + t("DATA_BAIXA") +
           "; Valor Pago: " + v("VALOR_PAGO");
}

// The audit text of a change or delete is written once its transaction committed.
void TF_Titulo_Pagar::gravaLogPendente(const std::string& action) {
    if (logPendente_.empty()) return;
    std::string log = logPendente_;
    // Cleared before the write, so that an error while recording does not leave the text behind to
    // be written under the next action.
    logPendente_.clear();
    Registra_Log_Zorva(log, action, Name());
}

void TF_Titulo_Pagar::B_NovoClick(TObject*) {
    TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
    d.AtivaOuDesativa = true;
    // Enabled for a new title; B_AlteraClick disables it for an existing one.
    d.b_parcela->Enabled = true;
    d.NovoRegistro(*MainTable);
}

void TF_Titulo_Pagar::B_AlteraClick(TObject*) {
    TQuery& q = *Q_TituloPagar;
    if (!q.Active() || q.IsEmpty()) return;
    TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
    // A title with neither approval nor sign-off is free to change. Otherwise the parameter of the
    // title's own company decides, and a company without a parameter row counts as locked.
    bool livre = q.FieldByName("EXISTE_APROVACAO").AsInteger() <= 0 &&
                 q.FieldByName("EXISTE_VISTO").AsInteger() <= 0;
    if (!livre) {
        Q_BloqueiaAlteracaoTitulo->Close();
        Q_BloqueiaAlteracaoTitulo->ParamByName("CODIGO_EMPRESA")
            .SetValue(q.FieldByName("CODIGO_EMPRESA").Value());
        Q_BloqueiaAlteracaoTitulo->Open();
        livre = !Q_BloqueiaAlteracaoTitulo->IsEmpty() &&
                Q_BloqueiaAlteracaoTitulo->FieldByName("ALTERA_TITULO_PAGAR").AsInteger() != 0;
    }
    // Read before the detail form opens, since the current row may be a different one when it
    // closes and the totals below must be for this title.
    std::int64_t chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsLargeInt();
    if (livre) {
        d.AtivaOuDesativa = true;
        Log_Zorva = textoLogAlteracao();
        d.b_parcela->Enabled = false;
        // The audit text becomes pending only when the detail form reports a commit that is not a
        // delete.
        d.OnCommit = [this](bool exclusao) {
            if (!exclusao) logPendente_ = Log_Zorva;
        };
        d.AlteraRegistro(*MainTable);
        gravaLogPendente("ALTERACAO");
    } else {
        // A locked title can still be looked at: the form is shown directly, without starting an
        // edit.
        d.AtivaOuDesativa = false;
        d.ShowModal();
    }
    d.Q_Total->Close();
    d.Q_Total->ParamByName("CHAVE").SetAsLargeInt(chave);
    d.Q_Total->Open();
}

void TF_Titulo_Pagar::B_ExcluiClick(TObject*) {
    TQuery& q = *Q_TituloPagar;
    if (!q.Active() || q.IsEmpty()) return;
    TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
    d.AtivaOuDesativa = true;
    Log_Zorva = textoLogExclusao();
    d.OnCommit = [this](bool exclusao) {
        if (exclusao) logPendente_ = Log_Zorva;
    };
    // Key and number are copied while the row is still current, because the error message needs
    // them after the delete has failed.
    const std::int64_t chave = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsLargeInt();
    const std::string numero = q.FieldByName("NUMERO_TITULO").AsString();
    try {
        d.ExcluiRegistro(*MainTable);
    } catch (const EDatabaseError& e) {
        // The delete failed, so its audit text must not be written by a later action.
        logPendente_.clear();
        // Only a refusal over child rows is replaced by the readable list; every other database
        // error goes on as it was raised.
        if (!recusaPorReferencia(e)) throw;
        throw EDatabaseError(referenciasAoTitulo(chave, numero));
    }
    gravaLogPendente("EXCLUSAO");
}

// Shows the form modally, so the calling job goes on only after the user closes the list.
void TitulosPagar() {
    ShowModalWindow(F_Titulo_Pagar);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_titulo_pagar, zv::TitulosPagar)
