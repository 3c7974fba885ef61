// The HSBC and Unibanco jobs through the built library, as the host runs them, on a real embedded
// database made from the DDL files and the demo seeds.

#include <string>
#include <vector>

#include "host_job_test.h"
#include "hsbc/demo_batch.h"
#include "unibanco/demo_batch.h"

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
    const char* refuse;                // makes one row's modality one the file has no record for
    const char* refusedKeys;           // SEQUENCIAL_TITULO_PAGAR/CODIGO_FORNECEDOR of that row
};

const Bank kBanks[] = {
    {"hsbc",
     "demo_remittance_hsbc",
     3990,
     399,
     hsbc::goldenLines,
     80,
     {hsbc::kTotal, hsbc::kTotal},
     "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '16'"
     " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 3991",
     "39901/3991"},
    {"unibanco",
     "demo_remittance_unibanco",
     4090,
     409,
     unibanco::goldenLines,
     90,
     {unibanco::kGrossTotal, unibanco::kGrossTotal},
     "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MODALIDADE_PAGAMENTO = '08'"
     " WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4091",
     "40901/4091"},
};

void PrintTo(const Bank& b, std::ostream* os) {
    *os << b.name;
}

using HsbcUnibancoEndToEnd = HostJobTest<Bank>;

TEST_P(HsbcUnibancoEndToEnd, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const Bank& b = GetParam();
    expectGoldenRun("PG151200.REM", " gerado !", b.golden(), b.sequence, b.totals);
}

TEST_P(HsbcUnibancoEndToEnd, RefusedRowIsLoggedAndNothingChanges) {
    const Bank& b = GetParam();
    sql(b.refuse);
    expectRefusedRun("PG151200.REM", b.sequence);
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR WHERE OBSERVACAO ="
                  " 'Modalidade de pagamento inválida ou não preenchida!'"),
              "1");
    // The log row names the title and its supplier, each in its own column.
    EXPECT_EQ(one("SELECT SEQUENCIAL_TITULO_PAGAR || '/' || CODIGO_FORNECEDOR FROM"
                  " ZORVA_FIN.LOG_REMESSA_PAGFOR"),
              b.refusedKeys);
}

INSTANTIATE_TEST_SUITE_P(Banks, HsbcUnibancoEndToEnd, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::remessa::testing
