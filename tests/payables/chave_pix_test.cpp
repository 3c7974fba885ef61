/*
 * Checks the Pix key rules by key type: which keys are refused and with what message, how long a
 * key may be, and the upper-case form that is stored. An empty message means accepted, and blank
 * keys are accepted. Phone and random keys, and position -1, pass here without a message.
 */
#include "payables/chave_pix.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ChavePix, ChecksByKeyType) {
    const std::string email = "O padrão do Tipo Chave E-mail está incorreto\rFavor verificar.";
    const std::string conta =
        "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\rFavor verificar.";
    struct Case {
        // Index of the key type; -1 matches none of them, so no rule applies.
        int posicao;
        std::string chave, mensagem;
    } cases[] = {
        {pcEmail, "financeiro.zorva.com.br", email},
        {pcEmail, "financeiro@zorva.com.br", ""},
        {pcEmail, "   ", ""},
        {pcCpfCnpj, "", ""},
        {pcCpfCnpj, "529982247250", conta},
        {pcCpfCnpj, "529.982.247-2", conta},   // 13 characters with its punctuation
        {pcCpfCnpj, "529.982.247-25", conta},  // 14 characters, but not digits only
        {pcCpfCnpj, " 52998224725 ", ""},
        {pcCpfCnpj, "52998224724", "CPF da Chave Pix inválido!\rFavor verificar."},
        {pcCpfCnpj, "11222333000181", ""},
        {pcCpfCnpj, "11222333000182", "CNPJ da Chave Pix inválido!\rFavor verificar."},
        {pcTelefone, "+5511987654321", ""},
        {pcAleatoria, "123e4567-e89b-12d3-a456-426614174000", ""},
        {-1, "qualquer", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ChecaChavePix(c.posicao, c.chave), c.mensagem) << c.chave;
}

TEST(ChavePix, LengthsAndStoredForm) {
    // Just enough for "+" and the 13 digits of +5511987654321.
    EXPECT_EQ(TamanhoMaximoChavePix(pcTelefone), 14);
    EXPECT_EQ(TamanhoMaximoChavePix(pcEmail), 77);
    EXPECT_EQ(TamanhoMaximoChavePix(pcCpfCnpj), 14);
    EXPECT_EQ(TamanhoMaximoChavePix(pcAleatoria), 40);
    EXPECT_EQ(TamanhoMaximoChavePix(pcDadosBancarios), 40);
    EXPECT_EQ(TamanhoMaximoChavePix(-1), 40);
    EXPECT_EQ(ChavePixGravada("financeiro@zorva.com.br"), "FINANCEIRO@ZORVA.COM.BR");
    EXPECT_EQ(ChavePixGravada("123e4567-e89b"), "123E4567-E89B");
}

}  // namespace
}  // namespace zv
