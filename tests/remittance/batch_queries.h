#pragma once
// What a test reads and changes on the embedded database of a run: one statement, one value, and
// the state a run leaves on its batch and its paying account.

#include <string>

#include "platform/db/field.h"
#include "platform/db/query.h"

namespace zv::remessa::testing {

inline void execSql(const std::string& alias, const std::string& text) {
    TQuery q(alias);
    q.SQL().Add(text);
    q.ExecSQL();
}

// The first field of the query's first row; "<none>" when it gives no row.
inline std::string firstValue(const std::string& alias, const std::string& text) {
    TQuery q(alias);
    q.SQL().Add(text);
    q.Open();
    return q.IsEmpty() ? std::string("<none>") : q.Fields(0).AsString();
}

// SITUACAO/NOME_ARQUIVO ("-" for none) of batch `payment` and SEQUENCIAL_PAGA_ELETRONICO of its
// account.
inline std::string batchState(const std::string& alias, int payment, int account) {
    return firstValue(alias,
                      "SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM "
                      "ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
                          std::to_string(payment)) +
           "/" +
           firstValue(
               alias,
               "SELECT SEQUENCIAL_PAGA_ELETRONICO FROM "
               "ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_CONTA_CORRENTE = " +
                   std::to_string(account));
}

}  // namespace zv::remessa::testing
