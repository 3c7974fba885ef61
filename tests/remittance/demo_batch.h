#pragma once
// The demo batch: one item of every kind the Bradesco CNAB 240 file carries (credit, title,
// PIX by key, PIX by QR code, bill with FGTS complement, DARF, GPS), as the host's queries give
// them. db/remittance_demo.sql holds the same batch for the embedded database.

#include <string>
#include <vector>

#include "remittance/cell_value.h"

namespace zv::remessa::testing {

MapRow demoAccount(const std::string& directory);
MapRow demoBatch();
// A row with every column the writer reads, empty or zero.
MapRow blankItem();
std::vector<MapRow> demoItems();

// The hand-written lines of the demo file (no line ends), written on 15/12/2026 at 08:30:05.
std::vector<std::string> demoGoldenLines();

std::string sp(int n);
std::string zeros(int n);

}  // namespace zv::remessa::testing
