// The Itaú job on the host's forms over a real embedded database made from the DDL files and the
// demo seeds, as the host runs it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch_queries.h"
#include "host/remittance_queries.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "itau/demo_batch.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "remittance/itau_gera_pagamento.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives every test its own in-memory database and its own output folder, named after the test. The
// form, the queries and the helpers reach the database through the alias Data_Base, not through
// the handle.
class ItauHostRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_itau_host" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would spoil the check that a refused batch writes nothing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        handle_ = openServerConnection(":memory:", "ZORVA");
        // The tables must exist before the seeds fill them.
        loadSchema(handle_);
        loadSeed(handle_, "demo");
        loadSeed(handle_, "demo_remittance_itau");
        database_.SetHandle(handle_);
        // Sends the file of account 8 to this test's folder, whatever directory the seed holds.
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            dir_.string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 8");
    }
    void TearDown() override {
        // The database object outlives this method, so it has to let go of the handle before the
        // connection closes.
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
    }

    void sql(const std::string& text) { remessa::testing::execSql("Data_Base", text); }
    std::string one(const std::string& text) {
        return remessa::testing::firstValue("Data_Base", text);
    }
    std::string batchState() { return remessa::testing::batchState("Data_Base", 601, 8); }

    // Runs the job on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        // A fixed clock keeps the dates in the file and its name, PG151200, the same on every run.
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        host::prepareHostRemittanceForm(form, 601);
        TF_Enviar_Pagamento_Banco* ref = &form;
        GeraPagamentoEletronicoItau(&ref, &senha);
        // The form holding the totals dies with this method, so they are copied out. If the job
        // throws, they keep their zeros.
        totals_ = {senha.ValorTotalGerado, senha.ValorTotalPagar};
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{"Data_Base"};
    std::pair<double, double> totals_;
};

TEST_F(ItauHostRun, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const fs::path file = dir_ / "PG151200.REM";
    HeadlessScreen screen;
    // The answer is laid down before the run because the job asks while it is running.
    screen.Answer(mrOk, "Arquivo " + file.string() + " gerado !");
    runJob();
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();

    const std::string written = zv::test::readFile(file);
    std::string golden;
    for (const auto& l : remessa::testing::itau::goldenLines()) golden += l + "\r\n";
    EXPECT_EQ(written, golden);
    // The batch goes from A/-/30 to sent, with its file name and the number raised by one.
    EXPECT_EQ(batchState(), "E/PG151200/31");
    // Exact comparison of doubles works here because 4355.75 has an exact binary form.
    EXPECT_EQ(totals_, (std::pair<double, double>{4355.75, 4355.75}));
}

TEST_F(ItauHostRun, BillWithoutTypedLineIsLoggedAndNothingChanges) {
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET LINHA_DIGITAVEL_BOLETO = NULL"
        " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 6002");
    HeadlessScreen screen;
    // The two replies stand in the order the job needs them: first the preview, then the message.
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"),
              "\"Pagamento\" obriga que seja informado a linha digitável do boleto!");
    EXPECT_EQ(one("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "9102");
    // A refused batch keeps its state and does not use up a number.
    EXPECT_EQ(batchState(), "A/-/30");
    EXPECT_FALSE(fs::exists(dir_ / "PG151200.REM"));
}

}  // namespace
}  // namespace zv
