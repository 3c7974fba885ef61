// Bradesco PAGFOR 500, Safra 400 and Citibank 600 runs over large batches on the embedded
// database.

#include "bench/remittance/batch_setup.h"
#include "remittance/gera_pagamento_record.h"

namespace {

// Times three payment generators through one shared runner, so a change in runBatch affects all
// their results together. Each registration puts its argument in state, which the function
// forwards untouched along with its own braced values and generator.
void BM_Pagfor500Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_pagfor_bench_", "demo_remittance_pagfor", 2101, 9, 1000000,
                "SEQUENCIAL_CONTA_CORRENTE = 237", 2370, zv::GeraPagamentoEletronicoBradesco});
}

// The name prefix, the demo_ name, the numbers and the account condition here all differ from
// those of the other two runs; a new run copied from this one needs each reconsidered.
void BM_Safra400Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_safra_bench_", "demo_remittance_safra", 3101, 5, 2000000,
                "SEQUENCIAL_CONTA_CORRENTE = 422", 4220, zv::GeraPagamentoEletronicoSafra});
}

void BM_Citibank600Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_citibank_bench_", "demo_remittance_citibank", 7451, 4, 3000000,
                "SEQUENCIAL_CONTA_CORRENTE = 745", 7450, zv::GeraPagamentoEletronicoCitiBank});
}

BENCHMARK(BM_Pagfor500Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
// The 100000 argument gets one iteration, so its result is a single measurement, not an average of
// three.
BENCHMARK(BM_Pagfor500Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Safra400Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Safra400Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Citibank600Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Citibank600Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
