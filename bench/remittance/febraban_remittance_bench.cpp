// Banco do Brasil and Real CNAB 240 runs over large batches on the embedded database.

#include "bench/remittance/batch_setup.h"
#include "remittance/gera_pagamento_febraban.h"

namespace {

// The batch starts from nine seed items keyed 1101 to 1109. With 10,000 items, growBatch adds
// 9,991 copies keyed 200001 to 209991, so the key base must stay clear of the seed's keys.
void BM_BrasilCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_brasil_bench_", "demo_remittance_brasil", 1101, 9, 200000,
                "SEQUENCIAL_CONTA_CORRENTE = 101", 1001, zv::GeraPagamentoEletronicoBrasil});
}

void BM_RealCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(state,
                        {"zv_real_bench_", "demo_remittance_real", 3561, 8, 400000,
                         "SEQUENCIAL_CONTA_CORRENTE = 356", 3560, zv::GeraPagamentoEletronicoReal});
}

// The fixed iteration counts keep the library from calling the function again with larger counts,
// which would rebuild the whole database each time.
BENCHMARK(BM_BrasilCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrasilCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
