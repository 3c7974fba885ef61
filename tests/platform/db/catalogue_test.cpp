/*
 * Checks the ALL_TAB_COLUMNS view that the test database offers in the manner of Oracle's
 * dictionary. A small schema is created in MemoryDatabase and read back through TQuery, first as a
 * full listing, then as counts by a bound column name.
 */
#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

// The dictionary's column view over the schema's own tables, unqualified ones being the user's.
TEST(AllTabColumns, ListsEveryColumnOfEveryTableByOwner) {
    // The text before the double underscore becomes the owner, so ZORVA_FIN__V_X is listed as V_X
    // of ZORVA_FIN. WORK_X has none and belongs to TESTE, and its lower-case column is listed in
    // capitals.
    test::MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__TITULO_PAGAR_MODALIDADE (SEQUENCIAL_TITULO_PAGAR NUMBER(9) NOT"
        " NULL, VALOR_PAGAMENTO NUMBER(15,2), NOSSO_NUMERO VARCHAR2(20));"
        "CREATE TABLE WORK_X (documento VARCHAR2(10));"
        "CREATE VIEW ZORVA_FIN__V_X AS SELECT NOSSO_NUMERO FROM "
        "ZORVA_FIN__TITULO_PAGAR_MODALIDADE;");
    TQuery q;
    q.SQL().Add(
        "SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, NULLABLE, COLUMN_ID FROM ALL_TAB_COLUMNS"
        " WHERE TABLE_NAME IN ('TITULO_PAGAR_MODALIDADE', 'WORK_X', 'V_X')"
        " ORDER BY TABLE_NAME, COLUMN_ID");
    q.Open();
    std::string rows;
    for (; !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i)
            rows += q.Fields(i).AsString() + (i < 5 ? "|" : ";");
    }
    EXPECT_EQ(rows,
              "ZORVA_FIN|TITULO_PAGAR_MODALIDADE|SEQUENCIAL_TITULO_PAGAR|NUMBER|N|1;"
              "ZORVA_FIN|TITULO_PAGAR_MODALIDADE|VALOR_PAGAMENTO|NUMBER|Y|2;"
              "ZORVA_FIN|TITULO_PAGAR_MODALIDADE|NOSSO_NUMERO|VARCHAR2|Y|3;"
              "ZORVA_FIN|V_X|NOSSO_NUMERO|VARCHAR2|Y|1;"
              "TESTE|WORK_X|DOCUMENTO|VARCHAR2|Y|1;");

    // An alias of its own, and a bound name compared as typed.
    TQuery c;
    c.SQL().Add(
        "SELECT COUNT(*) FROM ALL_TAB_COLUMNS C WHERE C.OWNER = 'ZORVA_FIN' AND C.COLUMN_NAME = "
        ":N");
    // The column counts twice, once in the table and once in the view. The last name contains
    // quotes but stays a plain value, so it matches nothing.
    for (const auto& [nome, n] : {std::pair<std::string, int>{"NOSSO_NUMERO", 2},
                                  {"nosso_numero", 0},
                                  {"NOSSO_NUMERO' OR 'A'='A", 0}}) {
        c.Close();
        c.ParamByName("N").SetAsString(nome);
        c.Open();
        EXPECT_EQ(c.Fields(0).AsInteger(), n) << nome;
    }
}

}  // namespace
}  // namespace zv
