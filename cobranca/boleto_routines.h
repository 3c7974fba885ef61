#pragma once

#include <string>
#include <string_view>

#include "core/rotinas.h"
#include "platform/rtl/datetime.h"

namespace zv {

// Check digits over decimal-digit texts; any other character raises EConvertError.
std::string DigitoModulo10(std::string_view numero);
// Weights 2..pesoMaximo from the right; with `resto` the remainder (0..10) instead of the digit.
std::string DigitoModulo11Base(std::string_view numero, int pesoMaximo, bool resto);
std::string DigitoModulo11(std::string_view numero);
// As DigitoModulo11Base, except that remainder 0 gives "1" and remainder 1 gives "0".
std::string DigitoModulo11Resto(std::string_view numero, int pesoMaximo, bool resto);
// Sum modulo 10 of the digits weighted by "019731973197319731973"; at most 21 digits.
std::string DigitoModulo10Pesos1973(std::string_view numero);

// General check digit of a bar code over its other 43 digits: weights 2 to 9 from the right,
// 11 - remainder, and 1 where that would be 0, 10 or 11.
std::string digitoGeralCodigoBarras(std::string_view codigo43);

// The fixed-width, upper-case, accent-free text of bar codes, boletos and bank files: blanks
// and controls trimmed, accents folded, unknown characters blanked, cut or filled to `tamanho`
// characters (right-aligned keeps the rightmost characters). A fill that is not a letter or a
// digit becomes a blank.
std::string FormatarCampoBoleto(std::string_view texto, int tamanho, bool alinharEsquerda,
                                char preenchimento);

// Edit-mask layout ("!000\.000\.000\-00;0; " and the like); missing characters are blanks.
std::string FormatarMascara(std::string_view mascara, std::string_view texto);

// The text from its first "-" or digit 1-9; empty when it has none.
std::string RemoverZerosEsquerda(std::string_view texto);

}  // namespace zv
