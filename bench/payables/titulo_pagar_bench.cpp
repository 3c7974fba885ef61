// The payable-title list opened on 10,000 and 100,000 titles (rows per second and the process's
// peak memory; the larger should stay within 12 times the smaller); a title click on "Valor" and
// a move to the row at 99 % of the list, each against its floor: a bare SQLite read of the keys of
// the same statement and of the one row shown ("bare_ms"; "bare_ratio" the list's time over it,
// "cpu_ratio" the same in this thread's CPU time), with the heap
// each fetched row holds ("heap_bytes/row", aim under 1,000); and layout-A receipts for 1,000
// selected titles (pages per second).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cctype>
#include <chrono>
#include <map>
#include <string>

#include "bench/payables/demo_banco.h"
#include "bench/versus_bare.h"
#include "core/u_zorva_db.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_data_pagamento.h"
#include "platform/db/field.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/param.h"
#include "platform/db/row_blocks.h"
#include "platform/report/quick_report.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// The demo database with `n` more open titles spread over its two companies and suppliers.
struct Titulos : bench::DemoBanco {
    explicit Titulos(int n) : DemoBanco({"demo", "demo_payables"}) {
        preenche(
            "INSERT INTO ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, "
            "SEQUENCIAL_ESPECIE_TITULO, ORIGEM, CODIGO_EMPRESA, CODIGO_INDICE, "
            "CODIGO_EMPRESA_LOCAL, SITUACAO_APROVACAO, VALOR_PAGO, MULTA, MORA_DIARIA, ABATIMENTO) "
            "VALUES (?1, ?2, '2026-12-01 00:00:00', ?3, ?3, ?4, ?5, ?6, 'D', ?7, 1, ?7, 'N', 0, 0, "
            "0, 0)",
            n, [](sqlite3_stmt* s, int i) {
                sqlite3_bind_int(s, 1, 100000 + i);
                sqlite3_bind_int(s, 2, 801 + i % 3);
                std::string venc = "2027-0" + std::to_string(1 + i % 9) + "-1" +
                                   std::to_string(i % 10) + " 00:00:00";
                sqlite3_bind_text(s, 3, venc.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(s, 4, 100 + i % 1000);
                std::string numero = "B-" + std::to_string(i);
                sqlite3_bind_text(s, 5, numero.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(s, 6, 1 + i % 3);
                sqlite3_bind_int(s, 7, 1 + i % 2);
            });
    }
};

using bench::peakMiB;

// The heap the program holds, without the row blocks kept for the next result.
std::size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - RowBlockMemory::keptBytes();
}

// The bare reads' statements, prepared once for each text as the list prepares its own.
struct BareStatements {
    std::map<std::string, std::pair<sqlite3_stmt*, std::vector<std::string>>> prepared;
    BareStatements() = default;
    BareStatements(const BareStatements&) = delete;
    BareStatements& operator=(const BareStatements&) = delete;
    ~BareStatements() {
        for (auto& [text, s] : prepared) sqlite3_finalize(s.first);
    }
};

// The statement of `q` as it stands, wrapped as `outer` FROM (...) `after`, with its parameters
// bound.
sqlite3_stmt* bareStatement(BareStatements& cache, TQuery& q, const std::string& outer,
                            const std::string& after = {}) {
    // Translated once for each text, as the list translates its own.
    auto& [s, names] = cache.prepared[q.SQL().joined() + '\n' + outer + '\n' + after];
    if (s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    } else {
        ParsedSql parsed = parseSqlParams(q.SQL().joined());
        Translation t = translateOracle(parsed.text);
        std::string sql = t.statements.at(0).sql;
        while (!sql.empty() &&
               (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
            sql.pop_back();
        const std::string text = outer + " FROM (\n" + sql + "\n)" + after;
        sqlite3* db = q.Database().Handle();
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        names = parsed.names;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Variant v = q.ParamByName(names[i]).boundValue();
        const int n = static_cast<int>(i + 1);
        switch (v.type()) {
            case varEmpty:
            case varNull:
                sqlite3_bind_null(s, n);
                break;
            case varDate: {
                std::string d = isoDateTime(v.AsDateTime());
                sqlite3_bind_text(s, n, d.c_str(), -1, SQLITE_TRANSIENT);
                break;
            }
            case varString: {
                std::string text = v.AsString();
                sqlite3_bind_text(s, n, text.c_str(), -1, SQLITE_TRANSIENT);
                break;
            }
            case varDouble:
            case varCurrency:
                sqlite3_bind_double(s, n, v.AsFloat());
                break;
            default:
                sqlite3_bind_int64(s, n, v.AsInt64());
        }
    }
    return s;
}

// What the keys-first list needs without the dataset: the key of every row of the statement of
// `q`, in its order, then the whole row of the key at `row` (0-based), looked up by that key with
// every column read as SQLite gives it. Returns the keys read.
long bareKeysAndRow(BareStatements& cache, TQuery& q, long row) {
    const std::string key = "\"" + q.KeyField() + "\"";
    sqlite3_stmt* keys = bareStatement(cache, q, "SELECT " + key);
    long read = 0;
    sqlite3_int64 wanted = 0;
    while (sqlite3_step(keys) == SQLITE_ROW) {
        const sqlite3_int64 k = sqlite3_column_int64(keys, 0);
        if (read == row) wanted = k;
        ++read;
    }
    sqlite3_reset(keys);
    // A bare "?" takes the number after the statement's own parameters.
    sqlite3_stmt* s = bareStatement(cache, q, "SELECT *", " WHERE " + key + " = ?");
    sqlite3_bind_int64(s, sqlite3_bind_parameter_count(s), wanted);
    std::size_t bytes = 0;
    const int cols = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < cols; ++c)
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
    sqlite3_reset(s);
    benchmark::DoNotOptimize(bytes);
    return read;
}

TColumn* coluna(TDBGrid& g, const std::string& campo) {
    for (int i = 0; i < g.ColumnCount(); ++i)
        if (g.Columns(i)->FieldName == campo) return g.Columns(i);
    throw std::runtime_error("sem coluna " + campo);
}

void report(benchmark::State& state, const bench::VersusBare& t) {
    state.counters["bare_ratio"] = t.ratio();
    state.counters["cpu_ratio"] = t.cpuRatio();
    state.counters["bare_ms"] =
        static_cast<double>(t.bareWall.count()) / 1e6 / static_cast<double>(state.iterations());
    state.counters["peak_rss_MiB"] = peakMiB();
}

// A click on the "Valor" title of the open list, until its first row is shown; the bare read
// steps the keys of the sorted statement and looks up the first one's row.
void ListSortByValor(benchmark::State& state) {
    Titulos db(static_cast<int>(state.range(0)));
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    F_Titulo_Pagar->B_PesquisaClick(nullptr);
    TDBGrid& grid = *F_Titulo_Pagar->DBGrid1;
    TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
    BareStatements bare;
    // Untimed, a click each way: both sides have prepared the statements of both orders.
    for (int i = 0; i < 2; ++i) {
        grid.TitleClick(coluna(grid, "VALOR"));
        bareKeysAndRow(bare, q, 0);
    }
    bench::VersusBare c;
    for (auto _ : state) {
        c.run(
            [&] {
                grid.TitleClick(coluna(grid, "VALOR"));
                benchmark::DoNotOptimize(q.FieldByName("VALOR").DisplayText());
            },
            [&] { benchmark::DoNotOptimize(bareKeysAndRow(bare, q, 0)); });
    }
    FreeAndNil(F_Titulo_Pagar);
    report(state, c);
}
BENCHMARK(ListSortByValor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The search that opens the list, then the grid's move to the row at 99 % of it ("reach_ms" the
// move alone, aim under 2,000 at 100,000 titles; "open_ms" the search); the bare read steps the
// keys of the same statement and looks up the row at 99 %.
void ListFarRow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int alvo = n / 100 * 99;
    Titulos db(n);
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    TDBGrid& grid = *F_Titulo_Pagar->DBGrid1;
    TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
    BareStatements bare;
    // Untimed: both sides have prepared their statements.
    F_Titulo_Pagar->B_PesquisaClick(nullptr);
    bareKeysAndRow(bare, q, alvo - 1);
    bench::VersusBare c;
    std::size_t heap = 0;
    std::chrono::nanoseconds abertura{}, alcance{}, alcanceCpu{};
    for (auto _ : state) {
        std::size_t before = 0;
        c.run(
            [&] {
                const auto t0 = std::chrono::steady_clock::now();
                F_Titulo_Pagar->B_PesquisaClick(nullptr);
                const auto t1 = std::chrono::steady_clock::now();
                const auto c1 = bench::threadCpu();
                before = heapInUse();
                grid.SelectRow(alvo - 1);
                benchmark::DoNotOptimize(q.FieldByName("VALOR").DisplayText());
                abertura += t1 - t0;
                alcance += std::chrono::steady_clock::now() - t1;
                alcanceCpu += bench::threadCpu() - c1;
            },
            [&] { benchmark::DoNotOptimize(bareKeysAndRow(bare, q, alvo - 1)); });
        heap = heapInUse() - before;
        if (q.RecNo() != alvo) state.SkipWithError("the grid did not reach the row");
    }
    state.counters["fields"] = q.FieldCount();
    FreeAndNil(F_Titulo_Pagar);
    report(state, c);
    const double iteracoes = static_cast<double>(state.iterations());
    state.counters["open_ms"] = static_cast<double>(abertura.count()) / 1e6 / iteracoes;
    state.counters["reach_ms"] = static_cast<double>(alcance.count()) / 1e6 / iteracoes;
    state.counters["reach_cpu_ms"] = static_cast<double>(alcanceCpu.count()) / 1e6 / iteracoes;
    state.counters["heap_bytes/row"] = static_cast<double>(heap) / (alvo - 1);
}
BENCHMARK(ListFarRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void ListOpen(benchmark::State& state) {
    Titulos db(static_cast<int>(state.range(0)));
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    std::int64_t rows = 0;
    for (auto _ : state) {
        F_Titulo_Pagar->B_PesquisaClick(nullptr);
        rows += F_Titulo_Pagar->Q_TituloPagar->RecordCount();
    }
    FreeAndNil(F_Titulo_Pagar);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(ListOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReceiptLayoutA(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Titulos db(n);
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    LimpaClausulaIn(0);
    db.exec(
        ("INSERT INTO ZORVA__CLAUSULA_IN (CHAVE, NUMERO) SELECT 0, "
         "SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN__TITULO_PAGAR WHERE "
         "SEQUENCIAL_TITULO_PAGAR >= 100000 LIMIT " +
         std::to_string(n)));
    TF_Titulo_Pagar_DataPagamento& f = *F_Titulo_Pagar_DataPagamento;
    int pages = 0;
    for (auto _ : state) {
        f.Q_Recibo_layoutA->Close();
        f.Q_Recibo_layoutA->Open();
        std::unique_ptr<TQuickRep> r = f.MontaRecibo(LayoutRecibo::A);
        pages += static_cast<int>(r->Prepare().Pages.size());
    }
    FreeAndNil(F_Titulo_Pagar);
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(ReceiptLayoutA)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv
