#pragma once
// Checks of an item's values that every layout makes before a file exists: an amount to pay,
// and characters a bank file can carry.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "remittance/cell_value.h"

namespace zv::remessa {

// Upper-case names of an item's columns, as a check reads them.
using ItemColumns = std::vector<std::string_view>;

// Each column of the lists once, in the order first met.
ItemColumns columnUnion(std::initializer_list<ItemColumns> lists);

// The item as the inconsistency report names it: "Título <NUMERO_TITULO>, item
// <SEQUENCIAL_ITEM_PAGAMENTO>", either part left out when the row has none.
std::string itemName(const RowView& item);
// The columns itemName reads.
ItemColumns itemNameColumns();

// The problem of an item whose VALOR_BRUTO is null, empty or zero; empty when it has an amount.
// No layout gives a zero amount a meaning: such an item would be sent as a payment of 0,00.
std::string grossAmountProblem(const RowView& item);

// What a column of the item holds to pay a bill or a title by its code.
enum class PaymentCode {
    BarCode,    // 44 digits: a bank slip's (general check digit at 5) or a bill's ("8" first)
    TypedLine,  // 47 digits (bank slip) or 48 ("8" first: utility and tax bill)
};

// What the modality pays with the code: a title's bank slip (a 44-digit bar code not starting
// with "8", or a 47-digit line) or a bill, tax or utility (a bar code or a 48-digit line, "8"
// first).
// `Either` for a modality whose kind the bank does not fix.
enum class CodePays { Title, Bill, Either };

// The problem of the bar code or typed line in `column`, judged exactly as the file will carry it
// (a blank around the digits is not trimmed away): blank, of another length, not all digits, of
// the kind the modality does not pay, or with a wrong check digit, named with its title, item and
// column; empty when sound.
std::string paymentCodeProblem(const RowView& item, const char* column, PaymentCode kind,
                               CodePays pays);
// The same, an empty column passing (a writer that refuses it with its own message).
std::string filledPaymentCodeProblem(const RowView& item, const char* column, PaymentCode kind,
                                     CodePays pays);
// The columns either of them reads for the code in `column`.
ItemColumns paymentCodeColumns(const char* column);

// How a layout joins a bank slip's 44-digit bar code from the item's columns.
enum class BarCodeJoin {
    // CODIGO_BANCO_FORNECEDOR (3), "9", DIGITO_CODIGO_BARRA (1), FATOR_VENCIMENTO (4),
    // VALOR_DOCUMENTO (10, in cents) and CAMPO_LIVRE (25), each in a field of its own.
    Parts,
    // The whole code in one field, as `titleBarCode` builds it: the same parts when
    // VALOR_DOCUMENTO is filled, else only the bank and the free field kept.
    TitleSegmentJ,
};

// The problem of the bar code a layout joins from the item's columns: a part blank where it
// counts, longer than its place, of the wrong length or with a non-digit, or the joined code's
// general check digit wrong, named with its title, item and column; empty when sound.
std::string joinedBarCodeProblem(const RowView& item, BarCodeJoin join);
// The columns it reads, by either join.
ItemColumns joinedBarCodeColumns();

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
