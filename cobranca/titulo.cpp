/*
 * Turns the data of a collection title into its bar code and the check digit of its NossoNumero,
 * and copies titles field by field. The bank code comes from the account of the Cedente and
 * selects, through chamarBanco, the bank routine that receives the title itself. CodigoBarra
 * checks that routine's free field, the due date and the amount before joining them, so these must
 * be set first; it also leaves ChaveASBACE on the title as a second result.
 */
#include "cobranca/titulo.h"

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"

namespace zv {

std::string cobranca::codigoClasseBanco(const TcbTitulo& titulo) {
    return codigoClasseBanco(titulo.Cedente.ContaBancaria.Banco.Codigo());
}

namespace {

constexpr std::string_view semClasseBoleto = "Os boletos para o banco %s não estão disponíveis";

// Highest amount the ten-digit amount field carries, in cents.
constexpr std::int64_t maiorValorCentavos = 9'999'999'999;

// Bank 229 is served only as a correspondent of 237; the messages name the bank the user knows.
std::string codigoExibido(const std::string& codigo) {
    return codigo == "229" ? "237" : codigo;
}

}  // namespace

TcbTitulo::TcbTitulo(TComponent* AOwner)
    : TComponent(AOwner),
      LocalPagamento("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"),
      QRCodePix(std::make_shared<TQrCodePIX>()) {}

TcbTitulo::~TcbTitulo() = default;

std::string TcbTitulo::ClassName() const {
    return "TcbTitulo";
}

void TcbTitulo::SetInstrucoes(const TStringList& linhas) {
    // Instrucoes() hands out the title's own list, so a caller may pass it back; the lines then
    // stay as they are.
    if (&linhas != &instrucoes_) instrucoes_.Assign(linhas);
}

// Fields are copied one by one, so a new field reaches the target only once it has its own line
// here. QRCodePix is a shared pointer: copying it would make the PIX operations of both titles
// write into one object.
void TcbTitulo::Assign(const TcbTitulo& ATitulo) {
    if (&ATitulo == this) return;
    OcorrenciaOriginal = ATitulo.OcorrenciaOriginal;
    TipoOcorrencia = ATitulo.TipoOcorrencia;
    MotivoRejeicaoComando = ATitulo.MotivoRejeicaoComando;
    Cedente.Assign(ATitulo.Cedente);
    Sacado.Assign(ATitulo.Sacado);
    SacadoAvalista.Assign(ATitulo.SacadoAvalista);
    LocalPagamento = ATitulo.LocalPagamento;
    SeuNumero = ATitulo.SeuNumero;
    NossoNumero = ATitulo.NossoNumero;
    NumeroDocumento = ATitulo.NumeroDocumento;
    Carteira = ATitulo.Carteira;
    AceiteDocumento = ATitulo.AceiteDocumento;
    ImprimeComprovanteEntrega = ATitulo.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = ATitulo.ImprimeFichaRegistro;
    EspecieDocumento = ATitulo.EspecieDocumento;
    DataProcessamento = ATitulo.DataProcessamento;
    DataDocumento = ATitulo.DataDocumento;
    DataVencimento = ATitulo.DataVencimento;
    DataOcorrencia = ATitulo.DataOcorrencia;
    DataCredito = ATitulo.DataCredito;
    DataAbatimento = ATitulo.DataAbatimento;
    DataDesconto = ATitulo.DataDesconto;
    DataMoraJuros = ATitulo.DataMoraJuros;
    DataProtesto = ATitulo.DataProtesto;
    DataBaixa = ATitulo.DataBaixa;
    ValorDocumento = ATitulo.ValorDocumento;
    ValorDespesaCobranca = ATitulo.ValorDespesaCobranca;
    ValorAbatimento = ATitulo.ValorAbatimento;
    ValorDesconto = ATitulo.ValorDesconto;
    ValorMoraJuros = ATitulo.ValorMoraJuros;
    ValorIOF = ATitulo.ValorIOF;
    ValorOutrasDespesas = ATitulo.ValorOutrasDespesas;
    ValorOutrosCreditos = ATitulo.ValorOutrosCreditos;
    instrucoes_.Assign(ATitulo.instrucoes_);
    EmissaoBoleto = ATitulo.EmissaoBoleto;
    DescontoAbatimento = ATitulo.DescontoAbatimento;
    ValorCobrado = ATitulo.ValorCobrado;
    Parcela = ATitulo.Parcela;
    TipoIdentificadorBoleto = ATitulo.TipoIdentificadorBoleto;
    CobrancaRegistrada = ATitulo.CobrancaRegistrada;
    GeraObsevacaoPadraoVariaveis = ATitulo.GeraObsevacaoPadraoVariaveis;
}

std::unique_ptr<TcbCobCodBar> TcbTitulo::CodigoBarra() {
    const std::string banco = cobranca::codigoClasseBanco(*this);
    const std::string exibido = codigoExibido(banco);
    std::string campoLivre = cobranca::chamarBanco<std::string, TcbTitulo&>(
        banco, cobranca::opGetCampoLivreCodigoBarra, exibido, semClasseBoleto,
        "A geração de código de barras para títulos do banco %s não está disponível", *this);
    // The code has no separators, so each part needs its exact width: a free field of 24 digits
    // would leave the whole code one digit short.
    if (campoLivre.size() != 25 || !allDigits(campoLivre))
        throw Exception("O campo livre do código de barras do banco " + exibido + " (\"" +
                        campoLivre + "\") não tem 25 dígitos");

    std::string fator = FatorVencimento(DataVencimento);
    if (fator.size() != 4)
        throw Exception("A data de vencimento " + DateToStr(DataVencimento) +
                        " não cabe no código de barras: o fator de vencimento " + fator +
                        " não tem quatro dígitos");

    // Counting in cents drops the separator: 1.234,56 becomes 123456, padded below to 0000123456.
    // The limits also protect that padding: a minus sign would land among the digits, and with
    // eleven digits the unsigned 10 - valor.size() would wrap round to a huge count.
    std::int64_t centavos = ValorDocumento.cents();
    if (centavos < 0 || centavos > maiorValorCentavos)
        throw Exception("O valor do documento " + moneyText(ValorDocumento) +
                        " não cabe no código de barras (de 0,00 a 99.999.999,99)");
    std::string valor = std::to_string(centavos);
    valor.insert(0, 10 - valor.size(), '0');

    // With a three-digit bank code this gives 3 + 1 + 4 + 10 + 25 = 43 digits.
    std::string codigo = banco + "9" + fator + valor + campoLivre;
    // Emptied for banks other than 021, so that a key from an earlier bank does not stay on the
    // title. When one of the checks above raises, the previous key remains.
    ChaveASBACE = banco == "021" ? campoLivre : std::string();
    // The digit is computed while its own place is still absent, then becomes the fifth character,
    // right after the bank code and the 9.
    codigo.insert(4, digitoGeralCodigoBarras(codigo));

    auto barras = std::make_unique<TcbCobCodBar>();
    barras->Codigo = std::move(codigo);
    return barras;
}

// Asks the bank's routine again on each call, so a changed NossoNumero or account counts at once.
// The routine's text is returned as it comes, whatever its length.
std::string TcbTitulo::CalcularDigitoNossoNumero() {
    const std::string banco = cobranca::codigoClasseBanco(*this);
    return cobranca::chamarBanco<std::string, TcbTitulo&>(
        banco, cobranca::opCalcularDigitoNossoNumero, codigoExibido(banco), semClasseBoleto,
        "O cálculo do dígito do nosso número para o banco %s não está disponível", *this);
}

namespace {

// A number typed in the locale's form, with or without an exponent, every digit kept; anything
// else is the conversion error of the locale's number reading.
detail::Decimal numeroExato(const std::string& texto) {
    detail::Decimal d;
    if (detail::parseScientific(texto, d, FormatSettings.DecimalSeparator)) return d;
    throw EConvertError("'" + texto + "' não é um valor de ponto flutuante válido");
}

}  // namespace

// Adds in decimal rather than binary floating point: with a comma as separator, 0,1 and 0,2 and 0
// give exactly 0,3. Despite the name, no modulus is taken. Any text that is not a number raises
// EConvertError.
std::string TcbTitulo::ModuloHsbc(const std::string& Valor1, const std::string& Valor2,
                                  const std::string& Valor3) {
    const detail::Decimal soma =
        detail::add(detail::add(numeroExato(Valor1), numeroExato(Valor2)), numeroExato(Valor3));
    std::string texto = detail::plainText(soma);
    if (const auto ponto = texto.find('.'); ponto != std::string::npos)
        texto[ponto] = FormatSettings.DecimalSeparator;
    return texto;
}

}  // namespace zv
