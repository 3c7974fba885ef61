// The HSBC and Unibanco jobs through the built library, as the host runs them, on a real embedded
// database made from the DDL files and the demo seeds.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include "host/remittance_queries.h"
#include "host/session.h"
#include "hsbc/demo_batch.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "unibanco/demo_batch.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv {
namespace {

namespace fs = std::filesystem;
using host::kHostAlias;

struct Bank {
    const char* name;
    const char* seed;
    int payment;
    int account;
    std::vector<std::string> (*golden)();
    int sequence;                      // SEQUENCIAL_PAGA_ELETRONICO before the run
    std::pair<double, double> totals;  // ValorTotalGerado, ValorTotalPagar
    const char* refuse;                // makes one row's modality one the file has no record for
    const char* refusedKeys;           // SEQUENCIAL_TITULO_PAGAR/CODIGO_FORNECEDOR of that row
};

const Bank kBanks[] = {
    {"hsbc",
     "demo_remittance_hsbc",
     3990,
     399,
     remessa::testing::hsbc::goldenLines,
     80,
     {remessa::testing::hsbc::kTotal, remessa::testing::hsbc::kTotal},
     "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '16'"
     " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 3991",
     "39901/3991"},
    {"unibanco",
     "demo_remittance_unibanco",
     4090,
     409,
     remessa::testing::unibanco::goldenLines,
     90,
     {remessa::testing::unibanco::kPaidTotal, remessa::testing::unibanco::kPaidTotal},
     "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '08'"
     " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4091",
     "40901/4091"},
};

void PrintTo(const Bank& b, std::ostream* os) {
    *os << b.name;
}

class HsbcUnibancoEndToEnd : public ::testing::TestWithParam<Bank> {
  protected:
    void SetUp() override {
        const Bank& b = GetParam();
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_hsbc_unibanco_e2e" / b.name /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        options_.databasePath = (dir_ / "zorvafin.db").string();
        options_.libraryPath = ZV_LIBRARY_PATH;
        createDatabase(options_.databasePath);
        sqlite3* db = openServerConnection(options_.databasePath);
        loadSeed(db, "demo");
        loadSeed(db, b.seed);
        closeServerConnection(db);
        session_ = std::make_unique<host::HostSession>(options_);
        session_->openDatabase();
        session_->database();
        session_->writeSessionRows();
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir_ / "remessas").string() +
            "' WHERE SEQUENCIAL_CONTA_CORRENTE = " + std::to_string(b.account));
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
        const Bank& b = GetParam();
        return one("SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM "
                   "ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
                   std::to_string(b.payment)) +
               "/" +
               one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"
                   " WHERE SEQUENCIAL_CONTA_CORRENTE = " +
                   std::to_string(b.account));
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

TEST_P(HsbcUnibancoEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Bank& b = GetParam();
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
    for (const auto& l : b.golden()) golden += l + "\r\n";
    EXPECT_EQ(written, golden);
    EXPECT_EQ(batchState(), "E/PG151200/" + std::to_string(b.sequence + 1));
    EXPECT_EQ(totals_, b.totals);
}

TEST_P(HsbcUnibancoEndToEnd, RefusedRowIsLoggedAndNothingChanges) {
    const Bank& b = GetParam();
    sql(b.refuse);
    HeadlessScreen screen;
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO ="
                  " 'Modalidade de pagamento inválida ou não preenchida!'"),
              "1");
    // The log row names the title and its supplier, each in its own column.
    EXPECT_EQ(one("SELECT SEQUENCIAL_TITULO_PAGAR || '/' || CODIGO_FORNECEDOR FROM"
                  " ZORVA_FIN.LOG_REMESSA_PAGFOR"),
              b.refusedKeys);
    EXPECT_EQ(batchState(), "A/-/" + std::to_string(b.sequence));
    EXPECT_FALSE(fs::exists(dir_ / "remessas" / "PG151200.REM"));
}

INSTANTIATE_TEST_SUITE_P(Banks, HsbcUnibancoEndToEnd, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
