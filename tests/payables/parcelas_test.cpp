// The installment run: the numbering, value and apportionment rules as case tables, and the
// run itself over the demo titles (1001: 1,500.00 apportioned to one row; 1005: from invoice
// 7001, apportioned 200.00 and 100.00).

#include "payables/parcelas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/format.h"
#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

// The expected column pins how the next numbers are formed: the part after the separator goes up
// by one, a trailing "/3" is kept, and a lone slash comes back as a dash, so "1234/1" leads to
// "1234-2". A part made of letters starts at 1, an empty one at 2.
TEST(NumeroParcela, FollowsTheTitleNumber) {
    struct Caso {
        const char* numero;
        const char* primeira;
        const char* segunda;
    } casos[] = {
        {"1234-1", "1234-2", "1234-3"},
        {"1234-1/3", "1234-2/3", "1234-3/3"},
        {"1234/1", "1234-2", "1234-3"},
        {"NF10-A", "NF10-1", "NF10-2"},
        {"NF10-", "NF10-2", "NF10-3"},
        // No separator: the whole number is the installment part (kept as it always was).
        {"1234", "-1235", "-1236"},
        {"ABC", "-1", "-2"},
    };
    for (const Caso& c : casos) {
        // The counter that comes out of the cut is already the first new installment's number, so
        // it is passed unchanged for the first and plus one for the second. Adding one more at the
        // start would skip a number.
        NumeroTituloCortado corte = CortaNumeroTitulo(c.numero);
        EXPECT_EQ(NumeroParcela(corte, corte.contador), c.primeira) << c.numero;
        EXPECT_EQ(NumeroParcela(corte, corte.contador + 1), c.segunda) << c.numero;
    }
}

// Compares money as two-decimal text with the decimal comma, which keeps the expected tables
// readable. Currency holds four decimals, so a difference below the cent does not show here.
std::vector<std::string> textos(const std::vector<Currency>& v) {
    std::vector<std::string> out;
    for (Currency c : v) out.push_back(FormatFloat("0.00", c.toDouble()));
    return out;
}

// Each row is its source value times the installment over the sum of the source rows, cut to the
// cent, and the last row takes the rest. For 800 out of 1,000, 600 becomes 480. In the tiny case
// 999.99 * 0.03 / 1000 is 0.0299997, cut to 0.02, which leaves 0.01; rounding it up to 0.03 would
// leave the last row zero. No source rows give no rows.
TEST(RateioParcela, ScalesToTheInstallmentAndAddsUpToTheCent) {
    using V = std::vector<std::string>;
    struct Caso {
        std::vector<Currency> origem;
        Currency parcela;
        V esperado;
    } casos[] = {
        {{600, 400}, 1000, {"600,00", "400,00"}},
        {{600, 400}, 800, {"480,00", "320,00"}},
        {{600, 400}, 300, {"180,00", "120,00"}},
        // Thirds: the cents cut from the first rows go to the last one.
        {{100, 100, 100}, 100, {"33,33", "33,33", "33,34"}},
        // A tiny last row stays positive instead of absorbing the others' rounding.
        {{Currency::parse("999.99"), Currency::parse("0.01")},
         Currency::parse("0.03"),
         {"0,02", "0,01"}},
        {{}, 500, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textos(RateioParcela(c.origem, c.parcela)), c.esperado)
            << FormatFloat("0.00", c.parcela.toDouble());
}

// For a title from an invoice the last value is the invoice total less the existing titles less
// the installments before it: 1000 - 300 - 2 * 300 = 100, or 1000 - 300 = 700 when there is just
// one. A remainder of zero refuses the run. Without an invoice the totals play no part, so 0 and 0
// are accepted.
TEST(ValoresParcelas, LastInvoiceInstallmentTakesTheRemainderOrTheRunIsRefused) {
    struct Caso {
        int n;
        bool daNota;
        // The invoice's total and the sum of the titles it already has, before the run.
        double total, titulos;
        bool aceita;
        std::vector<std::string> valores;
    } casos[] = {
        {3, false, 0, 0, true, {"300,00", "300,00", "300,00"}},
        {3, true, 1000, 300, true, {"300,00", "300,00", "100,00"}},
        {1, true, 1000, 300, true, {"700,00"}},
        // 300 + 300 + 300 already fill the invoice: nothing is left for the last one.
        {3, true, 900, 300, false, {}},
        {1, true, 300, 300, false, {}},
    };
    for (const Caso& c : casos) {
        std::vector<Currency> valores;
        Currency resto;
        // The raw form of Currency counts ten-thousandths, so 1000.00 goes in as 10,000,000.
        // Rounding keeps a double product that falls just under the whole number from losing a
        // unit.
        bool ok =
            ValoresParcelas(300, c.n, c.daNota, Currency::fromRaw(std::llround(c.total * 10000)),
                            Currency::fromRaw(std::llround(c.titulos * 10000)), valores, resto);
        EXPECT_EQ(ok, c.aceita) << c.n << "/" << c.total;
        // After a refusal the contents of the list are not part of what is checked; only the
        // returned flag counts.
        if (ok) {
            EXPECT_EQ(textos(valores), c.valores) << c.n << "/" << c.total;
        }
    }
}

class GeracaoParcelas : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so each one starts from freshly loaded
    // seeds. The detail seed is needed for the apportionment rows that the run copies.
    test::PayablesDatabase db{true};
    // Flattens a result into one string, fields split by "|" and rows by ";", so that a single
    // literal checks values, row count and order. An empty result gives an empty string. A query
    // that can return several rows needs its own ORDER BY.
    std::string linhas(const std::string& sql) {
        TQuery q("Data_Base");
        q.SQL().SetText(sql);
        q.Open();
        std::string out;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string l;
            for (int i = 0; i < q.FieldCount(); ++i) l += (i ? "|" : "") + q.Fields(i).AsString();
            out += (out.empty() ? "" : ";") + l;
        }
        return out;
    }
    // The rows come back in key order, not in the order of the list received, so the expected
    // texts rely on keys that grow with the installments.
    std::string parcelas(const std::vector<std::int64_t>& chaves) {
        std::string lista;
        for (auto c : chaves) lista += (lista.empty() ? "" : ",") + std::to_string(c);
        return linhas(
            "SELECT NUMERO_TITULO, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), "
            "TO_CHAR(DATA_VENCIMENTO_ORIGINAL, 'DD/MM/YYYY'), VALOR, ORIGEM "
            "FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (" +
            lista + ") ORDER BY SEQUENCIAL_TITULO_PAGAR");
    }
    int titulos() { return std::stoi(db.value("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR")); }
    int custos() {
        return std::stoi(db.value("SELECT COUNT(*) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR"));
    }
};

// With projected days, installment k falls k times the interval after the start: 28/12/2026 plus
// 30 days is 27/01/2027, plus 60 is 26/02/2027. The fixed-day mode moves by months and the
// fixed-date mode repeats the start, both leaving the 30 days unused.
TEST_F(GeracaoParcelas, DueDatesFollowEachMode) {
    struct Caso {
        ModoVencimento modo;
        TDateTime inicio;
        int dias;
        const char* esperado;
    } casos[] = {
        {ModoVencimento::ProjecaoDias, EncodeDate(2026, 12, 28), 30,
         "-1002|27/01/2027|27/01/2027|1500|D;-1003|26/02/2027|26/02/2027|1500|D;"
         "-1004|28/03/2027|28/03/2027|1500|D"},
        // The database's month arithmetic: the last day of a month leads to the last day.
        {ModoVencimento::DiaFixo, EncodeDate(2027, 1, 31), 30,
         "-1002|28/02/2027|28/02/2027|1500|D;-1003|31/03/2027|31/03/2027|1500|D;"
         "-1004|30/04/2027|30/04/2027|1500|D"},
        {ModoVencimento::DataFixa, EncodeDate(2026, 12, 28), 30,
         "-1002|28/12/2026|28/12/2026|1500|D;-1003|28/12/2026|28/12/2026|1500|D;"
         "-1004|28/12/2026|28/12/2026|1500|D"},
    };
    for (const Caso& c : casos) {
        PedidoParcelas p;
        p.titulo = 1001;
        p.quantidade = 3;
        p.modo = c.modo;
        p.inicio = c.inicio;
        p.dias = c.dias;
        auto chaves = GeraParcelas(p);
        EXPECT_EQ(parcelas(chaves), c.esperado) << static_cast<int>(c.modo);
        // The next mode creates -1002 to -1004 again for the same supplier, species and company,
        // which would be refused as duplicates if these stayed. The seeds' keys lie below 2000.
        // The text goes straight to SQLite, hence the double underscore in the table names where
        // TQuery text has a dot.
        db.run(
            "DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR > 2000;"
            "DELETE FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR > 2000;");
    }
}

TEST_F(GeracaoParcelas, CopiesTheTitleAndItsApportionmentForEachInstallment) {
    PedidoParcelas p;
    p.titulo = 1001;
    p.quantidade = 2;
    p.inicio = EncodeDate(2026, 12, 28);
    auto chaves = GeraParcelas(p);
    ASSERT_EQ(chaves.size(), 2u);
    EXPECT_EQ(linhas("SELECT A.CODIGO_FORNECEDOR, A.CODIGO_EMPRESA, A.SEQUENCIAL_ESPECIE_TITULO, "
                     "A.OBSERVACAO, A.USUARIO_CRIACAO, A.CODIGO_EMPRESA_LOCAL, "
                     "TO_CHAR(A.DATA_EMISSAO, 'DD/MM/YYYY') FROM ZORVA_FIN.TITULO_PAGAR A "
                     "WHERE A.SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(chaves[1])),
              "801|1|1|Material de escritório|ZORVA|1|01/12/2026");
    // Subtracting the first key makes the check independent of the actual numbers: 0 and 1 show
    // consecutive keys with one apportionment row each.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_TITULO_PAGAR - " + std::to_string(chaves[0]) +
                     ", CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR FROM "
                     "ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR > 2000 "
                     "ORDER BY ID_CUSTO_TITULO_PAGAR"),
              "0|10|3101|1500;1|10|3101|1500");
    // The source title is untouched.
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = 1001"),
              "1001|1500");
}

// Title 1001 itself has company 1 and issue date 01/12/2026, so the 2 and 10/12/2026 read back can
// only come from the request.
TEST_F(GeracaoParcelas, ForecastTakesTheWindowsCompanyAndIssueDate) {
    PedidoParcelas p;
    p.titulo = 1001;
    p.inicio = EncodeDate(2026, 12, 28);
    p.previsao = true;
    p.empresaLocal = 2;
    p.emissao = EncodeDate(2026, 12, 10);
    auto chaves = GeraParcelas(p);
    EXPECT_EQ(linhas("SELECT ORIGEM, CODIGO_EMPRESA_LOCAL, TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') "
                     "FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(chaves.at(0))),
              "P|2|10/12/2026");
    // A forecast without a company is refused.
    p.empresaLocal = 0;
    EXPECT_THROW(GeraParcelas(p), EParcelaRecusada);
}

TEST_F(GeracaoParcelas, RefusalsLeaveNothingWritten) {
    // -1003 exists for the same supplier, species and company: the second installment collides.
    db.run(
        "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
        "CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, VALOR) "
        "VALUES (1900, '-1003', 801, 1, 1, 10)");
    // Counted after the colliding title was inserted, so that row is part of the baseline. The
    // first installment, -1002, is free, so these counts would reveal it if it outlived the
    // collision of the second.
    const int antesT = titulos(), antesC = custos();
    PedidoParcelas p;
    p.titulo = 1001;
    p.quantidade = 3;
    p.inicio = EncodeDate(2026, 12, 28);
    // A try block instead of EXPECT_THROW, because the message shown to the user is checked too;
    // reaching ADD_FAILURE means that nothing was thrown.
    try {
        GeraParcelas(p);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EParcelaRecusada& e) {
        EXPECT_EQ(e.Message(),
                  "Operação não permitida! Já existe um título a pagar com este mesmo número, "
                  "fornecedor, espécie e empresa!");
    }
    p.quantidade = 0;
    try {
        GeraParcelas(p);
        ADD_FAILURE() << "count 0 accepted";
    } catch (const EParcelaRecusada& e) {
        EXPECT_EQ(e.Message(), "Digite a quantidade de parcelas !");
    }
    EXPECT_EQ(titulos(), antesT);
    EXPECT_EQ(custos(), antesC);
}

// Title 1005 already uses 300.00 of the 1,000.00. The first installment repeats that value and the
// last gets 1000 - 300 - 300 = 400.
TEST_F(GeracaoParcelas, InvoiceTitleLastInstallmentTakesTheInvoiceRemainder) {
    db.run(
        "UPDATE ZORVA_MAT__NOTA_ENTRADA SET VALOR_TOTAL = 1000 "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = 7001");
    PedidoParcelas p;
    p.titulo = 1005;
    p.quantidade = 2;
    p.modo = ModoVencimento::DataFixa;
    p.inicio = EncodeDate(2026, 12, 20);
    auto chaves = GeraParcelas(p);
    EXPECT_EQ(parcelas(chaves),
              "-1006|20/12/2026|20/12/2026|300|M;-1007|20/12/2026|20/12/2026|400|M");
    // 200/100 scaled to each installment.
    EXPECT_EQ(linhas("SELECT CODIGO_EMPENHO, VALOR FROM ZORVA_FIN.CUSTO_TITULO_PAGAR "
                     "WHERE SEQUENCIAL_TITULO_PAGAR = " +
                     std::to_string(chaves[1]) + " ORDER BY ID_CUSTO_TITULO_PAGAR"),
              "3102|266,66;3101|133,34");
    // Now 1,000.00 of titles: one more installment has nothing left.
    const int antes = titulos();
    p.quantidade = 1;
    EXPECT_THROW(GeraParcelas(p), EParcelaRecusada);
    EXPECT_EQ(titulos(), antes);
}

}  // namespace
}  // namespace zv
