// Boletos written to one PDF: pages per second, and the peak memory after 100 and after 1,000
// boletos, which stays level because each boleto's page is dropped once drawn.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cobranca/boleto_output.h"
#include "platform/rtl/string_list.h"

namespace zv {
namespace {

// Fills a fresh title. Only the payer's name, our-number, document number and amount depend on i;
// the QR text and the instruction are the same for each title, so the pages carry nearly equal
// work.
void titulo(TcbTitulo& t, int i) {
    TcbContaBancaria& k = t.Cedente.ContaBancaria;
    k.Banco.SetCodigo("341");
    k.CodigoAgencia = "1234";
    k.NumeroConta = "67890";
    k.DigitoConta = "1";
    t.Cedente.Nome = "Zorva Indústria e Comércio Ltda";
    t.Cedente.CodigoCedente = "4321";
    t.Sacado.Nome = "Cliente " + std::to_string(i);
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.NossoNumero = std::to_string(10000000 + i);
    t.Carteira = "109";
    t.NumeroDocumento = std::to_string(i);
    t.DataDocumento = EncodeDate(2026, 12, 1);
    t.DataVencimento = EncodeDate(2026, 12, 30);
    t.ValorDocumento = Currency(100 + i);
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix->QrCode =
        "00020101021226840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/"
        "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5918ZORVA DEMONSTRACAO6009SAO "
        "PAULO62070503***6304D75E";
    TStringList l;
    l.Add("Não receber após 30 dias do vencimento.");
    t.SetInstrucoes(l);
}

// Linux gives ru_maxrss in KiB, hence the division. It is a high-water mark for the whole process
// and never falls, so two equal readings mean that no new peak was reached between them.
double picoMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_BoletosUmPdf(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const std::string arquivo = "/tmp/zv_bench_boletos_" + std::to_string(::getpid()) + ".pdf";
    for (auto _ : state) {
        TArquivoPDFBoletos pdf(arquivo);
        double aos100 = 0;
        for (int i = 0; i < total; ++i) {
            // The title lives for one pass only, so the loop itself never holds more than one.
            TcbTitulo t;
            titulo(t, i);
            pdf.Adicionar(t);
            // Index 99 is the hundredth boleto; a run with fewer would leave this reading at 0.
            if (i == 99) aos100 = picoMiB();
        }
        // Closing comes before the final reading, so its memory counts in the peak too.
        pdf.Fechar();
        state.counters["pico_MiB_apos_100"] = aos100;
        state.counters["pico_MiB_final"] = picoMiB();
    }
    std::remove(arquivo.c_str());
    state.counters["paginas_por_s"] = benchmark::Counter(
        static_cast<double>(total) * state.iterations(), benchmark::Counter::kIsRate);
}
// One iteration on purpose: the peak is kept per process, so a second pass would start from the
// first one's peak and its reading after 100 would say nothing about growth.
BENCHMARK(BM_BoletosUmPdf)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zv
