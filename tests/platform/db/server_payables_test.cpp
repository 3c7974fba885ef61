#include "platform/db/server_payables.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

// A key a double cannot hold: 2^53 + 1 reads as 2^53 through one.
constexpr long long kChaveGrande = 9007199254740993LL;

class PayablesServerRoutines : public ::testing::Test {
  protected:
    PayablesServerRoutines() {
        loadSchema(db.handle);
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
        q.Close();
        q.SQL().SetText("SELECT ZORVA_FIN.PKG_TITULO_PAGAR." + rotina +
                        "(:CHAVE, TO_DATE(:DIA, 'DD/MM/YYYY')) V FROM DUAL");
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.ParamByName("DIA").SetAsString(dia);
        q.Open();
        return q;
    }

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
        EXPECT_EQ(r.FieldByName("V").AsFloat(), c.esperado)
            << c.rotina << " " << c.chave << " " << c.dia;
    }
}

// A stored text the column cannot hold stops the routine with the table, column and row; it is
// never a zero payment or a title without a settlement day.
TEST_F(PayablesServerRoutines, TextInANumberOrDateColumnIsAnError) {
    struct Case {
        const char* dano;
        const char* rotina;
        const char* erro;
    };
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
        db.run("SAVEPOINT caso;" + std::string(c.dano));
        try {
            chama(c.rotina, 10, "15/12/2026");
            ADD_FAILURE() << c.dano << ": read as " << q.FieldByName("V").AsString();
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.erro), std::string::npos) << e.Message();
        }
        q.Close();
        db.run("ROLLBACK TO caso; RELEASE caso;");
    }
}

TEST_F(PayablesServerRoutines, IndexRateIsReadAsANumberOnly) {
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
    EXPECT_EQ(taxa("05/12/2026"), 5.123456);
    try {
        taxa("15/12/2026");
        ADD_FAILURE() << "a rate of 'x' read as " << q.FieldByName("V").AsString();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("ORA-01722: invalid number: 'x' in ZORVA_FIN.COTACAO_INDICE."
                                   "VALOR (CODIGO_INDICE = 2, DATA = 2026-12-10 00:00:00)"),
                  std::string::npos)
            << e.Message();
    }
}

}  // namespace
}  // namespace zv
