/*
 * Pads, filters and folds text and writes cents as digits for fixed-width fields. Padding counts
 * characters through lengthChars but reserves bytes, which UTF-8 text may need more of. Nothing
 * here cuts a value: one wider than its field comes back whole, for the caller to handle.
 */
#include "remittance/field_filling.h"

#include <cstdint>

#include "core/rotinas.h"

namespace zv {

std::string PreencherZeros(std::string_view Texto, int Tamanho) {
    const int64_t n = Tamanho - remessa::lengthChars(Texto);
    // Leaving here also keeps a negative n from becoming a huge size_t below.
    if (n <= 0) return std::string(Texto);
    std::string out;
    out.reserve(static_cast<size_t>(n) + Texto.size());
    out.append(static_cast<size_t>(n), '0');
    out += Texto;
    return out;
}

std::string PreencherEspacos(std::string_view Texto, int Tamanho) {
    const int64_t n = Tamanho - remessa::lengthChars(Texto);
    if (n <= 0) return std::string(Texto);
    std::string out;
    out.reserve(static_cast<size_t>(n) + Texto.size());
    out += Texto;
    out.append(static_cast<size_t>(n), ' ');
    return out;
}

std::string SomenteLetrasNumeros(std::string_view s) {
    std::string out;
    // Each byte of an accented UTF-8 letter falls outside these ranges, so the letter is dropped,
    // not folded.
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

namespace remessa {

std::string plain(std::string_view s) {
    return RemoveAcentos(s);
}

namespace {

// Plain ASCII without lower-case letters or quotes: accent folding and capitals leave it as it is.
bool plainUpperAlready(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (c >= 'a' && c <= 'z') || c == '"' || c == '\'') return false;
    }
    return true;
}

}  // namespace

std::string plainUpper(std::string s) {
    if (plainUpperAlready(s)) return s;
    return UpperCase(plain(s));
}

std::string centsText(int64_t cents, int digits) {
    // Digits written from the right into one buffer: the magnitude of INT64_MIN included.
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    // Negating after the cast stays defined for INT64_MIN, whose magnitude does not fit int64_t.
    uint64_t v = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    const auto shown = static_cast<int64_t>(end - p);
    const int64_t zeros = digits > shown ? digits - shown : 0;
    std::string out;
    out.reserve(static_cast<size_t>(zeros + shown + 1));
    // The sign comes on top of digits: -5 with digits 3 gives -005, four characters.
    if (cents < 0) out += '-';
    out.append(static_cast<size_t>(zeros), '0');
    out.append(p, end);
    return out;
}

}  // namespace remessa
}  // namespace zv
