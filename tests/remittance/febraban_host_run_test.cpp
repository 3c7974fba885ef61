// The Banco do Brasil and Real jobs on the host's forms over a real embedded database made from
// the DDL files and the demo seeds, as the host runs them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "brasil/demo_batch.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "real/demo_batch.h"
#include "remittance/gera_pagamento_febraban.h"
#include "remittance/host_queries.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// One row per bank. Both tests run for each row, so a new bank needs its seed, job and golden
// lines here and no new test body.
struct Bank {
    const char* name;
    const char* seed;
    int payment;
    int account;
    void (*job)(TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*);
    std::vector<std::string> (*golden)();
    // A sent batch must leave this number one higher, a refused one must leave it alone.
    int sequence;  // SEQUENCIAL_PAGA_ELETRONICO before the run
    std::pair<double, double> totals;  // ValorTotalGerado, ValorTotalPagar
};

const Bank kBanks[] = {
    {"brasil", "demo_remittance_brasil", 1001, 101, GeraPagamentoEletronicoBrasil,
     remessa::testing::brasil::goldenLines, 50, {0, 0}},
    {"real", "demo_remittance_real", 3560, 356, GeraPagamentoEletronicoReal,
     remessa::testing::real::goldenLines, 70, {remessa::testing::real::kTotal, remessa::testing::real::kTotal}},
};

class FebrabanHostRun : public ::testing::TestWithParam<Bank> {
  protected:
    void SetUp() override {
        const Bank& b = GetParam();
        dir_ = fs::path(ZV_BINARY_DIR) / "remittance_febraban_host" / b.name;
        // Files of an earlier run go first, since the refusal test asserts that PG151200.REM is
        // absent.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        handle_ = openServerConnection(":memory:", "ZORVA");
        // The seeds insert into tables, so the schema has to be loaded before them.
        loadSchema(handle_);
        loadSeed(handle_, "demo");
        loadSeed(handle_, b.seed);
        // sql() and one() reach the connection through the name "Data_Base", so the handle must be
        // set before the UPDATE below.
        database_.SetHandle(handle_);
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            dir_.string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = " + std::to_string(b.account));
    }
    void TearDown() override {
        // database_ outlives this method, so it lets go of the handle before the connection
        // closes.
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
    }

    void sql(const std::string& text) {
        TQuery q("Data_Base");
        q.SQL().Add(text);
        q.ExecSQL();
    }
    std::string one(const std::string& text) {
        TQuery q("Data_Base");
        q.SQL().Add(text);
        q.Open();
        return q.IsEmpty() ? std::string("<none>") : q.Fields(0).AsString();
    }
    // Joins status, file name and the account's sequence into one text, so a single comparison
    // covers all three: "A/-/50" before a run for brasil, where '-' stands for a null name.
    std::string batchState() {
        const Bank& b = GetParam();
        return one("SELECT SITUACAO || '/' || NVL(NOME_ARQUIVO, '-') FROM ZORVA_FIN.PAGAMENTO_ELETRONICO"
                   " WHERE SEQUENCIAL_PAGAMENTO = " + std::to_string(b.payment)) +
               "/" +
               one("SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"
                   " WHERE SEQUENCIAL_CONTA_CORRENTE = " + std::to_string(b.account));
    }

    // Runs the job on the demo batch at 15/12/2026 08:30:05.
    void runJob() {
        // The file is compared byte for byte, so the job must not see the real date.
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
        TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
        remessa::prepareHostRemittanceForm(form, GetParam().payment);
        // The job takes the address of a form pointer, hence a named one.
        TF_Enviar_Pagamento_Banco* ref = &form;
        GetParam().job(&ref, &senha);
        // Copied out because senha dies with this method. If the job throws, this line is skipped
        // and the totals stay zero.
        totals_ = {senha.ValorTotalGerado, senha.ValorTotalPagar};
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{"Data_Base"};
    std::pair<double, double> totals_;
};

TEST_P(FebrabanHostRun, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Bank& b = GetParam();
    const fs::path file = dir_ / "PG151200.REM";
    HeadlessScreen screen;
    screen.Answer(mrOk, "Arquivo " + file.string() + " gerado !");
    try {
        runJob();
    } catch (const std::exception& e) {
        // The exception alone may not say which row was refused, so the first log text is added.
        // FAIL also leaves the test.
        FAIL() << e.what() << "; log: " << one("SELECT OBSERVACAO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    }
    // The streamed part runs only when the list is not empty, so front() is valid there.
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();

    // Binary mode keeps the CR LF pairs as they are on disk.
    std::ifstream in(file, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string golden;
    // The last line ends in CR LF too.
    for (const auto& l : b.golden()) golden += l + "\r\n";
    EXPECT_EQ(written, golden);
    // For brasil, 50 becomes 51: "E/PG151200/51".
    EXPECT_EQ(batchState(), "E/PG151200/" + std::to_string(b.sequence + 1));
    EXPECT_EQ(totals_, b.totals);
}

TEST_P(FebrabanHostRun, RefusedRowIsLoggedAndNothingChanges) {
    const Bank& b = GetParam();
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '07'"
        " WHERE SEQUENCIAL_PAGAMENTO = " + std::to_string(b.payment) + " AND MODALIDADE_PAGAMENTO = '16'");
    HeadlessScreen screen;
    // The answers are given in the order the windows open: the report first, then the cancel
    // message.
    screen.CloseWindow();  // the inconsistency report's preview
    screen.Answer(mrOk, "Envio do arquivo cancelado !");
    EXPECT_THROW(runJob(), EAbort);
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO ="
                  " 'Modalidade de pagamento inválida ou não preenchida!'"),
              "1");
    EXPECT_EQ(batchState(), "A/-/" + std::to_string(b.sequence));
    EXPECT_FALSE(fs::exists(dir_ / "PG151200.REM"));
}

// The bank's name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Banks, FebrabanHostRun, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
