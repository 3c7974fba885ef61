// HSBC CNAB 240 and Unibanco 320 runs over large batches on the embedded database.

#include "bench/remittance/batch_setup.h"
#include "remittance/gera_pagamento_hsbc_unibanco.h"

namespace {

// Times two payment generators through the same batch runner: each function passes its state and a
// braced list of values, ending with the generator to call, to runBatch. The list is positional,
// so its order must match the parameter type in batch_setup.h.
void BM_HsbcCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(state,
                        {"zv_hsbc_bench_", "demo_remittance_hsbc", 3991, 5, 500000,
                         "SEQUENCIAL_CONTA_CORRENTE = 399", 3990, zv::GeraPagamentoEletronicoHSBC});
}

void BM_Unibanco320Run(benchmark::State& state) {
    zv::bench::runBatch(
        state, {"zv_unibanco_bench_", "demo_remittance_unibanco", 4091, 9, 600000,
                "SEQUENCIAL_CONTA_CORRENTE = 409", 4090, zv::GeraPagamentoEletronicoUnibanco});
}

BENCHMARK(BM_HsbcCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
// The explicit count keeps the library from choosing its own: one iteration here, three for 10000.
BENCHMARK(BM_HsbcCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unibanco320Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unibanco320Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
