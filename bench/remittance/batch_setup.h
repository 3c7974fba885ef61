#pragma once
// Setting up large remittance batches on the embedded database and timing a writer's whole run
// over them, shared by the writers' benchmarks.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/remittance_queries.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/headless_screen.h"

namespace zv::bench {

inline void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m + " in: " + sql);
    }
}

// Repeats the seed items with keys `firstKey` .. `firstKey + seedItems - 1` until the item table
// holds `items` of them; the copies take the keys `newKeyBase + 1` onwards.
inline void growBatch(sqlite3* db, int items, int firstKey, int seedItems, int newKeyBase) {
    const std::string table = "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO";
    std::vector<std::string> columns;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    std::string names, values;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        values +=
            (values.empty() ? "" : ", ") +
            (c == "SEQUENCIAL_ITEM_PAGAMENTO" ? std::to_string(newKeyBase) + " + n.i" : "s." + c);
    }
    exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(items - seedItems) + ") INSERT INTO " + table + " (" + names +
                 ") SELECT " + values + " FROM n, " + table +
                 " s WHERE s.SEQUENCIAL_ITEM_PAGAMENTO = " + std::to_string(firstKey) +
                 " + ((n.i - 1) % " + std::to_string(seedItems) + ")");
}

inline long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One writer's run over a batch grown from its seed: validation, the file, its check and the
// closing updates. Items per second and the process's peak memory.
struct BatchRun {
    const char* name;                     // of the temporary directory
    const char* seed;                     // loaded after "demo"
    int firstKey, seedItems, newKeyBase;  // see growBatch
    const char* accountFilter;            // the account rows that get the directory
    int payment;                          // SEQUENCIAL_PAGAMENTO of the batch
    void (*job)(TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*);
};

inline void runBatch(benchmark::State& state, const BatchRun& run) {
    namespace fs = std::filesystem;
    const int items = static_cast<int>(state.range(0));
    // The process id keeps two benchmark runs on one machine out of each other's folder.
    const fs::path dir = fs::temp_directory_path() /
                         (run.name + std::to_string(items) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "bench.db").string();
    createDatabase(path);
    sqlite3* db = openServerConnection(path);
    loadSeed(db, "demo");
    loadSeed(db, run.seed);
    growBatch(db, items, run.firstKey, run.seedItems, run.newKeyBase);
    exec(db, "UPDATE ZORVA_FIN__PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
                 dir.string() + "' WHERE " + run.accountFilter);
    {
        TDatabase library("Data_Base");
        library.SetHandle(db);
        ScopedClock clock(EncodeDateTime(2026, 12, 15, 8, 30, 5, 0));
        for (auto _ : state) {
            state.PauseTiming();
            exec(db,
                 "UPDATE ZORVA_FIN__PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL");
            fs::remove(dir / "PG151200.REM");
            fs::remove(dir / "PG151200.TXT");
            HeadlessScreen screen;
            screen.Answer(mrOk);
            TF_Enviar_Pagamento_Banco form(nullptr, "Data_Base");
            TF_Enviar_Pagamento_Banco_Senha senha(nullptr, "Data_Base");
            host::prepareHostRemittanceForm(form, run.payment);
            TF_Enviar_Pagamento_Banco* ref = &form;
            state.ResumeTiming();
            run.job(&ref, &senha);
        }
    }
    closeServerConnection(db);
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["peak_rss_kb"] = static_cast<double>(peakKilobytes());
    fs::remove_all(dir);
}

}  // namespace zv::bench
