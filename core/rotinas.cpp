#include "core/rotinas.h"

#include <array>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/plain_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

std::string numeroComZeros(std::string_view s, std::size_t width) {
    std::string digits = SomenteDigitos(s);
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string preencheEsquerda(std::string_view s, int width, char fill) {
    std::string trimmed = TiraBrancos(s);
    const std::int64_t missing = width - Length(trimmed);
    return missing > 0 ? std::string(static_cast<std::size_t>(missing), fill) + trimmed : trimmed;
}

// The digits of a code held in a fixed table of `places`; places past the text are 0.
template <std::size_t N>
std::array<int, N> leDigitos(std::string_view s, const char* what) {
    std::array<int, N> d{};
    const std::u32string cps = utf8::decode(s);
    if (cps.size() > N)
        throw EConvertError(std::string(what) + " com mais de " + std::to_string(N) + " dígitos");
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] < U'0' || cps[i] > U'9')
            throw EConvertError("'" + utf8::encode(cps[i]) + "' não é um valor inteiro válido");
        d[i] = static_cast<int>(cps[i] - U'0');
    }
    return d;
}

// Weights 2..9 from position 44 leftwards, position 5 left out.
int digitoGeral(const std::array<int, 44>& d) {
    int sum = 0;
    int weight = 2;
    for (int pos = 44; pos >= 1; --pos) {
        if (pos == 5) continue;
        sum += d[pos - 1] * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
}

// Modulo 10 of positions first..last (1-based), weights 2, 1, ... from the last.
int modulo10Campo(const std::array<int, 47>& d, int first, int last) {
    int total = 0;
    int weight = 2;
    for (int pos = last; pos >= first; --pos) {
        const int p = d[pos - 1] * weight;
        total += p / 10 + p % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return total % 10 == 0 ? 0 : 10 - total % 10;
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
    std::array<int, 44> d{};
    std::size_t i = 0;
    for (std::size_t pos = 0; pos < trimmed.size() && i < 44; ++i) {
        const char32_t c = utf8::next(trimmed, pos);
        d[i] = c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : 0;
    }
    return digitoGeral(d);
}

bool ValidaCodigoBarras(std::string_view codigo) {
    const auto d = leDigitos<44>(codigo, "Código de barras");
    return digitoGeral(d) == d[4];
}

bool ValidaLinhaDigitavel(std::string_view linha) {
    const auto d = leDigitos<47>(linha, "Linha digitável");
    if (modulo10Campo(d, 1, 9) != d[9] || modulo10Campo(d, 11, 20) != d[20] ||
        modulo10Campo(d, 22, 31) != d[31])
        return false;
    // The bar code behind the line: bank and currency, general digit, due factor and amount,
    // then the free field spread over the three fields.
    std::array<int, 44> code{};
    std::size_t k = 0;
    auto take = [&](int first, int last) {
        for (int pos = first; pos <= last; ++pos) code[k++] = d[pos - 1];
    };
    take(1, 4);
    take(33, 33);
    take(34, 47);
    take(5, 9);
    take(11, 20);
    take(22, 31);
    return digitoGeral(code) == d[32];
}

std::string DigitoModulo11Pesos7(std::string_view numero) {
    const auto d = leDigitos<7>(ZerosEsquerda(numero, 7), "Número");
    static constexpr int pesos[7] = {2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 7; ++i) sum += d[i] * pesos[i];
    const int r = sum % 11;
    return std::string(1, static_cast<char>('0' + (r <= 1 ? 0 : 11 - r)));
}

int DigitoVerificador(std::string_view s, int modulo) {
    if (modulo != 10 && modulo != 11)
        throw EConvertError("Módulo " + std::to_string(modulo) +
                            " inválido para dígito verificador");
    int total = 0;
    int weight = 2;
    for (std::size_t i = s.size(); i-- > 0;) {
        const char c = s[i];
        if (c < '0' || c > '9') continue;
        const int p = (c - '0') * weight;
        if (modulo == 10) {
            total += p / 10 + p % 10;
            weight = weight == 2 ? 1 : 2;
        } else {
            total += p;
            weight = weight == 9 ? 2 : weight + 1;
        }
    }
    const int r = total % modulo;
    if (r == 0) return 0;
    if (modulo == 10) return 10 - r;
    return r == 1 ? 0 : 11 - r;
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
    std::int64_t fator =
        dia >= segundoCiclo ? dia - segundoCiclo + 1000 : dia - inicioFator().dayNumber();
    if (fator < 0 || fator > 9999)
        throw Exception("A data de vencimento " + DateToStr(data) +
                        " está fora do intervalo do fator de vencimento (" +
                        DateToStr(inicioFator()) + " a " +
                        DateToStr(IncDay(inicioSegundoCiclo(), 8999)) + ")");
    return std::to_string(fator);
}

}  // namespace zv
