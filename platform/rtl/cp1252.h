#pragma once

#include <string>
#include <string_view>

namespace zv {

// Windows-1252, the code page of the bank files and printers. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, so every byte string round-trips.

// A character the code page cannot hold becomes `replacement`.
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Strict form: throws EConvertError naming the first character the code page cannot hold.
std::string utf8ToCp1252Strict(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);
// The byte of one code point, or -1 when the code page has none.
int cp1252Byte(char32_t cp);
// Whether every character has a Windows-1252 byte.
bool fitsCp1252(std::string_view utf8);

}  // namespace zv
