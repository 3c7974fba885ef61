#pragma once
// The server's routines of the payable titles: company permission, index rates, a title's
// liquidated, open, updated and net values, its description, the receipt texts and the
// document-number formats.

namespace zv {

// Registers them with the server's routines; called once with the built-in routines.
void registerPayablesServerRoutines();
// The detail window's: apportionment from an invoice or a table, accounts, supplier situation.
void registerPayablesDetailServerRoutines();

}  // namespace zv
