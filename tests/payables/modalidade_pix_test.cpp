// The PIX keys of the modality window: the key's checks when it is left, the memo's length by
// key type, and the Banrisul favored account locked by a key type other than bank details.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Stores row 1, so each call needs a fixture of its own.
Janela& abre(ModalidadeTitulo& t, int banco, const std::string& forma) {
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO",
            "100, " + std::to_string(banco) + ", '" + forma + "'");
    return t.abreParaAlterar();
}

// Leaves the memo with the key type at `posicao`; true when the exit aborted.
bool sai(Janela& j, const char* grupo, const char* memo, int posicao, const std::string& chave) {
    // The type is chosen before the text is set, because choosing it sets the memo's length and,
    // on the Itaú page, empties the memo.
    j.C<TCustomRadioGroup>(grupo)->SetItemIndex(posicao);
    auto* m = j.C<TCustomEdit>(memo);
    m->SetText(chave);
    try {
        // Calls the exit handler directly, without moving the focus. Only EAbort counts as a
        // refusal; another exception passes through and fails the test.
        m->OnExit(m);
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

TEST(ModalidadePix, KeyChecksOnLeaving) {
    const std::string email = "O padrão do Tipo Chave E-mail está incorreto\rFavor verificar.";
    const std::string contagem =
        "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\rFavor verificar.";
    // "529.982.247-25" is exactly 14 characters long and still gets the count message, so length
    // alone does not make a key acceptable. 52998224725 has the right check digits, and changing
    // the last one to 4 brings the CPF message. A blank key is left without a check. Accepted
    // e-mail and random keys turn to upper case, while a refused key stays as typed so that it can
    // be corrected.
    struct Caso {
        int posicao;
        std::string chave;
        std::string mensagem;  // "" accepted
        std::string gravada;   // the memo's text after
    } casos[] = {
        {1, "fulano.exemplo.com", email, "fulano.exemplo.com"},
        {1, "fulano@exemplo.com", "", "FULANO@EXEMPLO.COM"},
        {2, "123456789012", contagem, "123456789012"},
        {2, "529.982.247-25", contagem, "529.982.247-25"},
        {2, "52998224725", "", "52998224725"},
        {2, "52998224724", "CPF da Chave Pix inválido!\rFavor verificar.", "52998224724"},
        {2, "11222333000181", "", "11222333000181"},
        {2, "   ", "", "   "},
        {3, "abc-def", "", "ABC-DEF"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        ModalidadeTitulo t;
        Janela& j = abre(t, 237, "45");
        if (!c.mensagem.empty()) t.screen.Answer(mrOk, c.mensagem);
        // A refusal needs both the message and the abort; the message alone would let the user
        // leave the memo.
        EXPECT_EQ(sai(j, "cxDBRG_tipo_chave_pix", "DBM_chave_pix", c.posicao, c.chave),
                  !c.mensagem.empty());
        EXPECT_EQ(j.C<TCustomEdit>("DBM_chave_pix")->Text(), c.gravada);
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
}

TEST(ModalidadePix, KeyTypeSetsTheLengthAndItauDropsTheKey) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 341, "45");
    auto* itau = j.C<TCustomEdit>("memoChave");
    // Starts from index 1 so that going to 0 is a real change of type. That change empties "a@b"
    // and sets the length to 14.
    j.C<TCustomRadioGroup>("cxTipoChave")->SetItemIndex(1);
    itau->SetText("a@b");
    j.C<TCustomRadioGroup>("cxTipoChave")->SetItemIndex(0);
    EXPECT_EQ(itau->Text(), "");
    EXPECT_EQ(itau->MaxLength, 14);
    auto* bradesco = j.C<TCustomEdit>("DBM_chave_pix");
    j.C<TCustomRadioGroup>("cxDBRG_tipo_chave_pix")->SetItemIndex(1);
    bradesco->SetText("a@b");
    // The same kind of change on the Bradesco page keeps the text and only sets the length, 40 for
    // index 3.
    j.C<TCustomRadioGroup>("cxDBRG_tipo_chave_pix")->SetItemIndex(3);
    EXPECT_EQ(bradesco->Text(), "a@b");
    EXPECT_EQ(bradesco->MaxLength, 40);
    t.linhas().Cancel();
}

TEST(ModalidadePix, BanrisulKeyTypeLocksTheFavoredAccount) {
    // Index 4 leaves the account free and index 2 locks it. With -1 no type is chosen, and that
    // counts as free.
    for (auto [posicao, livre] : {std::pair{4, true}, std::pair{2, false}, std::pair{-1, true}}) {
        SCOPED_TRACE(posicao);
        ModalidadeTitulo t;
        Janela& j = abre(t, 41, "45");
        auto* g = j.C<TCustomRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        // The handler looks at whether the group is enabled, so the test sets that itself instead
        // of relying on how the window opened.
        g->Enabled = true;
        g->SetItemIndex(posicao);
        j.ckb_Banrisul_tipo_chave_pixClick(g);
        EXPECT_EQ(j.C<TDBEdit>("edtBanrisulAgenciaFornecedor")->ReadOnly, !livre);
        EXPECT_EQ(j.C<TControl>("btnBanrisulBancoFornecedor")->Enabled, livre);
        // The index stays as it was. With index 2 a disabled group must free the account all the
        // same, so being enabled is part of the condition for the lock.
        g->Enabled = false;
        j.ckb_Banrisul_tipo_chave_pixClick(g);
        EXPECT_FALSE(j.C<TDBEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly);
        t.linhas().Cancel();
    }
}

}  // namespace
}  // namespace zv::test
