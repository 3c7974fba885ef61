// The host's forms as the library's jobs find them: their members reachable by name, in the
// state the jobs rely on, and freed cleanly with the form.

#include <gtest/gtest.h>

#include "include/zorvafin/duplicata_forms.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "include/zorvafin/processar_retorno.h"
#include "platform/ui/form.h"

namespace zv {
namespace {

TEST(HostForms, ReturnFormStartsAsTheReadersExpect) {
    auto* form = CreateForm<TF_Processar_Retorno>(nullptr);
    EXPECT_EQ(form->Name(), "F_Processar_Retorno");
    EXPECT_EQ(form->Caption, "Processar Arquivo Retorno");
    // The search by name must give the very object the member points to, so code that finds a
    // control by name and code that uses the member act on the same one.
    EXPECT_EQ(form->FindComponent("Edit2"), form->Edit2);
    EXPECT_EQ(form->FindComponent("Label8"), form->Label8);
    EXPECT_EQ(form->Label8->Caption, "Confirmação de Agendamento");
    EXPECT_FALSE(form->b_processa->Enabled);
    // Rows posted to the work dataset stay in its cache: the update object writes nothing.
    EXPECT_TRUE(form->Q_Retorno->CachedUpdates());
    // Fatal if null, since the next line goes through the pointer.
    ASSERT_NE(form->Q_Retorno->UpdateObject(), nullptr);
    EXPECT_EQ(form->Q_Retorno->UpdateObject()->InsertSQL().Count(), 0);
    // The count and the name together pin the query to exactly one parameter,
    // id_titulo_pagar_modalidade.
    EXPECT_EQ(form->Q_LocalizaPagamento->ParamCount(), 1);
    EXPECT_NO_THROW(form->Q_LocalizaPagamento->ParamByName("id_titulo_pagar_modalidade"));
    freeComponent(form);
}

TEST(HostForms, PaymentFormsCarryTheirQueriesOnTheAliasGiven) {
    // The second argument is the alias, and each of the five queries below must carry it as its
    // database name.
    auto* form = CreateForm<TF_Enviar_Pagamento_Banco>(nullptr, "Host_Base");
    for (TQuery* q :
         {form->Q_Pagamento, form->Q_Parametro, form->Q_Arquivo, form->Q_Remessa, form->Q_Lote}) {
        EXPECT_EQ(q->DatabaseName(), "Host_Base") << q->Name;
    }
    freeComponent(form);

    auto* senha = CreateForm<TF_Enviar_Pagamento_Banco_Senha>(nullptr);
    EXPECT_EQ(senha->OpenDialog1->DefaultExt, "REM");
    // A valid number: the check digits of 529982247 work out to 2 and 5. The CGC below is wrong in
    // its last digit alone: 11222333/0001 calls for 81, so 82 must be refused.
    senha->CheckCPF1->SetCPF("529.982.247-25");
    EXPECT_TRUE(senha->CheckCPF1->Valido());
    senha->CheckCGC1->SetCGC("11.222.333/0001-82");
    EXPECT_FALSE(senha->CheckCGC1->Valido());
    EXPECT_EQ(senha->ValorTotalGerado, 0);
    EXPECT_EQ(senha->QtdeRegistrosArquivo, 0);
    freeComponent(senha);
}

TEST(HostForms, DuplicataFormsOwnTheirComponents) {
    auto* fernolda = CreateForm<TF_Duplicata_Fernolda>(nullptr);
    EXPECT_FALSE(fernolda->CondicoesPerguntadas);
    ASSERT_NE(fernolda->RDprint1, nullptr);
    ASSERT_NE(fernolda->Extenso1, nullptr);
    freeComponent(fernolda);

    auto* graulmon = CreateForm<TF_Duplicata_Graulmon>(nullptr);
    // A new form has no Arquivo yet, while Extenso1 must exist from the start.
    EXPECT_EQ(graulmon->Arquivo, nullptr);
    ASSERT_NE(graulmon->Extenso1, nullptr);
    freeComponent(graulmon);
}

}  // namespace
}  // namespace zv
