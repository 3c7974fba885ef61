// A Bradesco CNAB 240 run over a large batch on the embedded database.

#include "bench/remittance/batch_setup.h"
#include "remittance/gera_pagamento.h"

namespace {

void BM_BradescoCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(state, {"zv_remittance_bench_", "demo_remittance", 1, 7, 100, "1 = 1", 501,
                                zv::GeraPagamentoEletronicoBradescoCNAB240});
}

BENCHMARK(BM_BradescoCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BradescoCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
