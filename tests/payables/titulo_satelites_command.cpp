// zorvafin-host titulo end to end for the title's satellites, through the built library and the
// demo database (server clock 15/12/2026 10:00): installments of 1001 in each date mode and a run
// refused by a duplicate number, occurrences of 1005 added and deleted last-in first-out, an
// attachment added, opened and deleted, 1003's history to PDF.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/demo_scene.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"

namespace {

namespace fs = std::filesystem;
using zv::test::run;

class TituloSatelites : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("zv_satelites_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "tmp");
        ASSERT_NE(run("cd '" + dir.string() + "' && '" + ZV_HOST_PATH + "' init 2>&1")
                      .find("banco de dados criado"),
                  std::string::npos);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A demo scene as its first line runs it; it must end with exit status 0. Attachments are
    // copied under the test's own temporary folder.
    std::string cena(const std::string& name) {
        std::string out = zv::test::runDemoScene(dir, name, ZV_HOST_PATH,
                                                 "TMPDIR='" + (dir / "tmp").string() + "' ");
        EXPECT_TRUE(out.ends_with("status=0\n")) << name << "\n" << out;
        return out;
    }
    std::string vencimento1005() {
        return sql(
            "SELECT DATA_VENCIMENTO FROM ZORVA_FIN__TITULO_PAGAR WHERE "
            "SEQUENCIAL_TITULO_PAGAR = 1005");
    }
    std::string sql(const std::string& q) {
        return run("sqlite3 '" + (dir / "zorvafin.db").string() + "' \"" + q + "\"");
    }
    // Key, number, due date, value and apportioned total of the installments left.
    std::string parcelas() {
        return sql(
            "SELECT T.SEQUENCIAL_TITULO_PAGAR || '|' || T.NUMERO_TITULO || '|' || "
            "SUBSTR(T.DATA_VENCIMENTO, 1, 10) || '|' || T.VALOR || '|' || (SELECT SUM(C.VALOR) "
            "FROM ZORVA_FIN__CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = "
            "T.SEQUENCIAL_TITULO_PAGAR) FROM ZORVA_FIN__TITULO_PAGAR T WHERE "
            "T.NUMERO_TITULO LIKE '-1%' ORDER BY 1");
    }
    fs::path dir;
};

void expectAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& p : parts)
        EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
}

// The list row of an installment as the scene shows it before deleting it: key, species, number,
// supplier, due date, currency and value.
std::string linhaParcela(int chave, const std::string& numero, const std::string& vencimento) {
    return "> 1: 1 | " + std::to_string(chave) + " | DUP | " + numero +
           " | 801 | Papelaria Central Ltda | " + vencimento + " | R$ | 1.500,00 |";
}

TEST_F(TituloSatelites, InstallmentsOf1001InEachDateMode) {
    struct Caso {
        const char* answers;
        std::vector<std::string> linhas;
    };
    const Caso casos[] = {
        {"demo_payables_parcelas_dias.answers",
         {linhaParcela(2001, "-1002", "27/01/2027"), linhaParcela(2002, "-1003", "26/02/2027")}},
        {"demo_payables_parcelas_dia_fixo.answers",
         {linhaParcela(2001, "-1002", "28/01/2027"), linhaParcela(2002, "-1003", "28/02/2027"),
          linhaParcela(2003, "-1004", "28/03/2027")}},
        {"demo_payables_parcelas_data_fixa.answers",
         {linhaParcela(2001, "-1002", "28/12/2026"), linhaParcela(2002, "-1003", "28/12/2026")}},
    };
    for (const Caso& c : casos) {
        SetUp();
        std::string out = cena(c.answers);
        expectAll(out, {"mensagem (informação): Confirma a criação das parcelas?",
                        "Parcelas geradas com sucesso !"});
        expectAll(out, c.linhas);
        // Each installment is deleted again from the list, so that the scene can run once more.
        EXPECT_EQ(parcelas(), "") << c.answers << "\n" << out;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE "
                      "SEQUENCIAL_TITULO_PAGAR > 2000"),
                  "0\n");
        // 1001 itself is unchanged.
        EXPECT_EQ(sql("SELECT NUMERO_TITULO || '|' || VALOR FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                      "SEQUENCIAL_TITULO_PAGAR = 1001"),
                  "1001|1500\n");
    }
}

TEST_F(TituloSatelites, ARunWithADuplicateNumberWritesNoneOfItsInstallments) {
    std::string out = cena("demo_payables_parcelas_duplicada.answers");
    expectAll(out, {"Parcelas geradas com sucesso !",
                    "mensagem (aviso): Operação não permitida! Já existe um título a pagar com "
                    "este mesmo número, fornecedor, espécie e empresa!"});
    EXPECT_EQ(out.find("Parcelas geradas com sucesso !"),
              out.rfind("Parcelas geradas com sucesso !"))
        << out;
    // Only the first run's two are listed (and deleted): the refused one wrote none.
    expectAll(out, {linhaParcela(2001, "-1002", "27/01/2027"),
                    linhaParcela(2002, "-1003", "26/02/2027")});
    EXPECT_EQ(out.find("| 2003 |"), std::string::npos) << out;
    EXPECT_EQ(parcelas(), "") << out;
}

TEST_F(TituloSatelites, AnOccurrenceMovesTheDueDateAndItsDeleteMovesItBack) {
    std::string out = cena("demo_payables_ocorrencias.answers");
    expectAll(out, {"janela: Detalhes Ocorrências (F_Titulo_Pagar_Detalhe_Ocorrencia)",
                    "PRORROGACAO DE VENCIMENTO", "grade DBGrid4: 1 linha",
                    "mensagem (confirmação): Deseja excluir registro?"});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ZORVA_FIN__HISTORICO_OCORRENCIA"), "0\n");
    EXPECT_EQ(vencimento1005(), "2026-12-20 00:00:00\n");
}

TEST_F(TituloSatelites, ExtensionsAreDeletedLastInFirstOut) {
    // The kept extension is made on 1004, a title of its own: 1005 is left as it was.
    cena("demo_payables_ocorrencias_prorroga.answers");
    EXPECT_EQ(sql("SELECT DATA_VENCIMENTO FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1004"),
              "2027-01-10 00:00:00\n");
    EXPECT_EQ(vencimento1005(), "2026-12-20 00:00:00\n");
    // In the same folder, the line runs the same extension on 1005 first, then this scene five
    // minutes later.
    std::string out = cena("demo_payables_ocorrencias_ordem.answers");
    expectAll(out, {"grade DBGrid4: 2 linhas",
                    "mensagem (erro): Exclusão Não Permitida! As instruções que estão "
                    "configuradas para atualizar dados do titulo devem ser excluídas de acordo "
                    "com a ordem de criação das mesmas, a última criada deverá ser a primeira a "
                    "ser excluída."});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ZORVA_FIN__HISTORICO_OCORRENCIA WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1005"),
              "0\n");
    EXPECT_EQ(vencimento1005(), "2026-12-20 00:00:00\n");
}

TEST_F(TituloSatelites, AnAttachmentIsAddedOpenedAndDeletedAndTheScriptIsRefused) {
    // The receipt and the settings allowing text files come with the folder made by init.
    std::string out = cena("demo_payables_anexos.answers");
    const fs::path copia =
        dir / "tmp" / ("KORVALDE-" + std::to_string(::getuid())) / "recibo-frete.txt";
    // The refusal of the script reaches the library's error window, printed as its message.
    expectAll(out, {"abrir arquivo com editor: " + copia.string(),
                    "mensagem (erro): O tipo do arquivo \"limpa.sh\" não está liberado para "
                    "abertura nas configurações.\n  -> ok ("});
    expectAll(out, {"grade cxGridAnexos: 3 linhas\n        Descrição | Arquivo\n      > 1: Recibo "
                    "do frete | recibo-frete.txt\n",
                    "mensagem (confirmação): Deseja excluir registro?",
                    "grade cxGridAnexos: 2 linhas\n        Descrição | Arquivo\n      > 1: "
                    "Conhecimento de frete |"});
    // The receipt is deleted at the end: 1005 keeps the attachments it had, as a rerun needs.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_ANEXOS WHERE "
                  "SEQUENCIAL_TITULO_PAGAR = 1005 AND ID_TITULO_PAGAR_ANEXOS < 3201"),
              "0\n");
    std::ifstream in(copia);
    std::string texto;
    std::getline(in, texto);
    EXPECT_EQ(texto, "recibo do frete da nota 7001");
    EXPECT_FALSE(fs::exists(dir / "tmp" / ("KORVALDE-" + std::to_string(::getuid())) / "limpa.sh"));
}

TEST_F(TituloSatelites, TheHistoryOf1003GoesToPdf) {
    std::string out = cena("demo_payables_historico.answers");
    expectAll(out, {"salva em ./visualizacao-1.pdf"});
    std::string texto = zv::test::pdfText(dir / "visualizacao-1.pdf");
    expectAll(texto, {"Histórico Pagamento", "Maria das Graças Souza", "05/12/2026", "600,00",
                      "10/12/2026", "400,00", "Original", "Em Aberto", "Liquidado"});
}

}  // namespace
