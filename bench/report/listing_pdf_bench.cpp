// A 1,000-row listing rendered to PDF: pages per second and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "forms/listing.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/report/renderer.h"
#include "platform/ui/db_controls.h"

namespace zv {
namespace {

// Fills an in-memory dataset once, binds it to a grid through a data source, then repeatedly
// builds a listing from that grid and exports it to PDF. Only the loop is timed, so filling the
// rows and setting up the columns stay out of the result.
void ListingToPdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TMemoryDataset ds;
    ds.addFieldDef("SEQUENCIAL", ftInteger);
    ds.addFieldDef("FORNECEDOR", ftString, 60);
    ds.addFieldDef("VENCIMENTO", ftDate);
    ds.addFieldDef("VALOR", ftFloat);
    ds.CreateDataSet();
    for (int i = 1; i <= rows; ++i) {
        ds.Append();
        ds.FieldByName("SEQUENCIAL").SetAsInteger(i);
        ds.FieldByName("FORNECEDOR")
            .SetAsString("Fornecedor de Peças e Serviços Ltda " + std::to_string(i));
        // Dates cycle through 90 consecutive days: row 1 gives 45001, row 89 gives 45089 and row
        // 90 returns to 45000.
        ds.FieldByName("VENCIMENTO").SetAsDateTime(45000 + i % 90);
        ds.FieldByName("VALOR").SetAsFloat(i * 12.34);
        ds.Post();
    }
    TDataSource source(&ds);
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.AddColumn("SEQUENCIAL", "Sequencial")->Width = 70;
    grid.AddColumn("FORNECEDOR", "Fornecedor")->Width = 320;
    grid.AddColumn("VENCIMENTO", "Vencimento")->Width = 80;
    grid.AddColumn("VALOR", "Valor")->Width = 90;
    const std::string pdf =
        (std::filesystem::temp_directory_path() / "zv-bench-listing.pdf").string();

    int pages = 0;
    // A new listing each time puts its construction and destruction inside the timing, while pages
    // keeps adding up across iterations.
    for (auto _ : state) {
        TF_Listagem listing;
        listing.CriaRelatorio(&grid);
        listing.QRLabel1->Caption = "Listagem Títulos a Pagar";
        listing.ExportToPDF(pdf);
        pages += listing.PageCount();
    }
    std::remove(pdf.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // kIsRate makes the library divide the total pages by the elapsed time.
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    // Linux gives ru_maxrss in KiB, hence the division by 1024; the peak covers the whole process,
    // including the dataset.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(ListingToPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
