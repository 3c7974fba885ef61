// A payable title's satellites under load: 100 and 1,000 installments of title 1001 with 10
// apportionment rows each (the larger should stay within 12 times the smaller), and opening a
// 1 MB and a 100 MB attachment through the detail window's attachments tab (the process's peak
// memory over its start should stay within twice the file).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "payables/parcelas.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "payables/titulo_pagar_detalhe_anexos.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

void exec(sqlite3* h, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// The demo in a database file of its own (the attachments' connection logs in to it).
struct Demo {
    Demo() {
        pasta = fs::temp_directory_path() / ("zv_bench_satelites_" + std::to_string(::getpid()));
        fs::remove_all(pasta);
        fs::create_directories(pasta / "tmp");
        setServerClock([] { return EncodeDateTime(2026, 12, 15, 10, 0, 0); });
        const std::string arquivo = (pasta / "demo.db").string();
        createDatabase(arquivo);
        handle = openServerConnection(arquivo, "ZORVA");
        for (const char* s : {"demo", "demo_payables", "demo_payables_detalhe"})
            loadSeed(handle, s);
        serverSession(handle).empresa = Variant(1);
        database.SetHandle(handle);
    }
    ~Demo() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
        setServerClock({});
        fs::remove_all(pasta);
    }
    fs::path pasta;
    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
};

double rssMiB(bool pico) {
    if (pico) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    std::ifstream statm("/proc/self/statm");
    long total = 0, residente = 0;
    statm >> total >> residente;
    return static_cast<double>(residente) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0 /
           1024.0;
}

void Installments(benchmark::State& state) {
    Demo db;
    const int n = static_cast<int>(state.range(0));
    // 1001 (1.500,00) apportioned over 10 rows of 150,00.
    exec(db.handle,
         "DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    for (int i = 0; i < 10; ++i)
        exec(db.handle,
             "INSERT INTO ZORVA_FIN__CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
             "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) VALUES (" +
                 std::to_string(50000 + i) + ", 1001, 10, 3101, 150)");
    PedidoParcelas p;
    p.titulo = 1001;
    p.quantidade = n;
    p.modo = ModoVencimento::ProjecaoDias;
    p.inicio = EncodeDate(2026, 12, 28);
    p.dias = 30;
    std::int64_t criadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        exec(db.handle,
             "DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR > 2000; "
             "DELETE FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR > 2000");
        state.ResumeTiming();
        criadas += static_cast<std::int64_t>(GeraParcelas(p).size());
    }
    state.counters["installments/s"] =
        benchmark::Counter(static_cast<double>(criadas), benchmark::Counter::kIsRate);
}
BENCHMARK(Installments)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenAttachment(benchmark::State& state) {
    const long long bytes = state.range(0) * 1024 * 1024;
    Demo db;
    std::ofstream(db.pasta / "zorvafin.ini")
        << "[database]\nrole_password=ZORVA2026ANEXOSPAPELUSUARIO01\n[anexos]\nbin=visualizador\n";
    setenv("ZORVAFIN_CONFIG", (db.pasta / "zorvafin.ini").c_str(), 1);
    setenv("TMPDIR", (db.pasta / "tmp").c_str(), 1);
    registerServerRole("ZORVA_USER", "ZORVA2026ANEXOSPAPELUSUARIO01");
    exec(db.handle,
         "INSERT INTO ZORVA_FIN__TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, "
         "SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (1, 1001, 'grande', "
         "'grande.bin', zeroblob(" +
             std::to_string(bytes) + "))");
    HeadlessScreen screen;
    Application->CreateForm(F_Titulo_Pagar);
    F_Titulo_Pagar->B_PesquisaClick(nullptr);
    F_Titulo_Pagar->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(1001));
    TF_Titulo_Pagar_Detalhe& d = *F_Titulo_Pagar_Detalhe;
    d.Anexos->Reabre();
    const double inicio = rssMiB(false);
    for (auto _ : state) d.Anexos->AbreAnexo();
    state.counters["file_MiB"] = static_cast<double>(state.range(0));
    state.counters["peak_over_start_MiB"] = rssMiB(true) - inicio;
    FreeAndNil(F_Titulo_Pagar);
    unsetenv("ZORVAFIN_CONFIG");
    unsetenv("TMPDIR");
}
// The 100 MB case first: the process's peak then belongs to it alone.
BENCHMARK(OpenAttachment)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zv
