/*
 * Pads and cleans text for fixed-width fields, and computes and proves the check digits of boleto
 * and collection codes. The validating functions first pass their text through leDigitos, which
 * gives a digit string of fixed length, so the later indexing needs no bounds test. A 47-digit
 * line is proved field by field, then rearranged into its 44-digit bar code for the general digit.
 * A 48-digit collection line drops its four block digits and ends in the same test as its bar
 * code.
 */
#include "core/rotinas.h"

#include <string>

#include "core/codigo_arrecadacao.h"

#include "platform/rtl/check_digits.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/plain_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

// Leading zeros go before the refill, so the width counts significant digits: "0012.345-6" at
// width 8 becomes "123456" and then "00123456". A text of zeros alone, or without digits, is
// emptied and comes back as `width` zeros.
std::string numeroComZeros(std::string_view s, std::size_t width) {
    std::string digits = SomenteDigitos(s);
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string preencheEsquerda(std::string_view s, int width, char fill) {
    std::string trimmed = TiraBrancos(s);
    // Length counts characters, so an accented letter fills one place. The fill goes before a sign
    // too: "-5" at width 4 with '0' gives "00-5".
    const std::int64_t missing = width - Length(trimmed);
    return missing > 0 ? std::string(static_cast<std::size_t>(missing), fill) + trimmed : trimmed;
}

// The digits of a code held in a fixed table of N places; places past the text are "0".
template <std::size_t N>
std::string leDigitos(std::string_view s, const char* what) {
    const std::u32string cps = utf8::decode(s);
    if (cps.size() > N)
        throw EConvertError(std::string(what) + " com mais de " + std::to_string(N) + " dígitos");
    // The text sits at the left with the zeros after it: "123" in 7 places reads "1230000". A
    // number meant to be right-aligned has to be filled by the caller first, as
    // DigitoModulo11Pesos7 does.
    std::string d(N, '0');
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] < U'0' || cps[i] > U'9')
            throw EConvertError("'" + utf8::encode(cps[i]) + "' não é um valor inteiro válido");
        d[i] = static_cast<char>(cps[i]);
    }
    return d;
}

// The general digit of 44 digits, position 5 being its own place.
int digitoGeral(std::string_view d) {
    return barCodeDigit(std::string(d.substr(0, 4)) + std::string(d.substr(5)));
}

// Modulo 10 of positions first..last (1-based).
int modulo10Campo(std::string_view d, int first, int last) {
    return modulo10Digit(
        d.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

}  // namespace

std::string SomenteDigitos(std::string_view s) {
    return digitsOnly(s);
}

std::string Espacos(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

std::string ReplicaCaracter(char32_t c, int n) {
    return StringOfChar(c, n);
}

std::string TiraBrancosDireita(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string TiraBrancosEsquerda(std::string_view s) {
    const std::size_t start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string TiraBrancos(std::string_view s) {
    return TiraBrancosEsquerda(TiraBrancosDireita(s));
}

std::string AlinhaDireita(std::string_view s, int width) {
    return preencheEsquerda(s, width, ' ');
}

std::string ZerosEsquerda(std::string_view s, int width) {
    return preencheEsquerda(s, width, '0');
}

std::string TrocaCaracter(std::string_view s, char32_t oldChar, char32_t newChar) {
    return utf8::mapCodePoints(s, [&](char32_t c) { return c == oldChar ? newChar : c; });
}

std::string RemoveAcentos(std::string_view s) {
    // Plain ASCII without quotes is its own folding: one copy.
    bool asIs = true;
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\'') {
            asIs = false;
            break;
        }
    if (asIs) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t c = utf8::next(s, pos);
        const char r = plainCharacter(c);
        if (r == '"' || r == '\'')
            out += ' ';  // quotes of any kind break the banks' fields
        else if (r)
            out += r;
        else
            out.append(s.substr(start, pos - start));
    }
    return out;
}

std::string Numero14(std::string_view s) {
    return numeroComZeros(s, 14);
}

std::string Numero8(std::string_view s) {
    return numeroComZeros(s, 8);
}

std::string NomeMes(int mes) {
    static const char* const nomes[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? nomes[mes - 1] : std::string();
}

void DecompoeDataHora(TDateTime t, TDataHoraDecomposta& partes) {
    int y, m, d, h, n, s, ms;
    DecodeDate(t, y, m, d);
    DecodeTime(t, h, n, s, ms);
    partes.Ano = static_cast<std::uint16_t>(y);
    partes.Mes = static_cast<std::uint16_t>(m);
    partes.Dia = static_cast<std::uint16_t>(d);
    partes.Hora = static_cast<std::uint16_t>(h);
    partes.Minuto = static_cast<std::uint16_t>(n);
    partes.Segundo = static_cast<std::uint16_t>(s);
    partes.Milissegundo = static_cast<std::uint16_t>(ms);
}

int DigitoCodigoBarras(std::string_view codigo) {
    const std::string trimmed = Trim(codigo);
    std::string d(44, '0');
    std::size_t i = 0;
    // pos walks bytes while i counts characters. A non-digit still uses up its place as "0", so
    // the digits after it keep their positions: "1A2" is read as "102" followed by zeros.
    for (std::size_t pos = 0; pos < trimmed.size() && i < 44; ++i) {
        const char32_t c = utf8::next(trimmed, pos);
        if (c >= U'0' && c <= U'9') d[i] = static_cast<char>(c);
    }
    return digitoGeral(d);
}

bool ValidaCodigoBarras(std::string_view codigo) {
    const std::string d = leDigitos<44>(codigo, "Código de barras");
    // An empty text is read as 44 zeros and comes out false: the general digit runs from 1 to 9
    // and cannot match the "0" at position 5.
    return digitoGeral(d) == d[4] - '0';
}

bool ValidaLinhaDigitavel(std::string_view linha) {
    const std::string d = leDigitos<47>(linha, "Linha digitável");
    if (modulo10Campo(d, 1, 9) != d[9] - '0' || modulo10Campo(d, 11, 20) != d[20] - '0' ||
        modulo10Campo(d, 22, 31) != d[31] - '0')
        return false;
    // Position 33 of the line lands at position 5 of the rebuilt code, which digitoGeral leaves
    // out, so the digit is compared without counting itself.
    return digitoGeral(LinhaDigitavelParaCodBarra(d)) == d[32] - '0';
}

int ModuloArrecadacao(char identificadorValor) {
    // identificadorValor is the third digit of a collection code; '6' and '7' take modulo 10,
    // anything else 11.
    return identificadorValor == '6' || identificadorValor == '7' ? 10 : 11;
}

namespace {

bool arrecadacaoCerta(std::string_view d) {
    if (d[0] != '8') return false;
    const int modulo = ModuloArrecadacao(d[2]);
    // The general digit, position 4, is taken out and the other 43 digits are summed. Both callers
    // hand in 44 digits, which the indexes rely on.
    const std::string semDigito = std::string(d.substr(0, 3)) + std::string(d.substr(4));
    return DigitoVerificador(semDigito, modulo) == d[3] - '0';
}

}  // namespace

bool ValidaCodigoBarrasArrecadacao(std::string_view codigo) {
    return arrecadacaoCerta(leDigitos<44>(codigo, "Código de barras"));
}

bool ValidaLinhaDigitavelArrecadacao(std::string_view linha) {
    const std::string d = leDigitos<48>(linha, "Linha digitável");
    const int modulo = ModuloArrecadacao(d[2]);
    std::string codigo;
    for (std::size_t b = 0; b < 4; ++b) {
        // Block b takes 11 digits and its own check digit: for b = 1, positions 13 to 23 and the
        // digit at 24. The four elevens joined are the 44 digits of the bar code.
        const std::string onze = d.substr(b * 12, 11);
        if (DigitoVerificador(onze, modulo) != d[b * 12 + 11] - '0') return false;
        codigo += onze;
    }
    return arrecadacaoCerta(codigo);
}

std::string LinhaDigitavelParaCodBarra(std::string_view linha) {
    // Bank and currency, general digit, due factor and amount, then the free field spread over
    // the line's three fields.
    std::string c;
    c.reserve(44);
    auto trecho = [&](std::size_t primeira, std::size_t ultima) {
        // substr throws when its start is past the end, hence the test; a stretch that is partly
        // there comes cut. A full line gives 4 + 1 + 14 + 5 + 10 + 10 = 44 characters.
        if (primeira <= linha.size()) c += linha.substr(primeira - 1, ultima - primeira + 1);
    };
    trecho(1, 4);
    trecho(33, 33);
    trecho(34, 47);
    trecho(5, 9);
    trecho(11, 20);
    trecho(22, 31);
    return c;
}

std::string DigitoModulo11Pesos7(std::string_view numero) {
    const std::string d = leDigitos<7>(ZerosEsquerda(numero, 7), "Número");
    return std::string(1, static_cast<char>('0' + modulo11Digit(modulo11Sum(d, 7))));
}

int DigitoVerificador(std::string_view s, int modulo) {
    if (modulo != 10 && modulo != 11)
        throw EConvertError("Módulo " + std::to_string(modulo) +
                            " inválido para dígito verificador");
    if (modulo == 10) return modulo10Digit(s, NonDigit::Skip);
    return modulo11Digit(modulo11Sum(s, 9, NonDigit::Skip));
}

namespace {

TDateTime inicioFator() {
    return EncodeDate(1997, 10, 7);
}
TDateTime inicioSegundoCiclo() {
    return EncodeDate(2025, 2, 22);
}

}  // namespace

std::string FatorVencimento(TDateTime data) {
    std::int64_t dia = data.dayNumber();
    std::int64_t segundoCiclo = inicioSegundoCiclo().dayNumber();
    // The first cycle ends the day before the second starts: 21/02/2025 is 9999 days after the
    // base date, and 22/02/2025 gives 1000. So a negative factor can come from the first cycle
    // alone and one above 9999 from the second alone.
    std::int64_t fator =
        dia >= segundoCiclo ? dia - segundoCiclo + 1000 : dia - inicioFator().dayNumber();
    if (fator < 0 || fator > 9999)
        throw Exception("A data de vencimento " + DateToStr(data) +
                        " está fora do intervalo do fator de vencimento (" +
                        DateToStr(inicioFator()) + " a " +
                        DateToStr(IncDay(inicioSegundoCiclo(), 8999)) + ")");
    // The factor is not zero-filled: 17/10/1997 gives "10", so a caller with a four-digit field
    // fills it.
    return std::to_string(fator);
}

}  // namespace zv
