// A payable title's satellites under load: 100 and 1,000 installments of title 1001 with 10
// apportionment rows each (the larger should stay within 12 times the smaller), and opening a
// 1 MB and a 100 MB attachment through the detail window's attachments tab (the peak memory of
// the openings over what the process held before them should stay within twice the file).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/payables/demo_banco.h"
#include "payables/parcelas.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "payables/titulo_pagar_detalhe_anexos.h"
#include "platform/db/server.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A folder of this run, removed after the database in it is closed.
struct Pasta {
    Pasta() : p(fs::temp_directory_path() / ("zv_bench_satelites_" + std::to_string(::getpid()))) {
        fs::remove_all(p);
        fs::create_directories(p / "tmp");
    }
    ~Pasta() { fs::remove_all(p); }
    fs::path p;
};

// The demo in a database file of its own (the attachments' connection logs in to it).
struct Demo {
    Pasta pasta;
    bench::DemoBanco banco{{"demo", "demo_payables", "demo_payables_detalhe"},
                           (pasta.p / "demo.db").string()};
};

// A field of the process's memory figures (VmRSS: now, VmHWM: peak since the last reset), MiB.
double memoriaMiB(const std::string& campo) {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);)
        if (linha.rfind(campo + ":", 0) == 0)
            return std::stod(linha.substr(campo.size() + 1)) / 1024.0;
    return 0;
}

// Starts the peak over from what the process holds now.
void reiniciaPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Installments(benchmark::State& state) {
    bench::DemoBanco banco({"demo", "demo_payables", "demo_payables_detalhe"});
    const int n = static_cast<int>(state.range(0));
    // 1001 (1.500,00) apportioned over 10 rows of 150,00.
    banco.exec("DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
    banco.preenche(
        "INSERT INTO ZORVA_FIN__CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
        "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR) "
        "VALUES (?1, 1001, 10, 3101, 150)",
        10, [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 50000 + i); });
    PedidoParcelas p;
    p.titulo = 1001;
    p.quantidade = n;
    p.modo = ModoVencimento::ProjecaoDias;
    p.inicio = EncodeDate(2026, 12, 28);
    p.dias = 30;
    std::int64_t criadas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        banco.exec(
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
    std::ofstream(db.pasta.p / "zorvafin.ini")
        << "[database]\nrole_password=ZORVA2026ANEXOSPAPELUSUARIO01\n[anexos]\nbin=visualizador\n";
    // Settings that hold a password are read only when their owner alone can read them.
    std::filesystem::permissions(
        db.pasta.p / "zorvafin.ini",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    setenv("ZORVAFIN_CONFIG", (db.pasta.p / "zorvafin.ini").c_str(), 1);
    setenv("TMPDIR", (db.pasta.p / "tmp").c_str(), 1);
    registerServerRole("ZORVA_USER", "ZORVA2026ANEXOSPAPELUSUARIO01");
    db.banco.exec(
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
    reiniciaPico();
    const double inicio = memoriaMiB("VmRSS");
    for (auto _ : state) d.Anexos->AbreAnexo();
    state.counters["file_MiB"] = static_cast<double>(state.range(0));
    const double pico = memoriaMiB("VmHWM") - inicio;
    state.counters["peak_over_start_MiB"] = pico;
    state.counters["peak_over_file"] = pico / static_cast<double>(state.range(0));
    FreeAndNil(F_Titulo_Pagar);
    unsetenv("ZORVAFIN_CONFIG");
    unsetenv("TMPDIR");
}
BENCHMARK(OpenAttachment)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zv
