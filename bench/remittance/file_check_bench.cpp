// The check of a written remittance file read back: a Bradesco CNAB 240 file of 100,000 credits
// (an A and a B segment each, in 7 lots) and a Bradesco PAGFOR 500 file of 100,000 payments.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "remittance/bradesco_cnab240.h"
#include "remittance/file_check.h"
#include "remittance/pagfor500.h"

namespace {

using zv::layouts::FieldDef;
using zv::remessa::CheckRequest;
using zv::remessa::FileLayout;

using Values = std::initializer_list<std::pair<const char*, std::string>>;

// A line that starts as `seed` and has `values` in the fields of the record the layout reads it
// as, filled to their widths.
std::string lineOf(const FileLayout& layout, std::string seed, int length, Values values) {
    // Padding comes before identify, so the layout sees a full-length line and every field
    // position used below lies inside the string. The seed itself must already carry the
    // characters that tell the record type.
    seed.resize(static_cast<size_t>(length), ' ');
    const zv::layouts::RecordShape* shape = layout.identify(seed);
    if (!shape) throw std::runtime_error("no record for " + seed.substr(0, 16));
    for (const auto& [name, value] : values) {
        const FieldDef& f = shape->field(name);
        // Field positions count from 1, hence the minus one. The value is filled to the field's
        // width first, so the replacement leaves the line length unchanged.
        seed.replace(static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width),
                     zv::layouts::fillField(f, value));
    }
    return seed;
}

// Pads with zeros on the left: digits(7, 4) gives "0007". The value must not be negative and must
// fit in the width, since the count of zeros is an unsigned subtraction.
std::string digits(int64_t v, int width) {
    std::string s = std::to_string(v);
    return std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

std::string pathFor(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("zv_check_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Owns the file on disk through the request's path. The builders set the path before they open the
// stream, so the file is removed even when building it throws.
struct CheckFile {
    CheckRequest request;
    ~CheckFile() { std::filesystem::remove(request.path); }
};

void writeLines(std::ofstream& out, const std::string& line) {
    out << line << "\r\n";
}

void bradesco240(CheckFile& file, int items) {
    // The request keeps the address of this writer's layout after the function returns, so the
    // writer is static.
    static const zv::remessa::BradescoCnab240Writer writer;
    const FileLayout& layout = writer.fileLayout();
    CheckRequest& req = file.request;
    req.path = pathFor("cnab240.REM");
    // Binary mode keeps the CR LF of writeLines as written. The stream closes on return, which
    // flushes the file before run reads it back.
    std::ofstream out(req.path, std::ios::binary);
    const int lots = 7;
    int64_t n = 0, cents = 0, item = 0;
    auto put = [&](const std::string& line) {
        writeLines(out, line);
        ++n;
    };
    put(lineOf(layout, "23700000", 240, {}));
    for (int lot = 1; lot <= lots; ++lot) {
        const std::string head = "237" + digits(lot, 4);
        // The number of the lot header's line, which is written next.
        const int64_t start = n + 1;
        int64_t lotCents = 0;
        put(lineOf(layout, head + "1", 240, {{"forma_lancamento", "01"}}));
        // The first lots take the remainder: 100,000 items over 7 lots give five lots of 14,286
        // and two of 14,285.
        const int inLot = items / lots + (lot <= items % lots ? 1 : 0);
        for (int i = 0; i < inLot; ++i) {
            // Amounts run from 1000 to 2248 cents and repeat every 97 items. The item number is
            // read here before the next statement advances it, so "K1" carries 1000.
            const int64_t amount = 1000 + (item % 97) * 13;
            put(lineOf(layout, head + "300000A", 240,
                       {{"seu_numero", "K" + std::to_string(++item)},
                        {"valor_pagamento", digits(amount, 15)}}));
            put(lineOf(layout, head + "300000B", 240, {}));
            lotCents += amount;
        }
        // The trailer counts itself along with the header: 14,286 credits give 28,572 segments and
        // a count of 28,574. It must be computed before put advances n.
        put(lineOf(layout, head + "5", 240,
                   {{"quantidade_registros", digits(n + 2 - start, 6)},
                    {"somatorio_valores", digits(lotCents, 18)}}));
        cents += lotCents;
    }
    put(lineOf(
        layout, "23799999", 240,
        {{"quantidade_lotes", digits(lots, 6)}, {"quantidade_registros", digits(n + 1, 6)}}));
    req.bankCode = 237;
    req.layoutName = "CNAB 240";
    // For 100,000 items these are 200,016 lines in all, 16 headers and trailers of file and lots,
    // and 200,000 segments.
    req.counters = {n, 2 + 2 * lots, n - 2 - 2 * lots, {}, {}};
    req.batch = zv::remessa::BatchTotals{items, cents};
    req.layout = &layout;
}

void pagfor500(CheckFile& file, int items) {
    static const zv::remessa::Pagfor500Writer writer(
        zv::remessa::Pagfor500Writer::Variant::Bradesco);
    const FileLayout& layout = writer.fileLayout();
    CheckRequest& req = file.request;
    req.path = pathFor("pagfor500.REM");
    std::ofstream out(req.path, std::ios::binary);
    int64_t n = 0, cents = 0;
    // The sequence number grows with each line, header and trailer included, so n is also the
    // count of lines written.
    writeLines(out, lineOf(layout, "0", 500, {{"sequencial", digits(++n, 6)}}));
    for (int i = 1; i <= items; ++i) {
        const int64_t amount = 1000 + (i % 97) * 13;
        writeLines(out, lineOf(layout, "1", 500,
                               {{"numero_pagamento", "P" + std::to_string(i)},
                                {"modalidade_pagamento", "01"},
                                {"valor_pagamento", digits(amount, 15)},
                                {"sequencial", digits(++n, 6)}}));
        cents += amount;
    }
    writeLines(out, lineOf(layout, "9", 500,
                           {{"valor_total", digits(cents, 17)}, {"sequencial", digits(++n, 6)}}));
    req.bankCode = 237;
    req.layoutName = "CNAB 500";
    // Leaving out the header and the trailer, n - 2 equals the number of payments.
    req.counters = {0, 0, n - 2, {}, {}};
    req.batch = zv::remessa::BatchTotals{items, cents};
    req.layout = &layout;
}

// The file is built once per call, outside the timed loop, and each iteration checks that same
// file. A failed check ends the loop explicitly, because SkipWithError does not leave it.
void run(benchmark::State& state, void (*make)(CheckFile&, int)) {
    CheckFile file;
    make(file, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto outcome = zv::remessa::checkRemittanceFile(file.request);
        if (outcome.failed) {
            state.SkipWithError(outcome.messages.front().c_str());
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_CheckBradesco240(benchmark::State& state) {
    run(state, bradesco240);
}
void BM_CheckPagfor500(benchmark::State& state) {
    run(state, pagfor500);
}

BENCHMARK(BM_CheckBradesco240)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPagfor500)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
