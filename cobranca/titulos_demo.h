#pragma once

#include <string_view>

#include "cobranca/cobranca.h"

namespace zv::cobranca {

// The two demonstration titles of bank 341, 653 or 104 (the host's `cobranca remessa` and the
// tests' golden files): one company payee, a private and a company payer. Other banks add none.
void titulosDemo(std::string_view banco, TcbTituloList& titulos);

}  // namespace zv::cobranca
