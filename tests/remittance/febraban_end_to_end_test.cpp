// The Banco do Brasil and Real jobs through the built library, as the host runs them, on a real
// embedded database made from the DDL files and the demo seeds.

#include <string>
#include <vector>

#include "brasil/demo_batch.h"
#include "host_job_test.h"
#include "real/demo_batch.h"

// Fontconfig keeps its caches for the life of the process (the report preview measures text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace zv::remessa::testing {
namespace {

struct Bank {
    const char* name;
    const char* seed;
    int payment;
    int account;
    std::vector<std::string> (*golden)();
    int sequence;                      // SEQUENCIAL_PAGA_ELETRONICO before the run
    std::pair<double, double> totals;  // ValorTotalGerado, ValorTotalPagar
};

const Bank kBanks[] = {
    {"brasil",
     "demo_remittance_brasil",
     1001,
     101,
     brasil::goldenLines,
     50,
     {0, 0}},
    {"real",
     "demo_remittance_real",
     3560,
     356,
     real::goldenLines,
     70,
     {real::kTotal, real::kTotal}},
};

void PrintTo(const Bank& b, std::ostream* os) {
    *os << b.name;
}

using FebrabanEndToEnd = HostJobTest<Bank>;

TEST_P(FebrabanEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Bank& b = GetParam();
    expectGoldenRun("PG151200.REM", " gerado !", b.golden(), b.sequence, b.totals);
}

TEST_P(FebrabanEndToEnd, RefusedRowIsLoggedAndNothingChanges) {
    const Bank& b = GetParam();
    sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '07'"
        " WHERE SEQUENCIAL_PAGAMENTO = " +
        std::to_string(b.payment) + " AND MODALIDADE_PAGAMENTO = '16'");
    expectRefusedRun("PG151200.REM", b.sequence);
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO ="
                  " 'Modalidade de pagamento inválida ou não preenchida!'"),
              "1");
}

INSTANTIATE_TEST_SUITE_P(Banks, FebrabanEndToEnd, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::remessa::testing
