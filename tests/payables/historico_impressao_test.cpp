// The payment-history print of title 1003 (settled by 600,00 and 400,00, one reversed payment of
// 250,00 that cancels out) as real PDF pages: the text pdftotext reads back is compared with the
// lines the layout prints, written by hand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "payables/titulo_pagar_historico_impressao.h"
#include "tests/payables/satelites_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::detalhe;
using test::noDetalhe;

// Makes the PDF text comparable whatever the column spacing: runs of spaces and form feeds become
// one space, and blank lines disappear. "\fValor:   10 " comes out as "Valor: 10".
std::vector<std::string> linhas(const std::string& texto) {
    std::vector<std::string> out;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        std::string limpa;
        bool branco = false;
        for (char c : l) {
            if (c == ' ' || c == '\f') {
                // A blank is only remembered, and only once the line has text, so leading blanks
                // leave nothing behind.
                branco = !limpa.empty();
                continue;
            }
            // The remembered blank is written just before the next character; trailing blanks
            // therefore never reach the result.
            if (branco) limpa += ' ';
            branco = false;
            limpa += c;
        }
        if (!limpa.empty()) out.push_back(limpa);
    }
    return out;
}

class HistoricoImpressao : public ::testing::Test {
  protected:
    test::SatelitesDatabase db;
    HeadlessScreen screen;
    fs::path pasta;
    void SetUp() override {
        // Test name and process id keep runs side by side out of each other's folder.
        pasta = fs::path(::testing::TempDir()) /
                ("zv_historico_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same name and id may have left.
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }
    // The lines of the PDF of 1003's history with `resumo`'s settled lines.
    std::vector<std::string> imprime(const LinhasLiquidado& resumo) {
        std::vector<std::string> out;
        // The print happens inside a queued step because the layout is built from detalhe(), the
        // window open at that moment. The lines come back through the captured variable, which
        // stays empty if the step never runs.
        noDetalhe(screen, 1003, [&](HeadlessScreen& s) {
            s.Do("print", [&](TCustomForm&) {
                const std::string pdf = (pasta / "historico.pdf").string();
                fs::remove(pdf);  // an export never replaces a file
                MontaHistoricoPagamento(detalhe(), resumo)->ExportToPDF(pdf);
                out = linhas(test::pdfText(pdf));
            });
            s.CloseWindow();
        });
        return out;
    }
};

// The lines from the one beginning with `inicio` on, up to the footer.
std::vector<std::string> desde(const std::vector<std::string>& l, const std::string& inicio) {
    std::vector<std::string> out;
    bool dentro = false;
    for (const std::string& x : l) {
        // The order of these three tests matters: the starting line is included and the footer is
        // not. A later line with the same beginning opens the range again, so text after a page's
        // footer can still be picked up.
        if (x.rfind(inicio, 0) == 0) dentro = true;
        if (x.rfind("ZORVA - Sistema de Gestão", 0) == 0) dentro = false;
        if (dentro) out.push_back(x);
    }
    return out;
}

TEST_F(HistoricoImpressao, HeaderAndOneLinePerSettlement) {
    std::vector<std::string> l = imprime({true, false, "Liquidado", "Liquidado"});
    const std::vector<std::string> cabecalho = {
        "Histórico Pagamento",
        "Empresa: Zorva Demonstração Ltda",
        "Fornecedor: Maria das Graças Souza",
        "Vencimento: 05/12/2026 N° Título: 1003 Valor: 1.000,00",
        "Conc. Data Tipo Moeda Bruto Acréscimos Descontos Líquido Banco Agência Conta Documento "
        "Usuário",
    };
    // Stops here on a short print, since the loop below indexes the lines and l.back() needs at
    // least one.
    ASSERT_GE(l.size(), cabecalho.size());
    for (std::size_t i = 0; i < cabecalho.size(); ++i) EXPECT_EQ(l[i], cabecalho[i]) << i;
    // Settlements by date; the reversed payment and its reversal print as two lines of 250,00.
    std::string corpo;
    // The header's due date does not start its line, so the range begins at the first settlement.
    // Joining the lines lets each one be searched for without fixing its place.
    for (const std::string& x : desde(l, "05/12/2026")) corpo += x + "\n";
    EXPECT_NE(corpo.find("05/12/2026 1 R$ 600,00 0,00 0,00 600,00 341 1234 56789 (TED) 5501"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("10/12/2026 1 R$ 400,00 0,00 0,00 400,00 341 1234 56789 (TED) 5502"),
              std::string::npos)
        << corpo;
    // Only the beginning is compared, so whatever follows the page number is left open.
    EXPECT_EQ(l.back().rfind("ZORVA - Sistema de Gestão Emissão : 15/12/2026 10:00:00 Página 1", 0),
              0u)
        << l.back();
}

TEST_F(HistoricoImpressao, SummaryFollowsTheSettledLinesOnScreen) {
    struct Caso {
        LinhasLiquidado linhas;
        std::vector<std::string> resumo;
    };
    // With one settled line on screen the print uses that line's own caption; with both, each is
    // printed as plain "Liquidado". The national 1.000,00 is 600,00 + 400,00, as the reversed
    // 250,00 cancels out.
    const Caso casos[] = {
        {{true, false, "Liquidado R$", "Liquidado US$"},
         {"Original 1.000,00", "Atualizado 0,00", "Liquidado R$ 1.000,00", "Em Aberto 0,00"}},
        {{false, true, "Liquidado R$", "Liquidado US$"},
         {"Original 1.000,00", "Atualizado 0,00", "Liquidado US$ 0,00", "Em Aberto 0,00"}},
        {{true, true, "Liquidado R$", "Liquidado US$"},
         {"Original 1.000,00", "Atualizado 0,00", "Liquidado 1.000,00", "Liquidado 0,00",
          "Em Aberto 0,00"}},
    };
    for (const Caso& c : casos) {
        // The summary is the last thing before the footer, so the comparison is of the whole list:
        // an extra or missing line fails.
        std::vector<std::string> l = desde(imprime(c.linhas), "Original");
        EXPECT_EQ(l, c.resumo) << c.linhas.nacional << c.linhas.estrangeira;
    }
}

TEST_F(HistoricoImpressao, ATitleWithoutSettlementsPrintsNothing) {
    noDetalhe(screen, 1001, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Histórico Pagamento");
        // The button is enabled by hand so that the click reaches its handler; what is tested is
        // the handler's own refusal of an empty history.
        s.Do("print", [&](TCustomForm&) { detalhe().b_imprimir->Enabled = true; });
        s.Click("b_imprimir").Answer(mrOk, "Não há Dados para Imprimir! ");
        s.CloseWindow();
    });
}

}  // namespace
}  // namespace zv
