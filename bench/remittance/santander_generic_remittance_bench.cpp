// Santander and generic CNAB 240 runs over large batches on the embedded database.

#include "bench/remittance/batch_setup.h"
#include "remittance/gera_pagamento_santander_cnab240.h"

namespace {

// Times the Santander and the generic generators, each through a single runBatch call that
// receives the state and a positional list of values. The generator is the last value, so the two
// functions share the runner and differ only in what they pass.
void BM_SantanderCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_santander_bench_", "demo_remittance_santander", 3301, 5, 500000,
                "SEQUENCIAL_CONTA_CORRENTE = 33", 3300, zv::GeraPagamentoEletronicoSantander});
}

void BM_GenericCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_cnab240_bench_", "demo_remittance_cnab240", 7481, 5, 600000,
                "SEQUENCIAL_CONTA_CORRENTE = 748", 7480, zv::GeraPagamentoEletronicoCNAB240});
}

// Each function is registered twice, and the library reports each argument separately: 10000 over
// three iterations, 100000 over one.
BENCHMARK(BM_SantanderCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SantanderCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
