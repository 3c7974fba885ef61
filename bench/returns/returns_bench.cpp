// The generic CNAB 240 return reader over files of every detail matched, on the embedded database.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/return_form.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "returns/cnab240_readers.h"
#include "tests/returns/return_lines.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::retorno::testing;

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_GenericCnab240Return(benchmark::State& state) {
    const auto details = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("zv_returns_bench_" + std::to_string(details));
    fs::create_directories(dir);
    const fs::path file = dir / "RETORNO.RET";

    sqlite3* handle = zv::openServerConnection(":memory:", "ZORVA");
    zv::loadSchema(handle);
    // Raw SQL on the connection: the items are set-up, not what is measured.
    const std::string items =
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < " +
        std::to_string(details) +
        ") INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
        " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO,"
        " ID_TITULO_PAGAR_MODALIDADE) SELECT n, 1, 'D', 100000 + n, 1, 10, n FROM k";
    if (sqlite3_exec(handle, items.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(handle));
    {
        std::ofstream out(file, std::ios::binary);
        out << fileHeader("237") << "\r\n" << lotHeader("237", "20", "41") << "\r\n";
        for (int k = 1; k <= details; ++k)
            out << detail("237", 'A',
                          {{21, "341"},
                           {24, "01234"},
                           {30, "000000456789"},
                           {44, "FORNECEDOR"},
                           {74, "D" + std::to_string(k)},
                           {94, "18122026"},
                           {120, "000000000001000"},
                           {155, "18122026"},
                           {163, "000000000001000"},
                           {231, "00"}})
                << "\r\n";
        out << lotTrailer("237") << "\r\n" << fileTrailer("237") << "\r\n";
    }
    zv::TDatabase database("Data_Base");
    database.SetHandle(handle);
    for (auto _ : state) {
        zv::TF_Processar_Retorno form;
        zv::host::prepareHostReturnForm(form, file.string());
        zv::TF_Processar_Retorno* ref = &form;
        zv::ProcessarRetornoCNAB240(&ref);
        if (form.Q_Retorno->RecordCount() != details)
            state.SkipWithError("not every detail matched");
    }
    database.SetHandle(nullptr);
    zv::closeServerConnection(handle);
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * details);
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * details), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = static_cast<double>(peakKilobytes());
}

BENCHMARK(BM_GenericCnab240Return)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericCnab240Return)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
