// zorvafin-host remessa over large batches, as a back office runs it: the whole run (validation,
// file, check, closing updates) in its own process, its time and peak memory. Beside it, in the
// same iteration, a floor that runs the host's own file query with sqlite3, reads every column of
// every row and writes as many bytes as the run's file: the ratio of the two is printed, for the
// CNAB 240 and the 500-position layouts. A batch whose every item is inconsistent (1,000,000
// items) is refused beside a 100,000-item write: a refusal stops after the validation and lists
// only the first inconsistencies, so it costs no more. Its floor, in the same iteration, is
// sqlite3 reading the batch as the validation reads it (the file query wrapped with the columns
// the checks read), every cell by its own type, and writing nothing.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/remittance/batch_setup.h"
#include "host/remittance_queries.h"
#include "remittance/remittance_run.h"
#include "remittance/writers.h"

namespace {

namespace fs = std::filesystem;
using zv::bench::exec;

// A layout's demo batch and how it is grown.
struct Layout {
    const char* command;  // the layout as zorvafin-host remessa takes it
    const char* seed;     // loaded after "demo"
    int batch;
    int firstKey, seedItems, newKeyBase;  // see growBatch
};
const Layout kCnab240{"bradescocnab240", "demo_remittance", 501, 1, 7, 100};
const Layout kPagfor{"bradesco", "demo_remittance_pagfor", 2370, 2101, 9, 1000000};

// A demo database whose batch of `layout` holds `items` items, in its own folder.
struct HostBatch {
    fs::path dir;
    std::string db;
    Layout layout;

    HostBatch(const char* name, int items, bool allInconsistent, const Layout& l = kCnab240)
        : layout(l) {
        dir = fs::temp_directory_path() /
              (std::string(name) + std::to_string(items) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "remessas");
        db = (dir / "bench.db").string();
        zv::createDatabase(db);
        sqlite3* h = zv::openServerConnection(db);
        zv::loadSeed(h, "demo");
        zv::loadSeed(h, layout.seed);
        zv::bench::growBatch(h, items, layout.firstKey, layout.seedItems, layout.newKeyBase);
        exec(h,
             "UPDATE ZORVA_FIN__PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
                 (dir / "remessas").string() + "'");
        if (allInconsistent) {
            exec(h, "UPDATE ZORVA_FIN__TITULO_PAGAR SET DATA_BAIXA = '2026-12-10 00:00:00'");
            exec(h, "UPDATE ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO SET TIPO = 'D'");
        }
        zv::closeServerConnection(h);
    }
    ~HostBatch() { fs::remove_all(dir); }

    void reset() {
        sqlite3* h = zv::openServerConnection(db);
        exec(h, "UPDATE ZORVA_FIN__PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL");
        zv::closeServerConnection(h);
        for (const auto& e : fs::directory_iterator(dir / "remessas")) fs::remove(e.path());
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") fs::remove(e.path());
    }
    // The inconsistency report's PDF a refused run leaves in the output folder.
    std::uintmax_t reportBytes() const {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") bytes += fs::file_size(e.path());
        return bytes;
    }
    std::uintmax_t fileBytes() const {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dir / "remessas"))
            bytes += fs::file_size(e.path());
        return bytes;
    }
};

struct ChildRun {
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of the host process
    long peakKb = 0;
};

double cpuOf(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

ChildRun runHost(const HostBatch& b) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        const std::string batch = std::to_string(b.layout.batch);
        execl(ZV_HOST_PATH, ZV_HOST_PATH, "--db", b.db.c_str(), "--out", b.dir.c_str(), "remessa",
              b.layout.command, batch.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildRun r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKb = usage.ru_maxrss;
    r.cpuSeconds = cpuOf(usage);
    return r;
}

// A floor's wall and CPU time, and the rows it read.
struct FloorRun {
    double seconds = 0;
    double cpuSeconds = 0;
    std::int64_t rows = 0;
};

// A floor's wall and CPU time, from the clock's making to stop().
struct FloorClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    rusage before = usage();
    static rusage usage() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u;
    }
    FloorRun stop() const {
        FloorRun r;
        r.cpuSeconds = cpuOf(usage()) - cpuOf(before);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return r;
    }
};

// The host's file query with the schema names as the database file has them.
std::string floorFileQuery() {
    std::string sql = zv::host::kHostFileQuery;
    for (size_t at; (at = sql.find("ZORVA_FIN.")) != std::string::npos;)
        sql.replace(at, 10, "ZORVA_FIN__");
    return sql;
}

// DATA_PAGAMENTO of the batch as the database holds it.
std::string paymentDate(const HostBatch& b) {
    sqlite3* h = nullptr;
    sqlite3_open(b.db.c_str(), &h);
    std::string date;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT DATA_PAGAMENTO FROM ZORVA_FIN__PAGAMENTO_ELETRONICO WHERE "
                       "SEQUENCIAL_PAGAMENTO = ?",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, b.layout.batch);
    if (sqlite3_step(st) == SQLITE_ROW)
        date = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return date;
}

// The file query's two parameters, the batch and its payment date.
void bindFloorQuery(sqlite3_stmt* st, const HostBatch& b, const std::string& date) {
    sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, ":sequencial_pagamento"),
                       b.layout.batch);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":data_pagamento"), date.c_str(), -1,
                      SQLITE_TRANSIENT);
}

// `sql` prepared on a connection of its own to the batch's database, and bound.
sqlite3_stmt* openFloorQuery(const HostBatch& b, const std::string& sql, const std::string& date,
                             sqlite3*& h) {
    sqlite3_open(b.db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    bindFloorQuery(st, b, date);
    return st;
}

// The file query wrapped as the validation of the batch's writer wraps it: the columns of its
// validationColumns the query has, each once and by the first column of its name, as
// "ZV_ITENS.<column>".
std::string validationQuery(const HostBatch& b, const std::string& fileQuery,
                            const std::string& date) {
    auto upper = [](std::string_view s) {
        std::string u(s);
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    };
    sqlite3* h = nullptr;
    sqlite3_open(b.db.c_str(), &h);
    sqlite3_stmt* probe = nullptr;
    sqlite3_prepare_v2(h,
                       ("SELECT ZV_ITENS.* FROM (" + fileQuery + ") ZV_ITENS WHERE 1 = 0").c_str(),
                       -1, &probe, nullptr);
    bindFloorQuery(probe, b, date);
    std::vector<std::string> names;
    std::unordered_map<std::string, size_t> first;
    for (int c = 0; c < sqlite3_column_count(probe); ++c) {
        names.emplace_back(sqlite3_column_name(probe, c));
        first.emplace(upper(names.back()), names.size() - 1);
    }
    sqlite3_finalize(probe);
    sqlite3_close(h);
    std::vector<bool> taken(names.size(), false);
    std::string select;
    const auto writer = zv::remessa::writerNamed(b.layout.command);
    if (!writer) throw std::runtime_error(std::string("no writer ") + b.layout.command);
    for (std::string_view c : zv::remessa::validationColumns(*writer)) {
        const auto at = first.find(upper(c));
        if (at == first.end() || taken[at->second]) continue;
        taken[at->second] = true;
        select += (select.empty() ? "ZV_ITENS." : ", ZV_ITENS.") + names[at->second];
    }
    return "SELECT " + select + " FROM (" + fileQuery + ") ZV_ITENS";
}

// The refusal's floor: the validation's reading of the batch run with sqlite3 on the same
// database, every cell of every row read by its own type (numbers as numbers, text and blobs as
// their bytes); nothing is written. Its wall and CPU time.
FloorRun runRefusalFloor(const HostBatch& b) {
    const std::string date = paymentDate(b);
    const std::string sql = validationQuery(b, floorFileQuery(), date);

    const FloorClock clock;
    std::int64_t rows = 0;
    sqlite3* h = nullptr;
    sqlite3_stmt* st = openFloorQuery(b, sql, date, h);
    std::int64_t integers = 0;
    double reals = 0;
    std::uintmax_t bytes = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    integers += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    reals += sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT: {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    const int n = sqlite3_column_bytes(st, c);
                    bytes += static_cast<std::uintmax_t>(n) + (n ? text[n - 1] : 0);
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* blob =
                        static_cast<const unsigned char*>(sqlite3_column_blob(st, c));
                    const int n = sqlite3_column_bytes(st, c);
                    bytes += static_cast<std::uintmax_t>(n) + (n ? blob[n - 1] : 0);
                    break;
                }
                default:
                    break;
            }
        }
    }
    benchmark::DoNotOptimize(integers);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(st);
    sqlite3_close(h);
    FloorRun r = clock.stop();
    r.rows = rows;
    return r;
}

// The whole run through the host; `expected` is its exit status (0 sent, 3 inconsistencies).
// A refusal is followed, in the same iteration, by its floor.
void hostRun(benchmark::State& state, bool allInconsistent, int expected) {
    HostBatch batch("zv_host_remessa_bench_", static_cast<int>(state.range(0)), allInconsistent);
    ChildRun last;
    double hostSeconds = 0, hostCpu = 0, floorSeconds = 0, floorCpu = 0;
    for (auto _ : state) {
        batch.reset();
        last = runHost(batch);
        state.SetIterationTime(last.seconds);
        if (last.status != expected) {
            state.SkipWithError(
                ("zorvafin-host ended with status " + std::to_string(last.status)).c_str());
            return;
        }
        if (allInconsistent) {
            const FloorRun floor = runRefusalFloor(batch);
            if (floor.rows != state.range(0)) {
                state.SkipWithError(
                    ("the floor read " + std::to_string(floor.rows) + " items").c_str());
                return;
            }
            hostSeconds += last.seconds;
            hostCpu += last.cpuSeconds;
            floorSeconds += floor.seconds;
            floorCpu += floor.cpuSeconds;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_kb"] = static_cast<double>(last.peakKb);
    state.counters["cpu_ms"] = last.cpuSeconds * 1000.0;
    if (allInconsistent) {
        state.counters["report_kb"] = static_cast<double>(batch.reportBytes() / 1024);
        state.counters["floor_ms"] =
            floorSeconds * 1000.0 / static_cast<double>(state.iterations());
        state.counters["ratio"] = hostSeconds / floorSeconds;
        state.counters["cpu_ratio"] = hostCpu / floorCpu;
    }
    const auto bytes = batch.fileBytes();
    state.counters["file_kb"] = static_cast<double>(bytes / 1024);
    if (bytes)
        state.counters["peak_per_file"] =
            static_cast<double>(last.peakKb) * 1024.0 / static_cast<double>(bytes);
}

void BM_HostRemessa(benchmark::State& state) {
    hostRun(state, false, 0);
}
void BM_HostRemessaAllInconsistent(benchmark::State& state) {
    hostRun(state, true, 3);
}

// The writes' floor: the host's file query run with sqlite3 on the same database, every column of
// every row read as text, and lines of 240 characters made of them written until the file has
// `bytes` (the run's file), then synced as the run syncs its file.
FloorRun runFloor(const HostBatch& b, std::uintmax_t bytes, int items) {
    const std::string sql = floorFileQuery();
    const std::string date = paymentDate(b);

    const FloorClock clock;
    sqlite3* h = nullptr;
    sqlite3_stmt* st = openFloorQuery(b, sql, date, h);
    const std::string path = (b.dir / "remessas" / "floor.txt").string();
    FILE* out = std::fopen(path.c_str(), "wb");
    std::string row, line;
    std::uintmax_t written = 0;
    std::uintmax_t rows = 0;
    // Lines of 240 characters and CR LF made of the row at hand, up to `upTo` bytes.
    auto writeUpTo = [&](std::uintmax_t upTo) {
        while (written < upTo) {
            line.clear();
            while (line.size() < 240)
                line.append(row, 0, std::min<size_t>(row.size(), 240 - line.size()));
            line += "\r\n";
            const auto n =
                static_cast<size_t>(std::min<std::uintmax_t>(line.size(), upTo - written));
            std::fwrite(line.data(), 1, n, out);
            written += n;
        }
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        row.clear();
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            if (text) row += text;
        }
        if (row.empty()) row = " ";
        // This row's share of the file's bytes.
        writeUpTo(
            std::min(bytes, bytes * ++rows / static_cast<std::uintmax_t>(std::max(items, 1))));
    }
    writeUpTo(bytes);
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
    sqlite3_finalize(st);
    sqlite3_close(h);
    const FloorRun r = clock.stop();
    fs::remove(path);
    return r;
}

// The whole run through the host and, right after it, its floor: the ratio of their times.
void versusFloor(benchmark::State& state, const Layout& layout) {
    const int items = static_cast<int>(state.range(0));
    HostBatch batch("zv_host_remessa_floor_", items, false, layout);
    ChildRun last;
    double hostSeconds = 0, hostCpu = 0, floorSeconds = 0, floorCpu = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        batch.reset();
        last = runHost(batch);
        if (last.status != 0) {
            state.SkipWithError(
                ("zorvafin-host ended with status " + std::to_string(last.status)).c_str());
            return;
        }
        bytes = batch.fileBytes();
        const FloorRun floor = runFloor(batch, bytes, items);
        state.SetIterationTime(last.seconds);
        hostSeconds += last.seconds;
        hostCpu += last.cpuSeconds;
        floorSeconds += floor.seconds;
        floorCpu += floor.cpuSeconds;
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["floor_ms"] = floorSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = hostSeconds / floorSeconds;
    state.counters["cpu_ratio"] = hostCpu / floorCpu;
    state.counters["peak_rss_kb"] = static_cast<double>(last.peakKb);
    state.counters["file_kb"] = static_cast<double>(bytes / 1024);
    if (bytes)
        state.counters["peak_per_file"] =
            static_cast<double>(last.peakKb) * 1024.0 / static_cast<double>(bytes);
}

void BM_Cnab240VersusFloor(benchmark::State& state) {
    versusFloor(state, kCnab240);
}
void BM_Pagfor500VersusFloor(benchmark::State& state) {
    versusFloor(state, kPagfor);
}

BENCHMARK(BM_HostRemessa)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostRemessaAllInconsistent)
    ->Arg(10000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Five repetitions give the ratios' minimum and median.
double minimum(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_Cnab240VersusFloor)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pagfor500VersusFloor)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
