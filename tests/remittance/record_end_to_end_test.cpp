// The PAGFOR 500 (both writers), Safra 400 and Citibank 600 jobs through the built library, as
// the host runs them, on a real embedded database made from the DDL files and the demo seeds.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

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
#include "record/demo_batches.h"
#include "host/remittance_queries.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv {
namespace {

namespace fs = std::filesystem;
using host::kHostAlias;
namespace demo = remessa::testing::record;

struct Writer {
    const char* name;  // the export's suffix
    const char* seed;
    int payment;
    int account;
    std::vector<std::string> (*golden)();
    int sequence;  // SEQUENCIAL_PAGA_ELETRONICO before the run
    double total;  // ValorTotalGerado and ValorTotalPagar
};

const Writer kWriters[] = {
    {"bradesco", "demo_remittance_pagfor", 2370, 237, demo::pagforGoldenLines, 20, 9455.50},
    {"bradesco_v2", "demo_remittance_pagfor", 2370, 237, demo::pagforV2GoldenLines, 20, 9455.50},
    {"safra", "demo_remittance_safra", 4220, 422, demo::safraGoldenLines, 30, 2030.50},
    {"citibank", "demo_remittance_citibank", 7450, 745, demo::citibankGoldenLines, 40, 1135.00},
};

void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}

class RecordEndToEnd : public ::testing::TestWithParam<Writer> {
  protected:
    void SetUp() override {
        const Writer& w = GetParam();
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_record_e2e" / w.name /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        options_.databasePath = (dir_ / "zorvafin.db").string();
        options_.libraryPath = ZV_LIBRARY_PATH;
        createDatabase(options_.databasePath);
        sqlite3* db = openServerConnection(options_.databasePath);
        loadSeed(db, "demo");
        loadSeed(db, w.seed);
        closeServerConnection(db);
        session_ = std::make_unique<host::HostSession>(options_);
        session_->openDatabase();
        session_->database();
        session_->writeSessionRows();
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir_ / "remessas").string() +
            "' WHERE SEQUENCIAL_CONTA_CORRENTE = " + std::to_string(w.account));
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
        const Writer& w = GetParam();
        return one("SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM "
                   "ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
                   std::to_string(w.payment)) +
               "/" +
               one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"
                   " WHERE SEQUENCIAL_CONTA_CORRENTE = " +
                   std::to_string(w.account));
    }

    // Runs the job on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
        host::prepareHostRemittanceForm(form, GetParam().payment);
        TF_Enviar_Pagamento_Banco* ref = &form;
        session_->job(std::string("ex_gera_pagamento_eletronico_") + GetParam().name)(&ref, &senha,
                                                                                      nullptr);
        totals_ = {senha.ValorTotalGerado, senha.ValorTotalPagar};
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
    std::pair<double, double> totals_;
};

TEST_P(RecordEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Writer& w = GetParam();
    const fs::path file = dir_ / "remessas" / "PG151200.REM";
    HeadlessScreen screen;
    screen.Answer(mrOk, "Arquivo " + file.string() + " gerado !");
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
    for (const auto& l : w.golden()) golden += l + "\r\n";
    EXPECT_EQ(written, golden);
    EXPECT_EQ(batchState(), "E/PG151200/" + std::to_string(w.sequence + 1));
    EXPECT_EQ(totals_, std::make_pair(w.total, w.total));
}

TEST_P(RecordEndToEnd, EmptyBatchTellsThereIsNothingToSend) {
    const Writer& w = GetParam();
    sql("DELETE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
        std::to_string(w.payment));
    HeadlessScreen screen;
    screen.Answer(mrOk,
                  "O lote de pagamento não tem pagamentos: não há nada a enviar ao banco e nenhum "
                  "arquivo foi gerado.");
    runJob();
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(batchState(), "A/-/" + std::to_string(w.sequence));
    EXPECT_TRUE(fs::is_empty(dir_ / "remessas"));
}

INSTANTIATE_TEST_SUITE_P(Writers, RecordEndToEnd, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
