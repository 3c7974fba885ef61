#pragma once
// The kinds of record of Unibanco's 500-position payment return: type 1, and type 2 told apart by
// its sub-kind at 65 (0-4, 7 and 8 alike; 9; 6 for taxes). Each keeps the item key, names,
// amounts, codes and dates in places of its own.

#include <string>

#include "layouts/fixed_shapes.h"
#include "returns/return_row.h"

namespace zv::retorno::unibanco {

inline constexpr int kRecordLength = layouts::unibanco500::kRecordLength;

enum class Total { AccountAndName, Account, Name, Tax };

struct Kind {
    // Every shape names chave, fornecedor, valor_documento, vencimento, pago_em and
    // codigo_processamento; sub-kind 6 also tipo_tributo.
    const RecordShape* shape;
    FieldPart banco, agencia, digitoAgencia, conta, digitoConta, valorPagamento;
    FieldPart codes[5];
    int bancoFixo = 0;          // a bank written as it stands, not read
    const char* processado[2];  // codes at 376/2 that mark the record as processed
    DateForm vencimento;        // how the due date is written
    bool pagoEmIsDue = false;   // the due date is the date the row is paid on
    Total total;
};

// The kind of a record line, or nothing for a type 2 of another sub-kind (5, a letter).
const Kind* kindOf(const std::string& line);

}  // namespace zv::retorno::unibanco
