// The return readers over files of every detail matched, on the embedded database.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/versus_bare.h"
#include "cobranca/cobranca.h"
#include "host/return_form.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "returns/cnab240_readers.h"
#include "returns/fixed_readers.h"
#include "returns/return_row.h"
#include "tests/returns/return_lines.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::retorno::testing;

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux, and never falls: a
// benchmark run after a hungrier one reports at least that earlier peak.
long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// An embedded database holding the items 1..details, open on its own connection.
sqlite3* databaseWithItems(benchmark::State& state, int details) {
    // The caller owns the returned handle and must close it. Item n gets title 100000 + n and
    // modality n, so the key 7 leads to title 100007 and modality 7.
    sqlite3* handle = zv::openServerConnection(":memory:", "ZORVA");
    zv::loadSchema(handle);
    // Raw SQL on the connection: the items are set-up, not what is measured, and stand without
    // the batches, titles and modalities they point to, which no reader reads.
    const std::string items =
        "PRAGMA foreign_keys = OFF; WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k "
        "WHERE n < " +
        std::to_string(details) +
        ") INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
        " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO,"
        " ID_TITULO_PAGAR_MODALIDADE) SELECT n, 1, 'D', 100000 + n, 1, 10, n FROM k; PRAGMA "
        "foreign_keys = ON";
    // A failed insert still returns the open handle: the benchmark loop is then not entered, and
    // the caller's clean-up runs as usual.
    if (sqlite3_exec(handle, items.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(handle));
    return handle;
}

using ReturnExport = void (*)(zv::TF_Processar_Retorno**);

// What is measured: `reader` on `file`, each of its state.range(0) details matched, on the
// database of `handle`; then the database and the folder `dir` go.
void readEveryDetail(benchmark::State& state, ReturnExport reader, sqlite3* handle,
                     const fs::path& file, const fs::path& dir) {
    const auto details = static_cast<int>(state.range(0));
    zv::TDatabase database("Data_Base");
    database.SetHandle(handle);
    for (auto _ : state) {
        // A new form for each iteration keeps the rows of one run out of the next one's count; its
        // set-up is therefore part of the measured time.
        zv::TF_Processar_Retorno form;
        zv::host::prepareHostReturnForm(form, file.string());
        zv::TF_Processar_Retorno* ref = &form;
        reader(&ref);
        // Without this check a reader that dropped or failed to match details would only look
        // faster.
        if (form.Q_Retorno->RecordCount() != details)
            state.SkipWithError("not every detail matched");
    }
    // The handle is detached before it is closed, since `database` lives until the end of the
    // function and would otherwise keep a closed connection.
    database.SetHandle(nullptr);
    zv::closeServerConnection(handle);
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * details);
    // kIsRate makes the library divide the total by the elapsed time: 3 iterations of 10,000
    // details give 30,000 lines over the time of all three.
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * details), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = static_cast<double>(peakKilobytes());
}

// A CNAB 240 return of one lot of `details` credits, the item k at the k-th.
void writeCnab240Return(const fs::path& file, int details) {
    // Lots of at most 50,000 details: a detail's number in its lot has five digits.
    constexpr int kLot = 50'000;
    std::ofstream out(file, std::ios::binary);
    out << fileHeader("237") << "\r\n";
    int lots = 0;
    // 10,000 details make one lot; 100,000 make two, 1 to 50,000 and 50,001 to 100,000.
    for (int first = 1; first <= details; first += kLot, ++lots) {
        const int last = std::min(details, first + kLot - 1);
        out << lotHeader("237", "20", "41") << "\r\n";
        // The number in the lot restarts at 1 while the payment key runs on through the file: k =
        // 50,001 is written as detail 00001 of the second lot with the key "D50001".
        for (int k = first; k <= last; ++k)
            out << detail("237", 'A',
                          {{9, zeros(k - first + 1, 5)},
                           {21, "341"},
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
        // The record count includes the lot's own header and trailer, hence + 3 on the difference:
        // a lot of 1 to 50,000 gives 50,002 records and a sum of 50,000,000, at 1000 a detail.
        out << lotTrailer("237", last - first + 3, (last - first + 1) * 1000LL) << "\r\n";
    }
    // Each lot adds two lines and the file two more: 100,000 details in two lots make 100,006
    // lines.
    out << fileTrailer("237", lots, details + 2 * lots + 2) << "\r\n";
}

// Database and file are made before the timed loop. readEveryDetail then takes both over, closing
// the connection and removing the folder, so nothing is released here.
void BM_GenericCnab240Return(benchmark::State& state) {
    const auto details = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("zv_returns_bench_" + std::to_string(details));
    fs::create_directories(dir);
    const fs::path file = dir / "RETORNO.RET";

    sqlite3* handle = databaseWithItems(state, details);
    writeCnab240Return(file, details);
    readEveryDetail(state, zv::ProcessarRetornoCNAB240, handle, file, dir);
}

BENCHMARK(BM_GenericCnab240Return)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: the same file read through a buffer of the line's size, and one indexed look-up of
// each detail's item by its key inside one read transaction, on the same database; nothing more.
int64_t readAndLookUp(sqlite3* handle, sqlite3_stmt* lookup, const fs::path& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    // -1 can never equal the number of details, so the caller reports a file that does not open as
    // an error.
    if (!in) return -1;
    // Outside a transaction SQLite would start and end a read transaction for each look-up, which
    // would make the floor slower and the ratio flattering.
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    // Room for 240 characters, the line break and the terminating zero; a line longer than the
    // buffer would come back in pieces.
    char line[512];
    int64_t found = 0;
    while (std::fgets(line, sizeof line, in)) {
        // Index 7 is column 8, the record type, where '3' marks a detail. File and lot headers and
        // trailers are skipped here.
        if (std::strlen(line) < 240 || line[7] != '3') continue;
        int64_t key = 0;
        // Indexes 73 to 92 are columns 74 to 93, where writeCnab240Return puts "D" and the item
        // number. Anything but a digit is passed over, so "D123" and its padding give 1, 12, then
        // 123.
        for (int i = 73; i < 93; ++i)
            if (line[i] >= '0' && line[i] <= '9') key = key * 10 + (line[i] - '0');
        sqlite3_bind_int64(lookup, 1, key);
        // The first column is the title number, 100000 + n for the items inserted, so each item
        // found adds exactly 1.
        if (sqlite3_step(lookup) == SQLITE_ROW) found += sqlite3_column_int64(lookup, 0) > 0;
        // SQLite refuses to bind a statement that has been stepped and not reset, so the next key
        // depends on this call.
        sqlite3_reset(lookup);
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    std::fclose(in);
    return found;
}

// Takes a copy, so sorting leaves the caller's order alone. Five values give the one at index 2,
// four the mean of those at 1 and 2. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The generic reader on a CNAB 240 return of state.range(0) credits, every one matched, and the
// floor right after it in each iteration: "ratio_min" and "ratio_median" of the iterations' wall
// times beside "floor_aim" (3), the CPU ratios beside them.
void BM_Cnab240ReturnVersusFloor(benchmark::State& state) {
    const auto details = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("zv_returns_versus_" + std::to_string(details));
    fs::create_directories(dir);
    const fs::path file = dir / "RETORNO.RET";
    sqlite3* handle = databaseWithItems(state, details);
    writeCnab240Return(file, details);
    sqlite3_stmt* lookup = nullptr;
    // Prepared once, so the floor pays for no SQL parsing per detail. In SQL, NULL <> 'O' is not
    // true, so items with no RETORNO need the second test to be found.
    sqlite3_prepare_v2(handle,
                       "SELECT SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE FROM "
                       "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO = ? "
                       "AND (RETORNO <> 'O' OR RETORNO IS NULL)",
                       -1, &lookup, nullptr);
    zv::TDatabase database("Data_Base");
    database.SetHandle(handle);
    std::vector<double> wall, cpu;
    zv::bench::VersusBare total;
    for (auto _ : state) {
        // One pair of timings per iteration gives that iteration's own ratio, while `total` adds
        // up the wall times for the mean times below.
        zv::bench::VersusBare t;
        t.run(
            [&] {
                // The form is built and destroyed inside the timed work, so its set-up and the
                // release of its rows count against the reader.
                zv::TF_Processar_Retorno form;
                zv::host::prepareHostReturnForm(form, file.string());
                zv::TF_Processar_Retorno* ref = &form;
                zv::ProcessarRetornoCNAB240(&ref);
                if (form.Q_Retorno->RecordCount() != details)
                    state.SkipWithError("not every detail matched");
            },
            [&] {
                if (readAndLookUp(handle, lookup, file) != details)
                    state.SkipWithError("not every detail found");
            });
        wall.push_back(t.ratio());
        cpu.push_back(t.cpuRatio());
        // Only the two wall fields are summed; the CPU fields of `total` stay zero, so its
        // cpuRatio() has no meaning.
        total.wall += t.wall;
        total.bareWall += t.bareWall;
    }
    // The order matters: the database lets go of the handle, then the statement is finalized, and
    // only then is the connection closed, because SQLite will not fully close one with live
    // statements.
    database.SetHandle(nullptr);
    sqlite3_finalize(lookup);
    zv::closeServerConnection(handle);
    // The size must be read before the folder is removed.
    const auto size = static_cast<double>(fs::file_size(file));
    fs::remove_all(dir);
    // No iteration ran, as after a failed insert: min_element would yield the end iterator and
    // median would index an empty vector. The clean-up above has already been done.
    if (wall.empty()) return;
    const auto n = static_cast<double>(state.iterations());
    state.counters["ratio_min"] = *std::min_element(wall.begin(), wall.end());
    state.counters["ratio_median"] = median(wall);
    state.counters["cpu_ratio_min"] = *std::min_element(cpu.begin(), cpu.end());
    state.counters["cpu_ratio_median"] = median(cpu);
    state.counters["floor_aim"] = 3;
    // Nanoseconds to milliseconds, then per iteration: 3,000,000,000 ns over 5 iterations is 600
    // ms.
    state.counters["run_ms"] = static_cast<double>(total.wall.count()) / 1e6 / n;
    state.counters["floor_ms"] = static_cast<double>(total.bareWall.count()) / 1e6 / n;
    // Kilobytes to bytes over the file's size, so 2 means a peak of twice the file. The peak
    // covers the whole process, not just the reader.
    state.counters["peak_rss_over_file"] = static_cast<double>(peakKilobytes()) * 1024 / size;
}

BENCHMARK(BM_Cnab240ReturnVersusFloor)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The rows a reader holds until the whole file is read, as the generic reader builds them from
// the lines of the file above: "bytes_per_row" beside "line_bytes" (aim: at most twice).
void BM_HeldRowBytes(benchmark::State& state) {
    const auto details = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        zv::retorno::ReturnRows rows;
        zv::retorno::ReturnRow row;
        for (int k = 1; k <= details; ++k) {
            // One row object is reused for all records, so it is cleared first to carry nothing
            // over from the record before.
            row.clear();
            row.id = k;
            row.tipo = "D";
            row.numeroPagamento = "D" + std::to_string(k);
            row.numeroTitulo = std::to_string(100000 + k);
            row.idModalidade = k;
            row.fornecedor = "FORNECEDOR";
            row.banco = 341;
            row.agencia = "01234";
            row.conta = 456789;
            row.valorDocumento = row.valorPagamento = 1000;
            row.tipoDocumento = 0;
            row.formaPagamento = 41;
            for (auto& c : row.ir) c = "";
            row.ir[0] = "00";
            // As a day count from 30 December 1899, 46374 is 18 December 2026, the date the file
            // above writes as 18122026.
            row.vencimento = row.pagamento = zv::TDateTime(46374.0);
            row.situacao = "OK";
            row.codigoBanco = 237;
            // Computed from the row itself, so it comes after the other fields are set.
            row.campoTotal = zv::retorno::campoTotal(row, true);
            rows.push_back(row);
        }
        bytes = rows.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / static_cast<double>(details);
    state.counters["line_bytes"] = 240;
}

BENCHMARK(BM_HeldRowBytes)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100 MB bad files, each refused at its first line: the time and the peak memory of the process
// stay those of reading one line. Run alone (--benchmark_filter=BadFile) for a true peak.
enum class BadFile { LineFeeds, ShortLines, NoLineBreaks };

// Each kind fills a block of 1 MiB, written 100 times: 104,857,600 bytes whatever the kind.
void writeBadFile(const fs::path& file, BadFile kind) {
    std::ofstream out(file, std::ios::binary);
    std::string block;
    switch (kind) {
        case BadFile::LineFeeds:
            block.assign(1 << 20, '\n');
            break;
        case BadFile::ShortLines:
            // 2^19 repeats of two bytes make the same 1 MiB as the other kinds.
            for (int i = 0; i < (1 << 19); ++i) block += "x\n";
            break;
        case BadFile::NoLineBreaks:
            // With no line break in any block the whole file is a single line, so a reader that
            // gathered a full line before checking it would hold all of it.
            block.assign(1 << 20, '0');
            break;
    }
    for (int i = 0; i < 100; ++i) out << block;
}

void refuseBadFile(benchmark::State& state, const std::function<void(const std::string&)>& read) {
    // The benchmark argument is cast straight to the enum, so the order of the enumerators must
    // stay in step with the range 0 to 2.
    const auto kind = static_cast<BadFile>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("zv_returns_bad_" + std::to_string(state.range(0)));
    fs::create_directories(dir);
    const fs::path file = dir / "RETORNO.RET";
    writeBadFile(file, kind);
    // Taken after the file is written, so the writer's block counts in the baseline. The growth is
    // 0 when an earlier peak of the process was higher than this read needs.
    const long before = peakKilobytes();
    for (auto _ : state) {
        // The refusal is the expected result: a normal return is the error, and an exception of a
        // type other than zv::Exception is not caught here.
        try {
            read(file.string());
            state.SkipWithError("the file was read");
        } catch (const zv::Exception&) {
        }
    }
    fs::remove_all(dir);
    state.counters["peak_rss_kb"] = static_cast<double>(peakKilobytes());
    state.counters["peak_rss_growth_kb"] = static_cast<double>(peakKilobytes() - before);
}

// The form is local, so it is destroyed as the reader's exception passes through to refuseBadFile.
void readThrough(ReturnExport reader, const std::string& file) {
    zv::TF_Processar_Retorno form;
    zv::host::prepareHostReturnForm(form, file);
    zv::TF_Processar_Retorno* ref = &form;
    reader(&ref);
}

void BM_BadFileCnab240(benchmark::State& state) {
    refuseBadFile(state, [](const std::string& f) { readThrough(zv::ProcessarRetornoCNAB240, f); });
}
void BM_BadFileBradesco500(benchmark::State& state) {
    refuseBadFile(state,
                  [](const std::string& f) { readThrough(zv::ProcessarRetornoBradesco, f); });
}
void BM_BadFileCollection(benchmark::State& state) {
    refuseBadFile(state, [](const std::string& f) {
        zv::TcbCobranca cobranca;
        // This reader takes the file name from the object instead of a form, so it must be set
        // before LerRetorno.
        cobranca.NomeArquivo = f;
        cobranca.LerRetorno();
    });
}

// Arguments: 0 line feeds, 1 short lines, 2 no line breaks.
BENCHMARK(BM_BadFileCnab240)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadFileBradesco500)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadFileCollection)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

// The line of record k (1-based) of a one-record-per-line file, its item key k.
using LineOf = std::string (*)(int k);

// The dates here are year first, 20261218, unlike the 181226 of the two layouts below; the key is
// "D" and the number without padding.
std::string bradescoLine(int k) {
    return record({{1, "1"},
                   {18, "FORNECEDOR"},
                   {96, "341"},
                   {99, "01234"},
                   {105, "0000000456789"},
                   {120, "D" + std::to_string(k)},
                   {166, "20261218"},
                   {195, "0000001000"},
                   {205, "000000000001000"},
                   {264, "01"},
                   {266, "20261218"},
                   {279, "BW"}},
                  500);
}

std::string safraLine(int k) {
    // The key is padded to 24 digits after the "D": k = 123 gives "D", 21 zeros and 123.
    const std::string key = std::to_string(k);
    return record({{1, "1"},
                   {38, "D" + std::string(24 - key.size(), '0') + key},
                   {108, "K"},
                   {109, "00"},
                   {296, "FORNECEDOR"},
                   {358, "0000000001000"},
                   {371, "181226"}},
                  400);
}

std::string unibancoLine(int k) {
    // Here the key has no letter and 15 digits: k = 123 gives 12 zeros and 123.
    const std::string key = std::to_string(k);
    return record({{1, "2"},
                   {44, "0341"},
                   {48, "0123"},
                   {52, "0000456789"},
                   {65, "2"},
                   {66, "0000000001000"},
                   {79, std::string(15 - key.size(), '0') + key},
                   {106, "FORNECEDOR"},
                   {253, "181226"},
                   {351, "181226"},
                   {376, "52"}},
                  500);
}

// The trailer of a file of `details` records of 10,00 each.
using TrailerOf = std::string (*)(int details);

void fixedReturn(benchmark::State& state, ReturnExport reader, LineOf lineOf, int width,
                 const std::string& header, TrailerOf trailerOf) {
    const auto details = static_cast<int>(state.range(0));
    // Two layouts of the same width and count share this folder name; they do not meet because
    // readEveryDetail removes the folder before the next benchmark starts.
    const fs::path dir = fs::temp_directory_path() / ("zv_returns_bench_" + std::to_string(width) +
                                                      "_" + std::to_string(details));
    fs::create_directories(dir);
    const fs::path file = dir / "RETORNO.RET";

    sqlite3* handle = databaseWithItems(state, details);
    {
        // The inner block closes the stream, and so flushes the file, before the reader opens it.
        std::ofstream out(file, std::ios::binary);
        out << header << "\r\n";
        for (int k = 1; k <= details; ++k) out << lineOf(k) << "\r\n";
        out << trailerOf(details) << "\r\n";
    }
    readEveryDetail(state, reader, handle, file, dir);
}

// Bradesco's trailer: every record at 2-7, the paid amounts at 8-24.
std::string bradescoTrailer(int details) {
    // The count includes header and trailer: 10,000 details give 10,002 records and a sum of
    // 10,000,000, padded to 17 digits.
    return record({{1, "9"}, {2, count6(details + 2)}, {8, zeros(details * 1000LL, 17)}}, 500);
}
// Safra's: the sums at 125 and 365, its record number (the file's count) at 395.
std::string safraTrailer(int details) {
    const std::string sum = zeros(details * 1000LL, 15);
    return record({{1, "9"}, {125, sum}, {365, sum}, {395, count6(details + 2)}}, 400);
}
std::string unibancoTrailer(int) {
    // Only the record type is filled in; the unnamed parameter is there to fit TrailerOf.
    return record({{1, "9"}}, 500);
}

void BM_Bradesco500Return(benchmark::State& state) {
    fixedReturn(state, zv::ProcessarRetornoBradesco, bradescoLine, 500,
                record({{1, "0"}, {2, "00012345"}, {68, "2"}, {106, "1"}}, 500), bradescoTrailer);
}
void BM_Safra400Return(benchmark::State& state) {
    fixedReturn(state, zv::ProcessarRetornoSafra, safraLine, 400,
                record({{1, "0"}, {2, "2"}, {77, "422"}}, 400), safraTrailer);
}
void BM_Unibanco500Return(benchmark::State& state) {
    fixedReturn(state, zv::ProcessarRetornoUnibanco, unibancoLine, 500,
                record({{1, "0"}, {3, "RETORNO"}, {67, "409"}}, 500), unibancoTrailer);
}

// Two sizes ten times apart show whether lines_per_s holds as the file grows.
BENCHMARK(BM_Bradesco500Return)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bradesco500Return)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Safra400Return)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Safra400Return)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unibanco500Return)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unibanco500Return)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
