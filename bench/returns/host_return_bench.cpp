// zorvafin-host retorno over a CNAB 240 return of 100,000 credits, every one matched, as a back
// office runs it: the whole run in its own process (start, library, look-ups, rows, output), its
// time and peak memory. Beside it, in the same iteration, a floor in C that reads the file, makes
// the same indexed look-up for every detail segment the reader looks up and prints the same rows
// and summary: "ratio_min" and "ratio_median" of the iterations' wall times beside "floor_aim"
// (3). A run of 1,000 credits beside the large one gives what a held row costs: the growth of the
// host's peak memory per row, beside the bytes of its line ("held_row_over_line", aim 1.5).

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "tests/returns/return_lines.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::retorno::testing;

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

constexpr int64_t kFirstKey = 7'000'001;  // far from the demo's own items
constexpr int kLineBytes = 242;           // a record and its CR LF

// A demo database holding `details` open items of one batch, and their return file.
struct HostReturn {
    fs::path dir, db, file, out;
    int details;

    explicit HostReturn(int n) : details(n) {
        dir = fs::temp_directory_path() /
              ("zv_host_retorno_bench_" + std::to_string(n) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = dir / "bench.db";
        file = dir / "RETORNO.RET";
        out = dir / "saida.txt";
        zv::createDatabase(db.string());
        sqlite3* h = zv::openServerConnection(db.string());
        zv::loadSeed(h, "demo");
        // Items of a batch the database does not hold: no bank to compare, as for a file whose
        // batch has gone; the items stand without the titles they point to, which no reader reads.
        exec(h,
             "PRAGMA foreign_keys = OFF; WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 "
             "FROM k WHERE n < " +
                 std::to_string(n - 1) +
                 ") INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
                 " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR,"
                 " VALOR_BRUTO, ID_TITULO_PAGAR_MODALIDADE) SELECT " +
                 std::to_string(kFirstKey) +
                 " + n, 999999, 'D', 100000 + n, 1, 10, 1 + n FROM k; PRAGMA foreign_keys = ON");
        zv::closeServerConnection(h);

        // Lots of at most kLot details: a detail's number in its lot has five digits.
        constexpr int kLot = 50'000;
        std::ofstream f(file, std::ios::binary);
        f << fileHeader("237") << "\r\n";
        int lots = 0;
        for (int first = 0; first < n; first += kLot, ++lots) {
            const int last = std::min(n, first + kLot);
            f << lotHeader("237", "20", "41") << "\r\n";
            for (int k = first; k < last; ++k)
                f << detail("237", 'A',
                            {{9, zeros(k - first + 1, 5)},
                             {21, "341"},
                             {24, "01234"},
                             {30, "000000456789"},
                             {44, "FORNECEDOR"},
                             {74, std::to_string(kFirstKey + k)},
                             {94, "18122026"},
                             {120, "000000000001000"},
                             {155, "18122026"},
                             {163, "000000000001000"},
                             {231, "00"}})
                  << "\r\n";
            f << lotTrailer("237", last - first + 2, (last - first) * 1000LL) << "\r\n";
        }
        f << fileTrailer("237", lots, n + 2 * lots + 2) << "\r\n";
    }
    ~HostReturn() { fs::remove_all(dir); }
};

struct ChildRun {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

ChildRun runHost(const HostReturn& r) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        const int out = open(r.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 0);
        dup2(out, 1);
        execl(ZV_HOST_PATH, ZV_HOST_PATH, "--db", r.db.c_str(), "--out", r.dir.c_str(), "retorno",
              "cnab240", r.file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildRun c;
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.peakKb = usage.ru_maxrss;
    return c;
}

// The characters at 1-based `first`, `width` long, blanks around removed.
std::string_view trimmed(const char* line, int first, int width) {
    const char* b = line + first - 1;
    const char* e = b + width;
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    return {b, static_cast<size_t>(e - b)};
}

// A number field without its leading zeros ("" when blank).
std::string_view number(const char* line, int first, int width) {
    std::string_view t = trimmed(line, first, width);
    while (t.size() > 1 && t[0] == '0') t.remove_prefix(1);
    return t;
}

int64_t digits(std::string_view t) {
    int64_t v = 0;
    for (char c : t)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

// Cents as the work set shows an amount: reais, and the cents only when there are any.
void amount(std::string& o, int64_t cents) {
    o += std::to_string(cents / 100);
    if (cents % 100) {
        char c[8];
        std::snprintf(c, sizeof c, ",%02d", static_cast<int>(cents % 100));
        o += c;
        while (o.back() == '0') o.pop_back();
    }
}

// ddmmyyyy as dd/mm/yyyy.
void date(std::string& o, const char* line, int first) {
    const char* d = line + first - 1;
    o.append(d, 2).append("/").append(d + 2, 2).append("/").append(d + 4, 4);
}

// Thousands with dots, cents after a comma.
std::string reais(int64_t cents) {
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<size_t>(at), ".");
    char c[8];
    std::snprintf(c, sizeof c, ",%02d", static_cast<int>(cents % 100));
    return whole + c;
}

// The floor: the file read line by line, every detail of a segment the reader looks up (A, J,
// O, N, no J-52) looked up by its key with one indexed statement inside one read transaction,
// and its row printed with the columns and the summary the host prints. The rows it printed.
int64_t runFloor(const HostReturn& r) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(r.db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE FROM "
                       "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO = ? "
                       "AND (RETORNO <> 'O' OR RETORNO IS NULL)",
                       -1, &lookup, nullptr);
    FILE* in = std::fopen(r.file.c_str(), "rb");
    FILE* out = std::fopen(r.out.c_str(), "wb");
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    std::fputs(
        "ID|SITUACAO|CGC|FORNECEDOR|BANCO|AGENCIA|DIGITO_AGENCIA|CONTA_CORRENTE|"
        "DIGITO_CONTA_CORRENTE|CAMPO_TOTAL|NUMERO_PAGAMENTO|VALOR_DOCUMENTO|VALOR_PAGAMENTO|"
        "TIPO_DOCUMENTO|FORMA_PAGAMENTO|DATA_VENCIMENTO|DATA_PAGAMENTO|IR1|IR2|IR3|IR4|IR5|"
        "NUMERO_TITULO|TIPO|CODIGO_BANCO|ID_TITULO_PAGAR_MODALIDADE|PROCESSAR|AGENDAMENTO\n",
        out);
    char line[512];
    std::string row, forma;
    int64_t found = 0, looked = 0, lines = 0, documents = 0, paid = 0;
    while (std::fgets(line, sizeof line, in)) {
        ++lines;
        if (std::strlen(line) < 240) continue;
        if (line[7] == '1') forma = std::string(number(line, 12, 2));
        if (line[7] != '3') continue;
        const char s = line[13];
        if (s != 'A' && s != 'J' && s != 'O' && s != 'N') continue;
        if (s == 'J' && line[14] == ' ' && line[17] == '5' && line[18] == '2') continue;
        ++looked;
        const std::string_view key = trimmed(line, 74, 20);
        sqlite3_bind_int64(lookup, 1, digits(key));
        if (sqlite3_step(lookup) == SQLITE_ROW) {
            ++found;
            const int64_t document = digits(trimmed(line, 120, 15));
            const int64_t payment = digits(trimmed(line, 163, 15));
            documents += document;
            const bool ok = trimmed(line, 231, 2) == "00";
            if (ok) paid += payment;
            const std::string_view banco = number(line, 21, 3), agencia = trimmed(line, 24, 5),
                                   digAg = trimmed(line, 29, 1), conta = number(line, 30, 12),
                                   digConta = trimmed(line, 42, 1);
            row.clear();
            row.append(std::to_string(looked)).append(ok ? "|OK||" : "|REJEITADO||");
            row.append(trimmed(line, 44, 30)).append("|").append(banco).append("|");
            row.append(agencia).append("|").append(digAg).append("|").append(conta).append("|");
            row.append(digConta).append("|").append(banco).append("/").append(agencia);
            row.append("-").append(digAg).append("/").append(conta).append("-").append(digConta);
            row.append("|").append(std::to_string(digits(key))).append("|");
            amount(row, document);
            row += '|';
            amount(row, payment);
            row.append("|0|").append(forma).append("|");
            date(row, line, 94);
            row += '|';
            if (ok) date(row, line, 155);
            row.append("|").append(trimmed(line, 231, 2)).append("|||||");
            row.append(std::to_string(sqlite3_column_int64(lookup, 0))).append("|D|");
            row.append(number(line, 1, 3)).append("|");
            row.append(std::to_string(sqlite3_column_int64(lookup, 1))).append("||0\n");
            std::fwrite(row.data(), 1, row.size(), out);
        }
        sqlite3_reset(lookup);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    std::fprintf(out,
                 "Label8: Confirmação de Pagamentos\nConfirmacaoAgendamento: 0\nb_processa: "
                 "habilitado\nresumo:\n  arquivo de retorno: %s\n  linhas lidas: %lld\n  itens "
                 "encontrados: %lld\n  valor dos documentos: %s\n  valor pago: %s\n  itens "
                 "rejeitados: 0\n  valor rejeitado: 0,00\n  itens não encontrados: 0\n  itens de "
                 "outro lote ou banco: 0\n  valor não resolvido: 0,00\n  pagos com valor "
                 "diferente do item: 0\n  pagamentos repetidos: 0\n",
                 r.file.c_str(), static_cast<long long>(lines), static_cast<long long>(found),
                 reais(documents).c_str(), reais(paid).c_str());
    std::fclose(out);
    std::fclose(in);
    sqlite3_finalize(lookup);
    sqlite3_close(h);
    return found;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_HostRetornoVersusFloor(benchmark::State& state) {
    HostReturn large(static_cast<int>(state.range(0)));
    std::vector<double> ratios;
    ChildRun last;
    double floorSeconds = 0;
    for (auto _ : state) {
        last = runHost(large);
        if (last.status != 0) {
            state.SkipWithError(
                ("zorvafin-host ended with status " + std::to_string(last.status)).c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        if (runFloor(large) != large.details) {
            state.SkipWithError("the floor did not find every item");
            return;
        }
        const double floor =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(last.seconds);
        ratios.push_back(last.seconds / floor);
        floorSeconds += floor;
    }
    // What a row costs the host: its peak memory over a run of few rows, per row.
    HostReturn small(1000);
    const ChildRun few = runHost(small);
    const double heldRow = static_cast<double>(last.peakKb - few.peakKb) * 1024.0 /
                           static_cast<double>(large.details - small.details);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = median(ratios);
    state.counters["floor_aim"] = 3;
    state.counters["host_ms"] = last.seconds * 1000.0;
    state.counters["floor_ms"] = floorSeconds * 1000.0 / static_cast<double>(ratios.size());
    state.counters["peak_rss_kb"] = static_cast<double>(last.peakKb);
    state.counters["held_row_bytes"] = heldRow;
    state.counters["held_row_over_line"] = heldRow / kLineBytes;
}

BENCHMARK(BM_HostRetornoVersusFloor)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
