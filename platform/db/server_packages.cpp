/*
 * Registers the built-in server routines by name, each a function of the connection, the session
 * and the argument list that answers with one value. Some only read or change the session, such as
 * the company, the NLS flag and the roles; others query tables with the session's user or the
 * arguments given. The payables routines are registered from here too, so a single call brings in
 * both groups. Errors raised here are ServerErrors, some with Oracle-style codes in their text,
 * which the error-message routine can later look up.
 */
#include "platform/db/server_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/server_payables.h"
#include "platform/db/server_statement.h"
#include "platform/db/sql_error.h"
#include "platform/rtl/strutils.h"

namespace zv::server_detail {

namespace {

// Gives the first column of the first row, or Null when the query finds none; further rows are
// ignored. The SQL needs a ?1, which receives arg as text.
Variant queryValue(sqlite3* db, const char* sql, const std::string& arg) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw ServerError{sqliteMessage(db)};
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on arg's lifetime.
    sqlite3_bind_text(s, 1, arg.c_str(), -1, SQLITE_TRANSIENT);
    Variant out = Null();
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        // The column value belongs to the statement and has to be converted before finalize.
        out = fromValue(sqlite3_column_value(s, 0));
    } else if (rc != SQLITE_DONE) {
        // The message is read before finalize, as a later call on the connection may replace it,
        // and the statement is released before the throw because nothing else would release it.
        std::string msg = sqliteMessage(db);
        sqlite3_finalize(s);
        throw ServerError{msg};
    }
    sqlite3_finalize(s);
    return out;
}

// A column name cannot be bound as a parameter, so it is joined into the SQL; callers must pass
// fixed names, as the three rights routines below do. A user without a row gets Null, not 0.
Variant userRight(sqlite3* db, const ServerSession& session, const char* column) {
    std::string sql = std::string("SELECT ") + column +
                      " FROM ZORVA__USUARIO_DIREITO WHERE UPPER(USUARIO) = UPPER(?1)";
    return queryValue(db, sql.c_str(), session.user);
}

}  // namespace

// The functions registered here capture nothing: what must last from one call to the next is kept
// in the ServerSession they are handed.
void registerBuiltins() {
    ::zv::registerPayablesServerRoutines();
    registerServerRoutine(
        "ZORVA.PKG_ZORVA.GET_EMPRESA",
        [](sqlite3*, ServerSession& s, const std::vector<Variant>&) { return s.empresa; });
    registerServerRoutine("ZORVA.PKG_ZORVA.SET_EMPRESA", [](sqlite3*, ServerSession& s,
                                                            const std::vector<Variant>& a) {
        if (a.size() != 1)
            throw ServerError{
                "PLS-00306: wrong number or types of arguments in call to 'SET_EMPRESA'"};
        // Null clears the company; any other value is stored as a 64-bit integer, so GET_EMPRESA
        // gives back a number or Null whatever type the caller passed.
        s.empresa = VarIsNull(a[0]) ? Null() : Variant(static_cast<long long>(a[0].AsInt64()));
        return Null();
    });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_INSERT",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_INSERT");
                          });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_UPDATE",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_UPDATE");
                          });
    registerServerRoutine("ZORVA.PKG_ZORVA.GET_NO_DELETE",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>&) {
                              return userRight(db, s, "NO_DELETE");
                          });
    registerServerRoutine("ZORVA.SET_NLS_PARAMETERS",
                          [](sqlite3*, ServerSession& s, const std::vector<Variant>&) {
                              s.nlsSet = true;
                              return Null();
                          });
    // The user's text for a raw error: the message kept for its ORA code, else the text itself.
    registerServerRoutine("ZORVA.PKG_ERRO.MENSAGEM_ERRO", [](sqlite3* db, ServerSession&,
                                                             const std::vector<Variant>& a) {
        std::string text = a.empty() ? std::string() : VarToStr(a[0]);
        auto p = text.find("ORA-");
        // A code is "ORA-" and five more characters, nine in all: "ORA-20001: text" is looked up
        // as "ORA-20001". The length test keeps a code cut short at the end of the text from being
        // looked up. Only the first code in the text is tried.
        if (p != std::string::npos && p + 9 <= text.size()) {
            Variant m =
                queryValue(db, "SELECT MENSAGEM FROM ZORVA__MENSAGEM_ERRO WHERE CODIGO = ?1",
                           text.substr(p, 9));
            if (!VarIsNull(m)) return m;
        }
        // Reached when there is no full code or no message for it. Empty text becomes Null, as
        // Oracle itself treats the two alike.
        return text.empty() ? Null() : Variant(text);
    });
    // Released when a release row names the title, the user and that due date.
    registerServerRoutine(
        "ZORVA_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
        [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
            if (a.size() != 5)
                throw ServerError{
                    "PLS-00306: wrong number or types of arguments in call to "
                    "'LIBERACAOVENCIMENTOPAGAR'"};
            sqlite3_stmt* s = nullptr;
            const char* sql =
                "SELECT COUNT(*) FROM ZORVA_FIN__LIBERACAO_VENCIMENTO WHERE CODIGO_EMPRESA = ?1 "
                "AND "
                "CODIGO_FORNECEDOR = ?2 AND NUMERO_TITULO = ?3 AND UPPER(USUARIO_LIBERADO) = "
                "UPPER(?4) AND "
                "substr(DATA_VENCIMENTO, 1, 10) = substr(?5, 1, 10)";
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
                throw ServerError{sqliteMessage(db)};
            sqlite3_bind_int64(s, 1, keyArg(a[0]));
            sqlite3_bind_int64(s, 2, keyArg(a[1]));
            std::string numero = VarToStr(a[2]), usuario = VarToStr(a[3]);
            // The due date may come as a date value or as text. The query compares the first ten
            // characters, so text must begin with YYYY-MM-DD, and "2024-03-05 14:30:00" matches a
            // release stored for "2024-03-05 00:00:00".
            std::string data =
                a[4].type() == varDate ? isoDateTime(a[4].AsDateTime()) : VarToStr(a[4]);
            sqlite3_bind_text(s, 3, numero.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 4, usuario.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, data.c_str(), -1, SQLITE_TRANSIENT);
            // Anything but a row counts as zero releases, so the answer is then 0, not released.
            long long n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
            sqlite3_finalize(s);
            return Variant(n > 0 ? 1 : 0);
        });
    registerServerRoutine(
        "SET ROLE", [](sqlite3*, ServerSession& s, const std::vector<Variant>& a) {
            // The lookup uses the uppercased name, so a role is found only if roles() holds it in
            // capitals.
            std::string role = UpperCase(a.empty() ? std::string() : VarToStr(a[0]));
            std::string password = a.size() > 1 ? VarToStr(a[1]) : std::string();
            std::string expected;
            {
                // The lock covers only the shared map. The expected value is copied out under it,
                // so the comparison needs no lock, and the guard also lets go when the unknown
                // role throws.
                std::lock_guard lock(registryMutex);
                auto it = roles().find(role);
                if (it == roles().end())
                    throw ServerError{"ORA-01919: role '" + role + "' does not exist"};
                expected = it->second;
            }
            if (!SameText(expected, password))
                throw ServerError{"ORA-01979: missing or invalid password for role '" + role + "'"};
            // Reached only when both checks have passed. The role is added to those set before,
            // which stay in the list.
            s.roles.push_back(role);
            return Null();
        });
}

}  // namespace zv::server_detail
