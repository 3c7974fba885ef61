// The sales-order columns of the payable-title list: reached through a title's incoming invoice,
// linked directly or through the invoice's due dates; a title without an invoice has none.

#include <gtest/gtest.h>

#include "payables/titulo_pagar.h"
#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

TEST(TituloPagarListOrdens, SalesOrdersComeThroughEitherInvoiceLink) {
    test::PayablesDatabase db;
    // The three titles reach invoice 7001 in different ways: 1001 holds it in its own column, 1004
    // has that column empty and is reached only through its due-date row, and 1005 has neither
    // link. The due dates are emptied before the insert, so no row of the base data can lead 1004
    // or 1005 to another invoice.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 7001 "
        " WHERE SEQUENCIAL_TITULO_PAGAR = 1001;"
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL "
        " WHERE SEQUENCIAL_TITULO_PAGAR IN (1004, 1005);"
        "DELETE FROM ZORVA_MAT__VENCIMENTOS_NOTA;"
        "INSERT INTO ZORVA_MAT__VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR)"
        " VALUES (7001, 1004)");
    HeadlessScreen screen;
    test::showList(screen, [&](HeadlessScreen& s) {
        s.Do("first search", [&](TCustomForm&) {
            TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
            struct Case {
                int chave;
                const char* ordem;
                const char* frigorifico;
                const char* cliente;
            } cases[] = {{1001, "880", "FRG-22", "CLI-9"},
                         {1004, "880", "FRG-22", "CLI-9"},
                         {1005, "", "", ""}};
            for (const Case& c : cases) {
                // Locate makes the title current, and the field reads below take the current row.
                // When it fails, the assertion leaves this step at once, so the columns of some
                // other title are not compared.
                ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", Variant(c.chave))) << c.chave;
                EXPECT_EQ(q.FieldByName("NUMERO_ORDEM_VENDA").AsString(), c.ordem) << c.chave;
                EXPECT_EQ(q.FieldByName("NUMERO_REFERENCIA_FRIGORIFICO").AsString(), c.frigorifico)
                    << c.chave;
                EXPECT_EQ(q.FieldByName("NUMERO_REFERENCIA_CLIENTE").AsString(), c.cliente)
                    << c.chave;
            }
        });
    });
}

}  // namespace
}  // namespace zv
