#pragma once
// The demonstration titles: the collection files' (`zorvafin-host cobranca remessa` and the tests'
// golden files) and the boletos' (`zorvafin-host boleto`, one per form and bank shape).

#include <string>
#include <string_view>

#include "cobranca/cobranca.h"
#include "cobranca/titulo.h"

namespace zv::cobranca {

// The two demonstration titles of bank 341, 653 or 104: one company payee, a private and a
// company payer. Other banks add none.
void titulosDemo(std::string_view banco, TcbTituloList& titulos);

// Fills `titulo` as the demonstration boleto `nome`; false when there is none of that name.
bool boletoDemo(std::string_view nome, TcbTitulo& titulo);
// The names, comma-separated.
std::string nomesBoletosDemo();

}  // namespace zv::cobranca
