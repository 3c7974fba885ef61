// The Santander and generic CNAB 240 jobs through the built library, as the host runs them, on a
// real embedded database made from the DDL files and the demo seeds (with the bank rows the
// generic writer reads).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include "generic/demo_batch.h"
#include "host/session.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "host/remittance_queries.h"
#include "santander/demo_batch.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv {
namespace {

namespace fs = std::filesystem;
using host::kHostAlias;

struct JobRun {
    const char* name;
    const char* job;
    const char* seed;
    int payment;
    int account;
    const char* file;
    const char* done;
    std::vector<std::string> (*golden)();
    int sequence;                      // SEQUENCIAL_PAGA_ELETRONICO before the run
    std::pair<double, double> totals;  // ValorTotalGerado, ValorTotalPagar
};

const JobRun kRuns[] = {
    {"santander",
     "santander",
     "demo_remittance_santander",
     3300,
     33,
     "PG151200.TXT",
     " gerado!",
     remessa::testing::santander::goldenLines,
     80,
     {3260.50, 3260.50}},
    {"sicredi",
     "cnab240",
     "demo_remittance_cnab240",
     7480,
     748,
     "PG151200.REM",
     " gerado !",
     remessa::testing::generic::sicrediGolden,
     90,
     {0, 0}},
    {"banrisul",
     "cnab240",
     "demo_remittance_cnab240",
     4100,
     41,
     "PG151200.REM",
     " gerado !",
     remessa::testing::generic::banrisulGolden,
     20,
     {0, 0}},
};

void PrintTo(const JobRun& r, std::ostream* os) {
    *os << r.name;
}

class SantanderGenericEndToEnd : public ::testing::TestWithParam<JobRun> {
  protected:
    void SetUp() override {
        const JobRun& r = GetParam();
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_santander_generic_e2e" / r.name /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        options_.databasePath = (dir_ / "zorvafin.db").string();
        options_.libraryPath = ZV_LIBRARY_PATH;
        createDatabase(options_.databasePath);
        sqlite3* db = openServerConnection(options_.databasePath);
        loadSeed(db, "demo");
        loadSeed(db, r.seed);
        closeServerConnection(db);
        session_ = std::make_unique<host::HostSession>(options_);
        session_->openDatabase();
        session_->database();
        session_->writeSessionRows();
        TQuery q(kHostAlias);
        q.SQL().Add(
            "UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :dir"
            " WHERE SEQUENCIAL_CONTA_CORRENTE = :account");
        q.ParamByName("dir").SetAsString((dir_ / "remessas").string());
        q.ParamByName("account").SetAsInteger(r.account);
        q.ExecSQL();
        session_->loadLibrary();
        session_->dbSync();
    }
    void TearDown() override { session_.reset(); }

    void sql(const std::string& text) {
        TQuery q(kHostAlias);
        q.SQL().Add(text);
        q.ExecSQL();
    }
    std::string one(const std::string& text) {
        TQuery q(kHostAlias);
        q.SQL().Add(text);
        q.Open();
        return q.IsEmpty() ? std::string("<none>") : q.Fields(0).AsString();
    }
    std::string batchState() {
        const JobRun& r = GetParam();
        return one("SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM "
                   "ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
                   std::to_string(r.payment)) +
               "/" +
               one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"
                   " WHERE SEQUENCIAL_CONTA_CORRENTE = " +
                   std::to_string(r.account));
    }

    // Runs the job on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
        host::prepareHostRemittanceForm(form, GetParam().payment);
        TF_Enviar_Pagamento_Banco* ref = &form;
        session_->job(std::string("ex_gera_pagamento_eletronico_") + GetParam().job)(&ref, &senha,
                                                                                     nullptr);
        totals_ = {senha.ValorTotalGerado, senha.ValorTotalPagar};
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
    std::pair<double, double> totals_;
};

TEST_P(SantanderGenericEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const JobRun& r = GetParam();
    const fs::path file = dir_ / "remessas" / r.file;
    HeadlessScreen screen;
    screen.Answer(mrOk, "Arquivo " + file.string() + r.done);
    try {
        runJob();
    } catch (const std::exception& e) {
        FAIL() << e.what()
               << "; log: " << one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    }
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();

    std::ifstream in(file, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string golden;
    for (const auto& l : r.golden()) golden += l + "\r\n";
    EXPECT_EQ(written, golden);
    EXPECT_EQ(batchState(), "E/PG151200/" + std::to_string(r.sequence + 1));
    EXPECT_EQ(totals_, r.totals);
}

// A row the layout writes no record for is refused before any file exists.
TEST_P(SantanderGenericEndToEnd, UnlistedRowIsLoggedAndNothingChanges) {
    const JobRun& r = GetParam();
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '44'"
        " WHERE SEQUENCIAL_ITEM_PAGAMENTO = " +
        std::to_string(r.payment + 1));
    HeadlessScreen screen;
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_NE(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "0");
    EXPECT_EQ(batchState(), "A/-/" + std::to_string(r.sequence));
    EXPECT_FALSE(fs::exists(dir_ / "remessas" / r.file));
}

INSTANTIATE_TEST_SUITE_P(Banks, SantanderGenericEndToEnd, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
