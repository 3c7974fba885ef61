// Validate and cut 100,000 boleto bar codes by a five-row layout, as the modality window does
// for each code typed or read.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "payables/captura_codbar.h"

namespace {

// Answers text for whatever column is asked, so the run needs no database to learn field types.
zv::TipoCampoCorte tipo(const std::string&) {
    return zv::TipoCampoCorte::Texto;
}

void BM_CheckAndCutBarCodes(benchmark::State& state) {
    const std::string code = "23791950000000123451234567890123456789012345";
    // The last two numbers are start column, counted from 1, and length: 10, 10 cuts 0000012345
    // from the code above, which is 123.45.
    const std::vector<zv::LinhaLeiauteCodBar> layout = {
        {1, "VALOR_DOCUMENTO", "Valor", 10, 10},
        {2, "CARTEIRA", "Carteira", 20, 4},
        {3, "NOSSO_NUMERO", "Nosso número", 24, 11},
        {4, "CONTA", "Conta", 37, 7},
        {5, "AGENCIA", "Agência", 20, 4},
    };
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t fields = 0;
        for (int i = 0; i < count; ++i) {
            // An empty answer means the code was accepted. The check comes before the cut, and a
            // refusal ends the round.
            if (!zv::ChecaCodigoBoleto(code, zv::TipoLeiauteCodBar::CodigoBarra).empty()) break;
            fields += zv::CortaCodigoBoleto(code, layout, tipo).campos.size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CheckAndCutBarCodes)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
