// The modality window's boleto capture: the paying bank's bar-code edit checked, cut into the row
// by the layout of the row's bar-code type, and the cut fields shown in an editable grid.

#include <algorithm>

#include "core/rotinas.h"
#include "payables/captura_codbar.h"
#include "payables/modalidade_comum.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// The controls of one paying bank's boleto page.
struct ControlesCodBar {
    // The rows of mapaCodBar fill these fields by position, so a field added anywhere but at the
    // end shifts the values after it. The const char* fields hold component names, looked up at
    // run time.
    int banco;
    int cnab240;  // 237 only: 1 the CNAB 240 tab, 0 the older one; -1 any other bank
    const char* edit;
    const char* grupo;
    const char* rotulo;
    const char* tipo;
    const char* pesquisa;
    const char* rotuloTipo;
    const char* favorecido;
    const char* valorGrid;
    std::vector<const char*> formas;  // the modality codes whose text is checked on leaving
    bool contido;                     // a code counts when it occurs in the one text formas[0]
    bool checaFavorecido;             // leaving asks for the favored bank first
    bool engoleErroTipo;              // the type description's look-up failure keeps the label
};

// Built once on first use and kept, which lets controlesCodBar and controlesDe hand out pointers
// into it. Bank 237 has two rows told apart by cnab240, so a search by bank number alone would
// stop at the first.
const std::vector<ControlesCodBar>& mapaCodBar() {
    static const std::vector<ControlesCodBar> m = {
        {1,
         -1,
         "edtCodBarBB",
         "rgTipoLayoutBB",
         "lblCodBarBB",
         "dbtTipoCodBarBB",
         "psqTipoCodBarBB",
         "lblTipoCodBarBB",
         "dbtCodBancoFornBB",
         "dbeCampoBoletoBB",
         {"30", "31"},
         false,
         false,
         true},
        {33,
         -1,
         "edtCodBarSantander",
         "rgTipoLayoutSantander",
         "lblCodBarSantander",
         "dbtTipoCodBarSantander",
         "psqTipoCodBarSantander",
         "lblTipoCodBarSantander",
         "dbtCodBancoFornSantander",
         "dbeCampoBoletoSantander",
         {"11", "30", "31"},
         false,
         false,
         true},
        {41,
         -1,
         "edtBanrisulCodBarraTT",
         "rgpBanrisulTipoLayout",
         "lblBanrisulCodBarras",
         "edtBanrisulTipoCodBarraTT",
         "btnBanrisulTipoCodigoBarra",
         "LblTipoCodigoBarraBanrisul",
         "edtBanrisulBancoFornecedorTT",
         "edtBanrisulCampoCodBarraTT",
         {"30, 31"},
         true,
         true,
         false},
        {237,
         1,
         "edtCodBarBradesco",
         "rgTipoLayoutBradesco",
         "Label230",
         "dbtTipoCodBarBradesco",
         "psqTipoCodBarbradesco",
         "lblTipoCodBarBradesco",
         "dbtCodBancoFornBradesco",
         "DBEdit157",
         {"19", "30", "31"},
         false,
         false,
         true},
        {237,
         0,
         "ed_Codigo_Barra",
         "rg_Linha_Barra",
         "lb_Linha_Barra",
         "dbtTipoCodBar",
         "psqTipoCodBar",
         "lblTipoCodBar",
         "edBanco",
         "dbeCampoBoletoBrd",
         {"31"},
         false,
         false,
         true},
        {341,
         -1,
         "edtCodBarItau",
         "rgTipoLayoutItau",
         "lblCodBarItau",
         "dbtTipoCodBarItau",
         "psqTipoCodBarItau",
         "lblTipoCodBarItau",
         "dbtCodBancoFornItau",
         "dbeCampoBoletoItau",
         {"13", "19", "28", "30", "31"},
         false,
         false,
         true},
        {356,
         -1,
         "edtCodBarReal",
         "rgTipoLayoutReal",
         "lblCodBarReal",
         "dbtTipoCodBarReal",
         "psqTipoCodBarReal",
         "lblTipoCodBarReal",
         "dbtCodBancoFornReal",
         "dbeCampoBoletoReal",
         {"30", "31"},
         false,
         false,
         true},
        {399,
         -1,
         "edtCodBarHSBC",
         "rgTipoLayoutHSBC",
         "Label20",
         "dbtTipoCodBarHSBC",
         "psqTipoCodBarHSBC",
         "lblTipoCodBarHSBC",
         "DBEdit13",
         "dbeCampoBoletoHSBC",
         {"31"},
         false,
         false,
         true},
        {409,
         -1,
         "edtCodBarUnb",
         "rgTipoLayoutUnb",
         "lblCodBarUnb",
         "dbtTipoCodBarUnb",
         "psqTipoCodBarUnb",
         "lblTipoCodBarUnb",
         "dbtCodBancoFornUnb",
         "dbeCampoBoletoUnb",
         {"30", "31"},
         false,
         false,
         true},
        {422,
         -1,
         "edtSafraCodBarraTT",
         "rgpSafraTipoLayout",
         "lblSafraCodBarras",
         "edtSafraTipoCodBarraTT",
         "btnSafraTipoCodigoBarra",
         "LblTipoCodigoBarraSafra",
         "edtSafraBancoFornecedorTT",
         "edtSafraCampoCodBarraTT",
         {"CAB, COB"},
         true,
         true,
         false},
        {637,
         -1,
         "edtSofisaCodBarraTT",
         "rgpSofisaTipoLayout",
         "lblSofisaCodBarras",
         "edtSofisaTipoCodBarraTT",
         "btnSofisaTipoCodigoBarra",
         "LblTipoCodigoBarraSofisa",
         "edtSofisaBancoFornecedorTT",
         "edtSofisaCampoCodBarraTT",
         {"30, 31"},
         true,
         true,
         false},
        {745,
         -1,
         "edtCodBarCtb",
         "rgTipoLayoutCtb",
         "lblCodBarCtb",
         "dbtTipoCodBarCtb",
         "psqTipoCodBarCtb",
         "lblTipoCodBarCtb",
         "dbtCodBancoFornCtb",
         "dbeCampoBoletouCtb",
         {"081"},
         false,
         false,
         true},
        {748,
         -1,
         "Edt_CodBarraSicredi",
         "RdGTipoLayoutSicredi",
         "Lbl_CodigoBarraSicredi",
         "DBEd_TipoCodBarSicredi",
         "SpB_TipoCodigoBarraSicredi",
         "LblTipoCodigoBarraSicredi",
         "DBEdt_CodBancoFornSicredi",
         "DBEdit210",
         {"30, 31"},
         true,
         true,
         false},
        {756,
         -1,
         "EdtCodBarraSicoob",
         "RdGTipoLayoutSicoob",
         "Label296",
         "DBEdTipoCodBarSicoob",
         "SpBTipoCodigoBarraSicoob",
         "LblTipoCodigoBarraSicoob",
         "DBEdtCodBancoFornSicoob",
         "DBEdit184",
         {"30, 31"},
         true,
         true,
         false},
    };
    return m;
}

const char* const kInformeBanco = "Informe o banco do fornecedor/pagamento para continuar!";
const char* const kAdvertencia = ".:: Advertência ::.";

// Decides how a piece of the code is cut: as a number for these field types, as text for others.
// The types of flutuante must all stay in this list, since cortaCodBar asks about them only for
// pieces cut as numbers.
bool numerico(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftFloat ||
           t == ftCurrency || t == ftBCD;
}

bool flutuante(TFieldType t) {
    return t == ftFloat || t == ftCurrency || t == ftBCD;
}

// Two ways of matching. With contido the codes sit in one text, so in "30, 31" the code "31" is
// found at offset 4; otherwise forma must equal an entry of formas, so "3" does not match "30". A
// row with contido set needs at least one entry, as formas[0] is read directly.
bool formaConfere(const ControlesCodBar& b, const std::string& forma) {
    // An empty text is found inside any string, so without this test a row with no modality would
    // pass the contido branch.
    if (forma.empty()) return false;
    if (b.contido) return b.formas[0] && std::string(b.formas[0]).find(forma) != std::string::npos;
    return std::any_of(b.formas.begin(), b.formas.end(), [&](const char* f) { return forma == f; });
}

// The flag drops when the scope ends, also by an exception.
struct Marca {
    explicit Marca(bool& b) : b_(b) { b_ = true; }
    // Writes false, not the value found on entry, so a second Marca on the same bool inside the
    // first would drop the flag too early.
    ~Marca() { b_ = false; }
    bool& b_;
};

}  // namespace

// The bank's controls for the row's paying bank; nullptr when it has no boleto page.
static const ControlesCodBar* controlesCodBar(long long banco, const std::string& leiaute) {
    // For 237 the layout text selects the row: "CNAB 240" gives 1, any other text gives 0. For
    // another bank cnab is -1, the value its row carries, and the layout has no say.
    int cnab = banco == 237 ? (leiaute == "CNAB 240" ? 1 : 0) : -1;
    for (const auto& b : mapaCodBar())
        if (b.banco == banco && b.cnab240 == cnab) return &b;
    return nullptr;
}

// The member pointer says which name column to compare, so one search serves the edit, the radio
// group and the type edit alike. The handlers return without acting on nullptr.
static const ControlesCodBar* controlesDe(TObject* sender, const char* ControlesCodBar::*membro) {
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!c) return nullptr;
    for (const auto& b : mapaCodBar())
        if (c->Name() == b.*membro) return &b;
    return nullptr;
}

void Janela::ligaCodBar() {
    for (const auto& b : mapaCodBar()) {
        if (auto* e = C<TCustomEdit>(b.edit)) {
            e->MaxLength = 47;
            e->OnExit = [this](TObject* s) { CodBarExit(s); };
            e->OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
                CodBarKeyDown(s, k, sh);
            };
        }
        if (auto* g = C<TCustomRadioGroup>(b.grupo)) {
            if (std::string(b.grupo) == "rg_Linha_Barra")
                g->OnClick = [this](TObject* s) { rg_Linha_BarraClick(s); };
            else
                g->OnClick = [this](TObject* s) { TipoLayoutClick(s); };
        }
        if (auto* t = C<TWinControl>(b.tipo)) t->OnExit = [this](TObject* s) { TipoCodBarExit(s); };
        if (auto* v = C<TWinControl>(b.valorGrid))
            v->OnExit = [this](TObject*) { SetaValorCampoBoleto(false); };
    }
    for (const char* n :
         {"btnApagaCodBarBB", "btnBanrisulCodBarraLimpa", "btnSafraCodBarraLimpa",
          "btnSofisaCodBarraLimpa", "SpB_CodigoBarraSicredi", "SpBCodigoBarraSicoob"})
        if (auto* k = C<TControl>(n)) k->OnClick = [this](TObject* s) { LimpaCodBarClick(s); };
    // Saves the edited value while the cursor is still on its line; after the move Q_Grid would
    // give the fields of the next one.
    Q_Grid->BeforeScroll = [this](TDataSet&) { SetaValorCampoBoleto(false); };
    Q_Grid->AfterScroll = [this](TDataSet&) { SetaValorCampoBoleto(false); };
    // Lines enter the grid only while grid_ is set, as MostraCamposCodBarra does around its
    // appends; any other insert is cancelled silently.
    Q_Grid->BeforeInsert = [this](TDataSet&) {
        if (!grid_) Abort();
    };
}

// Cut -------------------------------------------------------------------------------------------

std::string Janela::cortaCodBar(const std::string& codigo, int tipo) {
    // Returns a message when the code is refused and an empty text otherwise, also when there is
    // no layout to cut by. The check comes before the row is looked at, so a bad code is reported
    // even without a bar-code type.
    TipoLeiauteCodBar leiaute =
        tipo == 0 ? TipoLeiauteCodBar::CodigoBarra : TipoLeiauteCodBar::LinhaDigitavel;
    std::string falha = ChecaCodigoBoleto(codigo, leiaute);
    if (!falha.empty()) return falha;
    TDataSet& m = Linha();
    TField& idTipo = m.FieldByName("ID_TIPO_CODBAR");
    if (idTipo.IsNull()) return {};
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO "
        "FROM zorva_fin.V_Config_Boleto WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR AND TIPO = :TIPO "
        "ORDER BY ORDEM");
    q.ParamByName("ID_TIPO_CODBAR").SetValue(idTipo.Value());
    q.ParamByName("TIPO").SetAsInteger(tipo);
    q.Open();
    std::vector<LinhaLeiauteCodBar> linhas;
    for (; !q.Eof(); q.Next()) {
        LinhaLeiauteCodBar l;
        l.ordem = q.FieldByName("ORDEM").AsInteger();
        l.nomeCampo = UpperCase(Trim(q.FieldByName("NOME_CAMPO").AsString()));
        l.descricao = q.FieldByName("DESCRICAO").AsString();
        l.posicao = q.FieldByName("POSICAO").AsInteger();
        l.tamanho = q.FieldByName("TAMANHO").AsInteger();
        // A layout line naming a field the row lacks throws while the layout is still being read,
        // before the row is touched. The FieldByName calls further down can then rely on each
        // name.
        if (!m.FindField(l.nomeCampo))
            throw Exception("O campo " + l.nomeCampo +
                            " do leiaute do código de barras não "
                            "existe na modalidade de pagamento!");
        linhas.push_back(std::move(l));
    }
    if (linhas.empty()) return {};
    ResultadoCorte r = CortaCodigoBoleto(codigo, linhas, [&m](const std::string& nome) {
        return numerico(m.FieldByName(nome).DataType()) ? TipoCampoCorte::Numero
                                                        : TipoCampoCorte::Texto;
    });
    if (!r.mensagem.empty()) return r.mensagem;
    // Cleared only once the cut has been accepted, so a refused code leaves the former values.
    // Clearing the whole layout first also means that a field for which the cut returns nothing
    // ends up null instead of keeping the value of an earlier code.
    for (const auto& l : linhas) m.FieldByName(l.nomeCampo).Clear();
    for (const auto& c : r.campos) {
        TField& f = m.FieldByName(c.nomeCampo);
        // raw() counts in units of 1/Currency::Scale, so a whole number must be divided back: 12
        // is held as 12 times Scale and is written as 12.
        if (c.tipo == TipoCampoCorte::Texto)
            f.SetAsString(c.texto);
        else if (flutuante(f.DataType()))
            f.SetAsCurrency(c.valor);
        else
            f.SetAsLargeInt(c.valor.raw() / Currency::Scale);
    }
    return {};
}

void Janela::SetarCodBarraBoleto() {
    const ControlesCodBar* b = controlesCodBar(Banco(), leiaute_pagfor);
    if (!b) return;
    auto* e = C<TCustomEdit>(b->edit);
    auto* g = C<TCustomRadioGroup>(b->grupo);
    if (!e || !g) return;
    std::string codigo = e->Text();
    if (codigo.empty() || codigo == "!") return;
    std::string falha;
    try {
        falha = cortaCodBar(codigo, g->ItemIndex() < 0 ? 0 : g->ItemIndex());
    } catch (...) {
        // A throw may come after some fields were already written, so the grid is redrawn from the
        // row before the exception goes on.
        MostraCamposCodBarra();
        throw;
    }
    // Message first, then the grid, then Abort: Abort throws, so the refresh has to stand before
    // it. It also stops what the caller would have done after a refused code.
    if (!falha.empty()) MessageDlg(falha, mtError, {mbOK});
    MostraCamposCodBarra();
    if (!falha.empty()) Abort();
}

std::int64_t Janela::TipoCodBarPadrao(std::int64_t banco) {
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ ID_TIPO_CODBAR FROM zorva_fin.TIPO_CODBAR "
        "WHERE CODIGO_BANCO = :CODIGO_BANCO AND CODIGO_BARRA_PADRAO = 1");
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(banco);
    q.Open();
    // 0 stands for no default: no row found, or a null id. With more than one default for the
    // bank, the first row fetched counts.
    return q.IsEmpty() || q.Fields(0).IsNull() ? 0 : q.Fields(0).AsLargeInt();
}

// Field grid ------------------------------------------------------------------------------------

void Janela::MostraCamposCodBarra() {
    const ControlesCodBar* b = controlesCodBar(Banco(), leiaute_pagfor);
    if (!b) return;
    auto* g = C<TCustomRadioGroup>(b->grupo);
    if (!g) return;
    TDataSet& m = Linha();
    if (textoCampo(m, "ID_TIPO_CODBAR").empty()) return;
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ DISTINCT DESCRICAO, NOME_CAMPO FROM zorva_fin.V_Config_Boleto "
        "WHERE NVL(ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR AND TIPO = :TIPO");
    q.ParamByName("ID_TIPO_CODBAR").SetValue(m.FieldByName("ID_TIPO_CODBAR").Value());
    q.ParamByName("TIPO").SetAsInteger(g->ItemIndex() < 0 ? 0 : g->ItemIndex());
    q.Open();
    // Set before the close: closing, appending and First can fire the scroll events, and
    // SetaValorCampoBoleto would otherwise act on a half-filled grid. The same flag lets the
    // appends past BeforeInsert.
    Marca enchendo(grid_);
    Q_Grid->Close();
    // A type with no layout leaves the grid closed, a state SetaValorCampoBoleto tests for.
    if (q.IsEmpty()) return;
    Q_Grid->Open();
    for (; !q.Eof(); q.Next()) {
        std::string nome = q.FieldByName("NOME_CAMPO").AsString();
        std::string valor;
        TField* f = m.FindField(nome);
        // The pattern drops idle decimals, so 12.00 is shown as "12". A field the row lacks comes
        // out blank here, where cortaCodBar throws.
        if (f && flutuante(f->DataType()))
            valor = FormatCurr("0.##", f->IsNull() ? Currency() : f->AsCurrency());
        else
            valor = f && !f->IsNull() ? f->AsString() : std::string();
        if (valor.empty()) valor = " ";
        Q_Grid->Append();
        Q_Grid->FieldByName("DESCRICAO_CAMPO").SetAsString(q.FieldByName("DESCRICAO").AsString());
        // VALOR_CAMPO and VALOR_MOSTRADO start equal; the first is open to editing and the second
        // keeps what was put on screen, so a difference between them marks a change by the user.
        Q_Grid->FieldByName("VALOR_CAMPO").SetAsString(valor);
        Q_Grid->FieldByName("NOME_CAMPO").SetAsString(nome);
        Q_Grid->FieldByName("VALOR_MOSTRADO").SetAsString(valor);
        Q_Grid->Post();
    }
    Q_Grid->First();
}

// Only a value the user changed reaches the row: a null shown as "0" or " " stays null.
void Janela::SetaValorCampoBoleto(bool todosCampos) {
    // Needs the row in edit mode and the grid free. While grid_ is set the grid is being filled or
    // walked, and the scroll events that lead here are ignored.
    if (grid_ || !MainTable || !Editando()) return;
    if (!Q_Grid->Active() || Q_Grid->IsEmpty()) return;
    // The loop below moves the cursor, which brings the scroll events back to this method; the
    // flag makes those calls return at once.
    Marca andando(grid_);
    auto escreve = [this] {
        std::string nome = Q_Grid->FieldByName("NOME_CAMPO").AsString();
        if (nome.empty()) return;
        std::string valor = Q_Grid->FieldByName("VALOR_CAMPO").AsString();
        if (valor == Q_Grid->FieldByName("VALOR_MOSTRADO").AsString()) return;
        Linha().FieldByName(nome).SetAsString(valor);
    };
    if (!todosCampos) {
        escreve();
        return;
    }
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next()) escreve();
}

// Handlers --------------------------------------------------------------------------------------

void Janela::CodBarKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    if (!e) return;
    // The CitiBank page counts a text of blanks as empty.
    std::string t = e->Name() == "edtCodBarCtb" ? Trim(e->Text()) : e->Text();
    if (t.empty() || t == "!") return;
    SetarCodBarraBoleto();
}

// Leaving the edit runs in order: the favored bank where the page demands it, the check of the
// code where the modality calls for it, then the cut for a typed line. A refusal aborts, so the
// later steps do not run.
void Janela::CodBarExit(TObject* Sender) {
    const ControlesCodBar* b = controlesDe(Sender, &ControlesCodBar::edit);
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    if (!b || !e) return;
    auto* g = C<TCustomRadioGroup>(b->grupo);
    std::string codigo = e->Text();
    if (b->checaFavorecido) {
        auto* f = C<TCustomEdit>(b->favorecido);
        if (f && Trim(f->Text()).empty() && !Trim(codigo).empty()) {
            Application->MessageBox(kInformeBanco, kAdvertencia, MB_ICONWARNING);
            if (f->CanFocus()) f->SetFocus();
            Abort();
        }
    }
    // Any item after the first counts as the typed line; the first item and no choice at all (-1)
    // count as the bar code.
    int tipo = g && g->ItemIndex() > 0 ? 1 : 0;
    // "!" stands for no code at all.
    if (!codigo.empty() && codigo != "!" && formaConfere(*b, Forma())) {
        std::string falha = ChecaCodigoBoleto(
            codigo, tipo == 0 ? TipoLeiauteCodBar::CodigoBarra : TipoLeiauteCodBar::LinhaDigitavel);
        if (!falha.empty()) {
            MessageDlg(falha, mtError, {mbOK});
            if (e->CanFocus()) e->SetFocus();
            Abort();
        }
        // Bank 33 also keeps the code itself in the row, in bar-code form, so a typed line is
        // converted. This stands after the check, so the conversion gets only codes that passed.
        if (b->banco == 33)
            Escreve("CODIGO_BARRA_BOLETO",
                    Variant(tipo == 0 ? codigo : LinhaDigitavelParaCodBarra(codigo)));
    }
    // A typed line is cut on leaving, as if Enter had been pressed, even when the modality asked
    // for no check above; with the bar-code item, leaving does not cut. The key goes in a variable
    // because the handler takes it by non-const reference.
    if (tipo == 1) {
        std::uint16_t enter = VK_RETURN;
        CodBarKeyDown(e, enter, {});
    }
}

void Janela::TipoLayoutClick(TObject* Sender) {
    const ControlesCodBar* b = controlesDe(Sender, &ControlesCodBar::grupo);
    auto* g = dynamic_cast<TCustomRadioGroup*>(Sender);
    if (!b || !g) return;
    int i = g->ItemIndex();
    if (i >= 0 && i < static_cast<int>(g->Items.size()))
        Legenda(b->rotulo, g->Items[static_cast<std::size_t>(i)]);
    MostraCamposCodBarra();
}

void Janela::rg_Linha_BarraClick(TObject* Sender) {
    auto* g = dynamic_cast<TCustomRadioGroup*>(Sender);
    if (g && g->ItemIndex() >= 0 && g->ItemIndex() < static_cast<int>(g->Items.size()))
        Legenda("lb_Linha_Barra", g->Items[static_cast<std::size_t>(g->ItemIndex())]);
    if (textoCampo(Linha(), "CODIGO_BANCO_FORNECEDOR").empty())
        MostraCamposCodBarra();
    else
        edBancoExit(Controle("edBanco"));
}

// The type's description, as the favored bank registers it.
static std::string descricaoTipoCodBar(const TDataSet& m) {
    // Looks up by type and favored bank together, so a type registered only under another bank
    // gives an empty text, as does a null description.
    TQuery q("Data_Base");
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ DESCRICAO FROM zorva_fin.TIPO_CODBAR "
        "WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR AND CODIGO_BANCO = :CODIGO_BANCO");
    q.ParamByName("ID_TIPO_CODBAR").SetValue(m.FieldByName("ID_TIPO_CODBAR").Value());
    q.ParamByName("CODIGO_BANCO").SetValue(m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
    q.Open();
    return q.IsEmpty() || q.Fields(0).IsNull() ? std::string() : q.Fields(0).AsString();
}

void Janela::TipoCodBarExit(TObject* Sender) {
    const ControlesCodBar* b = controlesDe(Sender, &ControlesCodBar::tipo);
    if (!b) return;
    // Bank 748 takes another path: there the favored bank is asked for only when a type has been
    // entered, while the pages below ask for it in either case.
    if (b->banco == 748) {
        MostraDescricaoTipoCodBar(dynamic_cast<TCustomEdit*>(Sender), C<TLabel>(b->rotuloTipo));
        return;
    }
    TDataSet& m = Linha();
    if (textoCampo(m, "CODIGO_BANCO_FORNECEDOR").empty()) {
        Application->MessageBox(kInformeBanco, kAdvertencia, MB_ICONWARNING);
        if (auto* f = C<TWinControl>(b->favorecido); f && f->CanFocus()) f->SetFocus();
        Abort();
    }
    if (b->engoleErroTipo) {
        // The check that aborts stands outside this block, so its Abort is not swallowed; only the
        // look-up and the caption are covered.
        try {
            Legenda(b->rotuloTipo, descricaoTipoCodBar(m));
        } catch (const Exception&) {
            // This family of tabs keeps the label's text when the look-up fails.
        }
    } else {
        Legenda(b->rotuloTipo, descricaoTipoCodBar(m));
    }
    MostraCamposCodBarra();
}

void Janela::MostraDescricaoTipoCodBar(TCustomEdit* edit, TLabel* rotulo) {
    TDataSet& m = Linha();
    // With no type the label keeps its text and only the grid is refreshed. A missing favored bank
    // puts the focus on the type edit, not on the bank's control as in TipoCodBarExit.
    if (!Trim(textoCampo(m, "ID_TIPO_CODBAR")).empty()) {
        if (Trim(textoCampo(m, "CODIGO_BANCO_FORNECEDOR")).empty()) {
            Application->MessageBox(kInformeBanco, kAdvertencia, MB_ICONWARNING);
            if (edit && edit->CanFocus()) edit->SetFocus();
            Abort();
        }
        if (rotulo) rotulo->Caption = descricaoTipoCodBar(m);
    }
    MostraCamposCodBarra();
}

void Janela::LimpaCodBarClick(TObject* Sender) {
    auto* c = dynamic_cast<TComponent*>(Sender);
    if (!c) return;
    // Pairs each clear button with its edit; a new button needs a pair here and its name in the
    // list in ligaCodBar.
    static const std::pair<const char*, const char*> botoes[] = {
        {"btnApagaCodBarBB", "edtCodBarBB"},
        {"btnBanrisulCodBarraLimpa", "edtBanrisulCodBarraTT"},
        {"btnSafraCodBarraLimpa", "edtSafraCodBarraTT"},
        {"btnSofisaCodBarraLimpa", "edtSofisaCodBarraTT"},
        {"SpB_CodigoBarraSicredi", "Edt_CodBarraSicredi"},
        {"SpBCodigoBarraSicoob", "EdtCodBarraSicoob"}};
    for (const auto& [botao, edit] : botoes)
        if (c->Name() == botao)
            if (auto* e = C<TCustomEdit>(edit)) {
                // The emptied edit can be left freely: CodBarExit neither checks an empty code nor
                // asks for the bank, and CodBarKeyDown ignores it.
                e->SetText("");
                if (e->CanFocus()) e->SetFocus();
            }
}

}  // namespace zv
