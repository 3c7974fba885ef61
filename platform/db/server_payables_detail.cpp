// The server's routines behind the payable-title detail window: the cost apportionment taken from
// the purchase invoice or from an apportionment table, the account of a commitment, whether an
// account has children, the supplier's situation and the invoice's purchase orders. They write
// in the caller's transaction and never commit.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/server.h"
#include "platform/db/server_payables.h"
#include "platform/db/server_statement.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace zv {

namespace {

using Stmt = ServerStatement;

std::int64_t proximoCusto(sqlite3* db) {
    Stmt u(db,
           "UPDATE ZV_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = "
           "'ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR'");
    u.step();
    Stmt s(db, "SELECT LAST_VALUE FROM ZV_SEQUENCE WHERE NAME = 'ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR'");
    if (!s.step()) throw EDatabaseError("ORA-02289: sequence does not exist");
    return s.key(0);
}

Currency valorTitulo(sqlite3* db, std::int64_t titulo) {
    Stmt s(db, "SELECT VALOR FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = ?1");
    s.bind(1, titulo).row("SEQUENCIAL_TITULO_PAGAR = " + std::to_string(titulo));
    if (!s.step()) throw EDatabaseError("ORA-01403: no data found");
    return s.money(0);
}

// The weight's share of the value, exact, rounded once to the cent (half away from zero).
Currency parteDoPeso(Currency valor, Currency peso, Currency total) {
    using namespace detail;
    Decimal q = divide(multiply(toDecimal(valor.raw(), 4), toDecimal(peso.raw(), 4)),
                       toDecimal(total.raw(), 4));
    std::int64_t centavos = 0;
    if (!toScaled(q, 2, centavos)) throw EDatabaseError("ORA-01426: numeric overflow");
    return Currency::fromRaw(centavos * (Currency::Scale / 100));
}

struct Destino {
    std::int64_t empenho = 0;
    bool temObjeto = false;
    std::int64_t objeto = 0;
    Currency peso;
};

// The destinations a query of commitment, cost object and weight gives for one key (?1).
std::vector<Destino> leDestinos(sqlite3* db, const char* sql, std::int64_t chave) {
    std::vector<Destino> destinos;
    Stmt s(db, sql);
    s.bind(1, chave);
    while (s.step()) destinos.push_back({s.key(0), !s.isNull(1), s.key(1), s.money(2)});
    return destinos;
}

// The value split by the weights to the cent; the last row takes what rounding left.
void grava(sqlite3* db, std::int64_t titulo, Currency valor, const std::vector<Destino>& destinos,
           const char* origem) {
    Currency total;
    for (const Destino& d : destinos) total += d.peso;
    Currency dado;
    for (std::size_t i = 0; i < destinos.size(); ++i) {
        const Destino& d = destinos[i];
        Currency parte;
        if (i + 1 == destinos.size())
            parte = valor - dado;
        else if (total != Currency())
            parte = parteDoPeso(valor, d.peso, total);
        dado += parte;
        Stmt ins(db,
                 "INSERT INTO ZORVA_FIN__CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
                 "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        ins.bind(1, proximoCusto(db)).bind(2, titulo);
        if (d.temObjeto)
            ins.bind(3, d.objeto);
        else
            ins.bindNull(3);
        ins.bind(4, d.empenho).bindMoney(5, parte).bind(6, std::string(origem));
        ins.step();
    }
}

}  // namespace

void registerPayablesDetailServerRoutines() {
    // The title's rows become the invoice's apportionment, scaled to the title's value.
    registerServerRoutine(
        "ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR",
        [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
            needArgs(a, 3, "GERA_CUSTO_TITULO_PAGAR");
            std::int64_t nota = keyArg(a[0]), titulo = keyArg(a[1]);
            Currency valor = valorTitulo(db, titulo);
            std::vector<Destino> destinos =
                leDestinos(db,
                           "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR FROM "
                           "ZORVA_MAT__CUSTO_NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1 "
                           "ORDER BY ID_CUSTO_NOTA_ENTRADA",
                           nota);
            if (destinos.empty()) return Null();
            Stmt del(
                db, "DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = ?1");
            del.bind(1, titulo);
            del.step();
            grava(db, titulo, valor, destinos, "N");
            return Null();
        });
    // Rows added from the table's items by their percentages of the title's value.
    registerServerRoutine(
        "ZORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR",
        [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
            needArgs(a, 2, "INCLUIR_CUSTO_TITULO_PAGAR");
            std::int64_t tabela = keyArg(a[0]), titulo = keyArg(a[1]);
            Currency valor = valorTitulo(db, titulo);
            std::vector<Destino> destinos =
                leDestinos(db,
                           "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL FROM "
                           "ZORVA_GER__TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = ?1 ORDER BY "
                           "ID_TABELA_RATEIO_ITEM",
                           tabela);
            if (destinos.empty()) throw EDatabaseError("ORA-20001: Tabela de rateio sem itens");
            grava(db, titulo, valor, destinos, "T");
            return Null();
        });
    // The CONTA of the commitment's account in the company or in a company it is a branch of.
    registerServerRoutine("ZORVA_FIN.PROCURA_CONTA_EMPENHO", [](sqlite3* db, ServerSession&,
                                                                const std::vector<Variant>& a) {
        needArgs(a, 3, "PROCURA_CONTA_EMPENHO");
        Stmt s(db,
               "SELECT C.CONTA FROM ZORVA_FIS__CONTA_CONTABIL C WHERE C.CONTA = ?1 AND "
               "(C.CODIGO_EMPRESA = ?2 OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
               "ZORVA_FIS__FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = ?2)) ORDER BY "
               "C.CODIGO_CONTA_CONTABIL LIMIT 1");
        s.bind(1, keyArg(a[0])).bind(2, keyArg(a[1]));
        return s.step() ? Variant(s.key(0)) : Null();
    });
    registerServerRoutine(
        "ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS",
        [](sqlite3* db, ServerSession&, const std::vector<Variant>& a) {
            needArgs(a, 1, "POSSUI_FILHOS");
            Stmt s(db, "SELECT COUNT(*) FROM ZORVA_FIS__CONTA_CONTABIL WHERE CONTA_PAI = ?1");
            s.bind(1, keyArg(a[0]));
            return Variant(s.step() && s.key(0) > 0 ? 1 : 0);
        });
    registerServerRoutine("ZORVA_MAT.SITUACAO_FORNECEDOR", [](sqlite3* db, ServerSession&,
                                                              const std::vector<Variant>& a) {
        needArgs(a, 1, "SITUACAO_FORNECEDOR");
        Stmt s(db, "SELECT SITUACAO FROM ZORVA_MAT__FORNECEDOR WHERE CODIGO_FORNECEDOR = ?1");
        s.bind(1, keyArg(a[0]));
        if (!s.step() || s.isNull(0)) return Null();
        return Variant(s.text(0));
    });
    // No purchase-order register here: the invoice names none.
    registerServerRoutine("ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA",
                          [](sqlite3*, ServerSession&, const std::vector<Variant>& a) {
                              needArgs(a, 1, "CONCATENA_ORDEM_COMPRA");
                              return Null();
                          });
}

}  // namespace zv
