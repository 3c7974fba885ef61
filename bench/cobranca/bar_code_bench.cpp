/*
 * Times, in rounds of one million, making a title's bar code and then the LinhaDigitavel text from
 * it. One title per bank code is filled before the timed loop, so the fixed bank and account setup
 * stays out of the measurement. The loop walks that list over and over and changes only the
 * our-number, amount and due date of the title it lands on. The lengths of the texts are summed
 * and handed to the benchmark library, so the work cannot be optimized away.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cobranca/titulo.h"
#include "platform/rtl/datetime.h"

namespace zv {
namespace {

const char* const bancos[] = {"001", "004", "021", "033", "094", "104", "133", "208", "212",
                              "224", "237", "246", "274", "275", "329", "336", "341", "347",
                              "356", "399", "409", "422", "453", "457", "479", "594", "604",
                              "637", "643", "653", "707", "745", "748", "756"};

// One title per bank; each call gets its own our-number, amount and due date.
// GCC 12 at -O3 reports a false -Wrestrict on the string assignments below (its bug 105329);
// Clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::vector<std::unique_ptr<TcbTitulo>> titulos() {
    std::vector<std::unique_ptr<TcbTitulo>> r;
    for (const char* b : bancos) {
        auto t = std::make_unique<TcbTitulo>();
        TcbContaBancaria& k = t->Cedente.ContaBancaria;
        k.Banco.SetCodigo(b);
        k.CodigoAgencia = "234";
        k.DigitoAgencia = "5";
        k.NumeroConta = "67890";
        k.DigitoConta = "1";
        k.PostoAgencia = "07";
        t->Cedente.CodigoCedente = "4321";
        t->Cedente.DigitoCodigoCedente = "7";
        t->Cedente.CodigoConvenio = "7654321";
        t->Carteira = "9";
        t->DataJuliana = "1234";
        r.push_back(std::move(t));
    }
    return r;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void BM_CodigoBarraELinhaDigitavel(benchmark::State& state) {
    constexpr int porRodada = 1'000'000;
    auto lista = titulos();
    const TDateTime base = EncodeDate(2025, 3, 1);
    ScopedClock relogio(base);
    std::size_t tamanho = 0;
    for (auto _ : state) {
        for (int i = 0; i < porRodada; ++i) {
            // Consecutive calls land on different banks; with 34 codes, i = 34 is back at the
            // first.
            TcbTitulo& t = *lista[static_cast<std::size_t>(i) % lista.size()];
            // Stays within 100000 to 999999, so the number has six digits on every call.
            t.NossoNumero = std::to_string(100000 + i % 900000);
            // Raw amounts run from 100 (i = 0) to 10,000,000 (i = 99,999) and are never zero.
            t.ValorDocumento = Currency::fromRaw(static_cast<std::int64_t>(i % 100000) * 100 + 100);
            t.DataVencimento = IncDay(base, i % 3000);
            auto cb = t.CodigoBarra();
            tamanho += cb->LinhaDigitavel().size();
        }
        benchmark::DoNotOptimize(tamanho);
    }
    state.SetItemsProcessed(state.iterations() * porRodada);
}
BENCHMARK(BM_CodigoBarraELinhaDigitavel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
