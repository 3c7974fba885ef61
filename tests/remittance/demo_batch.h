#pragma once
// The demo batch: one item of every kind the Bradesco CNAB 240 file carries (credit, title,
// PIX by key, PIX by QR code, bill with FGTS complement, DARF, GPS), as the host's queries give
// them. db/seeds/demo_remittance.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "remittance/cell_value.h"

namespace zv::remessa::testing {

MapRow demoAccount(const std::string& directory);
// The row the host's batch query gives for batch `payment` (number `number`) of the demo company,
// paid on 18/12/2026 from `account` at `bank` in `layout`.
MapRow demoBatchRow(int payment, int number, int bank, const char* layout, int account);
MapRow demoBatch();
// A row with every column the writer reads, empty or zero.
MapRow blankItem();
std::vector<MapRow> demoItems();

// An item paid by the demo company to a legal person: its kind, title, supplier, sequence and
// modality set on `blank`.
MapRow demoItem(MapRow blank, const char* tipo, int title, int supplier, int sequence,
                const char* modality);
// Column groups of an item; an empty text leaves a column as blankItem() has it.
MapRow& payee(MapRow& r, const char* name, const char* cnpj);
MapRow& payeeAccount(MapRow& r, const char* bank, const char* agency, const char* agencyDigit,
                     const char* account, const char* accountDigit);
MapRow& payeeAddress(MapRow& r, const char* street, const char* district, const char* city,
                     const char* cep, const char* uf);
// The title's drawer (sacador).
MapRow& drawer(MapRow& r, const char* kind, const char* id, const char* name);
// The bar code of a title, in the parts the host keeps.
MapRow& titleBarCode(MapRow& r, const char* digit, const char* dueFactor, double amount,
                     const char* freeField);
MapRow& pixPayment(MapRow& r, const char* keyType, const char* key, const char* qrCode,
                   const char* information);
MapRow& contributor(MapRow& r, const char* name, const char* revenueCode, const char* kind,
                    const char* id, const char* period);

// The hand-written lines of the demo file (no line ends), written on 15/12/2026 at 08:30:05.
std::vector<std::string> demoGoldenLines();

std::string sp(int n);
std::string zeros(int n);

}  // namespace zv::remessa::testing
