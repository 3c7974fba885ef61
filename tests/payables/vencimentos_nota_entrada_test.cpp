// The due dates of a purchase invoice: invoice 7001 with 1005 linked through its due dates and
// 1001 pointing to it directly; an unknown origin code shows no word.

#include "payables/vencimentos_nota_entrada.h"

#include <gtest/gtest.h>

#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

TEST(VencimentosNotaEntrada, ListsDirectAndLinkedTitlesOnceInIssueOrder) {
    test::PayablesDatabase db{true};
    // 1001 points to the invoice directly; 1005 also points to it but is linked, so it is listed
    // from the due dates alone; 1002 is linked only.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 7001, ORIGEM = 'X' "
        "WHERE SEQUENCIAL_TITULO_PAGAR = 1001;"
        "INSERT INTO ZORVA_MAT__VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, "
        "SEQUENCIAL_TITULO_PAGAR) VALUES (7001, 1002);");
    HeadlessScreen screen;
    TF_Titulo_Pagar_Vencimentos_Notas_Entrada janela;
    janela.pb_Sequencial_Nota_Entrada = 7001;
    std::string linhas;
    screen.Do("list", [&](TCustomForm&) {
        TQuery& q = *janela.Q_VencimentosNotaEntrada;
        for (q.First(); !q.Eof(); q.Next())
            linhas += q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString() + "|" +
                      q.FieldByName("ORIGEM").AsString() + "|" +
                      q.FieldByName("NUMERO_TITULO").AsString() + "|" +
                      q.FieldByName("VALOR").DisplayText() + "|" +
                      q.FieldByName("VALOR_ABERTO").DisplayText() + ";";
    });
    screen.CloseWindow();
    janela.ShowModal();
    // Issued 10/11 (1002), 01/12 (1001), 03/12 (1005); none has been paid.
    EXPECT_EQ(linhas,
              "1002|Outras Despesas|1002|800,00|800,00;1001||1001|1.500,00|1.500,00;"
              "1005|Notas de Entradas|1005|300,00|300,00;");
}

}  // namespace
}  // namespace zv
