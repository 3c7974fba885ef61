/*
 * Drives the window that edits a payment row on the tab of its paying bank. The constructor
 * creates the list queries and has constroi build the controls by name, check them and attach the
 * handlers; FormShow then picks the bank's tab, resets the bar-code capture controls, fills a new
 * row from the supplier and locks the account when the title has a favored party. State is shared
 * through the current row (Linha), leiaute_pagfor, which chooses between the two tabs of bank 237,
 * and NovoCodBanco, the supplier's bank as last seen. Grava runs its checks before handing the
 * save to the base class, and a failed Banrisul check aborts it.
 */
#include "payables/titulo_pagar_detalhe_modalidade.h"

#include <algorithm>

#include "core/control_enabling.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/modalidade_comum.h"
#include "payables/modalidade_formulario.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

const char* const kMensagemContaSantander =
    "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para "
    "efetuar o pagamento!!";

namespace {

// The INSS payment codes by the kind of identifier each requires.
struct CodigoInss {
    int codigo;
    const char* tipo;
    const char* descricao;
};

// A code with a text of its own wins over the general text of its kind: 2100 of kind 3 gives
// "Empresas em Geral CNPJ", while 2003 of the same kind falls through to "Recolhimento
// identificado pelo CNPJ".
const char* descricaoInss(int codigo, const char* tipo) {
    switch (codigo) {
        case 1007:
            return "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP";
        case 2100:
            return "Empresas em Geral CNPJ";
        case 2208:
            return "Empresas em Geral CEI";
        case 2631:
            return "Contribuição retida sobre a NF/Fatura da Empresa Prestadora de Serviço CNPJ";
        case 4006:
            return "Pagamento de Débito DEBCAD (Preenchimento exclusivo pelo INSS)";
        case 9008:
            return "Devolução de Benefício NB (Preenchimento exclusivo pelo INSS)";
        default:
            break;
    }
    // Only the first character decides, so tipo must not be null. Kind 9 has no case and takes the
    // default text.
    switch (tipo[0]) {
        case '1':
            return "Recolhimento identificado pelo DEBCAD";
        case '2':
            return "Recolhimento identificado pela referência";
        case '3':
            return "Recolhimento identificado pelo CNPJ";
        case '6':
            return "Recolhimento identificado pelo CEI";
        case '7':
            return "Recolhimento identificado pelo NIT/PIS/PASEP";
        case '8':
            return "Recolhimento identificado pelo NB";
        default:
            return "Recolhimento identificado pelo título de cobrança";
    }
}

std::string sqlTipoDocUnb() {
    // The codes grouped by kind, built once on first use. A code added here without a case in
    // descricaoInss still gets the general text of its kind.
    static const std::vector<std::pair<const char*, std::vector<int>>> porTipo = {
        {"1", {1201, 3204, 4006, 6440}},
        {"2", {6009, 6106, 6203, 6300, 8001, 8109, 8133, 8141, 8150, 8168, 8176, 8206, 8257}},
        {"3", {2003, 2011, 2020, 2100, 2119, 2305, 2402, 2437, 2445, 2500,
               2607, 2615, 2631, 2640, 2909, 2917, 3000, 4103, 4316, 5037,
               5045, 5053, 5061, 5088, 5096, 5100, 5118, 5126, 5134, 6408}},
        {"6", {2208, 2216, 2321, 2429, 2658, 2682, 2704, 2712, 2801, 2810, 3107, 6432}},
        {"7", {1007, 1104, 1120, 1147, 1406, 1457, 1503, 1554, 1600, 1651, 1708, 6467}},
        {"8", {6459, 9008, 9016}},
        {"9", {4200, 4308}},
    };
    std::string sql;
    for (const auto& [tipo, codigos] : porTipo)
        for (int c : codigos) {
            // The first code opens the statement and carries the program tag; the later ones are
            // joined by UNION ALL. Code 1201 therefore opens the text, and 3204 is appended as "
            // UNION ALL SELECT 3204 ...".
            sql += sql.empty() ? "SELECT /*PRG #6018 */ " : " UNION ALL SELECT ";
            // QuotedStr makes the description a valid SQL literal; tipo is put between plain
            // quotes, which works because the kinds in the table are single digits.
            sql += std::to_string(c) + " \"Código\", " + QuotedStr(descricaoInss(c, tipo)) +
                   " \"Descrição\", '" + tipo + "' \"Tipo documento\" FROM dual";
        }
    // The union is wrapped in an outer SELECT so that it can be sorted by the quoted column name.
    // The sort is by kind alone, so the order of codes within a kind is not fixed.
    return "SELECT * FROM (" + sql + ") ORDER BY \"Tipo documento\"";
}

// The codes are quoted text so that their leading zeros survive, as in '001'. Only the first
// SELECT names the columns, because a union takes its names from there.
const char* const kSqlFilialCitiBank =
    "SELECT /*PRG #6018 */ '001' \"Código\", 'SÃO PAULO' \"Filial\" FROM dual UNION ALL "
    "SELECT '003', 'RIO DE JANEIRO' FROM dual UNION ALL SELECT '004', 'CAMPINAS' FROM dual "
    "UNION ALL SELECT '006', 'RECIFE' FROM dual UNION ALL SELECT '007', 'SALVADOR' FROM dual "
    "UNION ALL SELECT '008', 'BRASILIA' FROM dual UNION ALL SELECT '009', 'BELO HORIZONTE' "
    "FROM dual UNION ALL SELECT '010', 'CURITUBA' FROM dual UNION ALL SELECT '011', "
    "'PORTO ALEGRE' FROM dual UNION ALL SELECT '016', 'RIBEIRÃO PRETO' FROM dual UNION ALL "
    "SELECT '021', 'CAMPO GRANDE' FROM dual";

// The markers stand inside quotes, so to the database they are plain text and not comments: run as
// it is, the statement returns one row holding the marker texts themselves.
const char* const kSqlBoleto =
    " SELECT /*PRG #6018 */ '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' VALOR_CAMPO, "
    "'/*NOME_CAMPO*/' NOME_CAMPO   FROM DUAL ";

}  // namespace

// The window -----------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* AOwner,
                                                                       TLinhasModalidade dados)
    : TF_DetailGrid2(AOwner), dados_(dados) {
    SetName("F_Titulo_Pagar_Detalhe_Modalidade");
    Caption = "Modalidade de Pagamento";
    // Creates a query with its data source but does not open it. The :codigo_banco parameter has
    // no value yet; AbreListasBanco sets it and opens the four lists once the paying bank is
    // known.
    auto lista = [](const char* sql, std::unique_ptr<TQuery>& q, std::unique_ptr<TDataSource>& ds) {
        q = std::make_unique<TQuery>("Data_Base");
        q->SQL().SetText(sql);
        ds = std::make_unique<TDataSource>();
        ds->SetDataSet(q.get());
    };
    lista(
        "SELECT /*PRG #6018 */ modalidade_pagamento, descricao_modalidade, codigo_banco, tipo, "
        "eviar_observacao FROM zorva_fin.v_descricao_modalidade_pagto "
        "WHERE codigo_banco = :codigo_banco ORDER BY descricao_modalidade",
        Q_ModalidadePagFor, DS_ModalidadePagFor);
    lista(
        "SELECT /*PRG #6018 */ finalidade_doc, descricao_finalidade_doc, codigo_banco "
        "FROM zorva_fin.v_finalidade_doc_pagto WHERE codigo_banco = :codigo_banco",
        Q_FinalidadeDocPagto, DS_FinalidadeDocPagto);
    lista(
        "SELECT /*PRG #6018 */ comp_tipo_servico, descricao_comp_tipo_servico, codigo_banco "
        "FROM zorva_fin.v_comp_tipo_servico_pagto WHERE codigo_banco = :codigo_banco",
        Q_CompTipoServicoPagto, DS_CompTipoServicoPagto);
    lista(
        "SELECT /*PRG #6018 */ finalidade_ted, descricao_finalidade_ted, codigo_banco "
        "FROM zorva_fin.v_finalidade_ted_pagto WHERE codigo_banco = :codigo_banco",
        Q_FinalidadeTedPagto, DS_FinalidadeTedPagto);
    Q_EmpresaLocal = std::make_unique<TQuery>("Data_Base");
    Q_EmpresaLocal->SQL().SetText(
        "SELECT /*PRG #6018 */ cgc, razao_social, tipo_pessoa FROM zorva_fis.empresa "
        "WHERE codigo_empresa = :codigo_empresa");
    Q_Grid = std::make_unique<TMemoryDataset>();
    // The field definitions are 200-character strings. VALOR_MOSTRADO exists in the dataset but is
    // not among the grid fields that constroi hands to the form builder.
    for (const char* f : {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO", "VALOR_MOSTRADO"})
        Q_Grid->addFieldDef(f, ftString, 200);
    DS_Grid = std::make_unique<TDataSource>();
    DS_Grid->SetDataSet(Q_Grid.get());
    // Must come last: the controls are bound to DS_Grid, and the lookup pickers to
    // DS_ModalidadePagFor, both created above.
    constroi();
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
    // The global is cleared only when it points at this window, so destroying one instance leaves
    // a pointer to another intact.
    if (F_Titulo_Pagar_Detalhe_Modalidade == this) F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
    // The reader is silenced first, so a packet arriving during the teardown cannot call into the
    // window.
    if (ComDataPacketLeitor) ComDataPacketLeitor->OnPacket = nullptr;
    // Unbound while the window is whole: a control shown again on unbinding runs no handler of a
    // half-destroyed window.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // The casts are separate tests, not an else chain, because one component may match
        // several: a data-bound combo loses its click handler here and its change handler and data
        // source further down.
        if (auto* k = dynamic_cast<TControl*>(c)) k->OnClick = nullptr;
        if (auto* l = dynamic_cast<TComLed*>(c)) l->OnChange = nullptr;
        if (auto* r = dynamic_cast<TDBRadioGroup*>(c)) r->SetDataSource(nullptr);
        if (auto* b = dynamic_cast<TDBComboBox*>(c)) {
            b->OnChange = nullptr;
            b->SetDataSource(nullptr);
        }
    }
}

// Builds the controls from the form description, checks that those the rules name exist, keeps
// pointers to the most used ones and attaches the handlers. The order matters: the check needs
// porNome_ filled, and the lines after it use the controls without testing for null.
void TF_Titulo_Pagar_Detalhe_Modalidade::constroi() {
    TFontesFormulario f;
    // dados_ holds references to the caller's queries, data source and column list, so all of them
    // must outlive this window.
    f.modalidade = &dados_.fonte;
    f.titulo = dados_.fonteTitulo;
    f.grid = DS_Grid.get();
    f.camposModalidade = dados_.colunas;
    f.camposTitulo = {"FINALIDADE_DOC", "OBSERVACAO_PAGFOR"};
    f.camposGrid = {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO"};
    TControlesConstruidos c =
        constroiFormulario(*this, leFormularioModalidade(kFormularioModalidade), f);
    // From here on Controle can find the controls that were built; the check below and the calls
    // to C depend on it.
    porNome_ = std::move(c.porNome);
    ligados_ = c.ligadosModalidade;
    ligadosTitulo_ = c.ligadosTitulo;
    ligadosGrid_ = c.ligadosGrid;
    // The controls the rules reach by name must all be there.
    auto precisa = [this](const std::string& n) {
        // A missing control stops the construction with its name in the message, rather than
        // surfacing later when a bank's rule first reaches for it.
        TComponent* x = Controle(n);
        if (!x) throw Exception("Descrição da janela de modalidades: falta o controle " + n);
        return x;
    };
    for (const char* n : {"Panel1",
                          "DBEdit2",
                          "DBText2",
                          "SpeedButton6",
                          "SpeedButton7",
                          "PageControl1",
                          "pnlObservacao",
                          "edtObservacaoPagFor",
                          "AdrockRadioGroup4",
                          "DBEdit1",
                          "DBComboBox1",
                          "DBComboBox2",
                          "dbFormaLancamento",
                          "dbFormaLancamentoReal",
                          "dbFormaLancamentoUnb",
                          "dbFormaLancamentoCtb",
                          "dbFormaLancamentoItau",
                          "dbFormaLancamentoSantander",
                          "DBCBFormaLancamentoBradesco",
                          "LkCSicrediModalidade",
                          "DBLkC_ModalidadeSicoob",
                          "cmbSofisaModalidade",
                          "cmbSafraModalidade",
                          "cmbBanrisulModalidade",
                          "DBEdit19",
                          "pnlPagadorItau",
                          "TabPix",
                          "rgpBanrisulCamaraCompensacao",
                          "ckb_Banrisul_tipo_chave_pix",
                          "edt_Banrisul_chave_pix",
                          "DBM_chave_pix"})
        precisa(n);
    // One name for each tab that MostraTabBanco switches; a tab added there belongs here too,
    // since Mostra throws on a name it cannot find.
    for (const char* n : {"TabBrasil", "TabSantander", "tabBanrisul", "TabBradesco",
                          "TabBradescoCNAB240", "TabItau", "TabReal", "TabHSBC", "TabUnibanco",
                          "TabCitibank", "tabSofisa", "TbSSicoob", "tabSafra", "TabSicredi"})
        precisa(n);
    Panel1 = C<TPanel>("Panel1");
    DBEdit2 = C<TDBEdit>("DBEdit2");
    PageControl1 = C<TPageControl>("PageControl1");
    DBEdit1 = C<TDBEdit>("DBEdit1");
    DBComboBox1 = C<TDBComboBox>("DBComboBox1");
    B_AtualizaCadForn = C<TSpeedButton>("B_AtualizaCadForn");
    B_AtualizaCadForn->Hint = "Atualizar dados de conta corrente no cadastro do fornecedor";
    B_Leitor = C<TSpeedButton>("B_Leitor");
    B_Leitor->Hint = "Possibilita configurar o Dispositivo Óptico (Leitor CodBar)";
    C<TSpeedButton>("SpeedButton6")->Hint = "Pesquisa Banco";
    C<TSpeedButton>("SpeedButton7")->Hint = "Cadastrar Bancos";

    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    C<TTabSheet>("TabBrasil")->OnClick = nullptr;
    auto liga = [this](const char* combo, void (TF_Titulo_Pagar_Detalhe_Modalidade::*h)(TObject*)) {
        // The control's class chooses the event: a plain combo reports through OnChange, a lookup
        // combo through OnCloseUp, when its list closes. A control of another class is left
        // unbound without an error.
        TComponent* c = Controle(combo);
        if (auto* cb = dynamic_cast<TCustomComboBox*>(c))
            cb->OnChange = [this, h](TObject* s) { (this->*h)(s); };
        else if (auto* lk = dynamic_cast<TDBLookupComboBox*>(c))
            lk->OnCloseUp = [this, h](TObject* s) { (this->*h)(s); };
    };
    using W = TF_Titulo_Pagar_Detalhe_Modalidade;
    liga("DBComboBox1", &W::DBComboBox1Change);
    liga("DBComboBox2", &W::DBComboBox2Change);
    liga("dbFormaLancamento", &W::dbFormaLancamentoChange);
    liga("dbFormaLancamentoReal", &W::dbFormaLancamentoRealChange);
    liga("dbFormaLancamentoUnb", &W::dbFormaLancamentoUnbChange);
    liga("dbFormaLancamentoCtb", &W::dbFormaLancamentoCtbChange);
    liga("dbFormaLancamentoItau", &W::dbFormaLancamentoItauChange);
    liga("dbFormaLancamentoSantander", &W::dbFormaLancamentoSantanderChange);
    liga("DBCBFormaLancamentoBradesco", &W::DBCBFormaLancamentoBradescoChange);
    liga("LkCSicrediModalidade", &W::LkCSicrediModalidadeChange);
    liga("DBLkC_ModalidadeSicoob", &W::DBLkC_ModalidadeSicoobChange);
    liga("cmbSofisaModalidade", &W::cmbSofisaModalidadeChange);
    liga("cmbSafraModalidade", &W::cmbSafraModalidadeChange);
    liga("cmbBanrisulModalidade", &W::cmbBanrisulModalidadeChange);
    for (const char* lk : {"LkCSicrediModalidade", "DBLkC_ModalidadeSicoob", "cmbSofisaModalidade",
                           "cmbSafraModalidade", "cmbBanrisulModalidade"}) {
        // The five lookup pickers share one list. It holds the forms of a single bank at a time,
        // which suffices because only the paying bank's tab is shown. The key is the form's code
        // and the visible text its description.
        auto* l = C<TDBLookupComboBox>(lk);
        l->ListSource = DS_ModalidadePagFor.get();
        l->KeyField = "modalidade_pagamento";
        l->ListField = "descricao_modalidade";
    }
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    if (auto* d = C<TDBEdit>("DBEdit19")) d->OnExit = [this](TObject* s) { DBEdit19Exit(s); };
    if (auto* d = C<TDBMemo>("DBM_chave_pix"))
        d->OnExit = [this](TObject* s) { DBM_chave_pixExit(s); };
    if (auto* r = C<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix"))
        r->OnClick = [this](TObject* s) { ckb_Banrisul_tipo_chave_pixClick(s); };
    // AdrockRadioGroup2 is not in the required names above, so this test lets a description
    // without it through.
    if (auto* r = C<TDBRadioGroup>("AdrockRadioGroup2"))
        r->OnClick = [this](TObject* s) { AdrockRadioGroup2Click(s); };
    if (auto* t = C<TTabSheet>("TabBrasil")) t->OnEnter = [this](TObject* s) { TabBrasilShow(s); };
    if (auto* t = C<TTabSheet>("TabReal")) t->OnEnter = [this](TObject* s) { TabRealShow(s); };
    ligaCodBar();
    constroiLeitor();
    // Entrada is still null up to this point and is created and bound right after. The handlers
    // that forward to it test it for null because controls built earlier could already raise
    // events.
    ligaPix();
    (Entrada = std::make_unique<TEntradaModalidade>(*this))->liga();
}

TComponent* TF_Titulo_Pagar_Detalhe_Modalidade::Controle(const std::string& nome) const {
    // The controls built from the description come first; FindComponent then covers components the
    // window owns that are not in that map. The result is null when neither knows the name.
    auto k = porNome_.find(nome);
    if (k != porNome_.end()) return k->second;
    return FindComponent(nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    SQL_TipoDocUnb = sqlTipoDocUnb();
    SQL_FilialCitiBank = kSqlFilialCitiBank;
    SQL_Boleto = kSqlBoleto;
}

// Helpers of the screen --------------------------------------------------------------------------

TDataSet& TF_Titulo_Pagar_Detalhe_Modalidade::Linha() const {
    // Before FormShow sets MainTable the row comes from the caller's query, which is also what
    // FormShow assigns, so the helpers work on the same dataset before and after the window is
    // shown.
    return *(MainTable ? MainTable : &dados_.modalidades);
}

TQuery& TF_Titulo_Pagar_Detalhe_Modalidade::TituloAtual() const {
    return dados_.titulo;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::Editando() const {
    TDataSetState s = Linha().State();
    return s == dsEdit || s == dsInsert;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::Inserindo() const {
    return Linha().State() == dsInsert;
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::Forma() const {
    return textoCampo(Linha(), "MODALIDADE_PAGAMENTO");
}

long long TF_Titulo_Pagar_Detalhe_Modalidade::Banco() const {
    std::int64_t n = 0;
    // A closed dataset, a blank field and a text that is not a number all give 0, which matches no
    // bank in the rules here. Spaces around the number are tolerated: " 341 " gives 341.
    if (!Linha().Active() ||
        !TryStrToInt64(Trim(textoCampo(Linha(), "CODIGO_BANCO_MODALIDADE")), n))
        return 0;
    return n;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Escreve(const std::string& campo, const Variant& valor) {
    // Outside edit and insert the write is dropped silently, so the screen rules may run on a row
    // that is merely being viewed without raising a dataset error.
    if (!Editando()) return;
    Linha().FieldByName(campo).SetValue(valor);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Limpa(std::initializer_list<const char*> campos) {
    // The fields become null, not empty text. As the writes go through Escreve, nothing happens on
    // a row that is not being edited.
    for (const char* c : campos) Escreve(c, Null());
}

TComponent* TF_Titulo_Pagar_Detalhe_Modalidade::Exige(const std::string& nome) const {
    TComponent* c = Controle(nome);
    if (!c) throw Exception("A janela de modalidades não tem o controle " + nome);
    return c;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Mostra(const std::string& nome, bool on) {
    TComponent* c = Exige(nome);
    // The tab sheet must be tested first, since it is a control as well: its tab is shown or
    // hidden through TabVisible, while other controls use Visible.
    if (auto* t = dynamic_cast<TTabSheet*>(c))
        t->TabVisible = on;
    else if (auto* k = dynamic_cast<TControl*>(c))
        k->Visible = on;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Habilita(const std::string& nome, bool on) {
    // An unknown name throws through Exige, but a component that is not a visual control is passed
    // over.
    if (auto* k = dynamic_cast<TControl*>(Exige(nome))) k->Enabled = on;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Legenda(const std::string& nome,
                                                 const std::string& texto) {
    if (auto* k = dynamic_cast<TControl*>(Exige(nome))) k->Caption = texto;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Item(const std::string& grupo, int indice) {
    auto* rg = dynamic_cast<TCustomRadioGroup*>(Exige(grupo));
    if (!rg) return;
    // Setting a bound group writes to its field, hence the state test. A group without a data
    // source touches no row and is set at any time.
    if (auto* db = dynamic_cast<TDBRadioGroup*>(rg); db && db->DataSource()) {
        if (!Editando()) return;
    }
    rg->SetItemIndex(indice);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::HabilitaItem(const std::string& grupo, int indice,
                                                      bool on) {
    // Stricter than the helpers above: besides a missing control, a group of a class that cannot
    // switch single items is also an error.
    auto* rg = dynamic_cast<TDBRadioGroupItens*>(Exige(grupo));
    if (!rg) throw Exception("A janela de modalidades: " + grupo + " não habilita itens");
    rg->HabilitaItem(indice, on);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Ativa(const std::string& pageControl,
                                               const std::string& pagina) {
    auto* pc = dynamic_cast<TPageControl*>(Exige(pageControl));
    auto* t = dynamic_cast<TTabSheet*>(Exige(pagina));
    if (pc && t) pc->SetActivePage(t);
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::Visivel(const std::string& nome) const {
    auto* c = dynamic_cast<TControl*>(Controle(nome));
    if (!c) return false;
    // Climbs from the control to the window, which itself is not tested, so the answer is already
    // usable while the window is being shown. Sheets are judged by TabVisible because a page
    // control hides its inactive pages, and a control on such a page still counts as shown.
    for (TControl* x = c; x && x != this; x = x->Parent()) {
        if (auto* t = dynamic_cast<TTabSheet*>(x)) {
            if (!t->TabVisible) return false;
        } else if (!x->Visible) {
            return false;
        }
    }
    return true;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Executa(const std::string& handler, TObject* sender) {
    // Maps a handler's name to its method, for rules that hold handlers as text. A name not listed
    // here does nothing, so a new one has to be added to the chain.
    if (handler == "edBancoExit")
        edBancoExit(sender);
    else if (handler == "DBEdit13Exit")
        DBEdit13Exit(sender);
    else if (handler == "DBEdit6Exit")
        DBEdit6Exit(sender);
    else if (handler == "dbeFilialCitiBankExit")
        dbeFilialCitiBankExit(sender);
}

// Show, tab and save ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(TObject* Sender) {
    // FirstTabField and MainTable belong to the base class and are set before its FormShow runs
    // further down.
    FirstTabField = DBEdit2;
    MainTable = &dados_.modalidades;
    B_Novo->Enabled = true;
    TDataSet& m = Linha();
    // The boleto bank exits this show runs compare the bank with the row's own: a stored row
    // keeps the bar-code type it was saved with (a previous use's bank would replace it).
    TField& nb = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
    NovoCodBanco = nb.IsNull() ? 0 : nb.AsLargeInt();
    // The stored layout must be read before MostraTabBanco, which uses it to choose the tab of
    // bank 237. In a state other than edit the member keeps its value until DBEdit2Exit looks up
    // the bank's layout.
    if (m.State() == dsEdit) leiaute_pagfor = textoCampo(m, "LEIAUTE_PAGFOR");
    Mostra("pnlPagadorItau", false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    Q_Grid->Close();
    std::string forma = Forma();
    // For other forms the name of the favored bank is looked up again from its code. The two PIX
    // forms skip this: further down, a new row of either kind loses its bank and account.
    if (forma != "45" && forma != "47") {
        if (auto* e = C<TDBEdit>("DBEdit19"); e && !e->Text().empty()) DBEdit19Exit(e);
    }
    // The capture edits of all the banks are emptied, not just those of the visible tab. C gives
    // null for a name that is absent, so such names are skipped.
    for (const char* e :
         {"ed_Codigo_Barra", "edtCodBarHSBC", "edtCodBarBB", "edtCodBarReal", "edtCodBarUnb",
          "edtCodBarCtb", "edtCodBarItau", "edtCodBarSantander", "edtCodBarBradesco"})
        if (auto* x = C<TCustomEdit>(e)) x->SetText("");
    // Every layout choice goes back to its first item, in step with the emptied bar-code edits.
    for (const char* g :
         {"rg_Linha_Barra", "rgTipoLayoutHSBC", "rgTipoLayoutBB", "rgTipoLayoutReal",
          "rgTipoLayoutUnb", "rgTipoLayoutCtb", "rgTipoLayoutItau", "rgTipoLayoutSantander",
          "rgTipoLayoutBradesco", "RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob",
          "rgTipoLayoutSantanderCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra"})
        if (auto* x = C<TCustomRadioGroup>(g)) x->SetItemIndex(0);
    // Relies on MostraTabBanco having already shown the paying bank's tab. At most one of the two
    // can be visible, since each belongs to a different bank code.
    if (Visivel("TabBradesco"))
        configuraBradescoPagforAoMostrar();
    else if (Visivel("TabHSBC"))
        configuraHSBCAoMostrar();
    Mostra("TabPix", false);
    SetaModalidadeBrasil();
    // MostraTabBanco has already run this once, but the edits and groups were reset after that, so
    // the screen is set up again from the final state.
    ConfiguraTelaModalidade();

    TQuery* titulo = &TituloAtual();
    if (m.State() == dsInsert) {
        // Each pair is the row's field and the supplier register's column it is filled from. The
        // names differ in places: digito_conta_fornecedor comes from digito_conta_corrente.
        static const std::pair<const char*, const char*> contas[] = {
            {"codigo_banco_fornecedor", "codigo_banco"},
            {"conta_corrente_fornecedor", "conta_corrente_fornecedor"},
            {"digito_conta_fornecedor", "digito_conta_corrente"},
            {"codigo_agencia_fornecedor", "codigo_agencia"},
            {"digito_agencia_fornecedor", "digito_agencia"}};
        Variant fornecedor = titulo->FieldByName("Codigo_Fornecedor").Value();
        for (const auto& [campo, coluna] : contas) {
            TField& f = m.FieldByName(campo);
            // Only empty fields are filled; a value the new row already carries wins over the
            // supplier register.
            if (!f.IsNull() && !f.AsString().empty()) continue;
            try {
                Variant v =
                    BuscaCampo("ZORVA_MAT.Fornecedor", coluna, "Codigo_Fornecedor", fornecedor);
                if (!VarIsNull(v)) f.SetValue(v);
            } catch (const Exception& e) {
                // Each look-up stands alone; its failure is told and the next one is tried.
                MessageDlg(e.Message(), mtError, {mbOK});
            }
        }
        // A stored PIX row keeps what it carries; a new one drops the account just defaulted.
        if (forma == "45" || forma == "47") {
            Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                   "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                   "DIGITO_CONTA_FORNECEDOR"});
            // The two forms identify the receiver differently: 45 keeps the key and drops the QR
            // code, 47 keeps the QR code and drops the key and its type.
            if (forma == "45") Limpa({"PIX_QRCODE"});
            if (forma == "47") Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        }
    }
    std::string favorecido = textoCampo(*titulo, "CODIGO_FAVORECIDO");
    // An empty code and "0" both mean that the title has no favored party. Only then can the
    // account on screen be the supplier's own, and the user also needs the right to update the
    // register.
    B_AtualizaCadForn->Enabled =
        (favorecido.empty() || favorecido == "0") && Entrada->PodeAtualizarFornecedor();
    AbreLeitorCodBar();
    std::int64_t codFav = 0;
    // With a favored party on the title, the bank searches are switched off and the account and
    // holder fields become read-only. A code of 12 locks them; an empty, zero or non-numeric one
    // leaves them open.
    if (TryStrToInt64(favorecido, codFav) && codFav > 0) {
        for (const char* b : {"SpeedButton29", "SpeedButton2", "SpeedButton8", "psqBancoBB1",
                              "psqBancoReal1", "psqBancoUnb1", "psqBancoCtb1", "psqBancoItau1",
                              "psqBancoSantander1", "psqBancoBradesco"})
            Habilita(b, false);
        static const std::vector<std::string> travados = {
            "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
            "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",   "CONTA_CORRENTE_FORNECEDOR",
            "CNPJ_CPF_FAVORECIDO"};
        for (int i = ComponentCount() - 1; i >= 0; --i) {
            TComponent* c = Components(i);
            if (auto* e = dynamic_cast<TDBEdit*>(c)) {
                // Edits bound to other sources, such as the title's, are left alone even if their
                // field has one of the locked names.
                if (e->DataSource() != &dados_.fonte) continue;
                if (std::any_of(travados.begin(), travados.end(),
                                [&](const std::string& t) { return SameText(t, e->DataField()); }))
                    e->ReadOnly = true;
                // This also greys edits of the row that were read-only before the loop, not just
                // those locked by it.
                if (e->ReadOnly) e->Color = clBtnFace;
            } else if (auto* r = dynamic_cast<TDBRadioGroup*>(c)) {
                if (SameText(r->DataField(), "TIPO_PESSOA_FAVORECIDO")) r->ReadOnly = true;
            }
        }
    }
    // Read again because the steps above may have changed the field. On a new row it starts at 0
    // and becomes 237 if the supplier's bank 237 was copied in; for a new PIX row it returns to 0
    // once the account is cleared.
    NovoCodBanco = nb.IsNull() ? 0 : nb.AsLargeInt();
}

// Shows the one tab that matches the paying bank and layout and hides the rest, then loads the
// bank's lists and sets up the screen. A bank without an entry in the table leaves all these tabs
// hidden.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
    TDataSet& m = Linha();
    bool aberta = m.Active();
    long long b = aberta ? Banco() : -1;
    bool cnab240 = leiaute_pagfor == "CNAB 240";
    // Bank 237 is the only code with two entries: the layout text "CNAB 240" selects
    // TabBradescoCNAB240, and any other text, empty included, selects TabBradesco.
    const std::pair<const char*, bool> tabs[] = {{"TabBrasil", b == 1},
                                                 {"TabSantander", b == 33},
                                                 {"tabBanrisul", b == 41},
                                                 {"TabBradesco", b == 237 && !cnab240},
                                                 {"TabBradescoCNAB240", b == 237 && cnab240},
                                                 {"TabItau", b == 341},
                                                 {"TabReal", b == 356},
                                                 {"TabHSBC", b == 399},
                                                 {"TabUnibanco", b == 409},
                                                 {"TabCitibank", b == 745},
                                                 {"tabSofisa", b == 637},
                                                 {"TbSSicoob", b == 756},
                                                 {"tabSafra", b == 422},
                                                 {"TabSicredi", b == 748}};
    for (const auto& [t, on] : tabs) {
        Mostra(t, aberta && on);
        // Activated after Mostra has made the tab visible, so the page control is never asked to
        // open a page whose tab is hidden.
        if (aberta && on) Ativa("PageControl1", t);
    }
    V_ModalidadePagamento.clear();
    // These are the five banks whose form pickers are lookup combos fed by Q_ModalidadePagFor. A
    // bank that gains such a picker must be added here, or its list stays closed or keeps another
    // bank's forms.
    if (b == 41 || b == 422 || b == 637 || b == 748 || b == 756) AbreListasBanco();
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasBanco() {
    for (TQuery* q : {Q_ModalidadePagFor.get(), Q_FinalidadeDocPagto.get(),
                      Q_CompTipoServicoPagto.get(), Q_FinalidadeTedPagto.get()}) {
        // A query reads its parameter when it opens, so it has to be closed and reopened for the
        // new bank's rows to replace the old ones.
        q->Close();
        q->ParamByName("CODIGO_BANCO").SetAsLargeInt(Banco());
        q->Open();
    }
}

// Checks the row, then lets the base class save it. The Banrisul rules come first and apply only
// to bank 41.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
    TDataSet& m = Linha();
    if (Banco() == 41) {
        // Shows the message and then leaves through Abort, which raises a silent exception:
        // nothing after the call runs, so the base save is not reached.
        auto caixa = [](const std::string& texto) {
            Application->MessageBox(texto, ".:: Opção Não Disponível ::.",
                                    MB_OK | MB_ICONINFORMATION);
            Abort();
        };
        auto* camara = C<TCustomRadioGroup>("rgpBanrisulCamaraCompensacao");
        std::string forma = Forma();
        // The third option, index 2, is the PIX one and goes only with form 45.
        if (camara && camara->ItemIndex() == 2 && forma != "45")
            caixa(
                "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via "
                "PIX\"");
        if (forma == "45") {
            auto* tipo = C<TCustomRadioGroup>("ckb_Banrisul_tipo_chave_pix");
            // -1 stands for no choice, whether nothing is selected or the group is missing, and
            // both stop the save.
            int t = tipo ? tipo->ItemIndex() : -1;
            if (t < 0)
                caixa(
                    "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório "
                    "o campo \"Tipo PIX\" prenchido! Por favor verifique");
            auto* chave = C<TCustomEdit>("edt_Banrisul_chave_pix");
            // The key is mandatory for the first four types, indexes 0 to 3. Type 2 with a blank
            // key stops the save; index 4 passes without one.
            if (t < 4 && (!chave || Trim(chave->Text()).empty()))
                caixa(
                    "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório "
                    "o campo \"CHAVE PIX\" prenchido! Por favor verifique");
        }
    }
    (void)m;
    // Runs for every bank and before the base save, while the row can still be refused.
    Entrada->ChecaCodBarFEBRABANAoGravar();
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(TObject* Sender) {
    // Runs the key's exit handler by hand, so a key just typed is dealt with before the save even
    // if the focus never left the memo.
    if (Forma() == "45") DBM_chave_pixExit(C<TDBMemo>("DBM_chave_pix"));
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(TObject*) {
    ConfiguraTelaModalidade();
}

// The tabs' fonts are the screen's business; the model has nothing to set.
void TF_Titulo_Pagar_Detalhe_Modalidade::TabBrasilShow(TObject*) {}
void TF_Titulo_Pagar_Detalhe_Modalidade::TabCreditoCCBBShow(TObject*) {}
void TF_Titulo_Pagar_Detalhe_Modalidade::TabRealShow(TObject*) {}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::textoSantander() const {
    auto* cb = C<TCustomComboBox>("dbFormaLancamentoSantander");
    std::string t = cb ? cb->Text() : std::string();
    if (!t.empty()) return t;
    return textoCampo(dados_.modalidades, "DESCRICAO_MODALIDADE");
}

// Handlers of the capture, PIX and lookup pieces
// ---------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutCodBarFEBRABAN(const std::string& m) {
    if (Entrada) Entrada->ConfiguraLayoutCodBarFEBRABAN(m);
}
void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Click(TObject* Sender) {
    if (Entrada) Entrada->AdrockRadioGroup2Click(Sender);
}
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit6Exit(TObject* Sender) {
    BancoFornecedorExit(Sender);
}
// The boleto bank edits of the HSBC collection page and the Bradesco (PAGFOR) third party's page:
// the bank's name in the label, its default bar-code type, the type's exit.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit13Exit(TObject*) {
    // The edit is looked up by name instead of taken from the sender, because Executa may call
    // this handler with a null sender. edBancoExit does the same.
    if (Entrada) Entrada->BancoBoletoExit(Controle("DBEdit13"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::edBancoExit(TObject*) {
    if (Entrada) Entrada->BancoBoletoExit(Controle("edBanco"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit(TObject* Sender) {
    BancoFornecedorExit(Sender);
}

// The favored bank's name beside its code.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorExit(TObject*) {
    TDataSet& m = Linha();
    if (!Editando()) return;
    TField& b = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
    // With no bank code the name already in BANCO_CREDITO stays as it is.
    if (b.IsNull()) return;
    Variant nome = BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", b.Value());
    // A code not found in the register writes an empty name, so the previous bank's name does not
    // remain beside the new code.
    m.FieldByName("BANCO_CREDITO").SetValue(VarIsNull(nome) ? Variant(std::string()) : nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(TObject* Sender) {
    // Once constroi has finished Entrada exists and does this work; the steps below serve only
    // while it is still null.
    if (Entrada) return Entrada->DBEdit2Exit(Sender);
    if (!Editando()) return;
    TDataSet& m = Linha();
    TField& b = m.FieldByName("CODIGO_BANCO_MODALIDADE");
    Variant nome, leiaute;
    // With no bank code both variants stay empty and are written that way, clearing the former
    // bank's name and layout.
    if (!b.IsNull()) {
        nome = BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", b.Value());
        leiaute = BuscaCampo("ZORVA_FIN.BANCO", "LEIAUTE_PAGFOR", "CODIGO_BANCO", b.Value());
    }
    m.FieldByName("BANCO_MODALIDADE").SetValue(nome);
    m.FieldByName("LEIAUTE_PAGFOR").SetValue(leiaute);
    // Set before MostraTabBanco, which reads it. A bank without a layout gives an empty text, so
    // 237 would open TabBradesco.
    leiaute_pagfor = VarIsNull(leiaute) || VarIsEmpty(leiaute) ? std::string() : leiaute.AsString();
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(TObject* Sender) {
    if (Entrada) return Entrada->dbeFilialCitiBankExit(Sender);
    auto* l = C<TLabel>("lblFilialCitiBank");
    if (!l) return;
    std::string f = textoCampo(Linha(), "CODIGO_FILIAL");
    // Without Entrada the label shows the branch code itself, or nothing when the field is empty.
    l->Caption = f.empty() ? std::string() : f;
}

// The supplier's key fills an empty key and key type of a new PIX transfer.
void TF_Titulo_Pagar_Detalhe_Modalidade::PadroesPixTransferencia() {
    // Limited to a row being inserted, so a stored transfer keeps its key even when the supplier's
    // has changed since.
    if (!Inserindo()) return;
    TQuery* titulo = &TituloAtual();
    Variant fornecedor = titulo->FieldByName("CODIGO_FORNECEDOR").Value();
    TDataSet& m = Linha();
    for (auto [campo, coluna] :
         {std::pair{"CHAVE_PIX", "CHAVE_PIX"}, std::pair{"TIPO_CHAVE", "TIPO_CHAVE"}}) {
        TField& f = m.FieldByName(campo);
        // Key and type are judged separately: a key already present stays, while an empty type is
        // still looked up.
        if (!f.IsNull() && !f.AsString().empty()) continue;
        Variant v = BuscaCampo("ZORVA_MAT.FORNECEDOR", coluna, "CODIGO_FORNECEDOR", fornecedor);
        // A supplier without a stored value leaves the field untouched instead of writing null to
        // it.
        if (!VarIsNull(v)) f.SetValue(v);
    }
}

}  // namespace zv
