// The server's side of a payable title's occurrences: whether the session's user may use an
// occurrence type, the change an updating type makes to its title when the occurrence is stored
// (and takes back when it is deleted), run by the table's triggers.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/server.h"
#include "platform/db/server_payables.h"
#include "platform/db/server_statement.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/variant.h"

namespace zv {

namespace {

using Sql = ServerStatement;

// "ddmmyyyy" (the date mask's digits) or "dd/mm/yyyy" as the stored date text.
std::string dataDoComplemento(const std::string& complemento) {
    // Reducing the text to its digits first lets one parse serve both forms: "31/12/2024" and
    // "31122024" both come out as "31122024".
    const std::string d = digitsOnly(complemento);
    // Exactly eight digits are required, so each stoi below gets a short run of digits and cannot
    // fail by itself; a two-digit year such as "31/12/24" leaves six digits and is refused here.
    if (d.size() != 8)
        throw EDatabaseError("ORA-01840: complemento não é uma data: " + complemento);
    int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)),
        ano = std::stoi(d.substr(4, 4));
    TDateTime t;
    // Eight digits can still name no real day, as "31022024" does, so the encoding has its own
    // check and error.
    if (!TryEncodeDate(ano, mes, dia, t))
        throw EDatabaseError("ORA-01847: complemento não é uma data: " + complemento);
    return isoDateTime(t);
}

// The title column an updating type writes, or empty.
std::string colunaDoTipo(const std::string& tipoComplemento, const std::string& campo) {
    // A "D" type writes the due date whatever its campo holds, while a "C" type needs campo "U" or
    // "R". Every other pair falls through to the empty name, which makes atualizaTitulo leave the
    // title alone.
    if (tipoComplemento == "D") return "DATA_VENCIMENTO";
    if (tipoComplemento == "C" && campo == "U") return "NUMERO_TITULO";
    if (tipoComplemento == "C" && campo == "R") return "NUMERO_TITULO_BANCO";
    return {};
}

// On inclusion the column's present value is saved under the occurrence's id and the complement is
// written over it; otherwise the saved value is put back and its saved row removed. Both
// directions find title and column through the occurrence row, so that row must exist while this
// runs.
void atualizaTitulo(sqlite3* db, long long historico, bool incluindo) {
    Sql h(db,
          "SELECT H.SEQUENCIAL_TITULO_PAGAR, H.COMPLEMENTO, O.TIPO_COMPLEMENTO, "
          "O.CAMPO_MODIFICACAO FROM ZORVA_FIN__HISTORICO_OCORRENCIA H JOIN "
          "ZORVA_FIN__OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR WHERE "
          "H.ID_HISTORICO_OCORRENCIA = ?1 AND O.ATUALIZA_TITULO = 1");
    h.bind(1, historico);
    // No row means the occurrence is not there or its type does not have ATUALIZA_TITULO = 1;
    // either way the title stays as it is.
    if (!h.step()) return;
    const long long titulo = h.key(0);
    const std::string coluna = colunaDoTipo(h.text(2), h.text(3));
    if (coluna.empty()) return;
    // The column name comes from the fixed list above, never from a row.
    const std::string set =
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET " + coluna + " = ?1 WHERE SEQUENCIAL_TITULO_PAGAR = ?2";
    if (incluindo) {
        // Only a due date is converted; title numbers are stored as typed. The conversion comes
        // before the first write, so a bad date throws with nothing saved or changed.
        std::string novo = coluna == "DATA_VENCIMENTO" ? dataDoComplemento(h.text(1)) : h.text(1);
        // The old value has to be read before the update overwrites it. A title that is not found
        // ends the work here, with no saved row left behind.
        Sql antes(db, ("SELECT " + coluna +
                       " FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = ?1")
                          .c_str());
        antes.bind(1, titulo);
        if (!antes.step()) return;
        Sql guarda(db,
                   "INSERT OR REPLACE INTO ZORVA_FIN__HISTORICO_OCORRENCIA_ANTERIOR "
                   "(ID_HISTORICO_OCORRENCIA, COLUNA, VALOR_ANTERIOR) VALUES (?1, ?2, ?3)");
        guarda.bind(1, historico).bind(2, coluna);
        // NULL is saved as NULL, not as empty text, so that the undo can put back a column that
        // had no value.
        if (antes.isNull(0))
            guarda.bindNull(3);
        else
            guarda.bind(3, antes.text(0));
        guarda.step();
        Sql u(db, set.c_str());
        u.bind(1, novo).bind(2, titulo);
        u.step();
        return;
    }
    Sql anterior(db,
                 "SELECT VALOR_ANTERIOR FROM ZORVA_FIN__HISTORICO_OCORRENCIA_ANTERIOR WHERE "
                 "ID_HISTORICO_OCORRENCIA = ?1");
    anterior.bind(1, historico);
    // Without a saved row there is nothing to take back, as when the inclusion returned early.
    if (!anterior.step()) return;
    Sql u(db, set.c_str());
    if (anterior.isNull(0))
        u.bindNull(1);
    else
        u.bind(1, anterior.text(0));
    u.bind(2, titulo);
    u.step();
    // The saved value serves one undo: once its row is gone, a repeated call for the same
    // occurrence stops at the check above.
    Sql apaga(db,
              "DELETE FROM ZORVA_FIN__HISTORICO_OCORRENCIA_ANTERIOR WHERE "
              "ID_HISTORICO_OCORRENCIA = ?1");
    apaga.bind(1, historico);
    apaga.step();
}

}  // namespace

// The triggers reach ATUALIZA_TITULO through zv_call by this exact name, so renaming it here means
// changing the trigger text as well.
void registerOcorrenciaServerRoutines() {
    // 1 when the type lists no users or lists the session's user.
    registerServerRoutine("ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO",
                          [](sqlite3* db, ServerSession& s, const std::vector<Variant>& a) {
                              long long tipo = a.empty() ? 0 : keyArg(a[0]);
                              // Each comparison yields 1 or 0, so the SUM counts the rows that
                              // match the user. Two listed users, neither of them the session's,
                              // give 2 and 0, hence 0; no listed users give a count of 0, hence 1
                              // whatever the SUM is.
                              Sql q(db,
                                    "SELECT COUNT(*), SUM(UPPER(USUARIO) = UPPER(?2)) FROM "
                                    "ZORVA_FIN__OCORRENCIA_PAGAR_USUARIO WHERE "
                                    "ID_OCORRENCIA_PAGAR = ?1");
                              q.bind(1, tipo).bind(2, s.user);
                              // An aggregate without GROUP BY gives one row even over an empty
                              // table, so a row is there to read.
                              q.step();
                              return Variant(q.key(0) == 0 || q.key(1) > 0 ? 1 : 0);
                          });
    registerServerRoutine("ZORVA_FIN.PKG_OCORRENCIA_PAGAR.ATUALIZA_TITULO",
                          [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
                              if (a.size() < 2)
                                  throw EDatabaseError(
                                      "PLS-00306: wrong number or types of arguments in call to "
                                      "'ATUALIZA_TITULO'");
                              // Only 1 asks for the inclusion; any other number takes the undo
                              // path.
                              atualizaTitulo(db, keyArg(a[0]), keyArg(a[1]) == 1);
                              return Null();
                          });
}

// The insert trigger runs AFTER and the delete trigger BEFORE because atualizaTitulo reads the
// occurrence row by its id, and at both moments the row is in the table. IF NOT EXISTS allows
// repeated calls, but it also keeps an existing trigger, so a changed body does not replace one
// already created under the same name.
void installOcorrenciaTriggers(sqlite3* db) {
    for (const char* sql :
         {"CREATE TRIGGER IF NOT EXISTS ZV_HISTORICO_OCORRENCIA_INS AFTER INSERT ON "
          "ZORVA_FIN__HISTORICO_OCORRENCIA BEGIN SELECT "
          "zv_call('ZORVA_FIN.PKG_OCORRENCIA_PAGAR.ATUALIZA_TITULO', "
          "NEW.ID_HISTORICO_OCORRENCIA, 1); END",
          "CREATE TRIGGER IF NOT EXISTS ZV_HISTORICO_OCORRENCIA_DEL BEFORE DELETE ON "
          "ZORVA_FIN__HISTORICO_OCORRENCIA BEGIN SELECT "
          "zv_call('ZORVA_FIN.PKG_OCORRENCIA_PAGAR.ATUALIZA_TITULO', "
          "OLD.ID_HISTORICO_OCORRENCIA, 0); END"}) {
        char* err = nullptr;
        // SQLite allocates the error text, so it is copied and freed before the throw.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw EDatabaseError("occurrence triggers: " + msg);
        }
    }
}

}  // namespace zv
