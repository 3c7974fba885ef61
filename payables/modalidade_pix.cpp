// The modality window's PIX keys: the key memo's length by the key type chosen, the key's checks
// when it is left, and the Banrisul favored account tied to the key type.

#include "core/control_enabling.h"
#include "payables/chave_pix.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Each bank's key type choice and key memo; Itaú's change of key type discards the key.
struct ControlesPix {
    const char* tipo;
    const char* memo;
    bool limpa;
};

const ControlesPix kPix[] = {
    {"cxTipoChave", "memoChave", true},
    {"cxDBRG_tipo_chave_pix", "DBM_chave_pix", false},
    {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", false},
    {"ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", false},
};

// Finds the row whose type or memo name, as picked by membro, equals the sender's component name,
// so one lookup serves both handlers. A null sender or an unlisted name gives null.
const ControlesPix* pixDe(TObject* sender, const char* ControlesPix::*membro) {
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!c) return nullptr;
    for (const auto& p : kPix)
        if (c->Name() == p.*membro) return &p;
    return nullptr;
}

}  // namespace

void Janela::ligaPix() {
    for (const auto& p : kPix) {
        if (auto* m = C<TCustomEdit>(p.memo)) m->OnExit = [this](TObject* s) { ChavePixExit(s); };
        // Wrapping in std::string compares the text and not the pointers. This group is skipped
        // because ckb_Banrisul_tipo_chave_pixClick sets its memo's length itself.
        if (std::string(p.tipo) == "ckb_Banrisul_tipo_chave_pix") continue;
        if (auto* g = C<TCustomRadioGroup>(p.tipo))
            g->OnClick = [this](TObject* s) { TipoChavePixChange(s); };
    }
}

void Janela::TipoChavePixChange(TObject* Sender) {
    const ControlesPix* p = pixDe(Sender, &ControlesPix::tipo);
    auto* g = dynamic_cast<TCustomRadioGroup*>(Sender);
    if (!p || !g) return;
    auto* m = C<TCustomEdit>(p->memo);
    if (!m) return;
    if (p->limpa) m->SetText("");
    m->MaxLength = TamanhoMaximoChavePix(g->ItemIndex());
}

void Janela::ChavePixExit(TObject* Sender) {
    const ControlesPix* p = pixDe(Sender, &ControlesPix::memo);
    auto* m = dynamic_cast<TCustomEdit*>(Sender);
    if (!p || !m) return;
    auto* g = C<TCustomRadioGroup>(p->tipo);
    // A missing group is checked as -1, the same as a group with no type chosen.
    std::string falha = ChecaChavePix(g ? g->ItemIndex() : -1, m->Text());
    if (!falha.empty()) {
        MessageDlg(falha, mtError, {mbOK});
        if (m->CanFocus()) m->SetFocus();
        // Abort leaves by exception, so a refused key does not reach the rewriting below.
        Abort();
    }
    std::string gravada = ChavePixGravada(m->Text());
    // A key already in its stored form ends here, with neither the memo nor the field written
    // again.
    if (gravada == m->Text()) return;
    m->SetText(gravada);
    if (Editando()) Escreve("CHAVE_PIX", Variant(gravada));
}

void Janela::DBM_chave_pixExit(TObject* Sender) {
    // A call without a sender stands for this memo; if the memo is missing too, ChavePixExit gets
    // null and returns.
    ChavePixExit(Sender ? Sender : C<TDBMemo>("DBM_chave_pix"));
}

void Janela::ckb_Banrisul_tipo_chave_pixClick(TObject* Sender) {
    auto* g = C<TCustomRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    if (!g) return;
    // The length follows the group's own click; a call with another sender just refreshes the
    // account controls.
    if (Sender == g)
        if (auto* m = C<TCustomEdit>("edt_Banrisul_chave_pix"))
            m->MaxLength = TamanhoMaximoChavePix(g->ItemIndex());
    int i = g->ItemIndex();
    // Types 0 to 3 lock the account and its bank button. With the group enabled, index 2 gives
    // false and locks them; -1, 4 or a disabled group gives true and frees them.
    bool livre = !g->Enabled || i < 0 || i > 3;
    for (const char* e :
         {"edtBanrisulAgenciaFornecedor", "edtBanrisulBancoFornecedor",
          "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
          "edtBanrisulDigitoContaCorrenteFornecedor"})
        if (auto* c = C<TControl>(e)) ConfiguraEdicaoControle(c, livre);
    Habilita("btnBanrisulBancoFornecedor", livre);
}

}  // namespace zv
