#pragma once
// The check digits of a utility or tax bill's code (the FEBRABAN collection code, "8" first),
// beside the bank slip's routines of rotinas.h.

#include <string_view>

namespace zv {

// The modulus of the check digits of a bill by its third digit, the value identifier: 10 for "6"
// and "7", 11 for the others.
int ModuloArrecadacao(char identificadorValor);
// A 44-digit bill bar code ("8" first) whose general check digit (position 4) is right.
// EConvertError for a non-digit or more than 44 characters.
bool ValidaCodigoBarrasArrecadacao(std::string_view codigo);
// A 48-digit typed line of a bill: four blocks of eleven digits and their check digit, the bar
// code they join into with its general check digit right. EConvertError for a non-digit or more
// than 48 characters.
bool ValidaLinhaDigitavelArrecadacao(std::string_view linha);

}  // namespace zv
