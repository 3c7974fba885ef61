/*
 * Answers two server routines from SQL on the embedded tables and registers both under their
 * server names. Each routine first checks that it was given one argument. It then lets eachRow run
 * its statement with that argument as ?1, and folds the rows into a local string that becomes the
 * result. An error reported by SQLite leaves as EDatabaseError with the connection's message.
 */
#include "platform/db/bank_routines.h"

#include <sqlite3.h>

#include <mutex>
#include <string>

#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Runs `sql` with one key parameter (bound as an integer) and hands each row's text columns to
// `row`.
template <class F>
void eachRow(sqlite3* db, const char* sql, const Variant& key, F row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw EDatabaseError(sqlite3_errmsg(db));
    // A NULL bound to ?1 equals no key in the WHERE clause, so a null key gives no rows and the
    // routine returns an empty string.
    if (VarIsNull(key))
        sqlite3_bind_null(s, 1);
    else if (VarIsOrdinal(key))
        sqlite3_bind_int64(s, 1, key.AsInt64());  // a key keeps every digit
    else
        sqlite3_bind_int64(s, 1, key.AsInt64());
    int rc;
    // rc outlives the loop because any code but SQLITE_ROW ends it: the check after it tells the
    // normal end from a failure.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // SQLite's text pointer dies at the next step, so the text is copied. A NULL column reads
        // as an empty string.
        auto text = [s](int i) {
            const unsigned char* t = sqlite3_column_text(s, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        row(text);
    }
    // Finalized before the result is checked, so a failed step releases the statement too.
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) throw EDatabaseError(sqlite3_errmsg(db));
}

// Strips spaces and no other blanks. For " 12 ", b is 1 and the last non-space is at 2, so 2
// characters are kept: "12".
std::string trimmed(std::string s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

Variant descricaoTitulo(sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
    if (a.size() != 1)
        throw EDatabaseError(
            "PLS-00306: wrong number or types of arguments in call to 'DESCRICAO_TITULO'");
    std::string name;
    // The outer joins keep a title that lacks a supplier or a customer, and COALESCE then takes
    // the first name that is not NULL.
    eachRow(db,
            "SELECT COALESCE(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL, '') FROM ZORVA_FIN__TITULO_PAGAR T"
            " LEFT JOIN ZORVA_MAT__FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
            " LEFT JOIN ZORVA_FIN__CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
            " WHERE T.SEQUENCIAL_TITULO_PAGAR = ?1",
            a[0], [&](auto text) { name = text(0); });
    return Variant(name);
}

Variant titulosPagosCheque(sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
    if (a.size() != 1)
        throw EDatabaseError(
            "PLS-00306: wrong number or types of arguments in call to 'F_TITULOS_PAGOS_CHEQUE'");
    std::string list;
    eachRow(
        db,
        "SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.NUMERO_TITULO_BANCO"
        " FROM ZORVA_FIN__PAGAMENTO_TITULO P"
        " JOIN ZORVA_FIN__TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
        " LEFT JOIN ZORVA_FIN__ESPECIE_TITULO E"
        " ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
        " WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = ?1 ORDER BY T.SEQUENCIAL_TITULO_PAGAR",
        a[0], [&](auto text) {
            // With species "DP", title number "123" and bank number "-", the entry is "DP-123";
            // with bank number "987" it is "DP-987".
            std::string number = trimmed(text(2));
            if (number.empty() || number == "." || number == "-") number = trimmed(text(1));
            if (!list.empty()) list += ", ";
            list += trimmed(text(0)) + "-" + number;
        });
    return Variant(list);
}

}  // namespace

void installBankRoutines() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerServerRoutine("ZORVA_FIN.DESCRICAO_TITULO", descricaoTitulo);
        registerServerRoutine("ZORVA_FIN.F_TITULOS_PAGOS_CHEQUE", titulosPagosCheque);
    });
}

}  // namespace zv
