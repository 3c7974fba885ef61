#pragma once
// A title's 44-digit bar code as the title records carry it, joined from the item's columns.

#include <cstdint>
#include <string>

#include "remittance/cell_value.h"

namespace zv::remessa {

// The bar code joined from the title's columns as they stand: bank, "9", check digit, due factor,
// document amount and free field.
std::string joinedBarCode(const RowView& item);
// The 44-character bar code of a title as segment J carries it: from its parts when
// VALOR_DOCUMENTO is filled, else rebuilt from the due date in `dueColumn` and `paymentCents`
// with its check digit computed.
std::string titleBarCode(const RowView& item, int64_t paymentCents,
                         const char* dueColumn = "DATA_VENCIMENTO_SEM_FORMATO");

}  // namespace zv::remessa
