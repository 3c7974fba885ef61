// zorvafin-host remessa and lotes as a back office runs them on the demo database: what each
// exit status means, what the terminal shows, and that a run killed anywhere leaves either the
// whole file with its batch sent or neither.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "include/zorvafin/remittance_marker.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "tests/support/demo_folder_fixture.h"
#include "tests/support/fault_run.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;  // standard output and error together

// Runs the host with `args` (no shell), its standard input empty.
HostRun host(const std::vector<std::string>& args) {
    // The child writes to a pipe that the parent reads to its end. Arguments go straight to execv,
    // so spaces or quotes in a path need no escaping.
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // Standard output and error share one pipe, so the text keeps the order in which the host
        // wrote it, and tests can search both at once.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        // With /dev/null as input, a host that asks for something reads end of file at once
        // instead of waiting on the terminal of whoever runs the tests.
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        std::vector<char*> argv{const_cast<char*>(ZV_HOST_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZV_HOST_PATH, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and 127 is the shell's usual status for a command that could not
        // be run.
        _exit(127);
    }
    // The parent must give up its own write end, or the read loop below would never see end of
    // file.
    close(out[1]);
    HostRun run;
    char buffer[4096];
    // The output is drained before waitpid. The other way round, a child that fills the pipe would
    // block on its write while the parent waited for it to exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A run ended by a signal has no exit status and becomes -1, which matches none of the
    // statuses the tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The name the run gives today's file of number `n`.
std::string todaysName(int n) {
    // The name is PG, then day, month and number with two digits each. On 15 December tm_mon is
    // 11, so number 0 gives PG151200 and number 1 gives PG151201. The remainders hold each part to
    // two digits, so the name fits the buffer.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[32];
    std::snprintf(name, sizeof name, "PG%02d%02d%02d", local.tm_mday % 100,
                  (local.tm_mon + 1) % 100, n % 100);
    return name;
}

// The name the run gives the first file of a payment date today.
std::string todaysFirstName() {
    return todaysName(0);
}

// getline drops the line ends and adds no empty line after a final one, so back() is the last line
// the host really printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The fixture gives a test its own demo database, a remittance folder and an output folder. Tests
// change rows through sql(), run the host as a separate process, then compare its output with
// batchState() and folder(), which read what really stayed in the database and on disk.
class RemessaCommand : public ::testing::Test {
  protected:
    // Tests that go through a table of cases also call this directly, so that a case starts with a
    // new folder and an untouched database.
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_remessa");
        fs::remove_all(dir);
        fs::create_directories(dir / "remessas");
        fs::create_directories(dir / "saida");
        dbPath = (dir / "demo.db").string();
        ASSERT_TRUE(zv::test::demoFolder(dbPath));
        // Account 7 is the one whose folder the runs of batch 501 write to. Tests that use batches
        // of other accounts set those folders themselves.
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir / "remessas").string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 7");
        // This is the name with number 00. It is the expected file only while nothing else has
        // taken that number.
        file = dir / "remessas" / (todaysFirstName() + ".REM");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The connection is opened and closed within the call, so the test holds no lock on the
    // database while a host process runs. The handle is detached before it is closed, as the
    // TDatabase does not open it itself.
    void sql(const std::string& text) {
        sqlite3* handle = zv::openServerConnection(dbPath);
        {
            zv::TDatabase setup("Remessa_Setup");
            setup.SetHandle(handle);
            zv::TQuery q("Remessa_Setup");
            q.SQL().Add(text);
            q.ExecSQL();
            setup.SetHandle(nullptr);
        }
        zv::closeServerConnection(handle);
    }
    std::string one(const std::string& text) {
        sqlite3* handle = zv::openServerConnection(dbPath);
        std::string value;
        {
            zv::TDatabase check("Remessa_Check");
            check.SetHandle(handle);
            zv::TQuery q("Remessa_Check");
            q.SQL().Add(text);
            q.Open();
            value = q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
            q.Close();
            check.SetHandle(nullptr);
        }
        zv::closeServerConnection(handle);
        return value;
    }
    // State and file name are joined into one text, so one comparison checks both: "A/-" is an
    // open batch with no file, "E/PG151200" a batch sent under that name.
    std::string batchState(std::int64_t batch = 501) {
        return one(
            "SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM ZORVA_FIN.PAGAMENTO_ELETRONICO"
            " WHERE SEQUENCIAL_PAGAMENTO = " +
            std::to_string(batch));
    }
    // Batch `from` copied as batch `to`, paid on `date`, open, its items under new keys.
    void copyBatch(std::int64_t from, std::int64_t to, const std::string& date) {
        const std::string f = std::to_string(from), t = std::to_string(to);
        const std::string script =
            "CREATE TEMP TABLE P AS SELECT * FROM ZORVA_FIN__PAGAMENTO_ELETRONICO"
            " WHERE SEQUENCIAL_PAGAMENTO = " +
            f +
            ";"
            "UPDATE P SET SEQUENCIAL_PAGAMENTO = " +
            t + ", DATA_PAGAMENTO = '" + date +
            "', SITUACAO = 'A', NOME_ARQUIVO = NULL;"
            "INSERT INTO ZORVA_FIN__PAGAMENTO_ELETRONICO SELECT * FROM P;"
            "CREATE TEMP TABLE I AS SELECT * FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO"
            " WHERE SEQUENCIAL_PAGAMENTO = " +
            f +
            ";"
            "UPDATE I SET SEQUENCIAL_ITEM_PAGAMENTO = SEQUENCIAL_ITEM_PAGAMENTO + 1000000,"
            " SEQUENCIAL_PAGAMENTO = " +
            t +
            ";"
            "INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO SELECT * FROM I;";
        sqlite3* handle = zv::openServerConnection(dbPath);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, script.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // sqlite3_exec allocates the message, so it is released here; on success the pointer is
        // null and the call does nothing.
        sqlite3_free(error);
        zv::closeServerConnection(handle);
    }
    // Directory order is unspecified, so the names are sorted to be compared with whole lists.
    // Names that begin with a dot are included, which is how forgotten markers and partial copies
    // show up.
    std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "remessas"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The file is rewritten at each call, so a test that needs two sets of answers has to finish
    // its first run before asking for the second. The temporary stream closes at the end of its
    // statement, before the host reads the file.
    std::string answers(const std::string& text) {
        const fs::path p = dir / "respostas.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    HostRun remessa(std::vector<std::string> extra = {},
                    const std::string& layout = "bradescocnab240", std::int64_t batch = 501) {
        std::vector<std::string> args{"--db", dbPath, "--out", (dir / "saida").string()};
        // The extra options go before the command word, together with the other options of the
        // host; the layout and the batch follow it.
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"remessa", layout, std::to_string(batch)});
        return host(args);
    }

    fs::path dir;
    std::string dbPath;
    fs::path file;
};

TEST_F(RemessaCommand, SentRunShowsTheSummaryAndEndsWithTheFileItWrote) {
    const HostRun run = remessa();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(batchState(), "E/" + todaysFirstName());
    const auto lines = linesOf(run.output);
    // canonical resolves symbolic links, which the path of a temporary folder may contain, and
    // throws when the file does not exist. That is why the status is asserted first.
    const std::string real = fs::canonical(file).string();
    EXPECT_EQ(lines.back(), "arquivo de remessa: " + real);
    for (const std::string& expected :
         std::vector<std::string>{"resumo:", "  arquivo de remessa: " + real, "  lotes: 7",
                                  "  itens: 7", "  registros: 32"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n"
                                                                                << run.output;
    EXPECT_NE(run.output.find("  valor total: "), std::string::npos) << run.output;
    EXPECT_EQ(folder(), std::vector<std::string>{file.filename().string()});
    // 32 records of 242 bytes make 7,744: the 240 positions of a CNAB 240 record and two more for
    // the line end. A truncated file or a changed line end would alter the size.
    EXPECT_EQ(fs::file_size(file), 32u * 242u);
}

// Each way a run ends, with its status and what stays.
TEST_F(RemessaCommand, ExitStatusTellsHowTheRunEnded) {
    struct Case {
        const char* what;
        std::string setup;    // SQL run before
        std::string answers;  // the answers file's text, when one is given
        std::string layout;
        int status;
        std::string says;
    };
    // None of these runs sends its batch. Status 3 stands for inconsistencies in the batch, and 2
    // for a run that could not be done. The third case shows that an answer which does not fit
    // leaves the 3 in place. The paths in the missing folder case are fixed when the table is
    // built, so its SQL and its expected text agree even after SetUp changes the folder.
    const Case cases[] = {
        {"inconsistencies",
         "UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00'"
         " WHERE SEQUENCIAL_TITULO_PAGAR = 9002",
         "", "bradescocnab240", 3, "título 9002, fornecedor"},
        {"bad answers line", "", "ok\nresponde isso\n", "bradescocnab240", 2,
         "respostas.txt:2: resposta desconhecida"},
        {"inconsistencies, then an answer that does not fit their message",
         "UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00'"
         " WHERE SEQUENCIAL_TITULO_PAGAR = 9002",
         "yes\n", "bradescocnab240", 3, "título 9002, fornecedor"},
        {"unknown layout", "", "", "nenhum", 2, "  itau (Itaú CNAB 240)"},
        {"layout of another bank", "", "", "itau", 2, "que é do banco 237"},
        {"layout of another Bradesco file", "", "", "bradesco", 2,
         "que é do banco 237, leiaute CNAB 240"},
        {"missing folder",
         "UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
             (dir / "nao-existe").string() + "'",
         "", "bradescocnab240", 2,
         "A pasta de remessa " + (dir / "nao-existe").string() + " não existe"},
        {"database error",
         "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = 'abc'"
         " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 2",
         "", "bradescocnab240", 2,
         "erro no banco de dados: confira os dados e rode de novo, ou chame o suporte"
         " com esta mensagem: Valor 'abc'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database is needed because the changes some cases make would otherwise decide
        // the result of the next ones.
        SetUp();
        if (!c.setup.empty()) sql(c.setup);
        std::vector<std::string> args;
        if (!c.answers.empty()) args = {"--answers", answers(c.answers)};
        const HostRun run = remessa(args, c.layout);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Checked after every case, whatever its status: a run that fails leaves the batch open
        // and the folder without even a hidden file.
        EXPECT_EQ(batchState(), "A/-");
        EXPECT_EQ(folder(), std::vector<std::string>{});
    }
}

TEST_F(RemessaCommand, InconsistenciesArePrintedWholeAndTheReportSavedInTheOutputFolder) {
    // A settlement date on title 9002 makes the batch inconsistent, so the run stops with a report
    // instead of a file.
    sql("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00' WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 9002");
    // A supplier's name far wider than its column wraps within it.
    sql("UPDATE ZORVA_MAT.FORNECEDOR SET RAZAO_SOCIAL = 'DISTRIBUIDORA DE MATERIAIS DE "
        "CONSTRUCAO E FERRAGENS SAO JOSE DO RIO PRETO LTDA' WHERE CODIGO_FORNECEDOR = 302");
    const HostRun run = remessa();
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("inconsistências do pagamento 501:\n  título 9002, fornecedor"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(": Título já está liquidado!\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("salva em " + (dir / "saida" / "visualizacao-1.pdf").string()),
              std::string::npos)
        << run.output;
    const std::string pdf = zv::test::pdfText(dir / "saida" / "visualizacao-1.pdf");
    // The long name is searched for in three pieces, broken at spaces, because the text taken from
    // the PDF has them on separate lines. Finding all three shows that wrapping lost nothing of
    // the name.
    for (const char* texto : {"DISTRIBUIDORA DE MATERIAIS DE", "CONSTRUCAO E FERRAGENS SAO JOSE",
                              "DO RIO PRETO LTDA", "Título já está liquidado!"})
        EXPECT_NE(pdf.find(texto), std::string::npos) << pdf;
}

// The user cancels the dialog offered for an existing file: status 1, nothing changed.
TEST_F(RemessaCommand, CancelledDialogExitsWithStatusOne) {
    // A file already under the name of number 00 makes the run open its dialog. No answers are
    // given and the input is empty, which the host takes as a cancellation.
    std::ofstream(file) << "de outro dia";
    const HostRun run = remessa();
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("remessa: cancelado"), std::string::npos) << run.output;
    EXPECT_EQ(batchState(), "A/-");
}

// A name chosen in the dialog is the file the last line names, and it never blocks the next run
// of the same payment date.
TEST_F(RemessaCommand, ChosenNameIsReportedAndDoesNotBlockTheNextRunOfTheDate) {
    // The three answers follow the order of the dialogs: ok to the notice about the existing file,
    // the path for the file dialog, and ok to the final message.
    std::ofstream(file) << "de outro dia";
    const fs::path chosen = dir / "remessas" / "escolhido.rem";
    const HostRun first =
        remessa({"--answers", answers("ok\nfile: " + chosen.string() + "\nok\n")});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(linesOf(first.output).back(),
              "arquivo de remessa: " + fs::canonical(chosen).string());
    EXPECT_EQ(batchState(), "E/escolhido");

    // Another batch of the same payment date, sent under the chosen name; this one runs again.
    sql("INSERT INTO ZORVA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
        "DATA_PAGAMENTO,"
        " SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO, NOME_ARQUIVO) VALUES (400, 41, '2026-12-18 "
        "00:00:00', 7,"
        " 'E', 'E', 'escolhido')");
    // Batch 501 is opened again while batch 400 keeps the name "escolhido". The second run must
    // therefore work out its number with a name on record that does not have the PG form.
    sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL WHERE "
        "SEQUENCIAL_PAGAMENTO = 501");
    // With the foreign file gone, number 00 is free again, so the second run needs no dialog and
    // no answers.
    fs::remove(file);
    const HostRun second = remessa();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(batchState(), "E/" + todaysFirstName());
}

// An answer that does not fit the final message comes after the batch was sent: the run is
// told as sent, with the answer's problem.
TEST_F(RemessaCommand, AnswerNotFittingTheFinalMessageStillReportsTheSentFile) {
    // "yes" does not fit the final message, which takes an ok. By then the batch is already marked
    // as sent, so a failure status would invite a second sending; the run ends with 0 and a
    // warning.
    const HostRun run = remessa({"--answers", answers("yes\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(
                  "aviso: o pagamento foi enviado, mas uma resposta não serviu ao último diálogo"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(linesOf(run.output).back(), "arquivo de remessa: " + fs::canonical(file).string());
    EXPECT_EQ(batchState(), "E/" + todaysFirstName());
}

// Runs of one database in two folders go side by side: none waits on a lock of the other or
// refuses it, each sends its batch with its own file, and no lock file is left beside the database.
TEST_F(RemessaCommand, RunsOfOneDatabaseInTwoFoldersStartedTogetherAreBothSent) {
    fs::create_directories(dir / "remessas_itau");
    // Account 8 is the one batch 601 is paid from. Its own folder keeps the two runs from
    // competing for the same file names.
    sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
        (dir / "remessas_itau").string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 8");
    auto files = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    };
    // One round could pass by lucky timing, so the pair is started ten times.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HostRun bradesco, itau;
        // remessa() blocks until its process ends, so each call gets a thread and writes to its
        // own result. Both threads are joined before the first check, since a failed ASSERT leaves
        // the test at once and a thread still joinable would end the process.
        std::thread first([&] { bradesco = remessa(); });
        std::thread second([&] { itau = remessa({}, "itau", 601); });
        first.join();
        second.join();
        EXPECT_EQ(bradesco.status, 0) << bradesco.output;
        EXPECT_EQ(itau.status, 0) << itau.output;
        EXPECT_EQ(batchState(501).substr(0, 2), "E/");
        EXPECT_EQ(batchState(601).substr(0, 2), "E/");
        const auto sentBradesco = files(dir / "remessas");
        const auto sentItau = files(dir / "remessas_itau");
        ASSERT_EQ(sentBradesco.size(), 1u);
        ASSERT_EQ(sentItau.size(), 1u);
        // substr(2) drops the "E/": a state of "E/PG151200" has to match the file PG151200.REM.
        // This ties the name recorded in the database to the file in the folder.
        EXPECT_EQ(sentBradesco[0], batchState(501).substr(2) + ".REM");
        EXPECT_EQ(sentItau[0], batchState(601).substr(2) + ".REM");
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".lock"), std::string::npos) << e.path();
        // both batches open again for the next round, their files gone
        sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL"
            " WHERE SEQUENCIAL_PAGAMENTO IN (501, 601)");
        // The files go together with the reset of the rows, because the next round expects exactly
        // one file in each folder and would otherwise meet taken names.
        fs::remove(dir / "remessas" / sentBradesco[0]);
        fs::remove(dir / "remessas_itau" / sentItau[0]);
    }
}

TEST_F(RemessaCommand, MissingBatchChangesNothing) {
    // This row stands for the log of an earlier run. It must still be there afterwards, which
    // shows that the run looks for its batch before it touches the log.
    sql("INSERT INTO ZORVA_FIN.LOG_REMESSA_PAGFOR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
        "OBSERVACAO)"
        " VALUES (9001, 301, 'de antes')");
    const HostRun run = host({"--db", dbPath, "remessa", "bradescocnab240", "999"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("Pagamento eletrônico 999 não encontrado ou já enviado."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "de antes");
}

TEST_F(RemessaCommand, DatabaseProblemsAreToldInPortuguese) {
    // Locked by another program for longer than the host waits.
    sqlite3* other = zv::openServerConnection(dbPath);
    // The exclusive transaction is held during the whole host run and ends before batchState(),
    // which would otherwise run into the same lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const HostRun locked = remessa();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    zv::closeServerConnection(other);
    EXPECT_EQ(locked.status, 2) << locked.output;
    EXPECT_NE(locked.output.find(
                  "o banco de dados está bloqueado por outro programa: espere ele terminar"),
              std::string::npos)
        << locked.output;
    EXPECT_NE(locked.output.find("database is locked)"), std::string::npos) << locked.output;
    EXPECT_EQ(batchState(), "A/-");

    const fs::path text = dir / "texto.db";
    // 4,096 letters x have the size of a page but not the header of an SQLite file, so the file
    // exists and can be read, yet is refused as a database.
    std::ofstream(text) << std::string(4096, 'x');
    const HostRun notADatabase = host({"--db", text.string(), "remessa", "bradescocnab240", "501"});
    EXPECT_EQ(notADatabase.status, 2) << notADatabase.output;
    EXPECT_NE(notADatabase.output.find("não é um banco de dados do zorvafin"), std::string::npos)
        << notADatabase.output;
}

TEST_F(RemessaCommand, LotesListsTheBatches) {
    HostRun run = host({"--db", dbPath, "lotes"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("número | data | banco | leiaute | itens | total | situação\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("501 | 18/12/2026 | 237 | CNAB 240 | 7 | "), std::string::npos)
        << run.output;
    // The batch is sent between the two listings, so the second can show the state with its file
    // name. That listing also asks for language 3 and so checks the English texts.
    ASSERT_EQ(remessa().status, 0);
    run = host({"--db", dbPath, "--language", "3", "lotes"});
    EXPECT_NE(run.output.find("number | date | bank | layout | items | total | state\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" | sent (" + todaysFirstName() + ")\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("502 | 16/12/2026 | 399 | "), std::string::npos) << run.output;
}

TEST_F(RemessaCommand, HostTextsFollowTheLanguage) {
    // Language 2 is Spanish. The last line changes its wording but still ends with the real path
    // of the file.
    const HostRun run = remessa({"--language", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(linesOf(run.output).back(), "archivo de remesa: " + fs::canonical(file).string());
}

// Runs killed at random points: the file is never under its final name without its batch sent
// (save in the instant between the two, which leaves its marker for the next run to take the
// file away), a sent batch always has its whole file, and the next run always goes through.
TEST_F(RemessaCommand, KilledRunsLeaveTheFileAndTheBatchTogether) {
    const std::vector<std::string> args{
        "--db", dbPath, "--out", (dir / "saida").string(), "remessa", "bradescocnab240", "501"};
    // The file and the row are reset together. A row opened again with its file still in place
    // would be the very state this test looks for.
    auto reset = [&] {
        fs::remove(file);
        sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL WHERE "
            "SEQUENCIAL_PAGAMENTO = 501");
    };
    // One undisturbed run is timed, and the moments of the kills are taken from that measure
    // rather than from a fixed time, which would not suit both fast and slow machines.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(host(args).status, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    reset();

    // The fixed seed repeats the same sequence of draws. The delays go up to 120% of the measured
    // time: if a run took 200 ms, they lie between 0 and 240 ms, so kills can fall at the start,
    // in the middle or after the end.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, took.count() * 12 / 10);
    int killed = 0;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        // The run is started here and not through host(), which would wait for its end. The output
        // goes to /dev/null because nobody reads it and a full pipe would hold the child back.
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv{const_cast<char*>(ZV_HOST_PATH)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZV_HOST_PATH, argv.data());
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // The child may already have finished. Until waitpid collects it, its process number stays
        // reserved, so the signal cannot reach some other process.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A run that finished before the signal has a normal exit status and is not counted as
        // killed.
        if (WIFSIGNALED(status)) ++killed;

        const bool sent = batchState() == "E/" + todaysFirstName();
        const bool inPlace = fs::exists(file);
        // The marker is named after the file, with a dot in front: .PG151200.REM.pendente for
        // PG151200.REM.
        const bool marked =
            fs::exists(dir / "remessas" / ("." + file.filename().string() + ".pendente"));
        if (sent) {
            ASSERT_TRUE(inPlace);
            EXPECT_EQ(fs::file_size(file), 32u * 242u);
            // Only a sent batch is reset. After an unsent one, whatever the kill left stays in the
            // folder, so the next run has to start from those leftovers.
            reset();
        } else {
            EXPECT_EQ(batchState(), "A/-");
            // An unsent batch may have its file in place only together with the marker, which
            // tells the next run that the file was not confirmed.
            EXPECT_TRUE(!inPlace || marked) << "a file in place without its batch sent";
        }
    }
    // If every run had ended before its signal, the checks above would have proved nothing about
    // interrupted runs.
    EXPECT_GT(killed, 0);
    // The next run goes through whatever the last kill left.
    const HostRun last = host(args);
    EXPECT_EQ(last.status, 0) << last.output;
    EXPECT_EQ(batchState(), "E/" + todaysFirstName());
    // The whole folder is compared, so a marker or partial copy that the last run failed to clear
    // would show up here.
    EXPECT_EQ(folder(), std::vector<std::string>{file.filename().string()});
}

// A disk that fails at any write, sync, close or rename of the run's files (the remittance file,
// its marker, the folder): the run fails, the batch stays unsent, nothing is under a final name and
// no staged copy stays; the next run goes through.
TEST_F(RemessaCommand, FileFaultsLeaveNoFileAndTheBatchUnsent) {
    const fs::path folderPath = dir / "remessas";
    // This command goes through a shell, after the text that sets up the fault, so its paths are
    // put in single quotes. The other tests pass their arguments separately.
    const std::string args = "--db '" + dbPath + "' --out '" + (dir / "saida").string() +
                             "' remessa bradescocnab240 501";
    const fs::path log = dir / "falhas.log";
    for (const std::string& call : zv::test::faultCalls()) {
        for (const std::string& error : zv::test::faultErrors()) {
            SCOPED_TRACE(call + " " + error);
            // The log tells whether the fault happened in this run, so one left from the previous
            // combination must be removed first.
            fs::remove(log);
            const zv::test::Fault fault{call, 1, error, false, folderPath.string(), log};
            const auto run = zv::test::runCommand(zv::test::faultEnvironment(fault) +
                                                  zv::test::hostCommand(args));
            if (!zv::test::faultFired(log)) {
                // The run makes no such call there (a rename, say): it must have gone through.
                ASSERT_EQ(run.status, 0) << run.output;
                ASSERT_EQ(batchState(), "E/" + todaysFirstName());
                // This run succeeded, so its file and batch are reset; the next combination again
                // expects a batch that can be sent. After a failed run there is nothing to reset,
                // because the checks below require the batch to be still open.
                fs::remove(file);
                sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = "
                    "NULL WHERE SEQUENCIAL_PAGAMENTO = 501");
                continue;
            }
            EXPECT_NE(run.status, 0) << run.output;
            EXPECT_EQ(batchState(), "A/-") << run.output;
            for (const std::string& name : folder()) {
                // Searching for ".REM" anywhere in the name catches both the final file and a
                // hidden copy derived from it, such as one ending in .REM.parcial.
                EXPECT_EQ(name.find(".REM"), std::string::npos) << name << "\n" << run.output;
                EXPECT_EQ(name.find(".pendente"), std::string::npos) << name;
            }
        }
    }
    // No cleaning is done before this run, so it also shows that the last failures left nothing
    // that stands in its way.
    const HostRun next = remessa();
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(folder(), std::vector<std::string>{file.filename().string()});
    EXPECT_EQ(fs::file_size(file), 32u * 242u);
}

// A remittance folder other users can write is refused before anything is written there; with the
// sticky bit it serves.
TEST_F(RemessaCommand, AFolderOthersCanWriteIsRefused) {
    const fs::path folderPath = dir / "remessas";
    // perms::all is 0777, so group and others can write. The path in the expected advice is
    // quoted, so that the command can be copied as it is.
    fs::permissions(folderPath, fs::perms::all);
    const HostRun refused = remessa();
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("ajuste com chmod go-w \"" + folderPath.string() + "\""),
              std::string::npos)
        << refused.output;
    EXPECT_TRUE(folder().empty());
    EXPECT_EQ(batchState(), "A/-");
    // With the sticky bit (01777), users can remove or rename only files they own, unless they own
    // the folder. Others can then still create files there but not replace the remittance.
    fs::permissions(folderPath, fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ(remessa().status, 0);
    EXPECT_EQ(batchState(), "E/" + todaysFirstName());
}

// A second batch sent the same day never takes the first one's file, whatever the writer asks
// of the dialog: the name of the first is passed over, and a name accepted in the dialog unchanged
// is tested again.
TEST_F(RemessaCommand, SecondBatchOfTheDayNeverTakesTheFirstOnesFile) {
    struct Case {
        const char* layout;
        std::int64_t batch;
    };
    // Several layouts are tried because each writer may ask for its file name in its own way,
    // while the protection of an existing file must hold for them all.
    for (const Case c : {Case{"bradesco", 2370}, Case{"bradesco_v2", 2370}, Case{"safra", 4220},
                         Case{"hsbc", 3990}}) {
        SCOPED_TRACE(c.layout);
        SetUp();
        // There is no WHERE here, since these batches are not paid from account 7, the one SetUp
        // prepares.
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir / "remessas").string() + "'");
        const HostRun first = remessa({}, c.layout, c.batch);
        ASSERT_EQ(first.status, 0) << first.output;
        const fs::path firstFile = dir / "remessas" / (todaysName(0) + ".REM");
        // The bytes are kept, and not just the size, because two batches with the same items would
        // give files of equal length.
        const std::string firstBytes = zv::test::readFile(firstFile);
        ASSERT_FALSE(firstBytes.empty());

        // The copy, 2371 for batch 2370, is paid on another date. Its date has no file of its own
        // yet, so the name with number 00 comes up again although the first batch's file holds it.
        copyBatch(c.batch, c.batch + 1, "2026-12-19 00:00:00");
        // Number 01 is taken by a file that no batch in the database knows, so the name after the
        // first one is not free either.
        const fs::path foreign = dir / "remessas" / (todaysName(1) + ".REM");
        std::ofstream(foreign) << "de outro sistema";
        const fs::path chosen = dir / "remessas" / "outro.rem";
        // The first file answer gives back the name that is already taken and must be refused; the
        // second gives a free one. Were the first accepted, the foreign file would be overwritten
        // and the remaining answers would no longer fit their dialogs.
        const HostRun second =
            remessa({"--answers", answers("ok\nfile: " + foreign.string() +
                                          "\nok\nfile: " + chosen.string() + "\nok\n")},
                    c.layout, c.batch + 1);
        ASSERT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(zv::test::readFile(firstFile), firstBytes);
        EXPECT_EQ(zv::test::readFile(foreign), "de outro sistema");
        EXPECT_EQ(batchState(c.batch), "E/" + todaysName(0));
        EXPECT_EQ(batchState(c.batch + 1), "E/outro");
        // Capitals sort before small letters, so the two PG names come before outro.rem. The exact
        // list also rules out leftover markers and copies.
        EXPECT_EQ(folder(), (std::vector<std::string>{firstFile.filename().string(),
                                                      foreign.filename().string(), "outro.rem"}));
    }
}

// What interrupted runs left is listed by lotes, settled by the next run's start and told; the
// files the run writes are its owner's only.
TEST_F(RemessaCommand, LeftoversOfInterruptedRunsAreShownSettledAndTold) {
    const fs::path folderPath = dir / "remessas";
    std::ofstream(folderPath / ".PG101100.REM.parcial") << "de outro dia";
    std::ofstream(folderPath / "PG151299.REM") << "posto no lugar, sem commit";
    // The marker records the identity of the file it speaks of, so the file has to be written
    // first. It also names the database, which is what makes this run take it as its own.
    std::ofstream(folderPath / ".PG151299.REM.pendente")
        << zv::pendingMarkerText(501, "PG151299", "PG151299.REM", zv::databaseIdentity(dbPath),
                                 zv::fileIdentity(folderPath / "PG151299.REM"));
    // Another database's marker in the same folder is about another batch 501.
    std::ofstream(folderPath / ".PG151298.REM.pendente")
        << zv::pendingMarkerText(501, "PG151298", "PG151298.REM", "outra:/outro.db", "");
    // Listing only reports the leftovers. The run further down still finds them, so lotes must not
    // have removed anything.
    const HostRun listed = host({"--db", dbPath, "lotes"});
    EXPECT_NE(listed.output.find(
                  " | a enviar (A); remessa interrompida, arquivo pendente PG151299.REM\n"),
              std::string::npos)
        << listed.output;

    const HostRun run = remessa();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Cópia parcial de uma remessa interrompida apagada: " +
                              (folderPath / ".PG101100.REM.parcial").string() + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Arquivo " + (folderPath / "PG151299.REM").string() +
                              " de uma remessa interrompida apagado: o pagamento 501 não foi "
                              "marcado como enviado.\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(listed.output.find("PG151298"), std::string::npos) << listed.output;
    // The other database's marker stays, because this run cannot know whether that batch was sent.
    EXPECT_EQ(folder(),
              (std::vector<std::string>{".PG151298.REM.pendente", file.filename().string()}));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // That marker is still in the folder, yet the listing says nothing of it: lotes tells only
    // what concerns its own database.
    EXPECT_EQ(host({"--db", dbPath, "lotes"}).output.find("pendente"), std::string::npos);
}

// A batch with more problems than are listed: the first ones are printed whole, the rest counted,
// and the status line tells them all.
TEST_F(RemessaCommand, InconsistenciesPastTheFirstThousandAreCounted) {
    sql("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00'");
    // The batch's title items repeated up to 1,500 items.
    sqlite3* handle = zv::openServerConnection(dbPath);
    // The column list is read from the table itself (field 1 of table_info is the name), so the
    // copied rows carry every column. Only the key gets a new value, from 2000001 to 2001500, and
    // the rest comes from the source row.
    std::string columns, values;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA table_info(ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO)", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string c = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        columns += (columns.empty() ? "" : ", ") + c;
        values += (values.empty() ? "" : ", ") +
                  (c == "SEQUENCIAL_ITEM_PAGAMENTO" ? std::string("2000000 + n.i") : "s." + c);
    }
    sqlite3_finalize(st);
    // The recursive part counts from 1 to 1,500 and is joined to one source row, the title item of
    // batch 501 with the lowest key, which gives 1,500 copies of it.
    const std::string grow =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500)"
        " INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (" +
        columns + ") SELECT " + values +
        " FROM n, ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO s WHERE s.SEQUENCIAL_ITEM_PAGAMENTO ="
        " (SELECT MIN(SEQUENCIAL_ITEM_PAGAMENTO) FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO"
        "  WHERE SEQUENCIAL_PAGAMENTO = 501 AND TIPO = 'D')";
    ASSERT_EQ(sqlite3_exec(handle, grow.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    zv::closeServerConnection(handle);
    // The total is read back because the batch had title items of its own before the copies were
    // added.
    const std::int64_t titles = std::stoll(
        one("SELECT COUNT(*) FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO ="
            " 501 AND TIPO = 'D'"));
    ASSERT_GT(titles, 1000);

    const HostRun run = remessa();
    EXPECT_EQ(run.status, 3) << run.output.substr(0, 2000);
    const auto lines = linesOf(run.output);
    const auto settled = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with(": Título já está liquidado!");
    });
    EXPECT_EQ(settled, 1000);
    ASSERT_LT(titles, 2000);  // the count below is written without a thousands mark
    // Of 1,505 titles, for instance, 1,000 are listed and the line says "e mais 505", while the
    // status line still gives 1505.
    EXPECT_NE(run.output.find("\n  e mais " + std::to_string(titles - 1000) +
                              " inconsistências, não listadas uma a uma\n"),
              std::string::npos)
        << [&] {
               // The message leaves out the thousand repeated lines, so a failure shows the part
               // of the output that matters. The lambda runs only when the check fails.
               std::string other;
               for (const auto& l : lines)
                   if (!l.ends_with("liquidado!")) other += l + "\n";
               return other;
           }();
    EXPECT_NE(run.output.find("(" + std::to_string(titles) + ")"), std::string::npos);
    // The log table stops at the same thousand as the printed list.
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "1000");
    EXPECT_TRUE(fs::exists(dir / "saida" / "visualizacao-1.pdf"));
    EXPECT_EQ(batchState(), "A/-");
}

// Two databases whose paying accounts name one remittance folder.
class TwoDatabasesOneFolder : public RemessaCommand {
  protected:
    // The base SetUp runs first because it creates the folder this one builds on. The second
    // database comes from the host's own init command and then gets the same remittance folder for
    // its account 7.
    void SetUp() override {
        RemessaCommand::SetUp();
        fs::create_directories(dir / "outro");
        otherDb = (dir / "outro" / "outro.db").string();
        ASSERT_EQ(host({"--db", otherDb, "init"}).status, 0);
        onOther(
            "UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir / "remessas").string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 7");
    }
    // The helpers of the base class work on dbPath, so the two paths are swapped for the length of
    // the call and swapped back. Nothing else may use dbPath in between.
    void onOther(const std::string& text) {
        std::swap(dbPath, otherDb);
        sql(text);
        std::swap(dbPath, otherDb);
    }
    std::string otherState() {
        std::swap(dbPath, otherDb);
        const std::string s = batchState();
        std::swap(dbPath, otherDb);
        return s;
    }
    std::vector<std::string> args(const std::string& db) {
        return {"--db", db, "--out", (dir / "saida").string(), "remessa", "bradescocnab240", "501"};
    }
    std::string otherDb;
};

// A marker another database left beside its sent file (a run killed after its commit), and a
// stray copy of one that names no database: this database's run tells them and touches neither
// the markers nor the sent file; its own file takes another name.
TEST_F(TwoDatabasesOneFolder, MarkerOfAnotherDatabaseNeverCostsItsSentFile) {
    ASSERT_EQ(host(args(otherDb)).status, 0);
    ASSERT_EQ(otherState(), "E/" + todaysFirstName());
    const std::string sentBytes = zv::test::readFile(file);
    const fs::path folderPath = dir / "remessas";
    const std::string name = file.filename().string();
    // A finished run clears its marker, so one is written again here with the true identities of
    // the other database and its file. It looks exactly like the marker of a run killed after its
    // commit.
    std::ofstream(folderPath / ("." + name + ".pendente")) << zv::pendingMarkerText(
        501, todaysFirstName(), name, zv::databaseIdentity(otherDb), zv::fileIdentity(file));
    // This marker has just three lines, with the batch, the name and the file, but no database.
    // The run has to treat it as belonging to someone else.
    std::ofstream(folderPath / ".copia.pendente") << "501\n"
                                                  << todaysFirstName() << "\n"
                                                  << name << "\n";

    // The other database's file occupies this run's first name, so the dialog opens and the
    // answers supply another one.
    const fs::path chosen = folderPath / "deste.rem";
    const HostRun run = remessa({"--answers", answers("ok\nfile: " + chosen.string() + "\nok\n")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("de uma remessa de outro banco de dados (" + zv::databaseIdentity(otherDb) +
                        "), pagamento 501, arquivo " + file.string() + ": nada foi mexido"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("de uma remessa de outro banco de dados (que ela não diz)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(zv::test::readFile(file), sentBytes);
    EXPECT_EQ(otherState(), "E/" + todaysFirstName());
    EXPECT_EQ(batchState(), "E/deste");
    // The list is in byte order: ".PG" before ".copia", then "PG" before "deste". Both markers are
    // still present after a successful run.
    EXPECT_EQ(folder(), (std::vector<std::string>{"." + name + ".pendente", ".copia.pendente", name,
                                                  "deste.rem"}));
}

// Both databases run at once, again and again: a run either has the folder or is refused; no sent
// file is ever removed or replaced, and each batch marked sent has its own whole file.
TEST_F(TwoDatabasesOneFolder, RunsTogetherNeverLoseOrShareAFile) {
    // The other database's batch is one item shorter, so each file tells whose it is.
    onOther(
        "DELETE FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO ="
        " (SELECT MAX(SEQUENCIAL_ITEM_PAGAMENTO) FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"
        "  WHERE SEQUENCIAL_PAGAMENTO = 501)");
    auto reset = [&] {
        for (const auto& e : fs::directory_iterator(dir / "remessas")) fs::remove(e.path());
        const std::string open =
            "UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL WHERE "
            "SEQUENCIAL_PAGAMENTO = 501";
        sql(open);
        onOther(open);
    };
    // Each database runs alone once to learn the size of its file. Later the size tells which
    // batch a file really holds, whatever its name, and that works only while the two sizes
    // differ.
    ASSERT_EQ(host(args(dbPath)).status, 0);
    const std::uintmax_t ownSize = fs::file_size(file);
    reset();
    ASSERT_EQ(host(args(otherDb)).status, 0);
    const std::uintmax_t otherSize = fs::file_size(file);
    ASSERT_NE(otherSize, ownSize);
    reset();

    // Returns as soon as the child is started, unlike host(), so the two processes can overlap.
    // The caller has to collect both with waitpid.
    auto start = [&](const std::string& db) {
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            // The arguments are kept in a named vector because argv holds pointers into its
            // strings until execv.
            const std::vector<std::string> a = args(db);
            std::vector<char*> argv{const_cast<char*>(ZV_HOST_PATH)};
            for (const auto& x : a) argv.push_back(const_cast<char*>(x.c_str()));
            argv.push_back(nullptr);
            execv(ZV_HOST_PATH, argv.data());
            _exit(127);
        }
        return child;
    };
    int sent = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        // The database that starts first alternates, so neither gets the head start in all the
        // tries.
        const pid_t first = start(i % 2 ? otherDb : dbPath);
        const pid_t second = start(i % 2 ? dbPath : otherDb);
        int status = 0;
        waitpid(first, &status, 0);
        waitpid(second, &status, 0);

        const std::string own = batchState(), other = otherState();
        std::vector<std::string> names;
        for (const auto& [state, size] : {std::pair{own, ownSize}, std::pair{other, otherSize}}) {
            // "A/-" is a run that was refused the folder and sent nothing. It is a valid outcome,
            // so there is no file to check for it.
            if (state == "A/-") continue;
            ASSERT_TRUE(state.starts_with("E/")) << state;
            ++sent;
            const fs::path f = dir / "remessas" / (state.substr(2) + ".REM");
            ASSERT_TRUE(fs::exists(f)) << state << " has no file";
            // A file of the other size under this name would mean that one run had replaced or
            // claimed the other's file.
            EXPECT_EQ(fs::file_size(f), size) << state;
            names.push_back(state);
        }
        EXPECT_FALSE(names.size() == 2 && names[0] == names[1]) << "one file for both batches";
        // Both runs may not give way to each other: one of them must get the folder.
        EXPECT_FALSE(names.empty()) << "neither run sent its batch";
        for (const auto& e : fs::directory_iterator(dir / "remessas"))
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
        reset();
    }
    // Follows from at least one sent batch in each of the 20 tries; 40 would mean that both went
    // out every time.
    EXPECT_GE(sent, 20);
}

TEST_F(RemessaCommand, BatchNumbersPastThirtyTwoBitsRun) {
    // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit number, so a conversion to
    // int on the way would change it. The listing, the run and the final update must all carry the
    // full value.
    copyBatch(501, 3000000000, "2026-12-18 00:00:00");
    const HostRun listed = host({"--db", dbPath, "lotes"});
    EXPECT_NE(listed.output.find("3000000000 | 18/12/2026 | 237 | CNAB 240 | 7 | "),
              std::string::npos)
        << listed.output;
    const HostRun run = remessa({}, "bradescocnab240", 3000000000);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(batchState(3000000000), "E/" + todaysFirstName());
    // Batch number 0 is refused with status 2 and does not stand for some default batch.
    EXPECT_EQ(remessa({}, "bradescocnab240", 0).status, 2);
}

}  // namespace
