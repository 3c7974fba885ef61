/*
 * Checks the value types that describe the parties of a title: bank code, address, bank account
 * and assignor. The bank tests go from the code itself, through its check digit, to the name,
 * which is looked up in a class registered for that code and raises an exception when it cannot be
 * given. The Assign tests copy a fully filled assignor over a target that already holds values, so
 * that both the copied fields and those left alone can be seen.
 */
#include "cobranca/parties.h"

#include <gtest/gtest.h>

#include "cobranca/bank_dispatch.h"

#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// The last three digits are kept and short codes are padded with zeros: 12345 gives 345 and 1
// gives 001. A code of only zeros counts as no code and gives an empty string.
TEST(TcbBanco, CodeIsNormalisedToThreeDigitsOrEmpty) {
    struct Caso {
        const char* entrada;
        const char* codigo;
    };
    const Caso casos[] = {{"1", "001"}, {"0341", "341"}, {"12345", "345"},
                          {"000", ""},  {"", ""},        {"237", "237"}};
    for (const Caso& c : casos) {
        TcbBanco b;
        // Starting from another code shows that an input that normalises to empty really replaces
        // the old value; on a fresh object the empty result would prove nothing.
        b.SetCodigo("999");
        b.SetCodigo(c.entrada);
        EXPECT_EQ(b.Codigo(), c.codigo) << c.entrada;
    }
}

// The expected digits fit modulo 11 with weights 4, 3, 2. For 341, 12 + 12 + 2 = 26, the remainder
// is 4, and 11 - 4 = 7. For 104 the sum is 12, the remainder 1 would give 10, and the digit is 0.
// An empty code has an empty digit.
TEST(TcbBanco, DigitOfTheCode) {
    struct Caso {
        const char* codigo;
        const char* digito;
    };
    for (const Caso& c :
         {Caso{"341", "7"}, Caso{"237", "2"}, Caso{"001", "9"}, Caso{"104", "0"}, Caso{"", ""}}) {
        TcbBanco b;
        b.SetCodigo(c.codigo);
        EXPECT_EQ(b.Digito(), c.digito) << c.codigo;
    }
}

// The second lookup on the same object shows that the name follows the current code. The leading
// space in the second name is part of the expected value.
TEST(TcbBanco, NameComesFromTheBankClass) {
    TcbBanco b;
    b.SetCodigo("341");
    EXPECT_EQ(b.Nome(), "Banco Itaú S.A.");
    b.SetCodigo("212");
    EXPECT_EQ(b.Nome(), " Banco Original S/A");
}

TEST(TcbBanco, NameOfABankWithoutClassRaises) {
    for (const char* codigo : {"", "070"}) {
        TcbBanco b;
        b.SetCodigo(codigo);
        try {
            b.Nome();
            // FAIL returns from the test instead of throwing, so the handler below does not catch
            // it.
            FAIL() << codigo;
        } catch (const Exception& e) {
            // An empty code appears as 000 in the message, hence the check of the first character.
            EXPECT_EQ(e.Message(), std::string("O banco ") + (*codigo ? codigo : "000") +
                                       " não está disponível");
        }
    }
}

// Overrides nothing, so the bank has a class but no name operation.
class BancoSemNome : public TcbBancoClasse {};

TEST(TcbBanco, NameOfABankClassWithoutTheOperationRaises) {
    // The class is found by its registered name, TcbBanco followed by the three-digit code. That
    // is why 992 gets a different message from 070, which has no class at all.
    RegisterClass(TRegisteredClass::of<BancoSemNome>("TcbBanco992"));
    TcbBanco b;
    b.SetCodigo("992");
    try {
        b.Nome();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "O nome do banco 992 não está disponível");
    }
}

// Capacity counts characters, not bytes: in UTF-8 the expected state takes three bytes but is two
// characters long. Longer input is cut without an error.
TEST(TcbEndereco, StateAndPostalCodeAreCutToTheirCapacity) {
    TcbEndereco e;
    e.Estado = "São Paulo";
    e.CEP = "123456789";
    EXPECT_EQ(e.Estado.str(), "Sã");
    EXPECT_EQ(e.CEP.str(), "12345678");
}

// Also fills the fields that Assign leaves out, with values unlike those the target gets in the
// test; otherwise an unwanted copy would go unnoticed.
TcbCedente cedenteCompleto() {
    TcbCedente c;
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.Nome = "Nome";
    c.RazaoSocial = "Razão";
    c.EnderecoCedente = "Rua A, 1";
    c.Endereco.Rua = "Rua A";
    c.Endereco.Numero = "1";
    c.Endereco.Complemento = "sala 2";
    c.Endereco.Bairro = "Centro";
    c.Endereco.Cidade = "Curitiba";
    c.Endereco.Estado = "PR";
    c.Endereco.CEP = "80000000";
    c.Endereco.EMail = "a@b.c";
    // A reference, so the assignments below fill the account inside c.
    TcbContaBancaria& k = c.ContaBancaria;
    k.Banco.SetCodigo("237");
    k.CodigoAgencia = "1234";
    k.DigitoAgencia = "5";
    k.PostoAgencia = "06";
    k.NumeroConta = "7654321";
    k.DigitoConta = "0";
    k.BancoCorrespondente = "422";
    k.CodigoAgenciaCorrespondente = "11";
    k.DigitoAgenciaCorrespondente = "2";
    k.NumeroContaCorrespondente = "33";
    k.DigitoContaCorrespondente = "4";
    k.CIP = "130";
    k.NomeCliente = "Cliente";
    k.TipoConta = "01";
    k.UsoBanco = "USO";
    k.TipoContrato = "02";
    k.NumeroContrato = "1234567";
    k.DigitoContrato = "8";
    k.BoletoResponsabilidade = "resp";
    k.ImprimirDigitoBoleto = 1;
    k.NossoNumeroRegraPadrao = 1;
    c.CodigoConvenio = "1234567";
    c.IdentificacaoEmpresa = "ID";
    c.CodigoEmpresaBanco = "EMP";
    c.CodigoCedente = "98765";
    c.DigitoCodigoCedente = "4";
    c.LinhaDigitavelRecibPagador = "linha";
    c.Cedente7posicoes = true;
    return c;
}

TEST(Assign, CopiesWhatItCopiesAndKeepsTheRestOfTheTarget) {
    TcbCedente origem = cedenteCompleto();
    TcbCedente destino;
    // These values must differ from the source's, since they are expected to survive the Assign
    // call.
    destino.ContaBancaria.BancoCorrespondente = "320";
    destino.ContaBancaria.CIP = "999";
    destino.ContaBancaria.ImprimirDigitoBoleto = 0;
    destino.ContaBancaria.NossoNumeroRegraPadrao = 0;
    destino.ContaBancaria.BoletoResponsabilidade = "minha";
    destino.IdentificacaoEmpresa = "minha id";
    destino.CodigoEmpresaBanco = "meu codigo";

    destino.Assign(origem);

    EXPECT_EQ(destino.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(destino.NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(destino.Nome, "Nome");
    EXPECT_EQ(destino.RazaoSocial, "Razão");
    EXPECT_EQ(destino.EnderecoCedente, "Rua A, 1");
    EXPECT_EQ(destino.Endereco.Complemento, "sala 2");
    EXPECT_EQ(destino.Endereco.EMail, "a@b.c");
    EXPECT_EQ(destino.Endereco.CEP.str(), "80000000");
    const TcbContaBancaria& k = destino.ContaBancaria;
    EXPECT_EQ(k.Banco.Codigo(), "237");
    // Joining neighbouring fields checks several in one comparison: 1234, 5 and 06 give 1234506.
    EXPECT_EQ(k.CodigoAgencia + k.DigitoAgencia + k.PostoAgencia, "1234506");
    EXPECT_EQ(k.NumeroConta + k.DigitoConta, "76543210");
    EXPECT_EQ(k.NomeCliente + k.TipoConta + k.UsoBanco, "Cliente01USO");
    EXPECT_EQ(k.TipoContrato + k.NumeroContrato + k.DigitoContrato, "0212345678");
    EXPECT_EQ(destino.CodigoConvenio, "1234567");
    EXPECT_EQ(destino.CodigoCedente + destino.DigitoCodigoCedente, "987654");
    EXPECT_EQ(destino.LinhaDigitavelRecibPagador, "linha");
    EXPECT_TRUE(destino.Cedente7posicoes);

    // Not copied: the correspondent data, CIP, responsibility text, print flags, company codes.
    EXPECT_EQ(k.BancoCorrespondente, "320");
    // The target never set this field and the source holds 11, so an empty result means that it
    // was not copied.
    EXPECT_TRUE(k.CodigoAgenciaCorrespondente.empty());
    EXPECT_TRUE(k.DigitoContaCorrespondente.empty());
    EXPECT_EQ(k.CIP, "999");
    EXPECT_EQ(k.BoletoResponsabilidade, "minha");
    EXPECT_EQ(k.ImprimirDigitoBoleto, 0);
    EXPECT_EQ(k.NossoNumeroRegraPadrao, 0);
    EXPECT_EQ(destino.IdentificacaoEmpresa, "minha id");
    EXPECT_EQ(destino.CodigoEmpresaBanco, "meu codigo");
}

// A source without a bank code clears the target's 341; an empty code is copied like any other,
// not skipped.
TEST(Assign, BankCodeIsCopiedThroughTheSetter) {
    TcbContaBancaria origem;
    TcbContaBancaria destino;
    destino.Banco.SetCodigo("341");
    destino.Assign(origem);
    EXPECT_EQ(destino.Banco.Codigo(), "");
}

}  // namespace
}  // namespace zv
