#pragma once
// The demonstration titles of `zorvafin-host boleto`: one per form and bank shape.

#include <string>
#include <string_view>

#include "cobranca/titulo.h"

namespace zv::cobranca {

// Fills `titulo` as the demonstration title `nome`; false when there is none of that name.
bool boletoDemo(std::string_view nome, TcbTitulo& titulo);
// The names, comma-separated.
std::string nomesBoletosDemo();

}  // namespace zv::cobranca
