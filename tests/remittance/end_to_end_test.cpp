// The Bradesco CNAB 240 job through the built library, as the host runs it, on a real embedded
// database made from the DDL files and the demo seeds.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch_queries.h"
#include "demo_batch.h"
#include "host/remittance_queries.h"
#include "host/session.h"
#include "host_job_test.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/test_folder.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker calls this hook by name, so it needs C linkage and must stay outside the
    // namespaces. It suppresses leaks whose call stack passes through the named library and leaves
    // the others reported.
    return "leak:libfontconfig.so\n";
}

namespace zv {
namespace {

namespace fs = std::filesystem;
using host::kHostAlias;

// Each test opens its own demo session, changes rows by SQL where needed, scripts the dialogs on a
// HeadlessScreen and then calls runJob(). The results are read back from the database and from the
// output folder.
class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so a file written by one test cannot satisfy or
        // upset a check in another.
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_e2e" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        session_ = remessa::testing::openDemoSession(options_, dir_, "demo_remittance", 0);
    }
    void TearDown() override { session_.reset(); }

    void sql(const std::string& text) { remessa::testing::execSql(kHostAlias, text); }
    std::string one(const std::string& text) {
        return remessa::testing::firstValue(kHostAlias, text);
    }

    // Runs the export on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        // The clock has to be fixed before the forms and the job run: date and time go into the
        // file header, and day and month into the file name.
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
        host::prepareHostRemittanceForm(form, 501);
        TF_Enviar_Pagamento_Banco* ref = &form;
        // The job takes the address of the form pointer, hence the local `ref`. Both forms have to
        // outlive the call, as the record counts are read from `senha` afterwards.
        session_->job("ex_gera_pagamento_eletronico_bradescocnab240")(&ref, &senha, nullptr);
        // Not reached when the job throws, so after a refused run the counters keep their initial
        // zeros.
        counters_ = {senha.QtdeRegistrosArquivo, senha.QtdeRegistrosConferidos};
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
    std::pair<double, double> counters_;
};

TEST_F(EndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const fs::path file = dir_ / "remessas" / "PG151200.REM";
    HeadlessScreen screen;
    // The answer is scripted before the run, because the job asks for it while runJob() is still
    // executing. Failures() then tells whether the dialogs went as scripted.
    screen.Answer(mrOk, "Arquivo " + file.string() + " gerado !");
    runJob();
    EXPECT_TRUE(screen.Failures().empty());

    std::string golden;
    // Each record ends with CR and LF, the last one too, so the comparison covers the line ends as
    // well as the fields.
    for (const auto& l : remessa::testing::demoGoldenLines()) golden += l + "\r\n";
    EXPECT_EQ(test::readFile(file), golden);
    EXPECT_EQ(
        one("SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501"),
        "E");
    EXPECT_EQ(one("SELECT NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE "
                  "SEQUENCIAL_PAGAMENTO = 501"),
              "PG151200");
    // The seeded counter is 12: a file that was written moves it to 13, while the refused run in
    // the next test leaves it at 12.
    EXPECT_EQ(
        one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"),
        "13");
    // 32 is the number of all records in the file and 16 that of its detail records, without the
    // headers and trailers of file and lots.
    EXPECT_EQ(counters_, (std::pair<double, double>{32, 16}));
}

TEST_F(EndToEnd, SettledTitleIsLoggedReportedAndNothingChanges) {
    // A settlement date on title 9002, the second demo item, is enough to refuse the whole batch,
    // although the other six items are good.
    sql("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00' WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 9002");
    HeadlessScreen screen;
    // The order matters: the report preview is closed first, and the cancellation message comes
    // after it.
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty());
    EXPECT_EQ(one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"),
              "Título já está liquidado!");
    EXPECT_EQ(one("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "9002");
    EXPECT_EQ(
        one("SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501"),
        "A");
    EXPECT_EQ(
        one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"),
        "12");
    EXPECT_FALSE(fs::exists(dir_ / "remessas" / "PG151200.REM"));
}

// Returns the first column of each row in the order of the query, so a caller that relies on
// positions needs an ORDER BY.
std::vector<std::string> allRows(const std::string& text) {
    TQuery q(kHostAlias);
    q.SQL().Add(text);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    return out;
}

// A payment amount stored as text that is no number stops the run with the row named; it is
// never sent as a zero payment.
TEST_F(EndToEnd, TextInTheAmountColumnStopsTheRunNamingTheRow) {
    // SQLite stores text in a numeric column when it cannot be converted, which makes this state
    // possible in a real database.
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = 'abc' WHERE "
        "SEQUENCIAL_ITEM_PAGAMENTO = 2");
    HeadlessScreen screen;
    // A try block instead of EXPECT_THROW, because the message has to be checked: it must name the
    // value, the column, the table and the row's key.
    try {
        runJob();
        ADD_FAILURE() << "the run ended without an error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "Valor 'abc' na coluna VALOR_BRUTO da tabela ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"
                  " (SEQUENCIAL_ITEM_PAGAMENTO = 2) não é um número.");
    }
    EXPECT_EQ(
        one("SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501"),
        "A");
    EXPECT_FALSE(fs::exists(dir_ / "remessas" / "PG151200.REM"));
}

// Two items of half a cent each: rounded apart they would not add up to the batch total, so each
// is an inconsistency naming its title, and no file is written.
TEST_F(EndToEnd, AmountWithAFractionOfACentIsLoggedNamingTheTitle) {
    // Sequences 1 and 2 are titles 9001 and 9002, so the log sorted by title has NF-1001 first.
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = 0.005 WHERE "
        "SEQUENCIAL_ITEM_PAGAMENTO IN (1, 2)");
    HeadlessScreen screen;
    screen.CloseWindow();
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty());
    const auto log = allRows(
        "SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR ORDER BY SEQUENCIAL_TITULO_PAGAR");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Título NF-1001: o valor 0,005 tem fração de centavo!");
    EXPECT_EQ(
        one("SELECT SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501"),
        "A");
    EXPECT_FALSE(fs::exists(dir_ / "remessas" / "PG151200.REM"));
}

TEST_F(EndToEnd, SecondFileOfThePaymentDateGetsTheNextNumber) {
    // The batch already has a name from an earlier run, ending in 00. Its own old number must not
    // decide the new one.
    sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET NOME_ARQUIVO = 'PG101200' WHERE "
        "SEQUENCIAL_PAGAMENTO = 501");
    // Another batch sent for the same payment date, 18 December, whose file ended in 04. The next
    // number is therefore 05, while the 1512 in the new name comes from the day of the run and not
    // from the older names.
    sql("INSERT INTO ZORVA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
        "DATA_PAGAMENTO,"
        " SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO, NOME_ARQUIVO) VALUES (400, 41, '2026-12-18 "
        "00:00:00', 7,"
        " 'E', 'E', 'PG101204')");
    HeadlessScreen screen;
    screen.Answer(mrOk);
    runJob();
    EXPECT_TRUE(fs::exists(dir_ / "remessas" / "PG151205.REM"));
    EXPECT_EQ(one("SELECT NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE "
                  "SEQUENCIAL_PAGAMENTO = 501"),
              "PG151205");
}

}  // namespace
}  // namespace zv
