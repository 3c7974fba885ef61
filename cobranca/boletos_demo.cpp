/*
 * Fills sample titles by name from a fixed table. boletoDemo looks the name up in kTitulos, writes
 * the same payee, payer, dates and amounts into the caller's title whichever row matched, and then
 * applies what sets that row apart. nomesBoletosDemo walks the same table, so a new row becomes
 * both selectable and listed without further changes. The table is constant, and neither function
 * keeps state between calls.
 */
#include "cobranca/boletos_demo.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace zv::cobranca {
namespace {

// A dynamic BR Code of the PIX demonstration title.
constexpr const char* kBrCodeDemo =
    "00020101021226840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/"
    "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5918ZORVA DEMONSTRACAO6009SAO "
    "PAULO62070503***6304D75E";

// One row of the table: the lookup name, the fields that vary by bank, and an optional ajuste for
// what the plain columns cannot express. A nullptr ajuste leaves the common values as they are.
struct TituloDemo {
    const char* nome;
    const char* banco;
    const char* nossoNumero;
    const char* carteira;
    std::function<void(TcbTitulo&)> ajuste;
};

// Names must stay unique, because the search stops at the first match. A second form of the same
// bank therefore carries a suffix, as 341-pix does beside 341.
const TituloDemo kTitulos[] = {
    {"001", "001", "12345678901", "09", [](TcbTitulo& t) { t.Cedente.CodigoConvenio = "765432"; }},
    {"021", "021", "12345678", "09", nullptr},
    {"104", "104", "12345678901234567", "09", nullptr},
    {"237", "237", "12345678901", "09", nullptr},
    {"341", "341", "12345678", "109", nullptr},
    {"341-pix", "341", "12345679", "109",
     [](TcbTitulo& t) {
         // QRCodePix is dereferenced right after this, so the title handed in must already hold
         // one.
         t.EmissaoQrCode.Gerar = 1;
         t.QRCodePix->QrCode = kBrCodeDemo;
     }},
    {"399", "399", "1234567890", "09", nullptr},
    {"399-sr", "399", "12345678901234", "09",
     [](TcbTitulo& t) {
         t.CobrancaRegistrada = 0;
         t.DataJuliana = "0605";
     }},
    {"748", "748", "25200123", "1",
     [](TcbTitulo& t) { t.Cedente.ContaBancaria.PostoAgencia = "07"; }},
};

}  // namespace

std::string nomesBoletosDemo() {
    std::string out;
    // The separator goes in front of every name but the first, which gives "001, 021, 104" and so
    // on with nothing trailing.
    for (const TituloDemo& d : kTitulos) out += (out.empty() ? "" : ", ") + std::string(d.nome);
    return out;
}

bool boletoDemo(std::string_view nome, TcbTitulo& t) {
    const auto* demo = std::find_if(std::begin(kTitulos), std::end(kTitulos),
                                    [&](const TituloDemo& d) { return nome == d.nome; });
    // An unknown name returns before the title is touched.
    if (demo == std::end(kTitulos)) return false;
    const TituloDemo& d = *demo;
    TcbContaBancaria& k = t.Cedente.ContaBancaria;
    k.Banco.SetCodigo(d.banco);
    k.CodigoAgencia = "1234";
    k.DigitoAgencia = "5";
    k.NumeroConta = "67890";
    k.DigitoConta = "1";
    k.ImprimirDigitoBoleto = 1;
    k.CIP = "000";
    t.Cedente.Nome = "Zorva Indústria e Comércio Ltda";
    t.Cedente.RazaoSocial = "ZORVA INDUSTRIA E COMERCIO LTDA";
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "11222333000181";
    t.Cedente.CodigoCedente = "4321";
    t.Cedente.DigitoCodigoCedente = "7";
    t.Cedente.CodigoConvenio = "7654321";
    t.Cedente.LinhaDigitavelRecibPagador = "1";
    t.Cedente.Endereco.Rua = "Rua das Acácias";
    t.Cedente.Endereco.Numero = "100";
    t.Cedente.Endereco.Bairro = "Centro";
    t.Cedente.Endereco.Cidade = "São Paulo";
    t.Cedente.Endereco.Estado = "SP";
    t.Cedente.Endereco.CEP = "01001000";
    t.Sacado.Nome = "Maria da Conceição Souza";
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.Sacado.Endereco.Rua = "Avenida Brasil";
    t.Sacado.Endereco.Numero = "1500";
    t.Sacado.Endereco.Complemento = "apto 12";
    t.Sacado.Endereco.Bairro = "Jardim América";
    t.Sacado.Endereco.Cidade = "Campinas";
    t.Sacado.Endereco.Estado = "SP";
    t.Sacado.Endereco.CEP = "13010000";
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
    // Runs last so that a row can override the common values: 001 replaces the CodigoConvenio
    // 7654321 set above with 765432.
    if (d.ajuste) d.ajuste(t);
    return true;
}

}  // namespace zv::cobranca
