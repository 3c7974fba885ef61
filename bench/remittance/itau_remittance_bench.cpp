// An Itaú CNAB 240 run over a large batch on the embedded database: validation, the file, its
// check and the closing updates. Items per second and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/remittance/batch_setup.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"
#include "remittance/host_queries.h"
#include "remittance/itau_gera_pagamento.h"

namespace {

namespace fs = std::filesystem;

using zv::bench::exec;
using zv::bench::peakKilobytes;

void BM_ItauCnab240Run(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("zv_itau_bench_" + std::to_string(items));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "bench.db").string();
    zv::createDatabase(path);
    sqlite3* db = zv::openServerConnection(path);
    zv::loadSeed(db, "demo");
    zv::loadSeed(db, "demo_remittance_itau");
    zv::bench::growBatch(db, items, 6001, 9, 100000);
    exec(db, "UPDATE ZORVA_FIN__PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
                 dir.string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 8");
    {
        zv::TDatabase library("Data_Base");
        library.SetHandle(db);
        zv::ScopedClock clock(zv::EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        for (auto _ : state) {
            state.PauseTiming();
            exec(db,
                 "UPDATE ZORVA_FIN__PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL");
            fs::remove(dir / "PG151200.REM");
            zv::HeadlessScreen screen;
            screen.Answer(zv::mrOk);
            zv::TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
            zv::TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
            zv::remessa::prepareHostRemittanceForm(form, 601);
            zv::TF_Enviar_Pagamento_Banco* ref = &form;
            state.ResumeTiming();
            zv::GeraPagamentoEletronicoItau(&ref, &senha);
        }
    }
    zv::closeServerConnection(db);
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["peak_rss_kb"] = static_cast<double>(peakKilobytes());
    fs::remove_all(dir);
}

BENCHMARK(BM_ItauCnab240Run)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItauCnab240Run)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
