/*
 * Works out what is owed on payable titles and serves it, along with permission, rate, text and
 * format lookups, as named server routines. A value call turns its arguments into a title key and
 * an optional day, then builds a Titulos for that one call: the updated value rests on the open
 * value, which rests on the title's row and its payments. Titulos and the rate lookup share a
 * small memory kept in the session, used only while the connection is reading and emptied when the
 * data changes. Days are handled as whole day numbers, so the time of day plays no part in the
 * comparisons.
 */
#include "platform/db/server_payables.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/server.h"
#include "platform/db/server_statement.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/variant.h"

namespace zv {

namespace {

using Statement = ServerStatement;

// The calendar day of a date argument or column ("YYYY-MM-DD ..." text or a date value).
std::optional<std::int64_t> dayOf(const Variant& v) {
    // Having no day is a meaningful answer: liquidado then counts payments of every date, and
    // indice takes the latest quotation.
    if (VarIsNull(v) || VarIsEmpty(v)) return std::nullopt;
    if (v.type() == varString) {
        TDateTime t;
        if (!parseIsoDateTime(VarToStr(v), t)) return std::nullopt;
        return t.dayNumber();
    }
    return v.AsDateTime().dayNumber();
}

// The reverse of dayNumber: midnight of the day as text, beginning with the ten date characters
// that leIndice compares.
std::string isoDay(std::int64_t day) {
    return isoDateTime(TDateTime::fromMilliseconds(day * TDateTime::MSecsPerDay));
}

struct Titulo {
    // mora is an amount per day, not a rate: atualizado multiplies it by the days overdue.
    Currency valor, multa, mora, abatimento, juros;
    // Day numbers, left empty when there is no date. Without baixa the title counts as not
    // settled; without vencimento it never becomes overdue.
    std::optional<std::int64_t> vencimento, baixa;
};

// A missing title gives nullopt, which keeps it apart from a title whose amounts are zero. The
// numbers below follow the order of the SELECT list, so a column added in the middle shifts them
// all.
std::optional<Titulo> leTitulo(sqlite3* db, std::int64_t seq) {
    Statement s(db,
                "SELECT VALOR, MULTA, MORA_DIARIA, ABATIMENTO, VALOR_JUROS, DATA_VENCIMENTO, "
                "DATA_BAIXA FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = ?1");
    s.bind(1, seq).row("SEQUENCIAL_TITULO_PAGAR = " + std::to_string(seq));
    if (!s.step()) return std::nullopt;
    Titulo t;
    t.valor = s.money(0);
    t.multa = s.money(1);
    t.mora = s.money(2);
    t.abatimento = s.money(3);
    t.juros = s.money(4);
    t.vencimento = s.day(5);
    t.baixa = s.day(6);
    return t;
}

// Payments and invoice payments of the title up to the day (all of them without a day).
Currency leLiquidado(sqlite3* db, std::int64_t seq, std::optional<std::int64_t> ate) {
    // One loop reads both tables, so their queries must return the same three columns in the same
    // order: amount, date, id. chave is the text put before the id to name the row.
    struct Pagamentos {
        const char* sql;
        const char* chave;
    };
    static const Pagamentos tabelas[] = {
        {"SELECT VALOR_LIQUIDO, DATA_PAGAMENTO, SEQUENCIAL_PAGAMENTO_TITULO FROM "
         "ZORVA_FIN__PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = ?1",
         "SEQUENCIAL_PAGAMENTO_TITULO = "},
        {"SELECT VALOR_LIQUIDO, DATA_PAGAMENTO, ID_PAGAMENTO_FATURA FROM "
         "ZORVA_FIN__PAGAMENTO_FATURA WHERE SEQUENCIAL_TITULO_PAGAR = ?1",
         "ID_PAGAMENTO_FATURA = "},
    };
    Currency total;
    for (const Pagamentos& p : tabelas) {
        Statement s(db, p.sql);
        s.bind(1, seq);
        while (s.step()) {
            s.row(p.chave + s.text(2));
            const Currency valor = s.money(0);
            const auto dia = s.day(1);
            // With a limit, a payment on the day itself counts and one without a date does not.
            // For a limit of 10 March, 100 paid on the 10th and 50 on the 11th give 100; without a
            // limit both count, 150.
            if (!ate || (dia && *dia <= *ate)) total += valor;
        }
    }
    return total;
}

using Dia = std::optional<std::int64_t>;

// The last results of the title and rate routines, kept while the connection's data stays as it
// was: the list asks three times a row for a title's updated value and four times for the rate
// of the day. A few entries serve, as a row's calls come together.
struct Lembrancas {
    // The limit holds for each of the three lists separately.
    static constexpr std::size_t kEntradas = 16;
    // The title is optional so that a missing one is remembered too and not searched for again.
    struct Lido {
        std::int64_t seq;
        std::optional<Titulo> titulo;
    };
    struct Pago {
        std::int64_t seq;
        Dia dia;
        Currency valor;
    };
    struct Taxa {
        std::int64_t indice;
        Dia dia;
        Variant valor;
    };
    // SQLite's change count is never negative, so -1 cannot match on the first call and both marks
    // get filled in then.
    std::int64_t mudancas = -1;
    unsigned versao = 0;
    std::vector<Lido> titulos;
    std::vector<Pago> pagos;
    std::vector<Taxa> taxas;

    // Searches from the newest entry back, since a row's calls come close together. The pointer
    // leads into the vector and holds only until the next guarda or clear.
    template <typename T, typename Igual>
    static const T* procura(const std::vector<T>& v, Igual igual) {
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (igual(*it)) return &*it;
        return nullptr;
    }
    // A full list is emptied whole instead of losing its oldest entry: the seventeenth entry drops
    // the sixteen before it and stands alone.
    template <typename T>
    static void guarda(std::vector<T>& v, T e) {
        if (v.size() >= kEntradas) v.clear();
        v.push_back(std::move(e));
    }
};

// The connection's memory, emptied when its data changed since the last call. None while a write
// is under way, as a rollback takes back what was counted as changed, nor outside a read of the
// file, where another connection's commit is not yet seen.
Lembrancas* lembrancas(sqlite3* db, ServerSession& session) {
    // With a null schema SQLite reports the highest state among all the connection's databases, so
    // a write in any of them turns the memory off. The second test asks in addition for an open
    // read on main, which holds the data still while the marks below are compared.
    if (sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE ||
        sqlite3_txn_state(db, "main") != SQLITE_TXN_READ)
        return nullptr;
    static const std::string pacote = "ZORVA_FIN.PKG_TITULO_PAGAR";
    // A shared_ptr<void> made from make_shared keeps the right deleter, so the session can own the
    // memory without knowing its type. The cast below relies on this key holding nothing but a
    // Lembrancas.
    std::shared_ptr<void>& slot = session.packageState[pacote];
    if (!slot) slot = std::make_shared<Lembrancas>();
    auto* m = static_cast<Lembrancas*>(slot.get());
    // Two marks are needed: the change count sees rows changed through this connection only, while
    // the data version also moves when another connection commits. A difference in either one
    // empties the memory.
    const std::int64_t mudancas = sqlite3_total_changes64(db);
    unsigned versao = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &versao);
    if (m->mudancas != mudancas || m->versao != versao) {
        // The lists share one pair of marks, so they are emptied together; a list left filled
        // would pass for current under the new marks.
        m->titulos.clear();
        m->pagos.clear();
        m->taxas.clear();
        m->mudancas = mudancas;
        m->versao = versao;
    }
    return m;
}

// A title's stored values and payments as the package reads them, each once while the data
// stays the same.
class Titulos {
  public:
    // The memory is looked up once, here, and not checked again by the methods. An object must
    // therefore not outlive the routine call it was made for, or it could answer with values from
    // before a change.
    Titulos(sqlite3* db, ServerSession& session) : db_(db), memoria_(lembrancas(db, session)) {}

    // Without a memory each call reads the table; otherwise the first call reads and keeps, and
    // later ones find the entry. The title is returned as a copy, so it stays valid when a later
    // guarda empties the list.
    std::optional<Titulo> titulo(std::int64_t seq) {
        if (!memoria_) return leTitulo(db_, seq);
        if (auto* e = Lembrancas::procura(memoria_->titulos,
                                          [&](const Lembrancas::Lido& l) { return l.seq == seq; }))
            return e->titulo;
        auto t = leTitulo(db_, seq);
        Lembrancas::guarda(memoria_->titulos, Lembrancas::Lido{seq, t});
        return t;
    }

    // Title and day together form the key, as the total differs from day to day; a missing day
    // matches only another missing day.
    Currency liquidado(std::int64_t seq, Dia ate) {
        if (!memoria_) return leLiquidado(db_, seq, ate);
        if (auto* e = Lembrancas::procura(memoria_->pagos, [&](const Lembrancas::Pago& p) {
                return p.seq == seq && p.dia == ate;
            }))
            return e->valor;
        const Currency v = leLiquidado(db_, seq, ate);
        Lembrancas::guarda(memoria_->pagos, Lembrancas::Pago{seq, ate, v});
        return v;
    }

    // A missing title has nothing open. Otherwise the result is the value less the payments up to
    // the day less the abatimento, and never below zero: 1000 with 300 paid and an abatimento of
    // 50 leaves 650, while 1100 paid leaves 0.
    Currency aberto(std::int64_t seq, Dia dia) {
        auto t = titulo(seq);
        if (!t) return {};
        // A settlement counts only from its own day on: a title settled on the 20th is still
        // worked out as open for the 10th. Without a day, any settlement closes it.
        if (t->baixa && (!dia || *t->baixa <= *dia)) return {};
        Currency v = t->valor - liquidado(seq, dia) - t->abatimento;
        return v > 0 ? v : Currency();
    }

    // Open value plus the fine and the daily interest once the title is overdue on the day.
    Currency atualizado(std::int64_t seq, Dia dia) {
        auto t = titulo(seq);
        if (!t) return {};
        Currency v = aberto(seq, dia);
        // With nothing left open, no fine or interest is added, however late the day is.
        if (v <= 0) return {};
        // The due day itself is not overdue. With 650 open, a fine of 20 and a mora of 1.50, due
        // on the 10th and asked for the 15th, five days give 650 + 20 + 7.50 = 677.50. The fine is
        // added once, not per day.
        if (dia && t->vencimento && *dia > *t->vencimento)
            v += t->multa + t->mora * Currency(*dia - *t->vencimento);
        return v;
    }

  private:
    sqlite3* db_;
    Lembrancas* memoria_;
};

// The index's rate on the day: the latest quotation up to it; 1 for the national currency.
Variant leIndice(sqlite3* db, std::int64_t indice, Dia dia) {
    // The national currency is answered first, so it needs no quotations. A null setting is passed
    // over so that it cannot be taken for an index code.
    Statement n(db, "SELECT MOEDA_NACIONAL FROM ZORVA__CONFIG_ZORVA");
    if (n.step() && !n.isNull(0) && n.key(0) == indice) return Variant(1.0);
    Statement s(db,
                "SELECT VALOR, CODIGO_INDICE, DATA FROM ZORVA_FIN__COTACAO_INDICE WHERE "
                "CODIGO_INDICE = ?1 AND substr(DATA, 1, 10) <= substr(?2, 1, 10) ORDER BY "
                "DATA DESC LIMIT 1");
    // The dates compare as text, which follows the calendar because the year comes first. With
    // quotations on 1 and 5 March, asking for the 4th gives that of the 1st. Without a day, the
    // far-off date lets the newest quotation through.
    s.bind(1, indice).bind(2, dia ? isoDay(*dia) : std::string("9999-12-31"));
    if (!s.step()) return Null();
    s.row("CODIGO_INDICE = " + s.text(1) + ", DATA = " + s.text(2));
    return Variant(s.number(0));
}

// Uses the same session memory as Titulos, under the same marks. A Null, meaning no quotation up
// to the day, is remembered like any rate, so the search is not repeated.
Variant indice(sqlite3* db, ServerSession& session, std::int64_t codigo, Dia dia) {
    Lembrancas* m = lembrancas(db, session);
    if (!m) return leIndice(db, codigo, dia);
    if (auto* e = Lembrancas::procura(m->taxas, [&](const Lembrancas::Taxa& t) {
            return t.indice == codigo && t.dia == dia;
        }))
        return e->valor;
    Variant v = leIndice(db, codigo, dia);
    Lembrancas::guarda(m->taxas, Lembrancas::Taxa{codigo, dia, v});
    return v;
}

std::int64_t hoje() {
    return serverNow().dayNumber();
}

// Digits laid into a mask of '9's; text with another count of digits is returned unchanged.
std::string mascara(const std::string& value, const std::string& mask) {
    std::string d = digitsOnly(value);
    std::size_t need = 0;
    for (char c : mask) need += c == '9';
    // This test also keeps d[k++] in range, as there is then one digit for each '9'. For
    // "999.999.999-99", "12345678901" becomes "123.456.789-01", while a text with ten digits comes
    // back with its own punctuation.
    if (d.size() != need) return value;
    std::string out;
    std::size_t k = 0;
    for (char c : mask) out += c == '9' ? d[k++] : c;
    return out;
}

// The selected titles (receipt list, key 0) of one supplier or customer, joined by ", ".
std::string concatena(sqlite3* db, std::int64_t fornecedor, const char* column) {
    // column is an SQL expression and cannot be bound, so it is joined into the text; it comes
    // from the fixed concats table below. The rows with CHAVE 0 have to be in ZORVA__CLAUSULA_IN
    // before the call, or the result is empty.
    std::string sql = std::string("SELECT ") + column +
                      " FROM ZORVA_FIN__TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT "
                      "NUMERO FROM ZORVA__CLAUSULA_IN WHERE CHAVE = 0) AND NVL_KEY = ?1 ORDER BY "
                      "T.DATA_VENCIMENTO, T.NUMERO_TITULO";
    // The customer's code goes first: a title that has both codes is matched by its customer and
    // not by its supplier.
    sql = StringReplace(sql, "NVL_KEY", "COALESCE(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR)");
    Statement s(db, sql.c_str());
    s.bind(1, fornecedor);
    std::string out;
    while (s.step()) {
        std::string v = s.text(0);
        // Skipping empty values keeps stray separators out of the list.
        if (v.empty()) continue;
        out += (out.empty() ? "" : ", ") + v;
    }
    return out;
}

Variant orNull(const std::string& s) {
    return s.empty() ? Null() : Variant(s);
}

}  // namespace

// Also registers the detail and occurrence groups, so the built-in registration has to call only
// this function.
void registerPayablesServerRoutines() {
    registerPayablesDetailServerRoutines();
    registerOcorrenciaServerRoutines();
    registerServerRoutine("ZORVA.PERMISSAO_EMPRESA", [](sqlite3* db, ServerSession& session,
                                                        const std::vector<Variant>& a) {
        needArgs(a, 1, "PERMISSAO_EMPRESA");
        Statement s(db,
                    "SELECT COUNT(*) FROM ZORVA__EMPRESA_USUARIO WHERE UPPER(USUARIO) = UPPER(?1) "
                    "AND CODIGO_EMPRESA = ?2");
        s.bind(1, session.user).bind(2, keyArg(a[0]));
        return Variant(s.step() && s.key(0) > 0 ? 1 : 0);
    });
    registerServerRoutine("ZORVA_FIN.VALOR_INDICE",
                          [](sqlite3* db, ServerSession& session, const std::vector<Variant>& a) {
                              needArgs(a, 2, "VALOR_INDICE");
                              return indice(db, session, keyArg(a[0]), dayOf(a[1]));
                          });
    registerServerRoutine(
        "ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO",
        [](sqlite3* db, ServerSession& session, const std::vector<Variant>& a) {
            needArgs(a, 2, "VALOR_LIQUIDADO");
            return Variant(Titulos(db, session).liquidado(keyArg(a[0]), dayOf(a[1])));
        });
    registerServerRoutine(
        "ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
        [](sqlite3* db, ServerSession& session, const std::vector<Variant>& a) {
            needArgs(a, 2, "VALOR_ABERTO");
            return Variant(Titulos(db, session).aberto(keyArg(a[0]), dayOf(a[1])));
        });
    registerServerRoutine(
        "ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO",
        [](sqlite3* db, ServerSession& session, const std::vector<Variant>& a) {
            needArgs(a, 2, "VALOR_ATUALIZADO");
            return Variant(Titulos(db, session).atualizado(keyArg(a[0]), dayOf(a[1])));
        });
    // Net value to pay: what was paid for a settled title, else its updated value today.
    registerServerRoutine("ZORVA_FIN.VALOR_LIQUIDO_PAGAR",
                          [](sqlite3* db, ServerSession& session, const std::vector<Variant>& a) {
                              needArgs(a, 1, "VALOR_LIQUIDO_PAGAR");
                              std::int64_t seq = keyArg(a[0]);
                              Titulos titulos(db, session);
                              auto t = titulos.titulo(seq);
                              // Here a missing title gives Null, whereas the three value routines
                              // above answer zero for it.
                              if (!t) return Null();
                              // No day is passed, so every payment counts, including one dated
                              // after the settlement.
                              if (t->baixa) return Variant(titulos.liquidado(seq, std::nullopt));
                              return Variant(titulos.atualizado(seq, hoje()));
                          });
    registerServerRoutine("ZORVA_FIN.DESCRICAO_TITULO", [](sqlite3* db, ServerSession&,
                                                           const std::vector<Variant>& a) {
        needArgs(a, 1, "DESCRICAO_TITULO");
        // The outer joins keep a title that lacks a customer or a supplier. The customer's name is
        // preferred when both are found, and with neither the answer is Null.
        Statement s(
            db,
            "SELECT COALESCE(L.RAZAO_SOCIAL, F.RAZAO_SOCIAL) FROM ZORVA_FIN__TITULO_PAGAR T "
            "LEFT JOIN ZORVA_MAT__FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
            "LEFT JOIN ZORVA_FIN__CLIENTE L ON L.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
            "WHERE T.SEQUENCIAL_TITULO_PAGAR = ?1");
        s.bind(1, keyArg(a[0]));
        return s.step() ? orNull(s.text(0)) : Null();
    });
    // The sales orders reached from the title's purchase invoice: ids ("ID"), packer ("FRIG") or
    // customer ("CLIENTE") references, distinct, joined by ",".
    registerServerRoutine("ZORVA_FIN.PKG_TITULO_PAGAR.ORDENS_VENDA", [](sqlite3* db, ServerSession&,
                                                                        const std::vector<Variant>&
                                                                            a) {
        needArgs(a, 2, "ORDENS_VENDA");
        // The kind is compared in capitals, so "frig" works as well; anything other than FRIG and
        // CLIENTE gives the order ids.
        std::string kind = UpperCase(VarToStr(a[1]));
        const char* column = kind == "FRIG"      ? "O.NUMERO_REFERENCIA_FRIGORIFICO"
                             : kind == "CLIENTE" ? "O.NUMERO_REFERENCIA_CLIENTE"
                                                 : "CAST(O.ID_ORDEM_VENDA AS TEXT)";
        // The purchase invoice is taken from the title's row in VENCIMENTOS_NOTA when there is
        // one, else from the title itself. Ids are cast to text, so they sort as text: "10" comes
        // before "9".
        std::string sql =
            std::string("SELECT DISTINCT ") + column +
            " FROM ZORVA_FIN__TITULO_PAGAR T JOIN ZORVA_MAT__NOTA_ENTRADA_INVOICE NI ON "
            "NI.SEQUENCIAL_NOTA_ENTRADA = COALESCE((SELECT V.SEQUENCIAL_NOTA_ENTRADA FROM "
            "ZORVA_MAT__VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = "
            "T.SEQUENCIAL_TITULO_PAGAR LIMIT 1), T.SEQUENCIAL_NOTA_ENTRADA) JOIN "
            "ZORVA_VEN__INVOICE I "
            "ON I.ID_INVOICE = NI.ID_INVOICE JOIN ZORVA_VEN__ORDEM_VENDA O ON O.ID_ORDEM_VENDA = "
            "I.ID_ORDEM_VENDA WHERE T.SEQUENCIAL_TITULO_PAGAR = ?1 ORDER BY 1";
        Statement s(db, sql.c_str());
        s.bind(1, keyArg(a[0]));
        std::string out;
        while (s.step()) {
            std::string v = s.text(0);
            if (!v.empty()) out += (out.empty() ? "" : ",") + v;
        }
        // The limit applies to the joined text, commas included.
        std::size_t limit = kind == "FRIG" ? 4000 : 100;
        if (out.size() > limit) out.resize(limit);
        return orNull(out);
    });
    struct Concat {
        const char* name;
        const char* column;
    };
    // The date columns are turned round inside SQL by position: a stored "2024-03-05 00:00:00"
    // gives "05", "03" and "2024", joined as "05/03/2024".
    static const Concat concats[] = {
        {"ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO", "T.NUMERO_TITULO"},
        {"ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO",
         "substr(T.DATA_EMISSAO, 9, 2) || '/' || substr(T.DATA_EMISSAO, 6, 2) || '/' || "
         "substr(T.DATA_EMISSAO, 1, 4)"},
        {"ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO",
         "substr(T.DATA_VENCIMENTO, 9, 2) || '/' || substr(T.DATA_VENCIMENTO, 6, 2) || '/' || "
         "substr(T.DATA_VENCIMENTO, 1, 4)"},
        {"ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO", "T.OBSERVACAO"},
    };
    for (const Concat& c : concats) {
        // The function keeps this pointer after registration ends, which holds because it leads to
        // a string literal that lives as long as the program.
        const char* column = c.column;
        registerServerRoutine(c.name,
                              [column](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
                                  needArgs(a, 1, "CONCATENA");
                                  return orNull(concatena(db, keyArg(a[0]), column));
                              });
    }
    registerServerRoutine("ZORVA.FORMATA_CNPJ", [](sqlite3*, ServerSession&,
                                                   const std::vector<Variant>& a) {
        needArgs(a, 1, "FORMATA_CNPJ");
        // The mask takes fourteen digits: "12345678901234" becomes "12.345.678/9012-34".
        return VarIsNull(a[0]) ? Null() : Variant(mascara(VarToStr(a[0]), "99.999.999/9999-99"));
    });
    registerServerRoutine(
        "ZORVA.FORMATA_CPF", [](sqlite3*, ServerSession&, const std::vector<Variant>& a) {
            needArgs(a, 1, "FORMATA_CPF");
            return VarIsNull(a[0]) ? Null() : Variant(mascara(VarToStr(a[0]), "999.999.999-99"));
        });
    // State registrations keep the form they were typed in.
    registerServerRoutine("ZORVA.FORMATA_RG_INSCRICAO",
                          [](sqlite3*, ServerSession&, const std::vector<Variant>& a) {
                              needArgs(a, 1, "FORMATA_RG_INSCRICAO");
                              return a[0];
                          });
}

}  // namespace zv
