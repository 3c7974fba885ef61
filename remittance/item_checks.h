#pragma once
// Checks of an item's values that every layout makes before a file exists: an amount to pay,
// and characters a bank file can carry.

#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"

namespace zv::remessa {

// The item as the inconsistency report names it: "Título <NUMERO_TITULO>, item
// <SEQUENCIAL_ITEM_PAGAMENTO>", either part left out when the row has none.
std::string itemName(const RowView& item);

// The problem of an item whose VALOR_BRUTO is null, empty or zero; empty when it has an amount.
// No layout gives a zero amount a meaning: such an item would be sent as a payment of 0,00.
std::string grossAmountProblem(const RowView& item);

// A field of a record holding a character a bank file cannot carry.
struct BadCharacter {
    std::string field;
    int position = 0;  // of the character in the record, from 1
    char32_t character = 0;
};

// The record's line as the bank gets it: every character outside printable ASCII replaced by
// its plain stand-in (the system's accent table); one it has none for, or a control character,
// is blanked and reported in `bad` when given.
std::string bankLine(const layouts::RecordShape& shape, std::string_view line,
                     std::vector<BadCharacter>* bad = nullptr);

// "<itemName>: campo <field> do registro <record> (posição P) tem o caractere 'C' (U+XXXX), que o
// arquivo do banco não aceita!" (without the item's name for a record of the file or a lot).
std::string badCharacterMessage(const layouts::RecordShape& shape, const RowView* item,
                                const BadCharacter& b);

}  // namespace zv::remessa
