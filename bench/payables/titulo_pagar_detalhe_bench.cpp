// The payable-title detail window shown for a title with 1,000 and 10,000 settlements and 1,000
// apportionment rows (showings per second and the process's peak memory; the larger should stay
// within 12 times the smaller).

#include <benchmark/benchmark.h>

#include "bench/payables/demo_banco.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// The demo with title 1001 paid in `n` parts, each through its own bank movement, and
// apportioned over 1,000 rows.
struct Titulo : bench::DemoBanco {
    explicit Titulo(int n) : DemoBanco({"demo", "demo_payables", "demo_payables_detalhe"}) {
        exec("DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
        auto chave = [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 10000 + i); };
        // Each payment through its own bank movement of the demo's payments account.
        preenche(
            "INSERT INTO ZORVA_FIN__MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
            "SEQUENCIAL_CONTA_CORRENTE, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, VALOR, DATA, "
            "SITUACAO) VALUES (?1, 2901, 'TED', ?1, 0.1, '2026-12-10 00:00:00', 'C')",
            n, chave);
        preenche(
            "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, "
            "SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, "
            "VALOR_BRUTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA) "
            "VALUES (?1, ?1, 1001, '2026-12-10 00:00:00', 0.1, 0.1, 1)",
            n, chave);
        preenche(
            "INSERT INTO ZORVA_FIN__CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
            "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) "
            "VALUES (?1, 1001, 10, 3101, 1.5)",
            1000, chave);
    }
};

using bench::peakMiB;

void DetailShow(benchmark::State& state) {
    Titulo db(static_cast<int>(state.range(0)));
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    F_Titulo_Pagar->B_PesquisaClick(nullptr);
    F_Titulo_Pagar->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001));
    TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
    d.AtivaOuDesativa = false;
    std::int64_t linhas = 0;
    for (auto _ : state) {
        screen.CloseWindow();
        d.ShowModal();
        linhas += d.Q_Baixa->RecordCount() + d.Q_Custo_Titulo_Pagar->RecordCount();
    }
    FreeAndNil(F_Titulo_Pagar);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(DetailShow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zv
