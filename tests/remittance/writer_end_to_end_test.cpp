// The bank writers' jobs through the built library, as the host runs them, on a real embedded
// database made from the DDL files and the demo seeds (with the bank rows the generic CNAB 240
// writer reads), one table a writer family.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brasil/demo_batch.h"
#include "generic/demo_batch.h"
#include "host_job_test.h"
#include "hsbc/demo_batch.h"
#include "real/demo_batch.h"
#include "record/demo_batches.h"
#include "santander/demo_batch.h"
#include "unibanco/demo_batch.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv::remessa::testing {
namespace {

struct JobRun {
    const char* name;
    const char* job;  // the export's suffix
    const char* seed;
    int payment;
    int account;
    std::vector<std::string> (*golden)();
    int sequence;                      // SEQUENCIAL_PAGA_ELETRONICO before the run
    std::pair<double, double> totals;  // ValorTotalGerado, ValorTotalPagar
    const char* file = "PG151200.REM";
    const char* done = " gerado !";
    // Makes one row's modality one the file has no record for; none where the table has no case.
    const char* refuse = nullptr;
    // How many log rows say "Modalidade de pagamento inválida ou não preenchida!"; none: the log
    // holds some row.
    const char* refusedRows = nullptr;
    const char* refusedKeys = nullptr;  // SEQUENCIAL_TITULO_PAGAR/CODIGO_FORNECEDOR of the log row
    const char* cancel = "Envio do arquivo cancelado !";  // the message after the report
};

void PrintTo(const JobRun& r, std::ostream* os) {
    *os << r.name;
}

const JobRun kCnab240[] = {
    {.name = "brasil",
     .job = "brasil",
     .seed = "demo_remittance_brasil",
     .payment = 1001,
     .account = 101,
     .golden = brasil::goldenLines,
     .sequence = 50,
     .totals = {0, 0},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '07'"
               " WHERE SEQUENCIAL_PAGAMENTO = 1001 AND MODALIDADE_PAGAMENTO = '16'",
     .refusedRows = "1"},
    {.name = "real",
     .job = "real",
     .seed = "demo_remittance_real",
     .payment = 3560,
     .account = 356,
     .golden = real::goldenLines,
     .sequence = 70,
     .totals = {real::kTotal, real::kTotal},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '07'"
               " WHERE SEQUENCIAL_PAGAMENTO = 3560 AND MODALIDADE_PAGAMENTO = '16'",
     .refusedRows = "1"},
    {.name = "hsbc",
     .job = "hsbc",
     .seed = "demo_remittance_hsbc",
     .payment = 3990,
     .account = 399,
     .golden = hsbc::goldenLines,
     .sequence = 80,
     .totals = {hsbc::kTotal, hsbc::kTotal},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '16'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 3991",
     .refusedRows = "1",
     .refusedKeys = "39901/3991"},
    {.name = "santander",
     .job = "santander",
     .seed = "demo_remittance_santander",
     .payment = 3300,
     .account = 33,
     .golden = santander::goldenLines,
     .sequence = 80,
     .totals = {3260.50, 3260.50},
     .file = "PG151200.TXT",
     .done = " gerado!",
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '44'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 3301"},
    {.name = "sicredi",
     .job = "cnab240",
     .seed = "demo_remittance_cnab240",
     .payment = 7480,
     .account = 748,
     .golden = generic::sicrediGolden,
     .sequence = 90,
     .totals = {0, 0},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '44'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 7481"},
    {.name = "banrisul",
     .job = "cnab240",
     .seed = "demo_remittance_cnab240",
     .payment = 4100,
     .account = 41,
     .golden = generic::banrisulGolden,
     .sequence = 20,
     .totals = {0, 0},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '44'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4101"},
};

const JobRun kRecords[] = {
    {.name = "bradesco",
     .job = "bradesco",
     .seed = "demo_remittance_pagfor",
     .payment = 2370,
     .account = 237,
     .golden = record::pagforGoldenLines,
     .sequence = 20,
     .totals = {9455.50, 9455.50},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = 'ZZ'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 2103",
     .refusedRows = "1",
     .refusedKeys = "21003/2103",
     .cancel = "Atenção: Envio do arquivo cancelado! Devido as inconsistência o arquivo não foi "
               "gerado"},
    {.name = "bradesco_v2",
     .job = "bradesco_v2",
     .seed = "demo_remittance_pagfor",
     .payment = 2370,
     .account = 237,
     .golden = record::pagforV2GoldenLines,
     .sequence = 20,
     .totals = {9455.50, 9455.50}},
    {.name = "safra",
     .job = "safra",
     .seed = "demo_remittance_safra",
     .payment = 4220,
     .account = 422,
     .golden = record::safraGoldenLines,
     .sequence = 30,
     .totals = {2030.50, 2030.50}},
    {.name = "citibank",
     .job = "citibank",
     .seed = "demo_remittance_citibank",
     .payment = 7450,
     .account = 745,
     .golden = record::citibankGoldenLines,
     .sequence = 40,
     .totals = {1135.00, 1135.00}},
    {.name = "unibanco",
     .job = "unibanco",
     .seed = "demo_remittance_unibanco",
     .payment = 4090,
     .account = 409,
     .golden = unibanco::goldenLines,
     .sequence = 90,
     .totals = {unibanco::kGrossTotal, unibanco::kGrossTotal},
     .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '08'"
               " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4091",
     .refusedRows = "1",
     .refusedKeys = "40901/4091"},
};

template <class Runs>
std::vector<JobRun> refusing(const Runs& runs) {
    std::vector<JobRun> out;
    for (const auto& r : runs)
        if (r.refuse) out.push_back(r);
    return out;
}

class WriterEndToEnd : public HostJobTest<JobRun> {};
class RefusedRowEndToEnd : public HostJobTest<JobRun> {};
class GrownBatchEndToEnd : public HostJobTest<JobRun> {};
class GrownRefusedEndToEnd : public HostJobTest<JobRun> {};
class EmptyBatchEndToEnd : public HostJobTest<JobRun> {};

TEST_P(WriterEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const JobRun& r = GetParam();
    expectGoldenRun(r.file, r.done, r.golden(), r.sequence, r.totals);
}

// The log of a run refused for `r`'s refused row.
void expectRefusedRowLogged(const JobRun& r) {
    auto one = [](const std::string& text) { return firstValue(kHostAlias, text); };
    if (r.refusedRows) {
        EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO ="
                      " 'Modalidade de pagamento inválida ou não preenchida!'"),
                  r.refusedRows);
    } else {
        EXPECT_NE(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "0");
    }
    // The log row names the title and its supplier, each in its own column.
    if (r.refusedKeys) {
        EXPECT_EQ(one("SELECT SEQUENCIAL_TITULO_PAGAR || '/' || CODIGO_FORNECEDOR FROM"
                      " ZORVA_FIN.LOG_REMESSA_PAGFOR"),
                  r.refusedKeys);
    }
}

// A row the layout writes no record for is refused before any file exists.
TEST_P(RefusedRowEndToEnd, RefusedRowIsLoggedAndNothingChanges) {
    const JobRun& r = GetParam();
    sql(r.refuse);
    expectRefusedRun(r.file, r.sequence, r.cancel);
    expectRefusedRowLogged(r);
}

// The demo batch grown to hundreds of items by clean copies of its own (new item numbers), with
// its own items, `spoil` applied to them first, moved behind the copies: last in the file query
// and last in the item table.
void growBatch(const std::string& databasePath, int payment, const std::function<void()>& spoil) {
    sqlite3* db = openServerConnection(databasePath);
    auto raw = [db](const std::string& text) {
        char* error = nullptr;
        if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + text);
        }
    };
    const std::string items = "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO";
    const std::string ofBatch = " WHERE SEQUENCIAL_PAGAMENTO = " + std::to_string(payment);
    raw("CREATE TEMP TABLE ZV_CLEAN AS SELECT * FROM " + items + ofBatch);
    spoil();
    raw("CREATE TEMP TABLE ZV_OWN AS SELECT * FROM " + items + ofBatch);
    raw("DELETE FROM " + items + ofBatch);
    int copies = 0;
    for (int64_t count = 0; count < 300; ++copies) {
        raw("UPDATE ZV_CLEAN SET SEQUENCIAL_ITEM_PAGAMENTO = SEQUENCIAL_ITEM_PAGAMENTO + 100000");
        raw("INSERT INTO " + items + " SELECT * FROM ZV_CLEAN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + items + ofBatch).c_str(), -1, &st,
                           nullptr);
        sqlite3_step(st);
        count = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    raw("UPDATE ZV_OWN SET SEQUENCIAL_ITEM_PAGAMENTO = SEQUENCIAL_ITEM_PAGAMENTO + " +
        std::to_string(100000 * (copies + 1)));
    raw("INSERT INTO " + items + " SELECT * FROM ZV_OWN");
    closeServerConnection(db);
}

// Every writer of the tables above, with the Bradesco CNAB 240 and Itaú ones.
std::vector<JobRun> everyWriter() {
    std::vector<JobRun> out(std::begin(kCnab240), std::end(kCnab240));
    out.insert(out.end(), std::begin(kRecords), std::end(kRecords));
    out.push_back({.name = "bradescocnab240",
                   .job = "bradescocnab240",
                   .seed = "demo_remittance",
                   .payment = 501,
                   .account = 7,
                   .golden = nullptr,
                   .sequence = 12,
                   .totals = {},
                   .refuse = "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET CONTA_CORRENTE = NULL"
                             " WHERE SEQUENCIAL_PAGAMENTO = 501 AND MODALIDADE_PAGAMENTO = '01'"});
    out.push_back({.name = "itau",
                   .job = "itau",
                   .seed = "demo_remittance_itau",
                   .payment = 601,
                   .account = 8,
                   .golden = nullptr,
                   .sequence = 30,
                   .totals = {},
                   .refuse =
                       "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET"
                       " LINHA_DIGITAVEL_BOLETO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 6002",
                   .refusedKeys = "9102/402"});
    return out;
}

// A batch of hundreds of items is written whole and sent.
TEST_P(GrownBatchEndToEnd, HundredsOfItemsAreWrittenAndSent) {
    const JobRun& r = GetParam();
    growBatch(options_.databasePath, r.payment, [] {});
    HeadlessScreen screen;
    screen.Answer(mrOk, "Arquivo " + (dir_ / "remessas" / r.file).string() + r.done);
    runJob();
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(batchState(),
              "E/" + fs::path(r.file).stem().string() + "/" + std::to_string(r.sequence + 1));
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "0");
}

// A row refused after hundreds of clean ones is refused as one that comes first: the same rows
// logged, no file, nothing changed.
TEST_P(GrownRefusedEndToEnd, RowRefusedAfterHundredsOfCleanOnesIsRefusedAsAtTheStart) {
    const JobRun& r = GetParam();
    growBatch(options_.databasePath, r.payment, [&] { sql(r.refuse); });
    expectRefusedRun(r.file, r.sequence, r.cancel);
    expectRefusedRowLogged(r);
    EXPECT_TRUE(fs::is_empty(dir_ / "remessas"));
}

TEST_P(EmptyBatchEndToEnd, EmptyBatchTellsThereIsNothingToSend) {
    const JobRun& r = GetParam();
    sql("DELETE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
        std::to_string(r.payment));
    HeadlessScreen screen;
    screen.Answer(mrOk,
                  "O lote de pagamento não tem pagamentos: não há nada a enviar ao banco e nenhum "
                  "arquivo foi gerado.");
    runJob();
    EXPECT_TRUE(screen.Failures().empty()) << screen.Failures().front();
    EXPECT_EQ(batchState(), "A/-/" + std::to_string(r.sequence));
    EXPECT_TRUE(fs::is_empty(dir_ / "remessas"));
}

auto byName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Cnab240, WriterEndToEnd, ::testing::ValuesIn(kCnab240), byName);
INSTANTIATE_TEST_SUITE_P(Records, WriterEndToEnd, ::testing::ValuesIn(kRecords), byName);
INSTANTIATE_TEST_SUITE_P(Cnab240, RefusedRowEndToEnd, ::testing::ValuesIn(kCnab240), byName);
INSTANTIATE_TEST_SUITE_P(Records, RefusedRowEndToEnd, ::testing::ValuesIn(refusing(kRecords)),
                         byName);
INSTANTIATE_TEST_SUITE_P(Records, EmptyBatchEndToEnd, ::testing::ValuesIn(kRecords), byName);
INSTANTIATE_TEST_SUITE_P(Writers, GrownBatchEndToEnd, ::testing::ValuesIn(everyWriter()), byName);
INSTANTIATE_TEST_SUITE_P(Writers, GrownRefusedEndToEnd,
                         ::testing::ValuesIn(refusing(everyWriter())), byName);

}  // namespace
}  // namespace zv::remessa::testing
