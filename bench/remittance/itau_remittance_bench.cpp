// An Itaú CNAB 240 run over a large batch on the embedded database.

#include "bench/remittance/batch_setup.h"
#include "remittance/itau_gera_pagamento.h"

namespace {

void BM_ItauCnab240Run(benchmark::State& state) {
    zv::bench::runBatch(state,
                        {"zv_itau_bench_", "demo_remittance_itau", 6001, 9, 100000,
                         "SEQUENCIAL_CONTA_CORRENTE = 8", 601, zv::GeraPagamentoEletronicoItau});
}

BENCHMARK(BM_ItauCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItauCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
