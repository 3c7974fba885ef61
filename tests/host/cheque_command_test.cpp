// zorvafin-host cheque on the demo database: the modal window with the clock check, the window
// left open (--sem-espera), and a scripted print run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;

class ChequeCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_cheque_cmd");
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "zorvafin.ini")
            << "[impressao]\npasta = " << (dir / "spool").string() << "\n";
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
    }
    void TearDown() override { fs::remove_all(dir); }

    HostRun host(const std::string& args) {
        return zv::test::runCommand("ZORVAFIN_CONFIG='" + (dir / "zorvafin.ini").string() + "' " +
                                    zv::test::hostCommand("--db '" + (dir / "demo.db").string() +
                                                          "' --out '" + dir.string() + "' " +
                                                          args));
    }
    std::string answers(const std::string& text) {
        const fs::path p = dir / "respostas.txt";
        std::ofstream(p) << text;
        return "--answers '" + p.string() + "' ";
    }

    fs::path dir;
};

TEST_F(ChequeCommand, ModalWindowOpensAfterTheClockCheckAndClosesOnCancel) {
    HostRun run = host(answers("cancel\n") + "cheque");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Impressão dos Cheques"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Data/hora do servidor"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "spool"));
}

TEST_F(ChequeCommand, WithoutWaitingTheWindowStaysOpenUntilTheHostClosesIt) {
    HostRun run = host("cheque --sem-espera");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("janela aberta: Impressão dos Cheques"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("janela fechada: Impressão dos Cheques"), std::string::npos)
        << run.output;
    EXPECT_EQ(host("cheque --espera").status, 2);
}

// The window left open takes the answers file's steps like a modal one: here the fronts of a
// run, kept in the spool folder, whose place the command tells.
TEST_F(ChequeCommand, WithoutWaitingTheWindowTakesTheAnswersFilesSteps) {
    HostRun run = host(answers("digita E_Banco: 341\nclica E_Final\ndigita E_Final: 102\n"
                               "clica B_Consulta\nclica B_Cheque\nyes\nok\nno\nno\nno\n"
                               "mostra\nfecha\n") +
                       "cheque --sem-espera");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("E_ValorTotal = \"395,50\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("janela fechada: Impressão dos Cheques"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "spool" / "0001-Cheque.pdf"));
    // a job a sheet of two cheques
    EXPECT_NE(run.output.find("arquivos na pasta de impressão " +
                              (dir / "spool").lexically_normal().string() +
                              ": 0001-Cheque.pdf, 0001-Cheque.txt, 0002-Cheque.pdf, "
                              "0002-Cheque.txt\n"),
              std::string::npos)
        << run.output;
    // A step for a control the window does not have fails the run, naming it.
    run = host(answers("clica B_Nada\n") + "cheque --sem-espera");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("B_Nada"), std::string::npos) << run.output;
}

TEST_F(ChequeCommand, ScriptedRunNumbersOneHundredToOneHundredTwo) {
    const fs::path script = fs::path(ZV_SOURCE_DIR) / "tests/host/fixtures/cheque_run.answers";
    HostRun run = host("--answers '" + script.string() + "' cheque");
    ASSERT_EQ(run.status, 0) << run.output;
    // The five cheques by payee: the first three numbered 100-102, the other two still listed.
    EXPECT_EQ(zv::test::run("sqlite3 '" + (dir / "demo.db").string() +
                            "' \"SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO FROM"
                            " ZORVA_FIN__MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO"
                            " BETWEEN 801 AND 805 ORDER BY 1\""),
              "801|101\n802|-\n803|100\n804|102\n805|-\n");
    EXPECT_NE(run.output.find("grade DBGrid1: 2 linhas\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("| Transportes Rápido Sul SA | 350,50\n"), std::string::npos);
    EXPECT_NE(run.output.find("| Zeladoria Alfa |"), std::string::npos);
    EXPECT_NE(run.output.find("E_ValorTotal = \"395,50\""), std::string::npos);

    // Fronts, two a sheet side by side (width 80), a job a sheet: the value at line 2, column 55
    // (+80).
    const std::string frentes = zv::test::readFile(dir / "spool" / "0001-Cheque.txt");
    const std::string sp54(54, ' ');
    EXPECT_NE(frentes.find("--- página 1 ---\n\n" + sp54 + "(1.200,00)" + std::string(70, ' ') +
                           "(2.000,00)\n"),
              std::string::npos)
        << frentes;
    EXPECT_EQ(frentes.find("--- página 2 ---"), std::string::npos) << frentes;
    const std::string folha2 = zv::test::readFile(dir / "spool" / "0002-Cheque.txt");
    EXPECT_EQ(folha2.find("--- página 2 ---"), std::string::npos) << folha2;
    EXPECT_NE(folha2.find("\n" + sp54 + "(89,90)\n"), std::string::npos) << folha2;
    EXPECT_NE(folha2.find("\n" + std::string(9, ' ') + "Prefeitura Municipal*"), std::string::npos);
    EXPECT_NE(zv::test::pdfText(dir / "spool" / "0001-Cheque.pdf").find("Condomínio Edifício Sol"),
              std::string::npos);
    // Backs, then copies of the listed cheques that pay titles or carry a commitment, by number
    // as text: the one still unnumbered, 100, then 101 whose twenty titles take two pages.
    EXPECT_TRUE(fs::exists(dir / "spool" / "0003-Cheque.txt"));
    EXPECT_TRUE(fs::exists(dir / "spool" / "0004-Cheque.prn"));
    const std::string copias = zv::test::readFile(dir / "spool" / "0004-Cheque.txt");
    std::size_t de = 0;
    for (const char* nome :
         {"Transportes Rápido Sul SA", "Condomínio Edifício Sol", "Papelaria Central Ltda"}) {
        de = copias.find(std::string(29, ' ') + nome + "\n", de);
        EXPECT_NE(de, std::string::npos) << nome << "\n" << copias;
    }
    EXPECT_EQ(copias.find("Prefeitura Municipal"), std::string::npos);
    EXPECT_NE(copias.find("\n       CONTINUA NA PROXIMA COPIA\n--- página 4 ---\n"
                          "       CONTINUACAO DA COPIA ANTERIOR         Copia: 3/2\n"),
              std::string::npos)
        << copias;
    // The list of issued cheques, previewed: the twenty titles paid by cheque 101 and the total.
    const std::string relacao = zv::test::pdfText(dir / "visualizacao-1.pdf");
    EXPECT_NE(relacao.find("Relação Cheques Emitidos"), std::string::npos) << relacao;
    EXPECT_NE(relacao.find("1020"), std::string::npos);
    EXPECT_NE(relacao.find("3.289,90"), std::string::npos);
}

}  // namespace

namespace {

// A print run whose printer fails after the first sheet, one cheque a sheet, in the modal window
// and in the one left open: the cheque that went out is numbered and leaves the list, the other
// two stay as they were, the error names both and the command ends with status 2.
TEST_F(ChequeCommand, ARunThatFailsPartWaySaysWhichChequesWerePrinted) {
    const fs::path printer = dir / "imprime";
    std::ofstream(printer) << "#!/bin/sh\n"
                              "n=$(cat \"$0.n\" 2>/dev/null || echo 0); n=$((n + 1))\n"
                              "echo $n > \"$0.n\"\n"
                              "if [ $n -gt 1 ]; then echo sem papel >&2; exit 1; fi\n"
                              "cp \"$1\" \"$0.folha$n\"\n";
    fs::permissions(printer, fs::perms::owner_all);
    std::ofstream(dir / "zorvafin.ini") << "[impressao]\ncomando = " << printer.string() << "\n";
    const std::string db = "'" + (dir / "demo.db").string() + "'";
    for (const char* modo : {"", " --sem-espera"}) {
        SCOPED_TRACE(modo);
        fs::remove(dir / "demo.db");
        fs::remove(dir / "imprime.n");
        ASSERT_EQ(host("init").status, 0);
        zv::test::run("sqlite3 " + db +
                      " 'UPDATE ZORVA_FIN__BANCO SET QUANTIDADE_CHEQUES = 1 WHERE CODIGO_BANCO ="
                      " 341'");
        HostRun run = host(answers("digita E_Banco: 341\nclica E_Final\ndigita E_Final: 102\n"
                                   "clica B_Consulta\nclica B_Cheque\nyes\nok\nok\nmostra\n"
                                   "fecha\n") +
                           "cheque" + modo);
        EXPECT_EQ(run.status, 2) << run.output;
        const std::string resumo = "Cheques impressos: 100; não impressos: 101, 102.";
        EXPECT_NE(run.output.find("mensagem (erro): O comando de impressão \"" + printer.string() +
                                  "\" falhou (código 1): sem papel. " + resumo + "\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("zorvafin-host cheque: erro: a janela de cheques fechou depois "
                                  "de um erro: "),
                  std::string::npos)
            << run.output;
        // the other four still listed, none asked about backs or copies
        EXPECT_NE(run.output.find("grade DBGrid1: 4 linhas\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("verso(s)"), std::string::npos) << run.output;
        EXPECT_EQ(zv::test::run("sqlite3 " + db +
                                " \"SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO FROM"
                                " ZORVA_FIN__MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO"
                                " BETWEEN 801 AND 805 ORDER BY 1\""),
                  "801|-\n802|-\n803|100\n804|-\n805|-\n");
        EXPECT_NE(zv::test::readFile(dir / "imprime.folha1").find("1.200,00"), std::string::npos);
    }
}

}  // namespace

namespace {

// The host killed right after the printer took the first sheet, before that sheet's cheques were
// numbered. The next run names them and, not told whether they came out, prints nothing and ends
// with status 2; told they did, numbers them as they came out and never prints them again.
TEST_F(ChequeCommand, AKillAfterTheFirstSheetIsAskedAboutAndNeverPrintsItTwice) {
    const fs::path printer = dir / "imprime";
    std::ofstream(printer) << "#!/bin/sh\n"
                              "n=$(cat \"$0.n\" 2>/dev/null || echo 0); n=$((n + 1))\n"
                              "echo $n > \"$0.n\"\n"
                              "cp \"$1\" \"$0.folha$n\"\n"
                              "if [ $n -eq 1 ]; then kill -9 $PPID; sleep 5; fi\n";
    fs::permissions(printer, fs::perms::owner_all);
    std::ofstream(dir / "zorvafin.ini") << "[impressao]\ncomando = " << printer.string() << "\n";
    const std::string db = "'" + (dir / "demo.db").string() + "'";
    auto movimentos = [&] {
        return zv::test::run("sqlite3 " + db +
                             " \"SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO FROM"
                             " ZORVA_FIN__MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO"
                             " BETWEEN 801 AND 805 ORDER BY 1\"");
    };
    const std::string corrida =
        "digita E_Banco: 341\nclica E_Final\ndigita E_Final: 102\nclica B_Consulta\n"
        "clica B_Cheque\nyes\n";
    HostRun run = host(answers(corrida + "ok\nno\nno\nno\nfecha\n") + "cheque");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(movimentos(), "801|-\n802|-\n803|-\n804|-\n805|-\n");

    run = host(answers(corrida) + "cheque");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cheque 100, Condomínio Edifício Sol, 1.200,00\n"
                              "cheque 101, Papelaria Central Ltda, 2.000,00\n"
                              "Eles saíram da impressora?"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Nada foi impresso"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "imprime.folha2"));
    EXPECT_EQ(movimentos(), "801|-\n802|-\n803|-\n804|-\n805|-\n");

    // Told they came out: numbered as printed; the run's own numbers must be new forms.
    run = host(answers(corrida + "yes\nok\nfecha\n") + "cheque");
    EXPECT_NE(run.output.find("Os cheques 100, 101 saíram da impressora com esses números"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(movimentos(), "801|101\n802|-\n803|100\n804|-\n805|-\n");
    EXPECT_FALSE(fs::exists(dir / "imprime.folha2"));
    run = host(answers("digita E_Banco: 341\nclica E_Final\ndigita E_Final: 104\n"
                       "clica B_Consulta\nclica B_Cheque\nyes\nok\nno\nno\nno\nfecha\n") +
               "cheque");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(movimentos(), "801|101\n802|103\n803|100\n804|102\n805|104\n");
    int condominio = 0;
    for (int n = 1; fs::exists(dir / ("imprime.folha" + std::to_string(n))); ++n)
        if (zv::test::readFile(dir / ("imprime.folha" + std::to_string(n))).find("1.200,00") !=
            std::string::npos)
            ++condominio;
    EXPECT_EQ(condominio, 1);
}

}  // namespace
