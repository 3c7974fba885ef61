/*
 * Renders and reads fixed-width collection records from tables of fields. The short builders make
 * the fields, and the Registro constructor proves that they run without gap or overlap before the
 * table can be used. Writing walks the table in order and joins the padded values, while reading
 * goes through Linha, which checks the line's length once and then cuts fields out by name. Linha
 * keeps references to the collection and the table and a view of the text, so all three must
 * outlive it. Failures are thrown as exceptions: ELogicError for a wrong table, Exception for
 * wrong data.
 */
#include "cobranca/collection_layouts.h"

#include "cobranca/boleto_routines.h"
#include "cobranca/cobranca.h"
#include "core/load_steps.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca::arquivos {

// The tables of each format (cnab400_itau.cpp, caixa_cnab240.cpp, caixa_cnab400.cpp).
std::vector<const Registro*> registrosItau400();
std::vector<const Registro*> registrosCaixa240();
std::vector<const Registro*> registrosCaixa400();

namespace {

// Shared by the builders whose fields carry a rule, and by R, which passes an empty one.
Campo comValor(int inicio, int largura, Tipo tipo, std::string nome, Valor valor) {
    Campo c;
    c.nome = std::move(nome);
    c.inicio = inicio;
    c.largura = largura;
    c.tipo = tipo;
    c.valor = std::move(valor);
    return c;
}

// Pads or cuts a value to the field's width. The flag passed to FormatarCampoBoleto puts the value
// on the left when true, so a Numero of width 5 turns "42" into "00042" and a ZerosDireita turns
// it into "42000". Constants, blanks and zeros don't come here, as escrever handles them itself.
std::string preencher(const Campo& c, std::string_view v) {
    switch (c.tipo) {
        case Tipo::Numero:
            return FormatarCampoBoleto(v, c.largura, false, '0');
        case Tipo::Texto:
            return FormatarCampoBoleto(v, c.largura, true, ' ');
        case Tipo::TextoDireita:
            return FormatarCampoBoleto(v, c.largura, false, ' ');
        case Tipo::ZerosDireita:
            return FormatarCampoBoleto(v, c.largura, true, '0');
        default:
            return std::string(v);
    }
}

// An empty text is not a number here, so the callers that accept blanks must test for them first.
bool soDigitos(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// The width is the byte count of the text, so a constant needs one byte per character to agree
// with the positions. Without a name it takes one from its start, such as "constante 1", which
// stays unique because no two fields of a sound table start at the same position.
Campo K(int inicio, std::string_view texto, std::string nome) {
    Campo c;
    c.nome = nome.empty() ? "constante " + std::to_string(inicio) : std::move(nome);
    c.inicio = inicio;
    c.largura = static_cast<int>(texto.size());
    c.tipo = Tipo::Fixo;
    c.fixo = std::string(texto);
    return c;
}

Campo B(int inicio, int largura) {
    Campo c;
    c.nome = "brancos " + std::to_string(inicio);
    c.inicio = inicio;
    c.largura = largura;
    c.tipo = Tipo::Brancos;
    return c;
}

Campo Z(int inicio, int largura) {
    Campo c = B(inicio, largura);
    c.nome = "zeros " + std::to_string(inicio);
    c.tipo = Tipo::Zeros;
    return c;
}

Campo N(int inicio, int largura, std::string nome, Valor valor) {
    return comValor(inicio, largura, Tipo::Numero, std::move(nome), std::move(valor));
}
Campo X(int inicio, int largura, std::string nome, Valor valor) {
    return comValor(inicio, largura, Tipo::Texto, std::move(nome), std::move(valor));
}
Campo XD(int inicio, int largura, std::string nome, Valor valor) {
    return comValor(inicio, largura, Tipo::TextoDireita, std::move(nome), std::move(valor));
}
Campo CEP(int inicio, int largura, std::string nome, Valor valor) {
    return comValor(inicio, largura, Tipo::ZerosDireita, std::move(nome), std::move(valor));
}

// The empty rule is accepted by the Registro constructor for this type alone among those made by
// comValor; in return escrever refuses a table that holds such a field.
Campo R(int inicio, int largura, std::string nome) {
    return comValor(inicio, largura, Tipo::Lido, std::move(nome), {});
}

// Walks the fields in order, keeping in proximo the position where the next one must start. After
// a field at 1 with width 3, proximo is 4: a field starting at 5 is reported as a gap and one
// starting at 3 as an overlap. The fields must therefore be given in position order.
Registro::Registro(std::string nome, int tamanho, std::vector<Campo> campos)
    : nome_(std::move(nome)), tamanho_(tamanho), campos_(std::move(campos)) {
    const std::string onde = "registro " + nome_ + ": ";
    int proximo = 1;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        const Campo& c = campos_[i];
        if (c.largura <= 0) throw ELogicError(onde + "campo " + c.nome + " sem tamanho");
        if (c.inicio != proximo)
            throw ELogicError(onde + "campo " + c.nome + " começa em " + std::to_string(c.inicio) +
                              ", esperado " + std::to_string(proximo) +
                              (c.inicio > proximo ? " (lacuna)" : " (sobreposição)"));
        const bool precisaValor = c.tipo != Tipo::Fixo && c.tipo != Tipo::Brancos &&
                                  c.tipo != Tipo::Zeros && c.tipo != Tipo::Lido;
        if (precisaValor && !c.valor)
            throw ELogicError(onde + "campo " + c.nome + " sem regra de valor");
        // The keys are views of the names stored in campos_, not of the constructor's argument, so
        // that vector must stay untouched once the index is built. A repeated name is refused
        // because lookup by name could reach only one of the two fields.
        if (!indice_.emplace(c.nome, i).second)
            throw ELogicError(onde + "campo " + c.nome + " repetido");
        proximo = c.fim() + 1;
    }
    // proximo is one past the last field, so a table ending at position 240 leaves 241 here. This
    // catches a table that is contiguous but too short or too long.
    if (proximo - 1 != tamanho_)
        throw ELogicError(onde + "os campos somam " + std::to_string(proximo - 1) +
                          ", o registro tem " + std::to_string(tamanho_));
}

const Campo& Registro::campo(std::string_view nome) const {
    auto it = indice_.find(nome);
    if (it == indice_.end())
        throw ELogicError("registro " + nome_ + " sem o campo " + std::string(nome));
    return campos_[it->second];
}

// Joins the fields without looking at their positions, which is right only because the constructor
// proved them contiguous.
std::string Registro::escrever(const Contexto& ctx) const {
    std::string linha;
    linha.reserve(static_cast<std::size_t>(tamanho_));
    for (const Campo& c : campos_) {
        switch (c.tipo) {
            case Tipo::Fixo:
                linha += c.fixo;
                break;
            case Tipo::Brancos:
                linha.append(static_cast<std::size_t>(c.largura), ' ');
                break;
            case Tipo::Zeros:
                linha.append(static_cast<std::size_t>(c.largura), '0');
                break;
            case Tipo::Lido:
                throw ELogicError("registro " + nome_ + " só de leitura");
            default: {
                const std::string v = c.valor(ctx);
                // Tested before padding, while the whole value is at hand for the message; a
                // character that would be cut off by the width is refused as well.
                if (!fitsCp1252(v))
                    throw Exception("Título (" + identificacao(ctx.titulo) + "): o campo " +
                                    c.nome + " (\"" + v +
                                    "\") tem caracteres fora da página de código Windows-1252");
                linha += preencher(c, v);
            }
        }
    }
    return linha;
}

// Decides once whether the line is pure ASCII. If so, bytes and characters coincide and fields can
// be cut by byte offset; one byte of 0x80 or above makes every cut count UTF-8 characters instead.
Linha::Linha(const TcbCobranca& cobranca, const Registro& registro, std::string_view linha,
             int numeroLinha)
    : cobranca_(cobranca),
      registro_(registro),
      linha_(linha),
      ascii_(true),
      numeroLinha_(numeroLinha) {
    for (unsigned char ch : linha)
        if (ch >= 0x80) {
            ascii_ = false;
            break;
        }
    // With the length equal to the record's, each field of the table lies inside the line, so the
    // later cuts need no bounds test.
    const int n = ascii_ ? static_cast<int>(linha.size()) : tamanhoLinha(linha);
    if (n != registro.tamanho())
        throw Exception(ondeLinha(cobranca, numeroLinha) + "registro " + registro.nome() + " com " +
                        std::to_string(n) + " caracteres, esperados " +
                        std::to_string(registro.tamanho()));
}

const Campo& Linha::def(std::string_view campo) const {
    return registro_.campo(campo);
}

// Table positions count from 1 and string offsets from 0: a field at 10 with width 3 is taken from
// offset 9.
std::string_view Linha::bruto(const Campo& c) const {
    const auto inicio = static_cast<std::size_t>(c.inicio - 1);
    const auto largura = static_cast<std::size_t>(c.largura);
    return ascii_ ? linha_.substr(inicio, largura) : utf8::substr(linha_, inicio, largura);
}

std::string_view Linha::texto(std::string_view campo) const {
    return bruto(def(campo));
}

std::string Linha::aparado(std::string_view campo) const {
    return Trim(texto(campo));
}

void Linha::erro(std::string_view campo, std::string_view problema) const {
    const Campo& c = def(campo);
    throw Exception(ondeLinha(cobranca_, numeroLinha_) + "campo " + c.nome + " (posições " +
                    std::to_string(c.inicio) + "-" + std::to_string(c.fim()) + ", \"" +
                    std::string(bruto(c)) + "\") " + std::string(problema));
}

// Takes no blanks, unlike inteiroAparado. Nine digits is the limit because 999999999 still fits an
// int while ten digits may not.
int Linha::inteiro(std::string_view campo) const {
    std::string_view t = texto(campo);
    if (!soDigitos(t) || t.size() > 9) erro(campo, "não é um número");
    return StrToInt(t);
}

int Linha::inteiroAparado(std::string_view campo) const {
    std::string t = aparado(campo);
    if (t.empty()) return 0;
    if (!soDigitos(t) || t.size() > 9) erro(campo, "não é um número");
    return StrToInt(t);
}

namespace {

// The digits carry two implied decimals: "0000012345" is 12345 cents, or 123.45. Callers have
// already checked that there are only digits, at most 15, which fit 64 bits.
Currency deCentavos(std::string_view digitos) {
    return Currency::fromCents(StrToInt64(digitos));
}

}  // namespace

Currency Linha::valor(std::string_view campo) const {
    std::string_view t = texto(campo);
    if (!soDigitos(t) || t.size() > 15) erro(campo, "não é um valor");
    return deCentavos(t);
}

Currency Linha::valorAparado(std::string_view campo) const {
    std::string t = aparado(campo);
    if (t.empty()) return Currency();
    if (!soDigitos(t) || t.size() > 15) erro(campo, "não é um valor");
    return deCentavos(t);
}

// Zeros and blanks are tested first, since banks' unfilled dates are no error here. "310124" gives
// day 31, month 1 and year 24, read as 2024.
TDateTime Linha::data(std::string_view campo) const {
    std::string_view t = texto(campo);
    if (t.find_first_not_of('0') == std::string_view::npos ||
        t.find_first_not_of(' ') == std::string_view::npos)
        return TDateTime();
    if (!soDigitos(t) || (t.size() != 6 && t.size() != 8)) erro(campo, "não é uma data");
    const int dia = StrToInt(t.substr(0, 2));
    const int mes = StrToInt(t.substr(2, 2));
    int ano = StrToInt(t.substr(4));
    // The century turns between 69 and 70: 69 becomes 2069 and 70 becomes 1970.
    if (t.size() == 6) ano += ano > 69 ? 1900 : 2000;
    TDateTime r;
    // Catches digits that form no calendar day, such as "300224".
    if (!TryEncodeDate(ano, mes, dia, r)) erro(campo, "não é uma data válida");
    return r;
}

std::string ondeLinha(const TcbCobranca& cobranca, int numeroLinha) {
    return "Arquivo " + cobranca.NomeArquivo + ", linha " + std::to_string(numeroLinha) + ": ";
}

int tamanhoLinha(std::string_view linha) {
    return static_cast<int>(utf8::length(linha));
}

std::string ddmmyy(TDateTime data) {
    return FormatDateTime("ddmmyy", data);
}

std::string ddmmyyyy(TDateTime data) {
    return FormatDateTime("ddmmyyyy", data);
}

// Gives bare digits, 123.45 as "12345"; the left zeros come later from the field's padding. Zero
// is accepted.
std::string centavos(const TcbTitulo& titulo, Currency valor, std::string_view campo) {
    if (valor < Currency())
        throw Exception("Título (" + identificacao(titulo) + "): o campo " + std::string(campo) +
                        " é negativo (" + FormatCurr("#,##0.00", valor) + ")");
    return std::to_string(valor.cents());
}

std::string identificacao(const TcbTitulo& titulo) {
    return "Nosso número: " + titulo.NossoNumero + " / Seu número: " + titulo.SeuNumero;
}

// The two blanks are put in even when a part is empty, so a missing number leaves two blanks in a
// row.
std::string enderecoSacado(const TcbTitulo& titulo) {
    const TcbEndereco& e = titulo.Sacado.Endereco;
    return e.Rua + " " + e.Numero + " " + e.Complemento;
}

// Calling the three functions is what builds the tables, so a wrong one throws its ELogicError
// from here.
std::vector<const Registro*> todosOsRegistros() {
    std::vector<const Registro*> r;
    for (auto* grupo : {&registrosItau400, &registrosCaixa240, &registrosCaixa400})
        for (const Registro* reg : (*grupo)()) r.push_back(reg);
    return r;
}

}  // namespace zv::cobranca::arquivos
