// The modality window's INSS codes, FGTS flags, bank look-ups and searches, the supplier register
// update, F3 and Enter, and the defaults set when a control is left.

#include <algorithm>
#include <vector>

#include "banks/banco.h"
#include "core/rotinas.h"
#include "core/u_zorva_db.h"
#include "forms/search_dialogs.h"
#include "payables/captura_codbar.h"
#include "payables/modalidade_comum.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/db_ctrl_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace zv {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Called first in liga(), ahead of the tables below. Events are assigned, not chained, so a
// control wired there and again in liga() keeps the later handler.
void ligaFEBRABAN(Janela& j, TEntradaModalidade& e);

namespace {

// Turns an event sender into the key that the tables below are searched by. A null sender or an
// object that is not a component gives an empty string, which matches no table entry, so the
// table-driven handlers return without doing anything.
std::string nomeDe(TObject* o) {
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? c->Name() : std::string();
}

// A control that is absent, or that cannot take the focus at the moment, is skipped silently, so
// callers may name controls of pages that are hidden or disabled.
void foca(Janela& j, const std::string& nome) {
    if (auto* w = j.C<TWinControl>(nome); w && w->CanFocus()) w->SetFocus();
}

// The row in edit state for a value the user picked in a search.
TDataSet& linhaEditavel(Janela& j) {
    // Edit() is called from browse state only. A row already being inserted or edited keeps its
    // state and the values typed so far, and the caller writes the picked value into that same
    // row.
    TDataSet& m = j.Linha();
    if (m.State() == dsBrowse) m.Edit();
    return m;
}

// The condition narrows the look-up further: the paying bank passes one, the supplier's bank does
// not. Callers take a Null result as "no such bank" and write an empty text in its place.
Variant nomeBanco(const Variant& banco, const std::string& condicao = {}) {
    return BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco, condicao);
}

// BancoCreditoExit chooses between the first two wordings by the Credito value of the edit. The
// third serves the Bradesco edits of both the credit and the boleto handler.
const char* const kBancoFornecedorA = "Banco do Fornecedor não Localizado! Por favor, verifique!";
const char* const kBancoFornecedorB = "Banco do fornecedor não localizado! Por favor, verifique.";
const char* const kBancoNaoEncontrado = "Banco não encontrado. Verifique!";

// INSS code edits and their search buttons.
struct CodigoInss {
    // Component names, compared as text with the sender's name. The edit validates when it is
    // left; the button opens the search and then validates through that same edit's column.
    const char* edit;
    const char* botao;
};
// All six pages write the same column of the row, CODIGO_PARAMETRO_PAG_INSS. DBEdit11 with
// SpeedButton9 is left out because its exit shows no message; liga() and the search treat that
// pair separately.
const CodigoInss kCodigosInss[] = {
    {"EdtSicrediTributoCodPagamento", "SpbSicrediTributoCodPagamento"},
    {"Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"},
    {"edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"},
    {"edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"},
    {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"},
    {"dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"},
};

// Each of these boxes shows the single column PAGAMENTO_FGTS, so one click handler serves them all
// and reads the state from whichever box sent the event.
const char* const kFGTS[] = {"ckPagFGTSBB",   "ckPagFGTSReal", "CkBPgtoFGTSSicoob",
                             "cxDBCheckBox1", "cxDBCheckBox2", "CkBPgtoFGTSSicredi"};

// Credit-account bank edits: what each tests first and what a number without bank row causes.
enum class Credito {
    // Tests the text of the edit. Blank returns at once; a bank without a row shows the first
    // wording, leaves the credit bank's name empty and aborts.
    MensagemA,
    // Same path as MensagemA, with the second wording of the message.
    MensagemB,
    // Tests the column, not the edit. An unknown bank gives an empty name and no message, and bank
    // 1 also clears CODIGO_COMPENSACAO.
    BrasilCompensacao,
    // An empty column empties the name as well; an unknown bank leaves the name empty without a
    // message.
    Simples,
    // Works as Simples, but an unknown bank shows a message and gets the focus back. It does not
    // abort, so a caller carries on after it.
    Bradesco240,
    // Looks the name up without testing the column first, and a failed look-up is swallowed.
    Sempre,
    // Returns when the bank is zero or empty, leaving the earlier name as it was; otherwise it
    // goes on as Sempre.
    Hsbc,
    // Goes on as Sempre and then decides from the bank whether Panel14 is shown.
    Dda
};
struct BancoCredito {
    const char* edit;
    Credito tipo;
};
// Every edit here stands for CODIGO_BANCO_FORNECEDOR; what differs is the reaction, given by the
// second column. PesquisaBancoClick also searches this table: an edit found here is finished by
// BancoCreditoExit, and one that is not goes to BancoBoletoExit.
const BancoCredito kCredito[] = {
    {"edtBanrisulBancoFornecedor", Credito::MensagemA},
    {"DBEdit156", Credito::MensagemA},
    {"edtSafraBancoFornecedor", Credito::MensagemA},
    {"edtSofisaBancoFornecedor", Credito::MensagemA},
    {"Edt_CredioBancoFornecedorSicredi", Credito::MensagemB},
    {"dbeCodBancoForn", Credito::BrasilCompensacao},
    {"dbeCodBancoFornReal", Credito::Simples},
    {"dbeCodBancoFornUnb", Credito::Simples},
    {"dbeCodBancoFornCtb", Credito::Simples},
    {"dbeCodBancoFornItau", Credito::Simples},
    {"dbeCodBancoFornSantander", Credito::Simples},
    {"dbeCodBancoFornBradesco", Credito::Bradesco240},
    {"DBEdit19", Credito::Sempre},
    {"DBEdit6", Credito::Hsbc},
    {"DBEdit115", Credito::Dda},
};

// Boleto bank edits: the label of the bank's name and the page's bar-code type edit.
struct BancoBoleto {
    // Key of the entry, compared with the sender's name.
    const char* edit;
    // The label is optional at run time: BancoBoletoExit skips the caption when the control does
    // not exist.
    const char* rotulo;
    // After the bank is handled, this edit is passed to TipoCodBarExit, so the bar-code type is
    // processed as if the user had just left it.
    const char* tipo;
    bool reporta;  // an error of the name look-up leaves the handler
};
const BancoBoleto kBoleto[] = {
    {"edtBanrisulBancoFornecedorTT", "LblBancoFornBanrisul", "edtBanrisulTipoCodBarraTT", true},
    {"edBanco", "lbbanco", "dbtTipoCodBar", false},
    {"DBEdtCodBancoFornSicoob", "LblBancoFornSicoob", "DBEdTipoCodBarSicoob", true},
    {"DBEdt_CodBancoFornSicredi", "LblBancoFornSicredi", "DBEd_TipoCodBarSicredi", true},
    {"DBEdit13", "Label21", "dbtTipoCodBarHSBC", false},
    {"dbtCodBancoFornBB", "lblBancoForn", "dbtTipoCodBarBB", false},
    {"dbtCodBancoFornReal", "lblBancoFornReal", "dbtTipoCodBarReal", false},
    {"dbtCodBancoFornUnb", "lblBancoFornUnb", "dbtTipoCodBarUnb", false},
    {"dbtCodBancoFornCtb", "lblBancoFornCtb", "dbtTipoCodBarCtb", false},
    {"dbtCodBancoFornItau", "lblBancoFornItau", "dbtTipoCodBarItau", false},
    {"dbtCodBancoFornSantander", "lblBancoFornSantander", "dbtTipoCodBarSantander", false},
    {"dbtCodBancoFornBradesco", "lblBancoFornBradesco", "dbtTipoCodBarBradesco", false},
    {"edtSafraBancoFornecedorTT", "LblBancoFornSafra", "edtSafraTipoCodBarraTT", true},
    {"edtSofisaBancoFornecedorTT", "LblBancoFornSofisa", "edtSofisaTipoCodBarraTT", true},
};

// Bank search buttons and the edit whose column takes the choice.
const std::pair<const char*, const char*> kPesquisaBanco[] = {
    {"SpeedButton6", "DBEdit2"},
    {"SpeedButton2", "DBEdit19"},
    {"SpeedButton3", "DBEdit26"},
    {"SpeedButton8", "DBEdit6"},
    {"SpeedButton4", "DBEdit115"},
    {"SpeedButton29", "DBEdit156"},
    {"psqBancoBB1", "dbeCodBancoForn"},
    {"psqBancoReal1", "dbeCodBancoFornReal"},
    {"psqBancoUnb1", "dbeCodBancoFornUnb"},
    {"psqBancoCtb1", "dbeCodBancoFornCtb"},
    {"psqBancoItau1", "dbeCodBancoFornItau"},
    {"psqBancoSantander1", "dbeCodBancoFornSantander"},
    {"psqBancoBradesco", "dbeCodBancoFornBradesco"},
    {"btnBanrisulBancoFornecedor", "edtBanrisulBancoFornecedor"},
    {"btnSafraBancoFornecedor", "edtSafraBancoFornecedor"},
    {"btnSofisaBancoFornecedor", "edtSofisaBancoFornecedor"},
    {"SpB_CredioBancoFornecedorSicredi", "Edt_CredioBancoFornecedorSicredi"},
    {"B_Banco_Pagfor", "edBanco"},
    {"SpeedButton10", "DBEdit13"},
    {"psqBancoBB", "dbtCodBancoFornBB"},
    {"psqBancoReal", "dbtCodBancoFornReal"},
    {"psqBancoUnb", "dbtCodBancoFornUnb"},
    {"psqBancoCtb", "dbtCodBancoFornCtb"},
    {"psqBancoItau", "dbtCodBancoFornItau"},
    {"psqBancoSantander", "dbtCodBancoFornSantander"},
    {"psqBancoBradesco1", "dbtCodBancoFornBradesco"},
    {"SpBBancoFornSicoob", "DBEdtCodBancoFornSicoob"},
    {"SpB_BancoFornSicredi", "DBEdt_CodBancoFornSicredi"},
    {"btnBanrisulBancoTT", "edtBanrisulBancoFornecedorTT"},
    {"btnSafraBancoTT", "edtSafraBancoFornecedorTT"},
    {"btnSofisaBancoTT", "edtSofisaBancoFornecedorTT"},
};

// F3 in a lookup edit presses the search button beside it.
const std::pair<const char*, const char*> kF3[] = {
    {"DBEdit2", "SpeedButton6"},
    {"DBEdit19", "SpeedButton2"},
    {"DBEdit26", "SpeedButton3"},
    {"DBEdit6", "SpeedButton8"},
    {"DBEdit11", "SpeedButton9"},
    {"DBEdit13", "SpeedButton10"},
    {"DBEdit115", "SpeedButton4"},
    {"DBEdit156", "SpeedButton29"},
    {"edBanco", "B_Banco_Pagfor"},
    {"dbeCodBancoForn", "psqBancoBB1"},
    {"dbeCodBancoFornUnb", "psqBancoUnb1"},
    {"dbeCodBancoFornCtb", "psqBancoCtb1"},
    {"dbeCodBancoFornItau", "psqBancoItau1"},
    {"dbeCodBancoFornSantander", "psqBancoSantander1"},
    {"dbeCodBancoFornBradesco", "psqBancoBradesco"},
    {"dbeFilialCitiBank", "psqFilialCitiBank"},
    {"DBEdtCodBancoFornSicoob", "SpBBancoFornSicoob"},
    {"edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor"},
    {"edtBanrisulBancoFornecedorTT", "btnBanrisulBancoTT"},
    {"edtSafraBancoFornecedor", "btnSafraBancoFornecedor"},
    {"edtSafraBancoFornecedorTT", "btnSafraBancoTT"},
    {"edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor"},
    {"edtSofisaBancoFornecedorTT", "btnSofisaBancoTT"},
    {"edtBanrisulTipoCodBarraTT", "btnBanrisulTipoCodigoBarra"},
    {"edtSafraTipoCodBarraTT", "btnSafraTipoCodigoBarra"},
    {"edtSofisaTipoCodBarraTT", "btnSofisaTipoCodigoBarra"},
    {"dbeCodReceitaUnb", "psqCodPagGPSUnb"},
    {"dbeTipoDocUnb", "psqTipoDocUnb"},
    {"dbeCodBancoFornReal", "psqBancoReal1"},
    {"dbtTipoCodBar", "psqTipoCodBar"},
    {"dbtTipoCodBarHSBC", "psqTipoCodBarHSBC"},
    {"dbtTipoCodBarReal", "psqTipoCodBarReal"},
    {"dbtTipoCodBarUnb", "psqTipoCodBarUnb"},
    {"dbtTipoCodBarCtb", "psqTipoCodBarCtb"},
    {"dbtTipoCodBarItau", "psqTipoCodBarItau"},
    {"dbtTipoCodBarSantander", "psqTipoCodBarSantander"},
    {"dbtTipoCodBarBradesco", "psqTipoCodBarbradesco"},
    {"edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"},
    {"edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"},
    {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"},
    {"dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"},
    {"Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"},
    {"DBEdt_CodBancoFornSicredi", "SpB_BancoFornSicredi"},
    {"DBEd_TipoCodBarSicredi", "SpB_TipoCodigoBarraSicredi"},
    {"EdtSicrediTributoCodPagamento", "SpbSicrediTributoCodPagamento"},
    {"Edt_CredioBancoFornecedorSicredi", "SpB_CredioBancoFornecedorSicredi"},
    {"dbtCodBancoFornBB", "psqBancoBB"},
    {"dbtCodBancoFornReal", "psqBancoReal"},
    {"dbtCodBancoFornUnb", "psqBancoUnb"},
    {"dbtCodBancoFornCtb", "psqBancoCtb"},
    {"dbtCodBancoFornItau", "psqBancoItau"},
    {"dbtCodBancoFornSantander", "psqBancoSantander"},
    {"dbtCodBancoFornBradesco", "psqBancoBradesco1"},
    {"dbtTipoCodBarBB", "psqTipoCodBarBB"},
};

// The favored-name edits (RAZAO_SOCIAL_FAVORECIDO) whose exit sets the person type.
const char* const kFavorecidos[] = {"DBEdit4",
                                    "DBEdit32",
                                    "edtSofisaFavorecido",
                                    "dbeRazaoFavorecidoSofisa",
                                    "edtBanrisulFavorecido",
                                    "dbeRazaoFavorecidoBanrisul",
                                    "edtSafraFavorecido",
                                    "dbeRazaoFavorecidoSafra",
                                    "EdtSicrediFavorecido",
                                    "dbeRazaoFavorecidoSicredi"};

// Each PIX key memo and its key-type choice.
const std::pair<const char*, const char*> kMemosPix[] = {
    {"memoChave", "cxTipoChave"},
    {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"},
    {"edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"},
    {"edt_Banrisul_chave_pix", "ckb_Banrisul_tipo_chave_pix"},
};

// The buttons that open the bank register, one beside the paying bank and one a collection page.
const char* const kCadastroBanco[] = {"SpeedButton7",  "SpeedButton5",          "SpeedButton11",
                                      "cadBanco",      "SpeedButton15",         "SpeedButton17",
                                      "SpeedButton19", "SpeedButton21",         "SpeedButton14",
                                      "SpeedButton25", "SpeedButton31",         "SpeedButton36",
                                      "SpeedButton35", "btnCadastraBancoSafra", "SpeedButton37"};

// The payment-form combos chosen with the mouse only.
const char* const kCombosSemTeclado[] = {"DBComboBox1", "DBComboBox2"};

// The code is the second column, which is why PesquisaBancoClick sets ResultField to 2. The WHERE
// clause must stay last in the text, because the paying bank's search appends one more AND
// condition to it.
const char* const kSqlPesquisaBanco =
    "SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO "
    "WHERE NOME LIKE :wordsearch";

const char* const kSemDireitoFornecedor =
    "Atenção! Usuário sem permissão para atualizar o cadastro do fornecedor!";

}  // namespace

// Stores the window and wires nothing. The handlers set in liga() capture this object, so it has
// to live as long as the window's controls can raise events.
TEntradaModalidade::TEntradaModalidade(Janela& janela) : j_(janela) {}

// Connects the controls by name, so it has to run after they exist. Names are looked up one by one
// and an absent control is passed over, which lets one table cover pages that are not all present.
// An event holds one handler: a name placed in two tables for the same event would keep the last
// assignment.
void TEntradaModalidade::liga() {
    ligaFEBRABAN(j_, *this);
    for (const auto& c : kCodigosInss) {
        if (auto* e = j_.C<TWinControl>(c.edit))
            e->OnExit = [this](TObject* s) { ValidaCodigoPagamentoINSS(s); };
        if (auto* b = j_.C<TControl>(c.botao))
            b->OnClick = [this](TObject* s) { PesquisaCodigoPagamentoINSS(s); };
    }
    if (auto* e = j_.C<TWinControl>("DBEdit11"))
        e->OnExit = [this](TObject* s) { DBEdit11Exit(s); };
    if (auto* b = j_.C<TControl>("SpeedButton9"))
        b->OnClick = [this](TObject* s) { SpeedButton9Click(s); };
    if (auto* b = j_.C<TControl>("psqCodPagGPSUnb")) {
        b->Hint = "Pesquisa Banco";
        b->OnClick = [this](TObject* s) { psqCodPagGPSUnbClick(s); };
    }
    if (auto* b = j_.C<TControl>("psqTipoDocUnb")) {
        b->Hint = "Pesquisa Banco";
        b->OnClick = [this](TObject* s) { psqTipoDocUnbClick(s); };
    }
    for (const char* n : kFGTS)
        if (auto* c = j_.C<TDBCheckBox>(n)) {
            // Caption and hints are set here in code, so a change made to them on the form itself
            // is overwritten when liga() runs.
            c->Caption = "Pagamento de FGTS";
            c->OnClick = [this](TObject* s) { PagamentoFGTSChange(s); };
        }
    for (const auto& c : kCredito)
        if (auto* e = j_.C<TWinControl>(c.edit))
            e->OnExit = [this](TObject* s) { BancoCreditoExit(s); };
    for (const auto& b : kBoleto)
        if (auto* e = j_.C<TWinControl>(b.edit))
            e->OnExit = [this](TObject* s) { BancoBoletoExit(s); };
    for (const auto& [botao, edit] : kPesquisaBanco)
        if (auto* b = j_.C<TControl>(botao)) {
            b->Hint = "Pesquisa Banco";
            b->OnClick = [this](TObject* s) { PesquisaBancoClick(s); };
        }
    for (const char* n : kCadastroBanco)
        if (auto* b = j_.C<TControl>(n)) {
            b->Hint = "Cadastrar Bancos";
            b->OnClick = [this](TObject* s) { AbreCadastroBanco(s); };
        }
    for (const char* n : kCombosSemTeclado)
        if (auto* c = j_.C<TWinControl>(n)) {
            // A key set to zero counts as handled. OnKeyDown stops keys such as the arrows,
            // OnKeyPress stops choosing an item by its first letter; both are needed to keep the
            // keyboard from changing the payment form.
            c->OnKeyDown = [](TObject*, std::uint16_t& k, TShiftState) { k = 0; };
            c->OnKeyPress = [](TObject*, TKeyChar& k) { k = 0; };
        }
    if (auto* e = j_.C<TWinControl>("dbeFilialCitiBank"))
        e->OnExit = [this](TObject* s) { dbeFilialCitiBankExit(s); };
    if (auto* b = j_.C<TControl>("psqFilialCitiBank"))
        b->OnClick = [this](TObject* s) { psqFilialCitiBankClick(s); };
    if (auto* r = j_.C<TControl>("rgpBanrisulCamaraCompensacao"))
        r->OnClick = [this](TObject* s) { rgpBanrisulCamaraCompensacaoClick(s); };
    if (auto* r = j_.C<TControl>("rgpSafraCamaraCompensacao"))
        r->OnClick = [this](TObject* s) { rgpSafraCamaraCompensacaoClick(s); };
    j_.B_AtualizaCadForn->OnClick = [this](TObject* s) { B_AtualizaCadFornClick(s); };
    // F3 is wired only where both the edit and its button exist. Example: F3 in DBEdit2 clicks
    // SpeedButton6, which runs PesquisaBancoClick and, after a choice, DBEdit2Exit.
    for (const auto& [edit, botao] : kF3)
        if (auto* e = j_.C<TWinControl>(edit); e && j_.C<TControl>(botao))
            e->OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
                PesquisaF3KeyDown(s, k, sh);
            };
    // This edit is not in kF3, so its Enter handler does not compete with the F3 handler for the
    // same event.
    if (auto* e = j_.C<TWinControl>("edtSafraCodBarraTT"))
        e->OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
            edtSafraCodBarraTTKeyDown(s, k, sh);
        };
    for (const char* n : kFavorecidos)
        if (auto* e = j_.C<TWinControl>(n)) e->OnExit = [this](TObject* s) { FavorecidoExit(s); };
    if (auto* r = j_.C<TWinControl>("AdrockRadioGroup2"))
        r->OnExit = [this](TObject* s) { AdrockRadioGroup2Exit(s); };
    if (auto* r = j_.C<TWinControl>("AdrockRadioGroup3"))
        r->OnExit = [this](TObject* s) { AdrockRadioGroup3Exit(s); };
    if (auto* e = j_.C<TWinControl>("AdrockDBDateTimeEdit4"))
        e->OnExit = [this](TObject* s) { AdrockDBDateTimeEdit4Exit(s); };
    // The radio groups of the DOC page and the HSBC account type take no tab stop: the exits above
    // chain the focus through them, and a click focuses them.
    for (const char* n : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4",
                          "AdrockDBRadioGroup1", "rgTipoContaHSBC"})
        if (auto* r = j_.C<TWinControl>(n)) r->TabStop = false;
    for (const auto& [memo, tipo] : kMemosPix)
        if (auto* m = j_.C<TWinControl>(memo))
            m->OnKeyPress = [this](TObject* s, TKeyChar& k) { ChavePixKeyPress(s, k); };
    // The cut-field grids of SICOOB and Sicredi repeat their row for each field; leaving the value
    // edit writes it back.
    for (const char* g : {"DBCtrlGridBoletoSicoob", "DBCtrlGridBoletoSicredi"})
        if (auto* grid = j_.C<TDBCtrlGrid>(g)) grid->SetDataSource(j_.DS_Grid.get());
    // Leaving any of these three HSBC controls fills in the DOC purpose if it is still empty, so
    // the order in which the user visits them does not matter.
    for (const char* n : {"AdrockDBRadioGroup6", "rgTipoContaHSBC", "dbeCnpjCpfFavorecidoHSBC"})
        if (auto* e = j_.C<TWinControl>(n))
            e->OnExit = [this](TObject* s) { FinalidadeHSBCExit(s); };
}

// INSS codes and FGTS
// ------------------------------------------------------------------------------

namespace {

// Writes the parameter of the row's INSS code into the row; a code without a row clears the key and
// description it had. False when a code was typed and has no row.
bool leParametroInss(Janela& j) {
    // A zero or empty code skips the query, clears the two columns and returns true, so leaving
    // the edit blank is not reported. A code such as 9999 without a row clears the same columns
    // but returns false, and the caller decides whether to say so.
    TDataSet& m = j.Linha();
    std::int64_t codigo = inteiroCampo(m, "CODIGO_PARAMETRO_PAG_INSS");
    if (codigo != 0) {
        TQuery q("Data_Base");
        q.SQL().SetText(
            "SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO "
            "FROM ZORVA_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO_PAGAMENTO_INSS = :CODIGO");
        q.ParamByName("CODIGO").SetAsLargeInt(codigo);
        q.Open();
        if (!q.IsEmpty()) {
            // Key and description come from the same record and are written together, so the row
            // does not keep the key of one code beside the text of another.
            m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").SetAsLargeInt(q.Fields(0).AsLargeInt());
            m.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetValue(q.Fields(1).Value());
            return true;
        }
    }
    j.Limpa({"ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"});
    return codigo == 0;
}

}  // namespace

// Database errors are shown.
void TEntradaModalidade::ValidaCodigoPagamentoINSS(TObject*) {
    // Outside edit and insert the row must not be written, and leParametroInss writes in both of
    // its outcomes, so the state is tested before calling it.
    if (!j_.Editando()) return;
    if (!leParametroInss(j_))
        MessageDlg("Atenção! \rCódigo de Pagamento não localizado!", mtError, {mbOK});
}

// One search for all the INSS buttons. The sender's name finds the edit, the chosen code goes into
// the row, and the edit's own exit check then fills in key and description, just as for a typed
// code.
void TEntradaModalidade::PesquisaCodigoPagamentoINSS(TObject* Sender) {
    std::string botao = nomeDe(Sender);
    const char* edit = nullptr;
    for (const auto& c : kCodigosInss)
        if (botao == c.botao) edit = c.edit;
    // The HSBC pair is not in the table, so its edit is set by hand; an unknown button leaves the
    // pointer null and the search does not open.
    if (botao == "SpeedButton9") edit = "DBEdit11";
    if (!edit) return;
    foca(j_, edit);
    TQuery& q = *F_PesquisaGlobal->Query;
    q.SQL().Clear();
    q.SQL().Add(
        "SELECT /*PRG #6018 */ codigo_pagamento_inss \"Código\", substr(descricao,1,250) "
        "\"Descrição\"  ");
    q.SQL().Add("FROM ZORVA_RH.PARAMETRO_PAGAMENTO_INSS WHERE ");
    q.SQL().Add("descricao Like :WordSearch");
    // Column numbers start at 1 here: 1 is the code, 2 the description. The user searches by the
    // description, through the :WordSearch parameter.
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    Variant v = F_PesquisaGlobal->Open();
    // Null means that nothing was chosen. Returning before linhaEditavel keeps a cancelled search
    // from putting the row into edit state.
    if (VarIsNull(v)) return;
    std::int64_t codigo = 0;
    if (!TryStrToInt64(Trim(v.AsString()), codigo)) return;
    linhaEditavel(j_).FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsLargeInt(codigo);
    // The conversion to std::string compares the characters; two const char pointers would be
    // compared by address.
    if (std::string(edit) == "DBEdit11")
        DBEdit11Exit(Sender);
    else
        ValidaCodigoPagamentoINSS(Sender);
}

// The HSBC page shows no message for a code without a row; its key goes with the description.
void TEntradaModalidade::DBEdit11Exit(TObject*) {
    if (!j_.Editando()) return;
    if (!leParametroInss(j_))
        j_.Linha().FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString("");
}

void TEntradaModalidade::SpeedButton9Click(TObject* Sender) {
    PesquisaCodigoPagamentoINSS(Sender);
}

// Uses the same query as psqTipoDocUnbClick but takes its first column, the receipt code; the
// other search takes the third. A change to the column order of SQL_TipoDocUnb must keep both
// positions.
void TEntradaModalidade::psqCodPagGPSUnbClick(TObject*) {
    foca(j_, "dbeCodReceitaUnb");
    TQuery& q = *F_PesquisaGlobal->Query;
    q.SQL().Clear();
    q.SQL().Add(j_.SQL_TipoDocUnb);
    F_PesquisaGlobal->ResultField = 1;
    // The shared search form keeps its settings between uses, so each search sets ResultField and
    // WordSearch again before opening it.
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    if (!VarIsNull(v))
        linhaEditavel(j_).FieldByName("CODIGO_RECEITA_TRIBUTO").SetAsString(v.AsString());
}

void TEntradaModalidade::psqTipoDocUnbClick(TObject*) {
    foca(j_, "dbeTipoDocUnb");
    TQuery& q = *F_PesquisaGlobal->Query;
    q.SQL().Clear();
    q.SQL().Add(j_.SQL_TipoDocUnb);
    F_PesquisaGlobal->ResultField = 3;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    if (!VarIsNull(v)) linhaEditavel(j_).FieldByName("TIPO_DOCUMENTO").SetAsString(v.AsString());
}

// The box posts its value at once, before the screen is configured from it.
void TEntradaModalidade::PagamentoFGTSChange(TObject* Sender) {
    // A click can arrive before the table exists or while the row is only being shown; neither may
    // write the row or rearrange the screen.
    if (!j_.MainTable || !j_.Editando()) return;
    TField& f = j_.Linha().FieldByName("PAGAMENTO_FGTS");
    // Null counts as unchecked, so an unchecked box over a null column writes nothing and the
    // column stays null. The field is written only when the box and the column disagree.
    bool marcado = f.IsNull() ? false : f.AsInteger() == 1;
    if (auto* c = dynamic_cast<TCustomCheckBox*>(Sender); c && c->Checked() != marcado) {
        f.SetAsInteger(c->Checked() ? 1 : 0);
        marcado = c->Checked();
    }
    // Done for new rows only: on an existing row the contributor type already stored stays as it
    // is.
    if (j_.Inserindo() && marcado) j_.Linha().FieldByName("TIPO_CONTRIBUINTE").SetAsInteger(2);
    j_.ConfiguraTelaModalidade();
}

// Banks
// --------------------------------------------------------------------------------------------

void TEntradaModalidade::DBEdit2Exit(TObject*) {
    // Runs for the paying bank. It first proposes the supplier's bank, then reads the paying
    // bank's name and layout, and finally lets MostraTabBanco choose the page. A closed dataset
    // counts as bank 0 and goes straight to that last step.
    TDataSet& m = j_.Linha();
    std::int64_t banco = m.Active() ? inteiroCampo(m, "CODIGO_BANCO_MODALIDADE") : 0;
    if (banco != 0) {
        if (j_.Editando()) {
            TQuery q("Data_Base");
            // NVL takes the first bank that is not null: the one saved in this modality, then the
            // supplier's own, then that of the entity's active account. Example: saved null,
            // supplier 237, account 341 gives 237. The outer joins keep the title's row when there
            // is no saved modality or no active account.
            q.SQL().SetText(
                "SELECT /*PRG #6018 */ NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, "
                "C.CODIGO_BANCO)) CODIGO_BANCO_FORNECEDOR FROM ZORVA_FIN.TITULO_PAGAR T "
                "JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
                "LEFT JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M ON "
                "M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade "
                "LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE C ON C.ID_ENTIDADE = F.ID_ENTIDADE "
                "AND C.ATIVA = 1 WHERE T.SEQUENCIAL_TITULO_PAGAR = :titulo");
            q.ParamByName("titulo").SetAsLargeInt(inteiroCampo(m, "SEQUENCIAL_TITULO_PAGAR"));
            q.ParamByName("titulo_modalidade")
                .SetAsLargeInt(inteiroCampo(m, "ID_TITULO_PAGAR_MODALIDADE"));
            q.Open();
            TField& fav = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
            // The user's choice stands; an empty one takes the default, and no default stays null.
            if (!q.IsEmpty() && !q.Fields(0).IsNull() && fav.IsNull() && !fav.ReadOnly) {
                fav.SetAsLargeInt(inteiroCampo(q, "CODIGO_BANCO_FORNECEDOR"));
                // The name is written with the code because setting the column in code does not
                // pass through BancoCreditoExit, which does this for a typed bank.
                Variant nome = nomeBanco(fav.Value());
                m.FieldByName("BANCO_CREDITO")
                    .SetValue(VarIsNull(nome) ? Variant(std::string()) : nome);
            }
        }
        // Both look-ups carry this filter, so a bank that exists but has no
        // REMESSA_PAGAMENTO_ELETRONICO gives Null and ends in the message below, like a bank that
        // does not exist.
        const std::string remessa = " REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL ";
        Variant bancoChave(banco);
        Variant nome = nomeBanco(bancoChave, remessa);
        Variant leiaute =
            BuscaCampo("ZORVA_FIN.BANCO", "LEIAUTE_PAGFOR", "CODIGO_BANCO", bancoChave, remessa);
        if (j_.Editando()) {
            m.FieldByName("BANCO_MODALIDADE").SetValue(nome);
            // FindField returns null for an absent column where FieldByName would raise an error,
            // so a dataset without LEIAUTE_PAGFOR is accepted.
            if (TField* l = m.FindField("LEIAUTE_PAGFOR")) l->SetValue(leiaute);
        }
        // Null and unassigned variants both become an empty string before AsString is called. The
        // value is kept in the window outside edit state too, because the page has to be chosen
        // for a row that is only being viewed.
        j_.leiaute_pagfor =
            VarIsNull(leiaute) || VarIsEmpty(leiaute) ? std::string() : leiaute.AsString();
        // Without a layout there is no page to show. The bank pages are hidden so that the one of
        // the previous bank does not remain, and Abort stops the handler before MostraTabBanco and
        // also stops whoever called it.
        if (Trim(j_.leiaute_pagfor).empty()) {
            MessageDlg("Banco não Localizado! Por favor, verifique!", mtError, {mbOK});
            for (const char* t :
                 {"TabBrasil", "TabSantander", "tabBanrisul", "TabBradesco", "TabBradescoCNAB240",
                  "TabItau", "TabReal", "TabHSBC", "TabUnibanco", "TabCitibank", "tabSofisa",
                  "TbSSicoob", "tabSafra", "TabSicredi"})
                j_.Mostra(t, false);
            Abort();
        }
    }
    j_.MostraTabBanco();
}

// One exit for all the credit-account edits: the sender's name finds the table entry and its
// Credito value picks the branch. In each branch CODIGO_BANCO_FORNECEDOR is the source and
// BANCO_CREDITO receives the name.
void TEntradaModalidade::BancoCreditoExit(TObject* Sender) {
    std::string nome = nomeDe(Sender);
    const BancoCredito* c = nullptr;
    for (const auto& x : kCredito)
        if (nome == x.edit) c = &x;
    if (!c || !j_.Editando()) return;
    TDataSet& m = j_.Linha();
    TField& banco = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
    TField& credito = m.FieldByName("BANCO_CREDITO");
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    // Writes the name or an empty text, so the name of the previous bank does not survive an
    // unknown one. The result tells whether the bank has a row; branches that do not report it
    // ignore the result.
    auto nomeOuVazio = [&]() {
        Variant n = nomeBanco(banco.Value());
        credito.SetValue(VarIsNull(n) ? Variant(std::string()) : n);
        return !VarIsNull(n);
    };
    switch (c->tipo) {
        case Credito::MensagemA:
        case Credito::MensagemB:
            // These pages test the typed text, so a sender that is not an edit returns here as
            // well as a blank one. The name already in the row is then left alone.
            if (!e || Trim(e->Text()).empty()) return;
            if (!nomeOuVazio()) {
                MessageDlg(c->tipo == Credito::MensagemA ? kBancoFornecedorA : kBancoFornecedorB,
                           mtError, {mbOK});
                credito.SetAsString("");
                Abort();
            }
            return;
        case Credito::BrasilCompensacao:
            if (textoCampo(m, "CODIGO_BANCO_FORNECEDOR").empty()) return;
            nomeOuVazio();
            if (inteiroCampo(m, "CODIGO_BANCO_FORNECEDOR") == 1)
                m.FieldByName("CODIGO_COMPENSACAO").Clear();
            return;
        case Credito::Simples:
        case Credito::Bradesco240:
            if (textoCampo(m, "CODIGO_BANCO_FORNECEDOR").empty()) {
                credito.SetAsString("");
                return;
            }
            if (!nomeOuVazio() && c->tipo == Credito::Bradesco240) {
                MessageDlg(kBancoNaoEncontrado, mtError, {mbOK});
                foca(j_, c->edit);
            }
            return;
        case Credito::Hsbc:
            // Zero leaves the handler before the name is touched; any other bank shares the
            // look-up below with the other two kinds.
            if (inteiroCampo(m, "CODIGO_BANCO_FORNECEDOR") == 0) return;
            [[fallthrough]];
        case Credito::Sempre:
        case Credito::Dda:
            // EAbort derives from Exception, so it has to be caught first and passed on; the
            // general handler would otherwise swallow a deliberate stop.
            try {
                nomeOuVazio();
            } catch (const EAbort&) {
                throw;
            } catch (const Exception&) {
                // This family keeps going without the name.
            }
            if (c->tipo == Credito::Dda) {
                std::int64_t b = inteiroCampo(m, "CODIGO_BANCO_FORNECEDOR");
                // Shown for a bank that is filled in and is not 237. Null hides it, 237 hides it,
                // 341 shows it.
                if (j_.Controle("Panel14")) j_.Mostra("Panel14", !banco.IsNull() && b != 237);
            }
            return;
    }
}

// Leaving a boleto's bank does two things: it refreshes the label with the bank's name and
// proposes the bar-code type that goes with the bank. Unlike the credit handler it does not ask
// for edit state, so the label is also right on a row that is only being viewed.
void TEntradaModalidade::BancoBoletoExit(TObject* Sender) {
    std::string nome = nomeDe(Sender);
    const BancoBoleto* b = nullptr;
    for (const auto& x : kBoleto)
        if (nome == x.edit) b = &x;
    if (!b) return;
    TDataSet& m = j_.Linha();
    TField& banco = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
    auto* rotulo = j_.C<TControl>(b->rotulo);
    try {
        // A null bank is not looked up; it empties the label directly.
        Variant n = banco.IsNull() ? Null() : nomeBanco(banco.Value());
        if (rotulo) rotulo->Caption = VarIsNull(n) ? std::string() : n.AsString();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // Pages without the flag go on to the bar-code type after a failed look-up. Their label
        // then keeps its earlier caption, because the assignment was not reached.
        if (b->reporta) throw;
    }
    // An empty caption beside a bank that is not null means that the bank has no row. Only this
    // page reports it; the handler still goes on afterwards.
    if (nome == "dbtCodBancoFornBradesco" && rotulo && rotulo->Caption.empty() && !banco.IsNull()) {
        MessageDlg(kBancoNaoEncontrado, mtError, {mbOK});
        foca(j_, nome);
    }
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    std::int64_t atual = banco.IsNull() ? 0 : banco.AsLargeInt();
    // NovoCodBanco is the bank for which a default type was last sought. Example: it holds 237 and
    // the user types 341: the default of 341 replaces the type. Leaving the edit again finds 341
    // on both sides, so a type the user picked in the meantime is kept.
    bool novoBanco = e && !Trim(e->Text()).empty() && atual != j_.NovoCodBanco;
    // An empty type is filled even when the bank did not change, so clearing the type and leaving
    // the bank edit brings the default back.
    if (novoBanco || textoCampo(m, "ID_TIPO_CODBAR").empty()) {
        std::int64_t t =
            banco.IsNull() ? 0 : j_.TipoCodBarPadrao(inteiroCampo(m, "CODIGO_BANCO_FORNECEDOR"));
        // Recorded even when no default exists, so the same bank does not count as new at the next
        // exit.
        j_.NovoCodBanco = atual;
        if (t > 0) {
            j_.Escreve("ID_TIPO_CODBAR", Variant(t));
        } else if (nome == "DBEdt_CodBancoFornSicredi") {
            // Sicredi drops the old type when the new bank has no default, since it belonged to
            // the previous bank. Type and label must both be filled, and the bar-code fields are
            // then laid out again for a row without a type.
            auto* tipo = j_.C<TCustomEdit>(b->tipo);
            auto* lbl = j_.C<TControl>("LblTipoCodigoBarraSicredi");
            if (tipo && lbl && !Trim(tipo->Text()).empty() && !Trim(lbl->Caption).empty()) {
                j_.Escreve("ID_TIPO_CODBAR", Null());
                lbl->Caption.clear();
                j_.MostraCamposCodBarra();
            }
        }
    }
    // Runs whether or not the type was changed above, so label and fields of the type follow the
    // row in both cases.
    j_.TipoCodBarExit(j_.Controle(b->tipo));
}

// Every bank search passes through here. A chosen code is written into the row and the exit
// handler of the matching edit is then called directly, because setting the column in code does
// not raise that event.
void TEntradaModalidade::PesquisaBancoClick(TObject* Sender) {
    std::string botao = nomeDe(Sender);
    const char* edit = nullptr;
    for (const auto& [b, e] : kPesquisaBanco)
        if (botao == b) edit = e;
    if (!edit) return;
    foca(j_, edit);
    TQuery& q = *F_PesquisaGlobal->Query;
    q.SQL().Clear();
    q.SQL().Add(kSqlPesquisaBanco);
    // SpeedButton6 chooses the paying bank, so its list is limited by the same condition that
    // DBEdit2Exit applies; other banks would be refused there.
    if (botao == "SpeedButton6") q.SQL().Add(" AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL");
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    Variant v = F_PesquisaGlobal->Open();
    if (VarIsNull(v)) return;
    std::int64_t n = 0;
    // A value that is not a number is dropped before the row enters edit state.
    if (!TryStrToInt64(Trim(v.AsString()), n)) return;
    bool pagador = botao == "SpeedButton6";
    linhaEditavel(j_)
        .FieldByName(pagador ? "CODIGO_BANCO_MODALIDADE" : "CODIGO_BANCO_FORNECEDOR")
        .SetAsLargeInt(n);
    TObject* e = j_.Controle(edit);
    if (pagador) {
        DBEdit2Exit(e);
    } else if (botao == "SpeedButton3") {
        // DBEdit26 is in neither exit table. Its search refreshes the credit bank's name through
        // DBEdit19, which stands for the same column, provided that edit shows something.
        if (auto* d = j_.C<TCustomEdit>("DBEdit19"); d && !d->Text().empty()) BancoCreditoExit(d);
    } else if (std::any_of(std::begin(kCredito), std::end(kCredito),
                           [&](const BancoCredito& c) { return std::string(edit) == c.edit; })) {
        // The list is searched by the edit's name, so moving an edit between kCredito and kBoleto
        // also changes what happens after a search.
        BancoCreditoExit(e);
    } else {
        BancoBoletoExit(e);
    }
}

void TEntradaModalidade::dbeFilialCitiBankExit(TObject*) {
    auto* l = j_.C<TControl>("lblFilialCitiBank");
    if (!l) return;
    TDataSet& m = j_.Linha();
    // A closed dataset is treated like an empty branch, and the label is cleared without a query.
    std::string filial = m.Active() ? textoCampo(m, "CODIGO_FILIAL") : std::string();
    if (filial.empty()) {
        l->Caption.clear();
        return;
    }
    TQuery q("Data_Base");
    // The window's branch query is wrapped as a subquery and filtered by its column alias. Quoted
    // names are case-sensitive, so that query must keep the aliases "Código" and "Filial" exactly
    // as they are written here.
    q.SQL().SetText("SELECT /*PRG #6018 */ * FROM (" + j_.SQL_FilialCitiBank +
                    ") WHERE \"Código\" = :codigo_filial");
    q.ParamByName("codigo_filial").SetAsString(filial);
    q.Open();
    l->Caption = q.IsEmpty() ? std::string() : q.FieldByName("Filial").AsString();
}

void TEntradaModalidade::psqFilialCitiBankClick(TObject*) {
    foca(j_, "dbeFilialCitiBank");
    TQuery& q = *F_PesquisaGlobal->Query;
    q.SQL().Clear();
    q.SQL().Add(j_.SQL_FilialCitiBank);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    if (!VarIsNull(v)) linhaEditavel(j_).FieldByName("CODIGO_FILIAL").SetAsString(v.AsString());
}

// Item 2 is PIX. The order matters: controls first, then the stale key, and the refusal last,
// because Abort ends the handler and the steps before it must already have been done.
void TEntradaModalidade::rgpBanrisulCamaraCompensacaoClick(TObject*) {
    auto* r = j_.C<TCustomRadioGroup>("rgpBanrisulCamaraCompensacao");
    if (!r) return;
    bool pix = r->ItemIndex() == 2;
    // A disabled group means the page is locked, so its PIX controls are not opened for input. The
    // checks on the payment form below still run.
    if (r->Enabled) {
        j_.Habilita("pnlBanrisulPix", pix);
        j_.Habilita("ckb_Banrisul_tipo_chave_pix", pix);
        j_.Habilita("ckb_Banrisul_tipo_conta_pix", pix);
        if (auto* m = j_.C<TCustomEdit>("edt_Banrisul_chave_pix")) m->ReadOnly = !pix;
    }
    bool transferenciaPix = j_.Forma() == "45";
    // Form 45 is the transfer by PIX. Under any other form the key and its type are removed from
    // the row, even when the item clicked was not PIX.
    if (!transferenciaPix) j_.Limpa({"CHAVE_PIX", "TIPO_CHAVE"});
    if (pix && !transferenciaPix) {
        Application->MessageBox(
            "Atenção: Somente é permitido PIX para Forma de Lançamento = "
            "\"Transferências via PIX\"",
            ".:: Opção Não Disponível ::.", MB_OK | MB_ICONINFORMATION);
        Abort();
    }
}

// Safra's clearing house has no PIX item: a choice only drops a key the row no longer uses.
void TEntradaModalidade::rgpSafraCamaraCompensacaoClick(TObject*) {
    if (j_.Forma() != "45") j_.Limpa({"CHAVE_PIX", "TIPO_CHAVE"});
}

void TEntradaModalidade::AbreCadastroBanco(TObject*) {
    Application->CreateForm(F_Banco);
    struct Libera {
        // The destructor frees the form and sets the global pointer to null when the function is
        // left, also when ShowModal raises an exception.
        ~Libera() { FreeAndNil(F_Banco); }
    } libera;
    F_Banco->ShowModal();
}

// Supplier register update ------------------------------------------------------------------------

bool TEntradaModalidade::PodeAtualizarFornecedor() const {
    // The right is read from the database for the connected user, ignoring letter case. No row, a
    // null value or any value other than 1 means no permission.
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ ATUALIZA FROM ZORVA.USUARIO_DIREITO_CADASTRO "
        "WHERE UPPER(USUARIO) = UPPER(USER) AND CADASTRO = :CADASTRO");
    q.ParamByName("CADASTRO").SetAsString("FORNECEDOR");
    q.Open();
    return !q.IsEmpty() && !q.Fields(0).IsNull() && q.Fields(0).AsInteger() == 1;
}

// Copies the row's bank account, or its PIX key, into the supplier register. Permission and
// confirmation come first; then the reading of the old values, the update and the audit row share
// one transaction, so a failure in any of them undoes the change.
void TEntradaModalidade::B_AtualizaCadFornClick(TObject*) {
    if (!j_.B_AtualizaCadForn->Enabled || !PodeAtualizarFornecedor()) {
        MessageDlg(kSemDireitoFornecedor, mtWarning, {mbOK});
        Abort();
    }
    if (MessageDlg("Confirma a atualização dos dados referente \r a banco, agência e "
                   "conta-corrente no cadastro do fornecedor?",
                   mtInformation, {mbYes, mbNo}) != mrYes)
        return;
    TDataSet& m = j_.Linha();
    // The supplier comes from the title, not from the modality row, and the same value serves the
    // comparison, the update and the audit text.
    Variant fornecedor = j_.TituloAtual().FieldByName("CODIGO_FORNECEDOR").Value();
    long long banco = j_.Banco();
    std::string forma = j_.Forma();
    // Both the bank and the form must match. Bank 341 with form 45 updates the two key columns;
    // bank 341 with form 01, or bank 1 with form 45, updates the five account columns.
    bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637) &&
               (forma == "45" || forma == "47");
    // Column of the supplier, its new value and whether it is a number.
    struct Coluna {
        const char* nome;
        Variant valor;
        // Selects the parameter type below; a null value carries no type of its own.
        bool numero;
    };
    std::vector<Coluna> colunas;
    auto numeroDe = [&](const char* campo) {
        TField& f = m.FieldByName(campo);
        std::int64_t n = 0;
        // Surrounding blanks are ignored. An empty column and a text that is not a whole number
        // both give Null, which the update stores as NULL in the supplier.
        return f.IsNull() || !TryStrToInt64(Trim(f.AsString()), n) ? Null() : Variant(n);
    };
    auto textoDe = [&](const char* campo) {
        TField& f = m.FieldByName(campo);
        return f.IsNull() ? Null() : Variant(f.AsString());
    };
    auto coluna = [](const char* nome, Variant valor, bool numero) {
        return Coluna{nome, std::move(valor), numero};
    };
    try {
        if (pix) {
            // Runs the key memo's exit before its values are read, since a click on the button
            // need not have gone through it. It stands inside the outer try, so an error there is
            // reported like the others and an abort passes on to the caller.
            j_.DBM_chave_pixExit(nullptr);
            colunas = {coluna("tipo_chave", textoDe("TIPO_CHAVE"), false),
                       coluna("chave_pix", textoDe("CHAVE_PIX"), false)};
        } else {
            colunas = {
                coluna("codigo_banco", numeroDe("CODIGO_BANCO_FORNECEDOR"), true),
                coluna("codigo_agencia", numeroDe("CODIGO_AGENCIA_FORNECEDOR"), true),
                coluna("digito_agencia", textoDe("DIGITO_AGENCIA_FORNECEDOR"), false),
                coluna("conta_corrente_fornecedor", numeroDe("CONTA_CORRENTE_FORNECEDOR"), true),
                coluna("digito_conta_corrente", textoDe("DIGITO_CONTA_FORNECEDOR"), false)};
        }
        TDatabase& db = j_.TituloAtual().Database();
        db.ensureConnected();
        std::string mudadas;
        db.StartTransaction();
        try {
            // Which columns change, for the audit row.
            TQuery atual("Data_Base");
            std::string lista;
            // The select list is built in the order of the vector, and the loop below depends on
            // it: Fields(i) is the old value of colunas[i].
            for (const auto& c : colunas) lista += std::string(lista.empty() ? "" : ", ") + c.nome;
            atual.SQL().SetText(
                "SELECT /*PRG #6018 */ " + lista +
                " FROM ZORVA_MAT.FORNECEDOR WHERE codigo_fornecedor = :codigo_fornecedor");
            atual.ParamByName("codigo_fornecedor").SetValue(fornecedor);
            atual.Open();
            for (std::size_t i = 0; i < colunas.size(); ++i) {
                TField& f = atual.Fields(static_cast<int>(i));
                std::string antes =
                    atual.IsEmpty() || f.IsNull() ? std::string() : Trim(f.AsString());
                std::string depois =
                    VarIsNull(colunas[i].valor) ? std::string() : Trim(colunas[i].valor.AsString());
                // Both sides are compared as trimmed text, with null equal to empty. Example:
                // agency 123 against 123 and digit null against 5 leaves just "digito_agencia" in
                // the list. The list feeds the audit text; the update writes all its columns
                // regardless.
                if (antes != depois)
                    mudadas += std::string(mudadas.empty() ? "" : ", ") + colunas[i].nome;
            }
            TQuery u("Data_Base");
            std::string sets;
            // Column names come from the constants above and each doubles as its parameter's name,
            // so the values travel as parameters and not as SQL text.
            for (const auto& c : colunas)
                sets += std::string(sets.empty() ? "" : ", ") + c.nome + " = :" + c.nome;
            u.SQL().SetText("UPDATE /*PRG #6018 */ ZORVA_MAT.FORNECEDOR SET " + sets +
                            " WHERE codigo_fornecedor = :codigo_fornecedor");
            for (const auto& c : colunas) {
                TParam& p = u.ParamByName(c.nome);
                if (VarIsNull(c.valor)) {
                    // A null gives the parameter nothing to derive a type from, so the type is set
                    // before the value.
                    p.SetDataType(c.numero ? ftLargeint : ftString);
                    p.SetValue(Null());
                } else if (c.numero) {
                    p.SetAsLargeInt(c.valor.AsInt64());
                } else {
                    p.SetAsString(c.valor.AsString());
                }
            }
            u.ParamByName("codigo_fornecedor").SetValue(fornecedor);
            u.ExecSQL();
            TQuery log("Data_Base");
            log.SQL().SetText(
                "INSERT INTO ZORVA.LOG_ZORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
                "VALUES (USER, SYSDATE, :FORM, :ACTION, :OBSERVACAO)");
            log.ParamByName("FORM").SetAsString(j_.Name());
            log.ParamByName("ACTION").SetAsString("ATUALIZA FORNECEDOR");
            // The audit row is written even when nothing differed, with a text saying so. It lists
            // column names and not their values.
            log.ParamByName("OBSERVACAO")
                .SetAsString("Fornecedor " + fornecedor.AsString() + ": " +
                             (mudadas.empty() ? "nenhuma coluna alterada" : mudadas));
            log.ExecSQL();
            db.Commit();
        } catch (...) {
            // The open transaction is tested first because the failure may already have ended it.
            // The exception is then rethrown so that the handlers outside choose the message.
            if (db.InTransaction()) db.Rollback();
            throw;
        }
        // Shown for the account columns only; an update of the PIX key ends without a message.
        if (!pix) MessageDlg("Dados atualizados!", mtWarning, {mbOK});
    } catch (const EAbort&) {
        throw;
    } catch (const EDatabaseError& e) {
        Application->MessageBox("Erro ao atualizar os dados do fornecedor. (" + e.Message() + ")",
                                "", MB_OK);
    } catch (const Exception& e) {
        MessageDlg(
            "Não foi possível atualizar os dados no cad. do fornecedor! (" + e.Message() + ")",
            mtWarning, {mbOK});
        Abort();
    }
}

// Shortcuts and small handlers
// ---------------------------------------------------------------------

std::span<const std::pair<const char*, const char*>> atalhosF3() {
    return kF3;
}

// A locked field never changes through F3: the button must be shown and enabled, the edit enabled.
void TEntradaModalidade::PesquisaF3KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState) {
    if (Key != VK_F3) return;
    std::string edit = nomeDe(Sender);
    for (const auto& [e, b] : kF3) {
        if (edit != e) continue;
        auto* botao = j_.C<TControl>(b);
        auto* campo = j_.C<TControl>(e);
        // Click() runs the button's own handler, so F3 and the mouse take the same path. The
        // search ends at the first entry for the edit, whether or not the button was pressed.
        if (botao && campo && botao->Visible && botao->Enabled && campo->Enabled) botao->Click();
        return;
    }
}

// Enter stores what was typed or scanned, by its length: 44 characters are the bar code itself, 47
// are the typeable line, from which the bar code is also worked out. Any other length leaves both
// columns empty.
void TEntradaModalidade::edtSafraCodBarraTTKeyDown(TObject* Sender, std::uint16_t& Key,
                                                   TShiftState) {
    if (Key != VK_RETURN) return;
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    if (!e || e->Text().empty() || e->Text() == "!") return;
    j_.SetarCodBarraBoleto();
    // The text is copied before the two columns are cleared, so the lengths are judged on the
    // user's input even if clearing them changes what the edit shows.
    std::string t = e->Text();
    j_.Limpa({"LINHA_DIGITAVEL_BOLETO", "CODIGO_BARRA_BOLETO"});
    if (t.size() == 44) {
        j_.Escreve("CODIGO_BARRA_BOLETO", Variant(t));
    } else if (t.size() == 47) {
        j_.Escreve("LINHA_DIGITAVEL_BOLETO", Variant(t));
        j_.Escreve("CODIGO_BARRA_BOLETO", Variant(LinhaDigitavelParaCodBarra(t)));
    }
}

// A name typed marks the favored as a person only when no type was chosen.
void TEntradaModalidade::FavorecidoExit(TObject*) {
    TDataSet& m = j_.Linha();
    // No name means no favored party yet, so the person type stays open. A type that is blank
    // after trimming counts as not chosen.
    if (!m.Active() || textoCampo(m, "RAZAO_SOCIAL_FAVORECIDO").empty()) return;
    if (Trim(textoCampo(m, "TIPO_PESSOA_FAVORECIDO")).empty())
        j_.Escreve("TIPO_PESSOA_FAVORECIDO", Variant(std::string("F")));
}

// Groups 3 and 4 take turns: item 1 shows group 4, and any other item, including no selection,
// shows group 3. AdrockRadioGroup2Exit relies on this visibility to pass the focus on.
void TEntradaModalidade::AdrockRadioGroup2Click(TObject*) {
    auto* r = j_.C<TCustomRadioGroup>("AdrockRadioGroup2");
    if (!r) return;
    bool mesma = r->ItemIndex() == 1;
    j_.Mostra("AdrockRadioGroup3", !mesma);
    j_.Mostra("AdrockRadioGroup4", mesma);
}

void TEntradaModalidade::AdrockRadioGroup2Exit(TObject*) {
    TDataSet& m = j_.Linha();
    // The default "1" and the jump of the focus belong together: a purpose already chosen leaves
    // both alone, and the focus goes where the user sent it.
    if (!m.Active() || !m.FieldByName("FINALIDADE_DOC").IsNull()) return;
    j_.Escreve("FINALIDADE_DOC", Variant(std::string("1")));
    auto* r3 = j_.C<TControl>("AdrockRadioGroup3");
    foca(j_, r3 && r3->Visible ? "AdrockRadioGroup3" : "AdrockRadioGroup4");
}

// A one-digit account type becomes its two-digit code: "1" current, "2" savings.
void TEntradaModalidade::AdrockRadioGroup3Exit(TObject*) {
    TDataSet& m = j_.Linha();
    if (!m.Active()) return;
    TField& f = m.FieldByName("TIPO_CONTA");
    std::string t = f.IsNull() ? std::string() : Trim(f.AsString());
    // Null and "1" become "01", and "2" becomes "02". A value that is already "01" or "02", or any
    // other text, returns here unchanged and without moving the focus.
    if (!f.IsNull() && t != "1" && t != "2") return;
    j_.Escreve("TIPO_CONTA", Variant(std::string(t == "2" ? "02" : "01")));
    foca(j_, "AdrockDBRadioGroup1");
}

void TEntradaModalidade::AdrockDBDateTimeEdit4Exit(TObject*) {
    TDataSet& m = j_.Linha();
    if (!m.Active()) return;
    std::string c = textoCampo(m, "CAMPO_LIVRE");
    // Any value other than "C" or "D", including an empty one, becomes "C". The focus then moves
    // to the first radio group of the chain whether or not the value changed.
    if (c != "C" && c != "D") j_.Escreve("CAMPO_LIVRE", Variant(std::string("C")));
    foca(j_, "AdrockRadioGroup2");
}

void TEntradaModalidade::FinalidadeHSBCExit(TObject*) {
    TDataSet& m = j_.Linha();
    // Fills a null purpose only, so a choice made by the user or already stored is not replaced.
    if (m.Active() && m.FieldByName("FINALIDADE_DOC").IsNull())
        j_.Escreve("FINALIDADE_DOC", Variant(std::string("20")));
}

// Telephone and CPF/CNPJ keys take digits only; a telephone's first digit gets "+55" before it.
void TEntradaModalidade::ChavePixKeyPress(TObject* Sender, TKeyChar& Key) {
    std::string memo = nomeDe(Sender);
    const char* tipo = nullptr;
    for (const auto& [m, t] : kMemosPix)
        if (memo == m) tipo = t;
    auto* g = tipo ? j_.C<TCustomRadioGroup>(tipo) : nullptr;
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    // Without a key-type group there is no rule to apply, so the key passes through unchanged.
    if (!g || !e) return;
    int i = g->ItemIndex();
    bool digito = Key >= U'0' && Key <= U'9';
    // Key 8 is backspace and must pass, or a wrong digit could not be erased. Items 1 and above 2,
    // and a group with no selection, accept any character.
    if ((i == 0 || i == 2) && !digito && Key != 8) {
        Key = 0;
        return;
    }
    std::string t = e->Text();
    // The event comes before the key enters the text, so the prefix is added at the second
    // keystroke. Example: the text is "1" and the user presses 1: it becomes "+551", the caret
    // goes to the end and the key lands there, giving "+5511".
    if (i == 0 && t.size() == 1 && t[0] >= '0' && t[0] <= '9') {
        e->SetText("+55" + t);
        // Replacing the text does not leave the caret at its end, so it is moved there; otherwise
        // the pending digit would be inserted in the wrong place.
        e->SetSelStart(static_cast<int>(e->Text().size()));
    }
}

}  // namespace zv
