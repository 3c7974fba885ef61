#include "cobranca/titulos_demo.h"

#include "platform/rtl/datetime.h"

namespace zv::cobranca {
namespace {

void cedente(TcbTitulo& t, std::string_view banco) {
    TcbCedente& c = t.Cedente;
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.Nome = "Zorva Comércio de Peças Ltda";
    c.CodigoCedente = "123456";
    c.DigitoCodigoCedente = "7";
    TcbContaBancaria& k = c.ContaBancaria;
    k.Banco.SetCodigo(banco);
    k.CodigoAgencia = "1234";
    k.DigitoAgencia = "5";
    k.NumeroConta = "12345";
    k.DigitoConta = "6";
}

}  // namespace

void titulosDemo(std::string_view banco, TcbTituloList& titulos) {
    if (banco != "341" && banco != "653" && banco != "104") return;
    const bool caixa = banco == "104";

    TcbTitulo a;
    cedente(a, banco);
    a.TipoOcorrencia = toRemessaRegistrar;
    a.SeuNumero = "1001";
    a.NossoNumero = caixa ? "1234567890" : "12345678";
    a.NumeroDocumento = "NF1001";
    a.Carteira = caixa ? "14" : "109";
    a.EspecieDocumento = edDuplicataMercantil;
    a.AceiteDocumento = adNao;
    a.DataDocumento = EncodeDate(2026, 12, 1);
    a.DataVencimento = EncodeDate(2026, 12, 31);
    a.ValorDocumento = Currency::parse("1500.50");
    a.ValorMoraJuros = Currency::parse("0.50");
    a.DataMoraJuros = EncodeDate(2027, 1, 1);
    a.DataProtesto = EncodeDate(2027, 1, 10);
    a.Sacado.TipoInscricao = tiPessoaFisica;
    a.Sacado.NumeroCPFCGC = "12345678909";
    a.Sacado.Nome = "José da Silva";
    a.Sacado.Endereco.Rua = "Rua das Flores";
    a.Sacado.Endereco.Numero = "100";
    a.Sacado.Endereco.Complemento = "Apto 12";
    a.Sacado.Endereco.Bairro = "Centro";
    a.Sacado.Endereco.Cidade = "São Paulo";
    a.Sacado.Endereco.Estado = "SP";
    a.Sacado.Endereco.CEP = "01310100";
    a.Instrucoes().Add("Não receber após 30 dias");
    titulos.Add(a);

    TcbTitulo b;
    cedente(b, banco);
    b.TipoOcorrencia = toRemessaRegistrar;
    b.SeuNumero = "1002";
    b.NossoNumero = caixa ? "1234567891" : "87654321";
    b.NumeroDocumento = "NF1002";
    b.Carteira = a.Carteira;
    b.EspecieDocumento = edDuplicataServico;
    b.AceiteDocumento = adSim;
    b.DataDocumento = EncodeDate(2026, 12, 2);
    b.DataVencimento = EncodeDate(2027, 1, 15);
    b.ValorDocumento = Currency::parse("250");
    b.ValorDesconto = Currency::parse("10");
    b.DataDesconto = EncodeDate(2027, 1, 10);
    b.Sacado.TipoInscricao = tiPessoaJuridica;
    b.Sacado.NumeroCPFCGC = "98765432000110";
    b.Sacado.Nome = "Padaria Pão Quente Ltda";
    b.Sacado.Endereco.Rua = "Av. Beira-Mar";
    b.Sacado.Endereco.Numero = "2000";
    b.Sacado.Endereco.Bairro = "Centro";
    b.Sacado.Endereco.Cidade = "Florianópolis";
    b.Sacado.Endereco.Estado = "SC";
    b.Sacado.Endereco.CEP = "88010";
    titulos.Add(b);
}

}  // namespace zv::cobranca
