#pragma once
// Small readings of the modality row shared by the window's screen, payment forms and input.

#include <cstdint>
#include <string>

#include "platform/db/dataset.h"

namespace zv {

// The field's text; empty when the field is missing or null.
std::string textoCampo(const TDataSet& d, const std::string& campo);
// The field as a whole number; 0 when it is missing, null or no number.
std::int64_t inteiroCampo(const TDataSet& d, const std::string& campo);
// Whether the code is one of a comma-separated list ("01, 02, 30").
bool codigoNaLista(const std::string& codigo, const std::string& lista);

}  // namespace zv
