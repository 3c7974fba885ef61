#include "remittance/field_filling.h"

#include <cstdint>

#include "core/rotinas.h"

namespace zv {

std::string PreencherZeros(std::string_view Texto, int Tamanho) {
    const int64_t n = Tamanho - remessa::lengthChars(Texto);
    if (n <= 0) return std::string(Texto);
    return std::string(static_cast<size_t>(n), '0') + std::string(Texto);
}

std::string PreencherEspacos(std::string_view Texto, int Tamanho) {
    const int64_t n = Tamanho - remessa::lengthChars(Texto);
    if (n <= 0) return std::string(Texto);
    return std::string(Texto) + std::string(static_cast<size_t>(n), ' ');
}

std::string SomenteLetrasNumeros(std::string_view s) {
    std::string out;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

namespace remessa {

std::string plain(std::string_view s) {
    return RemoveAcentos(s);
}

std::string plainUpper(std::string_view s) {
    return UpperCase(plain(s));
}

std::string centsText(int64_t cents, int digits) {
    if (cents < 0) return "-" + PreencherZeros(std::to_string(-cents), digits);
    return PreencherZeros(std::to_string(cents), digits);
}

}  // namespace remessa
}  // namespace zv
