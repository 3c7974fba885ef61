#pragma once
// The server's routines of the payable titles: company permission, index rates, a title's
// liquidated, open, updated and net values, its description, the receipt texts and the
// document-number formats.

struct sqlite3;

namespace zv {

// Registers them with the server's routines; called once with the built-in routines.
void registerPayablesServerRoutines();
// The detail window's: apportionment from an invoice or a table, accounts, supplier situation.
void registerPayablesDetailServerRoutines();
// The occurrences': the user's permission on a type and the change an updating type makes.
void registerOcorrenciaServerRoutines();
// The triggers that run that change; called once the schema's tables exist.
void installOcorrenciaTriggers(sqlite3* db);

}  // namespace zv
