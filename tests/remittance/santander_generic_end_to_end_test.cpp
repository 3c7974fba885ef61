// The Santander and generic CNAB 240 jobs through the built library, as the host runs them, on a
// real embedded database made from the DDL files and the demo seeds (with the bank rows the
// generic writer reads).

#include <string>
#include <vector>

#include "generic/demo_batch.h"
#include "host_job_test.h"
#include "santander/demo_batch.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv::remessa::testing {
namespace {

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
     santander::goldenLines,
     80,
     {3260.50, 3260.50}},
    {"sicredi",
     "cnab240",
     "demo_remittance_cnab240",
     7480,
     748,
     "PG151200.REM",
     " gerado !",
     generic::sicrediGolden,
     90,
     {0, 0}},
    {"banrisul",
     "cnab240",
     "demo_remittance_cnab240",
     4100,
     41,
     "PG151200.REM",
     " gerado !",
     generic::banrisulGolden,
     20,
     {0, 0}},
};

void PrintTo(const JobRun& r, std::ostream* os) {
    *os << r.name;
}

using SantanderGenericEndToEnd = HostJobTest<JobRun>;

TEST_P(SantanderGenericEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const JobRun& r = GetParam();
    expectGoldenRun(r.file, r.done, r.golden(), r.sequence, r.totals);
}

// A row the layout writes no record for is refused before any file exists.
TEST_P(SantanderGenericEndToEnd, UnlistedRowIsLoggedAndNothingChanges) {
    const JobRun& r = GetParam();
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '44'"
        " WHERE SEQUENCIAL_ITEM_PAGAMENTO = " +
        std::to_string(r.payment + 1));
    expectRefusedRun(r.file, r.sequence);
    EXPECT_NE(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR"), "0");
}

INSTANTIATE_TEST_SUITE_P(Banks, SantanderGenericEndToEnd, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::remessa::testing
