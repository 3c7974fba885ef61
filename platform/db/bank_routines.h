#pragma once
// The server's bank functions that the cheque copies and receipts call.

namespace zv {

// ZORVA_FIN.DESCRICAO_TITULO (title key): the name the title is paid to (its supplier's, or its
// customer's when it has no supplier), empty for an unknown title.
// ZORVA_FIN.F_TITULOS_PAGOS_CHEQUE (movement key): the titles the movement pays, as species code
// "-" number (the bank's number unless it is empty, "." or "-"), in title order, separated by ", ".
// Registers both once; later calls do nothing.
void installBankRoutines();

}  // namespace zv
