// Reading collection return files of 10,000 and 100,000 titles: the larger should cost no more
// than about ten times the smaller (each line is read once, each title made once).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "cobranca/cobranca.h"

namespace zv {
namespace {

// Writes v over s from the 1-based column pos, as bank layouts count: put(h, 77, "341") fills
// columns 77 to 79. The record keeps its length only while v fits before its end.
void put(std::string& s, int pos, const std::string& v) {
    s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
}

// Pads v with zeros on the left, so digitos(1000, 13) gives 0000000001000. The number must have at
// most n digits, since the unsigned subtraction would wrap otherwise.
std::string digitos(long long v, int n) {
    std::string s = std::to_string(v);
    return std::string(static_cast<std::size_t>(n) - s.size(), '0') + s;
}

// The return file of a layout and size, apart per process.
std::string nomeArquivo(const char* layout, int titulos) {
    // The title count is part of the name, so the two sizes of one layout do not share a file.
    return (std::filesystem::temp_directory_path() /
            ("zv_bench_retorno_" + std::string(layout) + "_" + std::to_string(::getpid()) + "_" +
             std::to_string(titulos) + ".ret"))
        .string();
}

// An Itaú 400 return: header, one liquidation per title, trailer.
std::string itau400(int titulos) {
    const std::string nome = nomeArquivo("400", titulos);
    std::ofstream out(nome, std::ios::binary);
    std::string h(400, ' ');
    put(h, 1, "02RETORNO01COBRANCA");
    put(h, 47, "ZORVA COMERCIO LTDA");
    put(h, 77, "341");
    put(h, 95, "151226");
    put(h, 109, "00001");
    out << h << "\r\n";
    for (int i = 0; i < titulos; ++i) {
        // Detail records start as zeros, not blanks, so numeric columns left unset still hold
        // digits; columns 30 to 37 are blanked again below.
        std::string d(400, '0');
        put(d, 1, "102");
        put(d, 30, std::string(8, ' '));
        // The index goes into columns 38 to 62 and, added to 10000000, into 63 to 70, so no two
        // titles share either number.
        put(d, 38, digitos(i, 25));
        put(d, 63, digitos(10000000 + i, 8));
        put(d, 109, "06");
        // Amount digits from 1000 to 50999, repeating after 50,000 titles.
        put(d, 153, digitos(1000 + i % 50000, 13));
        put(d, 296, "161226");
        put(d, 325, "SACADO DE DEMONSTRACAO        ");
        out << d << "\r\n";
    }
    std::string t(400, ' ');
    put(t, 1, "9");
    out << t << "\r\n";
    // The stream closes as it leaves scope, so the file is complete before the caller reads it.
    return nome;
}

// A Caixa 240 return: headers, a T and a U per title, trailers.
std::string caixa240(int titulos) {
    const std::string nome = nomeArquivo("240", titulos);
    std::ofstream out(nome, std::ios::binary);
    std::string h(240, ' ');
    put(h, 1, "10400000");
    put(h, 143, "2");
    std::string l(240, ' ');
    put(l, 1, "10400011T01");
    put(l, 184, "0000000115122026");
    out << h << "\r\n" << l << "\r\n";
    for (int i = 0; i < titulos; ++i) {
        // Each title takes two lines, T at once followed by U: the number, due date and amount go
        // in the T, the second date in the U.
        std::string t(240, '0');
        put(t, 1, "1040001300001T 06");
        put(t, 149, std::string(40, 'S'));
        put(t, 47, digitos(i, 10));
        put(t, 74, "31122026");
        put(t, 82, digitos(1000 + i % 50000, 15));
        std::string u(240, '0');
        put(u, 1, "1040001300002U");
        put(u, 146, "16122026");
        out << t << "\r\n" << u << "\r\n";
    }
    std::string tl(240, ' '), ta(240, ' ');
    put(tl, 1, "10400015");
    put(ta, 1, "10499999");
    out << tl << "\r\n" << ta << "\r\n";
    return nome;
}

// The writer is a template argument, so both layouts share this loop. It runs once, before timing;
// only building the TcbCobranca, reading and checking are measured.
template <std::string (*Arquivo)(int)>
void lerRetorno(benchmark::State& state) {
    const int titulos = static_cast<int>(state.range(0));
    const std::string nome = Arquivo(titulos);
    for (auto _ : state) {
        // A new object per pass, so the count below covers one reading and not the sum of several.
        TcbCobranca cob;
        cob.NomeArquivo = nome;
        // The count must match the titles written, not the lines: in the 240 layout a T and U pair
        // is one title.
        if (!cob.LerRetorno() || cob.Titulos.Count() != titulos) state.SkipWithError("retorno");
        benchmark::DoNotOptimize(cob.Titulos.Count());
    }
    std::filesystem::remove(nome);
    state.SetItemsProcessed(state.iterations() * titulos);
}

BENCHMARK(lerRetorno<itau400>)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(lerRetorno<caixa240>)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
