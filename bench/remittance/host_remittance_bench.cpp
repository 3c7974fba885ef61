// zorvafin-host remessa over large batches, as a back office runs it: the whole run (validation,
// file, check, closing updates) in its own process, its time and peak memory, beside a floor that
// reads the same item rows with sqlite3 and writes one 240-character line each. A batch whose
// every item is inconsistent (1,000,000 items) is refused beside a 100,000-item write: a refusal
// streams like the writing and lists only the first inconsistencies, so it costs no more.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/remittance/batch_setup.h"

namespace {

namespace fs = std::filesystem;
using zv::bench::exec;

// A demo database whose batch 501 holds `items` items, in its own folder.
struct HostBatch {
    fs::path dir;
    std::string db;

    HostBatch(const char* name, int items, bool allInconsistent) {
        dir = fs::temp_directory_path() /
              (std::string(name) + std::to_string(items) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "remessas");
        db = (dir / "bench.db").string();
        zv::createDatabase(db);
        sqlite3* h = zv::openServerConnection(db);
        zv::loadSeed(h, "demo");
        zv::loadSeed(h, "demo_remittance");
        zv::bench::growBatch(h, items, 1, 7, 100);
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
        execl(ZV_HOST_PATH, ZV_HOST_PATH, "--db", b.db.c_str(), "--out", b.dir.c_str(), "remessa",
              "bradescocnab240", "501", static_cast<char*>(nullptr));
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

// The whole run through the host; `expected` is its exit status (0 sent, 3 inconsistencies).
void hostRun(benchmark::State& state, bool allInconsistent, int expected) {
    HostBatch batch("zv_host_remessa_bench_", static_cast<int>(state.range(0)), allInconsistent);
    ChildRun last;
    for (auto _ : state) {
        batch.reset();
        last = runHost(batch);
        state.SetIterationTime(last.seconds);
        if (last.status != expected) {
            state.SkipWithError(
                ("zorvafin-host ended with status " + std::to_string(last.status)).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_kb"] = static_cast<double>(last.peakKb);
    state.counters["cpu_ms"] = last.cpuSeconds * 1000.0;
    if (allInconsistent)
        state.counters["report_kb"] = static_cast<double>(batch.reportBytes() / 1024);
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

// The floor: the item rows read with sqlite3 and one 240-character line written for each.
void BM_ReadAndWriteFloor(benchmark::State& state) {
    HostBatch batch("zv_host_remessa_floor_", static_cast<int>(state.range(0)), false);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        sqlite3* h = nullptr;
        sqlite3_open(batch.db.c_str(), &h);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            h,
            "SELECT * FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501"
            " ORDER BY SEQUENCIAL_ITEM_PAGAMENTO",
            -1, &st, nullptr);
        const std::string path = (batch.dir / "remessas" / "floor.txt").string();
        FILE* out = std::fopen(path.c_str(), "wb");
        std::string line;
        while (sqlite3_step(st) == SQLITE_ROW) {
            line.clear();
            for (int c = 0; c < sqlite3_column_count(st) && line.size() < 240; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                if (text) line += text;
            }
            line.resize(240, ' ');
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fflush(out);
        fsync(fileno(out));
        std::fclose(out);
        sqlite3_finalize(st);
        sqlite3_close(h);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        cpuSeconds += cpuOf(after) - cpuOf(before);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / static_cast<double>(state.iterations());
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
BENCHMARK(BM_ReadAndWriteFloor)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
