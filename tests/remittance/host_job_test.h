#pragma once
// A remittance job through the built library, as the host runs it, on a real embedded database
// made from the DDL files, the demo seed and the writer's own seed. A suite names its jobs in a
// parameter table: each row has the export's suffix (`name`, or `job` where rows share one
// export), the seed, the demo batch and its paying account.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch_queries.h"
#include "host/remittance_queries.h"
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
#include "tests/support/test_folder.h"

namespace zv::remessa::testing {

namespace fs = std::filesystem;
using host::kHostAlias;

// A host session on a fresh embedded database in `dir`, made from the DDL files, the demo seed and
// `seed`, with the remittance folder of the paying account `account` (of every account when 0) at
// dir/remessas, and the library loaded and synchronised. `options` must outlive the session.
inline std::unique_ptr<host::HostSession> openDemoSession(host::HostOptions& options,
                                                          const fs::path& dir,
                                                          const std::string& seed,
                                                          int64_t account) {
    fs::remove_all(dir);
    fs::create_directories(dir / "remessas");
    options.databasePath = (dir / "zorvafin.db").string();
    options.libraryPath = ZV_LIBRARY_PATH;
    createDatabase(options.databasePath);
    sqlite3* db = openServerConnection(options.databasePath);
    loadSeed(db, "demo");
    loadSeed(db, seed);
    closeServerConnection(db);
    auto session = std::make_unique<host::HostSession>(options);
    session->openDatabase();
    session->database();
    session->writeSessionRows();
    TQuery q(kHostAlias);
    q.SQL().Add(
        "UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :dir");
    if (account != 0) q.SQL().Add(" WHERE SEQUENCIAL_CONTA_CORRENTE = :account");
    q.ParamByName("dir").SetAsString((dir / "remessas").string());
    if (account != 0) q.ParamByName("account").SetAsInteger(account);
    q.ExecSQL();
    session->loadLibrary();
    session->dbSync();
    return session;
}

template <class Job>
class HostJobTest : public ::testing::TestWithParam<Job> {
  protected:
    void SetUp() override {
        const Job& j = this->GetParam();
        // One folder per suite, test and process: ctest runs the tests side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "." + info->name() + "." +
                             std::to_string(::getpid());
        std::replace(folder.begin(), folder.end(), '/', '_');
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_e2e" / folder;
        session_ = openDemoSession(options_, dir_, j.seed, j.account);
    }
    void TearDown() override {
        session_.reset();
        fs::remove_all(dir_);
    }

    void sql(const std::string& text) { execSql(kHostAlias, text); }
    std::string one(const std::string& text) { return firstValue(kHostAlias, text); }
    std::string batchState() {
        return testing::batchState(kHostAlias, this->GetParam().payment, this->GetParam().account);
    }

    // Runs the job on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        const Job& j = this->GetParam();
        std::string job = j.name;
        if constexpr (requires { j.job; }) job = j.job;
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
        host::prepareHostRemittanceForm(form, j.payment);
        TF_Enviar_Pagamento_Banco* ref = &form;
        session_->job("ex_gera_pagamento_eletronico_" + job)(&ref, &senha, nullptr);
        totals_ = {senha.ValorTotalGerado, senha.ValorTotalPagar};
    }

    // The demo batch gives the hand-written file (`golden`, lines ended by CR LF) under `file`
    // with the final message "Arquivo <path>" + `done`, is marked sent under its name and moves
    // the account's sequence on from `sequence`; the confirmation form shows `totals`.
    void expectGoldenRun(const char* file, const char* done, const std::vector<std::string>& golden,
                         int sequence, std::pair<double, double> totals) {
        const fs::path path = dir_ / "remessas" / file;
        HeadlessScreen screen;
        screen.Answer(mrOk, "Arquivo " + path.string() + done);
        try {
            runJob();
        } catch (const std::exception& e) {
            FAIL() << e.what()
                   << "; log: " << one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
        }
        EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();

        const std::string written = zv::test::readFile(path);
        std::string expected;
        for (const auto& l : golden) expected += l + "\r\n";
        EXPECT_EQ(written, expected);
        EXPECT_EQ(batchState(),
                  "E/" + fs::path(file).stem().string() + "/" + std::to_string(sequence + 1));
        EXPECT_EQ(totals_, totals);
    }

    // The validation refuses the batch: the inconsistency report, the writer's cancel message and
    // the silent abort; the batch stays open and no file is written.
    void expectRefusedRun(const char* file, int sequence,
                          const char* cancel = "Envio do arquivo cancelado !") {
        HeadlessScreen screen;
        screen.CloseWindow();  // the inconsistency report's preview
        screen.Answer(mrOk, cancel);
        EXPECT_THROW(runJob(), EAbort);
        EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
        EXPECT_EQ(batchState(), "A/-/" + std::to_string(sequence));
        EXPECT_FALSE(fs::exists(dir_ / "remessas" / file));
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
    std::pair<double, double> totals_;
};

}  // namespace zv::remessa::testing
