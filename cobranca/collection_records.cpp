/*
 * Turns record shapes into remittance layouts and reads return lines through those same shapes.
 * For writing, the regras functions give values by field name and layoutRemessa wraps each with
 * the character check and the padding its field needs. For reading, Linha checks the length, lets
 * the shape parse the line and converts fields on request, naming file, line and positions in its
 * errors. The field names tie both sides to the shapes, so a name changed in one place must be
 * changed in the other.
 */
#include "cobranca/collection_records.h"

#include <optional>

#include "cobranca/boleto_routines.h"
#include "cobranca/cobranca.h"
#include "cobranca/collection_files.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"

namespace zv::cobranca::arquivos {

// The remittance records of each format (cnab400_itau.cpp, caixa_cnab240.cpp, caixa_cnab400.cpp).
std::vector<const LayoutRemessa*> layoutsItau400();
std::vector<const LayoutRemessa*> layoutsCaixa240();
std::vector<const LayoutRemessa*> layoutsCaixa400();

// Looks each rule's field up in the shape and replaces its maker by one that calls it, checks the
// result and fits it to the width. The rules can thus return plain text and leave padding and
// cutting to this function.
LayoutRemessa layoutRemessa(const layouts::RecordShape& shape, std::vector<Regra> regras) {
    std::vector<LayoutRemessa::Rule> formadas;
    formadas.reserve(regras.size());
    for (Regra& r : regras) {
        const layouts::FieldDef& def = shape.field(r.field);
        // Name, width and fill are copied into the closure, and the original maker is moved into
        // it, so the new rule does not depend on r or def after the loop moves on.
        auto formar = [campo = def.name, largura = def.width, fill = def.fill,
                       valor = std::move(r.make)](const Contexto& ctx) {
            const std::string v = valor(ctx);
            // Comes before the formatting, so the message shows the value whole and not as cut to
            // the field.
            if (!fitsCp1252(v))
                throw Exception("Título (" + identificacao(ctx.titulo) + "): o campo " + campo +
                                " (\"" + v +
                                "\") tem caracteres fora da página de código Windows-1252");
            return FormatarCampoBoleto(v, largura, layouts::valueOnLeft(fill),
                                       layouts::fillChar(fill));
        };
        formadas.emplace_back(Regra{std::move(r.field), std::move(formar), r.unused});
    }
    return LayoutRemessa(shape.name(), shape, std::move(formadas));
}

// Keeps a's rules first and b's after them in their own order. Duplicates are not looked for, so
// the two lists should name different fields.
std::vector<Regra> mais(std::vector<Regra> a, std::vector<Regra> b) {
    for (Regra& r : b) a.push_back(std::move(r));
    return a;
}

// The reference points into the title of the context and lasts only as long as that title.
const TcbContaBancaria& contaCedente(const Contexto& c) {
    return c.titulo.Cedente.ContaBancaria;
}

// The payer fields that the formats can share. The registration type is left out here and added by
// regrasDetalhe400, which writes it with two digits.
std::vector<Regra> regrasSacado() {
    return {
        {"inscrição do sacado", [](const Contexto& c) { return c.titulo.Sacado.NumeroCPFCGC; }},
        {"nome do sacado", [](const Contexto& c) { return c.titulo.Sacado.Nome; }},
        {"endereço do sacado", [](const Contexto& c) { return enderecoSacado(c.titulo); }},
        {"bairro do sacado", [](const Contexto& c) { return c.titulo.Sacado.Endereco.Bairro; }},
        {"CEP do sacado", [](const Contexto& c) { return c.titulo.Sacado.Endereco.CEP.str(); }},
        {"cidade do sacado", [](const Contexto& c) { return c.titulo.Sacado.Endereco.Cidade; }},
        {"estado do sacado",
         [](const Contexto& c) { return c.titulo.Sacado.Endereco.Estado.str(); }},
    };
}

// The account and payee come from the context's title, which for a header is the first title of
// the collection; only the file date is taken from the collection itself.
std::vector<Regra> regrasCabecalho400() {
    return {
        {"serviço", [](const Contexto&) { return std::string("COBRANCA"); }},
        {"agência", [](const Contexto& c) { return contaCedente(c).CodigoAgencia; }},
        {"conta", [](const Contexto& c) { return contaCedente(c).NumeroConta; }},
        {"dígito da conta", [](const Contexto& c) { return contaCedente(c).DigitoConta; }},
        {"nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }},
        {"código do banco", [](const Contexto& c) { return contaCedente(c).Banco.Codigo(); }},
        {"data do arquivo", [](const Contexto& c) { return ddmmyy(c.cobranca.DataArquivo); }},
    };
}

// Starts from the payer's rules and adds the rest through mais. A format with further fields can
// append its own in the same way.
std::vector<Regra> regrasDetalhe400() {
    return mais(
        regrasSacado(),
        {
            {"tipo de inscrição do cedente",
             [](const Contexto& c) { return tipoInscricao2(c.titulo.Cedente.TipoInscricao); }},
            {"inscrição do cedente",
             [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }},
            {"agência", [](const Contexto& c) { return contaCedente(c).CodigoAgencia; }},
            {"conta", [](const Contexto& c) { return contaCedente(c).NumeroConta; }},
            {"dígito da conta", [](const Contexto& c) { return contaCedente(c).DigitoConta; }},
            {"seu número", [](const Contexto& c) { return c.titulo.SeuNumero; }},
            {"nosso número", [](const Contexto& c) { return c.titulo.NossoNumero; }},
            {"carteira", [](const Contexto& c) { return c.titulo.Carteira; }},
            {"vencimento", [](const Contexto& c) { return ddmmyy(c.titulo.DataVencimento); }},
            {"valor do documento",
             [](const Contexto& c) {
                 // The last argument is only the label used in the message when the amount is
                 // negative.
                 return centavos(c.titulo, c.titulo.ValorDocumento, "ValorDocumento");
             }},
            {"banco cobrador", [](const Contexto& c) { return contaCedente(c).Banco.Codigo(); }},
            {"data do documento", [](const Contexto& c) { return ddmmyy(c.titulo.DataDocumento); }},
            {"tipo de inscrição do sacado",
             [](const Contexto& c) { return tipoInscricao2(c.titulo.Sacado.TipoInscricao); }},
            regraNumeroRegistro(),
        });
}

// Plain digits without padding: record 7 gives "7", and layoutRemessa's wrapper fills the field to
// its width.
Regra regraNumeroRegistro() {
    return {"número do registro", [](const Contexto& c) { return std::to_string(c.sequencial); }};
}

// The results are dropped on purpose, since the building is the proof. The shapes come first
// because the layouts are made from them.
void provarRegistrosCobranca() {
    layouts::collection::allShapes();
    for (auto* formato : {&layoutsItau400, &layoutsCaixa240, &layoutsCaixa400}) (*formato)();
}

namespace {

// Returns the line it was given, so that it can stand inside the constructor's initializer and run
// before parse. A line of the wrong length is then reported with the file name, which the shape
// does not know.
std::string_view conferida(const TcbCobranca& cobranca, const layouts::RecordShape& registro,
                           std::string_view linha, int numeroLinha) {
    const int n = tamanhoLinha(linha);
    if (n != registro.length())
        throw Exception(ondeLinha(cobranca, numeroLinha) + "registro " + registro.name() + " com " +
                        std::to_string(n) + " caracteres, esperados " +
                        std::to_string(registro.length()));
    return linha;
}

}  // namespace

// The collection is kept by reference for the error messages, so it must outlive the Linha.
Linha::Linha(const TcbCobranca& cobranca, const layouts::RecordShape& registro,
             std::string_view linha, int numeroLinha)
    : cobranca_(cobranca),
      registro_(registro.parse(conferida(cobranca, registro, linha, numeroLinha), numeroLinha)) {}

std::string_view Linha::texto(std::string_view campo) const {
    return registro_.text(campo);
}

std::string Linha::aparado(std::string_view campo) const {
    return Trim(texto(campo));
}

// Looks the field up again in the shape to give its first and last positions, and quotes the text
// as read, blanks included.
void Linha::erro(std::string_view campo, std::string_view problema) const {
    const layouts::FieldDef& c = registro_.shape().field(campo);
    throw Exception(ondeLinha(cobranca_, numero()) + "campo " + c.name + " (posições " +
                    std::to_string(c.first) + "-" + std::to_string(c.last()) + ", \"" +
                    registro_.text(campo) + "\") " + std::string(problema));
}

namespace {

// Digits only, at most `digitos` of them.
std::optional<int64_t> digitosAte(std::string_view t, std::size_t digitos) {
    // The length is tested first, so a text that is too long gives no value at all and is not
    // shortened. The caller throws, because only it knows the field's name.
    return t.size() <= digitos ? layouts::strictWholeNumber(t) : std::nullopt;
}

}  // namespace

// With at most nine digits the value stays under 1000000000, so the cast to int loses nothing.
int Linha::inteiro(std::string_view campo) const {
    const auto n = digitosAte(texto(campo), 9);
    if (!n) erro(campo, "não é um número");
    return static_cast<int>(*n);
}

// The blanks are removed before the digits are counted, so a wide field holding "   12   " is read
// as 12.
int Linha::inteiroAparado(std::string_view campo) const {
    const std::string t = aparado(campo);
    if (t.empty()) return 0;
    const auto n = digitosAte(t, 9);
    if (!n) erro(campo, "não é um número");
    return static_cast<int>(*n);
}

// The field holds whole cents: "000000000012345" is 123.45. A sixteenth digit is refused even when
// it is a leading zero.
Currency Linha::valor(std::string_view campo) const {
    const auto n = digitosAte(texto(campo), 15);
    if (!n) erro(campo, "não é um valor");
    return Currency::fromCents(*n);
}

// Only blanks stand for a missing amount; any other non-digit is still an error.
Currency Linha::valorAparado(std::string_view campo) const {
    const std::string t = aparado(campo);
    if (t.empty()) return Currency();
    const auto n = digitosAte(t, 15);
    if (!n) erro(campo, "não é um valor");
    return Currency::fromCents(*n);
}

// An unfilled date gives the empty TDateTime, which callers must tell from a real day. Otherwise
// the order is day, month, year, with the year taking whatever follows the fourth digit.
TDateTime Linha::data(std::string_view campo) const {
    std::string_view t = texto(campo);
    if (t.find_first_not_of('0') == std::string_view::npos ||
        t.find_first_not_of(' ') == std::string_view::npos)
        return TDateTime();
    // Checking length and digits here keeps the substr and StrToInt calls below from meeting a
    // short or non-numeric text.
    if ((t.size() != 6 && t.size() != 8) || !layouts::strictWholeNumber(t))
        erro(campo, "não é uma data");
    const int dia = StrToInt(t.substr(0, 2));
    const int mes = StrToInt(t.substr(2, 2));
    int ano = StrToInt(t.substr(4));
    // Only two-digit years are completed: "150370" is 1970 and "150369" is 2069, while "15032024"
    // keeps its 2024.
    if (t.size() == 6) ano += ano > 69 ? 1900 : 2000;
    TDateTime r;
    if (!TryEncodeDate(ano, mes, dia, r)) erro(campo, "não é uma data válida");
    return r;
}

std::string ondeLinha(const TcbCobranca& cobranca, int numeroLinha) {
    return "Arquivo " + cobranca.NomeArquivo + ", linha " + std::to_string(numeroLinha) + ": ";
}

// Counts characters and not bytes, so an accented letter takes one position as the layouts expect.
int tamanhoLinha(std::string_view linha) {
    return static_cast<int>(layouts::textLength(linha));
}

std::string ddmmyy(TDateTime data) {
    return FormatDateTime("ddmmyy", data);
}

std::string ddmmyyyy(TDateTime data) {
    return FormatDateTime("ddmmyyyy", data);
}

// Refused here because the digits of a record have no place for a sign. The result is unpadded,
// 10.00 giving "1000".
std::string centavos(const TcbTitulo& titulo, Currency valor, std::string_view campo) {
    if (valor < Currency())
        throw Exception("Título (" + identificacao(titulo) + "): o campo " + std::string(campo) +
                        " é negativo (" + moneyText(valor) + ")");
    return std::to_string(valor.cents());
}

std::string identificacao(const TcbTitulo& titulo) {
    return "Nosso número: " + titulo.NossoNumero + " / Seu número: " + titulo.SeuNumero;
}

// Joined with single blanks whether or not a part is empty; the address field's width then decides
// how much of it is kept.
std::string enderecoSacado(const TcbTitulo& titulo) {
    const TcbEndereco& e = titulo.Sacado.Endereco;
    return e.Rua + " " + e.Numero + " " + e.Complemento;
}

// Does not return: the exception ends the remittance, naming the title whose occurrence was
// refused.
void ocorrenciaInvalida(const TcbTitulo& titulo) {
    throw Exception("Ocorrência inválida em remessa - " + identificacao(titulo));
}

}  // namespace zv::cobranca::arquivos
