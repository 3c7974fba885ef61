// The modality window's page of bills and taxes with a FEBRABAN collection bar code: the code or
// its four blocks typed, checked, and the other form, the amount and the due date written into the
// row.

#include "core/rotinas.h"
#include "payables/captura_codbar.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// The controls of one paying bank's bill page.
struct PaginaFEBRABAN {
    // Lookup key used by paginaDoBanco, so a bank code may appear in just one row of the table.
    int banco;
    // Radio group that picks the way of typing: item 0 is the bar code, item 1 the four blocks.
    const char* grupo;
    const char* codigo;
    // Kept in order, block 1 first: LinDigFEBRABANExit joins the texts in this order and takes
    // blocos[0] as block 1.
    const char* blocos[4];
    const char* vencimento;
    const char* valor;
    const char* limpaCodigo;
    const char* limpaBlocos;
    bool
        focoNoCodigo;  // 41, 637: the block 1 warning focuses the bar code, the digit error block 1
};

// The names are compared with the components' Name exactly, letter case included, so "Edt" and
// "edt" are different controls here. A control must belong to one page only, because paginaDe
// returns the first row that matches.
const PaginaFEBRABAN kPaginas[] = {
    {33,
     "rgTipoLayoutSantanderCtaTriComCodigoBarra",
     "edtCodBarraSantanderCtaTriComCodigoBarra",
     {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
      "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
     "edtDataVencimentoSantanderCtaTriComCodigoBarra",
     "edtValorSantanderCtaTriComCodigoBarra",
     "SpeedButton24",
     "SpeedButton28",
     false},
    {41,
     "RdGTipoLayoutTributosBanrisul",
     "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
      "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
     "edtDataVencimentoBanrisulCtaTriComCodigoBarra",
     "edtValorBanrisulCtaTriComCodigoBarra",
     "SpeedButton39",
     "btnBanrisulCodBrrasLimpaLinhaDigitavel",
     true},
    {237,
     "rgTipoLayoutBradescoCtaTriComCodigoBarra",
     "edtCodBarraBradescoCtaTriComCodigoBarra",
     {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
      "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
     "edtDataVencimentoCtaTriComCodigoBarra",
     "edtValorCtaTriComCodigoBarra",
     "SpeedButton27",
     "SpeedButton13",
     false},
    {637,
     "RdGTipoLayoutTributosSofisa",
     "EdtCodBarraSofisaCtaTriComCodigoBarra",
     {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
      "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
     "EdtDataVencimentoSofisaCtaTriComCodigoBarra",
     "edtValorSofisaCtaTriComCodigoBarra",
     "btnCodBarraSofisaCtaTriComCodigoBarra",
     "btnSofisaCodBrrasLimpaLinhaDigitavel",
     true},
    {748,
     "RdGTipoLayoutTributosSicredi",
     "EdtCodBarraSicrediCtaTriComCodigoBarra",
     {"EdtLinDig1SicrediCtaTriComCodigoBarra", "EdtLinDig2SicrediCtaTriComCodigoBarra",
      "EdtLinDig3SicrediCtaTriComCodigoBarra", "EdtLinDig4SicrediCtaTriComCodigoBarra"},
     "EdtDataVencimentoSicrediCtaTriComCodigoBarra",
     "edtValorSicrediCtaTriComCodigoBarra",
     "Spb_CodBarraSicrediCtaTriComCodigoBarra",
     "Spb_SicrediCodBrrasLimpaLinhaDigitavel",
     false},
    {756,
     "RdGTipoLayoutTributosSicoob",
     "EdtCodBarraSicoobCtaTriComCodigoBarra",
     {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
      "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
     "EdtDataVencimentoSicoobCtaTriComCodigoBarra",
     "edtValorSicoobCtaTriComCodigoBarra",
     "SpeedButton30",
     "SpeedButton32",
     false},
};

const PaginaFEBRABAN* paginaDoBanco(long long banco) {
    // A null result means the bank has no page of this kind, and the callers rely on it as their
    // test.
    for (const auto& p : kPaginas)
        if (p.banco == banco) return &p;
    return nullptr;
}

// The page one of whose controls is `sender`.
const PaginaFEBRABAN* paginaDe(TObject* sender) {
    // The cast also covers a null sender, which ends as no page.
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!c) return nullptr;
    const std::string& n = c->Name();
    // The due date and amount edits are not searched, so a handler bound to one of them would get
    // no page.
    for (const auto& p : kPaginas) {
        if (n == p.grupo || n == p.codigo || n == p.limpaCodigo || n == p.limpaBlocos) return &p;
        for (const char* b : p.blocos)
            if (n == b) return &p;
    }
    return nullptr;
}

void somenteLeitura(Janela& j, const char* nome, bool on) {
    // A name the window does not have is passed over silently, so a misspelt name leaves its
    // edit's state unchanged.
    if (auto* e = j.C<TCustomEdit>(nome)) e->ReadOnly = on;
}

void foca(Janela& j, const char* nome) {
    if (auto* e = j.C<TWinControl>(nome); e && e->CanFocus()) e->SetFocus();
}

TDateTime emissaoDoTitulo(Janela& j) {
    // A title without an issue date gives the zero TDateTime, and the due date is then worked out
    // against that.
    TField* f = j.TituloAtual().FindField("DATA_EMISSAO");
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

std::string textoDe(Janela& j, const char* nome) {
    auto* e = j.C<TCustomEdit>(nome);
    return e ? e->Text() : std::string();
}

// Decomposes the code and fills the row; a refused code shows its message and aborts.
void aplicaCodigo(Janela& j, const PaginaFEBRABAN& p, const std::string& codigo) {
    // The refusal is handled before the first Escreve. Abort leaves by exception, so nothing below
    // it runs and the exit or save that called this is interrupted as well.
    TCodBarFEBRABAN c;
    std::string falha = DecompoeCodBarFEBRABAN(codigo, emissaoDoTitulo(j), c);
    if (!falha.empty()) {
        MessageDlg(falha, mtError, {mbOK});
        Abort();
    }
    // The zero date stands for a code that carries no due date. The row's own date is then left
    // alone, and the last line of this function leaves its edit open for typing.
    bool comData = c.DataVencimento > TDateTime();
    if (comData) j.Escreve("DATA_VENCIMENTO_BOLETO", Variant(c.DataVencimento));
    j.Escreve("LINHA_DIGITAVEL_BLOCO1", Variant(c.linhaDigitavelBloco1));
    j.Escreve("LINHA_DIGITAVEL_BLOCO2", Variant(c.linhaDigitavelBloco2));
    j.Escreve("LINHA_DIGITAVEL_BLOCO3", Variant(c.linhaDigitavelBloco3));
    j.Escreve("LINHA_DIGITAVEL_BLOCO4", Variant(c.linhaDigitavelBloco4));
    j.Escreve("LINHA_DIGITAVEL_BOLETO", Variant(c.linhaDigitavelBloco1 + c.linhaDigitavelBloco2 +
                                                c.linhaDigitavelBloco3 + c.linhaDigitavelBloco4));
    // The amounts go straight to the fields instead of through Escreve, so the row's editing state
    // has to be tested here first.
    if (j.Editando()) {
        j.Linha().FieldByName("VALOR").SetAsCurrency(c.Valor);
        if (p.banco == 33) j.Linha().FieldByName("VALOR_DOCUMENTO").SetAsCurrency(c.Valor);
    }
    somenteLeitura(j, p.vencimento, comData);
}

}  // namespace

void TEntradaModalidade::ConfiguraLayoutCodBarFEBRABAN(const std::string& modo) {
    const PaginaFEBRABAN* p = paginaDoBanco(j_.Banco());
    if (!p) return;
    // Any mode other than "B" means blocks. Either the bar code or the four blocks can be typed
    // in, not both, since each can be worked out from the other.
    bool codigo = modo == "B";
    somenteLeitura(j_, p->codigo, !codigo);
    for (const char* b : p->blocos) somenteLeitura(j_, b, codigo);
    // With the row closed or its bar code null, the due date edit is left open. It is locked only
    // when the stored code itself holds a date.
    TField* f = j_.Linha().Active() ? j_.Linha().FindField("CODIGO_BARRA_BOLETO") : nullptr;
    somenteLeitura(j_, p->vencimento,
                   f && !f->IsNull() && VencimentoNoCodBarFEBRABAN(f->AsString()));
    // The amount is taken from the code by aplicaCodigo, so it is not typed in either mode.
    somenteLeitura(j_, p->valor, true);
}

bool TEntradaModalidade::VencimentoNoCodBarFEBRABAN(const std::string& texto) const {
    return VencimentoCodBarFEBRABAN(texto, emissaoDoTitulo(j_)) > TDateTime();
}

void TEntradaModalidade::TipoLayoutFEBRABANClick(TObject* Sender) {
    auto* g = dynamic_cast<TCustomRadioGroup*>(Sender);
    // The configuration works on the page of the current paying bank, so a click coming from
    // another bank's group must not reach it.
    if (!g || !paginaDe(Sender) || paginaDe(Sender) != paginaDoBanco(j_.Banco())) return;
    ConfiguraLayoutCodBarFEBRABAN(g->ItemIndex() != 0 ? "L" : "B");
}

void TEntradaModalidade::CodBarFEBRABANExit(TObject* Sender) {
    const PaginaFEBRABAN* p = paginaDe(Sender);
    if (!p) return;
    std::string codigo = textoDe(j_, p->codigo);
    // Leaving the edit blank is allowed and keeps the row as it was.
    if (codigo.empty()) return;
    aplicaCodigo(j_, *p, codigo);
}

void TEntradaModalidade::LinDigFEBRABANExit(TObject* Sender) {
    const PaginaFEBRABAN* p = paginaDe(Sender);
    auto* e = dynamic_cast<TCustomEdit*>(Sender);
    if (!p || !e) return;
    auto* g = j_.C<TCustomRadioGroup>(p->grupo);
    // The blocks are checked only while the group is on item 1, and an empty block is skipped so
    // that the user can move through the edits.
    if (!g || g->ItemIndex() != 1 || e->Text().empty()) return;
    FalhaBlocoFEBRABAN falha = ChecaBlocoFEBRABAN(e->Text(), textoDe(j_, p->blocos[0]));
    if (falha != FalhaBlocoFEBRABAN::Nenhuma) {
        MessageDlg(MensagemFalhaBloco(falha),
                   falha == FalhaBlocoFEBRABAN::Digito ? mtError : mtWarning, {mbOK});
        // The focus stays on the block just left, except on pages with focoNoCodigo. A digit error
        // in block 3 goes back to block 3 at bank 33, but to block 1 at bank 41.
        const char* foco = e->Name().c_str();
        if (falha == FalhaBlocoFEBRABAN::Bloco1Vazio && p->focoNoCodigo) foco = p->codigo;
        if (falha == FalhaBlocoFEBRABAN::Digito && p->focoNoCodigo) foco = p->blocos[0];
        foca(j_, foco);
        Abort();
    }
    // A block is 11 digits of the code plus a check digit. Four full blocks give 4 x 12 = 48
    // characters, and their first 11 give 4 x 11 = 44, the length of the bar code. Until the total
    // is 48 the row is not touched.
    std::string blocos, codigo;
    for (const char* b : p->blocos) {
        std::string t = textoDe(j_, b);
        blocos += t;
        codigo += t.substr(0, 11);
    }
    if (blocos.size() != 48) return;
    // aplicaCodigo fills in the other fields but not the bar code, so it is written here.
    j_.Escreve("CODIGO_BARRA_BOLETO", Variant(codigo));
    aplicaCodigo(j_, *p, codigo);
}

void TEntradaModalidade::LimpaFEBRABANClick(TObject* Sender) {
    const PaginaFEBRABAN* p = paginaDe(Sender);
    auto* c = dynamic_cast<TComponent*>(Sender);
    if (!p || !c) return;
    // Both clear buttons share this handler, and the name tells them apart. Each empties its own
    // edits and then sets the matching row field to null.
    if (c->Name() == p->limpaCodigo) {
        if (auto* e = j_.C<TCustomEdit>(p->codigo)) e->SetText("");
        foca(j_, p->codigo);
        j_.Escreve("CODIGO_BARRA_BOLETO", Null());
    } else {
        for (const char* b : p->blocos)
            if (auto* e = j_.C<TCustomEdit>(b)) e->SetText("");
        j_.Escreve("LINHA_DIGITAVEL_BOLETO", Null());
    }
}

void TEntradaModalidade::ChecaCodBarFEBRABANAoGravar() {
    // Bank 237 is checked only under the CNAB 240 layout. An empty bar code passes too, as this
    // check does not make it compulsory.
    if (j_.Forma() != "11" || !paginaDoBanco(j_.Banco())) return;
    if (j_.Banco() == 237 && j_.leiaute_pagfor != "CNAB 240") return;
    TField* f = j_.Linha().FindField("CODIGO_BARRA_BOLETO");
    if (!f || f->IsNull() || f->AsString().empty()) return;
    TCodBarFEBRABAN c;
    std::string falha = DecompoeCodBarFEBRABAN(f->AsString(), emissaoDoTitulo(j_), c);
    if (falha.empty()) return;
    MessageDlg(falha, mtError, {mbOK});
    // The focus has to move before Abort, which raises and leaves the method.
    if (const PaginaFEBRABAN* p = paginaDoBanco(j_.Banco())) foca(j_, p->codigo);
    Abort();
}

// Bound by liga(): each page's group, bar-code edit, block edits and clear buttons.
void ligaFEBRABAN(Janela& j, TEntradaModalidade& e) {
    // The handlers hold a reference to the TEntradaModalidade, so it must live as long as these
    // controls can raise events. Controls missing from the window are skipped.
    for (const auto& p : kPaginas) {
        if (auto* g = j.C<TCustomRadioGroup>(p.grupo))
            g->OnClick = [&e](TObject* s) { e.TipoLayoutFEBRABANClick(s); };
        if (auto* c = j.C<TCustomEdit>(p.codigo)) {
            // A FEBRABAN collection bar code has 44 digits.
            c->MaxLength = 44;
            c->OnExit = [&e](TObject* s) { e.CodBarFEBRABANExit(s); };
        }
        for (const char* b : p.blocos)
            if (auto* c = j.C<TCustomEdit>(b)) {
                // Eleven digits of the code and one check digit, the size that the 48-character
                // test in LinDigFEBRABANExit counts on.
                c->MaxLength = 12;
                c->OnExit = [&e](TObject* s) { e.LinDigFEBRABANExit(s); };
            }
        for (const char* b : {p.limpaCodigo, p.limpaBlocos})
            if (auto* c = j.C<TControl>(b))
                c->OnClick = [&e](TObject* s) { e.LimpaFEBRABANClick(s); };
    }
}

}  // namespace zv
