#pragma once
// Filling and text steps of fixed-width remittance fields. Widths count characters (code points)
// of UTF-8 text; the file's code page is applied only when the line is written.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/rotinas.h"
#include "platform/rtl/strutils.h"

namespace zv {

// "0" on the left up to Tamanho characters; a longer text is returned whole.
std::string PreencherZeros(std::string_view Texto, int Tamanho);
// Blanks on the right up to Tamanho characters; a longer text is returned whole.
std::string PreencherEspacos(std::string_view Texto, int Tamanho);

// Only the characters 0 to 9, in order (the writers' name for SomenteDigitos).
inline std::string SomenteNumeros(std::string_view s) {
    return SomenteDigitos(s);
}
// Only A-Z, a-z and 0-9, in order.
std::string SomenteLetrasNumeros(std::string_view s);

namespace remessa {

// The platform's text routines under the names the record rules read best with.
inline int64_t lengthChars(std::string_view s) {
    return Length(s);
}
// The first n characters (the whole text when shorter).
inline std::string firstChars(std::string_view s, int64_t n) {
    return LeftStr(s, n);
}
// Characters from..from+count-1, 1-based; empty past the end.
inline std::string charsAt(std::string_view s, int64_t from, int64_t count = 1) {
    return from < 1 ? std::string() : Copy(s, from, count);
}
inline std::string trim(std::string_view s) {
    return Trim(s);
}
// Letters a-z to capitals; nothing else changes.
inline std::string upperAscii(std::string_view s) {
    return UpperCase(s);
}
// Accented and special characters replaced by plain ones (the system's accent table).
std::string plain(std::string_view s);
// Text for a name or address field: accents removed first so that every letter ends upper case.
std::string plainUpper(std::string s);
// Whole cents written as at least `digits` digits; a negative amount gets a leading "-".
std::string centsText(int64_t cents, int digits);

}  // namespace remessa
}  // namespace zv
