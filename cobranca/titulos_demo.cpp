/*
 * Fills titles with fixed sample data, so equal calls give equal content. titulosDemo builds two
 * titles itself and adds them to the caller's list, while boletoDemo looks a name up in kTitulos
 * and fills the caller's title. Both use the small helpers for people and accounts and then set
 * amounts and dates directly. In boletoDemo the common values come first and the table entry's own
 * adjustment runs last, so an entry can override them. nomesBoletosDemo reads the same table, so a
 * new entry is found and listed without further changes.
 */
#include "cobranca/titulos_demo.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace zv::cobranca {
namespace {

// Callers write this as a braced list in field order. All the members are strings, so two swapped
// values still compile.
struct EnderecoDemo {
    const char* rua;
    const char* numero;
    const char* complemento;
    const char* bairro;
    const char* cidade;
    const char* estado;
    const char* cep;
};

// Takes the base type, so boletoDemo can use it for the payee as well as for the payer. Documents
// and postal codes are passed as digits without punctuation.
void pessoa(TcbPessoa& p, TTipoInscricao tipo, const char* documento, const char* nome,
            const EnderecoDemo& e) {
    p.TipoInscricao = tipo;
    p.NumeroCPFCGC = documento;
    p.Nome = nome;
    p.Endereco.Rua = e.rua;
    p.Endereco.Numero = e.numero;
    p.Endereco.Complemento = e.complemento;
    p.Endereco.Bairro = e.bairro;
    p.Endereco.Cidade = e.cidade;
    p.Endereco.Estado = e.estado;
    p.Endereco.CEP = e.cep;
}

// The payee's account: agency 1234-5 of `banco`.
void conta(TcbContaBancaria& k, std::string_view banco, const char* numero, const char* digito) {
    k.Banco.SetCodigo(banco);
    k.CodigoAgencia = "1234";
    k.DigitoAgencia = "5";
    k.NumeroConta = numero;
    k.DigitoConta = digito;
}

// The payee of the collection titles only; boletoDemo sets up another one, with an address.
void cedente(TcbTitulo& t, std::string_view banco) {
    TcbCedente& c = t.Cedente;
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.Nome = "Zorva Comércio de Peças Ltda";
    c.CodigoCedente = "123456";
    c.DigitoCodigoCedente = "7";
    conta(c.ContaBancaria, banco, "12345", "6");
}

// A dynamic BR Code of the PIX demonstration title.
constexpr const char* kBrCodeDemo =
    "00020101021226840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/"
    "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5918ZORVA DEMONSTRACAO6009SAO "
    "PAULO62070503***6304D75E";

// One row per boleto. The bank is kept apart from the name because a bank may have several rows,
// as "341" and "341-pix" do.
struct TituloDemo {
    const char* nome;
    const char* banco;
    const char* nossoNumero;
    const char* carteira;
    // Runs after the common values are set. It may be empty, and calling an empty std::function
    // throws, so test it first.
    std::function<void(TcbTitulo&)> ajuste;
};

// The search stops at the first matching name, so names must stay unique: a second "341" would be
// listed but never found.
const TituloDemo kTitulos[] = {
    {"001", "001", "12345678901", "09", [](TcbTitulo& t) { t.Cedente.CodigoConvenio = "765432"; }},
    {"021", "021", "12345678", "09", nullptr},
    {"104", "104", "12345678901234567", "09", nullptr},
    {"237", "237", "12345678901", "09", nullptr},
    {"341", "341", "12345678", "109", nullptr},
    {"341-pix", "341", "12345679", "109",
     [](TcbTitulo& t) {
         t.EmissaoQrCode.Gerar = 1;
         // The code is given ready-made, so no PIX call is made here. QRCodePix must already point
         // to an object.
         t.QRCodePix->QrCode = kBrCodeDemo;
     }},
    {"399", "399", "1234567890", "09", nullptr},
    {"399-sr", "399", "12345678901234", "09",
     [](TcbTitulo& t) {
         // Differs from "399" in this flag, the extra date field and a number of 14 digits instead
         // of 10.
         t.CobrancaRegistrada = 0;
         t.DataJuliana = "0605";
     }},
    {"748", "748", "25200123", "1",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.PostoAgencia = "07"; }},
};

}  // namespace

void titulosDemo(std::string_view banco, TcbTituloList& titulos) {
    if (banco != "341" && banco != "653" && banco != "104") return;
    // Bank 104 gets ten-digit numbers and portfolio 14; 341 and 653 share eight-digit numbers and
    // portfolio 109.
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
    // Interest is dated 1 January, the day after the due date, and protest ten days after it. The
    // second title has a discount instead, so together they fill both groups of fields.
    a.ValorMoraJuros = Currency::parse("0.50");
    a.DataMoraJuros = EncodeDate(2027, 1, 1);
    a.DataProtesto = EncodeDate(2027, 1, 10);
    pessoa(a.Sacado, tiPessoaFisica, "12345678909", "José da Silva",
           {"Rua das Flores", "100", "Apto 12", "Centro", "São Paulo", "SP", "01310100"});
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
    // A discount of 10 on 250, dated five days before the due date of 15 January.
    b.ValorDesconto = Currency::parse("10");
    b.DataDesconto = EncodeDate(2027, 1, 10);
    pessoa(b.Sacado, tiPessoaJuridica, "98765432000110", "Padaria Pão Quente Ltda",
           {"Av. Beira-Mar", "2000", "", "Centro", "Florianópolis", "SC", "88010"});
    titulos.Add(b);
}

std::string nomesBoletosDemo() {
    std::string out;
    // The separator depends on what is gathered so far, so the first name gets none: "001", then
    // "001, 021".
    for (const TituloDemo& d : kTitulos) out += (out.empty() ? "" : ", ") + std::string(d.nome);
    return out;
}

// The match is exact and comes before any write, so an unknown name leaves the title untouched.
// Pass a fresh title: only "341-pix" sets EmissaoQrCode.Gerar and no other entry resets it.
bool boletoDemo(std::string_view nome, TcbTitulo& t) {
    const auto* demo = std::find_if(std::begin(kTitulos), std::end(kTitulos),
                                    [&](const TituloDemo& d) { return nome == d.nome; });
    if (demo == std::end(kTitulos)) return false;
    const TituloDemo& d = *demo;
    TcbContaBancaria& k = t.Cedente.ContaBancaria;
    conta(k, d.banco, "67890", "1");
    k.ImprimirDigitoBoleto = 1;
    k.CIP = "000";
    pessoa(t.Cedente, tiPessoaJuridica, "11222333000181", "Zorva Indústria e Comércio Ltda",
           {"Rua das Acácias", "100", "", "Centro", "São Paulo", "SP", "01001000"});
    t.Cedente.RazaoSocial = "ZORVA INDUSTRIA E COMERCIO LTDA";
    t.Cedente.CodigoCedente = "4321";
    t.Cedente.DigitoCodigoCedente = "7";
    t.Cedente.CodigoConvenio = "7654321";
    t.Cedente.LinhaDigitavelRecibPagador = "1";
    pessoa(t.Sacado, tiPessoaFisica, "12345678909", "Maria da Conceição Souza",
           {"Avenida Brasil", "1500", "apto 12", "Jardim América", "Campinas", "SP", "13010000"});
    t.NossoNumero = d.nossoNumero;
    t.Carteira = d.carteira;
    t.NumeroDocumento = "NF-1234/1";
    t.AceiteDocumento = adNao;
    t.DataDocumento = EncodeDate(2026, 12, 1);
    t.DataVencimento = EncodeDate(2026, 12, 30);
    t.ValorDocumento = Currency::parse("1234.56");
    t.ValorMoraJuros = Currency::parse("0.41");
    t.DataMoraJuros = EncodeDate(2026, 12, 31);
    t.GeraObsevacaoPadraoVariaveis = 1;
    TStringList instrucoes;
    instrucoes.Add("Não receber após 30 dias do vencimento.");
    t.SetInstrucoes(instrucoes);
    // Must stay last: "001" replaces the common CodigoConvenio 7654321 with 765432 here.
    if (d.ajuste) d.ajuste(t);
    return true;
}

}  // namespace zv::cobranca
