/*
 * Computes check digits and lays out fixed-width text for boletos. The modulo 11 routines share
 * somaModulo11 and differ only in how they turn the remainder into a digit, so they are not
 * interchangeable. All the check digit sums read characters through digito, which raises on
 * anything but 0 to 9. FormatarCampoBoleto cleans its text through permitido and semAcento before
 * cutting or filling it.
 */
#include "cobranca/boleto_routines.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/mask_format.h"
#include "platform/rtl/plain_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

// numero is passed only so the error can quote the whole text.
int digito(std::string_view numero, char c) {
    if (c < '0' || c > '9')
        throw EConvertError("\"" + std::string(numero) +
                            "\" não é um número válido para o cálculo do dígito verificador");
    return c - '0';
}

// The weight restarts at 2 after pesoMaximo. "123" with maximum 9 gives 3*2 + 2*3 + 1*4 = 16; a
// ninth digit from the right would weigh 2 again.
int somaModulo11(std::string_view numero, int pesoMaximo) {
    int soma = 0;
    int peso = 2;
    for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
        soma += digito(numero, *it) * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

bool permitido(char32_t c) {
    if (c == U' ' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
        (c >= U'a' && c <= U'z'))
        return true;
    // The question mark is not in this list, so it becomes a blank.
    static constexpr std::u32string_view sinais = U"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";
    return sinais.find(c) != std::u32string_view::npos;
}

// The field folds only the accented capitals of Portuguese (not Å, Æ, Ð, × or Ø), through the
// system's one table; every other character it does not take becomes a blank.
char32_t semAcento(char32_t c) {
    const bool folded =
        c >= 0xC0 && c <= 0xDC && c != 0xC5 && c != 0xC6 && c != 0xD0 && c != 0xD7 && c != 0xD8;
    return folded ? static_cast<char32_t>(plainCharacter(c)) : U' ';
}

}  // namespace

// Weights alternate 2 and 1 from the right, and a two-digit product adds its digits. "456" gives
// (1+2) + 5 + 8 = 16, remainder 6, digit "4". Remainder 0 is handled apart because 10 - 0 would
// yield two characters.
std::string DigitoModulo10(std::string_view numero) {
    int soma = 0;
    int peso = 2;
    for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
        int produto = digito(numero, *it) * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    int resto = soma % 10;
    return std::to_string(resto == 0 ? 0 : 10 - resto);
}

std::string DigitoModulo11Base(std::string_view numero, int pesoMaximo, bool resto) {
    int r = somaModulo11(numero, pesoMaximo) % 11;
    if (resto) return std::to_string(r);
    // Remainders 0 and 1 give 11 and 10, which do not fit one digit and become 0. For "123" the
    // sum 16 leaves 5, so the digit is "6".
    int d = 11 - r;
    return std::to_string(d > 9 ? 0 : d);
}

std::string DigitoModulo11(std::string_view numero) {
    return DigitoModulo11Base(numero, 9, false);
}

std::string DigitoModulo11Resto(std::string_view numero, int pesoMaximo, bool resto) {
    int r = somaModulo11(numero, pesoMaximo) % 11;
    if (resto) return std::to_string(r);
    if (r == 0) return "1";
    if (r == 1) return "0";
    return std::to_string(11 - r);
}

std::string digitoGeralCodigoBarras(std::string_view codigo43) {
    int r = somaModulo11(codigo43, 9) % 11;
    return std::to_string(r <= 1 ? 1 : 11 - r);
}

// Weights are matched from the left, so leading zeros change the result. "1234" gives 1*0 + 2*1 +
// 3*9 + 4*7 = 57, hence "7": the remainder itself, not its complement.
std::string DigitoModulo10Pesos1973(std::string_view numero) {
    static constexpr std::string_view pesos = "019731973197319731973";
    if (numero.size() > pesos.size())
        throw EConvertError("\"" + std::string(numero) + "\" tem mais de " +
                            std::to_string(pesos.size()) +
                            " dígitos para o cálculo do dígito verificador");
    int soma = 0;
    for (std::size_t i = 0; i < numero.size(); ++i)
        soma += digito(numero, numero[i]) * (pesos[i] - '0');
    return std::to_string(soma % 10);
}

std::string FormatarCampoBoleto(std::string_view texto, int tamanho, bool alinharEsquerda,
                                char preenchimento) {
    bool letraOuDigito = (preenchimento >= 'A' && preenchimento <= 'Z') ||
                         (preenchimento >= 'a' && preenchimento <= 'z') ||
                         (preenchimento >= '0' && preenchimento <= '9');
    char32_t fill = letraOuDigito ? upperCodePoint(static_cast<char32_t>(preenchimento)) : U' ';

    // Decoded to code points so that the width counts characters, not UTF-8 bytes.
    std::u32string s = utf8::decode(AnsiUpperCase(texto));
    std::size_t ini = 0;
    std::size_t fim = s.size();
    while (ini < fim && s[ini] <= U' ') ++ini;
    while (fim > ini && s[fim - 1] <= U' ') --fim;
    // Trimming precedes the replacement below, so a blank made from an unknown character at either
    // end stays and takes up width.
    s = s.substr(ini, fim - ini);
    for (char32_t& c : s)
        if (!permitido(c)) c = semAcento(c);

    // A negative width counts as 0 and gives an empty text.
    std::size_t largura = tamanho > 0 ? static_cast<std::size_t>(tamanho) : 0;
    std::size_t falta = s.size() < largura ? largura - s.size() : 0;
    std::u32string r;
    if (alinharEsquerda) {
        r = s.substr(0, largura) + std::u32string(falta, fill);
    } else {
        // Drops the excess on the left: "12345" in width 3 becomes "345", where left alignment
        // would keep "123".
        std::size_t corte = s.size() > largura ? s.size() - largura : 0;
        r = std::u32string(falta, fill) + s.substr(corte);
    }
    return utf8::encode(r);
}

std::string FormatarMascara(std::string_view mascara, std::string_view texto) {
    return FormatMaskText(mascara, texto);
}

// Skips everything before the match, not just zeros: "0A5" gives "5". A minus sign stops the
// search, so "-005" stays whole.
std::string RemoverZerosEsquerda(std::string_view texto) {
    std::size_t p = texto.find_first_of("-123456789");
    return p == std::string_view::npos ? std::string() : std::string(texto.substr(p));
}

}  // namespace zv
