#include "remittance/field_filling.h"

#include <cstdint>

#include "core/rotinas.h"

namespace zv {

namespace {

// Byte length of the UTF-8 sequence starting with lead byte c (1 for stray bytes).
size_t seqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Byte offset of character index n (0-based), or s.size() past the end.
size_t offsetOf(std::string_view s, int64_t n) {
    size_t i = 0;
    while (n > 0 && i < s.size()) {
        i += seqLen(static_cast<unsigned char>(s[i]));
        --n;
    }
    return i < s.size() ? i : s.size();
}

}  // namespace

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

std::string SomenteNumeros(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string SomenteLetrasNumeros(std::string_view s) {
    std::string out;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

namespace remessa {

int64_t lengthChars(std::string_view s) {
    int64_t n = 0;
    for (size_t i = 0; i < s.size(); i += seqLen(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

std::string firstChars(std::string_view s, int64_t n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, offsetOf(s, n)));
}

std::string charsAt(std::string_view s, int64_t from, int64_t count) {
    if (from < 1 || count <= 0) return {};
    const size_t b = offsetOf(s, from - 1);
    const size_t e = offsetOf(s, from - 1 + count);
    return std::string(s.substr(b, e - b));
}

std::string trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string plain(std::string_view s) { return RemoveAcentos(s); }

std::string plainUpper(std::string_view s) { return upperAscii(plain(s)); }

std::string centsText(int64_t cents, int digits) {
    if (cents < 0) return "-" + PreencherZeros(std::to_string(-cents), digits);
    return PreencherZeros(std::to_string(cents), digits);
}

}  // namespace remessa
}  // namespace zv
