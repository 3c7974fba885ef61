// Reading 100,000 rows through TQuery (buffered, and unidirectional: one row held) against a bare
// sqlite3_step loop over the same statement that reads each column into a plain value.
// BM_TQueryVersusBareStep runs both side by side: "bare_ms" is the bare loop's time, "ratio"
// TQuery's wall time over it and "cpu_ratio" the same in this thread's CPU time (aim: <= 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/versus_bare.h"
#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/query.h"
#include "platform/db/server.h"

namespace {

constexpr int kRows = 100000;
const char* kSql = "SELECT NUMERO, NOME, VALOR, VENCIMENTO FROM ZORVA_FIN.TITULO ORDER BY NUMERO";

struct Fixture {
    sqlite3* db = zv::openServerConnection(":memory:");
    zv::TDatabase database{"Data_Base"};
    std::string bareSql = zv::translateOracle(kSql).statements.at(0).sql;

    Fixture() {
        sqlite3_exec(
            db,
            "CREATE TABLE ZORVA_FIN__TITULO (NUMERO NUMBER(9), NOME VARCHAR2(40), VALOR "
            "NUMBER(15,2),"
            " VENCIMENTO DATE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
            " INSERT INTO ZORVA_FIN__TITULO SELECT i, 'Fornecedor ' || i, i * 1.25,"
            " strftime('%Y-%m-%d 00:00:00', '2026-01-01', '+' || (i % 365) || ' days') FROM n;",
            nullptr, nullptr, nullptr);
        database.SetHandle(db);
    }
    ~Fixture() {
        database.SetHandle(nullptr);
        zv::closeServerConnection(db);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each field's value as the dataset holds it, read as the bare loop reads its plain values; the
// name's text is read where the dataset holds it, as the bare loop reads its own.
double readWithQuery(bool uniDirectional = false) {
    zv::TQuery q;
    q.SQL().Add(kSql);
    q.SetUniDirectional(uniDirectional);
    q.Open();
    double sum = 0;
    zv::TField& numero = q.FieldByName("NUMERO");
    zv::TField& nome = q.FieldByName("NOME");
    zv::TField& valor = q.FieldByName("VALOR");
    zv::TField& vencimento = q.FieldByName("VENCIMENTO");
    while (!q.Eof()) {
        sum += numero.AsInteger() + valor.AsFloat() +
               static_cast<double>(nome.Value().textView().size()) +
               static_cast<double>(vencimento.AsDateTime().milliseconds() % 7);
        q.Next();
    }
    return sum;
}

// Each column into the plain value the dataset's field gives: the name as text of its own, the
// due date parsed.
double readBare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    double sum = 0;
    std::string nome;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int numero = sqlite3_column_int(s, 0);
        nome.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        const double valor = sqlite3_column_double(s, 2);
        zv::TDateTime d;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        zv::parseIsoDateTime(text ? text : "", d);
        sum += numero + valor + static_cast<double>(nome.size()) +
               static_cast<double>(d.milliseconds() % 7);
    }
    sqlite3_finalize(s);
    return sum;
}

void BM_TQueryRead100k(benchmark::State& state) {
    fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readWithQuery());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TQueryRead100k)->Unit(benchmark::kMillisecond);

void BM_TQueryUniDirectionalRead100k(benchmark::State& state) {
    fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readWithQuery(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TQueryUniDirectionalRead100k)->Unit(benchmark::kMillisecond);

void BM_BareStepRead100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(readBare(f.db, f.bareSql));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareStepRead100k)->Unit(benchmark::kMillisecond);

void BM_TQueryVersusBareStep(benchmark::State& state) {
    Fixture& f = fixture();
    zv::bench::VersusBare t;
    for (auto _ : state)
        t.run([] { benchmark::DoNotOptimize(readWithQuery()); },
              [&f] { benchmark::DoNotOptimize(readBare(f.db, f.bareSql)); });
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = static_cast<double>(t.bareWall.count()) / 1e6 / n;
    state.counters["query_ms"] = static_cast<double>(t.wall.count()) / 1e6 / n;
    state.counters["ratio"] = t.ratio();
    state.counters["cpu_ratio"] = t.cpuRatio();
}
BENCHMARK(BM_TQueryVersusBareStep)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
