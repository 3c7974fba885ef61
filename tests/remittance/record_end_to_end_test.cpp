// The PAGFOR 500 (both writers), Safra 400 and Citibank 600 jobs through the built library, as
// the host runs them, on a real embedded database made from the DDL files and the demo seeds.

#include <string>
#include <vector>

#include "host_job_test.h"
#include "record/demo_batches.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv::remessa::testing {
namespace {

namespace demo = record;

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

using RecordEndToEnd = HostJobTest<Writer>;

TEST_P(RecordEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Writer& w = GetParam();
    expectGoldenRun("PG151200.REM", " gerado !", w.golden(), w.sequence, {w.total, w.total});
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
}  // namespace zv::remessa::testing
