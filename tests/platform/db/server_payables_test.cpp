/*
 * Calls the payables routines from SQL and compares amounts to the exact cent, error texts word
 * for word, and repeated answers after the data has changed. The fixture loads the schema and
 * three titles with their payments, and most calls go through its one query, which is closed
 * before its text is replaced. Some calls use Oracle syntax through TQuery, others reach the same
 * kind of routine through zv_call on the plain connection. The last but one test needs two
 * connections to one file, so it stands outside the fixture.
 */
#include "platform/db/server_payables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// A key a double cannot hold: 2^53 + 1 reads as 2^53 through one.
constexpr long long kChaveGrande = 9007199254740993LL;

// Holds a fresh in-memory database for each test, so damage or new rows from one test are not met
// by another.
class PayablesServerRoutines : public ::testing::Test {
  protected:
    PayablesServerRoutines() {
        loadSchema(db.handle);
        // Title 10 is the one traced below: 1000.10 less an abatement of 0.05, with payments of
        // 0.10 on 02/12, 0.30 on 03/12 and 0.20 on 20/12. The 0.30 lies in the other payment table
        // and is given as text. The two large keys differ by one, so reading them through a double
        // would merge VIZINHO and GRANDE.
        db.run(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, "
            "MULTA, MORA_DIARIA, ABATIMENTO, DATA_VENCIMENTO) VALUES "
            "(9007199254740992, 'VIZINHO', 500, 0, 0, 0, '2026-12-01 00:00:00'),"
            "(9007199254740993, 'GRANDE', 0.01, 0, 0.29, 0, '2026-12-01 00:00:00'),"
            "(10, 'PAGO', 1000.10, 0, 0, 0.05, '2026-12-01 00:00:00');"
            "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
            "SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR_LIQUIDO) VALUES "
            "(1, 10, '2026-12-02 00:00:00', 0.10), (2, 10, '2026-12-20 00:00:00', 0.20);"
            "INSERT INTO ZORVA_FIN__PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, "
            "SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR_LIQUIDO) VALUES "
            "(3, 10, '2026-12-03 00:00:00', '0.3');");
    }

    // The routine's value for a title on a day, as the list's query reads it.
    TQuery& chama(const std::string& rotina, long long chave, const std::string& dia) {
        // The result is the fixture's own q, so what a caller reads from it lasts until the next
        // call closes it.
        q.Close();
        q.SQL().SetText("SELECT ZORVA_FIN.PKG_TITULO_PAGAR." + rotina +
                        "(:CHAVE, TO_DATE(:DIA, 'DD/MM/YYYY')) V FROM DUAL");
        // Bound as a 64-bit integer, because a floating-point parameter would turn kChaveGrande
        // into its neighbour's key.
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.ParamByName("DIA").SetAsString(dia);
        q.Open();
        return q;
    }

    // Declared before q, so the connection exists when q is built and outlives it on destruction.
    test::MemoryDatabase db;
    TQuery q{"Data_Base"};
};

TEST_F(PayablesServerRoutines, ValuesOfTheTitleAreExact) {
    struct Case {
        const char* rotina;
        long long chave;
        const char* dia;
        double esperado;  // compared exactly: the cents' nearest double
    };
    // From 01/12/2026 to 11/03/2027 are 31 + 31 + 28 + 10 = 100 days, hence 0.01 + 29.00. For
    // title 10, 1000.05 is open on 01/12; by 15/12 the payments of 0.10 and 0.30 leave 999.65, and
    // by 31/12 the 0.20 leaves 999.45.
    const Case cases[] = {
        // 0.01 open plus 0.29 a day for 100 days: 29.01, not the 29.009999... of 0.29 * 100.
        {"VALOR_ATUALIZADO", kChaveGrande, "11/03/2027", 29.01},
        // The neighbour key of the same double keeps its own value.
        {"VALOR_ABERTO", kChaveGrande - 1, "15/12/2026", 500},
        {"VALOR_ABERTO", kChaveGrande, "15/12/2026", 0.01},
        // 1000.10 less the abatement and the payments up to the day, whatever table holds them.
        {"VALOR_ABERTO", 10, "01/12/2026", 1000.05},
        {"VALOR_ABERTO", 10, "15/12/2026", 999.65},
        {"VALOR_ABERTO", 10, "31/12/2026", 999.45},
        {"VALOR_LIQUIDADO", 10, "15/12/2026", 0.40},
    };
    for (const Case& c : cases) {
        TQuery& r = chama(c.rotina, c.chave, c.dia);
        // EXPECT_EQ on doubles allows no tolerance, so a sum carried in binary fractions that
        // drifts by the last bit fails here.
        EXPECT_EQ(r.FieldByName("V").AsFloat(), c.esperado)
            << c.rotina << " " << c.chave << " " << c.dia;
    }
}

// A stored text the column cannot hold stops the routine with the table, column and row; it is
// never a zero payment or a title without a settlement day.
TEST_F(PayablesServerRoutines, TextInANumberOrDateColumnIsAnError) {
    // The statement that spoils a stored value, the routine that then reads it, and the text its
    // error must contain.
    struct Case {
        const char* dano;
        const char* rotina;
        const char* erro;
    };
    // SQLite keeps text that does not convert even in a numeric column, which is how these values
    // get in. Payment 2 is dated 20/12, after the day asked for, and its '1,5' must still stop the
    // routine: amounts are checked even where the payment would not be counted. The messages use
    // the dotted Oracle names, not the stored ones.
    const Case cases[] = {
        {"UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 'abc' WHERE SEQUENCIAL_TITULO_PAGAR = 10",
         "VALOR_ABERTO",
         "ORA-01722: invalid number: 'abc' in ZORVA_FIN.TITULO_PAGAR.VALOR "
         "(SEQUENCIAL_TITULO_PAGAR = 10)"},
        {"UPDATE ZORVA_FIN__TITULO_PAGAR SET DATA_BAIXA = '31/12/2026' WHERE "
         "SEQUENCIAL_TITULO_PAGAR = 10",
         "VALOR_ABERTO",
         "ORA-01861: literal does not match format string: '31/12/2026' in "
         "ZORVA_FIN.TITULO_PAGAR.DATA_BAIXA (SEQUENCIAL_TITULO_PAGAR = 10)"},
        {"UPDATE ZORVA_FIN__PAGAMENTO_TITULO SET VALOR_LIQUIDO = '1,5' WHERE "
         "SEQUENCIAL_PAGAMENTO_TITULO = 2",
         "VALOR_LIQUIDADO",
         "ORA-01722: invalid number: '1,5' in ZORVA_FIN.PAGAMENTO_TITULO.VALOR_LIQUIDO "
         "(SEQUENCIAL_PAGAMENTO_TITULO = 2)"},
        {"UPDATE ZORVA_FIN__PAGAMENTO_FATURA SET DATA_PAGAMENTO = 'ontem' WHERE "
         "ID_PAGAMENTO_FATURA = 3",
         "VALOR_LIQUIDADO",
         "ORA-01861: literal does not match format string: 'ontem' in "
         "ZORVA_FIN.PAGAMENTO_FATURA.DATA_PAGAMENTO (ID_PAGAMENTO_FATURA = 3)"},
    };
    for (const Case& c : cases) {
        // The savepoint confines the damage to one case, so that each error comes from a single
        // spoilt value.
        db.run("SAVEPOINT caso;" + std::string(c.dano));
        try {
            chama(c.rotina, 10, "15/12/2026");
            ADD_FAILURE() << c.dano << ": read as " << q.FieldByName("V").AsString();
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.erro), std::string::npos) << e.Message();
        }
        // The query is closed first, so no read is pending on the rows the rollback restores.
        q.Close();
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE removes it
        // before the next case opens one of the same name.
        db.run("ROLLBACK TO caso; RELEASE caso;");
    }
}

// Results are reused while the data stays as it was: every change, a rolled-back one, another
// connection's and the server's day are seen by the next call.
TEST_F(PayablesServerRoutines, ReusedValuesFollowEveryChange) {
    // As the list reads it: over the title's row.
    auto naLista = [&](const char* rotina) {
        // Key and day are fixed in the text, so between two calls just the data can change the
        // answer, and a stale one would show.
        q.Close();
        q.SQL().SetText(std::string("SELECT ZORVA_FIN.PKG_TITULO_PAGAR.") + rotina +
                        "(T.SEQUENCIAL_TITULO_PAGAR, TO_DATE('15/12/2026', 'DD/MM/YYYY')) V FROM "
                        "ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = 10");
        q.Open();
        return q.FieldByName("V").AsFloat();
    };
    auto aberto = [&] { return naLista("VALOR_ABERTO"); };
    // 1000.10 - 0.05 - 0.10 - 0.30, the payment of 20/12 being still ahead.
    EXPECT_EQ(aberto(), 999.65);
    db.run("UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 2000.10 WHERE SEQUENCIAL_TITULO_PAGAR = 10");
    EXPECT_EQ(aberto(), 1999.65);
    db.run(
        "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
        "SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR_LIQUIDO) VALUES "
        "(4, 10, '2026-12-05 00:00:00', 1)");
    // The new payment of 1 on 05/12 lowers the open value from 1999.65 and raises the settled one
    // from 0.40 to 1.40.
    EXPECT_EQ(aberto(), 1998.65);
    EXPECT_EQ(naLista("VALOR_LIQUIDADO"), 1.40);
    // Read before and inside a transaction that is then rolled back.
    db.run("BEGIN");
    EXPECT_EQ(aberto(), 1998.65);
    db.run("UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 3000.10 WHERE SEQUENCIAL_TITULO_PAGAR = 10");
    EXPECT_EQ(aberto(), 2998.65);
    db.run("ROLLBACK");
    // The 2998.65 worked out inside the transaction must not outlive it, although no further
    // statement changed the row.
    EXPECT_EQ(aberto(), 1998.65);

    // The rate of the day, after a newer quotation.
    db.run(
        "INSERT INTO ZORVA__CONFIG_ZORVA (MOEDA_NACIONAL) VALUES (1);"
        "INSERT INTO ZORVA_FIN__COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES "
        "(2, '2026-12-01 00:00:00', 5.1)");
    // The rate in force is the latest quotation up to 15/12: 5.1 from 01/12 at first, then 5.3
    // once the one of 14/12 exists.
    const std::string taxa =
        "SELECT zv_call('ZORVA_FIN.VALOR_INDICE', 2, '2026-12-15 00:00:00') FROM "
        "ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 10";
    EXPECT_EQ(db.scalar(taxa), "5.1");
    db.run(
        "INSERT INTO ZORVA_FIN__COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES "
        "(2, '2026-12-14 00:00:00', 5.3)");
    EXPECT_EQ(db.scalar(taxa), "5.3");

    // Net value to pay on the server's day: overdue since 01/12, 0.29 a day.
    const std::string liquido = "SELECT zv_call('ZORVA_FIN.VALOR_LIQUIDO_PAGAR', " +
                                std::to_string(kChaveGrande) +
                                ") FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 10";
    setServerClock([] { return EncodeDateTime(2026, 12, 1, 10, 0, 0); });
    // On the due date itself no daily charge applies, which leaves 0.01; ten days later it is 0.01
    // + 10 * 0.29 = 2.91. No row changes between the two reads, just the server's day.
    EXPECT_EQ(db.scalar(liquido), "0.01");
    setServerClock([] { return EncodeDateTime(2026, 12, 11, 10, 0, 0); });
    EXPECT_EQ(db.scalar(liquido), "2.91");
    // The clock is set for no particular connection, so it is given back here lest later tests run
    // on the fixed day.
    setServerClock({});
}

// One connection reads and the other writes, both on the same file. The reader makes no change of
// its own between the two reads, so it has to notice the other's commit.
TEST(PayablesServerRoutinesShared, AnotherConnectionsCommitIsSeen) {
    const std::string path = test::uniqueTempPath("reuso").string() + ".db";
    sqlite3* lista = openServerConnection(path, "TESTE");
    sqlite3* outra = openServerConnection(path, "TESTE");
    auto valor = [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            lista,
            "SELECT zv_call('ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO', SEQUENCIAL_TITULO_PAGAR, "
            "'2026-12-15 00:00:00') FROM ZORVA_FIN__TITULO_PAGAR",
            -1, &s, nullptr);
        // -1 matches no expected value, so a statement that fails to prepare or yields no row
        // shows up as a mismatch.
        double v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : -1;
        // Finalizing ends the read; a statement left open could hold a lock that the other
        // connection's update needs.
        sqlite3_finalize(s);
        return v;
    };
    // ASSERT needs a function returning void, and a failure leaves this lambda, not the test.
    auto run = [](sqlite3* db, const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    };
    // Both connections were open before the tables existed, so outra also has to pick up the
    // schema that lista creates.
    loadSchema(lista);
    run(lista,
        "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, "
        "ABATIMENTO) VALUES "
        "(10, '10', 100, 0)");
    EXPECT_EQ(valor(), 100);
    run(outra, "UPDATE ZORVA_FIN__TITULO_PAGAR SET VALOR = 70 WHERE SEQUENCIAL_TITULO_PAGAR = 10");
    EXPECT_EQ(valor(), 70);
    // Both connections are closed before the file is removed, since an open file cannot be deleted
    // on every platform.
    closeServerConnection(outra);
    closeServerConnection(lista);
    std::filesystem::remove(path);
}

TEST_F(PayablesServerRoutines, IndexRateIsReadAsANumberOnly) {
    // On 05/12 the quotation of 01/12 applies. On 15/12 the latest is the unreadable 'x' of 10/12,
    // and the routine must stop there and not fall back to the older rate.
    db.run(
        "INSERT INTO ZORVA__CONFIG_ZORVA (MOEDA_NACIONAL) VALUES (1);"
        "INSERT INTO ZORVA_FIN__COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES "
        "(2, '2026-12-01 00:00:00', '5.123456'), (2, '2026-12-10 00:00:00', 'x');");
    auto taxa = [&](const char* dia) {
        q.Close();
        q.SQL().SetText(
            "SELECT ZORVA_FIN.VALOR_INDICE(2, TO_DATE(:DIA, 'DD/MM/YYYY')) V FROM DUAL");
        q.ParamByName("DIA").SetAsString(dia);
        q.Open();
        return q.FieldByName("V").AsFloat();
    };
    // Six decimals come back unchanged: a rate is not rounded to cents as an amount would be.
    EXPECT_EQ(taxa("05/12/2026"), 5.123456);
    try {
        taxa("15/12/2026");
        ADD_FAILURE() << "a rate of 'x' read as " << q.FieldByName("V").AsString();
    } catch (const EDatabaseError& e) {
        // A quotation is identified by index and date together, so the message gives both to lead
        // to the row.
        EXPECT_NE(e.Message().find("ORA-01722: invalid number: 'x' in ZORVA_FIN.COTACAO_INDICE."
                                   "VALOR (CODIGO_INDICE = 2, DATA = 2026-12-10 00:00:00)"),
                  std::string::npos)
            << e.Message();
    }
}

}  // namespace
}  // namespace zv
